/*
 * Tests TOgolnyKontroler::SprawdzUnikalnyRekord against rows inserted into the schema that
 * EmptySchemaTest provides. The expected counts show how it works. It counts rows of the given
 * table whose column equals the value, ignoring letter case (Polish letters included) and trailing
 * blanks, and leaves out the row whose id is given. It can also narrow the count by firm and by a
 * second column. In the first test the count is also read back from IloscRekordow. Wrong names or
 * ids surface as the edit-error text, and a null database, a null filter or a closed connection
 * give 0.
 */
#include "core/UOgolnyKontroler.h"

#include "tests/fixtures/CoreDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using trs::test::insertRow;

namespace {

class UnikalnyRekord : public trs::test::EmptySchemaTest
{
protected:
    TOgolnyKontroler k;

    // Inserts a user with only the login set and returns the new row's id.
    int uzytkownik(const QString &login) { return insertRow(baza.Polaczenie(), u"uzytkownik"_s, {{u"uz_login"_s, login}}); }
    int pojazd(const QString &numer, int firma, const QString &marka = u"Fiat"_s)
    {
        return insertRow(baza.Polaczenie(), u"samochod"_s,
                         {{u"sam_nr_rejestracyjny"_s, numer}, {u"sam_firma_id"_s, firma}, {u"sam_marka"_s, marka}});
    }
    // Builds a filter on the login column of UZYTKOWNIK for the given id and login, with no firm
    // or second column.
    static TFiltrUnikalnyRekord loginy(const QString &id, const QString &login)
    {
        TFiltrUnikalnyRekord f;
        f.Tabela = u"UZYTKOWNIK"_s;
        f.NazwaPolaId = u"UZ_ID"_s;
        f.WartoscPolaId = id;
        f.NazwaPola1 = u"UZ_LOGIN"_s;
        f.WartoscPola1 = login;
        return f;
    }
};

TEST_F(UnikalnyRekord, LoginsCompareIgnoringTheCaseOfEveryLetterPolishOnesIncluded)
{
    const int ala = uzytkownik(u"Ala"_s);
    uzytkownik(u"Łukasz"_s);
    uzytkownik(u"ąćęłńóśźż"_s);
    // Id "0" matches no saved row, so no row is left out of the count.
    const QString nowy = u"0"_s;
    struct Przypadek
    {
        QString id, login;
        int ile;
    };
    const Przypadek przypadki[] = {
        {nowy, u"Ala"_s, 1},
        {nowy, u"aLA"_s, 1},
        {nowy, u"Ala "_s, 1},                  // trailing blanks never count in SQL comparisons
        {QString::number(ala), u"ALA"_s, 0},  // the edited record is not its own duplicate
        {nowy, u"ŁUKASZ"_s, 1},
        {nowy, u"łukasz"_s, 1},                // Polish capitals fold too
        {nowy, u"ĄĆĘŁŃÓŚŹŻ"_s, 1},
        {nowy, u"Łukąsz"_s, 0},                // "ą" is not "a"
        {nowy, u"acelnoszz"_s, 0},             // nor any Polish letter its Latin one
        {nowy, u"Ala%"_s, 0},                  // no pattern matching
        {nowy, QString(), 3},                  // no value: every other row
        {QString::number(ala), QString(), 2},
    };
    for (const auto &p : przypadki) {
        TFiltrUnikalnyRekord f = loginy(p.id, p.login);
        EXPECT_EQ(k.SprawdzUnikalnyRekord(&baza, &f), p.ile) << p.id.toStdString() << " " << p.login.toStdString();
        EXPECT_EQ(f.IloscRekordow, p.ile);
    }
}

TEST_F(UnikalnyRekord, FirmConditionAndSecondColumnAreOptional)
{
    // The two cars share a number that differs only in letter case, and belong to firms 1 and 2.
    // The rows therefore show the firm filter narrowing the count, and the case-blind match
    // counting both cars when no firm is given.
    pojazd(u"WX 1234"_s, 1, u"Fiat"_s);
    const int drugi = pojazd(u"wx 1234"_s, 2, u"Opel"_s);
    struct Przypadek
    {
        QString id, firma, numer, marka;
        int ile;
    };
    const Przypadek przypadki[] = {
        {u"0"_s, u"1"_s, u"Wx 1234"_s, QString(), 1},
        {u"0"_s, u"3"_s, u"WX 1234"_s, QString(), 0},           // another firm
        {u"0"_s, QString(), u"WX 1234"_s, QString(), 2},        // the whole table
        {QString::number(drugi), QString(), u"WX 1234"_s, QString(), 1},
        {u"0"_s, QString(), u"WX 1234"_s, u"OPEL"_s, 1},
        {u"0"_s, QString(), u"WX 1234"_s, u"Skoda"_s, 0},
        {u"0"_s, u"2"_s, QString(), QString(), 1},
    };
    for (const auto &p : przypadki) {
        TFiltrUnikalnyRekord f;
        f.Tabela = u"SAMOCHOD"_s;
        f.NazwaPolaId = u"SAM_ID"_s;
        f.WartoscPolaId = p.id;
        f.NazwaPolaFirmaId = u"SAM_FIRMA_ID"_s;
        f.WartoscPolaFirmaId = p.firma;
        f.NazwaPola1 = u"SAM_NR_REJESTRACYJNY"_s;
        f.WartoscPola1 = p.numer;
        f.NazwaPola2 = u"SAM_MARKA"_s;
        f.WartoscPola2 = p.marka;
        EXPECT_EQ(k.SprawdzUnikalnyRekord(&baza, &f), p.ile)
            << p.id.toStdString() << "/" << p.firma.toStdString() << "/" << p.numer.toStdString() << "/" << p.marka.toStdString();
    }
}

TEST_F(UnikalnyRekord, WrongNamesAndValuesAreEditErrors)
{
    uzytkownik(u"Ala"_s);
    struct Przypadek
    {
        const char *opis;
        TFiltrUnikalnyRekord filtr;
    };
    // Each bad filter starts from a working login filter with one field changed, so that change
    // alone causes the error.
    auto zmien = [](auto &&f) {
        TFiltrUnikalnyRekord filtr = loginy(u"0"_s, u"Ala"_s);
        f(filtr);
        return filtr;
    };
    const Przypadek przypadki[] = {
        {"unknown table", zmien([](auto &f) { f.Tabela = u"NIE_MA"_s; })},
        {"unknown column", zmien([](auto &f) { f.NazwaPola1 = u"UZ_NIE_MA"_s; })},
        {"empty key", zmien([](auto &f) { f.WartoscPolaId = QString(); })},
        {"key not a number", zmien([](auto &f) { f.WartoscPolaId = u"0 OR 1=1"_s; })},
        {"statement in a name", zmien([](auto &f) { f.Tabela = u"UZYTKOWNIK WHERE 1=1 --"_s; })},
        {"quoted name", zmien([](auto &f) { f.NazwaPola1 = u"\"UZ_LOGIN\""_s; })},
        {"firm column checked when used", zmien([](auto &f) {
             f.NazwaPolaFirmaId = u"a b"_s;
             f.WartoscPolaFirmaId = u"1"_s;
         })},
    };
    for (const auto &p : przypadki) {
        TFiltrUnikalnyRekord f = p.filtr;
        // Every wrong table, column, non-numeric key or name holding blanks, quotes or a statement
        // gives the same edit-error text. The firm column's name is checked only once a firm value
        // is set.
        EXPECT_EQ(trs::test::errorText([&] { k.SprawdzUnikalnyRekord(&baza, &f); }), "Nastąpił błąd edycji danych") << p.opis;
    }

    TFiltrUnikalnyRekord f = loginy(u"0"_s, u"Ala"_s);
    // A null database or a null filter returns 0 instead of throwing.
    EXPECT_EQ(k.SprawdzUnikalnyRekord(nullptr, &f), 0);
    EXPECT_EQ(k.SprawdzUnikalnyRekord(&baza, nullptr), 0);
    // Closed only after the error rows, since the connection stays closed for the rest of the
    // test. A closed connection also yields 0.
    baza.Polaczenie().close();
    EXPECT_EQ(k.SprawdzUnikalnyRekord(&baza, &f), 0);
}

} // namespace
