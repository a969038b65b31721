#pragma once

#include "core/UListaTekstow.h"
#include "core/UOkresModel.h"
#include "mileage/USamochodModel.h"

#include <QList>
#include <QString>
#include <functional>

class QComboBox;
class QDate;
class QWidget;
class TDataManager;

// What the windows of trips and bills (their dialogs and their lists) choose
// alike: the working firm's vehicles, employees and settlement periods in
// combo boxes whose items carry the records' keys, the vehicle and employee
// pickers behind their "..." buttons, and a record's period. Whatever is set
// here runs no reaction: the combo boxes are filled and chosen without a
// signal.
class TWyborPojazduHelper
{
public:
    TWyborPojazduHelper() = delete;

    // The working firm's vehicles, "Nie wybrano" (key 0) first; AObiekty,
    // when given, gets the vehicles in the order of the items.
    static void WczytajPojazdy(TDataManager *ABaza, QComboBox *ACombo, QList<TSamochod> *AObiekty = nullptr);
    // The working firm's employees, "Nie wybrano" (key 0) first.
    static void WczytajPracownikow(TDataManager *ABaza, QComboBox *ACombo, bool APrzytnij = true);
    // The working firm's active periods into AOkresy and the combo box; the
    // period AOkresWpisu of a stored record (when above 0) is listed last
    // also when it is no longer active.
    static void WczytajOkresy(TDataManager *ABaza, QComboBox *ACombo, QList<TOkres> &AOkresy, int AOkresWpisu = 0,
                              bool APrzytnij = true);

    // The vehicle and employee lists as pickers: when one is chosen the
    // combo box is read again (as the functions above do) and shows it.
    // The key chosen, 0 when the picker was left.
    static int PokazPojazdy(TDataManager *ABaza, QWidget *AOkno, QComboBox *ACombo,
                            QList<TSamochod> *AObiekty = nullptr);
    static int PokazPracownikow(TDataManager *ABaza, QWidget *AOkno, QComboBox *ACombo, bool APrzytnij = true);
    // A dialog's vehicle picker: as PokazPojazdy, and when a vehicle is
    // chosen the employees of APracownik are read again with none chosen
    // (the dialog then proposes the vehicle's driver).
    static int PokazPojazdyWpisu(TDataManager *ABaza, QWidget *AOkno, QComboBox *APojazd, QList<TSamochod> &ASamochody,
                                 QComboBox *APracownik, bool APrzytnij = true);

    // The key of the chosen item, -1 when none is chosen.
    static int KluczWyboru(const QComboBox *ACombo);
    // Whether the user's choice in ACombo (QComboBox::activated, which
    // comes also for the item already shown) changed the key from AKlucz,
    // the key its reaction last took; AKlucz becomes the chosen key.
    static bool ZmienionyWybor(const QComboBox *ACombo, int &AKlucz);

    // Chooses the period of date AData's month, the first when none is (nothing when none is listed).
    static void UstawOkresDaty(QComboBox *ACombo, const QList<TOkres> &AOkresy, const QDate &AData);
    // The period of a dialog's record: a stored record's own, AOkresWpisu
    // (none when it is not listed); a new record's as UstawOkresDaty says.
    static void UstawOkresWpisu(QComboBox *ACombo, const QList<TOkres> &AOkresy, bool ANowy, int AOkresWpisu,
                                const QDate &AData);
    // A dialog's check of its period (a check of its field table): none
    // chosen refuses the save with ABrakOkresu; a period that is not of the
    // date's month asks with AInnyOkres.
    static void SprawdzOkres(const QComboBox *ACombo, const QList<TOkres> &AOkresy, const QDate &AData,
                             const QString &ABrakOkresu, const QString &AInnyOkres,
                             const std::function<void(const QString &, bool)> &AKomunikat);
};
