/*
 * ScriptRunner::run splits a script into statements and runs them in order, in one transaction on
 * the connection's attachment. Client-only SET commands are skipped, COMMIT statements commit and
 * carry on, and the first failing statement is kept for failedStatement before the error
 * propagates.
 */
#include "platform/db/Script.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>

namespace fbdb {

using namespace Firebird;

void ScriptRunner::run(const QString &script)
{
    static const QRegularExpression clientOnly(
        QStringLiteral("^SET\\s+(NAMES|SQL\\s+DIALECT|AUTODDL|BAIL|ECHO|WARNINGS|LIST|COUNT|STATS|PLAN)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Cleared at the start, so after a run that succeeds, failedStatement is empty.
    m_failed.clear();
    const QStringList statements = splitScript(script);
    m_connection.clearStatementCache(); // cached statements would hold the tables the script may change
    FbApi &api = m_connection.api();
    IAttachment *att = m_connection.attachment();
    Transaction tr(m_connection);
    for (const QString &sql : statements) {
        if (clientOnly.match(sql).hasMatch())
            continue;
        if (commit.match(sql).hasMatch()) {
            // commitRetaining commits while keeping the same transaction handle, so the statements
            // after it run on in the same transaction.
            tr.commitRetaining();
            continue;
        }
        const QByteArray text = sql.toUtf8();
        try {
            api.call([&](ThrowStatusWrapper *st) {
                att->execute(st, tr.handle(), 0, text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
            });
        } catch (...) {
            m_failed = sql;
            throw; // the transaction's destructor rolls everything back
        }
    }
    tr.commit();
}

} // namespace fbdb
