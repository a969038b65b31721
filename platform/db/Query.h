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

    // Texts of another table's rows that the rows name by a key, read after
    // the rows instead of joined to each of them: the fields `columns` (named
    // as that table names them) come after the statement's own, as a LEFT
    // JOIN on `table`.`key` = `keyField` would give them; one read of that
    // table for all the keys the rows hold. With `fallbackField` (one column
    // only) a row that finds no text takes its own text of that field, as
    // COALESCE(column, fallbackField) would. The names are the program's
    // own, never input. Survive setSql and close.
    struct Lookup
    {
        QString keyField;
        QString table;
        QString key;
        QStringList columns;
        QString fallbackField;
    };
    void setLookups(std::vector<Lookup> lookups) { m_lookups = std::move(lookups); }
    const std::vector<Lookup> &lookups() const { return m_lookups; }
    // A lookup reads its keys in chunks of LookupChunk through one statement
    // text, the named parameters :k0 to :k63 (the last key fills the places
    // left over).
    static constexpr int LookupChunk = 64;
    static QString lookupSql(const Lookup &lookup);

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
    void fetch(Transaction &tr, int rowsBefore, qsizetype bytesBefore);
    void readLookup(Transaction &tr, const Lookup &lookup);

    Connection *m_connection = nullptr;
    QString m_defaultOrder;
    QString m_userOrder;
    std::vector<Lookup> m_lookups;
    std::unique_ptr<Statement> m_statement;
    Dataset m_data;
    bool m_active = false;
};

} // namespace fbdb
