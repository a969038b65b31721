/*
 * Tests TStawkaVatKontroler on an empty schema. Rates are stored as Money with four decimals, so a
 * raw 2300 means 0,23. The tests cover the values a new rate gets, list filters that match part of
 * a column's text, the combo-box helpers, the error texts for text that is too long and for a
 * table with a missing column, and the grid layout. A second fixture, on an upgraded database,
 * checks the link between bills and rates: a rate that a bill names cannot be deleted, and the
 * upgrade from version 21 sets up that link for bills stored earlier without refusing bills whose
 * rate is gone.
 */
#include "core/UStawkaVatKontroler.h"

#include "platform/db/Script.h"
#include "tests/fixtures/CoreDatabase.h"

#include <gtest/gtest.h>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

class StawkiVat : public trs::test::EmptySchemaTest
{
protected:
    TStawkaVatKontroler k;

    // wartosc is the raw Money value in ten-thousandths. The validity dates are fixed so the
    // read-back can compare them exactly. Returns the new key.
    int dodaj(qint64 wartosc, const QString &nazwa, const QString &opis = QString(), int aktywna = 1)
    {
        TStawkaVat s;
        s.Wartosc = Money::fromRaw(wartosc);
        s.Nazwa = nazwa;
        s.Opis = opis;
        s.Aktywna = aktywna;
        s.DataOd = QDateTime(QDate(2007, 1, 1), QTime(0, 0));
        s.DataDo = QDateTime(QDate(2100, 1, 1), QTime(0, 0));
        return k.Dodaj(&baza, &s);
    }
    // Reads every row that matches the filter into an object list only, with no text list.
    QList<TStawkaVat> lista(const TFiltrStawkaVat &f = {})
    {
        QList<TStawkaVat> l;
        k.PobierzListe(&baza, &f, nullptr, &l);
        return l;
    }
};

TEST_F(StawkiVat, RatesRoundTripAtFourDecimals)
{
    // Confirms the raw unit: "0,23" parses to 2300 raw.
    EXPECT_EQ(Money::parse(u"0,23"_s), Money::fromRaw(2300));
    struct Przypadek
    {
        qint64 wartosc; // ten-thousandths
        const char *nazwa, *opis;
    };
    // Three rates share the value 0 under different names. A raw value of 1 is the smallest step,
    // and 123456 is the largest value here. Each must read back exactly.
    const Przypadek przypadki[] = {
        {2300, "23%", "Stawka podstawowa"}, {800, "8%", "Stawka zmniejszona"}, {0, "0%", "Stawka zerowa"},
        {0, "ZW", "Zwolnione"},           {0, "NP", "Nie podlega"},         {550, "5,5%", "pół procenta więcej"},
        {1, "0,01%", "najmniejsza"},      {123456, "1234,56%", "duża"},
    };
    for (const Przypadek &p : przypadki)
        ASSERT_GT(dodaj(p.wartosc, QString::fromUtf8(p.nazwa), QString::fromUtf8(p.opis)), 0) << p.nazwa;

    const QList<TStawkaVat> l = lista();
    ASSERT_EQ(l.size(), std::size(przypadki));
    for (const Przypadek &p : przypadki) {
        // Each case is looked up by its name, so this check does not depend on list order.
        const auto s = std::find_if(l.begin(), l.end(),
                                    [&](const TStawkaVat &s) { return s.Nazwa == QString::fromUtf8(p.nazwa); });
        ASSERT_NE(s, l.end()) << p.nazwa;
        EXPECT_EQ(s->Wartosc, Money::fromRaw(p.wartosc)) << p.nazwa;
        EXPECT_EQ(s->Opis.toStdString(), p.opis);
        EXPECT_EQ(s->DataOd, QDateTime(QDate(2007, 1, 1), QTime(0, 0)));
        EXPECT_EQ(s->DataDo, QDateTime(QDate(2100, 1, 1), QTime(0, 0)));
        EXPECT_EQ(s->Aktywna, 1);
    }

    // One rate read and written back keeps its value.
    TFiltrStawkaVat f;
    // Names the 5,5% rate. The single read must find exactly that one row, and after the update
    // the value is still 550.
    f.Nazwa = u"5,5%"_s;
    TStawkaVat s;
    ASSERT_TRUE(k.PobierzWybrany(&baza, &f, QString(), &s));
    s.Opis = u"zmieniona"_s;
    EXPECT_TRUE(k.Aktualizuj(&baza, &s));
    TStawkaVat t;
    ASSERT_TRUE(k.PobierzWybrany(&baza, &f, QString(), &t));
    EXPECT_EQ(t.Wartosc, Money::fromRaw(550));
    EXPECT_EQ(t.Opis, u"zmieniona"_s);
}

// A rate saved untouched reads back with value 0, empty texts, Aktywna 0, and both dates at
// today's midnight.
TEST_F(StawkiVat, NewRateSavedUnchangedIsZeroInactiveAndValidToday)
{
    TStawkaVat s;
    ASSERT_GT(k.Dodaj(&baza, &s), 0);
    const QList<TStawkaVat> l = lista();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].Wartosc, Money());
    EXPECT_TRUE(l[0].Nazwa.isEmpty() && l[0].Opis.isEmpty());
    EXPECT_EQ(l[0].DataOd, QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(l[0].DataDo, QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(l[0].Aktywna, 0);
}

TEST_F(StawkiVat, ListFiltersMatchPartsOfTheColumnsText)
{
    const int pierwsza = dodaj(2300, u"23%"_s, u"Stawka podstawowa"_s);
    dodaj(800, u"8%"_s, u"Stawka zmniejszona"_s, 0);
    dodaj(0, u"ZW"_s, u"Zwolnione"_s);
    // Aktywna 10 still contains the digit 1, so the "1" filter matches it along with the two 1s
    // but not the 0.
    dodaj(0, u"NP"_s, u"Nie podlega"_s, 10);

    struct Przypadek
    {
        const char *opis;
        std::function<void(TFiltrStawkaVat &)> ustaw;
        QStringList nazwy;
    };
    // Filters match part of the column's text. "0.23" matches only the 23% rate's value. "W"
    // matches only "ZW", and the key in f.Id is ignored in a list.
    const Przypadek przypadki[] = {
        {"no condition", [](TFiltrStawkaVat &) {}, {u"23%"_s, u"8%"_s, u"ZW"_s, u"NP"_s}},
        {"the digit 1 in the flag", [](TFiltrStawkaVat &f) { f.Aktywna = u"1"_s; }, {u"23%"_s, u"ZW"_s, u"NP"_s}},
        {"part of the value's text", [](TFiltrStawkaVat &f) { f.Wartosc = u"0.23"_s; }, {u"23%"_s}},
        {"part of a description", [](TFiltrStawkaVat &f) { f.Opis = u"Stawka"_s; }, {u"23%"_s, u"8%"_s}},
        {"the key does not select in a list",
         [pierwsza](TFiltrStawkaVat &f) { f.Id = QString::number(pierwsza); f.Nazwa = u"W"_s; }, {u"ZW"_s}},
    };
    for (const Przypadek &p : przypadki) {
        TFiltrStawkaVat f;
        p.ustaw(f);
        TListaTekstow teksty;
        QList<TStawkaVat> obiekty;
        // No placeholder is added here. Each text entry carries the same key as the object at the
        // same position.
        ASSERT_TRUE(k.PobierzListe(&baza, &f, &teksty, &obiekty));
        // No "Nie wybrano"; the rows in the order stored.
        EXPECT_EQ(teksty.Teksty().join(u'|').toStdString(), p.nazwy.join(u'|').toStdString()) << p.opis;
        ASSERT_EQ(obiekty.size(), teksty.size());
        for (qsizetype i = 0; i < obiekty.size(); ++i)
            EXPECT_EQ(teksty[i].Id, obiekty[i].Id);
    }
}

TEST_F(StawkiVat, ComboItemsAndTheirLookup)
{
    dodaj(2300, u"23%"_s);
    dodaj(800, u"8%"_s);
    const QList<TStawkaVat> l = lista();
    TListaTekstow combo;
    // The old entry must disappear: filling the combo replaces its contents.
    combo.Dodaj(u"stara"_s, 99);
    TStawkaVatKontroler().WyswietlComboBoxStawkaVat(l, combo);
    EXPECT_EQ(combo.Teksty().join(u'|').toStdString(), "23%|8%");
    // The index is the position in the given list. A key that is not in the list gives -1.
    EXPECT_EQ(TStawkaVatKontroler().DajIndexListyStawkaVat(l[1].Id, l), 1);
    EXPECT_EQ(combo[1].Id, l[1].Id);
    EXPECT_EQ(TStawkaVatKontroler().DajIndexListyStawkaVat(999, l), -1);
}

TEST_F(StawkiVat, RefusedWritesAndReadErrors)
{
    // A name of 21 characters and a description of 51 are both refused with the too-long text, and
    // the empty list shows nothing was stored.
    EXPECT_EQ(trs::test::errorText([&] { dodaj(0, QString(21, u'x')); }),
              "Wystąpił błąd podczas dodawania/edycji/usuwania wartości : .\n\r"
              "Wprowadzony tekst jest dłuższy, niż pozwala na to pole w bazie danych.");
    EXPECT_EQ(trs::test::errorText([&] { dodaj(0, u"x"_s, QString(51, u'y')); }),
              "Wystąpił błąd podczas dodawania/edycji/usuwania wartości : .\n\r"
              "Wprowadzony tekst jest dłuższy, niż pozwala na to pole w bazie danych.");
    EXPECT_TRUE(lista().isEmpty());

    const int id = dodaj(2300, u"23%"_s);
    // Keys 0 and -1 give false and leave the stored rate in place.
    EXPECT_FALSE(k.Usun(&baza, 0));
    EXPECT_FALSE(k.Usun(&baza, -1));
    EXPECT_EQ(lista().size(), 1);
    EXPECT_TRUE(k.Usun(&baza, id));
    EXPECT_TRUE(lista().isEmpty());

    // Dropping a column the reads use makes them fail. Clearing the statement cache makes the next
    // reads prepare against the changed table, and the list and the single read then both throw
    // the same text.
    fbdb::ScriptRunner(baza.Polaczenie()).run(u"ALTER TABLE stawkavat DROP vat_aktywna;"_s);
    baza.Polaczenie().clearStatementCache();
    const std::string tekst = "Wystąpił błąd podczas dodawania/edycji/usuwania wartości : .";
    TFiltrStawkaVat f;
    TStawkaVat s;
    EXPECT_EQ(trs::test::errorText([&] { k.PobierzListe(&baza, &f); }), tekst);
    EXPECT_EQ(trs::test::errorText([&] { k.PobierzWybrany(&baza, &f, QString(), &s); }), tekst);
}

// Every column of the grid layout must name a field of the list query. Row numbers are switched
// on.
TEST_F(StawkiVat, GridShowsFieldsOfTheList)
{
    dodaj(2300, u"23%"_s);
    TFiltrStawkaVat f;
    k.PobierzListe(&baza, &f);
    const TUkladGrida u = TStawkaVatKontroler::UstawGrida();
    EXPECT_TRUE(u.NumerWiersza);
    for (const TKolumnaGrida &kol : u.Kolumny)
        EXPECT_GE(k.Kwerenda().data().fieldIndex(kol.Pole), 0) << kol.Pole.toStdString();
}

} // namespace

#include "core/UDsManager.h"
#include "core/UWersjaBazyHelper.h"

namespace {

using trs::test::insertRow;
using trs::test::scalar;

// Rates that bills use on the upgraded database.
class StawkiVatRachunkow : public trs::test::UpgradedDatabaseTest
{
protected:
    fbdb::Connection &c() { return baza.Polaczenie(); }
    // The script runner needs each statement ended, so a semicolon is appended.
    void wykonaj(const QString &sql) { trs::test::runScript(baza, sql + u';'); }
    // Adds an active 8% rate and returns its key.
    int stawka()
    {
        TStawkaVat s;
        s.Wartosc = Money::fromRaw(800);
        s.Nazwa = u"8%"_s;
        s.Aktywna = 1;
        return k.Dodaj(&baza, &s);
    }
    // A stored bill naming the rate, with its own copy of the rate's name and value.
    int rachunek(int AStawka)
    {
        // The vehicle is inserted on first use and reused by every later bill in the test.
        if (!m_pojazd)
            m_pojazd = insertRow(c(), u"samochod"_s, {{u"sam_nr_rejestracyjny"_s, u"KR 151"_s}});
        // Stores the rate's key next to its own copy of the rate's name and value.
        return insertRow(c(), u"rachunek"_s,
                         {{u"rach_pojazd_id"_s, m_pojazd}, {u"rach_stawka_vat_id"_s, AStawka},
                          {u"rach_stawka_vat_nazwa"_s, u"8%"_s},
                          {u"rach_stawka_vat_wartosc"_s, QVariant::fromValue(Money::fromRaw(800))}});
    }
    bool istnieje(int AStawka)
    {
        return scalar(c(), u"SELECT COUNT(*) FROM stawkavat WHERE vat_id = %1"_s.arg(AStawka)).toInt() == 1;
    }
    // The rate's key, name and value as the bill keeps them.
    QString zRachunku(int ARachunek)
    {
        // Joins key, name and value into one string, so one comparison shows that none of them
        // changed.
        return scalar(c(), u"SELECT rach_stawka_vat_id || ' ' || rach_stawka_vat_nazwa || ' ' || rach_stawka_vat_wartosc"
                           " FROM rachunek WHERE rach_id = %1"_s.arg(ARachunek))
            .toString();
    }

    TStawkaVatKontroler k;
    // The expected text for a refused delete of a linked rate: the write-error template with an
    // empty message, then the foreign-key second line.
    const std::string Powiazany =
        (TDsManager::SzablonBleduZapisu.arg(QString()) + u"\n\r"_s + TDsManager::DrugaLiniaKluczObcy).toStdString();

private:
    // 0 means no vehicle has been inserted yet.
    int m_pojazd = 0;
};

TEST_F(StawkiVatRachunkow, ARateABillUsesStays)
{
    const int id = stawka();
    const int r = rachunek(id);
    const QString zapisany = zRachunku(r);

    // While a bill names the rate, the delete is refused, the rate stays, and the bill's copy is
    // unchanged.
    EXPECT_EQ(trs::test::errorText([&] { k.Usun(&baza, id); }), Powiazany);
    EXPECT_TRUE(istnieje(id));
    EXPECT_EQ(zRachunku(r), zapisany);

    // Once the bill names another rate, or none, the rate may go.
    wykonaj(u"UPDATE rachunek SET rach_stawka_vat_id = 0 WHERE rach_id = %1"_s.arg(r));
    EXPECT_TRUE(k.Usun(&baza, id));
    EXPECT_FALSE(istnieje(id));
    // A bill cannot name a rate that is not there.
    EXPECT_THROW(rachunek(id), std::exception);
}

// Bills stored before the link existed get it at the upgrade; a bill naming a
// rate that is gone does not stop the upgrade and keeps its own copy.
TEST_F(StawkiVatRachunkow, BillsStoredBeforeTheLinkGetItAtTheUpgrade)
{
    // Dropping the trigger and the link table brings back the state before the link. That lets a
    // bill name a rate that does not exist (id + 100).
    wykonaj(u"DROP TRIGGER AIUD_RACHUNEK_STAWKAVAT"_s);
    wykonaj(u"DROP TABLE powiazanie_stawkavat"_s);
    const int id = stawka();
    const int r = rachunek(id);
    const int bezStawki = rachunek(id + 100);
    const QString zapisany = zRachunku(r), bezStawkiZapisany = zRachunku(bezStawki);

    // Setting the version back to 21 makes SprawdzWersjeBazy run the later upgrades. The empty
    // error text shows the bill with the missing rate did not stop them.
    wykonaj(u"UPDATE wersjabazy SET wer_numer_aktualny = 21"_s);
    ASSERT_EQ(trs::test::errorText([&] { TWersjaBazyHelper().SprawdzWersjeBazy(&baza); }), std::string());
    EXPECT_EQ(TWersjaBazyHelper::OdczytajWersje(&baza), TWersjaBazyHelper::WersjaProgramu);

    // After the upgrade the bill made before it blocks the delete just as a new one would.
    EXPECT_EQ(trs::test::errorText([&] { k.Usun(&baza, id); }), Powiazany);
    EXPECT_TRUE(istnieje(id));
    EXPECT_EQ(zRachunku(r), zapisany);
    EXPECT_EQ(zRachunku(bezStawki), bezStawkiZapisany);
    // The bill whose rate is gone is saved again as it is; a change names a rate that exists.
    wykonaj(u"UPDATE rachunek SET rach_ilosc = 2 WHERE rach_id = %1"_s.arg(bezStawki));
    EXPECT_EQ(zRachunku(bezStawki), bezStawkiZapisany);
    EXPECT_THROW(wykonaj(u"UPDATE rachunek SET rach_stawka_vat_id = %1 WHERE rach_id = %2"_s.arg(id + 200).arg(bezStawki)),
                 std::exception);
    EXPECT_THROW(wykonaj(u"UPDATE rachunek SET rach_stawka_vat_id = %1 WHERE rach_id = %2"_s.arg(id + 200).arg(r)),
                 std::exception);
}

} // namespace
