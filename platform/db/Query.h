#pragma once

#include "platform/db/Dataset.h"
#include "platform/db/Statement.h"

#include <QObject>
#include <memory>

namespace fbdb {

class Connection;
class Transaction;

// A statement and the rows it fetched: what a grid shows. Opening fetches
// every row in a short read-only transaction of its own; the rows stay in
// memory after it ends. Parameters keep their values across close and open,
// so refresh() reads the same question again.
class Query : public QObject
{
    Q_OBJECT
public:
    explicit Query(QObject *parent = nullptr);
    ~Query() override;

    void setConnection(Connection *connection);
    Connection *connection() const { return m_connection; }

    // Closes the query and replaces its text (parameters start unset).
    void setSql(const QString &sql);
    QString sql() const;
    Statement &params(); // throws UsageError before setSql

    // The order the rows take after a read: the user's (setUserOrder) when
    // it names fields the rows have, else the order the rows had before a
    // refresh, else the default. "FIELD1 DESC;FIELD2", as Dataset::setSort;
    // names the rows lack are passed over. Both survive setSql and close.
    void setDefaultOrder(const QString &orderText) { m_defaultOrder = orderText; }
    const QString &defaultOrder() const { return m_defaultOrder; }
    // The order a user chose in a view of the rows; empty: none chosen.
    void setUserOrder(const QString &orderText) { m_userOrder = orderText; }

    // Reads the rows. The rows read before are dropped first, so a re-read
    // never holds two lists; their count sizes the new one. A read that
    // fails leaves the query closed, without rows.
    void open();
    void close();
    // Reads again with the same parameters.
    void refresh() { open(); }
    bool isActive() const { return m_active; }

    // Runs the statement (not a query) in `tr`.
    void execute(Transaction &tr);

    Dataset &data() { return m_data; }
    const Dataset &data() const { return m_data; }

signals:
    void aboutToChange(); // before the rows are replaced or dropped
    void opened();        // rows are in
    void closed();        // rows are gone

private:
    std::vector<SortKey> orderOf(const QString &orderText) const;

    Connection *m_connection = nullptr;
    QString m_defaultOrder;
    QString m_userOrder;
    std::unique_ptr<Statement> m_statement;
    Dataset m_data;
    bool m_active = false;
};

} // namespace fbdb
