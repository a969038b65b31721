#pragma once

#include <QStringList>
#include <firebird/Interface.h>

namespace fbdb {

class Connection;

// A transaction as a scope: started explicitly or on first use, committed on
// request, rolled back by the destructor if still active. The destructor
// never throws.
class Transaction
{
public:
    enum class Mode {
        Write, // read committed, record versions, waits up to the lock time-out
        Read,  // read committed, read only: for fetching a result at once
    };

    explicit Transaction(Connection &connection, Mode mode = Mode::Write);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Before start: the transaction writes `table` alone; another transaction
    // reserving it waits until this one ends (up to the lock time-out).
    void reserveForWrite(const QString &table) { m_reserved << table.toUpper(); }

    void start();
    bool isActive() const { return m_handle != nullptr; }
    void commit();
    void commitRetaining();
    void rollback();

    // The handle, starting the transaction when it is not yet active.
    Firebird::ITransaction *handle();
    Connection &connection() const { return m_connection; }

    static constexpr int LockTimeoutSeconds = 10;

private:
    Connection &m_connection;
    Mode m_mode;
    Firebird::ITransaction *m_handle = nullptr;
    QStringList m_reserved;
};

} // namespace fbdb
