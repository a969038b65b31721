/*
 * Shows a query's rows in a table view: a GridModel holds the data, a GridHeader holds the sort
 * indicator and the filter editors, and a GridFooter draws the totals in a line below the rows.
 * Column widths are fitted to titles, a sample of rows and totals, except for columns the user
 * resized. Across each model reset the current row is kept by its key or by its row number. Rows
 * are tracked in the order the user selected them, and header clicks are turned into the model's
 * sort order. The flags m_fitting, m_filtering and m_keepRowNumber, set for one scope by
 * QScopedValueRollback, tell the slots which change is running.
 */
#include "platform/grid/DataGrid.h"
#include "platform/db/Query.h"
#include "platform/grid/GridColumnsDialog.h"
#include "platform/grid/GridFooter.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridModel.h"
#include "platform/widgets/ParentOwned.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent), m_model(new GridModel(this)), m_header(new GridHeader(this))
{
    setHorizontalHeader(m_header);
    setModel(m_model);
    m_header->setSortIndicatorShown(true); // the view hid it: it does not sort by itself here
    m_header->setStretchLastSection(true);
    // m_footer is still null while setHorizontalHeader and setModel run above, and
    // updateGeometries skips the footer then.
    m_footer = new GridFooter(m_header, this);
    m_footer->hide();

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Fixed row heights: the view never asks the rows for their size.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    // Row height is the font's height plus 6 pixels, the same for every row.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Nor are rows hidden or resized one by one: a change of the rows' order
    // leaves the vertical header nothing to carry over, and it would walk
    // every row before each sort to find that out. The connection is Qt's own,
    // named as Qt names it; a test fails when it is named or made otherwise.
    disconnect(m_model, SIGNAL(layoutAboutToBeChanged(QList<QPersistentModelIndex>,QAbstractItemModel::LayoutChangeHint)),
               verticalHeader(), SLOT(_q_sectionsAboutToBeChanged(QList<QPersistentModelIndex>,QAbstractItemModel::LayoutChangeHint)));

    connect(m_header, &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &DataGrid::trackSelection);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
    // rememberPosition runs before a reset and restorePosition after it; they share m_savedRow,
    // m_savedKey and m_savedColumn.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DataGrid::rememberPosition);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::restorePosition);
    connect(m_model, &GridModel::cellEdited, this, &DataGrid::cellEdited);
    // Connected after restorePosition, so on a reset the position is restored before the columns
    // are fitted.
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::fitColumns);
    connect(m_header, &QHeaderView::sectionResized, this, &DataGrid::columnResized);
    connect(m_header, &GridHeader::filterEdited, this, &DataGrid::setColumnFilter);
}

DataGrid::~DataGrid() = default;

void DataGrid::setQuery(fbdb::Query *query)
{
    m_model->setQuery(query);
    fitColumns();
}

void DataGrid::fitColumns()
{
    if (m_filtering) // a filter shows fewer of the rows read: the columns stay as they are
        return;
    const GridLayout &layout = m_model->gridLayout();
    const QFontMetrics titles(m_header->font());
    const QFontMetrics cells(font());
    // The header's margin on both sides plus 8 pixels around a title.
    const int titlePad = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_header) + 8;
    // The item view's text margins on both sides, the grid line and a little air.
    const int cellPad = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 6;
    const int rows = m_model->rowCount();
    // At most FitSampleRows rows are read for widths, however many rows the model has.
    const int sample = std::min(rows, FitSampleRows);
    const fbdb::Query *q = m_model->query();
    const bool open = q && q->isActive();

    // Many cells repeat a text (a driver, a vehicle, a date): each text is measured once.
    QHash<QString, int> measured;
    auto cellWidth = [&](const QString &text) {
        auto it = measured.constFind(text);
        if (it == measured.cend())
            it = measured.insert(text, cells.horizontalAdvance(text));
        return *it;
    };

    const int last = lastVisibleColumn();
    // m_fitting makes columnResized ignore the resizes made here; it is reset when the function
    // returns.
    const QScopedValueRollback fitting(m_fitting, true);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // A width the user chose is kept until setGridLayout clears m_userWidths.
        if (m_userWidths.contains(c))
            continue;
        const GridColumn *col = m_model->layoutColumn(c);
        int wanted = titles.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + titlePad;
        if (!col) { // row numbers: the largest number
            wanted = std::max(wanted, cells.horizontalAdvance(QString::number(std::max(rows, 1))) + cellPad);
        } else if (open && col->imageList < 0) {
            const int f = q->data().fieldIndex(col->field);
            if (f >= 0) {
                // Dates and amounts of later rows are as wide as these.
                switch (q->data().fieldInfo(f).kind) {
                case fbdb::FieldKind::Timestamp:
                case fbdb::FieldKind::Date:
                    wanted = std::max(wanted, cells.horizontalAdvance(QStringLiteral("0000-00-00")) + cellPad);
                    break;
                case fbdb::FieldKind::Scaled:
                    wanted = std::max(wanted, cells.horizontalAdvance(QStringLiteral("0 000,00")) + cellPad);
                    break;
                default:
                    break;
                }
            }
            // Sampling stops once wanted reaches MaxFittedWidth, since that is the most it can
            // give.
            for (int r = 0; r < sample && wanted < MaxFittedWidth; ++r) {
                const QString text = m_model->data(m_model->index(r, c)).toString();
                if (!text.isEmpty())
                    wanted = std::max(wanted, cellWidth(text) + cellPad);
            }
        }
        const int declared = col ? col->width : layout.rowNumberWidth;
        // A total shows whole, in the header's font and in the footer's.
        const QString total = m_model->totalText(c).trimmed();
        const int totalWidth = total.isEmpty() ? 0
                                               : std::max(titles.horizontalAdvance(total), cells.horizontalAdvance(total))
                                                     + titlePad;
        // The widest of the declared width, the fitted width capped at MaxFittedWidth, and the
        // total, which is never capped: declared 60, fitted 140 and total 90 give 140.
        const int width = std::max({declared, std::min(wanted, MaxFittedWidth), totalWidth});
        // As the rows read now need it: a column a long row widened narrows
        // again once that row is gone.
        // The last column keeps the width left over when that is more.
        const int size = m_header->sectionSize(c);
        // Hidden sections get the width too, so they show fitted once shown. The last column is
        // only widened, since the stretch may have given it more.
        if (m_header->isSectionHidden(c) || (c == last ? size < width : size != width))
            m_header->resizeSection(c, width);
    }
}

int DataGrid::lastVisibleColumn() const
{
    // Walks visual positions from the right; answers -1 when every column is hidden.
    for (int v = m_header->count() - 1; v >= 0; --v)
        if (!m_header->isSectionHidden(m_header->logicalIndex(v)))
            return m_header->logicalIndex(v);
    return -1;
}

void DataGrid::columnResized(int logicalIndex, int oldSize, int newSize)
{
    // Hiding, showing and the stretch of the last column are no choice of the user.
    const int last = lastVisibleColumn();
    // The column that was last before this change counts as stretched too: hiding a column moves
    // the stretch, and those resizes are not the user's.
    const bool stretched = logicalIndex == last || logicalIndex == m_stretched;
    m_stretched = last;
    // A size of 0 on either side comes from hiding or showing a column.
    if (m_fitting || stretched || oldSize == 0 || newSize == 0 || m_header->isSectionHidden(logicalIndex))
        return;
    m_userWidths.insert(logicalIndex);
}

fbdb::Query *DataGrid::query() const
{
    return m_model->query();
}

const GridLayout &DataGrid::gridLayout() const
{
    return m_model->gridLayout();
}

void DataGrid::setImageList(int id, const ImageList *images)
{
    m_model->setImageList(id, images);
}

void DataGrid::setGridLayout(const GridLayout &layout)
{
    // A new layout forgets the widths the user chose.
    m_userWidths.clear();
    const QScopedValueRollback fitting(m_fitting, true);
    m_model->setGridLayout(layout);
    // Moves each logical section back to visual position v, undoing columns the user dragged, so
    // the shown order is the layout's.
    for (int v = 0; v < m_header->count(); ++v) // the columns' own order
        m_header->moveSection(m_header->visualIndex(v), v);
    int c = 0;
    // The row number column, when present, is logical section 0, and c then advances together with
    // layout.columns.
    if (layout.rowNumbers) {
        m_header->setSectionHidden(c, false);
        m_header->resizeSection(c++, layout.rowNumberWidth);
    }
    for (const GridColumn &col : layout.columns) {
        m_header->resizeSection(c, col.width);
        m_header->setSectionHidden(c++, !col.visible);
    }
    fitColumns();
    updateSortIndicator();
    updateFooter();
}

int DataGrid::firstVisibleColumn() const
{
    for (int v = 0; v < m_header->count(); ++v)
        if (!m_header->isSectionHidden(m_header->logicalIndex(v)))
            return m_header->logicalIndex(v);
    // Answers 0 when every column is hidden, unlike lastVisibleColumn's -1.
    return 0;
}

// --- rows ---

int DataGrid::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

QVariant DataGrid::currentValue(const QString &field) const
{
    return m_model->value(currentRow(), field);
}

void DataGrid::setCurrentRow(int row)
{
    // A row out of range leaves the current row as it is.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Keeps the current cell's column, or takes the first visible one when there is no current
    // cell.
    const int column = currentIndex().isValid() ? currentIndex().column() : firstVisibleColumn();
    const QModelIndex i = m_model->index(row, column);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

bool DataGrid::locate(const QVariant &key)
{
    const int row = m_model->findRow(m_keyField, key);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

void DataGrid::refresh()
{
    fbdb::Query *q = query();
    if (!q)
        return;
    // While refresh runs, a reset whose saved key is not found falls back to the same row number,
    // not to the first row.
    const QScopedValueRollback keep(m_keepRowNumber, true);
    q->refresh();
}

void DataGrid::rememberPosition()
{
    m_savedRow = currentRow();
    // With no key field nothing is saved as a key, and restorePosition falls back to the row
    // number or the first row.
    m_savedKey = m_keyField.isEmpty() ? QVariant() : currentKey();
    m_savedColumn = currentIndex().isValid() ? currentIndex().column() : -1;
}

void DataGrid::restorePosition()
{
    // A reset changes the source rows, so the recorded selection order is dropped.
    m_selectionOrder.clear();
    updateFooter();
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    int row = m_savedKey.isValid() ? m_model->findRow(m_keyField, m_savedKey) : -1;
    // With 5 rows left and saved row 12 this gives row 4 during a refresh, and row 0 otherwise.
    if (row < 0)
        row = m_keepRowNumber ? std::clamp(m_savedRow, 0, rows - 1) : 0;
    // The same cell's column, and no horizontal scroll: typing into the filter
    // row under a column scrolled into view keeps it there.
    const int column = m_savedColumn >= 0 && m_savedColumn < m_model->columnCount() && !isColumnHidden(m_savedColumn)
                           ? m_savedColumn
                           : firstVisibleColumn();
    const QModelIndex i = m_model->index(row, column);
    // scrollTo may scroll sideways; the horizontal position is put back after it.
    const int x = horizontalScrollBar()->value();
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
    horizontalScrollBar()->setValue(x);
}

void DataGrid::setQuickFilter(const QString &field, const QString &text)
{
    // m_filtering keeps fitColumns, called by the model's reset, from changing widths to fit only
    // the rows the filter shows.
    const QScopedValueRollback filtering(m_filtering, true);
    m_model->setFilter(field, text);
}

void DataGrid::setColumnFilter(int column, const QString &text)
{
    const QScopedValueRollback filtering(m_filtering, true);
    m_model->setColumnFilter(column, text);
    // When the editor shows something other than the text given, it is set to the filter the model
    // now holds, with its signals blocked so filterEdited does not call back here.
    if (QLineEdit *edit = m_header->filterEditor(column); edit && edit->text() != text) {
        const QSignalBlocker quiet(edit);
        edit->setText(m_model->columnFilter(column));
    }
}

QString DataGrid::columnFilter(int column) const
{
    return m_model->columnFilter(column);
}

void DataGrid::clearFilters()
{
    const QScopedValueRollback filtering(m_filtering, true);
    m_model->clearFilters();
}

// --- selection, in the order the user made it ---

void DataGrid::trackSelection(const QItemSelection &selected, const QItemSelection &deselected)
{
    // A row leaves the record only when no selected range still covers it. The record is keyed by
    // source row, so it stays right when the shown order changes.
    for (const QItemSelectionRange &r : deselected)
        for (int row = r.top(); row <= r.bottom(); ++row)
            if (!selectionModel()->isRowSelected(row, {}))
                m_selectionOrder.remove(m_model->sourceRow(row));
    for (const QItemSelectionRange &r : selected)
        for (int row = r.top(); row <= r.bottom(); ++row) {
            const int source = m_model->sourceRow(row);
            if (source >= 0 && !m_selectionOrder.contains(source))
                m_selectionOrder.insert(source, ++m_selectionCounter);
        }
}

QList<int> DataGrid::selectedRows() const
{
    std::vector<std::pair<quint64, int>> bySequence;
    bySequence.reserve(size_t(m_selectionOrder.size()));
    for (auto it = m_selectionOrder.cbegin(); it != m_selectionOrder.cend(); ++it)
        bySequence.emplace_back(it.value(), it.key());
    // Sorted by sequence, highest first: selecting A, then B, answers [B, A].
    std::sort(bySequence.begin(), bySequence.end(), std::greater<>());
    // From the place in the fetched order back to the row as shown.
    QHash<int, int> shownAt;
    shownAt.reserve(qsizetype(bySequence.size()));
    for (const auto &s : bySequence)
        shownAt.insert(s.second, -1);
    // One pass over the shown rows maps each selected source row to the row where it is shown.
    for (int row = 0, rows = m_model->rowCount(); row < rows; ++row) {
        const auto it = shownAt.find(m_model->sourceRow(row));
        if (it != shownAt.end())
            *it = row;
    }
    QList<int> rows;
    for (const auto &s : bySequence)
        if (const int row = shownAt.value(s.second, -1); row >= 0)
            rows << row;
    return rows;
}

QList<QVariant> DataGrid::selectedKeys() const
{
    QList<QVariant> keys;
    // Without a key field the answer is empty.
    if (m_keyField.isEmpty())
        return keys;
    for (int row : selectedRows())
        keys << m_model->value(row, m_keyField);
    return keys;
}

// --- order ---

QString DataGrid::orderText() const
{
    return m_model->orderText();
}

void DataGrid::setOrderText(const QString &order)
{
    m_model->setOrderText(order);
    updateSortIndicator();
}

void DataGrid::titleClicked(int logicalIndex)
{
    const QString field = m_model->fieldOf(logicalIndex);
    if (field.isEmpty()) {
        // A column without a field (the row numbers) does not sort; the indicator the click moved
        // is set back.
        updateSortIndicator();
        return;
    }
    const fbdb::Dataset *ds = m_model->dataset();
    const int f = ds ? ds->fieldIndex(field) : -1;
    // The dataset's own spelling of the field name is used when the field is found.
    const QString name = f >= 0 ? ds->fieldInfo(f).name : field;
    QList<GridModel::SortField> order = m_model->order();
    const auto found = std::find_if(order.begin(), order.end(), [&](const GridModel::SortField &s) {
        return s.field.compare(name, Qt::CaseInsensitive) == 0;
    });
    // With order [A asc, B desc]: Shift-clicking B gives [A asc, B asc], Shift-clicking C appends
    // C ascending, clicking A gives [A desc], and clicking B gives [B asc].
    if (m_header->pressModifiers() & Qt::ShiftModifier) {
        if (found != order.end())
            found->descending = !found->descending;
        else
            order.append({name, false});
    } else if (found == order.begin() && found != order.end()) {
        order = {{found->field, !found->descending}};
    } else {
        order = {{name, false}};
    }
    m_model->setOrder(order);
    updateSortIndicator();
    // Keeps the current row in view after the rows are reordered.
    if (currentIndex().isValid())
        scrollTo(currentIndex());
    emit orderChanged(m_model->orderText());
}

void DataGrid::updateSortIndicator()
{
    const QList<GridModel::SortField> order = m_model->order();
    // The indicator follows only the first sort field; column -1 shows none.
    const int column = order.isEmpty() ? -1 : m_model->columnOfField(order.first().field);
    m_header->setSortIndicator(column, order.isEmpty() || !order.first().descending ? Qt::AscendingOrder
                                                                                      : Qt::DescendingOrder);
}

// --- footer ---

void DataGrid::updateFooter()
{
    // The footer shows only when the model has totals; the geometry update then gives it its line
    // or takes it away.
    m_footer->setVisible(m_model->hasTotals());
    m_header->updateGeometry();
    updateGeometries();
    m_footer->update();
    m_header->viewport()->update();
}

void DataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // m_inGeometries keeps the margin and geometry changes below from running this part again
    // while it runs.
    if (m_inGeometries || !m_footer) // the footer comes after the model
        return;
    m_inGeometries = true;
    // The footer takes a line below the rows, inside the frame.
    const int footer = m_footer->isVisibleTo(this) ? m_header->lineHeight() : 0;
    const QMargins margins = viewportMargins();
    if (margins.bottom() != footer)
        setViewportMargins(margins.left(), margins.top(), margins.right(), footer);
    const QRect vg = viewport()->geometry();
    // Placed right under the viewport and as wide as it, so it lines up with the columns.
    m_footer->setGeometry(vg.left(), vg.bottom() + 1, vg.width(), footer);
    m_inGeometries = false;
}

void DataGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // On a horizontal scroll the footer is redrawn and the filter editors move with their columns.
    if (dx != 0) {
        m_footer->update();
        m_header->placeFilterEditors();
    }
}

bool DataGrid::showColumnsDialog()
{
    const ParentOwned<GridColumnsDialog> dialog(this);
    // Answers whether the user accepted the dialog.
    return dialog->exec() == QDialog::Accepted;
}
