#pragma once

#include <QDateTime>
#include <QString>

// An employee of an own firm (table pracownik): the people who drive the
// firm's vehicles. Skrot, StanId, KontoDomyslne, Grupa, UzytId, Znacznik,
// KatalogImportu and SamId are edited by no window: they are read and
// written back unchanged.
struct TPracownik
{
    int Id = 0; // prac_id; 0 until stored
    QString Skrot;
    QString Imie;
    QString Imie2;
    QString Nazwisko;
    QString Miejscowosc;
    QString KodPocztowy;
    QString Adres;
    int Status = 1; // 1 active, 0 inactive
    int StanId = 0;
    int FirmaId = 0; // the own firm the employee belongs to
    QString Bank1;
    QString Konto1;
    QString Bank2;
    QString Konto2;
    int KontoDomyslne = 0;
    int Grupa = 0;
    QString Telefon1; // mobile phone
    QString Telefon2;
    QString Email;
    int UzytId = 0;
    int Znacznik = 0;
    QString KatalogImportu;
    int SamId = 0;
    QString Www;
    QString ProfilFb;
    QString Notatka;
    QDateTime DataUtworzenia = QDateTime::currentDateTime();
    QDateTime DataModyfikacji = QDateTime::currentDateTime();
    QString Utworzyl;     // login of the creator
    QString Zmodyfikowal; // login of the last modifier
};

// Conditions on employees: one text per property of TPracownik; an empty
// text sets no condition.
struct TFiltrPracownik
{
    QString Id;
    QString Skrot;
    QString Imie;
    QString Imie2;
    QString Nazwisko;
    QString Miejscowosc;
    QString KodPocztowy;
    QString Adres;
    QString Status;
    QString StanId;
    QString FirmaId;
    QString Bank1;
    QString Konto1;
    QString Bank2;
    QString Konto2;
    QString KontoDomyslne;
    QString Grupa;
    QString Telefon1;
    QString Telefon2;
    QString Email;
    QString UzytId;
    QString Znacznik;
    QString KatalogImportu;
    QString SamId;
    QString Www;
    QString ProfilFb;
    QString Notatka;
    QString DataUtworzenia;
    QString DataModyfikacji;
    QString Utworzyl;
    QString Zmodyfikowal;
};
