/*
 * Draws a horizontal header whose sections stack up to four lines, and keeps a line edit over each
 * column's cell of the filter row. paintSection cuts each section's rectangle: the group band from
 * the top when the column has a group, the totals from the bottom, the filter row just above the
 * totals, and the title from what is left. The editors live in a vector by logical index.
 * syncFilterEditors creates and deletes them, and placeFilterEditors moves them after each resize,
 * move, geometry change and paint. A press on the filter row is swallowed from press to release,
 * so the base class neither sorts nor drags.
 */
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridModel.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionHeader>

// Every change of a section's geometry only moves the fields; a change of the section count also
// creates or deletes them.
GridHeader::GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const auto place = [this] { placeFilterEditors(); };
    connect(this, &QHeaderView::sectionResized, this, place);
    connect(this, &QHeaderView::sectionMoved, this, place);
    connect(this, &QHeaderView::geometriesChanged, this, place);
    connect(this, &QHeaderView::sectionCountChanged, this, &GridHeader::syncFilterEditors);
}

void GridHeader::setModel(QAbstractItemModel *model)
{
    // gridModel() still gives the old model before the base call, so the old model's filter reset
    // stops reaching this header.
    if (GridModel *old = gridModel())
        disconnect(old, &GridModel::columnFiltersReset, this, nullptr);
    QHeaderView::setModel(model);
    if (GridModel *m = gridModel())
        connect(m, &GridModel::columnFiltersReset, this, &GridHeader::syncFilterEditors);
    // Fits the fields to the new model's columns, or deletes them all when it is not a GridModel.
    syncFilterEditors();
}

GridModel *GridHeader::gridModel() const
{
    return qobject_cast<GridModel *>(model());
}

int GridHeader::lineHeight() const
{
    // For a font 16 pixels high and a margin of 2 this gives 16 + 4 + 2 = 22.
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    return fontMetrics().height() + 2 * margin + 2;
}

QSize GridHeader::sizeHint() const
{
    const GridModel *m = gridModel();
    // Two lines always, for the title and the filter row; with groups, totals and lines of 22 the
    // hint is 4 × 22 = 88 high.
    const int lines = 2 + (m && m->hasGroups() ? 1 : 0) + (m && m->hasTotals() ? 1 : 0);
    return QSize(length(), lines * lineHeight());
}

int GridHeader::filterRowTop() const
{
    const GridModel *m = gridModel();
    // Counted up from the viewport's bottom, past the totals line when there is one: a viewport 88
    // high with totals and lines of 22 gives 88 − 44 = 44.
    return viewport()->height() - lineHeight() * (m && m->hasTotals() ? 2 : 1);
}

// --- the filter row ---

QLineEdit *GridHeader::filterEditor(int logicalIndex) const
{
    // Null for indexes outside the vector as well as for the row-number column.
    return logicalIndex >= 0 && size_t(logicalIndex) < m_filterEditors.size() ? m_filterEditors[size_t(logicalIndex)]
                                                                                : nullptr;
}

void GridHeader::syncFilterEditors()
{
    const GridModel *m = gridModel();
    // Without a GridModel the count is zero, so every field is deleted.
    const size_t n = size_t(m ? count() : 0);
    // Fields past the new count are deleted before the vector shrinks, so each one is freed.
    for (size_t l = n; l < m_filterEditors.size(); ++l)
        delete m_filterEditors[l];
    m_filterEditors.resize(n, nullptr);
    for (size_t l = 0; l < n; ++l) {
        QLineEdit *&edit = m_filterEditors[l];
        // The row-number column never gets a field; one left there from an earlier model is
        // deleted.
        if (m->isRowNumberColumn(int(l))) {
            delete edit;
            edit = nullptr;
            continue;
        }
        if (!edit) {
            // Parented to the viewport and placed by viewport coordinates; the event filter lets
            // focus changes repaint the frame.
            edit = new QLineEdit(viewport());
            edit->setFrame(false);
            edit->installEventFilter(this);
            // The logical index is fixed at creation; moving a section changes only its visual
            // index, so the signal keeps naming the right column.
            connect(edit, &QLineEdit::textChanged, this, [this, l](const QString &text) { emit filterEdited(int(l), text); });
        }
        const QString text = m->columnFilter(int(l));
        if (edit->text() != text) {
            // Blocked so that putting back the model's own text does not come back as filterEdited
            // and filter again.
            const QSignalBlocker quiet(edit);
            edit->setText(text);
        }
    }
    // New fields have no geometry until they are placed.
    placeFilterEditors();
}

void GridHeader::placeFilterEditors()
{
    const int top = filterRowTop();
    const int line = lineHeight();
    for (size_t l = 0; l < m_filterEditors.size(); ++l) {
        QLineEdit *edit = m_filterEditors[l];
        if (!edit)
            continue;
        const int size = sectionSize(int(l));
        // A hidden or collapsed column hides its field rather than leaving it over a neighbour.
        if (isSectionHidden(int(l)) || size <= 1) {
            edit->hide();
            continue;
        }
        const QRect cell(sectionViewportPosition(int(l)), top, size, line);
        // A cell 100 × 22 gives a framed field 97 × 19 at (1, 1) and an editor 95 × 17 at (2, 2),
        // so the frame painted by paintFilterCell stays visible around it.
        edit->setGeometry(filterField(cell).adjusted(1, 1, -1, -1));
        edit->show();
    }
}

void GridHeader::resizeEvent(QResizeEvent *event)
{
    // After the base call the viewport has its new height, on which filterRowTop depends.
    QHeaderView::resizeEvent(event);
    placeFilterEditors();
}

void GridHeader::paintEvent(QPaintEvent *event)
{
    // The stretch of the last column reports no resize: the fields follow it here.
    placeFilterEditors();
    QHeaderView::paintEvent(event);
}

// Paints the empty header box of the cell, then a field in the base colour, framed in the
// highlight colour while its editor has focus and in mid otherwise; the editor covers the inside.
void GridHeader::paintFilterCell(QPainter *painter, const QRect &cell, int logicalIndex) const
{
    paintBox(painter, cell, cell, QString(), Qt::AlignLeft); // the row numbers have only this
    const QLineEdit *edit = filterEditor(logicalIndex);
    if (!edit)
        return;
    const QRect field = filterField(cell);
    painter->save();
    painter->fillRect(field, palette().brush(QPalette::Base));
    painter->setPen(palette().color(edit->hasFocus() ? QPalette::Highlight : QPalette::Mid));
    painter->drawRect(field.adjusted(0, 0, -1, -1));
    painter->restore();
}

bool GridHeader::eventFilter(QObject *watched, QEvent *event)
{
    // The frame of the field with the focus is drawn in the highlight colour.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        viewport()->update();
    return QHeaderView::eventFilter(watched, event);
}

bool GridHeader::isFilterRowPress(const QMouseEvent *event) const
{
    const int y = event->position().toPoint().y();
    const int top = filterRowTop();
    // A press that the base has marked as a column edge, by its split cursor, still goes to the
    // base, so columns can be resized from the filter row.
    const bool onEdge = testAttribute(Qt::WA_SetCursor) && cursor().shape() == Qt::SplitHCursor;
    return y >= top && y < top + lineHeight() && !onEdge;
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    // The flag makes the move and release of this press be swallowed too; the modifiers are kept
    // only for presses that reach the base.
    if (isFilterRowPress(event)) {
        m_pressOnFilterRow = true;
        event->accept();
        return;
    }
    m_pressOnFilterRow = false;
    m_pressModifiers = event->modifiers();
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent *event)
{
    // Moves without a button still reach the base, which sets the split cursor over edges that
    // isFilterRowPress checks.
    if (m_pressOnFilterRow && event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // The release of a swallowed press is swallowed as well, and the flag is cleared for the next
    // press.
    if (m_pressOnFilterRow) {
        m_pressOnFilterRow = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (isFilterRowPress(event)) {
        event->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

// --- painting ---

QString GridHeader::groupOf(int logicalIndex) const
{
    // The group comes through GroupRole of headerData; it is empty without a model.
    return model() ? model()->headerData(logicalIndex, orientation(), GridModel::GroupRole).toString() : QString();
}

QPair<int, int> GridHeader::groupSpan(int logicalIndex, const QString &group) const
{
    // Walks the visual order both ways from the section, stepping over hidden sections and
    // stopping at the first visible one of another group. With visible A, B and D of one group,
    // widths of 50 from x = 0, and C hidden between B and D, the span for D is 0 to 150.
    const int visual = visualIndex(logicalIndex);
    int first = visual, last = visual;
    for (int v = visual - 1; v >= 0; --v) {
        const int l = this->logicalIndex(v);
        if (isSectionHidden(l))
            continue;
        if (groupOf(l) != group)
            break;
        first = v;
    }
    for (int v = visual + 1; v < count(); ++v) {
        const int l = this->logicalIndex(v);
        if (isSectionHidden(l))
            continue;
        if (groupOf(l) != group)
            break;
        last = v;
    }
    const int lastLogical = this->logicalIndex(last);
    return {sectionViewportPosition(this->logicalIndex(first)),
            sectionViewportPosition(lastLogical) + sectionSize(lastLogical)};
}

void GridHeader::paintBox(QPainter *painter, const QRect &box, const QRect &clip, const QString &text,
                          Qt::Alignment alignment) const
{
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = box;
    opt.text = text;
    opt.textAlignment = alignment;
    // Position Middle and no sort indicator make every box draw as a plain inner section.
    opt.position = QStyleOptionHeader::Middle;
    opt.sortIndicator = QStyleOptionHeader::None;
    painter->save();
    // The clip keeps a box wider than the section, such as the group band, within this section's
    // part, so each section paints its slice of one centred caption.
    painter->setClipRect(clip, Qt::IntersectClip);
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const GridModel *m = gridModel();
    const int line = lineHeight();
    QRect title = rect;
    // A column without a group keeps the band line for its title.
    if (m && m->hasGroups()) {
        const QString group = groupOf(logicalIndex);
        if (!group.isEmpty()) {
            const auto [left, right] = groupSpan(logicalIndex, group);
            const QRect band(rect.left(), rect.top(), rect.width(), line);
            paintBox(painter, QRect(left, rect.top(), right - left, line), band, group, Qt::AlignCenter);
            title.setTop(band.bottom() + 1);
        }
    }
    if (m && m->hasTotals()) {
        const QRect total(rect.left(), rect.bottom() - line + 1, rect.width(), line);
        paintBox(painter, total, total, m->totalText(logicalIndex), Qt::AlignRight | Qt::AlignVCenter);
        title.setBottom(total.top() - 1);
    }
    // The filter row takes the last line left above the totals, and the title gets the rest.
    const QRect filter(rect.left(), title.bottom() - line + 1, rect.width(), line);
    paintFilterCell(painter, filter, logicalIndex);
    title.setBottom(filter.top() - 1);
    QHeaderView::paintSection(painter, title, logicalIndex);
}
