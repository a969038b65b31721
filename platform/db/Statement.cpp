/*
 * Binds named parameters to a Firebird statement and runs it, either as a command that returns at
 * most one row or as a query that fetches every row into a Dataset. The constructor maps the SQL's
 * named parameters to positions with translateNamedParameters, keeping each distinct name once and
 * recording, for each position, the index of its name. The setters store a kind and a value in
 * that name's Param. bindInput then builds input metadata from the prepared statement's metadata,
 * giving each position the type of its value, and packs the values into one message buffer at the
 * offsets that metadata gives. execute, fetchAll and plan each prepare the translated SQL through
 * the connection in the given transaction, and make their engine calls inside api.call.
 */
#include "platform/db/Statement.h"
#include "platform/db/Connection.h"
#include "platform/db/FbTypes.h"
#include "platform/db/Transaction.h"

#include <cstring>

namespace fbdb {

using namespace Firebird;

namespace {
// The character set given to every text parameter; it matches the UTF-8 bytes that setText stores.
constexpr unsigned CharsetUtf8 = 4;

// Releases the metadata it holds when its scope ends, also when an engine call throws; null holds
// nothing.
struct MetaRef
{
    IMessageMetadata *m = nullptr;
    ~MetaRef()
    {
        if (m)
            m->release();
    }
};
} // namespace

Statement::Statement(Connection &connection, const QString &sql)
    : m_connection(connection), m_sql(sql), m_translated(translateNamedParameters(sql))
{
    // A name repeated in the text is kept once: "a = :X or b = :Y or c = :X" gives names [X, Y]
    // and positions [0, 1, 0], so X is set once and sent to two places.
    for (const QString &n : m_translated.names) {
        qsizetype i = m_names.indexOf(n);
        if (i < 0) {
            m_names << n;
            i = m_names.size() - 1;
        }
        m_positions.push_back(int(i));
    }
    // One slot per distinct name, each Unset until a setter or setNull fills it.
    m_params.resize(size_t(m_names.size()));
}

int Statement::indexOf(QStringView name) const
{
    // A linear search with a case-insensitive compare, so :id and :ID name the same parameter.
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (QStringView(m_names[i]).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Statement::Param &Statement::param(QStringView name)
{
    const int i = indexOf(name);
    // A name the SQL text does not have is a usage error, not something quietly ignored.
    if (i < 0)
        throw UsageError(QStringLiteral("Zapytanie nie ma parametru :%1.").arg(name));
    return m_params[size_t(i)];
}

void Statement::setText(QStringView name, const QString &value)
{
    Param &p = param(name);
    p.kind = Param::Text;
    // Kept as UTF-8 bytes; bindInput declares the byte count as the parameter's length.
    p.text = value.toUtf8();
}

void Statement::setInt(QStringView name, qint64 value)
{
    Param &p = param(name);
    p.kind = Param::Int;
    p.number = value;
}

void Statement::setMoney(QStringView name, Money value)
{
    Param &p = param(name);
    p.kind = Param::Scaled;
    // The raw scaled integer; bindInput sends it as a 64-bit integer with scale -Money::Scale.
    p.number = value.raw();
}

void Statement::setDouble(QStringView name, double value)
{
    Param &p = param(name);
    p.kind = Param::Double;
    p.real = value;
}

void Statement::setBool(QStringView name, bool value)
{
    Param &p = param(name);
    p.kind = Param::Bool;
    p.number = value ? 1 : 0;
}

void Statement::setDateTime(QStringView name, const QDateTime &value)
{
    if (!value.isValid())
        return setNull(name);
    Param &p = param(name);
    p.kind = Param::Timestamp;
    // The date goes in the high 32 bits and the time in the low 32. The quint32 cast keeps the
    // time from sign-extending over the date bits: date 5 and time 7 give (5 << 32) | 7, and
    // bindInput splits that back into 5 and 7.
    p.number = (qint64(dateToIsc(value.date())) << 32) | quint32(timeToIsc(value.time()));
}

void Statement::setDate(QStringView name, const QDate &value)
{
    if (!value.isValid())
        return setNull(name);
    Param &p = param(name);
    p.kind = Param::Date;
    p.number = dateToIsc(value);
}

void Statement::setTime(QStringView name, const QTime &value)
{
    if (!value.isValid())
        return setNull(name);
    Param &p = param(name);
    p.kind = Param::Time;
    p.number = timeToIsc(value);
}

void Statement::setNull(QStringView name)
{
    param(name).kind = Param::Null;
}

void Statement::setValue(QStringView name, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return setNull(name);
    // Money is a registered user type whose id cannot be a case label, so it is tested before the
    // switch.
    if (v.metaType() == QMetaType::fromType<Money>())
        return setMoney(name, v.value<Money>());
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return setInt(name, v.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Unsigned 64-bit values are read with toULongLong and cast to qint64 for setInt.
        return setInt(name, qint64(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return setDouble(name, v.toDouble());
    case QMetaType::Bool:
        return setBool(name, v.toBool());
    case QMetaType::QDateTime:
        return setDateTime(name, v.toDateTime());
    case QMetaType::QDate:
        return setDate(name, v.toDate());
    case QMetaType::QTime:
        return setTime(name, v.toTime());
    case QMetaType::QString:
        return setText(name, v.toString());
    default:
        // Any other type, a QByteArray for one, is refused with the parameter's name.
        throw UsageError(QStringLiteral("Nieobsługiwany typ wartości parametru :%1.").arg(name));
    }
}

void Statement::clearParams()
{
    // Every slot goes back to Unset, so each parameter must be set again before the next run;
    // names and positions are kept.
    for (auto &p : m_params)
        p = Param();
}

// Fills the types in one pass over the positions and the values in a second. On return *out holds
// the built metadata, which the caller must release (execute and fetchAll keep it in a MetaRef).
// With no parameters it answers an empty buffer and null metadata.
std::vector<unsigned char> Statement::bindInput(IStatement *stmt, ThrowStatusWrapper *st, IMessageMetadata **out)
{
    *out = nullptr;
    // Without parameters the engine gets no input message: the callers pass null when the buffer
    // is empty.
    if (m_positions.empty())
        return {};
    MetaRef prepared{stmt->getInputMetadata(st)};
    // The engine's count of "?" markers must equal the positions found by translation, or the
    // values would go to the wrong places.
    if (prepared.m->getCount(st) != m_positions.size())
        throw UsageError(QStringLiteral("Liczba parametrów nie zgadza się z zapytaniem."));

    IMetadataBuilder *b = prepared.m->getBuilder(st);
    // The builder is released when the scope ends, also when a setter below throws.
    struct BuilderRef { IMetadataBuilder *b; ~BuilderRef() { b->release(); } } bref{b};
    for (unsigned pos = 0; pos < m_positions.size(); ++pos) {
        const Param &p = m_params[size_t(m_positions[pos])];
        switch (p.kind) {
        case Param::Unset:
            throw UsageError(QStringLiteral("Nie ustawiono parametru :%1.").arg(m_names[m_positions[pos]]));
        case Param::Null:
            // A null keeps the prepared type. Every type is or-ed with 1 so that each position has
            // a null indicator, which the second pass writes.
            b->setType(st, pos, prepared.m->getType(st, pos) | 1);
            break;
        case Param::Int:
        case Param::Scaled:
            b->setType(st, pos, SQL_INT64 | 1);
            // With scale -Money::Scale the engine reads the raw integer as raw × 10^-Money::Scale;
            // a plain Int has scale 0.
            b->setScale(st, pos, p.kind == Param::Scaled ? -Money::Scale : 0);
            b->setLength(st, pos, sizeof(qint64));
            break;
        case Param::Double:
            b->setType(st, pos, SQL_DOUBLE | 1);
            b->setScale(st, pos, 0);
            b->setLength(st, pos, sizeof(double));
            break;
        case Param::Bool:
            b->setType(st, pos, SQL_BOOLEAN | 1);
            b->setLength(st, pos, 1);
            break;
        case Param::Text:
            b->setType(st, pos, SQL_VARYING | 1);
            b->setSubType(st, pos, 0);
            b->setCharSet(st, pos, CharsetUtf8);
            // Declares the text's own byte length, so a text longer than the column is accepted;
            // an empty text still declares a length of 1.
            b->setLength(st, pos, unsigned(std::max<qsizetype>(1, p.text.size())));
            break;
        case Param::Timestamp:
            b->setType(st, pos, SQL_TIMESTAMP | 1);
            b->setLength(st, pos, sizeof(ISC_TIMESTAMP));
            break;
        case Param::Date:
            b->setType(st, pos, SQL_TYPE_DATE | 1);
            b->setLength(st, pos, sizeof(ISC_DATE));
            break;
        case Param::Time:
            b->setType(st, pos, SQL_TYPE_TIME | 1);
            b->setLength(st, pos, sizeof(ISC_TIME));
            break;
        }
    }
    IMessageMetadata *meta = b->getMetadata(st);
    // Zero-filled and sized by the engine's message length; each value's place comes from meta's
    // offsets, not from the order of the positions.
    std::vector<unsigned char> buf(meta->getMessageLength(st), 0);
    for (unsigned pos = 0; pos < m_positions.size(); ++pos) {
        const Param &p = m_params[size_t(m_positions[pos])];
        unsigned char *v = buf.data() + meta->getOffset(st, pos);
        *reinterpret_cast<short *>(buf.data() + meta->getNullOffset(st, pos)) = p.kind == Param::Null ? -1 : 0;
        switch (p.kind) {
        case Param::Unset:
        case Param::Null:
            break;
        case Param::Int:
        case Param::Scaled:
            std::memcpy(v, &p.number, sizeof(qint64));
            break;
        case Param::Double:
            std::memcpy(v, &p.real, sizeof(double));
            break;
        case Param::Bool:
            *v = p.number ? 1 : 0;
            break;
        case Param::Text: {
            // Texts over 32765 bytes are refused before any byte is copied, so the 2-byte length
            // written next always holds the size.
            if (p.text.size() > 32765)
                throw UsageError(QStringLiteral("Tekst parametru :%1 jest zbyt długi.").arg(m_names[m_positions[pos]]));
            const quint16 len = quint16(p.text.size());
            // Varying layout: a 2-byte length, then the bytes. The declared length from the first
            // pass has room for exactly these bytes.
            std::memcpy(v, &len, 2);
            std::memcpy(v + 2, p.text.constData(), len);
            break;
        }
        case Param::Timestamp: {
            ISC_TIMESTAMP ts;
            // Splits the number packed by setDateTime: the high half is the date, the low half the
            // time.
            ts.timestamp_date = ISC_DATE(p.number >> 32);
            ts.timestamp_time = ISC_TIME(p.number & 0xffffffff);
            std::memcpy(v, &ts, sizeof ts);
            break;
        }
        case Param::Date: {
            const ISC_DATE d = ISC_DATE(p.number);
            std::memcpy(v, &d, sizeof d);
            break;
        }
        case Param::Time: {
            const ISC_TIME t = ISC_TIME(p.number);
            std::memcpy(v, &t, sizeof t);
            break;
        }
        }
    }
    *out = meta;
    return buf;
}

void Statement::execute(Transaction &tr)
{
    FbApi &api = m_connection.api();
    IStatement *stmt = m_connection.prepare(tr, m_translated.sql);
    // Cleared before the run, so a failure leaves no result of an earlier execute behind.
    m_returning.clear();
    m_affected = 0;
    api.call([&](ThrowStatusWrapper *st) {
        MetaRef in;
        std::vector<unsigned char> inBuf = bindInput(stmt, st, &in.m);
        MetaRef outMeta{stmt->getOutputMetadata(st)};
        const unsigned type = stmt->getType(st);
        // Statements that yield rows are refused before they run; fetchAll is the way to run them.
        if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd)
            throw UsageError(QStringLiteral("Zapytanie zwracające wiersze uruchomiono jako polecenie."));
        const bool hasOutput = outMeta.m->getCount(st) > 0;
        // The output buffer exists only when the statement has output columns (RETURNING, a
        // procedure's outputs); otherwise null is passed for the output.
        std::vector<unsigned char> outBuf(hasOutput ? outMeta.m->getMessageLength(st) : 0);
        stmt->execute(st, tr.handle(), in.m, inBuf.empty() ? nullptr : inBuf.data(),
                      hasOutput ? outMeta.m : nullptr, hasOutput ? outBuf.data() : nullptr);
        m_affected = stmt->getAffectedRecords(st);
        if (hasOutput) {
            // The single output row becomes row 0 of m_returning, the row that returned() reads.
            m_returning.setup(outMeta.m, st);
            m_returning.appendRow(outBuf.data(), m_connection.attachment(), tr.handle(), st);
        }
    });
}

QVariant Statement::returned(QStringView name) const
{
    // Throws when the last execute returned no row.
    if (m_returning.recordCount() == 0)
        throw UsageError(QStringLiteral("Polecenie nie zwróciło wartości."));
    QStringView n = name;
    // The prefix is dropped only when the full name is not a field: "RET_ID" reads the field ID
    // unless a field RET_ID exists.
    if (n.startsWith(u"RET_", Qt::CaseInsensitive) && m_returning.fieldIndex(n) < 0)
        n = n.mid(4);
    return m_returning.value(0, m_returning.field(n));
}

void Statement::fetchAll(Transaction &tr, Dataset &into, int expectedRows, qsizetype expectedTextBytes,
                         const QStringList &addedTextFields)
{
    FbApi &api = m_connection.api();
    IStatement *stmt = m_connection.prepare(tr, m_translated.sql);
    api.call([&](ThrowStatusWrapper *st) {
        MetaRef in;
        std::vector<unsigned char> inBuf = bindInput(stmt, st, &in.m);
        MetaRef outMeta{stmt->getOutputMetadata(st)};
        // setup gives into the statement's output fields; the added text fields come after them.
        into.setup(outMeta.m, st);
        into.addTextFields(addedTextFields);
        // Room is reserved only when a row count is given; otherwise into grows as rows arrive.
        if (expectedRows > 0)
            into.reserve(expectedRows, expectedTextBytes);
        IResultSet *rs = stmt->openCursor(st, tr.handle(), in.m, inBuf.empty() ? nullptr : inBuf.data(),
                                          outMeta.m, 0);
        struct Close {
            IResultSet *rs;
            ~Close() { if (rs) rs->release(); }
        } guard{rs};
        std::vector<unsigned char> row(outMeta.m->getMessageLength(st));
        IAttachment *att = m_connection.attachment();
        ITransaction *tra = tr.handle();
        // One buffer is refilled by each fetchNext and passed to appendRow before the next fetch
        // overwrites it; the loop ends at the first result other than RESULT_OK.
        while (rs->fetchNext(st, row.data()) == IStatus::RESULT_OK)
            into.appendRow(row.data(), att, tra, st);
        rs->close(st);
        guard.rs = nullptr; // close released it
    });
}

QString Statement::plan(Transaction &tr)
{
    IStatement *stmt = m_connection.prepare(tr, m_translated.sql);
    return m_connection.api().call([&](ThrowStatusWrapper *st) {
        const char *p = stmt->getPlan(st, false);
        // A null plan from the engine gives an empty string; otherwise the text without
        // surrounding whitespace.
        return p ? QString::fromUtf8(p).trimmed() : QString();
    });
}

} // namespace fbdb
