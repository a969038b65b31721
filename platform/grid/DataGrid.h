#pragma once

#include "platform/grid/GridColumn.h"

#include <QHash>
#include <QSet>
#include <QTableView>

namespace fbdb {
class Query;
}
class GridFooter;
class GridHeader;
class GridModel;
class ImageList;

// The data grid of the list windows: the rows of a fetch-all query under the
// columns of a GridLayout, whole-row multi-selection, sorting by the titles,
// group bands and totals in the header and a footer line of totals.
//
// Position: whenever the rows are read again, filtered or laid out anew, the
// row with the same value of the key field stays current; when it is gone,
// refresh() keeps the same row number and anything else goes to the first
// row. The current row is always selected, as a click selects it.
//
// Filters: the quick filter and the filter row under the titles keep the rows
// whose texts, as the cells show them, contain what was typed, ignoring case.
//
// Rows are fixed-height and painted from the dataset on demand, so a grid of
// a hundred thousand rows costs no more to paint than one of twenty.
//
// Widths: a layout's widths are minimums. A column is fitted to its title
// and to the widest text of the first rows (FitSampleRows of them, so a large
// query costs no more than a small one), up to MaxFittedWidth, so one long
// text never pushes the other columns off the screen; its total always shows
// whole. This happens whenever the rows are read again, so a column a long
// row widened narrows again once the row is gone. The last column takes the
// width left over. A width the user set (by dragging, or from a restored
// layout) is his and is never changed; only such widths are saved with the
// layout. A filter changes no width: it only shows fewer of the rows read.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // The query whose rows are shown; it must outlive the grid or be destroyed first.
    void setQuery(fbdb::Query *query);
    fbdb::Query *query() const;
    GridModel *gridModel() const { return m_model; }
    GridHeader *gridHeader() const { return m_header; }

    // Replaces the columns; widths, visibility and order start as the layout says.
    void setGridLayout(const GridLayout &layout);
    const GridLayout &gridLayout() const;
    // Pictures of the columns whose imageList is `id`; the list must outlive the grid.
    void setImageList(int id, const ImageList *images);

    void setKeyField(const QString &field) { m_keyField = field; }
    QString keyField() const { return m_keyField; }

    // The current row (-1 when the grid has none) and its values.
    int currentRow() const;
    QVariant currentValue(const QString &field) const;
    QVariant currentKey() const { return currentValue(m_keyField); }
    // Makes `row` current and the only selected row, scrolled into view.
    void setCurrentRow(int row);

    // Key values of the selected rows, the last selected first.
    QList<QVariant> selectedKeys() const;
    // The selected rows (positions as shown), the last selected first.
    QList<int> selectedRows() const;

    // Makes the row whose key field equals `key` current; false (and no move) when none does.
    bool locate(const QVariant &key);
    // Reads the query again and keeps the position (see above).
    void refresh();

    // Filters of the rows, on the fetched rows only; see GridModel::setFilter.
    // The quick filter shows only the rows whose `field`, as the grid shows
    // it, contains `text` literally, ignoring case (no wildcards, no
    // expression); an empty text sets no condition.
    void setQuickFilter(const QString &field, const QString &text);
    // The filter row under the titles: the text under model column `column`.
    // The user types it into the row; the rows shown must contain every text
    // in their columns, and the quick filter's.
    void setColumnFilter(int column, const QString &text);
    QString columnFilter(int column) const;
    // Empties the filter row and the quick filter: every row shows again.
    void clearFilters();

    // Order of the rows by field names: "FIELD1 DESC;FIELD2". A click on a
    // title sorts by its column (again: the other way round; with Shift: adds
    // the column as a further key) and emits orderChanged.
    QString orderText() const;
    void setOrderText(const QString &order);

    // The user's arrangement (column order, widths, visibility, sort) as a
    // small JSON document; restoreState ignores columns the layout lacks and
    // returns false, changing nothing, for a document it cannot read.
    QByteArray saveState() const;
    bool restoreState(const QByteArray &state);
    // The same in a file; a missing or unreadable file gives false and changes nothing.
    bool saveLayout(const QString &path) const;
    bool loadLayout(const QString &path);

    // The column dialog: the user shows, hides and orders the columns. True when accepted.
    bool showColumnsDialog();

    static constexpr int FitSampleRows = 300;
    static constexpr int MaxFittedWidth = 200;

signals:
    void orderChanged(const QString &orderText);
    void currentRowChanged(int row);
    // The user typed `value` into an editable column (see GridModel::setData).
    void cellEdited(int row, const QString &field, const QVariant &value);

protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void fitColumns();
    void columnResized(int logicalIndex, int oldSize, int newSize);
    int lastVisibleColumn() const;
    void titleClicked(int logicalIndex);
    void updateSortIndicator();
    void trackSelection(const QItemSelection &selected, const QItemSelection &deselected);
    void rememberPosition();
    void restorePosition();
    void updateFooter();
    int firstVisibleColumn() const;

    GridModel *m_model;
    GridHeader *m_header;
    GridFooter *m_footer = nullptr;
    QString m_keyField;
    // Selected rows by their place in the fetched order, with the moment of selection.
    QHash<int, quint64> m_selectionOrder;
    quint64 m_selectionCounter = 0;
    // Position kept across a reset of the model.
    QVariant m_savedKey;
    int m_savedRow = -1;
    int m_savedColumn = -1;
    bool m_keepRowNumber = false;
    bool m_inGeometries = false;
    // Columns whose width the user set; the fitting leaves them alone.
    QSet<int> m_userWidths;
    bool m_fitting = false;
    bool m_filtering = false; // the rows change only by a filter
    int m_stretched = -1; // the column the header last stretched
};
