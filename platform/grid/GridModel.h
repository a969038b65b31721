#pragma once

#include "platform/grid/GridColumn.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

class ImageList;

namespace fbdb {
class Dataset;
class Query;
} // namespace fbdb

// The rows of a fetch-all query as a table, one model column per layout
// column (hidden ones included; the row-number column first when the layout
// has it). Values are read from the dataset when a cell is painted; nothing
// is kept per row. The model follows the query: it resets when the query
// re-opens or closes, and then applies its order and filter again.
//
// Order and filter of a shown query go through the model, so that views keep
// their current row and selection; the dataset's own setters bypass them.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        GroupRole = Qt::UserRole + 1, // header: caption of the column's group band
        TotalRole,                    // header: text of the column's total, when it has one
    };

    struct SortField
    {
        QString field;
        bool descending = false;
        bool operator==(const SortField &) const = default;
    };

    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    void setQuery(fbdb::Query *query);
    fbdb::Query *query() const;
    // The rows, when the query is open; null otherwise.
    const fbdb::Dataset *dataset() const;

    void setGridLayout(const GridLayout &layout);
    const GridLayout &gridLayout() const { return m_layout; }
    // Pictures of the columns whose imageList is `id`; the list must outlive the model.
    void setImageList(int id, const ImageList *images);

    bool isRowNumberColumn(int column) const { return m_layout.rowNumbers && column == 0; }
    // The layout column shown in model column `column`; null for the row numbers.
    const GridColumn *layoutColumn(int column) const;
    // Field name of a model column; empty for the row numbers.
    QString fieldOf(int column) const;
    // Model column of the first column showing `field`; -1 when none.
    int columnOfField(const QString &field) const;
    // A value of the shown row `row`; invalid for a null or a missing field.
    QVariant value(int row, const QString &field) const;
    // Shown row whose `field` equals `key`; -1 when none.
    int findRow(const QString &field, const QVariant &key) const;
    // Row of the fetched order shown at `row` (see Dataset::sourceRow).
    int sourceRow(int row) const;

    // Client-side order by field names; fields the query lacks are passed over.
    QList<SortField> order() const { return m_order; }
    void setOrder(const QList<SortField> &order);
    // "FIELD1 DESC;FIELD2": names separated by ";", each optionally followed by ASC or DESC.
    QString orderText() const;
    void setOrderText(const QString &text);
    static QList<SortField> parseOrder(const QString &text);

    // Filters. Each keeps the rows whose text, as the grid shows it (texts of
    // values, formatted amounts, dates), contains the filter's text literally,
    // ignoring case; the filters combine with AND and the order of the rows
    // stays. A text is taken without its leading and trailing blanks; an
    // empty one sets no condition. The texts a filter looks at are worked out
    // once per column, when a filter first needs them, and kept until the
    // rows are read again or the columns change, so that typing one more
    // letter only searches them.
    //
    // The quick filter looks at `field`: at the first column showing it, or,
    // when no column does, at the dataset's own text. Throws
    // fbdb::UsageError when the open query has no such field.
    void setFilter(const QString &field, const QString &text);
    QString filterText() const { return m_filterText; }
    // The filter row: a text per model column (none for the row numbers).
    // New columns start with an empty filter row.
    void setColumnFilter(int column, const QString &text);
    QString columnFilter(int column) const;
    // Empties the filter row and the quick filter.
    void clearFilters();

    bool hasGroups() const;
    bool hasTotals() const;
    // Text of the total of a model column (empty when it has none).
    QString totalText(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // An edit of an editable column is reported by cellEdited; the dataset is
    // not changed: the receiver stores the value and refreshes the query.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void cellEdited(int row, const QString &field, const QVariant &value);
    // The texts of the filter row were set by the program rather than typed.
    void columnFiltersReset();

private:
    void queryAboutToChange();
    void queryChanged();
    void resolveFields();
    // replacing: drops an order or a filter set before; otherwise the dataset
    // keeps what it has when the model has none of its own.
    void applyOrder(bool replacing);
    void applyFilter(bool replacing);
    void refilter();
    struct ShownTexts;
    // Shown texts of every fetched row: of model column `key`, or of dataset
    // field -1 - `key`; the dataset must show all its rows.
    std::shared_ptr<const ShownTexts> buildShownTexts(const fbdb::Dataset &ds, int key) const;
    void computeTotals();
    QString displayText(const fbdb::Dataset &ds, int row, int column) const;
    const GridColumn &columnAt(int column) const { return m_layout.columns[column - m_offset]; }

    QPointer<fbdb::Query> m_query;
    GridLayout m_layout;
    int m_offset = 0;             // 1 when the row numbers come first
    std::vector<int> m_fields;    // dataset field of each model column, -1 when none
    QStringList m_totals;         // per model column
    QHash<int, const ImageList *> m_images;
    QList<SortField> m_order;
    QString m_filterField;
    QString m_filterText;
    QStringList m_columnFilters;  // per model column
    std::map<int, std::shared_ptr<const ShownTexts>> m_shownTexts; // by key, see buildShownTexts
    bool m_resetting = false;
};
