#include "platform/db/Query.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace fbdb {

Query::Query(QObject *parent) : QObject(parent) {}
Query::~Query() = default;

void Query::setConnection(Connection *connection)
{
    if (connection == m_connection)
        return;
    close();
    m_statement.reset();
    m_connection = connection;
}

void Query::setSql(const QString &sql)
{
    close();
    if (!m_connection)
        throw UsageError(QStringLiteral("Zapytanie nie ma połączenia z bazą danych."));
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
    for (const QString &part : orderText.split(u';', Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(u' ', Qt::SkipEmptyParts);
        const int f = words.isEmpty() ? -1 : m_data.fieldIndex(words[0]);
        if (f >= 0)
            keys.push_back({f, words.size() > 1 && words[1].compare(u"DESC", Qt::CaseInsensitive) == 0});
    }
    return keys;
}

void Query::open()
{
    Statement &s = params();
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
        if (Transaction *shared = m_connection->sharedTransaction()) {
            s.fetchAll(*shared, m_data, rowsBefore, bytesBefore);
        } else {
            Transaction tr(*m_connection, Transaction::Mode::Read);
            s.fetchAll(tr, m_data, rowsBefore, bytesBefore);
            tr.commit();
        }
    } catch (...) {
        m_data = Dataset();
        emit closed();
        throw;
    }
    // One sort: the user's order, else the one the rows had, else the default.
    std::vector<SortKey> order = orderOf(m_userOrder);
    if (order.empty() && m_data.fieldCount() == fieldsBefore)
        order = std::move(carried);
    if (order.empty())
        order = orderOf(m_defaultOrder);
    if (!order.empty() && m_data.fieldCount() > 0) {
        bool fits = true;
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
