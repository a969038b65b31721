#include "platform/report/Report.h"

#include "platform/report/PdfLocation.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreviewDialog.h"
#include "platform/widgets/ParentOwned.h"

#include "platform/fs/SystemError.h"

#include <QFile>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The open file `fd` as a device for QPdfWriter, keeping the errno of the
// first write that fails. A write that the process's file-size limit
// (RLIMIT_FSIZE) would cut fails so (EFBIG) before it begins, without the
// signal that ends a process writing past it.
class DescriptorDevice : public QIODevice
{
public:
    explicit DescriptorDevice(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    int error() const { return m_error; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        if (m_error != 0)
            return -1;
        rlimit limit = {};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
            && static_cast<rlim_t>(pos() + length) > limit.rlim_cur) {
            m_error = EFBIG;
            return -1;
        }
        for (qint64 done = 0; done < length;) {
            const ssize_t n = ::pwrite(m_fd, data + done, static_cast<size_t>(length - done), pos() + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_error = n < 0 ? errno : ENOSPC;
                return -1;
            }
            done += n;
        }
        return length;
    }

private:
    int m_fd;
    int m_error = 0;
};

// Why no file can be written at `fileName`, as QSaveFile writes one: the
// name must not be a folder, a file there must be writable, and a new file
// must be made in its folder (one is made and removed again). Answers the
// errno of the step that fails; 0 when none does.
int whyNoFileAt(const QString &fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    struct stat st = {};
    if (::stat(name.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (::euidaccess(name.constData(), W_OK) != 0)
            return errno;
    } else if (errno != ENOENT) {
        return errno; // a file in a folder's place, no right to pass, ...
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files.
        QByteArray probe = folder + "/.trasomat-XXXXXX";
        fd = ::mkostemp(probe.data(), O_CLOEXEC);
        if (fd >= 0)
            ::unlink(probe.constData());
    }
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

// The reason of a failure to write `fileName`, in Polish: the errno's, else
// `otherwise`.
QString reasonFor(int error, const QString &otherwise)
{
    return error != 0 ? files::reasonOf(error) : otherwise;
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
    writePdf(fileName, pageLayout(), 0, 1, 0);
}

void Report::writePdf(const QString &fileName, const QPageLayout &layout, int resolution, int firstPage, int lastPage)
{
    if (!pageRange(&firstPage, &lastPage))
        return;
    // Written into a file of its own beside the file and given its name
    // whole: a reader never sees it cut, and a failure or a kill leaves the
    // file that was there. The pages go to the file's descriptor directly,
    // so that a failed write keeps its reason.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(fileFailure(BeginFailure, fileName,
                                      reasonFor(whyNoFileAt(fileName), QStringLiteral("nie można utworzyć pliku"))));
    DescriptorDevice out(file.handle());
    {
        QPdfWriter writer(&out);
        writer.setPageLayout(layout);
        if (resolution > 0)
            writer.setResolution(resolution);
        writer.setTitle(m_template.title);
        writer.setCreator(QStringLiteral("Trasomat 2018"));
        paintPages(writer, firstPage, lastPage);
    }
    int error = out.error();
    if (error == 0 && ::fsync(file.handle()) != 0)
        error = errno;
    if (error != 0) {
        file.cancelWriting();
        throw ReportError(fileFailure(EndFailure, fileName, files::reasonOf(error)));
    }
    if (!file.commit())
        throw ReportError(fileFailure(EndFailure, fileName,
                                      reasonFor(whyNoFileAt(fileName),
                                                QStringLiteral("nie udało się nadać zapisanemu plikowi jego nazwy"))));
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
    // A printer that prints to a PDF file writes it as a saved PDF is written.
    if (const QString pdfFile = pdfFileOf(device); !pdfFile.isEmpty()) {
        const auto &printer = static_cast<const QPrinter &>(device);
        writePdf(pdfFile, printer.pageLayout(), printer.resolution(), firstPage, lastPage);
        return;
    }
    paintPages(device, firstPage, lastPage);
}

bool Report::pageRange(int *firstPage, int *lastPage)
{
    if (!m_prepared)
        prepare();
    const int count = m_prepared->pageCount();
    *firstPage = std::max(*firstPage, 1);
    *lastPage = *lastPage <= 0 ? count : std::min(*lastPage, count);
    return *firstPage <= *lastPage;
}

void Report::paintPages(QPagedPaintDevice &device, int firstPage, int lastPage)
{
    if (!pageRange(&firstPage, &lastPage))
        return;
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(BeginFailure.arg(m_template.title));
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
        throw ReportError(EndFailure.arg(m_template.title));
}
