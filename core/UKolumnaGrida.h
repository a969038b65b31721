#pragma once

#include "platform/grid/GridColumn.h"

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
    bool SumaStopki = false; // total of the column in the header and the footer
    QString FormatSumy;      // "%d", "%12f"
    QMap<int, QString> TekstyWartosci; // text shown for an integer value (0 → "NIE", 1 → "TAK")
    Qt::Alignment WyrownanieTytulu = Qt::AlignLeft | Qt::AlignVCenter;
    QString PodpowiedzTytulu; // tool tip of the title
    bool Edytowalna = false;  // edited in place in the grid (read-only by default)

    // A plain column: field, title, width; the rest as the defaults above.
    static TKolumnaGrida Nowa(const QString &APole, const QString &ATytul, int ASzerokosc = 64,
                              const QString &AFormat = QString())
    {
        TKolumnaGrida k;
        k.Pole = APole;
        k.Tytul = ATytul;
        k.Szerokosc = ASzerokosc;
        k.Format = AFormat;
        return k;
    }
};

// The columns of one grid; with NumerWiersza the grid starts with the
// read-only row-number column "Lp" (width SzerokoscNumeru).
struct TUkladGrida
{
    bool NumerWiersza = false;
    QList<TKolumnaGrida> Kolumny;
    int SzerokoscNumeru = 30;

    // The layout as DataGrid takes it. A picture column names its image list
    // by the id int(ListaObrazkow); the window gives the grid the lists under
    // those ids (DataGrid::setImageList).
    GridLayout DoGrida() const
    {
        GridLayout g;
        g.rowNumbers = NumerWiersza;
        g.rowNumberWidth = SzerokoscNumeru;
        g.columns.reserve(Kolumny.size());
        for (const TKolumnaGrida &k : Kolumny) {
            GridColumn c;
            c.field = k.Pole;
            c.title = k.Tytul;
            c.width = k.Szerokosc;
            c.visible = k.Widoczna;
            c.alignment = k.Wyrownanie;
            c.titleAlignment = k.WyrownanieTytulu;
            c.titleHint = k.PodpowiedzTytulu;
            c.format = k.Format;
            c.group = k.Grupa;
            c.imageList = k.ListaObrazkow == TKolumnaGrida::Obrazki::Brak ? -1 : int(k.ListaObrazkow);
            c.total = k.SumaStopki;
            c.totalFormat = k.FormatSumy;
            c.valueTexts = k.TekstyWartosci;
            c.editable = k.Edytowalna;
            g.columns.append(c);
        }
        return g;
    }
};
