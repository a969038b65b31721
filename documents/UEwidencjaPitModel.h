#pragma once

#include "core/UOkresModel.h"
#include "mileage/USamochodModel.h"

#include "platform/money/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// One month of a vehicle's PIT statement: the mileage-allowance limit the
// log earns against the expenses of the vehicle's bills, each for the month,
// the earlier months of the year and the year to date, and the amount that
// goes into costs. The same record is a row of the register table
// ewidencjapit (Id through Nazwa); Pojazd, Okres and the odometer readings
// are no columns: the month-by-month statement fills Pojazd and the readings.
struct TEwidencjaPit
{
    int Id = 0;       // ewid_id; 0 until stored
    int FirmaId = 0;  // own firm
    int PojazdId = 0; // vehicle
    int OkrId = 0;    // settlement period; 0: the month has no period of its own
    Money LimitZaOkr;       // limit of the month
    Money LimitZaOkrPoprz;  // limit of the earlier months of the year
    Money LimitBiezRok;     // limit from the start of the year
    Money RachZaOkr;        // expenses of the month
    Money RachOkrPoprz;     // expenses of the earlier months of the year
    Money RachBiezRok;      // expenses from the start of the year
    Money WydUjeteOkrPoprz; // already included in costs in the earlier months
    Money WydUjeteBiezRok;  // included in costs from the start of the year
    Money WydDoUjecia;      // to include in costs in the month
    Money WydUjeto;         // included in costs in the month
    int Status = 0;
    QString Utworzyl;
    QString Modyfilowal; // the column's own spelling
    QDateTime DataUtworzenia = QDateTime(QDate::currentDate(), QTime(0, 0));
    QDateTime DataModyfikacji = QDateTime(QDate::currentDate(), QTime(0, 0));
    int Znacznik = 0;
    QString Opis;  // in the month-by-month statement: the period's name
    int Zapas1 = 0;
    Money Zapas2;
    QString Nazwa; // the row's text in lists

    TSamochod Pojazd;   // the vehicle, in the month-by-month statement
    TOkres Okres;       // filled by no operation of the controller
    Money LicznikStart; // lowest start reading of the vehicle in the month's period
    Money LicznikStop;  // highest stop reading of the vehicle in the month's period
};

// Conditions on register rows: one text per column property of TEwidencjaPit
// (an empty text sets no condition) and the year of the row's period.
struct TFiltrEwidencjaPit
{
    QString Id;
    QString FirmaId;
    QString PojazdId;
    QString OkrId;
    QString LimitZaOkr;
    QString LimitZaOkrPoprz;
    QString LimitBiezRok;
    QString RachZaOkr;
    QString RachOkrPoprz;
    QString RachBiezRok;
    QString WydUjeteOkrPoprz;
    QString WydUjeteBiezRok;
    QString WydDoUjecia;
    QString WydUjeto;
    QString Status;
    QString Utworzyl;
    QString Modyfilowal;
    QString DataUtworzenia;
    QString DataModyfikacji;
    QString Znacznik;
    QString Opis;
    QString Zapas1;
    QString Zapas2;
    QString Nazwa;
    QString Rok;
};

// What one statement computation is asked: the vehicle, the year and the
// month (1 to 12), the option of one procedure call ("0" the month, "1"
// January to the month, "2" January to the month before) and the firm whose
// settlement periods name the months (the window gives the working firm).
// PracownikId is read by no operation.
struct TFiltrEwidencjaPitRaport
{
    QString Rok;
    QString Miesiac;
    QString PojazdId;
    QString Opcja;
    QString PracownikId;
    QString FirmaId;
};

// The sums of one call of P_SUMA_EWIDENCJI_PIT.
struct TEwidencjaPitRaport
{
    Money RachunkiSuma;     // the bills' costs
    Money EwidencjaSuma;    // the amounts the register rows included in costs
    Money KilometrowkaSuma; // the mileage-allowance limit (the trips' values)
};
