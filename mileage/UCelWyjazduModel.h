#pragma once

#include <QString>

// A trip purpose of an own firm (table celwyjazdu): the short text saying
// why a trip was made. The windows edit Opis and Aktywny; Flaga, Rodzaj,
// Grupa and Ulubiony keep their defaults.
struct TCelWyjazdu
{
    int Id = 0;      // celwyjazdu_id; 0 until stored
    QString Opis;    // the purpose text
    int Flaga = 0;
    int Rodzaj = 0;
    int Grupa = 0;
    int Aktywny = 1; // 1 active, 0 inactive
    int Ulubiony = 0;
    int FirmaId = 0; // the owning own firm
};

// Conditions on trip purposes: one text per property of TCelWyjazdu; an
// empty text sets no condition.
struct TFiltrCelWyjazdu
{
    QString Id;
    QString Opis;
    QString Flaga;
    QString Rodzaj;
    QString Grupa;
    QString Aktywny;
    QString Ulubiony;
    QString FirmaId;
};
