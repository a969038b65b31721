#pragma once

#include <QString>

// A numbered tag (table znacznik) that mileage entries carry to set them
// apart. The number is also the index of its picture (1 to 20; picture 0
// stands for an entry without a tag). Tags carry no firm.
struct TZnacznik
{
    int Id = 0;
    int NrZnacznika = 0;
    QString OpisZnacznika; // at most 50 characters
    int Kategoria = 0;     // only category 1 is shown by the windows
    int Zapas1 = 0;
    int Zapas2 = 0;
};

// Conditions of the tag lists and look-ups; an empty text sets none.
struct TFiltrZnacznik
{
    QString Id;
    QString NrZnacznika;
    QString OpisZnacznika;
    QString Kategoria;
    QString Zapas1;
    QString Zapas2;
};
