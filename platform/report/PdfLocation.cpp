#include "platform/report/PdfLocation.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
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

QString withSuffix(const QString &fileName)
{
    const QString suffix = QStringLiteral(".pdf");
    return fileName.endsWith(suffix, Qt::CaseInsensitive) ? fileName : fileName + suffix;
}

void askAboutTheFileWritten(QPrintDialog &dialog)
{
    // The dialog's own field and buttons, not those of a dialog it holds.
    QLineEdit *field = nullptr;
    for (QLineEdit *f : dialog.findChildren<QLineEdit *>(QStringLiteral("filename")))
        if (f->window() == &dialog)
            field = f;
    QDialogButtonBox *buttons = nullptr;
    for (QDialogButtonBox *b : dialog.findChildren<QDialogButtonBox *>())
        if (b->window() == &dialog)
            buttons = b;
    if (!field || !buttons)
        return;
    // A button box tells of a click before the acceptance that makes the dialog look.
    QObject::connect(buttons, &QDialogButtonBox::clicked, field, [field, buttons](QAbstractButton *button) {
        const QString name = field->text();
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole && field->isEnabled() && !name.isEmpty()
            && QDir::isRelativePath(name))
            field->setText(QDir::homePath() + QLatin1Char('/') + name);
    });
}

void propose(QPrinter &printer, const QString &title)
{
    const QPrinter::OutputFormat format = printer.outputFormat();
    printer.setOutputFileName(proposedFile(title)); // a name ending in ".pdf" makes the printer a PDF file
    if (printer.outputFormat() != format)
        printer.setOutputFormat(format);
}

} // namespace PdfLocation
