#include "platform/report/PreparedReport.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportFormat.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace {

// Bands compare heights with this slack, so rounding of millimetres never
// pushes a row that fits exactly to the next page.
constexpr double Slack = 0.001;

QFont fontOf(const ReportFont &f)
{
    QFont font(f.family);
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
    return o.kind == ObjectKind::PageNumber || o.kind == ObjectKind::PageSum;
}

int textFlags(const ReportObject &o)
{
    return int(o.alignment) | (o.wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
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
    m_fieldIndex.assign(m_template.objectCount, -1);
    m_sumSlot.assign(m_template.objectCount, -1);
    const ReportBand *dataBand = m_template.band(BandKind::Data);
    if (dataBand && !m_data)
        throw ReportError(QStringLiteral("Szablon raportu %1 wiąże zbiór danych %2, którego raport nie ma.")
                              .arg(m_template.source, dataBand->dataset));
    for (const ReportBand &band : m_template.bands) {
        for (const ReportObject &o : band.objects) {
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
            auto slot = std::find(m_summedFields.begin(), m_summedFields.end(), field);
            if (slot == m_summedFields.end())
                slot = m_summedFields.insert(slot, field);
            m_sumSlot[o.id] = int(slot - m_summedFields.begin());
        }
    }
}

double PreparedReport::Growth::at(double y) const
{
    double shift = 0;
    for (const auto &[foot, by] : steps)
        if (foot <= y + Slack)
            shift = std::max(shift, by);
    return shift;
}

PreparedReport::Growth PreparedReport::growthOf(const ReportBand &band, int row) const
{
    struct Grown
    {
        double top, foot, extra;
    };
    std::vector<Grown> grown;
    for (const ReportObject &o : band.objects) {
        if (!o.wrap || !o.isText() || dependsOnPage(o))
            continue;
        const QString t = text(o, row, -1);
        if (t.isEmpty())
            continue;
        const double width = (o.rect.width() - 2 * o.paddingX) * UnitsPerMm;
        const QRectF needed = QFontMetricsF(font(o)).boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e7),
                                                                   textFlags(o), t);
        const double extra = needed.height() / UnitsPerMm + 2 * o.paddingY - o.rect.height();
        if (extra > Slack)
            grown.push_back({o.rect.top(), o.rect.bottom(), extra});
    }
    // From the top down: an object that grows moves its foot by what moved
    // its top plus its own growth.
    std::sort(grown.begin(), grown.end(), [](const Grown &a, const Grown &b) { return a.foot < b.foot; });
    Growth g;
    for (const Grown &o : grown)
        g.steps.emplace_back(o.foot, g.at(o.top) + o.extra);
    return g;
}

double PreparedReport::heightOf(const ReportBand &band, int row) const
{
    return band.height + growthOf(band, row).at(band.height);
}

void PreparedReport::layOut()
{
    const ReportBand *title = m_template.band(BandKind::Title);
    const ReportBand *pageHeader = m_template.band(BandKind::PageHeader);
    const ReportBand *columnHeader = m_template.band(BandKind::ColumnHeader);
    const ReportBand *dataBand = m_template.band(BandKind::Data);
    const ReportBand *footer = m_template.band(BandKind::PageFooter);
    const ReportBand *summary = m_template.band(BandKind::Summary);

    const double pageHeight = m_template.page.contentSize().height();
    const double footerHeight = footer ? heightOf(*footer, -1) : 0;
    const double bodyHeight = pageHeight - footerHeight;
    const double columnHeaderHeight = columnHeader ? heightOf(*columnHeader, -1) : 0;

    double y = 0;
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
        fresh = false;
    }
    if (pageHeader)
        place(pageHeader, heightOf(*pageHeader, -1), -1);

    const int rows = dataBand ? m_data->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        const double height = heightOf(*dataBand, row);
        const double needed = height + (columnHeaderPlaced ? 0 : columnHeaderHeight);
        if (y + needed > bodyHeight + Slack && !fresh)
            startPage();
        if (columnHeader && !columnHeaderPlaced)
            place(columnHeader, columnHeaderHeight, -1);
        columnHeaderPlaced = true;
        Page &page = m_pages.back();
        if (page.rowCount == 0)
            page.firstRow = row;
        ++page.rowCount;
        place(dataBand, height, row);
        fresh = false;
    }
    if (rows == 0 && columnHeader)
        place(columnHeader, columnHeaderHeight, -1);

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
        for (int row = first; row < first + count; ++row)
            s.add(m_data->value(row, field), name);
        return s.value();
    };
    for (int field : m_summedFields)
        m_totals.push_back(sumOf(field, 0, m_data->rowCount()));
    for (Page &page : m_pages)
        for (int field : m_summedFields)
            page.sums.push_back(sumOf(field, page.firstRow, page.rowCount));
}

QVariant PreparedReport::value(const ReportObject &o, int row, int page) const
{
    switch (o.kind) {
    case ObjectKind::Memo: {
        const auto it = m_memos.constFind(o.name.toLower());
        return it == m_memos.constEnd() ? o.text : *it;
    }
    case ObjectKind::Field:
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
        const Growth growth = growthOf(band, placed.row);
        const QPointF origin(margins.left(), margins.top() + placed.top);
        auto stretched = [&](double y) { return y + growth.at(y); };
        for (const ReportObject &o : band.objects) {
            if (o.kind == ObjectKind::Line) {
                painter.setPen(QPen(Qt::black, o.lineWidth * UnitsPerMm, Qt::SolidLine, Qt::SquareCap));
                const QPointF a = (QPointF(o.line.x1(), stretched(o.line.y1())) + origin) * UnitsPerMm;
                const QPointF b = (QPointF(o.line.x2(), stretched(o.line.y2())) + origin) * UnitsPerMm;
                painter.drawLine(a, b);
                continue;
            }
            QRectF r = o.rect;
            r.setTop(stretched(r.top()));
            r.setBottom(stretched(r.bottom()));
            const QRectF box = units(r.translated(origin));
            const QString t = text(o, placed.row, page);
            if (!t.isEmpty()) {
                const double padX = o.paddingX * UnitsPerMm, padY = o.paddingY * UnitsPerMm;
                painter.setFont(font(o));
                painter.setPen(Qt::black);
                painter.drawText(box.adjusted(padX, padY, -padX, -padY), textFlags(o), t);
            }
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
