#pragma once

#include "core/UGlobalnyHelper.h"
#include "mileage/UPracownikModel.h"

#include "platform/money/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// A vehicle of an own firm (table samochod). Dates default to today without
// the time of day. RodzajStawki is the kind the per-kilometre rate depends
// on; Rodzaj, Grupa, Flaga and ZmianaWyk are edited by no window and are
// written back as read. Pracownik is the default driver, read by the
// controller from PracId (it stays empty when that employee is gone).
struct TSamochod
{
    // The kinds of RodzajStawki.
    enum : int { Samochod = 0, Motocykl = 1, Motorower = 2 };

    static QDateTime Dzis() { return QDateTime(TGlobalnyHelper::Dzis(), QTime(0, 0)); }

    int Id = 0; // sam_id; 0 until stored
    QString Marka;
    QString Model;
    int Pojemnosc = 0;       // engine capacity in cm3
    QString NrRejestracyjny; // unique over every firm's vehicles
    QDateTime DataUbezpieczenia = Dzis(); // insurance due
    QDateTime DataPrzegladu = Dzis();     // technical inspection due
    QDateTime DataUtworzenia = Dzis();
    QDateTime DataModyfikacji = Dzis();
    QString Utworzyl;   // login of the creator
    QString Modyfikowal; // login of the last modifier
    int FirmaId = 0;
    int Grupa = 0;
    int Rodzaj = 0;
    int Flaga = 0;
    int Aktywny = 1; // 1 active, 0 inactive
    QString Skrot;
    int RodzajStawki = Samochod;
    int RokProdukcji = 0; // 0: unknown
    QDateTime DataNabyciaPojazdu = Dzis();
    QDateTime DataPierwszegoWydatku = Dzis();
    QDateTime DataZmianyWyk = Dzis(); // the use of the vehicle changed
    int ZmianaWyk = 0;
    int PracId = 0;       // the default driver's prac_id; 0 none
    int LicznikStart = 0; // odometer in km when the log started; 0 unknown
    int LicznikKoniec = 0; // odometer in km when the log ended; 0 not ended
    int ZakonczonoEwidencje = 0; // 1: the log of this vehicle has ended
    QDateTime DataStart = Dzis(); // start of the log
    QDateTime DataStop = Dzis();  // end of the log
    TPracownik Pracownik;          // the default driver
    Money OdliczeniePaliwo = Money::fromRaw(Money::One / 2); // deductible VAT share on fuel, 0.5 = 50 %
    Money OdliczenieInne = Money::fromRaw(Money::One / 2);   // on other costs
};

// Conditions on vehicles: one text per property of TSamochod but Pracownik;
// an empty text sets no condition.
struct TFiltrSamochod
{
    QString Id;
    QString Marka;
    QString Model;
    QString Pojemnosc;
    QString NrRejestracyjny;
    QString DataUbezpieczenia;
    QString DataPrzegladu;
    QString DataUtworzenia;
    QString DataModyfikacji;
    QString Utworzyl;
    QString Modyfikowal;
    QString FirmaId;
    QString Grupa;
    QString Rodzaj;
    QString Flaga;
    QString Aktywny;
    QString Skrot;
    QString RodzajStawki;
    QString RokProdukcji;
    QString DataNabyciaPojazdu;
    QString DataPierwszegoWydatku;
    QString DataZmianyWyk;
    QString ZmianaWyk;
    QString PracId;
    QString LicznikStart;
    QString LicznikKoniec;
    QString ZakonczonoEwidencje;
    QString DataStart;
    QString DataStop;
    QString OdliczeniePaliwo;
    QString OdliczenieInne;
};
