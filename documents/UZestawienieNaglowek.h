#pragma once

#include "core/UFirmaModel.h"
#include "core/UOkresModel.h"
#include "documents/UEwidencjaPitModel.h"
#include "mileage/UPracownikModel.h"
#include "mileage/USamochodModel.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// What a printed statement is about: the own firm, the vehicle, its driver
// and the settlement period, with the odometer range of the period (the VAT
// mileage log) and the statement's amounts (the expense statement). The
// statement window fills it; the reports read it.
struct TZestawienieNaglowek
{
    TFirma Firma;         // read: Nazwa, Adres, KodPocztowy, Miejscowosc, Nip
    TSamochod Pojazd;     // read: Id, Marka, Model, NrRejestracyjny, Pojemnosc and the log's start and end
    TPracownik Pracownik; // read: Imie, Nazwisko, Adres, KodPocztowy, Miejscowosc
    TOkres Okres;         // read: Id, Nazwa
    int LicznikStart = 0; // odometer at the start of the period (VAT mileage log)
    int LicznikStop = 0;  // odometer at the end of the period (VAT mileage log)
    int UmieszczajOsobe = 0;
    TEwidencjaPit EwidencjaPit; // the statement's amounts of the period
    int CzyWgDaty = 0;
    QDateTime DataOd = QDateTime(QDate::currentDate(), QTime(0, 0));
    QDateTime DataDo = QDateTime(QDate::currentDate(), QTime(0, 0));
    QString Zapytanie;
};
