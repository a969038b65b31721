#include "documents/URachunekHelper.h"
#include "tests/documents/RachunekFixture.h"

#include "core/UDsManager.h"

#include <tuple>

using namespace Qt::StringLiterals;

namespace {

Money kw(const char *tekst)
{
    return *Money::parse(QString::fromUtf8(tekst));
}

// Every property, for comparing whole bills.
auto pola(const TRachunek &r)
{
    return std::tie(r.Id, r.FirmaId, r.PracownikId, r.PojazdId, r.NumerRachunku, r.OpisRachunku, r.DataRachunku,
                    r.DataUtworzenia, r.DataModyfikacji, r.Utworzyl, r.Modyfikowal, r.WalutaKod, r.WalutaTabela,
                    r.WalutaData, r.WalutaKurs, r.Ilosc, r.CenaNetto, r.CenaBrutto, r.WartoscVat, r.CenaNettoWaluta,
                    r.KwotaRachunku, r.KwotaRachunkuPln, r.OkresId, r.Rodzaj, r.StawkaVatWartosc, r.StawkaVatNazwa,
                    r.StawkaVatId, r.StanLicznika, r.KontrahentId, r.JednostkaMiaryId, r.RodzajNettoBrutto,
                    r.JednostkaMiary, r.WartoscBrutto, r.ProcentOdliczenia);
}

// The keys a full bill names.
struct Powiazania
{
    int firma, pracownik, pojazd, okres, kontrahent;
};

// A bill whose every property holds a value of its own; `n` shifts them all.
TRachunek pelny(int n, const Powiazania &p)
{
    auto t = [n](const char *tekst) { return u"%1 %2 źółć"_s.arg(QString::fromUtf8(tekst)).arg(n); };
    auto m = [n](const char *tekst) { return kw(tekst) + Money::fromInt(n); };
    TRachunek r;
    r.FirmaId = p.firma;
    r.PracownikId = p.pracownik;
    r.PojazdId = p.pojazd;
    r.NumerRachunku = t("FV/2018/03");
    r.OpisRachunku = t("Olej napędowy");
    r.DataRachunku = QDateTime(QDate(2018, 3, 10 + n), QTime(0, 0));
    r.DataUtworzenia = QDateTime(QDate(2018, 3, 11 + n), QTime(8, 15, 30, 125));
    r.DataModyfikacji = QDateTime(QDate(2018, 3, 12 + n), QTime(9, 0, 1, 999));
    r.Utworzyl = t("Admin");
    r.Modyfikowal = t("Księgowa");
    r.WalutaKod = n ? u"EUR"_s : u"PLN"_s;
    r.WalutaTabela = t("A/NBP");
    r.WalutaData = QDateTime(QDate(2018, 3, 13 + n), QTime(0, 0));
    r.WalutaKurs = m("4.3117");
    r.Ilosc = m("79.42");
    r.CenaNetto = m("4.3211");
    r.CenaBrutto = m("5.3149");
    r.WartoscVat = m("78.91");
    r.CenaNettoWaluta = m("1.0001");
    r.KwotaRachunku = m("422.01");
    r.KwotaRachunkuPln = m("422.02");
    r.OkresId = p.okres;
    r.Rodzaj = n % 2;
    r.StawkaVatWartosc = m("0.23");
    r.StawkaVatNazwa = t("23%");
    r.StawkaVatId = 1 + n; // two of the seeded rates
    r.StanLicznika = 123456 + n;
    r.KontrahentId = p.kontrahent;
    r.JednostkaMiaryId = 7 + n;
    r.RodzajNettoBrutto = 1 - n % 2;
    r.JednostkaMiary = t("litr");
    r.WartoscBrutto = m("98765432109876.54");
    r.ProcentOdliczenia = m("0.5");
    return r;
}

class Rachunki : public RachunekTestBase
{
};

TEST_F(Rachunki, EveryColumnSurvivesAnInsertAndAnEdit)
{
    const int drugaFirma = trs::test::insertRow(c(), u"firma"_s, {{u"firma_nazwa"_s, u"Druga"_s}});
    const Powiazania pierwsze{firma, pracownik(u"Nowak"_s), pojazd(u"KR 1"_s), okres(2018, 3), kontrahent(u"Orlen"_s)};
    const Powiazania drugie{drugaFirma, pracownik(u"Kowalski"_s), pojazd(u"KR 2"_s), okres(2018, 4), kontrahent(u"BP"_s)};

    TRachunek r = pelny(0, pierwsze);
    r.Id = 999; // a key already there is replaced by the new one
    const int id = rach.Dodaj(&baza, &r);
    ASSERT_GT(id, 0);
    EXPECT_EQ(r.Id, id);
    TRachunek w = wczytaj(id);
    EXPECT_EQ(pola(w), pola(r));

    // Every column changes at once; the single read brings all of them back.
    TRachunek z = pelny(1, drugie);
    z.Id = id;
    z.WczytanaDataModyfikacji = w.WczytanaDataModyfikacji;
    ASSERT_TRUE(rach.Aktualizuj(&baza, &z));
    EXPECT_EQ(pola(wczytaj(id)), pola(z));

    // The list's objects hold every column too.
    TFiltrRachunek f;
    f.FirmaId = QString::number(drugaFirma);
    QList<TRachunek> obiekty;
    ASSERT_TRUE(rach.PobierzListe(&baza, &f, nullptr, &obiekty));
    ASSERT_EQ(obiekty.size(), 1);
    EXPECT_EQ(pola(obiekty.front()), pola(z));
}

// Another station's change or deletion is never overwritten, and says so.
TEST_F(Rachunki, AnEditWritesOnlyTheRowAsItWasRead)
{
    const int sam = pojazd(u"KR 1"_s);
    const int id = rachunek(sam, QDate(2018, 3, 5), u"FV 1"_s).Id;
    TRachunek tu = wczytaj(id), tam = wczytaj(id);

    tam.OpisRachunku = u"zmiana na innym stanowisku"_s;
    tam.DataModyfikacji = QDateTime(QDate(2018, 3, 6), QTime(10, 0, 0, 1));
    ASSERT_TRUE(rach.Aktualizuj(&baza, &tam));

    tu.NumerRachunku = u"FV 2"_s;
    tu.DataModyfikacji = QDateTime(QDate(2018, 3, 6), QTime(10, 0, 0, 2));
    EXPECT_EQ(trs::test::errorText([&] { rach.Aktualizuj(&baza, &tu); }),
              TRachunekKontroler::BladZmienionyRekord.toStdString());
    EXPECT_EQ(wczytaj(id).OpisRachunku, tam.OpisRachunku);

    // The station that wrote holds the written row and may save again.
    tam.NumerRachunku = u"FV 3"_s;
    EXPECT_TRUE(rach.Aktualizuj(&baza, &tam));

    ASSERT_TRUE(rach.Usun(&baza, id));
    EXPECT_EQ(trs::test::errorText([&] { rach.Aktualizuj(&baza, &tam); }), TKontroler::BladBrakRekordu.toStdString());
    EXPECT_EQ(ile(u"SELECT COUNT(*) FROM rachunek"_s), 0);
}

// A key filter "5" lists the bills of key 5 only, never those of 15 or 50.
TEST_F(Rachunki, KeyFiltersCompareExactly)
{
    const int klucze[] = {5, 15, 50};
    for (int k : klucze) {
        przenumeruj(u"samochod"_s, u"sam_id"_s, pojazd(u"KR %1"_s.arg(k)), k);
        przenumeruj(u"pracownik"_s, u"prac_id"_s, pracownik(u"P%1"_s.arg(k)), k);
        przenumeruj(u"kontrahent"_s, u"firma_id"_s, kontrahent(u"K%1"_s.arg(k)), k);
        if (ile(u"SELECT COUNT(*) FROM stawkavat WHERE vat_id = %1"_s.arg(k)) == 0)
            przenumeruj(u"stawkavat"_s, u"vat_id"_s, trs::test::insertRow(c(), u"stawkavat"_s), k);
        ASSERT_EQ(ile(u"SELECT COUNT(*) FROM okres WHERE okres_id = %1"_s.arg(k)), 1);
    }
    struct Przypadek
    {
        const char *nazwa;
        int TRachunek::*pole;
        QString TFiltrRachunek::*filtr;
    };
    const Przypadek przypadki[] = {
        {"vehicle", &TRachunek::PojazdId, &TFiltrRachunek::PojazdId},
        {"driver", &TRachunek::PracownikId, &TFiltrRachunek::PracownikId},
        {"period", &TRachunek::OkresId, &TFiltrRachunek::OkresId},
        {"contractor", &TRachunek::KontrahentId, &TFiltrRachunek::KontrahentId},
        {"VAT rate", &TRachunek::StawkaVatId, &TFiltrRachunek::StawkaVatId},
        {"unit of measure", &TRachunek::JednostkaMiaryId, &TFiltrRachunek::JednostkaMiaryId},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QMap<int, int> rachunki; // key → bill
        for (int k : klucze) {
            TRachunek r;
            r.FirmaId = firma;
            r.PojazdId = 5;
            r.*p.pole = k;
            ASSERT_GT(rach.Dodaj(&baza, &r), 0);
            rachunki[k] = r.Id;
        }
        for (int k : klucze) {
            TFiltrRachunek f;
            f.*p.filtr = QString::number(k);
            EXPECT_EQ(lista(f), QList<int>{rachunki[k]}) << k;
        }
        wykonaj(u"DELETE FROM rachunek"_s);
    }
}

TEST_F(Rachunki, TextsMatchAnywhereAndTheDateRangeTakesWholeDays)
{
    const int sam = pojazd(u"KR 1"_s);
    const int marzec1 = rachunek(sam, QDate(2018, 3, 1), u"FV 12/2018"_s).Id;
    const int marzec31 = rachunek(sam, QDate(2018, 3, 31), u"112"_s).Id;
    const int kwiecien1 = rachunek(sam, QDate(2018, 4, 1), u"21"_s).Id;
    const int luty28 = rachunek(sam, QDate(2018, 2, 28), u"A"_s).Id;

    TFiltrRachunek numer;
    numer.NumerRachunku = u"12"_s;
    EXPECT_EQ(lista(numer), (QList<int>{marzec1, marzec31}));

    TFiltrRachunek zakres;
    zakres.DataRachunkuOd = QDateTime(QDate(2018, 3, 1), QTime(15, 0));
    zakres.DataRachunkuDo = QDateTime(QDate(2018, 3, 31), QTime(0, 0));
    EXPECT_EQ(lista(zakres), (QList<int>{marzec1, marzec31}));
    // One date alone sets no condition.
    zakres.DataRachunkuDo = QDateTime();
    EXPECT_EQ(lista(zakres), (QList<int>{marzec1, marzec31, kwiecien1, luty28}));
}

// Each list holds the bills of one firm: firm 1's list never shows firm 11's.
TEST_F(Rachunki, ListsHoldTheBillsOfTheirFirmOnly)
{
    const int inna = QString::number(firma).prepend(u'1').toInt();
    przenumeruj(u"firma"_s, u"firma_id"_s, trs::test::insertRow(c(), u"firma"_s, {{u"firma_nazwa"_s, u"Inna"_s}}), inna);
    const int sam = pojazd(u"KR 1"_s);
    const int nasz = rachunek(sam, QDate(2018, 3, 1), u"FV 1"_s).Id;
    const int cudzy = rachunek(sam, QDate(2018, 3, 1), u"FV 1"_s, inna).Id;

    // The list windows filter bills by the working firm.
    ASSERT_EQ(rach.OpisRejestru().FiltrFirmaId, &TFiltrRachunek::FirmaId);
    for (const auto &[f, rachunekFirmy] : {std::pair{firma, nasz}, std::pair{inna, cudzy}}) {
        TFiltrRachunek filtr;
        filtr.FirmaId = QString::number(f);
        EXPECT_EQ(lista(filtr), QList<int>{rachunekFirmy}) << f;
    }
}

// The list reads the texts of each bill's driver, vehicle, period and
// contractor after its bills: they are what the joined read gives, for a
// bill naming each and for one naming no driver and no contractor.
TEST_F(Rachunki, TheListShowsTheTextsTheJoinedReadShows)
{
    // Keys no other register's row has, so that a text read by the wrong key shows.
    przenumeruj(u"pracownik"_s, u"prac_id"_s, pracownik(u"Żółkiewska"_s), 55);
    przenumeruj(u"kontrahent"_s, u"firma_id"_s, kontrahent(u"Stacja paliw Łódź"_s), 77);
    TRachunek pelny = rachunek(pojazd(u"KR 1"_s), QDate(2018, 3, 1), u"FV 1"_s);
    pelny.PracownikId = 55;
    pelny.KontrahentId = 77;
    pelny.DataModyfikacji = pelny.DataModyfikacji.addSecs(1);
    ASSERT_TRUE(rach.Aktualizuj(&baza, &pelny));
    rachunek(pojazd(u"WA 2"_s), QDate(2018, 4, 2), u"FV 2"_s);

    TFiltrRachunek f;
    f.FirmaId = QString::number(firma);
    ASSERT_TRUE(rach.PobierzListe(&baza, &f));
    const fbdb::Dataset &d = rach.Kwerenda().data();
    ASSERT_EQ(d.recordCount(), 2);
    const int r = d.locate(d.field(u"rach_id"), pelny.Id);
    EXPECT_EQ(d.asString(r, u"firma_nazwa"), u"Stacja paliw Łódź"_s);
    EXPECT_EQ(d.asString(r, u"prac_nazwisko"), u"Żółkiewska"_s);
    EXPECT_EQ(d.asString(r, u"okres_nazwa"), u"Marzec 2018"_s);
    trs::test::expectListAsJoined(rach, &baza, {{u"rach_firma_id"_s, firma}});
}

// The net amount of the list, the dialog's deductible VAT and PIT cost and
// the sum the PIT statement reads from P_SUMA_EWIDENCJI_PIT agree bill by bill.
TEST_F(Rachunki, ABillsCostIsTheSameInTheComputationTheListAndTheStatement)
{
    const int sam = pojazd(u"KR 1"_s);
    struct Przypadek
    {
        TKwotyRachunku kwoty;
        const char *udzial;
    };
    const Przypadek przypadki[] = {
        {TRachunekHelper::OdCenyNetto(kw("79.42"), kw("4.32"), kw("0.23")), "0.5"},
        {TRachunekHelper::OdCenyBrutto(kw("1"), kw("5.00"), kw("0.23")), "0.5"}, // VAT 0.93: 0.465 deducted
        {TRachunekHelper::OdCenyBrutto(kw("-1"), kw("5.00"), kw("0.23")), "0.5"}, // a correction
        {TRachunekHelper::OdCenyBrutto(kw("1"), kw("3000.00"), kw("0.23")), "1"},
        {TRachunekHelper::OdCenyBrutto(kw("75.83"), kw("7.60"), kw("0.23")), "0"},
        {TRachunekHelper::OdCenyNetto(kw("3"), kw("10.03"), kw("0.23")), "0.5"},
    };
    int miesiac = 0;
    for (const Przypadek &p : przypadki) {
        ++miesiac; // one bill a month, so the month's sum is the bill's
        SCOPED_TRACE(miesiac);
        TRachunek r = rachunek(sam, QDate(2026, miesiac, 15), u"FV %1"_s.arg(miesiac));
        r.WartoscBrutto = p.kwoty.WartoscBrutto;
        r.WartoscVat = p.kwoty.WartoscVat;
        r.ProcentOdliczenia = kw(p.udzial);
        ASSERT_TRUE(rach.Aktualizuj(&baza, &r));
        const Money koszt = TRachunekHelper::KosztPit(r.WartoscBrutto, r.WartoscVat, r.ProcentOdliczenia);
        EXPECT_EQ(koszt + TRachunekHelper::VatDoOdliczenia(r.WartoscVat, r.ProcentOdliczenia), r.WartoscBrutto);

        TFiltrRachunek f;
        f.NumerRachunku = r.NumerRachunku;
        ASSERT_EQ(lista(f), QList<int>{r.Id});
        EXPECT_EQ(rach.Kwerenda().data().asMoney(0, u"wartosc_netto"), p.kwoty.WartoscNetto);

        TDsManager ds(c());
        ds.ZapytanieSQL(u"SELECT RACHUNKI_SUMA FROM P_SUMA_EWIDENCJI_PIT(:rok, :miesiac, :pojazd, 0)"_s);
        ds.Parametry().setInt(u"rok", 2026);
        ds.Parametry().setInt(u"miesiac", miesiac);
        ds.Parametry().setInt(u"pojazd", sam);
        ds.Open();
        EXPECT_EQ(ds.Kwerenda().data().asMoney(0, 0), koszt);
    }
}

} // namespace
