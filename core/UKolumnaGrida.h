#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <Qt>

// A grid column as a register lays it out: the grid reads these and draws them.
struct TKolumnaGrida
{
    enum class Obrazki {
        Brak,
        Aktywny2, // inactive / active flag pictures, by the field's value 0/1
        Liczby,   // the numbered tag pictures, by the field's value
    };

    QString Pole;            // field of the list query
    QString Tytul;           // title caption
    int Szerokosc = 64;      // pixels
    bool Widoczna = true;
    Qt::Alignment Wyrownanie = Qt::AlignLeft | Qt::AlignVCenter;
    QString Format;          // display format of numbers ("0.00", ",0;(,0)"); empty: as the value shows
    QString Grupa;           // caption of the header group above the title; empty: none
    Obrazki ListaObrazkow = Obrazki::Brak;
    bool SumaStopki = false; // footer total of the column
    QString FormatSumy;      // "%d", "%12f"
    QMap<int, QString> TekstyWartosci; // text shown for an integer value (0 → "NIE", 1 → "TAK")
};

// The columns of one grid; with NumerWiersza the grid starts with the
// read-only row-number column "Lp" (width 30).
struct TUkladGrida
{
    bool NumerWiersza = false;
    QList<TKolumnaGrida> Kolumny;
};
