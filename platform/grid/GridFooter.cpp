/*
 * Paints a row of header-styled cells holding the model's column totals, right-aligned, each at
 * the viewport position and width of the grid header's section so the totals stay under their
 * columns. It repaints on every change of the header's sizes, order, geometry or section count,
 * and draws nothing unless the header's model is a GridModel.
 */
#include "platform/grid/GridFooter.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridModel.h"

#include <QPainter>
#include <QStyleOptionHeader>

GridFooter::GridFooter(GridHeader *header, QWidget *parent) : QWidget(parent), m_header(header)
{
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(header, &QHeaderView::sectionCountChanged, this, repaint);
    setAutoFillBackground(true);
}

QSize GridFooter::sizeHint() const
{
    return QSize(m_header->length(), m_header->lineHeight());
}

void GridFooter::paintEvent(QPaintEvent *)
{
    const auto *model = qobject_cast<const GridModel *>(m_header->model());
    if (!model)
        return;
    QPainter painter(this);
    QStyleOptionHeader opt;
    opt.initFrom(this);
    opt.state |= QStyle::State_Raised | QStyle::State_Horizontal | QStyle::State_Enabled;
    opt.orientation = Qt::Horizontal;
    opt.position = QStyleOptionHeader::Middle;
    opt.textAlignment = Qt::AlignRight | Qt::AlignVCenter;
    const int first = m_header->visualIndexAt(0);
    const int last = m_header->visualIndexAt(width() - 1);
    // visualIndexAt gives -1 past the last section, so a footer wider than the columns paints up
    // to the last one; only the sections in view are drawn.
    for (int v = first < 0 ? 0 : first, end = last < 0 ? m_header->count() - 1 : last; v <= end; ++v) {
        const int logical = m_header->logicalIndex(v);
        if (m_header->isSectionHidden(logical))
            continue;
        opt.rect = QRect(m_header->sectionViewportPosition(logical), 0, m_header->sectionSize(logical), height());
        opt.text = model->totalText(logical);
        style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
    }
}
