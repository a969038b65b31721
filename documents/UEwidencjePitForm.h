#pragma once

#include "core/UOkresKontroler.h"
#include "documents/UEwidencjaPitKontroler.h"
#include "mileage/UKilometrowkaKontroler.h"
#include "mileage/USamochodKontroler.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class DataGrid;
class QAction;
class QComboBox;
class QPushButton;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;
class TDataManager;
class TModelEwidencjiPit;

// The PIT and VAT statements of a vehicle of the working firm ("Ewidencje
// PIT"). The year and period chosen above, the vehicle on the left:
// "Zestawienie PIT" computes the month-by-month statement from January to
// the period's month, "Zestawienie VAT - kilometrówka" lists the vehicle's
// trips of the period. "Drukuj" on either tab asks for the driver
// (TZestawieniaDialogForm) and prints through the print dialog.
//
// The month table is emptied when the year or the vehicle changes; another
// period leaves it as it is, and the trips of the VAT tab stay until the
// next generation. The PIT print takes the month of the statement's
// current row, which a generation puts on the chosen period's month; the
// VAT print takes the vehicle and the period chosen, with or without a VAT
// generation. Esc closes the window, as "Zamknij" does.
class TEwidencjePitForm : public QWidget
{
    Q_OBJECT
public:
    explicit TEwidencjePitForm(TDataManager *ABaza, QWidget *parent = nullptr);
    ~TEwidencjePitForm() override;

    // Opens the window, maximised, as a child window of the main window.
    static TEwidencjePitForm *Pokaz(QWidget *AOwner);

    // Lays the grids out and loads the vehicles, the years and the periods.
    void UstawInterfejs();
    // The firm's active periods of the chosen year (of every year when none
    // is chosen), today's period selected when the list has it.
    void UstawComboOkresow();
    // Empties the month table.
    void CzyscRaport();
    // "Generuj zestawienie" of the PIT tab and of the VAT tab.
    void GenerujZestawieniePit();
    void GenerujZestawienieVat();
    // Prints: Vat the mileage log of the period, Pit the month of the
    // statement's current row.
    enum Zestawienie { Vat = 0, Pit = 1 };
    void SterujZestawieniami(int AJakieZestawienie);

    // The vehicle of the vehicle grid's current row; 0 when none.
    int SamId() const;
    const TEwidencjaPitKontroler &EwidencjaPitKontroler() const { return FEwidencjaPitKontroler; }
    const QList<TOkres> &ListaLat() const { return FListaLat; }
    const QList<TOkres> &ListaOkresow() const { return FListaOkresow; }

    QComboBox *ComboBoxRok = nullptr;
    QComboBox *ComboBoxOkres = nullptr;
    DataGrid *GridPojazdy = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QTableView *GridLista = nullptr;
    QTableView *GridListaStopka = nullptr; // the totals under the month table
    QPushButton *ButtonZestawienie = nullptr;
    QPushButton *ButtonDrukujPit = nullptr;
    DataGrid *GridListaVat = nullptr;
    QPushButton *ButtonRaportVat = nullptr;
    QPushButton *ButtonDrukujVat = nullptr;
    QPushButton *ButtonZamknij = nullptr;
    QAction *ActionZakonczenieOkresuDataSet = nullptr;
    QAction *ActionSzukajKilometrowkaVAT = nullptr;

    static inline const QString Tytul = QStringLiteral("Ewidencje PIT");
    static inline const QString KomunikatBrakRoku = QStringLiteral("Nie wybrano roku zestawienia. Wybierz rok z listy \"Wybierz rok\".");
    static inline const QString KomunikatBrakOkresu = QStringLiteral(
        "Nie wybrano okresu zestawienia. Wybierz okres z listy \"Wybierz okres\" (firma musi mieć aktywne okresy).");
    static inline const QString KomunikatBrakZestawienia = QStringLiteral(
        "Brak zestawienia PIT do wydrukowania. Najpierw wybierz rok, okres i pojazd, a potem użyj przycisku "
        "\"Generuj zestawienie\".");
    static inline const QString KomunikatBrakWiersza =
        QStringLiteral("Nie wybrano miesiąca zestawienia. Zaznacz w zestawieniu wiersz miesiąca do wydruku.");
    static inline const QString KomunikatMiesiacBezOkresu = QStringLiteral(
        "Miesiąc %1 nie ma w firmie własnego okresu rozliczeniowego, więc nie można go wydrukować. "
        "Dodaj lub uaktywnij ten okres w oknie okresów i wygeneruj zestawienie ponownie.");

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void ZbudujOkno();
    // Closes the window with its frame ("Zamknij", Esc).
    void Zamknij();
    void ComboBoxRokChange();
    void PojazdZmieniony();
    // The month table's row shown at the statement grid's current row; -1 when none.
    int BiezacyWierszPit() const;
    // The chosen year / period; nullptr when none.
    const TOkres *WybranyRok() const;
    const TOkres *WybranyOkres() const;

    TDataManager *m_baza;
    TEwidencjaPitKontroler FEwidencjaPitKontroler;
    TSamochodKontroler FSamochodKontroler;
    TKilometrowkaKontroler FKilometrowkaKontroler;
    TOkresKontroler FOkresKontroler;
    QList<TOkres> FListaLat;
    QList<TOkres> FListaOkresow;
    TModelEwidencjiPit *m_model = nullptr;
    TModelEwidencjiPit *m_stopka = nullptr;
    QSortFilterProxyModel *m_sortowanie = nullptr;
    int m_samId = -1; // the vehicle the month table belongs to
};

// The single statement window of the main window; cleared when it goes.
extern QPointer<QWidget> EwidencjePitForm;
