#pragma once

#include "platform/money/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// One expense bill of a firm's vehicle: fuel (Rodzaj 1) or any other cost
// (0). The record checks nothing; the bill dialog works its amounts out
// (TRachunekHelper). It holds no net amount: that is always gross − VAT.
// Unit prices keep four decimals, the amounts of the bill two.
struct TRachunek
{
    int Id = 0;          // rach_id; 0 until stored
    int FirmaId = 0;     // own firm
    int PracownikId = 0; // driver; 0 = none
    int PojazdId = 0;    // vehicle
    QString NumerRachunku;
    QString OpisRachunku;
    QDateTime DataRachunku = QDateTime(QDate::currentDate(), QTime(0, 0)); // no time of day
    QDateTime DataUtworzenia = QDateTime(QDate::currentDate(), QTime(0, 0));
    QDateTime DataModyfikacji = QDateTime(QDate::currentDate(), QTime(0, 0));
    QString Utworzyl;
    QString Modyfikowal;
    QString WalutaKod;
    QString WalutaTabela;
    QDateTime WalutaData = QDateTime(QDate::currentDate(), QTime(0, 0));
    Money WalutaKurs;    // exchange rate, exact as its column
    Money Ilosc;         // quantity
    Money CenaNetto;     // net unit price, four decimals
    Money CenaBrutto;    // gross unit price, four decimals
    Money WartoscVat;    // VAT amount of the bill
    Money CenaNettoWaluta;
    Money KwotaRachunku;
    Money KwotaRachunkuPln;
    int OkresId = 0;     // settlement period
    int Rodzaj = 0;      // 1 fuel, 0 any other cost
    Money StawkaVatWartosc; // the rate as a fraction (0.23), kept with the bill
    QString StawkaVatNazwa; // its name ("23%"), kept with the bill
    int StawkaVatId = 0;
    int StanLicznika = 0;   // odometer, whole kilometres
    int KontrahentId = 0;   // contractor; 0 = none
    int JednostkaMiaryId = 0;
    int RodzajNettoBrutto = 0; // 0 worked out from the net price, 1 from the gross price
    QString JednostkaMiary;
    Money WartoscBrutto;       // gross amount of the bill
    Money ProcentOdliczenia;   // deductible share of the VAT as a fraction (0.5 = 50 %)

    // The modification stamp of the stored row as this record was read or
    // last written. An update writes only while the row still has it; it is
    // no column and is set by the controller only.
    QDateTime WczytanaDataModyfikacji;
};

// Conditions on bills: one text per property of TRachunek (an empty text
// sets no condition) and the bill-date range, which applies only when both
// dates are set and includes both days.
struct TFiltrRachunek
{
    QString Id;
    QString FirmaId;
    QString PracownikId;
    QString PojazdId;
    QString NumerRachunku;
    QString OpisRachunku;
    QString DataRachunku;
    QString DataUtworzenia;
    QString DataModyfikacji;
    QString Utworzyl;
    QString Modyfikowal;
    QString WalutaKod;
    QString WalutaTabela;
    QString WalutaData;
    QString WalutaKurs;
    QString Ilosc;
    QString CenaNetto;
    QString CenaBrutto;
    QString WartoscVat;
    QString CenaNettoWaluta;
    QString KwotaRachunku;
    QString KwotaRachunkuPln;
    QString OkresId;
    QString Rodzaj;
    QString StawkaVatWartosc;
    QString StawkaVatNazwa;
    QString StawkaVatId;
    QString StanLicznika;
    QString KontrahentId;
    QString JednostkaMiaryId;
    QString RodzajNettoBrutto;
    QString JednostkaMiary;
    QString WartoscBrutto;
    QDateTime DataRachunkuOd;
    QDateTime DataRachunkuDo;
    QString ProcentOdliczenia;
};
