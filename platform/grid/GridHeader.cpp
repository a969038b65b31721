#include "platform/grid/GridHeader.h"
#include "platform/grid/GridModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

GridHeader::GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

GridModel *GridHeader::gridModel() const
{
    return qobject_cast<GridModel *>(model());
}

int GridHeader::lineHeight() const
{
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    return fontMetrics().height() + 2 * margin + 2;
}

QSize GridHeader::sizeHint() const
{
    const GridModel *m = gridModel();
    const int lines = 1 + (m && m->hasGroups() ? 1 : 0) + (m && m->hasTotals() ? 1 : 0);
    return QSize(length(), lines * lineHeight());
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    m_pressModifiers = event->modifiers();
    QHeaderView::mousePressEvent(event);
}

QString GridHeader::groupOf(int logicalIndex) const
{
    return model() ? model()->headerData(logicalIndex, orientation(), GridModel::GroupRole).toString() : QString();
}

QPair<int, int> GridHeader::groupSpan(int logicalIndex, const QString &group) const
{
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
    opt.position = QStyleOptionHeader::Middle;
    opt.sortIndicator = QStyleOptionHeader::None;
    painter->save();
    painter->setClipRect(clip, Qt::IntersectClip);
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const GridModel *m = gridModel();
    const int line = lineHeight();
    QRect title = rect;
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
        title.setBottom(rect.bottom() - line);
        const QRect total(rect.left(), title.bottom() + 1, rect.width(), line);
        paintBox(painter, total, total, m->totalText(logicalIndex), Qt::AlignRight | Qt::AlignVCenter);
    }
    QHeaderView::paintSection(painter, title, logicalIndex);
}
