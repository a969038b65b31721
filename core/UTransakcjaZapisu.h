#pragma once

#include <QStringList>
#include <memory>

namespace fbdb {
class Connection;
class Transaction;
} // namespace fbdb

// The transaction of a change that does not run in the statement runner's
// own transaction: the deletions and flag changes that registers make in the
// connection's default transaction, and changes of several statements that
// must commit together. While the object lives its transaction is the
// connection's shared one, so the runner's writes and every query made
// meanwhile join it.
//
// When the connection already has a shared transaction (a larger change is
// under way, such as the schema upgrade), the change joins it and leaves the
// commit and the rollback to its owner. Otherwise Zatwierdz commits, and the
// destructor rolls back whatever was not committed; it never throws.
class TTransakcjaZapisu
{
public:
    enum class Rodzaj {
        Domyslna, // the connection's default transaction
        Wlasna,   // a transaction of its own that reserves ARezerwacje for writing
    };

    explicit TTransakcjaZapisu(fbdb::Connection &APolaczenie, Rodzaj ARodzaj = Rodzaj::Domyslna,
                               const QStringList &ARezerwacje = {});
    ~TTransakcjaZapisu();
    TTransakcjaZapisu(const TTransakcjaZapisu &) = delete;
    TTransakcjaZapisu &operator=(const TTransakcjaZapisu &) = delete;

    fbdb::Transaction &Transakcja() { return *m_transakcja; }
    // Commits the transaction it started; joined to another owner's one: nothing.
    void Zatwierdz();

private:
    fbdb::Connection &m_polaczenie;
    std::unique_ptr<fbdb::Transaction> m_wlasna;
    fbdb::Transaction *m_transakcja = nullptr;
    bool m_dolaczona = false; // joined the shared transaction of another owner
};
