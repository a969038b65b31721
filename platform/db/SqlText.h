#pragma once

#include <QString>
#include <QStringList>

namespace fbdb {

// A statement text with named parameters turned into positional ones.
struct TranslatedSql
{
    QString sql;        // ":name" replaced by "?"
    QStringList names;  // parameter name of each "?", upper-cased, in order (a name may repeat)
};

// Replaces every ":name" outside string literals, quoted names and comments
// by "?". Names are letters, digits, "_" and "$", compared case-insensitively.
// A parameter right after LIKE, CONTAINING, STARTING WITH or SIMILAR TO
// becomes "CAST(? AS VARCHAR(8191))", so a pattern may be longer than the
// column it is matched against.
TranslatedSql translateNamedParameters(const QString &sql);

// Splits a script into statements. The terminator is ";" until a
// "SET TERM x ;" changes it; CREATE/ALTER/RECREATE of procedures, triggers,
// functions and packages and EXECUTE BLOCK are kept whole even while the
// terminator is ";". Comments and literals never split a statement.
// SET TERM itself is not returned; other SET commands are returned as written.
QStringList splitScript(const QString &script);

} // namespace fbdb
