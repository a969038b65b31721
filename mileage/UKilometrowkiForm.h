#pragma once

#include "mileage/UKilometrowkaForm.h"
#include "mileage/UListaPojazduForm.h"

class ImageComboBox;
class QCheckBox;

// The mileage list ("Kilometrówki"): the working firm's trips of a
// settlement period or of a date range, narrowed by vehicle, driver and tag
// when "Wyszukaj" reads the list (choosing them alone reads nothing; a
// change of the dates, or a date template, reads once the user pauses). The quick filter
// looks at the driver's surname, the registration number, the make, the
// route or the purpose of the rows read; the totals of kilometres and value
// are those of the rows shown.
//
// Adds (the vehicle and the driver chosen above start a new trip when
// "Przypisuj do nowych" is ticked), edits and deletes trips through the
// entry dialog; tags the selected rows (or the current one) with a tag
// number, each row in a transaction of its own. The grid's columns are
// kept per user. Each use of the main window's action opens another list.
class TKilometrowkiForm : public TListaPojazduForm<TKilometrowkaKontroler, TKilometrowkaForm>
{
    Q_OBJECT
public:
    explicit TKilometrowkiForm(TDataManager *ABaza, QWidget *parent = nullptr);

    // Opens a new list, maximised, as a child window of the main window.
    static TKilometrowkiForm *Pokaz(QWidget *AOwner);

    // Tags the selected rows (the current one when none is selected) with
    // tag number ANumer (0 removes the tag) and reads the list again.
    void UstawZnacznik(int ANumer);
    // Shows the tag window; when it is closed by "Zamknij" the tag chooser
    // and the sub-menu are read again.
    void PokazZnaczniki();

    ImageComboBox *ComboBoxZnaczniki = nullptr;
    QPushButton *ButtonZnaczniki = nullptr;
    QCheckBox *CheckBoxPrzypisujPojazd = nullptr;
    QCheckBox *CheckBoxPrzypisujPracownika = nullptr;

    QMenu *PopupMenuKilometrowka = nullptr;
    QMenu *Znaczniki1 = nullptr; // the tag sub-menu
    QAction *ActionPokazZnaczniki = nullptr;
    QAction *ActionUstawGrida = nullptr;
    QAction *MenuItemResetujSiatkeDanych = nullptr;

    static inline const QString Tytul = QStringLiteral("Kilometrówki");
    static inline const QString KomunikatBrakOkresu = QStringLiteral(
        "Nie wybrano okresu wyjazdu - firma nie ma aktywnych okresów. Wyszukaj według daty wyjazdu "
        "albo ustaw okres jako aktywny w oknie okresów.");

protected:
    void UstawFiltr(TFiltrKilometrowka &AFiltr) override;
    std::unique_ptr<TKilometrowkaForm> NowyDialog(const TKilometrowka *ARekord) override;
    QList<QPair<QString, QString>> KolumnySzybkiegoFiltru() const override;

private:
    void ZbudujPanel();
    void ZbudujMenu();
    void WczytajZnaczniki();
};
