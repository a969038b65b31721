/*
 * A Query owns one Statement, built by setSql on the current connection, and one Dataset holding
 * the fetched rows. open reads the rows through the connection's shared transaction or a read
 * transaction of its own. It then fills the lookup columns and applies a single sort.
 * aboutToChange always comes before the rows are dropped, followed by opened or closed.
 */
#include "platform/db/Query.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <algorithm>

namespace fbdb {

Query::Query(QObject *parent) : QObject(parent) {}
Query::~Query() = default;

void Query::setConnection(Connection *connection)
{
    // Setting the same connection again keeps both the statement and the rows.
    if (connection == m_connection)
        return;
    close();
    // The statement belongs to the old connection, so it is dropped; params() then throws until
    // setSql is called again.
    m_statement.reset();
    m_connection = connection;
}

void Query::setSql(const QString &sql)
{
    close();
    if (!m_connection)
        throw UsageError(QStringLiteral("Zapytanie nie ma połączenia z bazą danych."));
    // close() runs first, so views let go of the rows before the statement is replaced; the new
    // Statement starts with every parameter unset.
    m_statement = std::make_unique<Statement>(*m_connection, sql);
}

QString Query::sql() const
{
    return m_statement ? m_statement->sql() : QString();
}

Statement &Query::params()
{
    if (!m_statement)
        throw UsageError(QStringLiteral("Zapytanie nie ma treści."));
    return *m_statement;
}

std::vector<SortKey> Query::orderOf(const QString &orderText) const
{
    std::vector<SortKey> keys;
    // For example, "NAME DESC; CITY" gives {NAME, descending} then {CITY, ascending}. Words after
    // the second are ignored, and a name the rows lack is skipped, so an empty result means no
    // usable order.
    for (const QString &part : orderText.split(u';', Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(u' ', Qt::SkipEmptyParts);
        const int f = words.isEmpty() ? -1 : m_data.fieldIndex(words[0]);
        if (f >= 0)
            keys.push_back({f, words.size() > 1 && words[1].compare(u"DESC", Qt::CaseInsensitive) == 0});
    }
    return keys;
}

void Query::fetch(Transaction &tr, int rowsBefore, qsizetype bytesBefore)
{
    QStringList added;
    // The lookup columns are announced to fetchAll so the dataset has those fields from the start;
    // readLookup fills them afterwards.
    for (const Lookup &l : m_lookups)
        added << l.columns;
    params().fetchAll(tr, m_data, rowsBefore, bytesBefore, added);
    for (const Lookup &l : m_lookups)
        readLookup(tr, l);
}

QString Query::lookupSql(const Lookup &l)
{
    QStringList places;
    // Always LookupChunk placeholders, whatever the number of keys, so every chunk uses the same
    // statement text.
    for (int i = 0; i < LookupChunk; ++i)
        places << QStringLiteral(":k%1").arg(i);
    return QStringLiteral("SELECT %1,%2 FROM %3 WHERE %1 IN (%4)")
        .arg(l.key, l.columns.join(u','), l.table, places.join(u','));
}

void Query::readLookup(Transaction &tr, const Lookup &l)
{
    const int keyField = m_data.field(l.keyField);
    const int fallback = l.fallbackField.isEmpty() ? -1 : m_data.field(l.fallbackField);
    std::vector<int> fields;
    for (const QString &c : l.columns)
        fields.push_back(m_data.field(c));
    const int rows = m_data.totalRecordCount();

    std::vector<qint64> keys;
    for (int r = 0; r < rows; ++r)
        if (!m_data.isNull(r, keyField))
            keys.push_back(m_data.asInt64(r, keyField));
    // Sorted and deduplicated so each key is asked for only once.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

    // The other table's texts, each stored once: a reference per key and column.
    QHash<qint64, qsizetype> entry; // key -> first of its references in `refs`
    std::vector<qint64> refs;
    if (!keys.empty()) {
        // One statement text whatever the keys (the connection keeps it
        // prepared); the last key fills the places left over.
        QStringList names;
        for (int i = 0; i < LookupChunk; ++i)
            names << QStringLiteral("k%1").arg(i);
        Statement s(*m_connection, lookupSql(l));
        for (size_t from = 0; from < keys.size(); from += LookupChunk) {
            for (int i = 0; i < LookupChunk; ++i)
                s.setInt(names[i], keys[std::min(from + size_t(i), keys.size() - 1)]);
            Dataset found;
            s.fetchAll(tr, found);
            for (int r = 0; r < found.recordCount(); ++r) {
                // Column 0 of the found row is the key, so references start at column 1. Each
                // found row appends one reference per column, with -1 for NULL, and entry records
                // where that run begins.
                entry.insert(found.asInt64(r, 0), qsizetype(refs.size()));
                for (int c = 1; c < found.fieldCount(); ++c)
                    refs.push_back(found.isNull(r, c) ? -1 : m_data.storeText(found.asBytes(r, c)));
            }
        }
    }

    const size_t width = fields.size();
    for (int r = 0; r < rows; ++r) {
        // A row whose key is NULL, or whose key was not found, gets -1 for every lookup column,
        // unless a fallback supplies its own text.
        const auto it = m_data.isNull(r, keyField) ? entry.cend() : entry.constFind(m_data.asInt64(r, keyField));
        for (size_t c = 0; c < width; ++c) {
            qint64 ref = it == entry.cend() ? -1 : refs[size_t(*it) + c];
            if (ref < 0 && fallback >= 0)
                ref = m_data.textRef(r, fallback);
            m_data.setText(r, fields[c], ref);
        }
    }
}

void Query::open()
{
    // Called only so that it throws before anything is dropped or any signal is emitted.
    params();
    // What the rows before leave behind: their client-side order, and their
    // size, which a refresh's rows are likely to have again.
    std::vector<SortKey> carried = m_data.sort();
    const int rowsBefore = m_data.totalRecordCount();
    const qsizetype bytesBefore = m_data.textBytes();
    const int fieldsBefore = m_data.fieldCount();
    emit aboutToChange();
    m_data = Dataset();
    m_active = false;
    try {
        // A shared transaction is used as is and left uncommitted for its owner; otherwise a read
        // transaction of its own is committed after the fetch.
        if (Transaction *shared = m_connection->sharedTransaction()) {
            fetch(*shared, rowsBefore, bytesBefore);
        } else {
            Transaction tr(*m_connection, Transaction::Mode::Read);
            fetch(tr, rowsBefore, bytesBefore);
            tr.commit();
        }
    } catch (...) {
        // On failure the query ends empty and inactive, and views hear closed before the error
        // propagates.
        m_data = Dataset();
        emit closed();
        throw;
    }
    // One sort: the user's order, else the one the rows had, else the default.
    std::vector<SortKey> order = orderOf(m_userOrder);
    // The carried order holds field indexes, so it is reused only when the field count is
    // unchanged; after a different statement those indexes could name other columns.
    if (order.empty() && m_data.fieldCount() == fieldsBefore)
        order = std::move(carried);
    if (order.empty())
        order = orderOf(m_defaultOrder);
    if (!order.empty() && m_data.fieldCount() > 0) {
        bool fits = true;
        // Any key whose index is beyond the fields cancels the whole sort rather than applying
        // part of it.
        for (const auto &k : order)
            fits = fits && k.field < m_data.fieldCount();
        if (fits)
            m_data.setSort(order);
    }
    m_active = true;
    emit opened();
}

void Query::close()
{
    // An inactive query emits nothing, so repeated close calls are silent.
    if (!m_active)
        return;
    emit aboutToChange();
    m_data = Dataset();
    m_active = false;
    emit closed();
}

void Query::execute(Transaction &tr)
{
    params().execute(tr);
}

} // namespace fbdb
