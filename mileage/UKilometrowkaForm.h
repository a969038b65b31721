#pragma once

#include "core/UListaRejestruForm.h"
#include "core/UListaTekstow.h"
#include "core/UOkresModel.h"
#include "core/UUstawieniaModel.h"
#include "mileage/UKilometrowkaKontroler.h"
#include "mileage/USamochodModel.h"

#include <QList>

class MoneyEdit;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class WholeNumberEdit;

// The dialog of one trip of the mileage log ("Kilometrówka"). It lists the
// working firm's vehicles, employees, trip purposes, routes and active
// periods, proposes what a new trip starts with (the rate and the driver of
// the vehicle, the odometer where the vehicle's last trip ended, the
// period of the date) and keeps kilometres, stop reading and value in step
// while the user types:
//
//   vehicle chosen     → rate (and, for a new trip, start = stop reading, driver)
//   start or stop typed → kilometres = stop − start
//   kilometres typed   → stop = start + kilometres
//   kilometres or rate → value = kilometres × rate, rounded once to grosze
//   date changed       → period (a stored trip keeps its own)
//
// Only the user's own changes run these; a stored trip is shown exactly as
// stored (its rate and value stay, even when the settings' rates changed
// since). A stored trip whose period is no longer active keeps it: the
// period is listed for it and saving keeps it.
//
// A purpose typed that is no item is kept as the trip's own purpose text
// (key 0); a text equal to an item's takes that item. An item the user
// picks (from the list or the picker) is that item, also when another item
// or the trip's own text reads the same.
//
// Saving refuses without a vehicle, a driver or kilometres above 0, or with
// readings or kilometres beyond MaksLicznik, and asks when the readings do
// not fit the vehicle's other trips (they overlap one, or run backwards
// against the trips before and after by date), the period does not match
// the date or the purpose or route is empty. An update writes only a row still as it was loaded; otherwise the
// user is told another station changed it and the dialog stays open.
class TKilometrowkaForm : public TEdycjaRejestruForm<TKilometrowkaKontroler>
{
    Q_OBJECT
public:
    // AKilometrowka: the trip to edit; none records a new one dated today
    // (TGlobalnyHelper::Dzis). For a new trip a vehicle and a driver key
    // above 0 are chosen at the start (the driver replaces the vehicle's own).
    TKilometrowkaForm(TDataManager *ABaza, const TKilometrowka *AKilometrowka, QWidget *parent = nullptr,
                      int AWybranyPojazd = BrakWyboru, int AWybranyPracownik = BrakWyboru);

    // The trip as last saved (with its new key after an insert).
    const TKilometrowka &Kilometrowka() const { return Rekord(); }
    // Whether the settings row with the rates was found (said when the dialog opens).
    bool SaUstawienia() const { return m_saUstawienia; }

    QTabWidget *PageControlGlowny = nullptr;
    QDateEdit *DateTimePickerDataWyjazdu = nullptr;
    QComboBox *ComboBoxOkres = nullptr;
    QComboBox *ComboBoxPojazd = nullptr;
    QPushButton *ButtonPokazPojazdy = nullptr;
    QComboBox *ComboBoxPracownik = nullptr;
    QPushButton *ButtonPokazOsoby = nullptr;
    QComboBox *ComboBoxCelWyjazdu = nullptr;
    QPushButton *ButtonPokazCeleWyjazdu = nullptr;
    QComboBox *ComboBoxTrasaSkad = nullptr;
    QPushButton *ButtonPokazTrasy = nullptr;
    WholeNumberEdit *EditTrasaLicznikStart = nullptr;
    WholeNumberEdit *EditTrasaLicznikStop = nullptr;
    WholeNumberEdit *EditTrasaKilometry = nullptr;
    MoneyEdit *EditStawka = nullptr;
    MoneyEdit *EditWartosc = nullptr;
    QLineEdit *EditOpis = nullptr;

    // What the dialog lists (the combo boxes' items in the same order).
    QList<TSamochod> ListaSamochodow; // "Nie wybrano" vehicle (key 0) first
    QList<TOkres> ListaOkresow;
    TListaTekstow ListaCelowWyjazdu;  // "Nie wybrano" (key 0) first
    TUstawienia Ustawienia;

    static constexpr int BrakWyboru = -999;
    // The largest odometer reading and kilometres a trip takes (either sign).
    static constexpr qint64 MaksLicznik = 99'999'999;
    static constexpr int DlugoscTekstu = 300; // route, description and own purpose columns

    static inline const QString KomunikatPojazd = QStringLiteral("Pojazd musi być wybrany");
    static inline const QString KomunikatPracownik = QStringLiteral("Osoba kierująca musi być wybrana");
    static inline const QString KomunikatKilometry = QStringLiteral("Ilosć kilometrów musi zostać prawodłowo podana");
    // Its figure has non-breaking blanks, so that a message box keeps it on one line.
    static inline const QString KomunikatZakresLicznika =
        QStringLiteral("Stany licznika i ilość kilometrów nie mogą przekraczać 99\u00A0999\u00A0999");
    // %1 the other trip's date, %2 and %3 its readings. A message box wraps
    // the text at blanks and after a dash: the range in parentheses has
    // non-breaking blanks and a word joiner after its dash, so that it stays
    // on one line.
    static inline const QString KomunikatNakladanie = QStringLiteral(
        "Stany licznika nakładają się na przejazd z dnia %1 (licznik\u00A0%2\u00A0-\u2060\u00A0%3)");
    static inline const QString KomunikatCofanie = QStringLiteral(
        "Stany licznika cofają się względem przejazdu z dnia %1 (licznik\u00A0%2\u00A0-\u2060\u00A0%3)");
    static inline const QString KomunikatOkres = QStringLiteral("Okres nie odpowiada wybranej dacie");
    static inline const QString KomunikatCelWyjazdu = QStringLiteral("Cel wyjazdu powinien zostać podany");
    static inline const QString KomunikatTrasa = QStringLiteral("Trasa wyjazdu powinna zostać podana");
    static inline const QString KomunikatBrakOkresu =
        QStringLiteral("Nie wybrano okresu rozliczeniowego - wybierz okres, do którego należy przejazd.");
    static inline const QString KomunikatBrakUstawien = QStringLiteral(
        "Nie znaleziono ustawień programu ze stawkami za kilometr - stawka przejazdu wyniesie 0. "
        "Uzupełnij stawki w ustawieniach programu.");

    // The reactions (run by the user's changes; public for the pickers' callers).
    void ActionDajStawkeDlaPojazduExecute();     // vehicle → rate, readings, driver
    void ActionObliczIloscKilometrowExecute();   // readings → kilometres
    void EditTrasaKilometryKeyUp();              // kilometres → stop reading
    void ActionObliczWartoscKilometrowkiExecute(); // kilometres, rate → value
    void ActionUstawOkresExecute();              // date → period
    // The message on the vehicle's trip that the readings do not fit; empty when they fit.
    QString SprawdzLiczniki();

    void ButtonPokazPojazdyClick();
    void ButtonPokazOsobyClick();
    void ButtonPokazCeleWyjazduClick();
    void ButtonPokazTrasyClick();

protected:
    void PrzepiszWlasne(TKilometrowka &AKilometrowka) override;
    void showEvent(QShowEvent *e) override;

private:
    void ZbudujOkno();
    void WczytajSamochody();
    void WczytajPracownikow();
    void WczytajCeleWyjazdu();
    void WczytajTrasy();
    void WczytajOkresy();
    void PokazWpis();
    bool Nowy() const { return m_rekord.Id == 0; }
    int WybranyKlucz(const QComboBox *ACombo) const;
    void PojazdWybrany();

    const int m_wybranyPojazd;
    const int m_wybranyPracownik;
    bool m_saUstawienia = false;
    bool m_powiedzianoOUstawieniach = false;
    QString m_celPokazany; // the purpose text as shown when the dialog opened
    int m_celWybrany = -1; // the purpose item the user picked, -1 when none
    int m_pojazdId = -1;   // the vehicle the rate (and a new trip's readings) came from
};
