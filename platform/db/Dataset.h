#pragma once

#include "platform/money/Money.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace Firebird {
class IMessageMetadata;
class IStatement;
class IAttachment;
class ITransaction;
class ThrowStatusWrapper;
} // namespace Firebird

namespace fbdb {

// Kinds of stored values.
enum class FieldKind { Integer, Scaled, Double, Text, Timestamp, Date, Time, Boolean, Blob };

struct FieldInfo
{
    QString name;     // column alias as the statement names it, upper-cased as Firebird reports it
    FieldKind kind = FieldKind::Text;
    int scale = 0;    // Scaled: digits after the point (4 for decimal(18,4))
    bool textBlob = false;
};

struct SortKey
{
    int field = 0;
    bool descending = false;
};

// The result of a query, fetched whole into memory. Rows are addressed by
// their position in the current view, which a client-side sort and a
// client-side filter may reorder or shorten; field names compare
// case-insensitively. Values convert on access; a row takes a few bytes
// beyond its values.
class Dataset
{
public:
    Dataset() = default;

    int recordCount() const { return m_view.empty() && !m_viewActive ? m_rows : int(m_view.size()); }
    int totalRecordCount() const { return m_rows; }
    bool isEmpty() const { return recordCount() == 0; }
    int fieldCount() const { return int(m_fields.size()); }
    const FieldInfo &fieldInfo(int field) const { return m_fields.at(field); }
    QStringList fieldNames() const;
    int fieldIndex(QStringView name) const;  // -1 when missing
    int field(QStringView name) const;       // throws UsageError when missing

    bool isNull(int row, int field) const;
    qint64 asInt64(int row, int field) const;
    int asInt(int row, int field) const { return int(asInt64(row, field)); }
    Money asMoney(int row, int field) const;
    double asDouble(int row, int field) const;
    QString asString(int row, int field) const;
    QDateTime asDateTime(int row, int field) const;
    QDate asDate(int row, int field) const;
    bool asBool(int row, int field) const;
    QByteArray asBytes(int row, int field) const;
    // The value as a QVariant: qint64, Money, double, QString, QDateTime, QDate, QTime, bool; null → invalid.
    QVariant value(int row, int field) const;
    // The exact sum of a column of whole numbers or amounts over the rows
    // shown, nulls left out; throws std::overflow_error when it is beyond
    // an amount, UsageError for a column of another kind.
    Money sum(int field) const;
    // Text for grids and filters: amounts "1 234,56", dates "yyyy-MM-dd", times "HH:mm:ss".
    QString displayText(int row, int field) const;

    // By name, for readability in controllers.
    qint64 asInt64(int row, QStringView name) const { return asInt64(row, field(name)); }
    int asInt(int row, QStringView name) const { return asInt(row, field(name)); }
    Money asMoney(int row, QStringView name) const { return asMoney(row, field(name)); }
    QString asString(int row, QStringView name) const { return asString(row, field(name)); }
    QDateTime asDateTime(int row, QStringView name) const { return asDateTime(row, field(name)); }
    QDate asDate(int row, QStringView name) const { return asDate(row, field(name)); }
    bool isNull(int row, QStringView name) const { return isNull(row, field(name)); }
    QVariant value(int row, QStringView name) const { return value(row, field(name)); }

    // Client-side order; an empty list restores the fetched order.
    // Texts compare by Polish collation ignoring case; nulls come first.
    void setSort(const std::vector<SortKey> &keys);
    // "FIELD1 DESC;FIELD2": names separated by ";", each optionally followed by ASC or DESC.
    void setSort(const QString &orderText);
    const std::vector<SortKey> &sort() const { return m_sort; }
    // How many times these rows have been sorted since they were fetched.
    int sortsRun() const { return m_sortsRun; }

    // Keeps the rows whose display text of `field` contains `text` literally,
    // ignoring case. An empty text removes the filter.
    void setFilter(int field, const QString &text);
    void clearFilter() { setFilter(-1, QString()); }
    // Keeps, besides the text filter, only the rows for which `keep` answers
    // true; it is given the row's place in the fetched order (see sourceRow)
    // and must not read this dataset. An empty function removes it. Like the
    // text filter it keeps the sorted order: only the filter pass runs again.
    // Reading the query anew removes it.
    using RowFilter = std::function<bool(int sourceRow)>;
    void setRowFilter(RowFilter keep);

    // The stored UTF-8 bytes of a text (or of bytes) of every row, in the
    // fetched order; empty for a null. Valid while the rows stay.
    std::vector<QByteArrayView> storedTexts(int field) const;

    // Position in the current view of the first row whose `field` equals `key`; -1 when none.
    int locate(int field, const QVariant &key) const;
    // Position in the fetched order of the row shown at `row`: stays with the
    // row through sorting and filtering.
    int sourceRow(int row) const { return raw(row); }
    // The positions in the current view of the rows at `sourceRows` in the
    // fetched order; -1 for a row the filter hides or that does not exist.
    std::vector<int> shownRows(const std::vector<int> &sourceRows) const;

    // Filled by the statement that runs the query.
    void clear();
    void setup(Firebird::IMessageMetadata *meta, Firebird::ThrowStatusWrapper *st);
    void appendRow(const unsigned char *buffer, Firebird::IAttachment *att, Firebird::ITransaction *tra,
                   Firebird::ThrowStatusWrapper *st);
    // Room for `rows` rows and `textBytes` bytes of texts.
    void reserve(int rows, qsizetype textBytes = 0);
    // Text fields after the statement's own, null in every row until set
    // (texts another table gives the rows, see Query::Lookup). Before the
    // first row.
    void addTextFields(const QStringList &names);
    // A text stored once; any number of cells may take its reference.
    qint64 storeText(QByteArrayView utf8);
    // The text a field holds in the row at `sourceRow` of the fetched order,
    // as a reference setText accepts; -1 for a null.
    qint64 textRef(int sourceRow, int field) const;
    // Sets a text field of the row at `sourceRow`: a reference from
    // storeText or textRef; a null when `ref` is negative.
    void setText(int sourceRow, int field, qint64 ref);
    // Bytes the texts of the rows take.
    qsizetype textBytes() const { return m_strings.size(); }

private:
    struct Column
    {
        unsigned type = 0;
        unsigned offset = 0;
        unsigned nullOffset = 0;
        unsigned length = 0;
        bool added = false; // not in the statement's rows: filled afterwards
    };
    int raw(int row) const;
    qsizetype cell(int row, int field) const { return qsizetype(raw(row)) * m_fields.size() + field; }
    QString textAt(qsizetype cell) const;
    void rebuildView();
    std::vector<int> sortedRows() const;
    void applyFilter(const std::vector<int> &order);

    std::vector<FieldInfo> m_fields;
    std::vector<Column> m_columns;
    std::vector<qint64> m_cells;     // one slot per value: number, encoded moment or string reference
    std::vector<bool> m_nulls;
    QByteArray m_strings;            // UTF-8 text and blob bytes referenced by the slots
    int m_rows = 0;

    std::vector<SortKey> m_sort;
    int m_filterField = -1;
    QString m_filterText;
    RowFilter m_rowFilter;
    std::vector<int> m_view;         // raw row of each visible row, when a sort or filter is set
    std::vector<int> m_sorted;       // raw rows in the order of m_sort, kept while the rows and the order stay
    int m_sortsRun = 0;
    bool m_viewActive = false;
};

} // namespace fbdb

Q_DECLARE_METATYPE(Money)
