#include "platform/report/Report.h"

#include "platform/report/PdfLocation.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreviewDialog.h"
#include "platform/widgets/ParentOwned.h"

#include <QFile>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace {

// The PDF file a device writes: a printer's print to a file; empty for
// any other device and for the preview's drawing on a printer.
QString pdfFileOf(const QPagedPaintDevice &device)
{
    const auto *printer = dynamic_cast<const QPrinter *>(&device);
    if (!printer || printer->outputFormat() != QPrinter::PdfFormat
        || (printer->paintEngine() && printer->paintEngine()->type() == QPaintEngine::Picture))
        return QString();
    return printer->outputFileName();
}

// Why the file cannot be opened for writing, in the system's words: from an
// attempt to open it for appending, which leaves a file that is there as it
// is and removes again a file that the attempt made.
QString whyNotWritable(const QString &fileName)
{
    const bool existed = QFileInfo(fileName).exists();
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return file.errorString();
    file.close();
    if (!existed)
        file.remove();
    return QString();
}

} // namespace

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

QString Report::fileFailure(const QString &message, const QString &fileName, const QString &reason) const
{
    QString text = message.arg(m_template.title) + QStringLiteral("\nPlik: ") + QFileInfo(fileName).absoluteFilePath();
    if (!reason.isEmpty())
        text += QStringLiteral("\nPrzyczyna: ") + reason;
    return text;
}

void Report::exportPdf(const QString &fileName)
{
    if (!m_prepared)
        prepare();
    // Written beside the file and put in its place whole: a reader never
    // sees it cut, and a failure leaves the file that was there.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(fileFailure(BeginFailure, fileName, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(pageLayout());
        writer.setTitle(m_template.title);
        writer.setCreator(QStringLiteral("Trasomat 2018"));
        paint(writer);
    }
    if (!file.commit())
        throw ReportError(fileFailure(EndFailure, fileName, file.errorString()));
    PdfLocation::remember(fileName);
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
    const QString pdfFile = pdfFileOf(device);
    QPainter painter;
    if (!painter.begin(&device)) {
        if (!pdfFile.isEmpty())
            throw ReportError(fileFailure(BeginFailure, pdfFile, whyNotWritable(pdfFile)));
        throw ReportError(BeginFailure.arg(m_template.title));
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const double mm = PreparedReport::UnitsPerMm;
    for (int page = firstPage; page <= lastPage; ++page) {
        if (page > firstPage)
            device.newPage();
        painter.resetTransform();
        painter.scale(device.logicalDpiX() / 25.4 / mm, device.logicalDpiY() / 25.4 / mm);
        m_prepared->paintPage(painter, page - 1);
    }
    if (!painter.end()) {
        if (!pdfFile.isEmpty())
            throw ReportError(fileFailure(EndFailure, pdfFile, QString()));
        throw ReportError(EndFailure.arg(m_template.title));
    }
    if (!pdfFile.isEmpty())
        PdfLocation::remember(pdfFile);
}
