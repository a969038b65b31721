// The mileage list over 100,000 entries of one firm (ten years of four
// vehicles): opening it in the date mode through the controller against a
// bare Firebird fetch of the same statement, in the same run; sorting and
// one quick-filter keystroke over the loaded rows; tagging 1,000 entries,
// each in its own transaction. The resident memory with the list open is
// reported as a counter (RSS_MB).
#include "core/UDataManager.h"
#include "core/UTransakcjaZapisu.h"
#include "core/UWersjaBazyHelper.h"
#include "mileage/UKilometrowkaHelper.h"
#include "mileage/UKilometrowkaKontroler.h"

#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/CoreDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <benchmark/benchmark.h>
#include <cstring>

using namespace Firebird;
using namespace Qt::StringLiterals;

namespace {

constexpr int Wpisy = 100000;
constexpr int Pojazdy = 4;
constexpr int Dni = 3653; // 2016-01-01 to 2025-12-31
const QDate Poczatek(2016, 1, 1);
const QDate Koniec(2025, 12, 31);

int pierwszaFirma(fbdb::Connection &c)
{
    return trs::test::scalar(c, u"SELECT MIN(firma_id) FROM firma"_s).toInt();
}

// The firm's period keys by year * 100 + month.
QHash<int, int> okresy(fbdb::Connection &c, int firma)
{
    fbdb::Dataset d;
    fbdb::Transaction tr(c, fbdb::Transaction::Mode::Read);
    fbdb::Statement s(c, u"SELECT okres_rok * 100 + okres_miesiac, okres_id FROM okres WHERE okres_firma_id = :f"_s);
    s.setInt(u"f", firma);
    s.fetchAll(tr, d);
    tr.commit();
    QHash<int, int> h;
    for (int r = 0; r < d.recordCount(); ++r)
        h.insert(d.asInt(r, 0), d.asInt(r, 1));
    return h;
}

// The upgraded database with four vehicles, four drivers, five purposes and
// the entries, written through the controller in one shared transaction.
void wypelnij(fbdb::Connection &c)
{
    TDataManager baza;
    baza.Polaczenie().open(c.settings());
    TWersjaBazyHelper().SprawdzWersjeBazy(&baza);
    fbdb::Connection &p = baza.Polaczenie();
    const int firma = pierwszaFirma(p);
    const QHash<int, int> okres = okresy(p, firma);

    const char *const nazwiska[] = {"Kowalski", "Nowak", "Wiśniewska", "Żółkiewski"};
    int pojazd[Pojazdy], kierowca[Pojazdy];
    for (int v = 0; v < Pojazdy; ++v) {
        kierowca[v] = trs::test::insertRow(p, u"pracownik"_s,
                                           {{u"prac_imie"_s, u"Jan"_s},
                                            {u"prac_nazwisko"_s, QString::fromUtf8(nazwiska[v])},
                                            {u"prac_firma_id"_s, firma}});
        pojazd[v] = trs::test::insertRow(p, u"samochod"_s,
                                         {{u"sam_marka"_s, v % 2 ? u"Skoda"_s : u"Toyota"_s},
                                          {u"sam_model"_s, u"Octavia"_s},
                                          {u"sam_nr_rejestracyjny"_s, u"KR %1"_s.arg(1000 + v)},
                                          {u"sam_licznik_start"_s, 10000 * (v + 1)},
                                          {u"sam_firma_id"_s, firma}});
    }
    int cel[5];
    const char *const cele[] = {"Wizyta u klienta", "Szkolenie", "Dostawa części", "Serwis", "Przegląd"};
    for (int i = 0; i < 5; ++i)
        cel[i] = trs::test::insertRow(p, u"celwyjazdu"_s, {{u"celwyjazdu_opis"_s, QString::fromUtf8(cele[i])}});

    TKilometrowkaKontroler km;
    Money licznik[Pojazdy];
    for (int v = 0; v < Pojazdy; ++v)
        licznik[v] = Money::fromInt(10000 * (v + 1));
    const Money stawka[] = {*Money::parse(u"0.8358"_s), *Money::parse(u"0.5214"_s)};
    TTransakcjaZapisu t(p);
    for (int i = 0; i < Wpisy; ++i) {
        const int v = i % Pojazdy;
        const QDate data = Poczatek.addDays(qint64(i) * Dni / Wpisy);
        TKilometrowka k;
        k.FirmaId = firma;
        k.PojazdId = pojazd[v];
        k.PracownikId = kierowca[(i / Pojazdy) % Pojazdy];
        k.OkresId = okres.value(data.year() * 100 + data.month());
        k.DataWyjazdu = QDateTime(data, QTime(0, 0));
        k.TrasaSkad = u"Kraków - Tarnów, odcinek %1"_s.arg(i % 50);
        k.TrasaOpis = u"Przejazd służbowy numer %1"_s.arg(i);
        if (i % 6 == 5)
            k.CelWyjazduOpis = u"Odbiór towaru z hurtowni"_s;
        else
            k.CelWyjazduId = cel[i % 6];
        k.TrasaKilometry = Money::fromInt(5 + (i * 7) % 120);
        k.TrasaLicznikStart = licznik[v];
        k.TrasaLicznikStop = licznik[v] = licznik[v] + k.TrasaKilometry;
        k.TrasaStawka = stawka[v % 2];
        k.TrasaWartosc = TKilometrowkaHelper::ObliczWartosc(k.TrasaKilometry, k.TrasaStawka);
        k.Znacznik = i % 21 == 0 ? 1 + (i / 21) % 20 : 0;
        k.DataUtworzenia = k.DataModyfikacji = QDateTime(data, QTime(18, 30));
        k.Utworzyl = k.Modyfikowal = u"Admin"_s;
        if (km.Dodaj(&baza, &k) <= 0)
            throw std::runtime_error("entry not added");
    }
    t.Zatwierdz();
}

TDataManager &baza()
{
    static TDataManager *b = [] {
        static trs::test::DatabaseTemplate szablon(u"bench_kilometrowka"_s, wypelnij);
        auto *m = new TDataManager;
        m->Polaczenie().open(trs::test::embeddedSettings(szablon.copy()));
        return m;
    }();
    return *b;
}

// The list window's search in the date mode over every entry of the firm.
TFiltrKilometrowka filtrTrybDat()
{
    TFiltrKilometrowka f;
    f.FirmaId = QString::number(pierwszaFirma(baza().Polaczenie()));
    f.DataWyjazduOd = QDateTime(Poczatek, QTime(0, 0));
    f.DataWyjazduDo = QDateTime(Koniec, QTime(0, 0));
    return f;
}

double rssMb()
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linia : f.readAll().split('\n'))
        if (linia.startsWith("VmRSS:"))
            return linia.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void BM_OpenListInDateMode(benchmark::State &state)
{
    TKilometrowkaKontroler km;
    const TFiltrKilometrowka f = filtrTrybDat();
    for (auto _ : state) {
        km.PobierzListe(&baza(), &f);
        if (km.Kwerenda().data().recordCount() != Wpisy)
            state.SkipWithError("row count");
    }
    state.counters["RSS_MB"] = rssMb();
    state.SetItemsProcessed(state.iterations() * Wpisy);
}

// The statement the controller runs, through the bare API: prepared once
// (the connection caches the controller's too), parameters bound in the
// engine's own types, each fetch in a transaction of its own, rows fetched
// into one buffer and dropped.
void BM_BareFetchOfTheSameSelect(benchmark::State &state)
{
    TKilometrowkaKontroler km;
    const TFiltrKilometrowka f = filtrTrybDat();
    km.PobierzListe(&baza(), &f);
    const fbdb::TranslatedSql sql = fbdb::translateNamedParameters(km.Kwerenda().sql());
    const QByteArray tekst = sql.sql.toUtf8();
    fbdb::Connection &c = baza().Polaczenie();
    IAttachment *att = c.attachment();
    ThrowStatusWrapper st(c.api().master()->getStatus());
    ITransaction *przygotowanie = att->startTransaction(&st, 0, nullptr);
    IStatement *stmt = att->prepare(&st, przygotowanie, 0, tekst.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    przygotowanie->commit(&st);
    IMessageMetadata *in = stmt->getInputMetadata(&st);
    IMessageMetadata *out = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> we(in->getMessageLength(&st)), wy(out->getMessageLength(&st));
    for (unsigned i = 0; i < in->getCount(&st); ++i) {
        *reinterpret_cast<short *>(we.data() + in->getNullOffset(&st, i)) = 0;
        unsigned char *v = we.data() + in->getOffset(&st, i);
        const QString &nazwa = sql.names[int(i)];
        if (nazwa == u"KM_FIRMA_ID") {
            const qint32 firma = f.FirmaId.toInt();
            std::memcpy(v, &firma, sizeof firma);
        } else {
            ISC_TIMESTAMP t;
            t.timestamp_date = ISC_DATE((nazwa == u"DATA_OD" ? Poczatek : Koniec.addDays(1)).toJulianDay() - 2400001);
            t.timestamp_time = 0;
            std::memcpy(v, &t, sizeof t);
        }
    }
    for (auto _ : state) {
        ITransaction *tra = att->startTransaction(&st, 0, nullptr);
        IResultSet *rs = stmt->openCursor(&st, tra, in, we.data(), out, 0);
        int n = 0;
        while (rs->fetchNext(&st, wy.data()) == IStatus::RESULT_OK)
            ++n;
        benchmark::DoNotOptimize(wy.data());
        rs->close(&st);
        tra->commit(&st);
        if (n != Wpisy)
            state.SkipWithError("row count");
    }
    in->release();
    out->release();
    stmt->free(&st);
    st.dispose();
    state.SetItemsProcessed(state.iterations() * Wpisy);
}

// A click on a column title: the loaded rows sorted again by that column.
void BM_SortByColumn(benchmark::State &state)
{
    TKilometrowkaKontroler km;
    const TFiltrKilometrowka f = filtrTrybDat();
    km.PobierzListe(&baza(), &f);
    fbdb::Dataset &d = km.Kwerenda().data();
    const QString pole = state.range(0) ? u"prac_nazwisko"_s : u"km_trasa_wartosc"_s;
    bool malejaco = false;
    for (auto _ : state) {
        d.setSort(pole + (malejaco ? u" DESC"_s : QString()));
        malejaco = !malejaco;
    }
    state.SetLabel(pole.toStdString());
}

// One keystroke of the quick filter: "k", "ko", "kow" over the surnames.
void BM_QuickFilterKeystroke(benchmark::State &state)
{
    TKilometrowkaKontroler km;
    const TFiltrKilometrowka f = filtrTrybDat();
    km.PobierzListe(&baza(), &f);
    fbdb::Dataset &d = km.Kwerenda().data();
    const int pole = d.field(u"prac_nazwisko");
    const QString teksty[] = {u"k"_s, u"ko"_s, u"kow"_s};
    int i = 0;
    for (auto _ : state)
        d.setFilter(pole, teksty[i++ % 3]);
    d.clearFilter();
}

// Tagging 1,000 selected entries, each in its own transaction.
void BM_Tag1000Entries(benchmark::State &state)
{
    QList<int> klucze;
    {
        fbdb::Dataset d;
        fbdb::Transaction tr(baza().Polaczenie(), fbdb::Transaction::Mode::Read);
        fbdb::Statement s(baza().Polaczenie(), u"SELECT FIRST 1000 km_id FROM kilometrowka ORDER BY km_id DESC"_s);
        s.fetchAll(tr, d);
        tr.commit();
        for (int r = 0; r < d.recordCount(); ++r)
            klucze << d.asInt(r, 0);
    }
    TKilometrowkaKontroler km;
    int znacznik = 0;
    for (auto _ : state) {
        znacznik = znacznik % 20 + 1;
        if (km.AktualizujZnaczniki(&baza(), znacznik, klucze) != klucze.size())
            state.SkipWithError("not every entry tagged");
    }
    state.SetItemsProcessed(state.iterations() * klucze.size());
}

} // namespace

BENCHMARK(BM_OpenListInDateMode)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BareFetchOfTheSameSelect)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_SortByColumn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickFilterKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tag1000Entries)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // The schema upgrade reads its scripts beside the executable.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
