#pragma once

#include "platform/money/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// One trip of the mileage log: a vehicle of a firm driven by an employee on
// a date, with its odometer readings, kilometres, rate and value. The record
// checks nothing; the entry dialog computes kilometres, rate and value.
// Properties no window sets (route key and texts beyond the first, the
// purpose key text, the note) keep what was read, so an update writes them back.
struct TKilometrowka
{
    int Id = 0;          // km_id; 0 until stored
    int FirmaId = 0;     // own firm
    int PracownikId = 0; // driver
    int PojazdId = 0;    // vehicle
    int OkresId = 0;     // settlement period
    QDateTime DataWyjazdu = QDateTime(QDate::currentDate(), QTime(0, 0)); // trip date, no time of day
    int TrasaId = 0;
    QString TrasaSkad;   // the route text "skąd - dokąd"
    QString TrasaDokad;
    QString TrasaOpis;   // free description of the trip
    QString TrasaKey;
    int CelWyjazduId = 0;   // trip purpose; 0 when none is linked
    QString CelWyjazduOpis; // the entry's own purpose text, when no purpose is linked
    QString CelWyjazduKey;
    Money TrasaKilometry;   // whole kilometres
    Money TrasaStawka;      // rate per kilometre, four decimals
    Money TrasaWartosc;     // kilometres × rate, two decimals
    QString Notatka;
    QDateTime DataUtworzenia = QDateTime(QDate::currentDate(), QTime(0, 0));
    QDateTime DataModyfikacji = QDateTime(QDate::currentDate(), QTime(0, 0));
    QString Utworzyl;
    QString Modyfikowal;
    Money TrasaLicznikStart; // odometer at the start
    Money TrasaLicznikStop;  // odometer at the stop
    int Znacznik = 0;        // tag number; 0 = no tag

    // The stored row as this record was read or last written: its
    // modification stamp and its tag. An update writes only while the row
    // still has both (another station has not changed or tagged it); they
    // are no columns and are set by the controller only.
    QDateTime WczytanaDataModyfikacji;
    int WczytanyZnacznik = 0;
};

// Conditions on mileage entries: one text per property of TKilometrowka (an
// empty text sets no condition) and the trip-date range, which applies only
// when both dates are set and includes both days.
struct TFiltrKilometrowka
{
    QString Id;
    QString FirmaId;
    QString PracownikId;
    QString PojazdId;
    QString OkresId;
    QString DataWyjazdu;
    QDateTime DataWyjazduOd;
    QDateTime DataWyjazduDo;
    QString TrasaId;
    QString TrasaSkad;
    QString TrasaDokad;
    QString TrasaOpis;
    QString TrasaKey;
    QString CelWyjazduId;
    QString CelWyjazduOpis;
    QString CelWyjazduKey;
    QString TrasaKilometry;
    QString TrasaStawka;
    QString TrasaWartosc;
    QString Notatka;
    QString DataUtworzenia;
    QString DataModyfikacji;
    QString Utworzyl;
    QString Modyfikowal;
    QString TrasaLicznikStart;
    QString TrasaLicznikStop;
    QString Znacznik;
};
