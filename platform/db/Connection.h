#pragma once

#include "platform/db/FbApi.h"

#include <QString>
#include <memory>
#include <unordered_map>

namespace fbdb {

// Where and as whom to connect. An empty host means a local database file;
// `embedded` then keeps the engine in this process (no server is asked).
struct ConnectionSettings
{
    QString host;
    QString port;          // empty: the default 3050
    QString database;      // path of the database file (resolved by the server when a host is given)
    QString user;
    QString password;
    QString clientLibrary; // loaded when the file exists, else the linked libfbclient
    bool embedded = false;

    // "host/port:path", "host:path" or the bare path.
    QString connectionString() const;
};

// Options of a new database.
struct CreateOptions
{
    int pageSize = 4096;
    QString defaultCharset = QStringLiteral("WIN1250");
    // Whether the engine syncs every page it writes (the engine's default).
    // Off only for a file that is synced whole before anything relies on it.
    bool forcedWrites = true;
};

class Transaction;

// One attachment to a Firebird database. Clients always speak UTF8.
// Prepared statements are cached by their text for the life of the attachment.
class Connection
{
public:
    Connection();
    ~Connection(); // closes, never throws
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void open(const ConnectionSettings &settings);
    void close();
    bool isOpen() const { return m_attachment != nullptr; }
    const ConnectionSettings &settings() const { return m_settings; }

    // Creates the database file (dialect 3) and leaves it closed.
    static void createDatabase(const ConnectionSettings &settings, const CreateOptions &options = {});
    // Whether the engine syncs every page it writes to the database (its
    // lasting setting), read in an attachment of its own.
    static bool forcedWrites(const ConnectionSettings &settings);
    // Sets that, in attachments of their own, when it is not so already
    // (changing it needs the database's owner or an administrator).
    static void setForcedWrites(const ConnectionSettings &settings, bool on);

    FbApi &api() const;
    Firebird::IAttachment *attachment() const; // throws UsageError when closed

    // The connection's default transaction: started on demand, kept until
    // committed or rolled back. Reads and writes of the runner use their own.
    Transaction &defaultTransaction();

    // A prepared statement for `sql` (already translated to positional
    // parameters); prepared once per attachment and reused.
    Firebird::IStatement *prepare(Transaction &tr, const QString &sql);

    // While set, queries read in this transaction and the statement runner's
    // writes join it instead of committing on their own, so that several
    // writes commit or roll back together. The owner commits it.
    void setSharedTransaction(Transaction *tr) { m_shared = tr; }
    Transaction *sharedTransaction() const { return m_shared; }

    // Drops the cached statements (before metadata changes).
    void clearStatementCache();

    // How long a write transaction started later waits for a row or table
    // another transaction holds: Transaction::LockTimeoutSeconds unless set
    // (a test that waits for the time-out sets a short one).
    void setLockTimeoutSeconds(int seconds) { m_lockTimeoutSeconds = seconds; }
    int lockTimeoutSeconds() const { return m_lockTimeoutSeconds; }

private:
    void releaseStatements();

    ConnectionSettings m_settings;
    FbApi *m_api = nullptr;
    Firebird::IAttachment *m_attachment = nullptr;
    std::unique_ptr<Transaction> m_default;
    Transaction *m_shared = nullptr;
    int m_lockTimeoutSeconds;
    std::unordered_map<std::string, Firebird::IStatement *> m_statements;
};

} // namespace fbdb
