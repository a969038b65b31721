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
    Connection *m_connection = nullptr;
    std::unique_ptr<Statement> m_statement;
    Dataset m_data;
    bool m_active = false;
};

} // namespace fbdb
