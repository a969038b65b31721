// What the four registers of the mileage log share: each lists only the
// working firm's rows, with its own text in text lists, compares its text
// filter its own way, and lists every field its grids show.

#include "mileage/UCelWyjazduKontroler.h"
#include "mileage/UPracownikKontroler.h"
#include "mileage/USamochodKontroler.h"
#include "mileage/UTrasaKontroler.h"

#include "tests/fixtures/CoreDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// How each register is driven by the tests below: a record of a firm whose
// text property holds `t`, the filter on that property, the line of a text list.
template<class K>
struct Rejestr;

template<>
struct Rejestr<TPracownikKontroler>
{
    // Like tells whether the text filter matches a part of the text, NieWybrano whether the text
    // list starts with the none row, Zastepczy whether the object list starts with a placeholder
    // record; employees filter by the whole text and have the none row but no placeholder.
    static constexpr bool Like = false, NieWybrano = true, Zastepczy = false;
    static TPracownik Nowy(const QString &t)
    {
        TPracownik p;
        p.Imie = u"Jan"_s;
        p.Nazwisko = t;
        return p;
    }
    static void Filtruj(TFiltrPracownik &f, const QString &t) { f.Nazwisko = t; }
    static QString Linia(const QString &t) { return u"Jan "_s + t; }
    // One grid layout for employees; vehicles list two, and every column of each must exist in the
    // list query.
    static QList<TUkladGrida> Uklady() { return {TPracownikKontroler::UstawGrida()}; }
};

template<>
struct Rejestr<TSamochodKontroler>
{
    // Vehicles have both the none text row and a placeholder object, so their text list and object
    // list line up index for index.
    static constexpr bool Like = false, NieWybrano = true, Zastepczy = true;
    static TSamochod Nowy(const QString &t)
    {
        TSamochod s;
        s.Marka = t;
        s.Model = u"Panda"_s;
        s.NrRejestracyjny = u"NR "_s + t;
        s.Pojemnosc = 1100;
        return s;
    }
    static void Filtruj(TFiltrSamochod &f, const QString &t) { f.Marka = t; }
    // Brand, model and registration, each followed by a blank: for "Kraków" the line reads "Kraków
    // Panda NR Kraków ".
    static QString Linia(const QString &t) { return t + u" Panda NR "_s + t + u' '; }
    static QList<TUkladGrida> Uklady() { return {TSamochodKontroler::UstawGrida(), TSamochodKontroler::UstawGridaSkroconego()}; }
};

template<>
struct Rejestr<TTrasaKontroler>
{
    // Trips filter by part of the text and add nothing before their rows in either list.
    static constexpr bool Like = true, NieWybrano = false, Zastepczy = false;
    static TTrasa Nowy(const QString &t)
    {
        TTrasa r;
        r.Skad = t;
        r.Kilometry = Money::fromInt(12);
        return r;
    }
    static void Filtruj(TFiltrTrasa &f, const QString &t) { f.Skad = t; }
    static QString Linia(const QString &t) { return t + u' '; } // start and destination, the latter empty
    static QList<TUkladGrida> Uklady() { return {TTrasaKontroler::UstawGrida()}; }
};

template<>
struct Rejestr<TCelWyjazduKontroler>
{
    // Trip purposes filter by part of the text and have the none row in text lists, but no
    // placeholder object.
    static constexpr bool Like = true, NieWybrano = true, Zastepczy = false;
    static TCelWyjazdu Nowy(const QString &t)
    {
        TCelWyjazdu c;
        c.Opis = t;
        return c;
    }
    static void Filtruj(TFiltrCelWyjazdu &f, const QString &t) { f.Opis = t; }
    static QString Linia(const QString &t) { return t; }
    static QList<TUkladGrida> Uklady() { return {TCelWyjazduKontroler::UstawGrida()}; }
};

// A typed fixture run once for each register in Rejestry; R and F are the controller's record and
// filter types, and T is its entry in the Rejestr table above.
template<class K>
class RejestrKilometrowki : public trs::test::EmptySchemaTest
{
protected:
    using R = typename K::Rekord;
    using F = typename K::Filtr;
    using T = Rejestr<K>;

    K k;

    int dodaj(const QString &t, int firma)
    {
        R r = T::Nowy(t);
        // OpisRejestru supplies member pointers, so one fixture sets the firm key on whichever
        // record type the register uses.
        r.*k.OpisRejestru().FirmaId = firma;
        const int id = k.Dodaj(&baza, &r);
        EXPECT_GT(id, 0) << t.toStdString();
        return id;
    }
    // The list of the firm, filtered by `tekst` when given.
    F filtr(int firma, const QString &tekst = QString())
    {
        F f;
        // The firm goes into the filter as text. The text filter is added only when tekst is
        // non-empty, so filtr(firma) alone lists the firm's whole register.
        f.*k.OpisRejestru().FiltrFirmaId = QString::number(firma);
        if (!tekst.isEmpty())
            T::Filtruj(f, tekst);
        return f;
    }
};

using Rejestry = ::testing::Types<TPracownikKontroler, TSamochodKontroler, TTrasaKontroler, TCelWyjazduKontroler>;
// Instantiates every test below once per controller in Rejestry.
TYPED_TEST_SUITE(RejestrKilometrowki, Rejestry);

TYPED_TEST(RejestrKilometrowki, ListsHoldOnlyTheWorkingFirmsRows)
{
    using T = typename TestFixture::T;
    const int lodz = this->dodaj(u"Łódź-Kutno"_s, 1);
    const int gdansk = this->dodaj(u"Gdańsk"_s, 2);
    const int krakow = this->dodaj(u"Kraków"_s, 1);

    struct Przypadek
    {
        int firma;
        QList<std::pair<QString, int>> wiersze; // text and key of each row listed
    };
    const Przypadek przypadki[] = {
        {1, {{u"Łódź-Kutno"_s, lodz}, {u"Kraków"_s, krakow}}},
        {2, {{u"Gdańsk"_s, gdansk}}},
        {3, {}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.firma);
        const auto f = this->filtr(p.firma);
        TListaTekstow teksty;
        QList<typename TestFixture::R> obiekty;
        ASSERT_TRUE(this->k.PobierzListe(&this->baza, &f, &teksty, &obiekty));
        // Kwerenda keeps the query of the last PobierzListe, so its record count is the rows the
        // database returned, without the none row or a placeholder; firm 3 has none.
        EXPECT_EQ(this->k.Kwerenda().data().recordCount(), p.wiersze.size());

        TListaTekstow oczekiwane;
        if (T::NieWybrano)
            oczekiwane.Dodaj(TListaTekstow::NieWybrano, 0);
        for (const auto &[tekst, id] : p.wiersze)
            oczekiwane.Dodaj(T::Linia(tekst), id);
        EXPECT_EQ(teksty.Teksty().join(u'|').toStdString(), oczekiwane.Teksty().join(u'|').toStdString());
        // The object list holds the same rows; a placeholder record comes first where the register has one.
        ASSERT_EQ(obiekty.size(), p.wiersze.size() + (T::Zastepczy ? 1 : 0));
        for (qsizetype i = 0; i < obiekty.size(); ++i) {
            const int id = obiekty[i].*this->k.OpisRejestru().Id;
            // With a placeholder the object at i is row i - 1. For vehicles of firm 1 the objects
            // are [placeholder, Łódź-Kutno, Kraków], mapping to rows -1, 0 and 1, and row -1
            // expects key 0.
            const qsizetype wiersz = i - (T::Zastepczy ? 1 : 0);
            EXPECT_EQ(id, wiersz < 0 ? 0 : p.wiersze[wiersz].second);
            // The text carrying the same key is one further on only where the text list has a none
            // row but the objects have no placeholder, that is employees and trip purposes; for
            // vehicles and trips the two lists already line up.
            EXPECT_EQ(teksty[i + (T::NieWybrano && !T::Zastepczy ? 1 : 0)].Id, id);
        }
    }
}

TYPED_TEST(RejestrKilometrowki, TextFilterMatchesPartsOnlyWhereTheRegisterSearchesByPart)
{
    using T = typename TestFixture::T;
    this->dodaj(u"Łódź-Kutno"_s, 1);
    // The same text plus a suffix in firm 2, so even part-matching registers must count only firm
    // 1's row for the whole text.
    this->dodaj(u"Łódź-Kutno"_s + u" 2"_s, 2);
    this->dodaj(u"Kraków"_s, 1);
    struct Przypadek
    {
        QString tekst;
        int ile;
    };
    // "ódź" lies inside "Łódź-Kutno", so it counts 1 only where the register matches by part; the
    // lower-case whole text counts 0 in all four registers.
    const Przypadek przypadki[] = {
        {u"Łódź-Kutno"_s, 1}, // the whole text, of this firm only
        {u"ódź"_s, T::Like ? 1 : 0},
        {u"łódź-kutno"_s, 0}, // letter case counts
        {u"Gdańsk"_s, 0},
    };
    for (const Przypadek &p : przypadki) {
        const auto f = this->filtr(1, p.tekst);
        ASSERT_TRUE(this->k.PobierzListe(&this->baza, &f));
        EXPECT_EQ(this->k.Kwerenda().data().recordCount(), p.ile) << p.tekst.toStdString();
    }
}

TYPED_TEST(RejestrKilometrowki, TheListHasEveryFieldItsGridsShow)
{
    this->dodaj(u"Kraków"_s, 1);
    const auto f = this->filtr(1);
    ASSERT_TRUE(this->k.PobierzListe(&this->baza, &f));
    // Each grid layout of the register, two for vehicles; a fieldIndex of -1 would be a grid
    // column that the list query does not return.
    for (const TUkladGrida &u : TestFixture::T::Uklady())
        for (const TKolumnaGrida &kol : u.Kolumny)
            EXPECT_GE(this->k.Kwerenda().data().fieldIndex(kol.Pole), 0) << kol.Pole.toStdString();
}

} // namespace
