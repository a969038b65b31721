#pragma once

#include <QString>
#include <QStringList>

namespace fbdb {

class Connection;

// Runs a script (statements split as splitScript does) in one transaction of
// its own: all of it is committed, or, at the first error, none of it.
// COMMIT [WORK] inside the script commits what came before and goes on.
// Client-only commands (SET NAMES, SET SQL DIALECT, SET AUTODDL, SET BAIL,
// SET ECHO) are skipped.
class ScriptRunner
{
public:
    explicit ScriptRunner(Connection &connection) : m_connection(connection) {}

    void run(const QString &script);
    // The statement that failed in the last run (empty when none did).
    const QString &failedStatement() const { return m_failed; }

private:
    Connection &m_connection;
    QString m_failed;
};

} // namespace fbdb
