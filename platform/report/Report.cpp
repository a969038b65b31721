#include "platform/report/Report.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportPreviewDialog.h"
#include "platform/widgets/ParentOwned.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

Report::Report() = default;
Report::~Report() = default;

void Report::loadTemplate(const QString &fileName)
{
    setTemplate(ReportTemplate::load(fileName));
}

void Report::setTemplate(ReportTemplate reportTemplate)
{
    m_prepared.reset();
    m_memos.clear();
    m_template = std::move(reportTemplate);
}

void Report::setDataset(const QString &name, std::shared_ptr<const ReportTable> table)
{
    m_prepared.reset();
    m_datasets.insert(name.toLower(), std::move(table));
}

void Report::setMemo(const QString &name, const QString &text)
{
    if (!m_template.memo(name))
        throw ReportError(QStringLiteral("Szablon raportu %1 nie ma obiektu %2.")
                              .arg(m_template.source.isEmpty() ? QStringLiteral("(pusty)") : m_template.source,
                                   name));
    m_prepared.reset();
    m_memos.insert(name.toLower(), text);
}

void Report::prepare()
{
    m_prepared.reset();
    const ReportTable *data = nullptr;
    if (const ReportBand *band = m_template.band(BandKind::Data))
        data = m_datasets.value(band->dataset.toLower()).get();
    m_prepared = std::make_unique<PreparedReport>(m_template, data, m_memos);
}

int Report::pageCount()
{
    if (!m_prepared)
        prepare();
    return m_prepared->pageCount();
}

QPageLayout Report::pageLayout() const
{
    return QPageLayout(m_template.page.pageSize, m_template.page.orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void Report::exportPdf(const QString &fileName)
{
    if (!m_prepared)
        prepare();
    QPdfWriter writer(fileName);
    writer.setPageLayout(pageLayout());
    writer.setTitle(m_template.title);
    writer.setCreator(QStringLiteral("Trasomat 2018"));
    paint(writer);
}

void Report::print(QPrinter &printer)
{
    if (!m_prepared)
        prepare();
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout());
    printer.setDocName(m_template.title);
    if (printer.printRange() == QPrinter::PageRange)
        paint(printer, printer.fromPage(), printer.toPage());
    else
        paint(printer);
}

void Report::preview(QWidget *parent)
{
    if (!m_prepared)
        prepare();
    const ParentOwned<ReportPreviewDialog> dialog(*this, parent);
    dialog->exec();
}

void Report::paint(QPagedPaintDevice &device, int firstPage, int lastPage)
{
    if (!m_prepared)
        prepare();
    const int count = m_prepared->pageCount();
    firstPage = std::max(firstPage, 1);
    lastPage = lastPage <= 0 ? count : std::min(lastPage, count);
    if (firstPage > lastPage)
        return;
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("Nie można rozpocząć zapisu raportu %1.").arg(m_template.title));
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const double mm = PreparedReport::UnitsPerMm;
    for (int page = firstPage; page <= lastPage; ++page) {
        if (page > firstPage)
            device.newPage();
        painter.resetTransform();
        painter.scale(device.logicalDpiX() / 25.4 / mm, device.logicalDpiY() / 25.4 / mm);
        m_prepared->paintPage(painter, page - 1);
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("Nie można zakończyć zapisu raportu %1.").arg(m_template.title));
}
