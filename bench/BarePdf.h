#pragma once

#include "platform/money/Money.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTextLayout>
#include <QVariant>

// The baselines of a printed report: the same cell texts laid out or drawn
// bare, with QFontMetricsF or QPdfWriter and QPainter, on landscape A4 in
// DejaVu Sans, in the report's column widths, the columns the report wraps
// word-wrapped, a framed cell each, `perPage` rows to a page.
namespace bench {

struct BareColumn
{
    double mm;  // width
    bool wrap;  // word-wrapped
};

// A cell's value as text: dates as yyyy-MM-dd, amounts with two decimals.
inline QString cellText(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>().toDisplayString();
    if (v.userType() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

inline QFont bareFont(double points)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    return f;
}

// Measures the cells of the columns that wrap: each text broken into lines
// of its column's width by a bare QTextLayout (a cell of one line needs no
// measure); returns the sum of the heights (in points).
inline double bareLayout(const QList<QStringList> &rows, const QList<BareColumn> &columns, double points)
{
    const QFont font = bareFont(points);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    double h = 0;
    for (const QStringList &row : rows)
        for (int c = 0; c < columns.size(); ++c) {
            const QString &text = row[c];
            if (!columns[c].wrap || text.isEmpty())
                continue;
            QTextLayout layout(text, font);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(columns[c].mm * 72 / 25.4);
                h += line.height();
            }
            layout.endLayout();
        }
    return h;
}

// Draws the rows into a PDF file at `path`, 10 mm from the page's edges,
// rows of `rowMm`.
inline void barePdf(const QString &path, const QList<QStringList> &rows, const QList<BareColumn> &columns,
                    double points, double rowMm, int perPage)
{
    QPdfWriter w(path);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageOrientation(QPageLayout::Landscape);
    QPainter p(&w);
    p.setFont(bareFont(points));
    const double mm = w.resolution() / 25.4;
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0 && i % perPage == 0)
            w.newPage();
        double x = 0;
        const double y = (i % perPage) * rowMm * mm + 30 * mm;
        for (int c = 0; c < columns.size(); ++c) {
            const QRectF r(x, y, columns[c].mm * mm, rowMm * mm);
            p.drawRect(r);
            p.drawText(r, Qt::AlignVCenter | (columns[c].wrap ? Qt::TextWordWrap : 0), rows[i][c]);
            x += r.width();
        }
    }
}

} // namespace bench
