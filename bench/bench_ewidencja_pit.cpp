// The PIT statement and the VAT mileage log over a busy vehicle: the
// twelve-month statement of a year of 10,000 trips and 2,000 bills through
// the controller and the real procedure, and the VAT mileage log of a
// period of 1,000 trips from the database to a PDF file with the program's
// template (its page count as a counter). Runs on the offscreen platform
// unless QT_QPA_PLATFORM says otherwise; with TRS_KEEP_TEST_FILES set the PDF
// stays in the temporary folder named in the label.
// Each figure comes with its baseline, measured in the same run and
// interleaved with it: for the statement, the same reads bare through the
// Firebird API (per month the summing procedure for the month and for the
// months before it, and the lowest and highest odometer reading of the
// month's period), each statement prepared once; for the mileage log, the
// bare SELECT of its rows and the same cell texts drawn framed into a PDF
// file with a bare QPdfWriter and QPainter, as many rows to a page as the
// report's pages hold. The counters give the baseline ("base_ms") and the
// ratio of the two ("x_base").
#include "core/UDataManager.h"
#include "core/UTransakcjaZapisu.h"
#include "core/UWersjaBazyHelper.h"
#include "documents/UEwidencjaPitKontroler.h"
#include "documents/URachunekKontroler.h"
#include "documents/URaportyHelper.h"
#include "mileage/UKilometrowkaKontroler.h"

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "tests/fixtures/CoreDatabase.h"

#include "bench/BarePdf.h"
#include "bench/BareSelect.h"
#include "bench/Paired.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Rok = 2018;
constexpr int Trasy = 10000;     // over the year
constexpr int Rachunki = 2000;   // over the year
constexpr int TrasyOkresu = 1000; // in one more period: the VAT mileage log's
constexpr int RokLogu = 2019;

int firma(fbdb::Connection &c)
{
    return trs::test::scalar(c, u"SELECT MIN(firma_id) FROM firma"_s).toInt();
}

int pojazd(fbdb::Connection &c)
{
    return trs::test::scalar(c, u"SELECT MIN(sam_id) FROM samochod WHERE sam_id <> 0"_s).toInt();
}

int okres(fbdb::Connection &c, int AFirma, int ARok, int AMiesiac)
{
    return trs::test::scalar(c, u"SELECT okres_id FROM okres WHERE okres_firma_id = %1 AND okres_rok = %2"
                                " AND okres_miesiac = %3"_s.arg(AFirma).arg(ARok).arg(AMiesiac))
        .toInt();
}

// The upgraded database with one vehicle, its driver, the trips and the
// bills of the year and the trips of January of the next year.
void wypelnij(fbdb::Connection &c)
{
    TDataManager baza;
    baza.Polaczenie().open(c.settings());
    TWersjaBazyHelper().SprawdzWersjeBazy(&baza);
    fbdb::Connection &p = baza.Polaczenie();
    const int f = firma(p);
    const int kierowca = trs::test::insertRow(p, u"pracownik"_s,
                                              {{u"prac_imie"_s, u"Grzegorz"_s},
                                               {u"prac_nazwisko"_s, u"Brzęczyszczykiewicz"_s},
                                               {u"prac_firma_id"_s, f}});
    const int samochod = trs::test::insertRow(p, u"samochod"_s,
                                              {{u"sam_marka"_s, u"Skoda"_s},
                                               {u"sam_model"_s, u"Octavia"_s},
                                               {u"sam_nr_rejestracyjny"_s, u"KR 12345"_s},
                                               {u"sam_pojemnosc"_s, 1598},
                                               {u"sam_firma_id"_s, f}});
    const int cel =
        trs::test::insertRow(p, u"celwyjazdu"_s, {{u"celwyjazdu_opis"_s, u"Wyjazd służbowy do klienta"_s}});
    QHash<int, int> okresy;
    for (int m = 1; m <= 12; ++m)
        okresy.insert(m, okres(p, f, Rok, m));

    const Money stawka = *Money::parse(u"0.8358"_s);
    TKilometrowkaKontroler km;
    TRachunekKontroler rach;
    TTransakcjaZapisu t(p);
    Money licznik = Money::fromInt(100000);
    auto trasa = [&](QDate dzien, int AOkres, int i) {
        TKilometrowka k;
        k.FirmaId = f;
        k.PojazdId = samochod;
        k.PracownikId = kierowca;
        k.OkresId = AOkres;
        k.DataWyjazdu = QDateTime(dzien, QTime(0, 0));
        k.TrasaSkad = i % 2 ? u"Kraków – Tarnów"_s : u"Kraków ul. Długa 12 – Wieliczka – Bochnia"_s;
        k.CelWyjazduId = cel;
        k.TrasaKilometry = Money::fromInt(5 + (i * 7) % 120);
        k.TrasaLicznikStart = licznik;
        k.TrasaLicznikStop = licznik = licznik + k.TrasaKilometry;
        k.TrasaStawka = stawka;
        k.TrasaWartosc = stawka.mul(k.TrasaKilometry).round(2);
        k.Utworzyl = k.Modyfikowal = u"Admin"_s;
        if (km.Dodaj(&baza, &k) <= 0)
            throw std::runtime_error("trip not added");
    };
    for (int i = 0; i < Trasy; ++i) {
        const QDate dzien = QDate(Rok, 1, 1).addDays(qint64(i) * 365 / Trasy);
        trasa(dzien, okresy.value(dzien.month()), i);
    }
    for (int i = 0; i < Rachunki; ++i) {
        const QDate dzien = QDate(Rok, 1, 1).addDays(qint64(i) * 365 / Rachunki);
        TRachunek r;
        r.FirmaId = f;
        r.PojazdId = samochod;
        r.OkresId = okresy.value(dzien.month());
        r.NumerRachunku = u"FV/%1/%2"_s.arg(i).arg(Rok);
        r.DataRachunku = QDateTime(dzien, QTime(0, 0));
        r.Ilosc = Money::fromInt(1);
        r.WartoscBrutto = Money::fromInt(100 + i % 300);
        r.WartoscVat = r.WartoscBrutto.mul(*Money::parse(u"0.23"_s)).div(*Money::parse(u"1.23"_s)).round(2);
        r.CenaBrutto = r.WartoscBrutto;
        r.CenaNetto = r.WartoscBrutto - r.WartoscVat;
        r.ProcentOdliczenia = Money::fromRaw(Money::One / 2);
        if (rach.Dodaj(&baza, &r) <= 0)
            throw std::runtime_error("bill not added");
    }
    const int styczen = okres(p, f, RokLogu, 1);
    for (int i = 0; i < TrasyOkresu; ++i)
        trasa(QDate(RokLogu, 1, 1).addDays(i * 31 / TrasyOkresu), styczen, i);
    t.Zatwierdz();
}

TDataManager &baza()
{
    static TDataManager *b = [] {
        static trs::test::DatabaseTemplate szablon(u"bench_ewidencja_pit"_s, wypelnij);
        auto *m = new TDataManager;
        m->Polaczenie().open(trs::test::embeddedSettings(szablon.copy()));
        return m;
    }();
    return *b;
}

void BM_StatementOfTwelveMonths(benchmark::State &state)
{
    TEwidencjaPitKontroler pit;
    fbdb::Connection &c = baza().Polaczenie();
    TFiltrEwidencjaPitRaport f;
    f.Rok = QString::number(Rok);
    f.PojazdId = QString::number(pojazd(c));
    f.FirmaId = QString::number(firma(c));
    std::vector<std::unique_ptr<BareSelect>> bare;
    for (int m = 1; m <= 12; ++m) {
        for (int opcja : {0, 2})
            bare.push_back(std::make_unique<BareSelect>(
                c,
                u"SELECT kilometrowka_suma, rachunki_suma, ewidencja_suma"
                " FROM p_suma_ewidencji_pit(:rok, :miesiac, :pojazdid, :opcja)"_s,
                QVariantMap{{u"rok"_s, Rok}, {u"miesiac"_s, m}, {u"pojazdid"_s, pojazd(c)}, {u"opcja"_s, opcja}}));
        const QVariantMap okresu{{u"pojazd"_s, pojazd(c)}, {u"okres"_s, okres(c, firma(c), Rok, m)}};
        bare.push_back(std::make_unique<BareSelect>(
            c, u"SELECT MIN(km_trasa_licznik_start) FROM kilometrowka WHERE km_pojazd_id = :pojazd AND km_okres_id = :okres"_s,
            okresu));
        bare.push_back(std::make_unique<BareSelect>(
            c, u"SELECT MAX(km_trasa_licznik_stop) FROM kilometrowka WHERE km_pojazd_id = :pojazd AND km_okres_id = :okres"_s,
            okresu));
    }
    bool wierszeZgodne = true;
    timePaired(
        state,
        [&] {
            f.Miesiac = u"12"_s;
            pit.EwidencjaPitRaportDataSet(&baza(), &f);
            wierszeZgodne = wierszeZgodne && pit.DataSetEwidencjaPit().rowCount() == 12;
        },
        [&] {
            for (auto &b : bare)
                if (b->fetch() != 1)
                    wierszeZgodne = false;
        });
    if (!wierszeZgodne)
        state.SkipWithError("month count");
    state.counters["trips"] = Trasy;
    state.counters["bills"] = Rachunki;
}
BENCHMARK(BM_StatementOfTwelveMonths)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();

// The VAT mileage log's columns in the order of its SELECT: the line
// number, the date, the route, the purpose, the readings and the distance,
// the driver.
const QList<bench::BareColumn> KolumnyLogu = {{10, false}, {20, false}, {72, true}, {55, true},
                                              {24, false}, {22, false}, {24, false}, {50, true}};

void BM_VatMileageLogToPdf(benchmark::State &state)
{
    fbdb::Connection &c = baza().Polaczenie();
    TZestawienieNaglowek n;
    n.Firma.Nazwa = u"Przedsiębiorstwo Usługowe „Żuraw” Sp. z o.o."_s;
    n.Pojazd.Id = pojazd(c);
    n.Pojazd.Marka = u"Skoda"_s;
    n.Pojazd.NrRejestracyjny = u"KR 12345"_s;
    n.Okres.Id = okres(c, firma(c), RokLogu, 1);
    n.Okres.Nazwa = u"Styczeń 2019"_s;
    const QString pdf = QDir(trs::test::newTempDir(u"bench_pit"_s)).filePath(u"kilometrowka-vat.pdf"_s);
    const QString pdfGoly = QFileInfo(pdf).dir().filePath(u"goly.pdf"_s);
    fbdb::Query kwerenda;
    int strony = 0, wiersze = 0;
    // The texts the log prints, and its rows to a page, from one run.
    QList<QStringList> teksty;
    {
        Report raport;
        TRaportyHelper().RaportKilometrowkaVAT(&raport, n, &baza(), kwerenda);
        strony = raport.pageCount();
        const fbdb::Dataset &d = kwerenda.data();
        for (int r = 0; r < d.recordCount(); ++r) {
            QStringList wiersz{QString::number(r + 1) + u'.'};
            for (int k = 0; k < d.fieldNames().size(); ++k)
                wiersz << bench::cellText(d.value(r, k));
            teksty << wiersz;
        }
    }
    const int naStronie = std::max(1, (int(teksty.size()) + strony - 1) / std::max(1, strony));
    BareSelect goly(c, TRaportyHelper::SqlVatKilometrowka,
                    {{u"pojazd_id"_s, n.Pojazd.Id}, {u"okres_id"_s, n.Okres.Id}});
    int wierszeGole = 0;
    timePaired(
        state,
        [&] {
            Report raport;
            TRaportyHelper().RaportKilometrowkaVAT(&raport, n, &baza(), kwerenda);
            raport.exportPdf(pdf);
            strony = raport.pageCount();
            wiersze = kwerenda.data().recordCount();
        },
        [&] {
            wierszeGole = goly.fetch();
            bench::barePdf(pdfGoly, teksty, KolumnyLogu, 8, 5.5, naStronie);
        });
    if (wierszeGole != TrasyOkresu)
        state.SkipWithError("bare row count");
    if (wiersze != TrasyOkresu)
        state.SkipWithError("row count");
    state.counters["pages"] = strony;
    state.SetLabel(pdf.toStdString());
}
BENCHMARK(BM_VatMileageLogToPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
