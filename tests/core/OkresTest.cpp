/*
 * Tests TOkresKontroler: monthly periods are generated per firm from 2010 through the year after
 * today, with the years within two of today active. The tests also cover topping up without
 * repeats, setting the active flag, lookup by date and by year, year lists, error texts, and
 * joining a shared transaction. The fixture `Okresy` holds one controller and helpers that list
 * one firm's periods and index them by year * 100 + month. A fixed `Dzis` keeps the window the
 * same on every run. The last test uses a second data manager on another thread as a competing
 * station.
 */
#include "core/UFirmaKontroler.h"
#include "core/UGlobalnyHelper.h"
#include "core/UOkresKontroler.h"
#include "core/UStawkaVatKontroler.h"

#include "platform/db/Script.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/CoreDatabase.h"

#include <gtest/gtest.h>
#include <QMap>
#include <QSet>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// With this date the generation runs 2010 to 2027, and the years 2024 to 2028 count as active.
// Only 2024 to 2027 exist, so only those come out active.
const QDate Dzis(2026, 3, 15); // "today" of the generation tests

class Okresy : public trs::test::EmptySchemaTest
{
protected:
    TOkresKontroler k;

    // FirmaId is passed as text. A null `aktywny` leaves the flag out of the filter, so every
    // period of the firm is listed.
    QList<TOkres> okresy(int firma, const QString &aktywny = QString())
    {
        TFiltrOkres f;
        f.FirmaId = QString::number(firma);
        f.Aktywny = aktywny;
        QList<TOkres> l;
        k.PobierzListe(&baza, &f, nullptr, &l);
        return l;
    }
    // Periods by year * 100 + month; a second period of a month fails the test.
    QMap<int, TOkres> wgMiesiecy(int firma)
    {
        QMap<int, TOkres> m;
        for (const TOkres &o : okresy(firma)) {
            EXPECT_FALSE(m.contains(o.Rok * 100 + o.Miesiac)) << o.Nazwa.toStdString() << " twice";
            m.insert(o.Rok * 100 + o.Miesiac, o);
        }
        return m;
    }
};

TEST_F(Okresy, FirmGetsEveryMonthFrom2010ToNextYearActiveAroundToday)
{
    // Firm 7 has no firm row of its own; the generation is expected to work on the key alone.
    ASSERT_TRUE(k.GenerujOkresyDlaFirmy(&baza, 7, Dzis));
    const QMap<int, TOkres> m = wgMiesiecy(7);
    // 2010 to 2027 is 18 years of 12 months, 216 periods.
    EXPECT_EQ(m.size(), (2027 - 2010 + 1) * 12);
    for (int rok = 2010; rok <= 2027; ++rok)
        for (int mies = 1; mies <= 12; ++mies) {
            const TOkres o = m.value(rok * 100 + mies);
            SCOPED_TRACE(o.Nazwa.toStdString());
            ASSERT_EQ(o.Rok, rok);
            EXPECT_EQ(o.FirmaId, 7);
            EXPECT_EQ(o.Aktywny, rok >= 2024 && rok <= 2028 ? 1 : 0);
            EXPECT_EQ(o.Nazwa, TGlobalnyHelper::DekodeOkresRzymski(mies, rok));
            EXPECT_EQ(o.Opis, TGlobalnyHelper::DekodeOkresArabski(mies, rok));
            // DataDo is the month's last day at midnight. For February 2024, 1 March minus one day
            // gives the 29th.
            EXPECT_EQ(o.DataOd, QDateTime(QDate(rok, mies, 1), QTime(0, 0)));
            EXPECT_EQ(o.DataDo, QDateTime(QDate(rok, mies, 1).addMonths(1).addDays(-1), QTime(0, 0)));
        }

    struct Przypadek
    {
        int rok, miesiac;
        const char *nazwa, *opis;
        int ostatniDzien;
    };
    // February cases cover leap and common years, checked against the last day of DataDo.
    const Przypadek przypadki[] = {
        {2016, 2, "Luty 2016", "II / 2016", 29},
        {2018, 2, "Luty 2018", "II / 2018", 28},
        {2020, 2, "Luty 2020", "II / 2020", 29},
        {2024, 2, "Luty 2024", "II / 2024", 29},
        {2019, 10, "Październik 2019", "X / 2019", 31},
        {2027, 12, "Grudzień 2027", "XII / 2027", 31},
    };
    for (const Przypadek &p : przypadki) {
        const TOkres o = m.value(p.rok * 100 + p.miesiac);
        EXPECT_EQ(o.Nazwa.toStdString(), p.nazwa);
        EXPECT_EQ(o.Opis.toStdString(), p.opis);
        EXPECT_EQ(o.DataDo.date().day(), p.ostatniDzien) << p.nazwa;
        EXPECT_EQ(o.DataDo.time(), QTime(0, 0)) << p.nazwa;
    }
}

TEST_F(Okresy, GenerationNeverRepeatsAMonthAndAddsOnlyWhatIsMissing)
{
    k.GenerujOkresyDlaFirmy(&baza, 1, Dzis);
    k.GenerujOkresyDlaFirmy(&baza, 2, Dzis);
    // 216 periods for firm 1 with today in 2026.
    const int wszystkie = wgMiesiecy(1).size();

    // A second run with the same today adds nothing.
    k.GenerujOkresyDlaFirmy(&baza, 1, Dzis);
    EXPECT_EQ(wgMiesiecy(1).size(), wszystkie);

    // A removed month comes back; a changed flag stays as the user set it.
    QMap<int, TOkres> m = wgMiesiecy(1);
    // May 2024 is deleted and comes back active because it lies in the window. May 2010 is opened
    // by hand and stays open.
    k.Usun(&baza, m[202405].Id);
    k.UstawAktywny(&baza, m[201005].Id, 1);
    k.GenerujOkresyDlaFirmy(&baza, 1, Dzis);
    m = wgMiesiecy(1);
    EXPECT_EQ(m.size(), wszystkie);
    EXPECT_EQ(m[202405].Aktywny, 1);
    EXPECT_EQ(m[201005].Aktywny, 1);

    // Two years later the new years are added, active around the new today.
    k.GenerujOkresyDlaFirmy(&baza, 1, QDate(2028, 1, 10));
    m = wgMiesiecy(1);
    EXPECT_EQ(m.size(), wszystkie + 24);
    EXPECT_EQ(m[202812].Aktywny, 1);
    EXPECT_EQ(m[202901].Aktywny, 1);

    // One year; again nothing.
    k.GenerujOkresyDlaRoku(&baza, 2035, 1, Dzis);
    k.GenerujOkresyDlaRoku(&baza, 2035, 1, Dzis);
    m = wgMiesiecy(1);
    EXPECT_EQ(m.size(), wszystkie + 36);
    EXPECT_EQ(m[203506].Aktywny, 0);

    EXPECT_EQ(wgMiesiecy(2).size(), wszystkie); // the other firm untouched
    // Firm key 0 is refused and writes no period.
    EXPECT_FALSE(k.GenerujOkresyDlaFirmy(&baza, 0, Dzis));
    EXPECT_TRUE(okresy(0).isEmpty());
}

// The years within two of today are active. When today has moved into a
// later year, the years that left the window go inactive, once: what the
// user sets afterwards stays.
TEST_F(Okresy, TheActiveYearsMoveWithToday)
{
    // Lists the years whose 12 months are all active, so a single closed month removes its year.
    auto aktywneLata = [&] {
        QMap<int, int> lata; // year → active months
        for (const TOkres &o : wgMiesiecy(1))
            lata[o.Rok] += o.Aktywny;
        QList<int> w;
        for (auto it = lata.cbegin(); it != lata.cend(); ++it)
            if (it.value() == 12)
                w << it.key();
        return w;
    };
    auto ustaw = [&](int rokMiesiac, int aktywny) { k.UstawAktywny(&baza, wgMiesiecy(1)[rokMiesiac].Id, aktywny); };
    auto aktywny = [&](int rokMiesiac) { return wgMiesiecy(1)[rokMiesiac].Aktywny; };

    k.GenerujOkresyDlaFirmy(&baza, 1, Dzis);
    // 2028 would be active but is not generated yet.
    EXPECT_EQ(aktywneLata(), (QList<int>{2024, 2025, 2026, 2027}));
    ustaw(202603, 0); // a month the user has closed
    ustaw(201005, 1); // and an old one opened again

    struct Przypadek
    {
        QDate dzis;
        QList<int> aktywneLata; // every month active
        int ostatniRok;
    };
    // In 2028 the window becomes 2026 to 2030. 2026 still misses from the list because its closed
    // March is kept. In 2034, 2027 to 2029 leave and 2030 to 2035 are generated, 2030 and 2031
    // inactive.
    const Przypadek przypadki[] = {
        {QDate(2026, 12, 31), {2024, 2025, 2027}, 2027},        // the same year: nothing changes
        {QDate(2028, 1, 1), {2027, 2028, 2029}, 2029},          // 2024 and 2025 leave, 2028 and 2029 come
        {QDate(2028, 6, 30), {2027, 2028, 2029}, 2029},         // again nothing
        {QDate(2034, 2, 1), {2032, 2033, 2034, 2035}, 2035},    // years of absence: all in between left
        {QDate(2030, 1, 1), {2032, 2033, 2034, 2035}, 2035},    // a clock set back changes nothing
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.dzis.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(k.GenerujOkresyDlaFirmy(&baza, 1, p.dzis));
        EXPECT_EQ(aktywneLata(), p.aktywneLata);
        EXPECT_EQ(wgMiesiecy(1).lastKey() / 100, p.ostatniRok);
        // Every generated year from 2010 has all 12 months; for 2029 that is 20 × 12 = 240.
        EXPECT_EQ(wgMiesiecy(1).size(), (p.ostatniRok - 2009) * 12);
        EXPECT_EQ(aktywny(201005), 1); // outside the years that moved: as the user set it
        if (p.dzis.year() == 2028) {
            EXPECT_EQ(aktywny(202603), 0);
            // Opened after the window passed it, January 2024 must stay open through the later
            // runs. The window only closes years once, when they leave it.
            ustaw(202401, 1); // opened again after the window passed it
        }
        if (p.dzis.year() >= 2028) {
            EXPECT_EQ(aktywny(202401), 1);
        }
    }
}

TEST_F(Okresy, FailedGenerationLeavesNoPeriod)
{
    // The check constraint makes the 2015 months fail. Every month already written is then undone,
    // so no period remains.
    trs::test::runScript(baza, u"ALTER TABLE okres ADD CONSTRAINT bez_2015 CHECK (okres_rok <> 2015);"_s);
    EXPECT_EQ(trs::test::errorText([&] { k.GenerujOkresyDlaFirmy(&baza, 1, Dzis); }), "Generowanie okresu ");
    EXPECT_TRUE(okresy(1).isEmpty());
    EXPECT_EQ(baza.Polaczenie().sharedTransaction(), nullptr);
}

// The upgrade writes the first firm, its periods and the VAT rates in the
// transaction that also records the schema version.
TEST_F(Okresy, SeedsJoinTheSharedTransaction)
{
    // Adds a firm, its periods and one VAT rate, each through its own controller, all expected to
    // join the shared transaction.
    auto zasiej = [&] {
        TFirma f;
        f.Skrot = f.Nazwa = u"Zmień dane firmy"_s;
        f.Domyslna = 1;
        TFirmaKontroler firmy;
        const int id = firmy.Dodaj(&baza, &f);
        EXPECT_GT(id, 0);
        EXPECT_TRUE(k.GenerujOkresyDlaFirmy(&baza, id, Dzis));
        TStawkaVat s;
        s.Nazwa = u"23%"_s;
        EXPECT_GT(TStawkaVatKontroler().Dodaj(&baza, &s), 0);
        return id;
    };
    auto firmy = [&] {
        TFiltrFirma f;
        QList<TFirma> l;
        TFirmaKontroler().PobierzListe(&baza, &f, nullptr, &l);
        return l.size();
    };
    for (const bool zatwierdz : {false, true}) {
        int id = 0;
        {
            fbdb::Transaction tr(baza.Polaczenie());
            baza.Polaczenie().setSharedTransaction(&tr);
            id = zasiej();
            EXPECT_EQ(baza.Polaczenie().sharedTransaction(), &tr);
            baza.Polaczenie().setSharedTransaction(nullptr);
            if (zatwierdz)
                tr.commit();
        } // rolled back unless committed
        EXPECT_EQ(firmy(), zatwierdz ? 1 : 0);
        // 216 periods when committed, none after the rollback.
        EXPECT_EQ(okresy(id).size(), zatwierdz ? 18 * 12 : 0);
    }
}

TEST_F(Okresy, LookupByDateFindsTheMonthOrTheFirstItem)
{
    k.GenerujOkresyDlaFirmy(&baza, 1, Dzis);
    const QList<TOkres> aktywne = okresy(1, u"1"_s);
    ASSERT_FALSE(aktywne.isEmpty());
    TListaTekstow combo;
    TOkresKontroler::WyswietlComboBoxOkresow(aktywne, combo);
    ASSERT_EQ(combo.size(), aktywne.size());

    struct Przypadek
    {
        QDate data;
        const char *okres; // the period found; nullptr: none, the first item
    };
    const Przypadek przypadki[] = {
        {Dzis, "Marzec 2026"},
        {QDate(2024, 1, 1), "Styczeń 2024"},
        {QDate(2027, 12, 31), "Grudzień 2027"},
        {QDate(2020, 3, 15), nullptr}, // inactive: not in the list
        {QDate(2030, 1, 1), nullptr},
    };
    for (const Przypadek &p : przypadki) {
        // A date with no active period gives index 0, the first item, never an index outside the
        // combo.
        const int i = TOkresKontroler::DajIndexListyOkresu(p.data, aktywne);
        ASSERT_TRUE(i >= 0 && i < combo.size());
        if (p.okres)
            EXPECT_EQ(combo[i].Tekst.toStdString(), p.okres);
        else
            EXPECT_EQ(i, 0) << p.data.toString(Qt::ISODate).toStdString();
    }
    // An empty list also gives 0.
    EXPECT_EQ(TOkresKontroler::DajIndexListyOkresu(Dzis, QList<TOkres>()), 0);

    // The year lookup returns -1 for a year not in the list, unlike the date lookup, which falls
    // back to 0.
    EXPECT_EQ(aktywne[TOkresKontroler::DajIndexListyOkresuRok(QDate(2025, 7, 1), aktywne)].Rok, 2025);
    EXPECT_EQ(TOkresKontroler::DajIndexListyOkresuRok(QDate(2030, 7, 1), aktywne), -1);
    const int i = TOkresKontroler::DajIndexListyOkresu(Dzis, aktywne);
    // Looking up by period key finds the same index; key 0 finds nothing and gives -1.
    EXPECT_EQ(TOkresKontroler::DajIndexListyOkresu(aktywne[i].Id, aktywne), i);
    EXPECT_EQ(combo[i].Id, aktywne[i].Id);
    EXPECT_EQ(TOkresKontroler::DajIndexListyOkresu(0, aktywne), -1);
}

// Without a date given, the generation takes the program's today: a new
// entry must find the period of its date among the active ones.
TEST_F(Okresy, TodaysPeriodIsGeneratedActive)
{
    const QDate dzis(2031, 5, 20);
    // The clock is replaced only for the call and restored right after it, before any assertion
    // can end the test early.
    TGlobalnyHelper::UstawZegar([dzis] { return dzis; });
    k.GenerujOkresyDlaFirmy(&baza, 1);
    TGlobalnyHelper::UstawZegar({});
    const QList<TOkres> aktywne = okresy(1, u"1"_s);
    const int i = TOkresKontroler::DajIndexListyOkresu(dzis, aktywne);
    ASSERT_LT(i, aktywne.size());
    EXPECT_EQ(aktywne[i].Rok, dzis.year());
    EXPECT_EQ(aktywne[i].Miesiac, dzis.month());
    // Next year is active too, so a date a year ahead still finds its year.
    EXPECT_GE(TOkresKontroler::DajIndexListyOkresuRok(dzis.addYears(1), aktywne), 0);
}

TEST_F(Okresy, ListsSelectTheFirmExactlyAndYearsOnce)
{
    // Firm keys 1, 10, 11 and 21 would all match a prefix or substring search on "1".
    for (const int firma : {1, 10, 11, 21})
        k.GenerujOkresyDlaRoku(&baza, 2026, firma, Dzis);
    k.GenerujOkresyDlaRoku(&baza, 2019, 1, Dzis); // inactive
    k.GenerujOkresyDlaRoku(&baza, 2025, 1, Dzis);

    QSet<int> firmy;
    for (const TOkres &o : okresy(1))
        firmy << o.FirmaId;
    EXPECT_EQ(firmy, QSet<int>{1});

    TFiltrOkres f;
    // A key from firm 10 is set, yet March periods of every firm come back, so the list ignores
    // the key. The name matches a part.
    f.Id = QString::number(okresy(10).value(0).Id); // the list does not select by key
    f.Nazwa = u"Marzec"_s;
    TListaTekstow lista;
    QList<TOkres> marce;
    ASSERT_TRUE(k.PobierzListe(&baza, &f, &lista, &marce));
    QStringList ktore;
    for (const TOkres &o : marce)
        ktore << u"%1 %2"_s.arg(o.FirmaId).arg(o.Nazwa);
    ktore.sort();
    EXPECT_EQ(ktore.join(u'|').toStdString(),
              "1 Marzec 2019|1 Marzec 2025|1 Marzec 2026|10 Marzec 2026|11 Marzec 2026|21 Marzec 2026");
    // Unlike the firm list, this list has no leading entry of key 0.
    ASSERT_EQ(lista.size(), marce.size()); // no "Nie wybrano"
    EXPECT_EQ(lista.value(0).Tekst, marce.value(0).Nazwa);
    EXPECT_EQ(lista.value(0).Id, marce.value(0).Id);

    struct Przypadek
    {
        QString firma, aktywny;
        QList<int> lata;
    };
    // With no firm given, the years of all firms come back once each. The filter "1" drops the
    // inactive 2019.
    const Przypadek przypadki[] = {
        {u"1"_s, QString(), {2019, 2025, 2026}},
        {u"1"_s, u"1"_s, {2025, 2026}},
        {u"10"_s, QString(), {2026}},
        {QString(), QString(), {2019, 2025, 2026}},
    };
    for (const Przypadek &p : przypadki) {
        TFiltrOkres fl;
        fl.FirmaId = p.firma;
        fl.Aktywny = p.aktywny;
        TListaTekstow teksty;
        QList<TOkres> obiekty;
        ASSERT_TRUE(k.PobierzListeLat(&baza, &fl, &teksty, &obiekty));
        QList<int> lata, klucze;
        for (const TOkres &o : obiekty)
            lata << o.Rok;
        for (const TElementListy &e : teksty) {
            klucze << e.Id;
            // Each year entry uses the year both as its key and as its text.
            EXPECT_EQ(e.Tekst, QString::number(e.Id));
        }
        EXPECT_EQ(lata, p.lata) << p.firma.toStdString() << '/' << p.aktywny.toStdString();
        EXPECT_EQ(klucze, p.lata);
        // Year objects carry key 0, not the key of any period.
        EXPECT_EQ(obiekty.value(0).Id, 0);
        TListaTekstow combo;
        TOkresKontroler::WyswietlComboBoxRok(obiekty, combo);
        // The combo built from the year objects must hold the same texts as the list.
        EXPECT_EQ(combo.Teksty(), teksty.Teksty());
    }
}

TEST_F(Okresy, ActiveFlagOfOnePeriodOrOfAll)
{
    k.GenerujOkresyDlaRoku(&baza, 2026, 1, Dzis);
    k.GenerujOkresyDlaRoku(&baza, 2026, 2, Dzis);
    // Both firms' 2026 periods are active, because 2026 is today's year. The fourth period of firm
    // 1 is switched off alone.
    const int jeden = okresy(1).value(3).Id;
    EXPECT_TRUE(k.UstawAktywny(&baza, jeden, 0));
    EXPECT_EQ(okresy(1, u"0"_s).size(), 1);
    EXPECT_EQ(okresy(1, u"0"_s).value(0).Id, jeden);
    // Key 0 switches off every period of every firm.
    EXPECT_TRUE(k.UstawAktywny(&baza, 0, 0));
    EXPECT_TRUE(okresy(1, u"1"_s).isEmpty());
    EXPECT_TRUE(okresy(2, u"1"_s).isEmpty());
    EXPECT_FALSE(baza.Polaczenie().defaultTransaction().isActive());

    // The constraint rejects 5. The failed call changes nothing, and all 12 periods of firm 1 stay
    // inactive.
    trs::test::runScript(baza, u"ALTER TABLE okres ADD CONSTRAINT flaga CHECK (okres_aktywny IN (0, 1));"_s);
    EXPECT_EQ(trs::test::errorText([&] { k.UstawAktywny(&baza, jeden, 5); }), "Wystąpił błąd podczas edycji wartości : .");
    EXPECT_EQ(okresy(1, u"0"_s).size(), 12);
}

TEST_F(Okresy, EditDeleteAndTheRegistersTexts)
{
    // The constraint makes names unique per firm. NowyOkres only builds the record, and Dodaj
    // saves it.
    trs::test::runScript(baza, u"ALTER TABLE okres ADD CONSTRAINT nazwa_okresu UNIQUE (okres_firma_id, okres_nazwa);"_s);
    TOkres o = TOkresKontroler::NowyOkres(2026, 3, 1, Dzis);
    ASSERT_GT(k.Dodaj(&baza, &o), 0);
    o.Opis = u"zmieniony"_s;
    EXPECT_TRUE(k.Aktualizuj(&baza, &o));
    TFiltrOkres f;
    f.Id = QString::number(o.Id);
    TOkres p;
    ASSERT_TRUE(k.PobierzWybrany(&baza, &f, QString(), &p));
    EXPECT_EQ(p.Opis, u"zmieniony"_s);
    EXPECT_EQ(p.DataDo, o.DataDo);

    TOkres drugi = TOkresKontroler::NowyOkres(2026, 3, 1, Dzis);
    EXPECT_EQ(trs::test::errorText([&] { k.Dodaj(&baza, &drugi); }),
              "Wystąpił błąd podczas dodawania/edycji/usuwania wartości : Nazwa okresu musi być unikalna.\n\r"
              "Wykryto duplikację danych podczas dodawania/edycji obiektu do bazy.");
    // Key 0 returns false; deleting the saved period succeeds, and updating it afterwards raises
    // BladBrakRekordu.
    EXPECT_FALSE(k.Usun(&baza, 0));
    EXPECT_TRUE(k.Usun(&baza, o.Id));
    EXPECT_EQ(trs::test::errorText([&] { k.Aktualizuj(&baza, &o); }), TKontroler::BladBrakRekordu.toStdString());

    // With the month column gone, reads report the write-error text here, not the text the firm
    // register uses for reads.
    trs::test::runScript(baza, u"ALTER TABLE okres DROP okres_miesiac;"_s);
    const std::string tekst = "Wystąpił błąd podczas dodawania/edycji/usuwania wartości : .";
    EXPECT_EQ(trs::test::errorText([&] { k.PobierzListe(&baza, &f); }), tekst);
    EXPECT_EQ(trs::test::errorText([&] { k.PobierzWybrany(&baza, &f, QString(), &p); }), tekst);
    TFiltrOkres lata;
    lata.Aktywny = u"1"_s;
    // The active column is dropped so the year list, filtered on it, fails too.
    trs::test::runScript(baza, u"ALTER TABLE okres DROP okres_aktywny;"_s);
    EXPECT_EQ(trs::test::errorText([&] { k.PobierzListeLat(&baza, &lata); }), tekst);
}

TEST_F(Okresy, GridShowsFieldsOfTheList)
{
    k.GenerujOkresyDlaRoku(&baza, 2026, 1, Dzis);
    TFiltrOkres f;
    k.PobierzListe(&baza, &f);
    const TUkladGrida u = TOkresKontroler::UstawGrida();
    EXPECT_TRUE(u.NumerWiersza);
    for (const TKolumnaGrida &kol : u.Kolumny)
        EXPECT_GE(k.Kwerenda().data().fieldIndex(kol.Pole), 0) << kol.Pole.toStdString();
    ASSERT_FALSE(u.Kolumny.isEmpty());
    // The first column shows the active flag through the Aktywny2 image list.
    EXPECT_EQ(u.Kolumny[0].ListaObrazkow, TKolumnaGrida::Obrazki::Aktywny2);
}

} // namespace

#include <future>

namespace {

// Two stations topping up the same firm's periods at the same moment: the
// first has written its months and not yet committed when the second looks
// for the missing ones. The second waits for the first and then finds every
// month there: each month once, and both succeed.
TEST_F(Okresy, TwoStationsToppingUpAtOnceAddEachMonthOnce)
{
    TDataManager druga;
    // A second data manager opens the same database file and acts as the other station.
    druga.Polaczenie().open(trs::test::embeddedSettings(baza.Polaczenie().settings().database));

    // The first station writes all of 2030 and keeps its transaction open.
    fbdb::Transaction pierwszej(baza.Polaczenie());
    baza.Polaczenie().setSharedTransaction(&pierwszej);
    ASSERT_TRUE(k.GenerujOkresyDlaRoku(&baza, 2030, 1, Dzis));
    baza.Polaczenie().setSharedTransaction(nullptr);

    std::promise<void> zaczyna;
    // Runs the second station's generation on another thread. errorText returns the text of any
    // error it raised, so an empty string means success.
    auto drugiej = std::async(std::launch::async, [&] {
        zaczyna.set_value();
        return trs::test::errorText([&] { TOkresKontroler().GenerujOkresyDlaRoku(&druga, 2030, 1, Dzis); });
    });
    // Waits until the thread has started before giving it time to reach the locked rows.
    zaczyna.get_future().wait();
    // The second station waits until the first commits; one that does not
    // wait is done long before this bound, having found no month yet.
    drugiej.wait_for(std::chrono::seconds(2));
    // The commit releases the second station, which must then find the twelve months and add none.
    pierwszej.commit();
    EXPECT_EQ(drugiej.get(), std::string());
    EXPECT_EQ(trs::test::scalar(baza.Polaczenie(), u"SELECT COUNT(*) FROM okres WHERE okres_firma_id = 1 AND okres_rok = 2030"_s).toInt(), 12);
    EXPECT_EQ(trs::test::scalar(baza.Polaczenie(), u"SELECT COUNT(DISTINCT okres_miesiac) FROM okres WHERE okres_firma_id = 1 AND okres_rok = 2030"_s).toInt(), 12);
}

} // namespace
