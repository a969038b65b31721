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

void Query::open()
{
    Statement &s = params();
    Dataset fresh;
    if (Transaction *shared = m_connection->sharedTransaction()) {
        s.fetchAll(*shared, fresh);
    } else {
        Transaction tr(*m_connection, Transaction::Mode::Read);
        s.fetchAll(tr, fresh);
        tr.commit();
    }
    emit aboutToChange();
    // Keep the client-side order of a refreshed query.
    std::vector<SortKey> order = m_data.sort();
    m_data = std::move(fresh);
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
