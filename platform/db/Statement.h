#pragma once

#include "platform/db/Dataset.h"
#include "platform/db/SqlText.h"
#include "platform/money/Money.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

namespace fbdb {

class Connection;
class Transaction;

// One SQL statement with named parameters (":name"). A name may be used
// several times and is bound once. Every parameter must be set (a value or
// null) before it runs; naming a parameter the text does not have is an error.
// Each value is sent with its own type and length, so a text longer than the
// column it is compared with (a LIKE pattern) is accepted; the engine
// converts it and refuses values that do not fit where they are stored.
class Statement
{
public:
    Statement(Connection &connection, const QString &sql);

    const QString &sql() const { return m_sql; }
    bool hasParam(QStringView name) const { return indexOf(name) >= 0; }
    const QStringList &paramNames() const { return m_names; }

    void setText(QStringView name, const QString &value);
    void setInt(QStringView name, qint64 value);
    void setMoney(QStringView name, Money value);
    void setDouble(QStringView name, double value);
    void setBool(QStringView name, bool value);
    void setDateTime(QStringView name, const QDateTime &value); // invalid → null
    void setDate(QStringView name, const QDate &value);         // invalid → null
    void setTime(QStringView name, const QTime &value);         // invalid → null
    void setNull(QStringView name);
    // By the variant's type: strings, integers, Money, double, bool, dates; invalid → null.
    void setValue(QStringView name, const QVariant &value);
    void clearParams();

    // Runs a statement that returns no rows or one row (RETURNING, EXECUTE PROCEDURE).
    void execute(Transaction &tr);
    // Rows inserted, updated or deleted by the last execute.
    quint64 affectedRows() const { return m_affected; }
    // The row returned by the last execute; empty when it returned none.
    const Dataset &returning() const { return m_returning; }
    // A returned value by its column name, with or without the "RET_" prefix.
    QVariant returned(QStringView name) const;

    // Runs a query and fetches every row into `into` (replacing its content).
    // When the count of rows and the bytes of their texts are known (a
    // refresh), the room for them is taken at once. `addedTextFields` are
    // added after the statement's own fields, null (Dataset::addTextFields).
    void fetchAll(Transaction &tr, Dataset &into, int expectedRows = 0, qsizetype expectedTextBytes = 0,
                  const QStringList &addedTextFields = {});

    // The engine's plan for the statement, as prepared in `tr` (what
    // SET PLANONLY shows in isql).
    QString plan(Transaction &tr);

private:
    struct Param
    {
        enum Kind { Unset, Null, Int, Scaled, Double, Bool, Text, Timestamp, Date, Time } kind = Unset;
        qint64 number = 0;
        double real = 0;
        QByteArray text;
    };
    int indexOf(QStringView name) const;
    Param &param(QStringView name);
    std::vector<unsigned char> bindInput(Firebird::IStatement *stmt, Firebird::ThrowStatusWrapper *st,
                                         Firebird::IMessageMetadata **meta);

    Connection &m_connection;
    QString m_sql;
    TranslatedSql m_translated;
    QStringList m_names;          // distinct, upper-cased
    std::vector<int> m_positions; // name index of each "?"
    std::vector<Param> m_params;
    Dataset m_returning;
    quint64 m_affected = 0;
};

} // namespace fbdb
