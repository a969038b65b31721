#include "platform/report/ReportPreviewDialog.h"

#include "platform/report/PdfLocation.h"
#include "platform/report/Report.h"

#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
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

void ReportPreviewDialog::savePdf()
{
    const QString title = m_report.reportTemplate().title;
    QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz jako PDF"),
                                                    PdfLocation::proposedFile(title),
                                                    QStringLiteral("Pliki PDF (*.pdf)"));
    if (fileName.isEmpty())
        return;
    if (!fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        fileName += QStringLiteral(".pdf");
    m_report.exportPdf(fileName);
    // The print dialog, made at its first use, proposes the new folder too.
    PdfLocation::propose(*printer(), title);
}
