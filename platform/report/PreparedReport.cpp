/*
 * Lays out a report template's bands over pages and draws each page. The constructor prepares one
 * font per object id and then must run bind, layOut and sum in that order. bind resolves field
 * columns and sum slots, layOut fills m_pages with placed bands and each page's first row and row
 * count, and sum uses both to compute per-page and overall sums. Positions are kept in millimetres
 * within the page's content area. Bands grow where wrapped text needs more room (growthOf), and
 * paintPage recomputes that growth so that drawing matches the heights used for page breaks, then
 * converts to UnitsPerMm device units.
 */
#include "platform/report/PreparedReport.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportFormat.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace {

// Bands compare heights with this slack, so rounding of millimetres never
// pushes a row that fits exactly to the next page.
constexpr double Slack = 0.001;

QFont fontOf(const ReportFont &f)
{
    QFont font(f.family);
    // Converts points to millimetres and then to device units; for example, 10 pt is 10×25.4/72 ≈
    // 3.53 mm. At least one pixel is kept.
    font.setPixelSize(std::max(1, qRound(f.size * 25.4 / 72 * PreparedReport::UnitsPerMm)));
    font.setBold(f.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    // Latin text is drawn without shaping, so no ligature glyph ("ﬁ") stands
    // for its letters and the PDF's text reads, searches and copies as typed.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

bool dependsOnPage(const ReportObject &o)
{
    // The text of these objects is known only once pages exist, so growthOf never lets them
    // enlarge a band.
    return o.kind == ObjectKind::PageNumber || o.kind == ObjectKind::PageSum;
}

int textFlags(const ReportObject &o)
{
    // A single line treats line breaks as spaces; such text is shrunk to fit instead by fitted().
    return int(o.alignment) | Qt::TextSingleLine;
}

// How wrapped text breaks: between words, and within a word only when the
// word alone is wider than its room, so no word is ever cut.
QTextOption wrapping(const ReportObject &o)
{
    QTextOption option(o.alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// The height of a wrapped text in `width`, laid out as drawText lays it out.
double wrappedHeight(const QFont &font, const ReportObject &o, QString text, double width)
{
    // drawText treats '\n' as a line break, and QTextLayout needs QChar::LineSeparator to do the
    // same, so this measured height matches the drawn one.
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    layout.setTextOption(wrapping(o));
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// A line of text that is wider than its room is printed smaller, never cut.
QFont fitted(QFont font, const QString &text, double room)
{
    // Tries at most 20 times, each time shrinking in proportion to room/needed but by at least one
    // pixel. For example, size 40 with needed 120 and room 100 becomes 33 and is measured again.
    // It stops at 1 pixel even if the text is still too wide, and zero room leaves the font
    // unchanged.
    for (int i = 0; i < 20 && room > 0; ++i) {
        const double needed = QFontMetricsF(font).horizontalAdvance(text);
        if (needed <= room || font.pixelSize() <= 1)
            break;
        font.setPixelSize(std::max(1, std::min(font.pixelSize() - 1, int(font.pixelSize() * room / needed))));
    }
    return font;
}

QRectF units(const QRectF &mm)
{
    constexpr double u = PreparedReport::UnitsPerMm;
    return QRectF(mm.x() * u, mm.y() * u, mm.width() * u, mm.height() * u);
}

} // namespace

PreparedReport::PreparedReport(const ReportTemplate &reportTemplate, const ReportTable *data,
                               const QHash<QString, QString> &memos)
    : m_template(reportTemplate), m_data(data), m_memos(memos)
{
    // m_fonts is indexed by object id, so objectCount must exceed every id in the bands.
    m_fonts.resize(m_template.objectCount);
    for (const ReportBand &band : m_template.bands)
        for (const ReportObject &o : band.objects)
            m_fonts[o.id] = fontOf(o.font);
    bind();
    layOut();
    sum();
}

void PreparedReport::bind()
{
    // -1 marks objects that read no field or hold no sum.
    m_fieldIndex.assign(m_template.objectCount, -1);
    m_sumSlot.assign(m_template.objectCount, -1);
    const ReportBand *dataBand = m_template.band(BandKind::Data);
    if (dataBand && !m_data)
        throw ReportError(QStringLiteral("Szablon raportu %1 wiąże zbiór danych %2, którego raport nie ma.")
                              .arg(m_template.source, dataBand->dataset));
    for (const ReportBand &band : m_template.bands) {
        for (const ReportObject &o : band.objects) {
            // Only Field, PageSum and Total read a data column; every one of them needs the data
            // band's table.
            if (o.kind != ObjectKind::Field && o.kind != ObjectKind::PageSum && o.kind != ObjectKind::Total)
                continue;
            if (!dataBand)
                throw ReportError(QStringLiteral("Szablon raportu %1 sumuje pole %2, ale nie ma pasma danych.")
                                      .arg(m_template.source, o.name));
            const int field = m_data->fieldIndex(o.name);
            if (field < 0)
                throw ReportError(QStringLiteral("Zbiór danych %1 nie ma pola %2 (szablon raportu %3).")
                                      .arg(dataBand->dataset, o.name, m_template.source));
            m_fieldIndex[o.id] = field;
            if (o.kind == ObjectKind::Field)
                continue;
            // Objects summing the same column share one slot, numbered in order of first
            // appearance. A page sum and a total over column 3 both read slot 0.
            auto slot = std::find(m_summedFields.begin(), m_summedFields.end(), field);
            if (slot == m_summedFields.end())
                slot = m_summedFields.insert(slot, field);
            m_sumSlot[o.id] = int(slot - m_summedFields.begin());
        }
    }
}

std::pair<double, double> PreparedReport::blockOf(const ReportBand &band, const ReportObject &object)
{
    // The smallest text object around it: a frame and what it holds move together.
    const QRectF r =
        object.kind == ObjectKind::Line ? QRectF(object.line.p1(), object.line.p2()).normalized() : object.rect;
    std::pair<double, double> block{r.left(), r.right()};
    double area = -1;
    for (const ReportObject &c : band.objects) {
        const QRectF &b = c.rect;
        if (&c == &object || !c.isText() || b.left() > r.left() + Slack || b.right() < r.right() - Slack
            || b.top() > r.top() + Slack || b.bottom() < r.bottom() - Slack)
            continue;
        if (area < 0 || b.width() * b.height() < area) {
            area = b.width() * b.height();
            block = {b.left(), b.right()};
        }
    }
    return block;
}

double PreparedReport::Growth::at(double y, double left, double right) const
{
    double shift = 0;
    // A point at y in the column left..right moves by the largest shift of any step ending at or
    // above it whose column overlaps by more than Slack. Columns that merely touch do not push
    // each other.
    for (const Step &s : steps)
        if (s.foot <= y + Slack && s.left < right - Slack && left < s.right - Slack)
            shift = std::max(shift, s.shift);
    return shift;
}

PreparedReport::Growth PreparedReport::growthOf(const ReportBand &band, int row) const
{
    // Layout calls pass row -1 for bands without rows and page -1, so growth never depends on page
    // numbers.
    std::vector<std::pair<const ReportObject *, double>> grown; // with what its text needs more
    for (const ReportObject &o : band.objects) {
        if (!o.wrap || !o.isText() || dependsOnPage(o))
            continue;
        const QString t = text(o, row, -1);
        if (t.isEmpty())
            continue;
        const double width = (o.rect.width() - 2 * o.paddingX) * UnitsPerMm;
        const double needed = wrappedHeight(font(o), o, t, std::max(width, 1.0));
        // Extra height in millimetres is computed as text plus padding minus the designed height.
        // For example, text needing 6 mm with 1 mm padding in a 5 mm rect gives 6+2-5 = 3.
        const double extra = needed / UnitsPerMm + 2 * o.paddingY - o.rect.height();
        if (extra > Slack)
            grown.emplace_back(&o, extra);
    }
    // From the top down: an object that grows moves its foot by what moved
    // its top plus its own growth.
    std::sort(grown.begin(), grown.end(),
              [](const auto &a, const auto &b) { return a.first->rect.bottom() < b.first->rect.bottom(); });
    Growth g;
    g.height = band.height;
    for (const auto &[o, extra] : grown) {
        const auto [left, right] = blockOf(band, *o);
        const double shift = g.at(o->rect.top(), left, right) + extra;
        g.steps.push_back({left, right, o->rect.bottom(), shift});
        // The band grows by the largest shift of any of its objects.
        g.band = std::max(g.band, shift);
    }
    return g;
}

double PreparedReport::Growth::moved(double y, double left, double right) const
{
    // What reaches the band's foot reaches the grown band's foot.
    return y + (y >= height - Slack ? band : at(y, left, right));
}

QRectF PreparedReport::Growth::moved(const QRectF &r, std::pair<double, double> block) const
{
    return QRectF(QPointF(r.left(), moved(r.top(), block.first, block.second)),
                  QPointF(r.right(), moved(r.bottom(), block.first, block.second)));
}

double PreparedReport::heightOf(const ReportBand &band, int row) const
{
    // A band without wrapped growth keeps its designed height.
    return band.height + growthOf(band, row).band;
}

void PreparedReport::layOut()
{
    const ReportBand *title = m_template.band(BandKind::Title);
    const ReportBand *pageHeader = m_template.band(BandKind::PageHeader);
    const ReportBand *columnHeader = m_template.band(BandKind::ColumnHeader);
    const ReportBand *dataBand = m_template.band(BandKind::Data);
    const ReportBand *dataFooter = m_template.band(BandKind::DataFooter);
    const ReportBand *footer = m_template.band(BandKind::PageFooter);
    const ReportBand *summary = m_template.band(BandKind::Summary);

    const double pageHeight = m_template.page.contentSize().height();
    const double footerHeight = footer ? heightOf(*footer, -1) : 0;
    // The page footer is left out of the body: it is placed on every page at a fixed position
    // after all pages exist.
    const double bodyHeight = pageHeight - footerHeight;
    const double columnHeaderHeight = columnHeader ? heightOf(*columnHeader, -1) : 0;
    const double dataFooterHeight = dataFooter ? heightOf(*dataFooter, -1) : 0;

    double y = 0;
    // A band taller than the body is still placed when the page is fresh; without this, each such
    // band would open empty pages forever.
    bool fresh = true;           // nothing on the page but its page header
    bool columnHeaderPlaced = false;
    auto place = [&](const ReportBand *band, double height, int row) {
        m_pages.back().bands.push_back({band, y, height, row});
        y += height;
    };
    auto startPage = [&] {
        m_pages.emplace_back();
        y = 0;
        columnHeaderPlaced = false;
        if (pageHeader)
            place(pageHeader, heightOf(*pageHeader, -1), -1);
        fresh = true;
    };

    m_pages.emplace_back();
    if (title) {
        place(title, heightOf(*title, -1), -1);
        // The title is on the first page only, and it makes that page not fresh, so a row that
        // does not fit under it moves to page two.
        fresh = false;
    }
    if (pageHeader)
        place(pageHeader, heightOf(*pageHeader, -1), -1);

    const int rows = dataBand ? m_data->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        const double height = heightOf(*dataBand, row);
        // The last row keeps the data footer under it: when both do not fit,
        // the row goes with its footer to the next page.
        const double needed = height + (columnHeaderPlaced ? 0 : columnHeaderHeight)
                              + (row == rows - 1 ? dataFooterHeight : 0);
        if (y + needed > bodyHeight + Slack && !fresh)
            startPage();
        if (columnHeader && !columnHeaderPlaced)
            place(columnHeader, columnHeaderHeight, -1);
        // This is set even without a column header, so later rows on the page count no header
        // height.
        columnHeaderPlaced = true;
        Page &page = m_pages.back();
        // firstRow and rowCount tell sum() which rows each page holds.
        if (page.rowCount == 0)
            page.firstRow = row;
        ++page.rowCount;
        place(dataBand, height, row);
        fresh = false;
    }
    // With no rows, the column header is still printed once.
    if (rows == 0 && columnHeader) {
        place(columnHeader, columnHeaderHeight, -1);
        fresh = false;
    }

    // Under the last row; on a page of its own only when the last row alone
    // fills a page.
    if (dataFooter) {
        if (y + dataFooterHeight > bodyHeight + Slack && !fresh)
            startPage();
        place(dataFooter, dataFooterHeight, -1);
        fresh = false;
    }

    if (summary) {
        const double height = heightOf(*summary, -1);
        if (y + height > bodyHeight + Slack && !fresh)
            startPage();
        place(summary, height, -1);
    }

    if (footer) {
        for (Page &page : m_pages)
            page.bands.push_back({footer, pageHeight - footerHeight, footerHeight, -1});
    }
}

void PreparedReport::sum()
{
    auto sumOf = [&](int field, int first, int count) {
        ReportSum s;
        const QString name = m_data->fieldNames().value(field);
        // Sums the field's values over rows first .. first+count-1; a page without rows sums
        // nothing.
        for (int row = first; row < first + count; ++row)
            s.add(m_data->value(row, field), name);
        return s.value();
    };
    // Both loops run only over summed fields, and bind rejects those without a data band, so a
    // report without a table never reaches m_data here.
    for (int field : m_summedFields)
        m_totals.push_back(sumOf(field, 0, m_data->rowCount()));
    // Per-page sums are pushed in slot order, so sums[m_sumSlot[id]] is the object's column.
    for (Page &page : m_pages)
        for (int field : m_summedFields)
            page.sums.push_back(sumOf(field, page.firstRow, page.rowCount));
}

QVariant PreparedReport::value(const ReportObject &o, int row, int page) const
{
    switch (o.kind) {
    case ObjectKind::Memo: {
        // A memo is looked up by its lower-cased name; without an entry, the template's own text
        // shows.
        const auto it = m_memos.constFind(o.name.toLower());
        return it == m_memos.constEnd() ? o.text : *it;
    }
    case ObjectKind::Field:
        // Row or page -1 yields an empty QVariant, as during layout, where page-dependent values
        // are not yet known.
        return row >= 0 ? m_data->value(row, m_fieldIndex[o.id]) : QVariant();
    case ObjectKind::LineNumber:
        return row >= 0 ? QVariant::fromValue<qint64>(row + 1) : QVariant();
    case ObjectKind::PageSum:
        return page >= 0 ? m_pages[page].sums[m_sumSlot[o.id]] : QVariant();
    case ObjectKind::Total:
        return m_totals.empty() ? QVariant() : m_totals[m_sumSlot[o.id]];
    case ObjectKind::PageNumber:
        return page >= 0 ? QVariant::fromValue<qint64>(page + 1) : QVariant();
    case ObjectKind::Text:
    case ObjectKind::Line:
        break;
    }
    return o.text;
}

QString PreparedReport::text(const ReportObject &o, int row, int page) const
{
    if (o.kind == ObjectKind::Text)
        return o.text;
    // In the pattern, "%1" becomes the page number and "%2" the page count; for example, "%1 / %2"
    // on the second of three pages gives "2 / 3".
    if (o.kind == ObjectKind::PageNumber && page >= 0 && !o.pattern.isEmpty()) {
        QString t = o.pattern;
        return t.replace(QStringLiteral("%1"), QString::number(page + 1))
            .replace(QStringLiteral("%2"), QString::number(pageCount()));
    }
    return ReportFormat::display(value(o, row, page), o);
}

void PreparedReport::paintPage(QPainter &painter, int page) const
{
    const QMarginsF &margins = m_template.page.margins;
    for (const PlacedBand &placed : m_pages.at(page).bands) {
        const ReportBand &band = *placed.band;
        // Growth is recomputed with the band's own row, giving the same heights that layOut used
        // to place it.
        const Growth growth = growthOf(band, placed.row);
        const QPointF origin(margins.left(), margins.top() + placed.top);
        for (const ReportObject &o : band.objects) {
            // Objects tied to rows are left out on pages that hold no data rows.
            if (o.withRows && rowCount(page) == 0)
                continue;
            if (o.kind == ObjectKind::Line) {
                painter.setPen(QPen(Qt::black, o.lineWidth * UnitsPerMm, Qt::SolidLine, Qt::SquareCap));
                const auto [left, right] = blockOf(band, o);
                auto moved = [&](const QPointF &p) {
                    return (QPointF(p.x(), growth.moved(p.y(), left, right)) + origin) * UnitsPerMm;
                };
                painter.drawLine(moved(o.line.p1()), moved(o.line.p2()));
                continue;
            }
            // The object's rect moves by the growth of its column block before being shifted by
            // the margins and band top and scaled to device units.
            const QRectF r = growth.moved(o.rect, blockOf(band, o));
            const QRectF box = units(r.translated(origin));
            const QString t = text(o, placed.row, page);
            if (!t.isEmpty()) {
                const double padX = o.paddingX * UnitsPerMm, padY = o.paddingY * UnitsPerMm;
                const QRectF room = box.adjusted(padX, padY, -padX, -padY);
                painter.setPen(Qt::black);
                // Wrapped text is drawn with the same options that wrappedHeight measured; other
                // text is shrunk to the padded width.
                if (o.wrap) {
                    painter.setFont(font(o));
                    painter.drawText(room, t, wrapping(o));
                } else {
                    painter.setFont(fitted(font(o), t, room.width()));
                    painter.drawText(room, textFlags(o), t);
                }
            }
            // The frame is drawn on the unpadded box after the text, so its lines lie over the
            // text.
            if (o.frame) {
                painter.setPen(QPen(Qt::black, o.frameWidth * UnitsPerMm, Qt::SolidLine, Qt::SquareCap));
                if (o.frame & Qt::LeftEdge)
                    painter.drawLine(box.topLeft(), box.bottomLeft());
                if (o.frame & Qt::TopEdge)
                    painter.drawLine(box.topLeft(), box.topRight());
                if (o.frame & Qt::RightEdge)
                    painter.drawLine(box.topRight(), box.bottomRight());
                if (o.frame & Qt::BottomEdge)
                    painter.drawLine(box.bottomLeft(), box.bottomRight());
            }
        }
    }
}
