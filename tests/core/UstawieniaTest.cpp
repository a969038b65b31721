/*
 * Tests TUstawieniaKontroler against an empty schema, with one controller per test that the
 * fixture uses to add the program's settings row. The tests check that the four rates survive a
 * write and read at four decimals, and that the program row is found only while exactly one row
 * carries its text key. They also check that errors after the table is dropped come back as fixed
 * texts, and that the grid starts with the row number and the id column.
 */
#include "core/UUstawieniaKontroler.h"

#include "platform/db/Script.h"
#include "tests/fixtures/CoreDatabase.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Dereferences the parse result, so each literal passed here must be one that Money::parse
// accepts.
Money kwota(const char *tekst)
{
    return *Money::parse(QString::fromLatin1(tekst));
}

class Ustawienia : public trs::test::EmptySchemaTest
{
protected:
    // One controller serves every call of a test, so any state it keeps between calls is shared
    // across them.
    TUstawieniaKontroler k;

    // The row the first start writes.
    int dodajProgramu()
    {
        TUstawienia u;
        u.IdTekstowy = TUstawieniaKontroler::IdUstawienProgramu;
        u.StawkaSamochodDo900 = kwota("0.5214");
        u.StawkaSamochodOd900 = kwota("0.8358");
        u.StawkaMotocykl = kwota("0.2302");
        u.StawkaMotorower = kwota("0.1382");
        // Returns the id Dodaj gives the new row; the tests take a value above 0 as success.
        return k.Dodaj(&baza, &u);
    }
};

TEST_F(Ustawienia, RatesRoundTripAtFourDecimals)
{
    const int id = dodajProgramu();
    ASSERT_GT(id, 0);
    TUstawienia u;
    ASSERT_TRUE(k.PobierzUstawieniaProgramu(&baza, &u));
    EXPECT_EQ(u.Id, id);
    EXPECT_EQ(u.StawkaSamochodDo900, kwota("0.5214"));
    EXPECT_EQ(u.StawkaSamochodOd900, kwota("0.8358"));
    EXPECT_EQ(u.StawkaMotocykl, kwota("0.2302"));
    EXPECT_EQ(u.StawkaMotorower, kwota("0.1382"));
    EXPECT_EQ(u.Aktywny, 1);

    u.NazwaSkorkiBaza = u"Obsidian"_s;
    u.IdUzytkownikaSkorki = 3;
    // Edge values that must all come back equal: the smallest four-decimal step, a large value
    // with eight integer digits, a default Money and a negative rate.
    u.StawkaSamochodDo900 = kwota("0.0001");
    u.StawkaSamochodOd900 = kwota("12345678.9999");
    u.StawkaMotocykl = Money();
    u.StawkaMotorower = kwota("-0.5");
    ASSERT_TRUE(k.Aktualizuj(&baza, &u));
    TUstawienia w;
    ASSERT_TRUE(k.PobierzUstawieniaProgramu(&baza, &w));
    EXPECT_EQ(w.NazwaSkorkiBaza, u"Obsidian"_s);
    EXPECT_EQ(w.IdUzytkownikaSkorki, 3);
    EXPECT_EQ(w.StawkaSamochodDo900, kwota("0.0001"));
    EXPECT_EQ(w.StawkaSamochodOd900, kwota("12345678.9999"));
    EXPECT_EQ(w.StawkaMotocykl, Money());
    EXPECT_EQ(w.StawkaMotorower, kwota("-0.5"));
    EXPECT_EQ(w.IdTekstowy, TUstawieniaKontroler::IdUstawienProgramu);

    EXPECT_TRUE(k.Usun(&baza, id));
    // After Usun the same row no longer exists, and Aktualizuj reports BladBrakRekordu as an error
    // text rather than a false result.
    EXPECT_EQ(trs::test::errorText([&] { k.Aktualizuj(&baza, &w); }), TKontroler::BladBrakRekordu.toStdString())
        << "an update of a removed row";
}

TEST_F(Ustawienia, ProgramRowIsFoundOnlyWhenItIsTheOnlyOne)
{
    TUstawienia u;
    u.NazwaSkorki = u"nietknięte"_s;
    // No rows yet, so the lookup fails; the check at 88 shows that a failed lookup leaves the
    // object's fields untouched.
    EXPECT_FALSE(k.PobierzUstawieniaProgramu(&baza, &u));

    TUstawienia inny;
    inny.IdTekstowy = u"INNE"_s;
    k.Dodaj(&baza, &inny);
    dodajProgramu();
    ASSERT_TRUE(k.PobierzUstawieniaProgramu(&baza, &u));
    EXPECT_EQ(u.IdTekstowy, TUstawieniaKontroler::IdUstawienProgramu);

    // A second row with the program key makes the lookup fail again, even though one such row
    // already exists.
    dodajProgramu();
    u.NazwaSkorki = u"nietknięte"_s;
    EXPECT_FALSE(k.PobierzUstawieniaProgramu(&baza, &u));
    EXPECT_EQ(u.NazwaSkorki, u"nietknięte"_s);

    // The list carries each row's text key; it never selects by the key.
    TFiltrUstawienia f;
    // u.Id still holds the id of the program row found at 82, yet all three rows are listed, in
    // insertion order.
    f.Id = QString::number(u.Id);
    TListaTekstow lista;
    ASSERT_TRUE(k.PobierzListe(&baza, &f, &lista));
    EXPECT_EQ(lista.Teksty(), (QStringList{u"INNE"_s, u"USTAWIENIAPROGRAMU"_s, u"USTAWIENIAPROGRAMU"_s}));
}

TEST_F(Ustawienia, DatabaseErrorsBecomeTheRegistersTexts)
{
    baza.Polaczenie().clearStatementCache();
    fbdb::ScriptRunner(baza.Polaczenie()).run(u"DROP TABLE ustawienia;"_s);
    // The three read/write calls share this text with an empty value part, while the list read has
    // its own.
    const std::string zapis = "Wystąpił błąd podczas dodawania/edycji/usuwania wartości : .";
    TUstawienia u;
    u.Id = 1;
    TFiltrUstawienia f;
    trs::test::expectErrorTexts({
        {"Dodaj", [&] { k.Dodaj(&baza, &u); }, zapis},
        {"Aktualizuj", [&] { k.Aktualizuj(&baza, &u); }, zapis},
        {"PobierzWybrany", [&] { k.PobierzUstawieniaProgramu(&baza, &u); }, zapis},
        {"PobierzListe", [&] { k.PobierzListe(&baza, &f); }, "Wystąpił błąd podczas pobierania listy ."},
    });
}

TEST(UstawieniaGrid, RowNumberThenOneColumnPerProperty)
{
    // A fresh controller with no database builds the grid, so the layout depends on no stored
    // data.
    const TUkladGrida g = TUstawieniaKontroler().UstawGrida();
    EXPECT_TRUE(g.NumerWiersza);
    ASSERT_FALSE(g.Kolumny.isEmpty());
    EXPECT_EQ(g.Kolumny.first().Pole, u"ustaw_id"_s);
    EXPECT_EQ(g.Kolumny.first().Tytul, u"Id"_s);
    EXPECT_EQ(g.Kolumny.last().Pole, u"ustaw_id_tekstowy"_s);
    EXPECT_EQ(g.Kolumny.last().Tytul, u"IdTekstowy"_s);
}

} // namespace
