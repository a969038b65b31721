/*
 * Exercises the tag controller TZnacznikKontroler against the database fixture baza that
 * EmptySchemaTest provides. It covers adding, reading, updating and removing a tag, the filters of
 * the list read, and the loader that fills a text list, a combo list and a menu list in step. It
 * also checks that an add joins a shared transaction of the connection, and that each controller
 * call reports its own error text once the table is gone. The fixture keeps one controller per
 * test, and the helpers dodaj and opisy wrap the usual add and list calls. The grid layout is
 * tested without any database.
 */
#include "core/UZnacznikKontroler.h"

#include "platform/db/Script.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/CoreDatabase.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fixture whose helpers all go through the same controller k and the fixture's baza, so a test's
// adds and reads see one database.
class Znacznik : public trs::test::EmptySchemaTest
{
protected:
    TZnacznikKontroler k;

    // Fills only category, number and description and returns Dodaj's result, which the add test
    // shows is the new key; most callers ignore it.
    int dodaj(int kategoria, int numer, const QString &opis = QString())
    {
        TZnacznik z;
        z.Kategoria = kategoria;
        z.NrZnacznika = numer;
        z.OpisZnacznika = opis;
        return k.Dodaj(&baza, &z);
    }
    // EXPECT_TRUE keeps the test running after a failed read, so the comparison that follows still
    // reports what the list held.
    QStringList opisy(const TFiltrZnacznik &f)
    {
        TListaTekstow lista;
        EXPECT_TRUE(k.PobierzListe(&baza, &f, &lista));
        return lista.Teksty();
    }
};

TEST_F(Znacznik, AddLoadEditDelete)
{
    TZnacznik z;
    z.NrZnacznika = 3;
    z.OpisZnacznika = u"Delegacja Łódź"_s;
    z.Kategoria = 1;
    // The spare fields are set to non-default values so the read below proves they are stored and
    // loaded too.
    z.Zapas1 = 5;
    z.Zapas2 = 6;
    const int id = k.Dodaj(&baza, &z);
    ASSERT_GT(id, 0);
    // Dodaj writes the new key back into the object it was given.
    EXPECT_EQ(z.Id, id);

    TFiltrZnacznik f;
    // The filter takes the key as text.
    f.Id = QString::number(id);
    TZnacznik w;
    ASSERT_TRUE(k.PobierzWybrany(&baza, &f, QString(), &w));
    EXPECT_EQ(w.NrZnacznika, 3);
    EXPECT_EQ(w.OpisZnacznika, u"Delegacja Łódź"_s);
    EXPECT_EQ(w.Kategoria, 1);
    EXPECT_EQ(w.Zapas1, 5);
    EXPECT_EQ(w.Zapas2, 6);

    w.OpisZnacznika = u"Serwis"_s;
    ASSERT_TRUE(k.Aktualizuj(&baza, &w));
    TZnacznik kopia;
    // kopia keeps the key of the tag that is about to be deleted, so the update at the end targets
    // a missing row; a null destination makes PrzepiszObiekt return false.
    ASSERT_TRUE(k.PrzepiszObiekt(&w, &kopia));
    EXPECT_FALSE(k.PrzepiszObiekt(&w, nullptr));
    ASSERT_TRUE(k.PobierzWybrany(&baza, &f, QString(), &w));
    EXPECT_EQ(w.OpisZnacznika, u"Serwis"_s);

    // Key 0 names no row, and Usun reports false for it.
    EXPECT_FALSE(k.Usun(&baza, 0));
    EXPECT_TRUE(k.Usun(&baza, id));
    EXPECT_FALSE(k.PobierzWybrany(&baza, &f, QString(), &w));
    // errorText captures the error text raised inside the lambda; updating the deleted tag must
    // raise BladBrakRekordu.
    EXPECT_EQ(trs::test::errorText([&] { k.Aktualizuj(&baza, &kopia); }), TKontroler::BladBrakRekordu.toStdString())
        << "an update of a removed tag";
}

TEST_F(Znacznik, ListFiltersCategoryExactlyAndTheRestByPart)
{
    const int drugi = dodaj(1, 2, u"dwa"_s);
    dodaj(1, 12, u"dwanaście"_s);
    dodaj(1, 5, u"pięć"_s);
    // Category 11 contains "1" as text, so its absence from the first list shows that the category
    // filter is exact and not partial.
    dodaj(11, 2, u"inna kategoria"_s);

    TFiltrZnacznik f;
    f.Kategoria = u"1"_s;
    EXPECT_EQ(opisy(f), (QStringList{u"dwa"_s, u"dwanaście"_s, u"pięć"_s})); // no "Nie wybrano"
    f.Id = QString::number(drugi); // the list never selects by key
    f.NrZnacznika = u"2"_s;          // a part of the number
    // The number filter "2" matches 2 and 12 but not 5, while the Id set above is ignored.
    EXPECT_EQ(opisy(f), (QStringList{u"dwa"_s, u"dwanaście"_s}));
    TFiltrZnacznik g;
    // A description filter matches by part: "kateg" occurs only in the tag of category 11.
    g.OpisZnacznika = u"kateg"_s;
    EXPECT_EQ(opisy(g), (QStringList{u"inna kategoria"_s}));
    // The grid's query holds what the list holds.
    const fbdb::Dataset &d = k.Kwerenda().data();
    // Kwerenda keeps the query of the last list read, so it holds the single row that the filter g
    // matched.
    ASSERT_EQ(d.recordCount(), 1);
    EXPECT_EQ(d.asString(0, u"znacz_opis_znacznika"), u"inna kategoria"_s);
}

TEST_F(Znacznik, LoaderOrdersByNumberAndLeadsWithTheNoTagItem)
{
    // Stored out of order: the loader sorts by number.
    for (int nr = 20; nr >= 1; --nr)
        dodaj(1, nr, nr == 3 ? u"Trzeci"_s : QString());
    // A tag of another category must not appear in the category 1 lists.
    dodaj(2, 1, u"druga kategoria"_s);

    TFiltrZnacznik f;
    f.Kategoria = u"1"_s;
    TListaTekstow lista;
    QList<TPozycjaZnacznika> combo, menu;
    ASSERT_TRUE(k.LadujImageComboBox(&baza, &f, &lista, &combo, &menu));
    // 21 entries come from 20 tags plus the leading no-tag item that every list starts with.
    ASSERT_EQ(combo.size(), 21);
    ASSERT_EQ(menu.size(), 21);
    ASSERT_EQ(lista.size(), 21);
    EXPECT_EQ(lista[0].Tekst, u"Nie wybrano"_s);
    EXPECT_EQ(lista[0].Id, 0);
    EXPECT_EQ(combo[0].Tekst, QString());
    EXPECT_EQ(combo[0].NrObrazka, 0);
    EXPECT_EQ(menu[0].Tekst, u"Brak"_s);
    EXPECT_EQ(menu[0].NrObrazka, 0);
    for (int i = 1; i <= 20; ++i) {
        // The picture number equals the tag number, so entry i holds tag number i; the text list
        // shares keys with the combo list.
        EXPECT_EQ(combo[i].NrObrazka, i);
        EXPECT_EQ(menu[i].NrObrazka, i);
        EXPECT_EQ(lista[i].Id, combo[i].Id);
    }
    // Index 3 is tag number 3 because the leading item takes index 0.
    EXPECT_EQ(menu[3].Tekst, u"Trzeci"_s);
    EXPECT_EQ(lista[3].Tekst, u"Trzeci"_s);

    // A category without tags: only the leading items.
    f.Kategoria = u"9"_s;
    ASSERT_TRUE(k.LadujImageComboBox(&baza, &f, &lista, &combo, &menu));
    EXPECT_EQ(lista.Teksty(), QStringList{u"Nie wybrano"_s});
    ASSERT_EQ(combo.size(), 1);
    ASSERT_EQ(menu.size(), 1);
    EXPECT_EQ(menu[0].Tekst, u"Brak"_s);
    // A null filter makes the loader return false; this overload takes only the text list.
    EXPECT_FALSE(k.LadujImageComboBox(&baza, nullptr, &lista));
}

TEST_F(Znacznik, SeedingJoinsTheSharedTransaction)
{
    // The first pass rolls back and the second commits, so only one of the two tags may survive.
    for (bool zatwierdz : {false, true}) {
        fbdb::Transaction tr(baza.Polaczenie());
        baza.Polaczenie().setSharedTransaction(&tr);
        dodaj(1, 1, zatwierdz ? u"zatwierdzony"_s : u"wycofany"_s);
        // The shared transaction is unset before the commit or rollback, so the connection no
        // longer refers to tr once it ends.
        baza.Polaczenie().setSharedTransaction(nullptr);
        if (zatwierdz)
            tr.commit();
        else
            tr.rollback();
    }
    // Only the committed description remains, so the add ran inside tr instead of committing on
    // its own.
    EXPECT_EQ(opisy(TFiltrZnacznik()), QStringList{u"zatwierdzony"_s});
}

TEST_F(Znacznik, DatabaseErrorsBecomeTheRegistersTexts)
{
    baza.Polaczenie().clearStatementCache();
    // After the table is dropped, every call below fails; expectErrorTexts pairs each call's label
    // with the exact text it must report.
    fbdb::ScriptRunner(baza.Polaczenie()).run(u"DROP TABLE znacznik;"_s);
    TFiltrZnacznik f;
    TZnacznik z;
    z.Id = 1;
    TListaTekstow lista;
    // The add, the update and the delete share this text, while the reads have texts of their own.
    const std::string zapis = "Wystąpił błąd podczas dodawania/edycji/usuwania wartości : .";
    trs::test::expectErrorTexts({
        {"Dodaj", [&] { k.Dodaj(&baza, &z); }, zapis},
        {"Aktualizuj", [&] { k.Aktualizuj(&baza, &z); }, zapis},
        {"Usun", [&] { k.Usun(&baza, 1); }, zapis},
        {"PobierzWybrany", [&] { k.PobierzWybrany(&baza, &f, QString(), &z); }, "Wystąpił błąd podczas pobierania : ."},
        {"PobierzListe", [&] { k.PobierzListe(&baza, &f, &lista); }, "Wystąpił błąd podczas pobierania listy ."},
        {"LadujImageComboBox", [&] { k.LadujImageComboBox(&baza, &f, &lista); }, "Wystąpił błąd podczas pobierania listy ."},
    });
}

TEST(ZnacznikGrid, HiddenKeyNumberPictureAndDescription)
{
    const TUkladGrida g = TZnacznikKontroler().UstawGrida();
    // There are three columns: a hidden key, the number shown from the Liczby image list and not
    // editable, and an editable description 50 wide.
    ASSERT_EQ(g.Kolumny.size(), 3);
    EXPECT_EQ(g.Kolumny[0].Pole, u"znacz_id"_s);
    EXPECT_FALSE(g.Kolumny[0].Widoczna);
    EXPECT_EQ(g.Kolumny[1].Tytul, u"Z"_s);
    EXPECT_EQ(g.Kolumny[1].ListaObrazkow, TKolumnaGrida::Obrazki::Liczby);
    EXPECT_EQ(g.Kolumny[2].Tytul, u"Opis Znacznika"_s);
    EXPECT_EQ(g.Kolumny[2].Szerokosc, 50);
    EXPECT_FALSE(g.Kolumny[1].Edytowalna);
    EXPECT_TRUE(g.Kolumny[2].Edytowalna);
}

} // namespace
