#pragma once

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportTable.h"
#include "platform/report/ReportTemplate.h"

#include <QHash>
#include <QPageLayout>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

// A report: a template, the datasets its data band binds by name and the texts
// of its memos, laid out in pages on demand and painted to a PDF file, a
// printer or the preview. Every failure is a ReportError; the caller shows the
// program's own message for it. Laying out measures text, so a QGuiApplication
// must exist.
class Report
{
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // Replaces the template and forgets the memo texts set for the old one;
    // bound datasets stay bound. Throws ReportError for a missing or invalid file.
    void loadTemplate(const QString &fileName);
    void setTemplate(ReportTemplate reportTemplate);
    const ReportTemplate &reportTemplate() const { return m_template; }

    // Binds a dataset under the name a data band gives (compared without regard
    // to case). The report keeps the table alive and reads it when it lays out
    // and paints; change the table only through a new setDataset.
    void setDataset(const QString &name, std::shared_ptr<const ReportTable> table);

    // Sets a memo's text. Throws ReportError when the template has no such memo.
    void setMemo(const QString &name, const QString &text);

    // Lays the pages out (again after any change). Throws ReportError when the
    // data band's dataset is not bound or a field the template names is missing.
    void prepare();
    int pageCount();
    // The paper of the template, without printer margins (the template has its own).
    QPageLayout pageLayout() const;

    // Writes the report as PDF, its fonts embedded, into a file of its own
    // beside the file, which takes the file's name once written and synced:
    // a file there is replaced whole, and a failure or a kill leaves it as
    // it was. Throws ReportError naming the file and the reason, in Polish,
    // when it cannot be written. Its folder becomes the one PdfLocation
    // proposes. Asks nothing: the caller asks before a file is replaced.
    void exportPdf(const QString &fileName);
    // Prints on the printer as set up (its page range honoured), on the template's paper.
    void print(QPrinter &printer);
    // Shows the report in a modal preview window that also prints and saves PDF.
    void preview(QWidget *parent);

    // Paints the prepared pages, first to last (1-based, 0 = to the end), on a
    // device already set up with its paper; the device's origin must be the
    // paper's corner. A printer that prints to a PDF file writes it as
    // exportPdf() does, on the printer's paper and resolution (a range
    // without pages writes nothing).
    void paint(QPagedPaintDevice &device, int firstPage = 1, int lastPage = 0);

    static inline const QString BeginFailure = QStringLiteral("Nie można rozpocząć zapisu raportu %1.");
    static inline const QString EndFailure = QStringLiteral("Nie można zakończyć zapisu raportu %1.");

private:
    // Writes the pages first to last as a PDF file, as exportPdf() says;
    // `resolution` 0 is QPdfWriter's own.
    void writePdf(const QString &fileName, const QPageLayout &layout, int resolution, int firstPage, int lastPage);
    // Paints the pages first to last on the device.
    void paintPages(QPagedPaintDevice &device, int firstPage, int lastPage);
    // Lays the pages out when needed and brings the range within them (1-based,
    // 0 = to the end); false when no page is in it.
    bool pageRange(int *firstPage, int *lastPage);

    // A failure message of the template (BeginFailure, EndFailure) followed
    // by the file's path and the reason, when there is one.
    QString fileFailure(const QString &message, const QString &fileName, const QString &reason) const;

    ReportTemplate m_template;
    QHash<QString, std::shared_ptr<const ReportTable>> m_datasets; // by lower-cased name
    QHash<QString, QString> m_memos;                                // by lower-cased name
    std::unique_ptr<PreparedReport> m_prepared;
};
