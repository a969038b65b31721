#pragma once

#include "platform/money/Money.h"

#include <QString>

// A route of an own firm (table trasa): the text of a trip made again and
// again, with its usual kilometres and a comment. The windows keep the whole
// route text, start and destination together, in Skad; Dokad, Rodzaj, Flaga,
// Grupa, Notatka and Ulubiony keep their defaults.
struct TTrasa
{
    int Id = 0;       // trasa_id; 0 until stored
    QString Opis;     // the comment, shown as "Uwagi"
    QString Skad;     // the route text, "Trasa (skąd-dokąd)"
    QString Dokad;
    Money Kilometry;
    int Rodzaj = 0;
    int Flaga = 0;
    int Grupa = 0;
    int Aktywny = 1;  // 1 active, 0 inactive
    QString Notatka;
    int Ulubiony = 0;
    int FirmaId = 0;  // the owning own firm
};

// Conditions on routes: one text per property of TTrasa; an empty text sets
// no condition.
struct TFiltrTrasa
{
    QString Id;
    QString Opis;
    QString Skad;
    QString Dokad;
    QString Kilometry;
    QString Rodzaj;
    QString Flaga;
    QString Grupa;
    QString Aktywny;
    QString Notatka;
    QString Ulubiony;
    QString FirmaId;
};
