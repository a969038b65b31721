#pragma once

#include <QDateTime>
#include <QString>

// A firm: one of the user's own firms (kind 0, table firma) or a contractor
// of an own firm (kind 1, table kontrahent, the same columns). Each property
// is stored in the column "firma_" + its name in lower case with an
// underscore before each inner capital (KodPocztowyKoresp →
// firma_kod_pocztowy_koresp). A new firm is active, not the default, and
// both stamps hold the moment it was made.
struct TFirma
{
    int Id = 0;                  // firma_id; 0 until stored
    int Aktywna = 1;             // 1 active, 0 inactive
    QString Skrot;               // short name
    QString Nazwa;               // full name; the firm's text in lists
    int KrajId = 0;
    QString Miejscowosc;
    QString Adres;
    QString KodPocztowy;
    QString MiejscowoscKoresp;   // correspondence address
    QString AdresKoresp;
    QString KodPocztowyKoresp;
    QString Telefon1;            // mobile phone
    QString Telefon2;
    QString Email;
    int FirmaId = 0;             // a contractor's own firm; 0 for own firms
    QString Bank1;
    QString Konto1;
    QString Bank2;
    QString Konto2;
    int KontoDomyslne = 0;
    int Grupa = 0;
    int Rodzaj = 0;              // 0 own firm, 1 contractor
    int Flaga = 0;
    QString KatalogImportu;
    QString Www;
    QString ProfilFb;
    QString Notatka;
    int PlatnikVat = 0;
    QString ImieNazwiskoOsoba1;  // contact persons
    QString TelefonOsoba1;
    QString EmailOsoba1;
    QString ImieNazwiskoOsoba2;
    QString TelefonOsoba2;
    QString EmailOsoba2;
    int Znacznik = 0;
    int Domyslna = 0;            // 1 for the default own firm
    QDateTime DataUtworzenia = QDateTime::currentDateTime(); // stored on insert; an update writes what the object holds
    QDateTime DataModyfikacji = DataUtworzenia;               // written by insert and update as the object holds it
    QString Utworzyl;
    QString Regon;
    QString Pesel;
    QString Nip;
};

// The list and single-record conditions on firms: one text per property of
// TFirma, same names and order. An empty text sets no condition; anything
// else, a single blank included, sets one.
struct TFiltrFirma
{
    QString Id;
    QString Aktywna;
    QString Skrot;
    QString Nazwa;
    QString KrajId;
    QString Miejscowosc;
    QString Adres;
    QString KodPocztowy;
    QString MiejscowoscKoresp;
    QString AdresKoresp;
    QString KodPocztowyKoresp;
    QString Telefon1;
    QString Telefon2;
    QString Email;
    QString FirmaId;
    QString Bank1;
    QString Konto1;
    QString Bank2;
    QString Konto2;
    QString KontoDomyslne;
    QString Grupa;
    QString Rodzaj;
    QString Flaga;
    QString KatalogImportu;
    QString Www;
    QString ProfilFb;
    QString Notatka;
    QString PlatnikVat;
    QString ImieNazwiskoOsoba1;
    QString TelefonOsoba1;
    QString EmailOsoba1;
    QString ImieNazwiskoOsoba2;
    QString TelefonOsoba2;
    QString EmailOsoba2;
    QString Znacznik;
    QString Domyslna;
    QString DataUtworzenia;
    QString DataModyfikacji;
    QString Utworzyl;
    QString Regon;
    QString Pesel;
    QString Nip;
};
