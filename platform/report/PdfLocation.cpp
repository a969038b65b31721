#include "platform/report/PdfLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>

namespace PdfLocation {

namespace {

// The folder of the last PDF written in this run; empty before the first.
QString &lastFolder()
{
    static QString folder;
    return folder;
}

QString proposedFolder()
{
    for (const QString &folder :
         {lastFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

} // namespace

QString proposedFile(const QString &title)
{
    return QDir(proposedFolder()).filePath(title + QStringLiteral(".pdf"));
}

void remember(const QString &fileName)
{
    lastFolder() = QFileInfo(fileName).absolutePath();
}

void forget()
{
    lastFolder().clear();
}

void propose(QPrinter &printer, const QString &title)
{
    const QPrinter::OutputFormat format = printer.outputFormat();
    printer.setOutputFileName(proposedFile(title)); // a name ending in ".pdf" makes the printer a PDF file
    if (printer.outputFormat() != format)
        printer.setOutputFormat(format);
}

} // namespace PdfLocation
