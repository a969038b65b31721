/*
 * Tests the mileage helpers and controller: amount and odometer arithmetic on Money, matching a
 * typed trip purpose against a list of items, and the controller's saves, list filters, odometer
 * queries, read errors and odometer conflict checks against the fixture's database. The arithmetic
 * and purpose tests need no database. The database tests build rows with the fixture's pojazd,
 * pracownik, okres and wpis, act through the controller `km` on `baza`, and read the rows back
 * with wczytaj or the list query's dataset to compare.
 */
#include "mileage/UKilometrowkaHelper.h"
#include "tests/mileage/KilometrowkaFixture.h"

#include <functional>
#include <limits>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Dereferences the parse result unchecked, so every text passed here must be a valid amount.
Money kw(const char *tekst)
{
    return *Money::parse(QString::fromUtf8(tekst));
}

// The value is kilometres × rate rounded once, at the grosz, with halves going away from zero: 25
// × 0.5214 = 13.035 gives 13.04, and −25 × 0.5214 gives −13.04.
TEST(KilometrowkaWartosc, KilometresTimesRateRoundedOnceToTheGroszHalfAwayFromZero)
{
    struct Przypadek
    {
        const char *kilometry, *stawka, *wartosc;
    };
    const Przypadek przypadki[] = {
        {"25", "0.5214", "13.04"},    // 13.035
        {"120", "0.8358", "100.30"},  // 100.296
        {"35", "0.8358", "29.25"},    // 29.253
        {"1", "0.0050", "0.01"},      // a half grosz goes up
        {"-25", "0.5214", "-13.04"},  // and away from zero below it
        {"0.5", "0.0099", "0.00"},    // 0.00495: rounding to 0.0050 first would give 0.01
        {"0", "0.8358", "0"},
        {"40210", "0", "0"},
        {"1000000000", "0.8358", "835800000.00"},
    };
    // Each failure is tagged with its two inputs, so the message names the row of the table that
    // broke.
    for (const Przypadek &p : przypadki)
        EXPECT_EQ(TKilometrowkaHelper::ObliczWartosc(kw(p.kilometry), kw(p.stawka)), kw(p.wartosc))
            << p.kilometry << " km × " << p.stawka;

    // A value beyond an amount's range is said in Polish, not as an overflow.
    EXPECT_EQ(trs::test::errorText([] { TKilometrowkaHelper::ObliczWartosc(kw("1000000000000"), kw("1000")); }),
              TKilometrowkaHelper::BladWartosci.toStdString());
}

// Kilometres are stop minus start, so 40210 to 40200 gives −10 rather than an error; the stop
// reading is start plus kilometres.
TEST(KilometrowkaWartosc, KilometresAndStopReadingFollowEachOther)
{
    EXPECT_EQ(TKilometrowkaHelper::ObliczKilometry(kw("40210"), kw("40245")), kw("35"));
    EXPECT_EQ(TKilometrowkaHelper::ObliczKilometry(kw("40210"), kw("40200")), kw("-10"));
    EXPECT_EQ(TKilometrowkaHelper::ObliczLicznikStop(kw("40210"), kw("35")), kw("40245"));

    // The largest raw Money value: 'max − (−1)' and 'max + 1' both overflow 64 bits, and each
    // helper must report that with its own error text.
    const Money max = Money::fromRaw(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(trs::test::errorText([&] { TKilometrowkaHelper::ObliczKilometry(kw("-1"), max); }),
              TKilometrowkaHelper::BladKilometrow.toStdString());
    EXPECT_EQ(trs::test::errorText([&] { TKilometrowkaHelper::ObliczLicznikStop(max, kw("1")); }),
              TKilometrowkaHelper::BladLicznika.toStdString());
}

// Typed text is trimmed and compared with each item regardless of case, Polish letters included. A
// match stores the item's key and clears the entry's own text. Otherwise the key is 0 and the
// trimmed text is kept; blank input leaves both empty.
TEST(KilometrowkaCelWyjazdu, TypedTextTakesAnItemsKeyOrStaysAsTheEntrysOwnText)
{
    TListaTekstow pozycje;
    pozycje.Dodaj(TListaTekstow::NieWybrano, 0);
    pozycje.Dodaj(u"Wizyta u klienta"_s, 7);
    pozycje.Dodaj(u"Dostawa żółtych części"_s, 9);
    struct Przypadek
    {
        const char *wpisany;
        int id;
        const char *opis;
    };
    const Przypadek przypadki[] = {
        {"Wizyta u klienta", 7, ""},
        {"  wizyta U KLIENTA ", 7, ""},
        {"DOSTAWA ŻÓŁTYCH CZĘŚCI", 9, ""},
        {"Nie wybrano", 0, ""},
        {"nie wybrano ", 0, ""},
        {"Szkolenie BHP w Tarnowie", 0, "Szkolenie BHP w Tarnowie"},
        {"  Wizyta u klienta w Krakowie ", 0, "Wizyta u klienta w Krakowie"},
        {"", 0, ""},
        {"   ", 0, ""},
    };
    for (const Przypadek &p : przypadki) {
        TKilometrowka k;
        // Both fields start non-empty in every case, so each expected value also shows that the
        // helper overwrote what an earlier save left.
        k.CelWyjazduId = 3; // what an earlier save left
        k.CelWyjazduOpis = u"dawny tekst"_s;
        TKilometrowkaHelper::UstawCelWyjazdu(k, QString::fromUtf8(p.wpisany), pozycje);
        EXPECT_EQ(k.CelWyjazduId, p.id) << '"' << p.wpisany << '"';
        EXPECT_EQ(k.CelWyjazduOpis.toStdString(), p.opis) << '"' << p.wpisany << '"';
    }
}

// A fixture without a parameter: these tests use only the base fixture's own connection.
class Kilometrowki : public KilometrowkaTestBase
{
};

TEST_F(Kilometrowki, EveryColumnRoundTripsExactly)
{
    const int sam = pojazd(u"KR 12345"_s);
    const int prac = pracownik(u"Jan"_s, u"Kowalski"_s);
    TKilometrowka k;
    k.Id = 999; // a key already there is replaced by the new one
    k.FirmaId = firma;
    k.PracownikId = prac;
    k.PojazdId = sam;
    k.OkresId = okres(2018, 3);
    k.DataWyjazdu = QDateTime(QDate(2018, 3, 31), QTime(0, 0));
    k.TrasaId = 4;
    k.TrasaSkad = u"Kraków - Nowy Sącz"_s;
    k.TrasaDokad = u"Nowy Sącz"_s;
    k.TrasaOpis = u"Spotkanie z dostawcą łożysk"_s;
    k.TrasaKey = u"KR-NS"_s;
    k.CelWyjazduId = 0;
    // 300 characters, with a non-ASCII letter, is the most the purpose column takes; 301 is
    // refused further down.
    k.CelWyjazduOpis = QString(300, u'ż');
    k.CelWyjazduKey = u"klucz celu"_s;
    k.TrasaKilometry = kw("120");
    k.TrasaStawka = kw("0.8358");
    k.TrasaWartosc = kw("100.30");
    k.Notatka = u"notatka"_s;
    k.DataUtworzenia = QDateTime(QDate(2018, 4, 2), QTime(8, 15, 30, 125));
    k.DataModyfikacji = QDateTime(QDate(2018, 4, 3), QTime(9, 0, 1, 999));
    k.Utworzyl = u"Admin"_s;
    k.Modyfikowal = u"Księgowa"_s;
    // Beyond what a double holds: the readings are exact decimals.
    k.TrasaLicznikStart = kw("98765432109756.5432");
    k.TrasaLicznikStop = kw("98765432109876.5432");
    k.Znacznik = 20;

    // Dodaj returns the new key and also writes it back into k.Id.
    const int id = km.Dodaj(&baza, &k);
    ASSERT_GT(id, 0);
    EXPECT_NE(id, 999);
    EXPECT_EQ(k.Id, id);

    const TKilometrowka w = wczytaj(id);
    EXPECT_EQ(w.FirmaId, k.FirmaId);
    EXPECT_EQ(w.PracownikId, prac);
    EXPECT_EQ(w.PojazdId, sam);
    EXPECT_EQ(w.OkresId, k.OkresId);
    EXPECT_EQ(w.DataWyjazdu, k.DataWyjazdu);
    EXPECT_EQ(w.TrasaId, 4);
    EXPECT_EQ(w.TrasaSkad, k.TrasaSkad);
    EXPECT_EQ(w.TrasaDokad, k.TrasaDokad);
    EXPECT_EQ(w.TrasaOpis, k.TrasaOpis);
    EXPECT_EQ(w.TrasaKey, k.TrasaKey);
    EXPECT_EQ(w.CelWyjazduId, 0);
    EXPECT_EQ(w.CelWyjazduOpis, k.CelWyjazduOpis);
    EXPECT_EQ(w.CelWyjazduKey, k.CelWyjazduKey);
    EXPECT_EQ(w.TrasaKilometry, k.TrasaKilometry);
    EXPECT_EQ(w.TrasaStawka, k.TrasaStawka);
    EXPECT_EQ(w.TrasaWartosc, k.TrasaWartosc);
    EXPECT_EQ(w.Notatka, k.Notatka);
    EXPECT_EQ(w.DataUtworzenia, k.DataUtworzenia);
    EXPECT_EQ(w.DataModyfikacji, k.DataModyfikacji);
    EXPECT_EQ(w.Utworzyl, k.Utworzyl);
    EXPECT_EQ(w.Modyfikowal, k.Modyfikowal);
    EXPECT_EQ(w.TrasaLicznikStart, k.TrasaLicznikStart);
    EXPECT_EQ(w.TrasaLicznikStop, k.TrasaLicznikStop);
    EXPECT_EQ(w.Znacznik, 20);
    // With one entry, the vehicle's highest reading is that entry's stop and its lowest in the
    // period is the entry's start.
    EXPECT_EQ(km.PobierzMaxLicznika(&baza, sam), kw("98765432109876.5432"));
    EXPECT_EQ(km.PobierzMinLicznika(&baza, sam, k.OkresId), kw("98765432109756.5432"));

    // A purpose text one character too long is refused whole, with the runner's text.
    TKilometrowka za_dlugi = k;
    za_dlugi.CelWyjazduOpis = QString(301, u'a');
    EXPECT_EQ(trs::test::errorText([&] { km.Dodaj(&baza, &za_dlugi); }),
              "Wystąpił błąd podczas dodawania/edycji/usuwania wartości : .\n\r"
              "Wprowadzony tekst jest dłuższy, niż pozwala na to pole w bazie danych.");

    // Two rows matching one filter fill nothing; key 0 deletes nothing.
    ASSERT_GT(km.Dodaj(&baza, &k), id);
    TFiltrKilometrowka f;
    f.PojazdId = QString::number(sam);
    TKilometrowka nietkniety;
    nietkniety.TrasaOpis = u"bez zmian"_s;
    // More than one match makes PobierzWybrany return false and leave the target's fields as they
    // were.
    EXPECT_FALSE(km.PobierzWybrany(&baza, &f, QString(), &nietkniety));
    EXPECT_EQ(nietkniety.TrasaOpis, u"bez zmian"_s);
    EXPECT_FALSE(km.Usun(&baza, 0));
    EXPECT_TRUE(km.Usun(&baza, id));
    EXPECT_FALSE(istnieje(id));
}

// Most readings come from entries; when a vehicle has none, or its entries all end at 0, the start
// of a new trip falls back to the vehicle's initial odometer.
TEST_F(Kilometrowki, OdometerReadingsOfAVehicle)
{
    const int prac = pracownik(u"Jan"_s, u"Kowalski"_s);
    // The second argument is the initial odometer the start-of-trip read falls back to.
    const int nowy = pojazd(u"KR 12500"_s, 12500);
    const int jezdzony = pojazd(u"KR 40210"_s, 1000);
    const int zerowy = pojazd(u"KR 0"_s, 777);
    const int styczen = okres(2018, 1), luty = okres(2018, 2), marzec = okres(2018, 3);
    wpis(jezdzony, prac, styczen, QDate(2018, 1, 10), 40000, 40100);
    wpis(jezdzony, prac, styczen, QDate(2018, 1, 20), 40100, 40210);
    wpis(jezdzony, prac, luty, QDate(2018, 2, 5), 40210, 40300);
    // Every reading of this vehicle's only entry is 0, so the fallback case below returns its
    // initial 777.
    wpis(zerowy, prac, styczen, QDate(2018, 1, 5), 0, 0);

    struct Przypadek
    {
        const char *opis;
        std::function<Money()> odczyt;
        qint64 oczekiwany;
    };
    const Przypadek przypadki[] = {
        {"no entries: the highest reading is 0", [&] { return km.PobierzMaxLicznika(&baza, nowy); }, 0},
        {"no entries: a new trip starts at the initial odometer",
         [&] { return km.PobierzLicznikStartowy(&baza, nowy); }, 12500},
        {"highest over every period", [&] { return km.PobierzMaxLicznika(&baza, jezdzony); }, 40300},
        {"a new trip continues from the last one, whatever the period",
         [&] { return km.PobierzLicznikStartowy(&baza, jezdzony); }, 40300},
        {"highest in January", [&] { return km.PobierzMaxLicznika(&baza, jezdzony, styczen); }, 40210},
        {"lowest in January", [&] { return km.PobierzMinLicznika(&baza, jezdzony, styczen); }, 40000},
        {"lowest in February", [&] { return km.PobierzMinLicznika(&baza, jezdzony, luty); }, 40210},
        {"no entries in March: highest", [&] { return km.PobierzMaxLicznika(&baza, jezdzony, marzec); }, 0},
        {"no entries in March: lowest", [&] { return km.PobierzMinLicznika(&baza, jezdzony, marzec); }, 0},
        {"entries ending at 0 start at the initial odometer",
         [&] { return km.PobierzLicznikStartowy(&baza, zerowy); }, 777},
        {"the placeholder vehicle", [&] { return km.PobierzLicznikStartowy(&baza, 0); }, 0},
        {"a vehicle that is not there", [&] { return km.PobierzLicznikStartowy(&baza, 99999); }, 0},
    };
    for (const Przypadek &p : przypadki)
        EXPECT_EQ(p.odczyt(), Money::fromInt(p.oczekiwany)) << p.opis;
}

// The list is ordered by stop reading, descending: d 1100, c 1010, b 180, a 150, f 100, e 6.
TEST_F(Kilometrowki, ListFiltersByFirmPeriodDatesVehicleDriverTagAndRoute)
{
    const int v1 = pojazd(u"KR 1"_s), v2 = pojazd(u"KR 2"_s);
    const int kowalski = pracownik(u"Jan"_s, u"Kowalski"_s), nowak = pracownik(u"Anna"_s, u"Nowak"_s);
    const int gru = okres(2017, 12), sty = okres(2018, 1), lut = okres(2018, 2);
    // A second firm with its own period, vehicle and driver, so the firm condition has rows to
    // exclude.
    const int druga = trs::test::insertRow(baza.Polaczenie(), u"firma"_s, {{u"firma_nazwa"_s, u"Druga"_s}});
    const int styDrugiej = trs::test::insertRow(baza.Polaczenie(), u"okres"_s,
                                                {{u"okres_firma_id"_s, druga}, {u"okres_rok"_s, 2018},
                                                 {u"okres_miesiac"_s, 1}, {u"okres_aktywny"_s, 1}});
    const int v3 = pojazd(u"KR 3"_s, 0, druga);
    const int obcy = pracownik(u"Ewa"_s, u"Obca"_s, druga);

    // Each entry is stored by wpis and then updated with a route text, with a modification stamp
    // one second later than the one wpis stored.
    auto dodaj = [&](int v, int p, int o, QDate d, int start, int stop, const char *litera, const char *trasa,
                     int znacznik = 0, int f = 0) {
        TKilometrowka k = wpis(v, p, o, d, start, stop, QString::fromUtf8(litera), znacznik, f);
        k.TrasaSkad = QString::fromUtf8(trasa);
        k.DataModyfikacji = k.DataModyfikacji.addSecs(1);
        EXPECT_TRUE(km.Aktualizuj(&baza, &k));
    };
    dodaj(v1, kowalski, sty, QDate(2018, 1, 31), 100, 150, "a", "Kraków - Tarnów");
    dodaj(v1, nowak, lut, QDate(2018, 2, 1), 150, 180, "b", "Tarnów - Kraków", 3);
    dodaj(v2, kowalski, sty, QDate(2018, 1, 1), 1000, 1010, "c", "Kraków - Wieliczka", 3);
    dodaj(v2, nowak, lut, QDate(2018, 2, 28), 1010, 1100, "d", "Bochnia - Kraków");
    dodaj(v1, kowalski, gru, QDate(2017, 12, 31), 90, 100, "f", "Kraków - Nowy Sącz");
    dodaj(v3, obcy, styDrugiej, QDate(2018, 1, 15), 5, 6, "e", "Tarnów - Dębica", 3, druga);

    const QString f1 = QString::number(firma);
    // Builds a date range from midnight on the first day to 23:59 on the last, as the date filter
    // expects.
    auto dni = [](QDate od, QDate d) {
        return std::pair{QDateTime(od, QTime(0, 0)), QDateTime(d, QTime(23, 59))};
    };
    struct Przypadek
    {
        const char *opis;
        std::function<void(TFiltrKilometrowka &)> ustaw;
        const char *litery; // in the list's order: stop reading descending
    };
    const Przypadek przypadki[] = {
        {"the firm's entries only", [](TFiltrKilometrowka &) {}, "dcbaf"},
        {"no firm condition lists every firm's", [](TFiltrKilometrowka &f) { f.FirmaId.clear(); }, "dcbafe"},
        {"the other firm", [&](TFiltrKilometrowka &f) { f.FirmaId = QString::number(druga); }, "e"},
        {"a period", [&](TFiltrKilometrowka &f) { f.OkresId = QString::number(sty); }, "ca"},
        {"dates include both days",
         [&](TFiltrKilometrowka &f) {
             // Only a and c fall in January; b, on 1 February, is outside.
             std::tie(f.DataWyjazduOd, f.DataWyjazduDo) = dni(QDate(2018, 1, 1), QDate(2018, 1, 31));
         },
         "ca"},
        {"dates across two periods",
         [&](TFiltrKilometrowka &f) {
             // 31 January to 28 February covers a, b and d, which belong to two periods.
             std::tie(f.DataWyjazduOd, f.DataWyjazduDo) = dni(QDate(2018, 1, 31), QDate(2018, 2, 28));
         },
         "dba"},
        {"one date alone sets no condition",
         [&](TFiltrKilometrowka &f) { f.DataWyjazduOd = QDateTime(QDate(2018, 2, 1), QTime(0, 0)); }, "dcbaf"},
        {"a vehicle", [&](TFiltrKilometrowka &f) { f.PojazdId = QString::number(v1); }, "baf"},
        {"a driver", [&](TFiltrKilometrowka &f) { f.PracownikId = QString::number(nowak); }, "db"},
        {"a tag", [](TFiltrKilometrowka &f) { f.Znacznik = u"3"_s; }, "cb"},
        {"part of the route text", [](TFiltrKilometrowka &f) { f.TrasaSkad = u"Tarn"_s; }, "ba"},
        {"a vehicle in a period",
         [&](TFiltrKilometrowka &f) {
             f.PojazdId = QString::number(v2);
             f.OkresId = QString::number(lut);
         },
         "d"},
        {"a key is not a list condition", [](TFiltrKilometrowka &f) { f.Id = u"1"_s; }, "dcbaf"},
    };
    // Every case starts from a fresh filter set to the first firm, so a case that wants no firm
    // condition has to clear it.
    for (const Przypadek &p : przypadki) {
        TFiltrKilometrowka f;
        f.FirmaId = f1;
        p.ustaw(f);
        QList<TKilometrowka> lista;
        ASSERT_TRUE(km.PobierzListe(&baza, &f, &lista)) << p.opis;
        QString litery, wGridzie;
        for (const TKilometrowka &k : lista)
            litery += k.TrasaOpis;
        // The controller's query dataset must hold the same rows as the returned list, in the same
        // order, and is checked on its own.
        const fbdb::Dataset &d = km.Kwerenda().data();
        for (int r = 0; r < d.recordCount(); ++r)
            wGridzie += d.asString(r, u"km_trasa_opis");
        EXPECT_EQ(litery.toStdString(), p.litery) << p.opis;
        EXPECT_EQ(wGridzie.toStdString(), p.litery) << p.opis << " (the grid's rows)";
    }
}

// The list joins the driver, vehicle, period and purpose tables, and shows the entry's own purpose
// text where it has no purpose key.
TEST_F(Kilometrowki, ListShowsTheJoinedTextsAndTheEntrysOwnPurpose)
{
    const int sam = pojazd(u"KR 777"_s);
    const int prac = pracownik(u"Łucja"_s, u"Żółkiewska"_s);
    const int cel = trs::test::insertRow(baza.Polaczenie(), u"celwyjazdu"_s,
                                         {{u"celwyjazdu_opis"_s, u"Wizyta u klienta"_s}});
    const int sty = okres(2018, 1);
    TKilometrowka zCelem = wpis(sam, prac, sty, QDate(2018, 1, 3), 0, 10, u"z celem"_s);
    TKilometrowka wlasny = wpis(sam, prac, sty, QDate(2018, 1, 4), 10, 30, u"własny"_s);
    TKilometrowka bezCelu = wpis(sam, prac, sty, QDate(2018, 1, 5), 30, 60, u"bez celu"_s);
    TListaTekstow pozycje;
    pozycje.Dodaj(TListaTekstow::NieWybrano, 0);
    pozycje.Dodaj(u"Wizyta u klienta"_s, cel);
    // Three entries: one whose text matches the purpose item, one with its own text, and one with
    // the placeholder text, which leaves key 0 and an empty text.
    for (auto [k, tekst] : {std::pair{&zCelem, u"wizyta u klienta"_s}, std::pair{&wlasny, u"Odbiór faktur"_s},
                            std::pair{&bezCelu, TListaTekstow::NieWybrano}}) {
        TKilometrowkaHelper::UstawCelWyjazdu(*k, tekst, pozycje);
        // Each save gets a modification stamp one second later than the one wpis stored.
        k->DataModyfikacji = k->DataModyfikacji.addSecs(1);
        ASSERT_TRUE(km.Aktualizuj(&baza, k));
    }

    TFiltrKilometrowka f;
    f.FirmaId = QString::number(firma);
    ASSERT_TRUE(km.PobierzListe(&baza, &f));
    const fbdb::Dataset &d = km.Kwerenda().data();
    ASSERT_EQ(d.recordCount(), 3);
    QStringList cele;
    for (int r = 0; r < d.recordCount(); ++r)
        cele << d.asString(r, u"km_trasa_opis") + u'=' + d.asString(r, u"celwyjazdu_opis");
    // Ordered by descending stop reading (60, 30, 10). The purpose column shows the joined item
    // text, else the entry's own text, else nothing.
    EXPECT_EQ(cele.join(u'|'), u"bez celu=|własny=Odbiór faktur|z celem=Wizyta u klienta"_s);
    EXPECT_EQ(d.asString(0, u"prac_imie"), u"Łucja"_s);
    EXPECT_EQ(d.asString(0, u"prac_nazwisko"), u"Żółkiewska"_s);
    EXPECT_EQ(d.asString(0, u"sam_marka"), u"Skoda"_s);
    EXPECT_EQ(d.asString(0, u"sam_nr_rejestracyjny"), u"KR 777"_s);
    EXPECT_EQ(d.asString(0, u"okres_nazwa"), u"Styczeń 2018"_s);
    // Row 0 is the entry with the highest stop reading, dated 5 January.
    EXPECT_EQ(d.displayText(0, d.field(u"km_data_wyjazdu")), u"2018-01-05"_s);

    // Reopened, the own text comes back with key 0.
    const TKilometrowka w = wczytaj(wlasny.Id);
    EXPECT_EQ(w.CelWyjazduId, 0);
    EXPECT_EQ(w.CelWyjazduOpis, u"Odbiór faktur"_s);
    EXPECT_EQ(wczytaj(zCelem.Id).CelWyjazduId, cel);

    // With a second driver and vehicle, in another period: the list's texts
    // are those the joined read of the trips gives.
    wpis(pojazd(u"WA 12345"_s), pracownik(u"Jan"_s, u"Nowak"_s), okres(2018, 2), QDate(2018, 2, 1), 0, 5, u"inny"_s);
    ASSERT_TRUE(km.PobierzListe(&baza, &f));
    ASSERT_EQ(km.Kwerenda().data().recordCount(), 4);
    // Compares the list with a joined read of the trips, limited to the first firm.
    trs::test::expectListAsJoined(km, &baza, {{u"km_firma_id"_s, firma}});
}

TEST_F(Kilometrowki, GridColumnsAreFieldsOfTheList)
{
    TFiltrKilometrowka f;
    // The list is fetched first, so the column checks have the query's fields to look in.
    ASSERT_TRUE(km.PobierzListe(&baza, &f));
    const TUkladGrida u = TKilometrowkaKontroler::UstawGrida();
    EXPECT_TRUE(u.NumerWiersza);
    QStringList tytuly;
    for (const TKolumnaGrida &k : u.Kolumny) {
        EXPECT_GE(km.Kwerenda().data().fieldIndex(k.Pole), 0) << k.Pole.toStdString();
        // A column with a group title shows as group/title, matching the two-level header of the
        // grid.
        tytuly << (k.Grupa.isEmpty() ? k.Tytul : k.Grupa + u'/' + k.Tytul);
    }
    EXPECT_EQ(tytuly.join(u'|'),
              u"Z|Data|Osoba kierująca/Imię|Osoba kierująca/Nazwisko|Pojazd/Marka|Pojazd/Nr rej.|Cel wyjazdu|"
              "Trasa/Skąd - dokąd|Licznik/Początek|Licznik/Koniec|Podsumowanie/Ilość KM|Podsumowanie/Stawka/ km|"
              "Podsumowanie/Wartosc|Okres"_s);
}

TEST_F(Kilometrowki, ReadsThatFailAreRaisedNeverReadAsNothing)
{
    const int sam = pojazd(u"KR 1"_s, 12500);
    wpis(sam, pracownik(u"Jan"_s, u"Kowalski"_s), okres(2018, 1), QDate(2018, 1, 3), 12500, 12600);
    const int sty = okres(2018, 1);
    // A table that lacks the columns the reads need.
    trs::test::runScript(baza, u"ALTER TABLE kilometrowka DROP km_trasa_licznik_stop, DROP km_trasa_licznik_start;"_s);

    // Every single-value read shares this error text; the list read has its own.
    const std::string pobierania = TKontroler::BladPobierania.toStdString();
    TFiltrKilometrowka f;
    f.FirmaId = QString::number(firma);
    TFiltrKilometrowka jeden;
    jeden.Id = u"1"_s;
    TKilometrowka k;
    // Each read must raise its error rather than return 0, an empty list or an untouched entry.
    trs::test::expectErrorTexts({
        {"highest reading", [&] { km.PobierzMaxLicznika(&baza, sam); }, pobierania},
        {"highest in a period", [&] { km.PobierzMaxLicznika(&baza, sam, sty); }, pobierania},
        {"lowest in a period", [&] { km.PobierzMinLicznika(&baza, sam, sty); }, pobierania},
        {"start of a new trip", [&] { km.PobierzLicznikStartowy(&baza, sam); }, pobierania},
        {"the list", [&] { km.PobierzListe(&baza, &f); }, TKontroler::BladPobieraniaListy.toStdString()},
        {"one entry", [&] { km.PobierzWybrany(&baza, &jeden, QString(), &k); }, pobierania},
    });

    // Without a connection a reading is an error too, never 0.
    baza.Polaczenie().close();
    // A closed connection is reported like a failed query.
    EXPECT_EQ(trs::test::errorText([&] { km.PobierzMaxLicznika(&baza, sam); }), pobierania);
    EXPECT_EQ(trs::test::errorText([&] { km.PobierzMinLicznika(&baza, sam, sty); }), pobierania);
    EXPECT_EQ(trs::test::errorText([&] { km.PobierzLicznikStartowy(&baza, sam); }), pobierania);
}

} // namespace

namespace {

// PobierzKolizjeLicznika checks a trip's date and readings against the vehicle's other trips. It
// returns nothing when they fit, or names one conflicting trip: Nakladanie when the reading ranges
// overlap, Cofanie when date order and reading order disagree. Ranges that only touch at an end do
// not overlap.
TEST_F(Kilometrowki, ReadingsThatDoNotFitTheVehiclesOtherTripsNameTheFirstSuchTrip)
{
    const int v = pojazd(u"KR 1"_s), inny = pojazd(u"KR 2"_s);
    const int p = pracownik(u"Jan"_s, u"Kowalski"_s);
    const int sty = okres(2018, 1);
    // The vehicle's trips, with gaps 420-440 and 475-500.
    const int a = wpis(v, p, sty, QDate(2018, 1, 5), 0, 120).Id;
    const int b = wpis(v, p, sty, QDate(2018, 1, 10), 120, 420).Id;
    const int c = wpis(v, p, sty, QDate(2018, 1, 15), 440, 475).Id;
    const int d = wpis(v, p, sty, QDate(2018, 1, 20), 500, 885).Id;
    const int e = wpis(v, p, sty, QDate(2018, 1, 25), 885, 975).Id;
    // This range covers every reading used below, so any conflict reported with it would come from
    // the wrong vehicle.
    wpis(inny, p, sty, QDate(2018, 1, 22), 0, 2000); // another vehicle's trips never count
    using R = TKolizjaLicznika;
    struct Przypadek
    {
        const char *opis;
        int id; // the trip checked, 0 for a new one
        int dzien;
        qint64 start, stop;
        int ktory; // the trip named, 0 for none
        R::Rodzaj jak;
    };
    // Dated the 12th with readings 975 to 1000, the trip comes before c (the 15th), which starts
    // at 440, below 975; so c is named with Cofanie.
    const Przypadek przypadki[] = {
        {"after the last, starting at its stop", 0, 30, 975, 1000, 0, R::Nakladanie},
        {"in a gap, equal ends on both sides", 0, 17, 475, 500, 0, R::Nakladanie},
        {"the same day as the last, after its readings", 0, 25, 975, 990, 0, R::Nakladanie},
        {"across the start of a trip", 0, 18, 490, 520, d, R::Nakladanie},
        {"across the end of a trip", 0, 17, 460, 490, c, R::Nakladanie},
        {"inside a trip", 0, 22, 600, 700, d, R::Nakladanie},
        {"around a trip", 0, 16, 430, 490, c, R::Nakladanie},
        {"back-dated at the highest reading: a later trip starts below it", 0, 12, 975, 1000, c, R::Cofanie},
        {"dated before every trip", 0, 1, 975, 1000, a, R::Cofanie},
        {"in a gap but dated last: an earlier trip ends above it", 0, 28, 420, 440, c, R::Cofanie},
        {"a stored trip is no conflict with itself", d, 20, 500, 885, 0, R::Nakladanie},
        {"a stored trip moved onto the next one", d, 20, 500, 900, e, R::Nakladanie},
        {"a stored trip lowered into a gap below the trip before it", d, 20, 430, 440, c, R::Cofanie},
        {"a stored trip re-dated before the trip before it", c, 8, 440, 475, b, R::Cofanie},
    };
    // The trace names the failing case, since ASSERT stops that case's checks.
    for (const Przypadek &t : przypadki) {
        SCOPED_TRACE(t.opis);
        const auto k = km.PobierzKolizjeLicznika(&baza, t.id, v, QDate(2018, 1, t.dzien), Money::fromInt(t.start),
                                                 Money::fromInt(t.stop));
        // A trip is expected exactly when the case names one; only then are the kind and details
        // compared.
        ASSERT_EQ(k.has_value(), t.ktory != 0);
        if (!k)
            continue;
        EXPECT_EQ(k->Id, t.ktory);
        EXPECT_EQ(k->Jak, t.jak);
        // The reported date and readings must be those of the named trip as stored.
        const TKilometrowka inna = wczytaj(t.ktory);
        EXPECT_EQ(k->Data, inna.DataWyjazdu.date());
        EXPECT_EQ(std::tie(k->Start, k->Stop), std::tie(inna.TrasaLicznikStart, inna.TrasaLicznikStop));
    }
}

// The filter on the purpose key must match the whole key: 7002 is part of 17002, and only the
// entry keyed 7002 may be listed.
TEST_F(Kilometrowki, ThePurposeKeyFilterComparesTheWholeKey)
{
    const int v = pojazd(u"KR 1"_s);
    const int p = pracownik(u"Jan"_s, u"Kowalski"_s);
    const int sty = okres(2018, 1);
    // The two keys, one of which is contained in the other.
    for (const int cel : {7002, 17002}) {
        // Keys of our own: one is a part of the other.
        const int id = trs::test::insertRow(baza.Polaczenie(), u"celwyjazdu"_s,
                                            {{u"celwyjazdu_opis"_s, QString::number(cel)},
                                             {u"celwyjazdu_aktywny"_s, 1}, {u"celwyjazdu_firma_id"_s, firma}});
        // The row is renumbered to the chosen key, since the key comes back from insertRow as the
        // database assigns it.
        trs::test::runScript(baza,
                             u"UPDATE celwyjazdu SET celwyjazdu_id = %1 WHERE celwyjazdu_id = %2;"_s.arg(cel).arg(id));
        TKilometrowka k = wpis(v, p, sty, QDate(2018, 1, 10), 0, 10, QString::number(cel));
        // The entry gets the purpose key, with a stamp one second later, so the save below stores
        // it.
        k.CelWyjazduId = cel;
        k.DataModyfikacji = k.DataModyfikacji.addSecs(1);
        ASSERT_TRUE(km.Aktualizuj(&baza, &k));
    }
    TFiltrKilometrowka f;
    f.FirmaId = QString::number(firma);
    f.CelWyjazduId = u"7002"_s;
    QList<TKilometrowka> lista;
    ASSERT_TRUE(km.PobierzListe(&baza, &f, &lista));
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.first().CelWyjazduId, 7002);
}

} // namespace
