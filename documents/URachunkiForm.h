#pragma once

#include "core/UOkresModel.h"
#include "documents/URachunekForm.h"

#include <QPointer>

class QAction;
class QDateEdit;
class QGroupBox;
class QMenu;
class QRadioButton;
class TPanelDatyOkresu;

// The bill list ("Rachunki"): the working firm's bills of a settlement
// period or of a date range, narrowed by vehicle and driver when
// "Wyszukaj" reads the list (choosing them alone reads nothing; a change
// of the dates, or a date template, reads at once). The quick filter looks
// at the bill number, the contractor or the registration number of the rows
// read; the totals of quantity, net, VAT and gross are those of the rows
// shown. Adds, edits and deletes bills through the bill dialog; a bill
// another station deleted meanwhile is said so and the list read again.
// The grid's columns are kept per user. The main window keeps one list.
class TRachunkiForm : public TListaRejestruForm<TRachunekKontroler, TRachunekForm>
{
    Q_OBJECT
public:
    explicit TRachunkiForm(TDataManager *ABaza, QWidget *parent = nullptr);

    // Opens the list, maximised, as a child window of the main window.
    static TRachunkiForm *Pokaz(QWidget *AOwner);

    // Reads the list with the window's choices.
    void Wyszukaj();
    // Deletes every user's layout of this window and lays the grid out anew.
    void ResetujUkladGrida();

    QComboBox *ComboBoxPojazd = nullptr;
    QPushButton *ButtonPokazPojazdy = nullptr;
    QComboBox *ComboBoxPracownik = nullptr;
    QPushButton *ButtonPokazOsoby = nullptr;
    // The third line; the pointers below it are its controls.
    TPanelDatyOkresu *PanelDatyOkresu = nullptr;
    QRadioButton *RadioButtonDataWyjazdu = nullptr;
    QGroupBox *GroupBoxDataWyjazdu = nullptr;
    QComboBox *ComboBoxSzablonDaty = nullptr;
    QDateEdit *DateTimePickerStart = nullptr;
    QDateEdit *DateTimePickerStop = nullptr;
    QRadioButton *RadioButtonOkresWyjazdu = nullptr;
    QGroupBox *GroupBoxOkresWyjazdu = nullptr;
    QComboBox *ComboBoxOkres = nullptr;
    QPushButton *ButtonWyszukaj = nullptr;

    QMenu *PopupMenuRachunki = nullptr;
    QAction *ActionDodaj = nullptr;
    QAction *ActionEdytuj = nullptr;
    QAction *ActionUsun = nullptr;
    QAction *ActionSzukaj = nullptr;
    QAction *MenuItemUstawieniaSiatkiDanych = nullptr;
    QAction *MenuItemResetujUstawieniaSiatki = nullptr;

    QList<TOkres> ListaOkresow;

    static inline const QString Tytul = QStringLiteral("Rachunki");
    static inline const QString KomunikatBrakOkresu = QStringLiteral(
        "Nie wybrano okresu rachunku - firma nie ma aktywnych okresów. Wyszukaj według daty rachunku "
        "albo ustaw okres jako aktywny w oknie okresów.");

protected:
    void UstawFiltr(TFiltrRachunek &AFiltr) override;
    QList<QPair<QString, QString>> KolumnySzybkiegoFiltru() const override;
    QString BrakZaznaczenia() const override { return QStringLiteral("Nie wybrano kartotek do usunięcia."); }
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void ZbudujPanel();
    void ZbudujMenu();
    void UstawInterfejsFiltrow();
    void WczytajPojazdy();
    void WczytajPracownikow();
    void ButtonPokazPojazdyClick();
    void ButtonPokazOsobyClick();
};

// The bill list of the main window (cleared when it closes).
extern QPointer<QWidget> RachunkiForm;
