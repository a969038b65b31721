/*
 * Wraps one Firebird transaction handle. start builds a transaction parameter buffer for the mode
 * and starts the transaction, and handle() calls it so the first use starts it. commit and
 * rollback end the transaction and clear the handle, while commitRetaining keeps it active. The
 * destructor rolls back a transaction still active and swallows any error.
 */
#include "platform/db/Transaction.h"
#include "platform/db/Connection.h"

namespace fbdb {

using namespace Firebird;

Transaction::Transaction(Connection &connection, Mode mode) : m_connection(connection), m_mode(mode) {}

Transaction::~Transaction()
{
    if (!m_handle)
        return;
    try {
        // Any failure is swallowed so the destructor never throws.
        rollback();
    } catch (...) {
        // The connection is gone; nothing was committed.
    }
}

void Transaction::start()
{
    // Calling start again does nothing while active, which lets handle() call it on every use.
    if (m_handle)
        return;
    FbApi &api = m_connection.api();
    IAttachment *att = m_connection.attachment();
    m_handle = api.call([&](ThrowStatusWrapper *st) {
        IXpbBuilder *tpb = api.util()->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0);
        struct Dispose { IXpbBuilder *b; ~Dispose() { b->dispose(); } } d{tpb};
        tpb->insertTag(st, isc_tpb_read_committed);
        tpb->insertTag(st, isc_tpb_rec_version);
        // A read transaction does not wait: a conflicting lock fails at once. A write transaction
        // waits up to the connection's lock time-out.
        if (m_mode == Mode::Read) {
            tpb->insertTag(st, isc_tpb_read);
            tpb->insertTag(st, isc_tpb_nowait);
        } else {
            tpb->insertTag(st, isc_tpb_write);
            tpb->insertTag(st, isc_tpb_wait);
            tpb->insertInt(st, isc_tpb_lock_timeout, m_connection.lockTimeoutSeconds());
            // Reserved tables count only in write mode, and only when named before start, since a
            // running transaction returns above.
            for (const QString &table : m_reserved) {
                tpb->insertString(st, isc_tpb_lock_write, table.toUtf8().constData());
                tpb->insertTag(st, isc_tpb_protected);
            }
        }
        return att->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
    });
}

ITransaction *Transaction::handle()
{
    start();
    return m_handle;
}

void Transaction::commit()
{
    if (!m_handle)
        return;
    m_connection.api().call([&](ThrowStatusWrapper *st) { m_handle->commit(st); });
    m_handle = nullptr; // commit released the handle
}

void Transaction::commitRetaining()
{
    if (!m_handle)
        return;
    // The work is committed and the same handle stays active for further statements.
    m_connection.api().call([&](ThrowStatusWrapper *st) { m_handle->commitRetaining(st); });
}

void Transaction::rollback()
{
    if (!m_handle)
        return;
    ITransaction *h = m_handle;
    // Cleared before the call, so a failed rollback leaves the object inactive and the destructor
    // does not try again. A successful rollback releases the handle; on failure it is released
    // here and the error passes on.
    m_handle = nullptr;
    try {
        m_connection.api().call([&](ThrowStatusWrapper *st) { h->rollback(st); });
    } catch (...) {
        h->release();
        throw;
    }
}

} // namespace fbdb
