// The PIT statement computed from the real procedure: month by month, one
// period, months by their settlement period, the refusals, and the register.
#include "tests/documents/EwidencjaPitFixture.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

namespace {

using D = TDataSetEwidencjaPit;

// The fixture adds vehicle 'KR 4711' and sets its model to Octavia. The statement rows are
// expected to name it 'Skoda Octavia'.
class EwidencjaPitTest : public EwidencjaPitTestBase
{
protected:
    void SetUp() override
    {
        EwidencjaPitTestBase::SetUp();
        auto_ = pojazd(QStringLiteral("KR 4711"));
        wykonaj(QStringLiteral("UPDATE samochod SET sam_model = 'Octavia' WHERE sam_id = %1").arg(auto_));
    }

    // Runs one DDL statement (no parameters) and drops the cached statements.
    void ddl(const QString &sql)
    {
        // Runs the DDL in its own committed transaction.
        fbdb::Transaction tr(c());
        fbdb::Statement s(c(), sql);
        s.execute(tr);
        tr.commit();
        // Cached statements are dropped so later calls are prepared against the procedure as
        // changed or dropped, not the old one.
        c().clearStatementCache();
    }

    // Reads one column of the last computed month table as Money.
    Money pole(int wiersz, D::Pole p) { return pit.DataSetEwidencjaPit().value(wiersz, p).value<Money>(); }

    int auto_ = 0;
};

// Four months whose year-to-date limit and expenses cross each other.
TEST_F(EwidencjaPitTest, FourMonthsOfTheWorkedTable)
{
    struct Miesiac
    {
        // limit and rachunki are one month's own sums. limitPoprz and rachunkiPoprz are the months
        // before it. l and r are the year to date.
        const char *limit, *rachunki;                  // the month's trips and bills
        const char *limitPoprz, *rachunkiPoprz, *l, *r; // option 2 and the year to date
        // ujetePoprz is the sum of the earlier months' doUjecia. doUjecia is the smaller of l and
        // r, less ujetePoprz. Month 2: min(500, 600) - 300 = 200. Month 4: min(1100, 1000) - 500 =
        // 500.
        const char *ujetePoprz, *doUjecia;
    };
    const Miesiac miesiace[] = {
        {"300.00", "500.00", "0.00", "0.00", "300.00", "500.00", "0.00", "300.00"},
        {"200.00", "100.00", "300.00", "500.00", "500.00", "600.00", "300.00", "200.00"},
        {"0.00", "400.00", "500.00", "600.00", "500.00", "1000.00", "500.00", "0.00"},
        {"600.00", "0.00", "500.00", "1000.00", "1100.00", "1000.00", "500.00", "500.00"},
    };
    for (int m = 1; m <= 4; ++m) {
        const Miesiac &e = miesiace[m - 1];
        // The expenses come as gross less the deductible half of the VAT.
        if (kwota(e.rachunki) > Money())
            rachunekWOkresie(auto_, okres(2018, m), QDate(2018, m, 10), QStringLiteral("R/%1").arg(m),
                             kwota(e.rachunki) + kwota("23.00"), kwota("46.00"), kwota("0.5"));
        if (kwota(e.limit) > Money()) {
            trasa(auto_, okres(2018, m), QDate(2018, m, 3), kwota("100.00"));
            // The limit is split over two trips, so the month sums them: month 1 is 100.00 +
            // 200.00.
            trasa(auto_, okres(2018, m), QDate(2018, m, 4), kwota(e.limit) - kwota("100.00"));
        }
    }
    TFiltrEwidencjaPitRaport f = filtr(auto_, 2018, 4);
    ASSERT_TRUE(pit.EwidencjaPitRaportDataSet(&baza, &f));
    const D &t = pit.DataSetEwidencjaPit();
    // Asking for April yields one row for each month from January to April.
    ASSERT_EQ(t.rowCount(), 4);
    for (int m = 1; m <= 4; ++m) {
        SCOPED_TRACE(m);
        const Miesiac &e = miesiace[m - 1];
        const int w = m - 1;
        EXPECT_EQ(t.value(w, D::Lp).toLongLong(), m);
        EXPECT_EQ(t.value(w, D::EwidId).toLongLong(), m);
        EXPECT_EQ(pole(w, D::LimitZaOkr), kwota(e.limit));
        EXPECT_EQ(pole(w, D::RachZaOkr), kwota(e.rachunki));
        EXPECT_EQ(pole(w, D::LimitZaOkrPoprz), kwota(e.limitPoprz));
        EXPECT_EQ(pole(w, D::RachOkrPoprz), kwota(e.rachunkiPoprz));
        EXPECT_EQ(pole(w, D::LimitBiezRok), kwota(e.l));
        EXPECT_EQ(pole(w, D::RachBiezRok), kwota(e.r));
        EXPECT_EQ(pole(w, D::WydUjeteOkrPoprz), kwota(e.ujetePoprz));
        EXPECT_EQ(pole(w, D::WydDoUjecia), kwota(e.doUjecia));
        // The row's WydUjeto takes the amount to include.
        EXPECT_EQ(t.Wiersz(w).WydUjeto, kwota(e.doUjecia));
        EXPECT_EQ(t.value(w, D::OkresId).toInt(), okres(2018, m));
        EXPECT_EQ(t.value(w, D::SamId).toInt(), auto_);
        EXPECT_EQ(t.value(w, D::SamNazwa).toString(), QStringLiteral("Skoda Octavia"));
        EXPECT_EQ(t.value(w, D::SamNrRejestracyjny).toString(), QStringLiteral("KR 4711"));
    }
    EXPECT_EQ(t.value(2, D::OkresNazwa).toString(), trs::test::scalar(c(), QStringLiteral(
        "SELECT okres_nazwa FROM okres WHERE okres_id = %1").arg(okres(2018, 3))).toString());
    // The call leaves the month as given but writes option 2 into the filter.
    EXPECT_EQ(f.Miesiac, QStringLiteral("4"));
    EXPECT_EQ(f.Opcja, QStringLiteral("2"));
}

TEST_F(EwidencjaPitTest, JanuaryAloneAndTheWholeYear)
{
    for (int m = 1; m <= 12; ++m) {
        trasa(auto_, okres(2018, m), QDate(2018, m, 5), kwota("250.00"));
        rachunekWOkresie(auto_, okres(2018, m), QDate(2018, m, 6), QStringLiteral("F/%1").arg(m), kwota("200.00"),
                         Money(), Money());
    }
    TFiltrEwidencjaPitRaport f = filtr(auto_, 2018, 1);
    ASSERT_TRUE(pit.EwidencjaPitRaportDataSet(&baza, &f));
    // Month 1 alone gives one row. Nothing was included before it.
    ASSERT_EQ(pit.DataSetEwidencjaPit().rowCount(), 1);
    EXPECT_EQ(pit.DataSetEwidencjaPit().value(0, D::Lp).toLongLong(), 1);
    EXPECT_EQ(pole(0, D::WydUjeteOkrPoprz), Money());
    EXPECT_EQ(pole(0, D::WydDoUjecia), kwota("200.00")) << "the smaller of 250.00 and 200.00";

    f = filtr(auto_, 2018, 12);
    ASSERT_TRUE(pit.EwidencjaPitRaportDataSet(&baza, &f));
    const D &t = pit.DataSetEwidencjaPit();
    ASSERT_EQ(t.rowCount(), 12);
    for (int w = 0; w < 12; ++w) {
        SCOPED_TRACE(w + 1);
        EXPECT_EQ(t.value(w, D::Lp).toLongLong(), w + 1);
        EXPECT_EQ(t.value(w, D::EwidId).toLongLong(), w + 1);
        // The expenses never pass the limit: each month includes its own expenses.
        EXPECT_EQ(pole(w, D::WydDoUjecia), kwota("200.00"));
        // Each earlier month included 200.00. Row 3 (April) has 600.00 before it and a limit of
        // 1000.00.
        EXPECT_EQ(pole(w, D::WydUjeteOkrPoprz), kwota("200.00") * w);
        EXPECT_EQ(pole(w, D::LimitBiezRok), kwota("250.00") * (w + 1));
    }

    f = filtr(auto_, 2018, 0);
    ASSERT_TRUE(pit.EwidencjaPitRaportDataSet(&baza, &f));
    // Month 0 succeeds with an empty table.
    EXPECT_EQ(pit.DataSetEwidencjaPit().rowCount(), 0);
}

// A trip and a bill dated 31 March but filed under April belong to April,
// as the printed reports and the odometer range have them.
TEST_F(EwidencjaPitTest, TripsAndBillsCountInTheMonthOfTheirPeriod)
{
    trasa(auto_, okres(2018, 3), QDate(2018, 3, 30), kwota("80.00"), 1000, 1100);
    // Dated 31 March but filed under April, so its 40.00 and its odometer 1100 to 1150 belong to
    // April's row.
    trasa(auto_, okres(2018, 4), QDate(2018, 3, 31), kwota("40.00"), 1100, 1150);
    rachunekWOkresie(auto_, okres(2018, 3), QDate(2018, 3, 15), QStringLiteral("M/1"), kwota("30.00"), Money(),
                     Money());
    // 24.60 less half of the 4.60 VAT gives 22.30 in April.
    rachunekWOkresie(auto_, okres(2018, 4), QDate(2018, 3, 31), QStringLiteral("K/31"), kwota("24.60"), kwota("4.60"),
                     kwota("0.5"));
    // Without a period a bill or a trip belongs to no month.
    rachunekWOkresie(auto_, 0, QDate(2018, 4, 2), QStringLiteral("BEZ"), kwota("999.00"), Money(), Money());
    trasa(auto_, 0, QDate(2018, 4, 2), kwota("999.00"));

    TFiltrEwidencjaPitRaport f = filtr(auto_, 2018, 4);
    ASSERT_TRUE(pit.EwidencjaPitRaportDataSet(&baza, &f));
    EXPECT_EQ(pole(2, D::LimitZaOkr), kwota("80.00"));
    EXPECT_EQ(pole(2, D::RachZaOkr), kwota("30.00"));
    EXPECT_EQ(pole(3, D::LimitZaOkr), kwota("40.00"));
    // April's own bills are only K/31. March's 30.00 appears as the months before.
    EXPECT_EQ(pole(3, D::RachZaOkr), kwota("22.30"));
    EXPECT_EQ(pole(3, D::RachOkrPoprz), kwota("30.00"));
    EXPECT_EQ(pit.DataSetEwidencjaPit().value(3, D::LicznikStart).toLongLong(), 1100);
    EXPECT_EQ(pit.DataSetEwidencjaPit().value(3, D::LicznikStop).toLongLong(), 1150);

    // One period alone, from options 0, 1 and 2.
    TEwidencjaPit e;
    f = filtr(auto_, 2018, 4);
    ASSERT_TRUE(pit.EwidencjaPitRaport(&baza, &f, &e));
    EXPECT_EQ(e.RachZaOkr, kwota("22.30"));
    // The year to date is 30.00 + 22.30. The limit is 80.00 + 40.00.
    EXPECT_EQ(e.RachBiezRok, kwota("52.30"));
    EXPECT_EQ(e.RachOkrPoprz, kwota("30.00"));
    EXPECT_EQ(e.LimitBiezRok, kwota("120.00"));
}

// A month the firm has no period for shows none, not the month before's.
TEST_F(EwidencjaPitTest, AMonthWithoutAPeriodOfItsOwnIsMarked)
{
    trasa(auto_, okres(2018, 2), QDate(2018, 2, 1), kwota("10.00"), 500, 600);
    // Removes January's and March's periods. February's stays.
    wykonaj(QStringLiteral("DELETE FROM okres WHERE okres_firma_id = %1 AND okres_rok = 2018"
                           " AND okres_miesiac IN (1, 3)")
                .arg(firma));
    TFiltrEwidencjaPitRaport f = filtr(auto_, 2018, 3);
    ASSERT_TRUE(pit.EwidencjaPitRaportDataSet(&baza, &f));
    const D &t = pit.DataSetEwidencjaPit();
    // Months without a period still get rows, with the period and odometer left empty and the
    // vehicle still named.
    ASSERT_EQ(t.rowCount(), 3);
    for (int w : {0, 2}) {
        SCOPED_TRACE(w + 1);
        EXPECT_EQ(t.value(w, D::OkresId).toInt(), 0);
        EXPECT_FALSE(t.value(w, D::OkresNazwa).isValid());
        EXPECT_FALSE(t.value(w, D::LicznikStart).isValid());
        EXPECT_FALSE(t.value(w, D::LicznikStop).isValid());
        EXPECT_EQ(t.value(w, D::SamNrRejestracyjny).toString(), QStringLiteral("KR 4711"));
    }
    EXPECT_EQ(t.value(1, D::OkresId).toInt(), okres(2018, 2));
    EXPECT_FALSE(t.value(1, D::OkresNazwa).toString().isEmpty());
    EXPECT_EQ(t.value(1, D::LicznikStart).toLongLong(), 500);
    EXPECT_EQ(t.value(1, D::LicznikStop).toLongLong(), 600);
    // March carries the year-to-date limit of February's trip.
    EXPECT_EQ(pole(2, D::LimitBiezRok), kwota("10.00"));
}

TEST_F(EwidencjaPitTest, OdometerReadingsRoundHalvesToEven)
{
    trasa(auto_, okres(2018, 5), QDate(2018, 5, 1), kwota("1.00"));
    // Both readings lie exactly halfway: 1234.5 rounds down to even 1234, and 1235.5 rounds up to
    // even 1236.
    wykonaj(QStringLiteral("UPDATE kilometrowka SET km_trasa_licznik_start = 1234.5, km_trasa_licznik_stop = 1235.5"));
    TFiltrEwidencjaPitRaport f = filtr(auto_, 2018, 5);
    ASSERT_TRUE(pit.EwidencjaPitRaportDataSet(&baza, &f));
    EXPECT_EQ(pit.DataSetEwidencjaPit().value(4, D::LicznikStart).toLongLong(), 1234);
    EXPECT_EQ(pit.DataSetEwidencjaPit().value(4, D::LicznikStop).toLongLong(), 1236);
    // The row keeps the unrounded reading.
    EXPECT_EQ(pit.DataSetEwidencjaPit().Wiersz(4).LicznikStart, kwota("1234.5"));
}

// Nothing that keeps a sum from being read makes a month: each is raised
// and the month table stays as it was.
TEST_F(EwidencjaPitTest, SumsThatCannotBeReadAreErrorsAndKeepTheTable)
{
    trasa(auto_, okres(2018, 1), QDate(2018, 1, 5), kwota("70.00"));
    TFiltrEwidencjaPitRaport f = filtr(auto_, 2018, 2);
    // Builds a two-month table that every failing case below must leave as it is.
    ASSERT_TRUE(pit.EwidencjaPitRaportDataSet(&baza, &f));
    auto tabelaBezZmian = [&] {
        ASSERT_EQ(pit.DataSetEwidencjaPit().rowCount(), 2);
        EXPECT_EQ(pole(0, D::LimitZaOkr), kwota("70.00"));
    };

    struct Przypadek
    {
        const char *opis;
        std::function<void()> przygotuj;
        TFiltrEwidencjaPitRaport filtr;
        QString blad;
    };
    // A replacement procedure that returns constants, but no row when MIESIAC is 3 or more with
    // option 2. Asking for April hits this with the earlier months' sums.
    const QString brakWiersza = QStringLiteral(
        "CREATE OR ALTER PROCEDURE P_SUMA_EWIDENCJI_PIT (ROK INTEGER, MIESIAC INTEGER, POJAZDID INTEGER, OPCJA INTEGER)"
        " RETURNS (KILOMETROWKA_SUMA DECIMAL(18,4), RACHUNKI_SUMA DECIMAL(18,4), EWIDENCJA_SUMA DECIMAL(18,4)) AS"
        " BEGIN KILOMETROWKA_SUMA = 1; RACHUNKI_SUMA = 2; EWIDENCJA_SUMA = 3;"
        " IF (NOT (MIESIAC >= 3 AND OPCJA = 2)) THEN SUSPEND; END");
    // The added SUSPEND lies outside the IF, so month 1 gets two rows.
    const QString dwaWiersze = QString(brakWiersza).replace(QStringLiteral("THEN SUSPEND;"),
                                                            QStringLiteral("THEN SUSPEND; SUSPEND;"));
    // The preparations pile up in order. 'no procedure' drops the replaced procedure, and closing
    // the connection comes last since nothing can run after it.
    const Przypadek przypadki[] = {
        {"month not a number", [] {},
         [&] {
             auto x = filtr(auto_, 2018, 1);
             x.Miesiac = QStringLiteral("trzy");
             return x;
         }(),
         TEwidencjaPitKontroler::BladLiczby.arg(QStringLiteral("trzy"))},
        {"empty year", [] {}, [&] { auto x = filtr(auto_, 2018, 1); x.Rok.clear(); return x; }(),
         TEwidencjaPitKontroler::BladLiczby.arg(QString())},
        {"month 13", [] {}, filtr(auto_, 2018, 13), TEwidencjaPitKontroler::BladMiesiaca},
        {"no row for the earlier months from March on", [&] { ddl(brakWiersza); }, filtr(auto_, 2018, 4),
         TEwidencjaPitKontroler::BladSum},
        {"two rows", [&] { ddl(dwaWiersze); }, filtr(auto_, 2018, 1), TEwidencjaPitKontroler::BladSum},
        {"no procedure", [&] { ddl(QStringLiteral("DROP PROCEDURE P_SUMA_EWIDENCJI_PIT")); }, filtr(auto_, 2018, 1),
         TKontroler::BladEdycjiDanych},
        {"closed connection", [&] { c().close(); }, filtr(auto_, 2018, 1),
         TEwidencjaPitKontroler::BladBrakPolaczenia},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        p.przygotuj();
        TFiltrEwidencjaPitRaport x = p.filtr;
        // The month table and the single period must both raise the same text.
        EXPECT_EQ(trs::test::errorText([&] { pit.EwidencjaPitRaportDataSet(&baza, &x); }), p.blad.toStdString());
        // The failed call did not clear or change the earlier table.
        tabelaBezZmian();
        TEwidencjaPit e;
        x = p.filtr;
        EXPECT_EQ(trs::test::errorText([&] { pit.EwidencjaPitRaport(&baza, &x, &e); }), p.blad.toStdString());
    }
}

// One period: what the register rows included before comes from option 2,
// and the month's amount replaces what option 0 gave as included.
TEST_F(EwidencjaPitTest, OnePeriodTakesWhatTheRegisterIncludedBefore)
{
    trasa(auto_, okres(2018, 1), QDate(2018, 1, 5), kwota("300.00"));
    trasa(auto_, okres(2018, 2), QDate(2018, 2, 5), kwota("300.00"));
    rachunekWOkresie(auto_, okres(2018, 1), QDate(2018, 1, 9), QStringLiteral("A"), kwota("1000.00"), Money(), Money());
    // Register rows say 250.00 was included in January and 99.00 in February.
    for (const auto &[m, ujeto] : {std::pair{1, "250.00"}, std::pair{2, "99.00"}}) {
        TEwidencjaPit r;
        r.FirmaId = firma;
        r.PojazdId = auto_;
        r.OkrId = okres(2018, m);
        r.WydUjeto = kwota(ujeto);
        ASSERT_GT(pit.Dodaj(&baza, &r), 0);
    }
    TFiltrEwidencjaPitRaport f = filtr(auto_, 2018, 2);
    TEwidencjaPit e;
    ASSERT_TRUE(pit.EwidencjaPitRaport(&baza, &f, &e));
    EXPECT_EQ(e.WydUjeteOkrPoprz, kwota("250.00"));
    // 250.00 + 99.00: both register rows of the year, February's own included.
    EXPECT_EQ(e.WydUjeteBiezRok, kwota("349.00"));
    EXPECT_EQ(e.LimitBiezRok, kwota("600.00"));
    EXPECT_EQ(e.RachBiezRok, kwota("1000.00"));
    EXPECT_EQ(e.WydDoUjecia, kwota("350.00")) << "600.00 less the 250.00 of January";
    // The single period also sets WydUjeto to the amount to include.
    EXPECT_EQ(e.WydUjeto, e.WydDoUjecia);
    EXPECT_EQ(f.Opcja, QStringLiteral("2"));
}

// The register: keys compare exactly (period 5 is not 15 or 50), the other
// texts match anywhere, the year is the period's.
TEST_F(EwidencjaPitTest, RegisterFiltersAndOperations)
{
    // Periods 5, 15 and 50 must exist for the exact-key cases to mean anything.
    for (int klucz : {5, 15, 50})
        ASSERT_EQ(ile(QStringLiteral("SELECT COUNT(*) FROM okres WHERE okres_id = %1").arg(klucz)), 1) << klucz;
    const int inny = pojazd(QStringLiteral("KR 15"));
    QList<int> klucze;
    for (const auto &[okr, poj, nazwa] : {std::tuple{5, auto_, "pięć"}, std::tuple{15, auto_, "piętnaście"},
                                          std::tuple{50, inny, "pięćdziesiąt"}}) {
        TEwidencjaPit r;
        r.FirmaId = firma;
        r.PojazdId = poj;
        r.OkrId = okr;
        r.Nazwa = QString::fromUtf8(nazwa);
        r.Opis = QStringLiteral("opis %1").arg(okr);
        r.LimitZaOkr = kwota("1234.56");
        // Each row's key is kept for the fetch, update and delete steps below.
        klucze << pit.Dodaj(&baza, &r);
        ASSERT_GT(klucze.last(), 0);
    }
    auto lista = [&](const TFiltrEwidencjaPit &AFiltr) {
        QList<TEwidencjaPit> obiekty;
        TListaTekstow teksty;
        EXPECT_TRUE(pit.PobierzListe(&baza, &AFiltr, &teksty, &obiekty));
        QStringList nazwy;
        for (const TEwidencjaPit &e : obiekty)
            nazwy << e.Nazwa;
        // The text list has one entry for each returned object, in the same order.
        EXPECT_EQ(teksty.Teksty(), nazwy);
        nazwy.sort();
        // Sorted by code unit, so 'piętnaście' comes before 'pięć'.
        return nazwy.join(u',');
    };
    struct Przypadek
    {
        std::function<void(TFiltrEwidencjaPit &)> ustaw;
        const char *nazwy;
    };
    const int rokOkresu5 = ile(QStringLiteral("SELECT okres_rok FROM okres WHERE okres_id = 5"));
    // 'pięt' is in 'piętnaście' only. '5' is in each 'opis 5', 'opis 15' and 'opis 50'. '234.5' is
    // in 1234.56. A year 30 past period 5's year matches nothing.
    const Przypadek przypadki[] = {
        {[](TFiltrEwidencjaPit &f) { f.OkrId = QStringLiteral("5"); }, "pięć"},
        {[](TFiltrEwidencjaPit &f) { f.OkrId = QStringLiteral("50"); }, "pięćdziesiąt"},
        {[&](TFiltrEwidencjaPit &f) { f.PojazdId = QString::number(auto_); }, "piętnaście,pięć"},
        {[&](TFiltrEwidencjaPit &f) { f.FirmaId = QString::number(firma + 1); }, ""},
        {[](TFiltrEwidencjaPit &f) { f.Nazwa = QStringLiteral("pięt"); }, "piętnaście"},
        {[](TFiltrEwidencjaPit &f) { f.Opis = QStringLiteral("5"); }, "piętnaście,pięć,pięćdziesiąt"},
        {[](TFiltrEwidencjaPit &f) { f.LimitZaOkr = QStringLiteral("234.5"); }, "piętnaście,pięć,pięćdziesiąt"},
        {[&](TFiltrEwidencjaPit &f) { f.Rok = QString::number(rokOkresu5); f.OkrId = QStringLiteral("5"); }, "pięć"},
        {[&](TFiltrEwidencjaPit &f) { f.Rok = QString::number(rokOkresu5 + 30); }, ""},
    };
    for (const Przypadek &p : przypadki) {
        TFiltrEwidencjaPit f;
        p.ustaw(f);
        EXPECT_EQ(lista(f).toStdString(), p.nazwy) << f.OkrId.toStdString() << f.Nazwa.toStdString();
    }
    // The list joins the period's and the vehicle's texts.
    TFiltrEwidencjaPit piec;
    piec.OkrId = QStringLiteral("5");
    ASSERT_EQ(lista(piec), QStringLiteral("pięć"));
    // After filtering on period 5, row 0 holds the joined vehicle and period columns.
    EXPECT_EQ(pit.Kwerenda().data().asString(0, u"sam_nr_rejestracyjny"), QStringLiteral("KR 4711"));
    EXPECT_EQ(pit.Kwerenda().data().asString(0, u"sam_nazwa"), QStringLiteral("Skoda Octavia"));
    EXPECT_FALSE(pit.Kwerenda().data().asString(0, u"okres_nazwa").isEmpty());

    TFiltrEwidencjaPit jeden;
    jeden.Id = QString::number(klucze[1]);
    TEwidencjaPit e;
    ASSERT_TRUE(pit.PobierzWybrany(&baza, &jeden, QString(), &e));
    EXPECT_EQ(e.OkrId, 15);
    EXPECT_EQ(e.LimitZaOkr, kwota("1234.56"));
    e.WydUjeto = kwota("0.01");
    // The update round-trips: a fresh fetch reads back 0.01.
    ASSERT_TRUE(pit.Aktualizuj(&baza, &e));
    TEwidencjaPit ponownie;
    ASSERT_TRUE(pit.PobierzWybrany(&baza, &jeden, QString(), &ponownie));
    EXPECT_EQ(ponownie.WydUjeto, kwota("0.01"));

    TEwidencjaPit cel;
    cel.Pojazd.NrRejestracyjny = QStringLiteral("zostaje");
    cel.LicznikStop = kwota("7");
    // Id and Nazwa are copied. The target's own vehicle number and odometer stop are left as they
    // were.
    ASSERT_TRUE(pit.PrzepiszObiekt(&ponownie, &cel));
    EXPECT_EQ(cel.Id, klucze[1]);
    EXPECT_EQ(cel.Nazwa, QStringLiteral("piętnaście"));
    EXPECT_EQ(cel.Pojazd.NrRejestracyjny, QStringLiteral("zostaje"));
    EXPECT_EQ(cel.LicznikStop, kwota("7"));

    ASSERT_TRUE(pit.Usun(&baza, klucze[1]));
    // Once deleted, the key fetches nothing.
    EXPECT_FALSE(pit.PobierzWybrany(&baza, &jeden, QString(), &e));
}

} // namespace
