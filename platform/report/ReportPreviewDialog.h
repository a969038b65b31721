#pragma once

#include <QPrintPreviewDialog>

class Report;

// Qt's print preview of a report, on the template's paper, with one more
// action that saves the report as a PDF file. Both that action and the print
// dialog's print to a file propose the file where PdfLocation says. The
// report must outlive the dialog; its texts are Qt's own, Polish where the
// program loads Qt's translations, and "Zapisz jako PDF".
class ReportPreviewDialog : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    explicit ReportPreviewDialog(Report &report, QWidget *parent = nullptr);

    QAction *savePdfAction() const { return m_savePdf; }

private:
    void savePdf();

    Report &m_report;
    QAction *m_savePdf = nullptr;
};
