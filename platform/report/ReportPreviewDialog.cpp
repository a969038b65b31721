#include "platform/report/ReportPreviewDialog.h"

#include "platform/report/PdfLocation.h"
#include "platform/report/Report.h"
#include "platform/widgets/ParentOwned.h"

#include <QAction>
#include <QChildEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

ReportPreviewDialog::ReportPreviewDialog(Report &report, QWidget *parent)
    : QPrintPreviewDialog(parent), m_report(report)
{
    printer()->setFullPage(true);
    printer()->setPageLayout(report.pageLayout());
    printer()->setDocName(report.reportTemplate().title);
    PdfLocation::propose(*printer(), report.reportTemplate().title);
    setWindowTitle(report.reportTemplate().title);
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) {
        if (p->printRange() == QPrinter::PageRange)
            m_report.paint(*p, p->fromPage(), p->toPage());
        else
            m_report.paint(*p);
    });

    m_savePdf = new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Zapisz jako PDF"), this);
    m_savePdf->setObjectName(QStringLiteral("ActionZapiszPdf"));
    connect(m_savePdf, &QAction::triggered, this, &ReportPreviewDialog::savePdf);
    if (QToolBar *toolBar = findChild<QToolBar *>()) {
        toolBar->addSeparator();
        toolBar->addAction(m_savePdf);
    }

    // Pages are read here: the preview takes most of the screen it opens on.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        QRect frame(QPoint(), area.size() * 9 / 10);
        frame.moveCenter(area.center());
        setGeometry(frame);
    }
}

void ReportPreviewDialog::childEvent(QChildEvent *event)
{
    QPrintPreviewDialog::childEvent(event);
    // The print dialog, made by the preview at its first use, polished before it shows.
    if (event->type() == QEvent::ChildPolished)
        if (auto *dialog = qobject_cast<QPrintDialog *>(event->child()); dialog && dialog != m_printDialog) {
            m_printDialog = dialog;
            PdfLocation::askAboutTheFileWritten(*dialog);
        }
}

void ReportPreviewDialog::savePdf()
{
    const QString title = m_report.reportTemplate().title;
    // The file dialog asks nothing: it would ask about the name as typed,
    // before ".pdf" is added. The question below is about the file written.
    const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz jako PDF"),
                                                        PdfLocation::proposedFile(title),
                                                        QStringLiteral("Pliki PDF (*.pdf)"), nullptr,
                                                        QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty())
        return;
    const QString fileName = PdfLocation::withSuffix(chosen);
    if (QFileInfo::exists(fileName)) {
        const ParentOwned<QMessageBox> question(QMessageBox::Question, QStringLiteral("Zapisz jako PDF"),
                                                ReplaceQuestion.arg(QFileInfo(fileName).absoluteFilePath()),
                                                QMessageBox::Yes | QMessageBox::No, this);
        question->setDefaultButton(QMessageBox::No);
        if (question->exec() != QMessageBox::Yes)
            return;
    }
    m_report.exportPdf(fileName);
    // The print dialog, made at its first use, proposes the new folder too.
    PdfLocation::propose(*printer(), title);
}
