/*
 * Scopes one write transaction. The constructor either joins the connection's existing shared
 * transaction, or starts the default one or a reserving one of its own and publishes it as shared.
 * Zatwierdz or the destructor then clears the shared slot, and only the publishing object commits
 * or rolls back.
 */
#include "core/UTransakcjaZapisu.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

TTransakcjaZapisu::TTransakcjaZapisu(fbdb::Connection &APolaczenie, Rodzaj ARodzaj, const QStringList &ARezerwacje)
    : m_polaczenie(APolaczenie)
{
    if (fbdb::Transaction *wspolna = m_polaczenie.sharedTransaction()) {
        m_transakcja = wspolna;
        m_dolaczona = true;
        return;
    }
    if (ARodzaj == Rodzaj::Wlasna) {
        m_wlasna = std::make_unique<fbdb::Transaction>(m_polaczenie);
        for (const QString &tabela : ARezerwacje)
            m_wlasna->reserveForWrite(tabela);
        m_transakcja = m_wlasna.get();
    } else {
        m_transakcja = &m_polaczenie.defaultTransaction();
    }
    m_transakcja->start();
    m_polaczenie.setSharedTransaction(m_transakcja);
}

TTransakcjaZapisu::~TTransakcjaZapisu()
{
    if (m_dolaczona)
        return;
    // The slot is cleared before the rollback, so a rollback that throws cannot leave a finished
    // transaction published as shared.
    m_polaczenie.setSharedTransaction(nullptr);
    try {
        m_transakcja->rollback(); // nothing when committed
    } catch (...) {
        // The connection is gone: nothing of the transaction survives.
    }
}

void TTransakcjaZapisu::Zatwierdz()
{
    if (m_dolaczona)
        return;
    m_polaczenie.setSharedTransaction(nullptr);
    m_transakcja->commit();
}
