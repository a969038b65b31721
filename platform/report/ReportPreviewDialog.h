#pragma once

#include <QPrintPreviewDialog>

class Report;

// Qt's print preview of a report, on the template's paper, with one more
// action that saves the report as a PDF file. Both that action and the print
// dialog's print to a file propose the file where PdfLocation says. The
// report must outlive the dialog; its texts are Qt's own, Polish where the
// program loads Qt's translations, and "Zapisz jako PDF".
//
// "Zapisz jako PDF" adds ".pdf" to a name typed without it, and asks before
// it replaces the file of the name it writes (ReplaceQuestion); the print
// dialog asks about the file it writes (PdfLocation::askAboutTheFileWritten).
// A file that cannot be written throws ReportError out of the action (the
// program shows it).
class ReportPreviewDialog : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    explicit ReportPreviewDialog(Report &report, QWidget *parent = nullptr);

    QAction *savePdfAction() const { return m_savePdf; }

    // The question before "Zapisz jako PDF" replaces a file (%1: its path).
    static inline const QString ReplaceQuestion =
        QStringLiteral("Plik %1 już istnieje.\nCzy zastąpić go raportem?");

protected:
    void childEvent(QChildEvent *event) override;

private:
    void savePdf();

    Report &m_report;
    QAction *m_savePdf = nullptr;
    QObject *m_printDialog = nullptr; // the print dialog made to ask about the file it writes
};
