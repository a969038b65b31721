#pragma once

#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"

#include <QDateTime>
#include <QVariantMap>
#include <benchmark/benchmark.h>
#include <cstring>
#include <firebird/Interface.h>
#include <stdexcept>
#include <vector>

namespace bench {

// The transaction parameters the program itself uses: read committed
// (record versions), read-only without waiting, or writing and waiting.
inline std::vector<unsigned char> bareTpb(fbdb::Connection &c, bool write)
{
    using namespace Firebird;
    ThrowStatusWrapper st(c.api().master()->getStatus());
    IXpbBuilder *tpb = c.api().util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    tpb->insertTag(&st, write ? isc_tpb_write : isc_tpb_read);
    tpb->insertTag(&st, write ? isc_tpb_wait : isc_tpb_nowait);
    const unsigned char *b = tpb->getBuffer(&st);
    std::vector<unsigned char> out(b, b + tpb->getBufferLength(&st));
    tpb->dispose();
    st.dispose();
    return out;
}

} // namespace bench

// The baseline of a read: a statement with named parameters through the bare
// Firebird API, prepared once, its parameters bound in the engine's own
// types (integers and timestamps of whole days, by name, case ignored);
// each fetch in a read-only read-committed transaction of its own, as the
// program reads, the rows fetched into one buffer and dropped.
class BareSelect
{
public:
    BareSelect(fbdb::Connection &c, const QString &namedSql, const QVariantMap &values)
        : m_att(c.attachment()), m_st(c.api().master()->getStatus()), m_tpb(bench::bareTpb(c, false))
    {
        using namespace Firebird;
        const fbdb::TranslatedSql sql = fbdb::translateNamedParameters(namedSql);
        const QByteArray text = sql.sql.toUtf8();
        ITransaction *tr = m_att->startTransaction(&m_st, 0, nullptr);
        m_stmt = m_att->prepare(&m_st, tr, 0, text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        tr->commit(&m_st);
        m_in = m_stmt->getInputMetadata(&m_st);
        m_out = m_stmt->getOutputMetadata(&m_st);
        m_inBuf.resize(m_in->getMessageLength(&m_st));
        m_outBuf.resize(m_out->getMessageLength(&m_st));
        for (unsigned i = 0; i < m_in->getCount(&m_st); ++i) {
            const QString name = sql.names[int(i)];
            QVariant v;
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                    v = it.value();
            if (!v.isValid())
                throw std::runtime_error("no value for parameter " + name.toStdString());
            set(i, v, name);
        }
    }
    ~BareSelect()
    {
        m_in->release();
        m_out->release();
        m_stmt->free(&m_st);
        m_st.dispose();
    }
    BareSelect(const BareSelect &) = delete;
    BareSelect &operator=(const BareSelect &) = delete;

    // Runs the statement and fetches every row; returns how many.
    int fetch()
    {
        Firebird::ITransaction *tra = begin();
        const int n = fetch(tra, [] {});
        tra->commit(&m_st);
        return n;
    }

    // A read-only read-committed transaction, as the program reads in.
    Firebird::ITransaction *begin()
    {
        return m_att->startTransaction(&m_st, unsigned(m_tpb.size()), m_tpb.data());
    }
    void commit(Firebird::ITransaction *tra) { tra->commit(&m_st); }

    // Runs the statement in `tra`, calling `onRow` after each row is
    // fetched (intAt reads its fields); returns the number of rows.
    template<class OnRow>
    int fetch(Firebird::ITransaction *tra, OnRow onRow)
    {
        using namespace Firebird;
        IResultSet *rs = m_stmt->openCursor(&m_st, tra, m_in, m_inBuf.data(), m_out, 0);
        int n = 0;
        while (rs->fetchNext(&m_st, m_outBuf.data()) == IStatus::RESULT_OK) {
            onRow();
            ++n;
        }
        benchmark::DoNotOptimize(m_outBuf.data());
        rs->close(&m_st);
        return n;
    }

    // The integer parameter at `position` (0 for the first) set.
    void setInt(unsigned position, qint64 value)
    {
        unsigned char *p = m_inBuf.data() + m_in->getOffset(&m_st, position);
        *reinterpret_cast<short *>(m_inBuf.data() + m_in->getNullOffset(&m_st, position)) = 0;
        if ((m_in->getType(&m_st, position) & ~1u) == SQL_INT64) {
            std::memcpy(p, &value, sizeof value);
        } else {
            const qint32 x = qint32(value);
            std::memcpy(p, &x, sizeof x);
        }
    }

    // The output field named (or aliased) `name`, case ignored; -1 when none.
    int field(const QString &name)
    {
        for (unsigned i = 0; i < m_out->getCount(&m_st); ++i)
            if (name.compare(QString::fromUtf8(m_out->getAlias(&m_st, i)), Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    bool isIntField(int f) { return (m_out->getType(&m_st, unsigned(f)) & ~1u) == SQL_LONG; }
    // The integer field `f` of the row just fetched; `null` tells a NULL.
    qint32 intAt(int f, bool &null)
    {
        null = *reinterpret_cast<const short *>(m_outBuf.data() + m_out->getNullOffset(&m_st, unsigned(f))) != 0;
        qint32 x;
        std::memcpy(&x, m_outBuf.data() + m_out->getOffset(&m_st, unsigned(f)), sizeof x);
        return x;
    }

private:
    void set(unsigned i, const QVariant &v, const QString &name)
    {
        *reinterpret_cast<short *>(m_inBuf.data() + m_in->getNullOffset(&m_st, i)) = 0;
        unsigned char *p = m_inBuf.data() + m_in->getOffset(&m_st, i);
        switch (m_in->getType(&m_st, i) & ~1u) {
        case SQL_LONG: {
            const qint32 x = v.toInt();
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_INT64: {
            const qint64 x = v.toLongLong();
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP t;
            t.timestamp_date = ISC_DATE(v.toDateTime().date().toJulianDay() - 2400001);
            t.timestamp_time = 0;
            std::memcpy(p, &t, sizeof t);
            break;
        }
        default: throw std::runtime_error("parameter type of " + name.toStdString());
        }
    }

    Firebird::IAttachment *m_att;
    Firebird::ThrowStatusWrapper m_st;
    Firebird::IStatement *m_stmt = nullptr;
    Firebird::IMessageMetadata *m_in = nullptr;
    Firebird::IMessageMetadata *m_out = nullptr;
    std::vector<unsigned char> m_tpb;
    std::vector<unsigned char> m_inBuf, m_outBuf;
};
