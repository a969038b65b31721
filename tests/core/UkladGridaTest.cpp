/*
 * Checks that TUkladGrida::DoGrida copies the layout's row-number settings and each TKolumnaGrida
 * field into the matching GridLayout and GridColumn field, keeping the columns in order. It also
 * checks the defaults: a default column maps to a visible, read-only column with imageList -1, and
 * a default layout to a row-number width of 30.
 */
#include "core/UKolumnaGrida.h"

#include <gtest/gtest.h>

namespace {

TEST(UkladGrida, DoGridaCarriesEverySetting)
{
    TKolumnaGrida k;
    k.Pole = QStringLiteral("km_trasa_wartosc");
    k.Tytul = QStringLiteral("Wartosc");
    k.Szerokosc = 80;
    k.Widoczna = false;
    k.Wyrownanie = Qt::AlignRight | Qt::AlignVCenter;
    k.Format = QStringLiteral(",0;(,0)");
    k.Grupa = QStringLiteral("Podsumowanie");
    k.ListaObrazkow = TKolumnaGrida::Obrazki::Liczby;
    k.SumaStopki = true;
    k.FormatSumy = QStringLiteral("%12f");
    k.TekstyWartosci = {{0, QStringLiteral("NIE")}};
    k.WyrownanieTytulu = Qt::AlignCenter;
    k.PodpowiedzTytulu = QStringLiteral("(Ilość KM X Stawka)");
    k.Edytowalna = true;
    TUkladGrida u;
    u.NumerWiersza = true;
    u.SzerokoscNumeru = 80;
    // A default-constructed column goes second, so the same call also shows how defaults are
    // mapped.
    u.Kolumny = {k, TKolumnaGrida()};

    const GridLayout g = u.DoGrida();
    EXPECT_TRUE(g.rowNumbers);
    EXPECT_EQ(g.rowNumberWidth, 80);
    ASSERT_EQ(g.columns.size(), 2);
    const GridColumn &c = g.columns[0];
    EXPECT_EQ(c.field, k.Pole);
    EXPECT_EQ(c.title, k.Tytul);
    EXPECT_EQ(c.width, 80);
    EXPECT_FALSE(c.visible);
    EXPECT_EQ(c.alignment, k.Wyrownanie);
    EXPECT_EQ(c.format, k.Format);
    EXPECT_EQ(c.group, k.Grupa);
    // The picture-list enum arrives as its int value.
    EXPECT_EQ(c.imageList, int(TKolumnaGrida::Obrazki::Liczby));
    EXPECT_TRUE(c.total);
    EXPECT_EQ(c.totalFormat, k.FormatSumy);
    EXPECT_EQ(c.valueTexts, k.TekstyWartosci);
    EXPECT_EQ(c.titleAlignment, Qt::AlignCenter);
    EXPECT_EQ(c.titleHint, k.PodpowiedzTytulu);
    EXPECT_TRUE(c.editable);
    // Defaults: a shown, read-only column without pictures.
    EXPECT_EQ(g.columns[1].imageList, -1);
    EXPECT_TRUE(g.columns[1].visible);
    EXPECT_FALSE(g.columns[1].editable);
    EXPECT_EQ(TUkladGrida().DoGrida().rowNumberWidth, 30);
}

} // namespace
