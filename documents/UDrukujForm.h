#pragma once

#include "documents/UZestawienieNaglowek.h"

#include "platform/db/Query.h"

#include <QDialog>
#include <memory>

class QListWidget;
class QPrinter;
class QPushButton;
class QStatusBar;
class Report;
class TDataManager;

// The print dialog of a statement: the reports of one kind in a list, run as
// often as the user likes with "Podgląd [F8]" (Qt's preview, which also
// prints and saves PDF) or "Drukuj [F9]" (the print dialog, then the
// printer; printing to a file proposes the file where PdfLocation says),
// until "Anuluj" or Esc. Each run fills a new report from the statement
// header (not owned; it must outlive the runs) with the report filler and
// the dialog's query of that report. Any failure of a run (a
// missing template or memo, a database error, the engine's) is shown as
// "Wystąpił błąd" and the dialog stays open.
class TDrukujForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDrukujForm(TDataManager *ABaza, QWidget *parent = nullptr);
    ~TDrukujForm() override;

    // The kinds of RodzajRaportu.
    enum : int { RaportKilometrowka = 0, RaportyPit = 1 };

    // The VAT mileage log ("Raport kilometrówka"), kind 0.
    void SetRaportKilometrowka();
    // The PIT mileage log and the expense statement ("Raport ewidencja PIT"), kind 1.
    void SetRaportEwidencjaPit();
    int RodzajRaportu() const { return FRodzajRaportu; }

    void UstawZestawienieNaglowek(const TZestawienieNaglowek *ANaglowek) { FZestawienieNaglowek = ANaglowek; }
    const TZestawienieNaglowek *ZestawienieNaglowek() const { return FZestawienieNaglowek; }

    // Runs the selected report: into the preview or to the printer. The kind
    // and the selected item choose the report; any other choice does nothing.
    void WykonajRaport(bool APodglad);

    // The printer of the runs: set up once, kept for the next run.
    QPrinter &Drukarka();
    // The folder of the templates, ending with "/"; empty: the program's rpt/.
    QString KatalogSzablonow;

    QListWidget *ListBoxRaport = nullptr;
    QPushButton *ButtonDrukuj = nullptr;
    QPushButton *ButtonPodglad = nullptr;
    QPushButton *ButtonWyjdz = nullptr;
    QStatusBar *StatusBar = nullptr;

    // The queries of the three reports; they keep their rows between runs.
    fbdb::Query IBCQueryVatKilometrowka;
    fbdb::Query IBCQueryPitKilometrowka;
    fbdb::Query IBCQueryPitZestawienieWydatkow;

    static inline const QString BladRaportu = QStringLiteral("Wystąpił błąd");

protected:
    void keyPressEvent(QKeyEvent *e) override; // FormKeyDown

private:
    // Fills the chosen report; false when the kind and the item choose none.
    bool Wypelnij(Report &ARaport);

    TDataManager *m_baza;
    const TZestawienieNaglowek *FZestawienieNaglowek = nullptr;
    int FRodzajRaportu = RaportKilometrowka;
    std::unique_ptr<QPrinter> m_drukarka;
};
