// The trip list window ("Kilometrówki") over a database of many trips, as
// the user meets it: the window opened on an empty period, on a period of a
// month's trips and on a period of a fixed number of trips whatever the
// table's size, the search of every trip in the date mode, a change of the
// dates to another month, a click on a column title, the first keystroke of
// the quick filter, and the memory the list takes. Each figure comes with
// its baselines, measured in the same run, interleaved with it. For the
// reads two: the joined SELECT through the bare Firebird API of the same rows
// and fields (the texts of the purpose, driver, vehicle and period joined in
// the statement, as a plain list would read them; counters "base_ms" and
// "x_base"), and the program's own statements run bare (the list's own
// SELECT, then its lookups of those texts by the keys the rows name; "own_ms"
// and "x_own"), which leaves the program's own cost. For a title click a
// plain stable sort of the same values (or of their collation keys), for the
// first keystroke of the quick filter the same texts made bare from the
// stored values and a plain case-insensitive search of them ("base_ms",
// "x_base"). The memory has none: it is the program's own resident size.
//
// The database holds TRS_BENCH_TRIPS trips (100,000 unless set), spread
// over ten years (2016 to 2025) of one firm, and 821 trips more in June 2026
// at every size (the fixed rows; as many as a month of 100,000 trips); it is
// filled once through a prepared insert in one transaction and kept in
// TRS_BENCH_DATA (the folder "bench-data" beside the executable unless set),
// and brought up to the program's schema version each run (a database filled
// before the fixed month was part of the fill gets it then). With
// TRS_BENCH_SERVER=1 the window reads through the loopback server
// (tools/fb-test-server) instead of the engine in the process.
// tools/growth-table runs this program for several sizes and both ways and
// prints the table.
#include "core/UDataManager.h"
#include "core/UDataWspolne.h"
#include "core/UGlobalnyHelper.h"
#include "core/UOkresKontroler.h"
#include "core/UWersjaBazyHelper.h"
#include "mileage/UKilometrowkaHelper.h"
#include "mileage/UKilometrowkiForm.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridModel.h"
#include "tests/fixtures/CoreDatabase.h"

#include "bench/BareListRead.h"
#include "bench/BareSelect.h"
#include "bench/BareTexts.h"
#include "bench/TripData.h"
#include "bench/Paired.h"

#include <QApplication>
#include <QCollator>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <firebird/Interface.h>

using namespace Firebird;
using namespace Qt::StringLiterals;

namespace {

const QDate Poczatek(2016, 1, 1);
const QDate Koniec(2025, 12, 31);
const QDate DzienOkresu(2024, 6, 15); // "today" when the window opens on a month's trips
// "Today" everywhere else: a month after the last trip, its period empty.
const QDate Dzis(2026, 1, 15);
// The month of the fixed rows: as many trips at every size.
const QDate StalyMiesiac(2026, 6, 1);
constexpr int StaleWiersze = 821;
constexpr int Pojazdy = 4;

int liczbaWpisow()
{
    const int n = qEnvironmentVariableIntValue("TRS_BENCH_TRIPS");
    return n > 0 ? n : 100000;
}

bool przezSerwer()
{
    return qEnvironmentVariableIntValue("TRS_BENCH_SERVER") != 0;
}

double teraz()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// --- the database ---

// The trips numbered `od` to `od + ile - 1`, the trip numbered i made on
// `dzien(i)`, through one prepared insert in one transaction; the vehicle,
// driver, purpose, route and distance of each go by its number.
template<class Dzien>
void wstawWpisy(fbdb::Connection &c, const bench::Fleet &flota, int od, int ile, Dzien dzien)
{
    const int firma = bench::firstFirm(c);
    const QHash<int, int> okres = bench::periodKeys(c, firma);
    const int *pojazd = flota.vehicles, *kierowca = flota.drivers, *cel = flota.purposes;

    fbdb::Transaction tr(c);
    fbdb::Statement s(
        c, u"INSERT INTO kilometrowka (km_id, km_firma_id, km_pracownik_id, km_pojazd_id, km_data_wyjazdu, km_trasa_id,"
           " km_okres_id, km_trasa_skad, km_trasa_dokad, km_trasa_opis, km_trasa_key, km_cel_wyjazdu_id,"
           " km_cel_wyjazdu_opis, km_cel_wyjazdu_key, km_trasa_kilometry, km_trasa_stawka, km_trasa_wartosc,"
           " km_notatka, km_data_utworzenia, km_data_modyfikacji, km_utworzyl, km_modyfikowal, km_znacznik,"
           " km_trasa_licznik_start, km_trasa_licznik_stop)"
           " VALUES (NULL, :firma, :kierowca, :pojazd, :data, 0, :okres, :skad, '', :opis, '', :cel, :cel_opis, '',"
           " :km, :stawka, :wartosc, '', :stempel, :stempel, 'Admin', 'Admin', :znacznik, :start, :stop)"_s);
    Money licznik[Pojazdy];
    for (int v = 0; v < Pojazdy; ++v)
        licznik[v] = Money::fromInt(10000 * (v + 1));
    const Money stawka[] = {*Money::parse(u"0.8358"_s), *Money::parse(u"0.5214"_s)};
    for (int i = od; i < od + ile; ++i) {
        const int v = i % Pojazdy;
        const QDate data = dzien(i);
        const int okresWpisu = okres.value(data.year() * 100 + data.month());
        if (okresWpisu == 0)
            throw std::runtime_error("no period for " + data.toString(Qt::ISODate).toStdString());
        const Money km = Money::fromInt(5 + (i * 7) % 120);
        s.setInt(u"firma", firma);
        s.setInt(u"kierowca", kierowca[(i / Pojazdy) % Pojazdy]);
        s.setInt(u"pojazd", pojazd[v]);
        s.setDateTime(u"data", QDateTime(data, QTime(0, 0)));
        s.setInt(u"okres", okresWpisu);
        s.setText(u"skad", u"Kraków - Tarnów, odcinek %1"_s.arg(i % 50));
        s.setText(u"opis", u"Przejazd służbowy numer %1"_s.arg(i));
        s.setInt(u"cel", i % 6 == 5 ? 0 : cel[i % 6]);
        s.setText(u"cel_opis", i % 6 == 5 ? u"Odbiór towaru z hurtowni"_s : QString());
        s.setMoney(u"km", km);
        s.setMoney(u"stawka", stawka[v % 2]);
        s.setMoney(u"wartosc", TKilometrowkaHelper::ObliczWartosc(km, stawka[v % 2]));
        s.setDateTime(u"stempel", QDateTime(data, QTime(18, 30)));
        s.setInt(u"znacznik", i % 21 == 0 ? 1 + (i / 21) % 20 : 0);
        s.setMoney(u"start", licznik[v]);
        licznik[v] += km;
        s.setMoney(u"stop", licznik[v]);
        s.execute(tr);
    }
    tr.commit();
}

// Four vehicles, four drivers, five purposes and the trips of the ten years.
void wypelnij(fbdb::Connection &c, int wpisy)
{
    const bench::Fleet flota = bench::seedFleet(c, bench::firstFirm(c));
    const qint64 dni = Poczatek.daysTo(Koniec) + 1;
    wstawWpisy(c, flota, 0, wpisy, [&](int i) { return Poczatek.addDays(qint64(i) * dni / wpisy); });
}

// The vehicles, drivers and purposes as the first trips name them (the
// first 24 name each of them in its place of the fleet).
bench::Fleet flotaWpisow(fbdb::Connection &c)
{
    fbdb::Dataset d;
    fbdb::Transaction tr(c, fbdb::Transaction::Mode::Read);
    fbdb::Statement s(c, u"SELECT FIRST 24 km_pojazd_id, km_pracownik_id, km_cel_wyjazdu_id FROM kilometrowka"
                         " WHERE km_firma_id = :f ORDER BY km_id"_s);
    s.setInt(u"f", bench::firstFirm(c));
    s.fetchAll(tr, d);
    tr.commit();
    if (d.recordCount() < 24)
        throw std::runtime_error("too few trips to find the fleet");
    bench::Fleet f;
    for (int i = 0; i < 24; ++i) {
        f.vehicles[i % Pojazdy] = d.asInt(i, 0);
        f.drivers[(i / Pojazdy) % Pojazdy] = d.asInt(i, 1);
        if (i % 6 != 5)
            f.purposes[i % 6] = d.asInt(i, 2);
    }
    return f;
}

// The fixed rows: StaleWiersze trips in StalyMiesiac, numbered after the
// ten years' trips; added when the month has none (a database filled before
// they were part of the fill).
void dodajStaleWiersze(TDataManager &m)
{
    fbdb::Connection &c = m.Polaczenie();
    const int firma = bench::firstFirm(c);
    TOkresKontroler().GenerujOkresyDlaFirmy(&m, firma, Dzis);
    const int okres = bench::periodKeys(c, firma).value(StalyMiesiac.year() * 100 + StalyMiesiac.month());
    const int sa = trs::test::scalar(c, u"SELECT COUNT(*) FROM kilometrowka WHERE km_firma_id = %1 AND km_okres_id = %2"_s
                                            .arg(firma)
                                            .arg(okres))
                       .toInt();
    if (sa == StaleWiersze)
        return;
    if (sa != 0)
        throw std::runtime_error("the month of the fixed rows holds " + std::to_string(sa) + " trips");
    const int dni = StalyMiesiac.daysInMonth();
    wstawWpisy(c, flotaWpisow(c), liczbaWpisow(), StaleWiersze, [&](int i) {
        return StalyMiesiac.addDays(qint64(i - liczbaWpisow()) * dni / StaleWiersze);
    });
}

// The filled database, made once per size.
QString sciezkaBazy()
{
    const QString katalog = qEnvironmentVariable("TRS_BENCH_DATA", QCoreApplication::applicationDirPath() + u"/bench-data"_s);
    QDir().mkpath(katalog);
    const QString plik = katalog + u"/trips-%1.fdb"_s.arg(liczbaWpisow());
    if (!QFile::exists(plik)) {
        const QString nowy = plik + u".new"_s;
        QFile::remove(nowy);
        trs::test::upgradedTemplate().copyTo(nowy);
        {
            fbdb::Connection c;
            c.open(trs::test::embeddedSettings(nowy));
            const double t0 = teraz();
            wypelnij(c, liczbaWpisow());
            std::fprintf(stderr, "filled %d trips in %.1f s\n", liczbaWpisow(), teraz() - t0);
        }
        QFile::rename(nowy, plik);
    }
    // A database filled by an earlier build gets the upgrade steps added
    // since, and the fixed rows.
    TDataManager m;
    m.Polaczenie().open(trs::test::embeddedSettings(plik));
    TWersjaBazyHelper().SprawdzWersjeBazy(&m);
    dodajStaleWiersze(m);
    return plik;
}

TDataManager &baza()
{
    static TDataManager *b = [] {
        const QString plik = sciezkaBazy();
        auto *m = new TDataManager;
        m->Polaczenie().open(przezSerwer() ? trs::test::serverSettings(plik) : trs::test::embeddedSettings(plik));
        static TDataWspolne dane;
        dane.UstawBaze(m);
        dane.Firma().Id = bench::firstFirm(m->Polaczenie());
        // The periods as a login on that day leaves them: up to the next year.
        TOkresKontroler().GenerujOkresyDlaFirmy(m, dane.Firma().Id, Dzis);
        DataWspolne = &dane;
        return m;
    }();
    return *b;
}

// --- the window ---

// The values of the window's read in the period mode: its chosen period.
QVariantMap wartosciOkresu(TKilometrowkiForm *AOkno)
{
    const int i = AOkno->ComboBoxOkres->currentIndex();
    return {{u"km_firma_id"_s, DataWspolne->Firma().Id},
            {u"km_okres_id"_s, i >= 0 && i < AOkno->ListaOkresow.size() ? AOkno->ListaOkresow[i].Id : -1}};
}

QVariantMap wartosciDat(const QDate &od, const QDate &do_)
{
    return {{u"km_firma_id"_s, DataWspolne->Firma().Id},
            {u"data_od"_s, QDateTime(od, QTime(0, 0))},
            {u"data_po"_s, QDateTime(do_.addDays(1), QTime(0, 0))}};
}

struct Okno
{
    std::unique_ptr<TKilometrowkiForm> okno;
    explicit Okno(QDate dzis)
    {
        TGlobalnyHelper::UstawZegar([dzis] { return dzis; });
        okno = std::make_unique<TKilometrowkiForm>(&baza());
        okno->resize(1400, 800);
        okno->show();
        QCoreApplication::processEvents();
    }
    TKilometrowkiForm *operator->() const { return okno.get(); }
    fbdb::Query &kwerenda() const { return *okno->Grid->query(); }
    // The date mode over [od, do_], read by "Wyszukaj".
    void daty(const QDate &od, const QDate &do_)
    {
        QTest::mouseClick(okno->RadioButtonDataWyjazdu, Qt::LeftButton);
        okno->DateTimePickerStart->setDate(od);
        okno->DateTimePickerStop->setDate(do_);
        wyszukaj();
    }
    void wyszukaj() { QTest::mouseClick(okno->ButtonWyszukaj, Qt::LeftButton); }
    // Whether the click sorted the rows by `pole`.
    bool kliknijTytul(const QString &pole)
    {
        GridHeader *h = okno->Grid->gridHeader();
        const int kolumna = okno->Grid->gridModel()->columnOfField(pole);
        const QString przed = okno->Grid->gridModel()->orderText();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(kolumna) + h->sectionSize(kolumna) / 2,
                                 h->filterRowTop() - h->lineHeight() / 2));
        const QString po = okno->Grid->gridModel()->orderText();
        return po != przed && po.startsWith(pole, Qt::CaseInsensitive);
    }
    // Brings the column showing `pole` into view.
    void pokazKolumne(const QString &pole)
    {
        okno->Grid->scrollTo(okno->Grid->model()->index(0, okno->Grid->gridModel()->columnOfField(pole)));
        QCoreApplication::processEvents();
    }
};

void czyWiersze(benchmark::State &state, int jest, int ma, const char *co = "window")
{
    if (jest != ma && !state.error_occurred()) {
        static std::string tekst;
        tekst = std::string(co) + ": row count " + std::to_string(jest) + " instead of " + std::to_string(ma);
        state.SkipWithError(tekst.c_str());
    }
}

// --- memory ---

double statusMiB(const char *pole)
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linia : f.readAll().split('\n'))
        if (linia.startsWith(pole))
            return linia.mid(int(std::strlen(pole))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

bool zerujSzczyt()
{
    QFile f(u"/proc/self/clear_refs"_s);
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// The program's memory with the window open on an empty period, after the
// search of every trip (and its peak during that search), and the peak
// during a refresh against the memory the list takes. Runs first, so that
// nothing measured before shapes the heap.
void BM_Memory(benchmark::State &state)
{
    for (auto _ : state) {
        Okno o(Dzis);
        const double przed = statusMiB("VmRSS:");
        const bool szczyt = zerujSzczyt();
        o.daty(Poczatek, Koniec);
        czyWiersze(state, o.kwerenda().data().recordCount(), liczbaWpisow());
        const double po = statusMiB("VmRSS:"), szczytPierwszy = statusMiB("VmHWM:");
        zerujSzczyt();
        o->Odswiez();
        const double szczytOdswiezenia = statusMiB("VmHWM:"), poOdswiezeniu = statusMiB("VmRSS:");
        state.counters["RSS_MiB"] = po;
        state.counters["peak_MiB"] = szczytPierwszy;
        state.counters["list_MiB"] = po - przed;
        if (szczyt) // the kernel let the peak be reset
            state.counters["reread_x_list"] = (szczytOdswiezenia - przed) / std::max(1.0, po - przed);
        state.counters["RSS_after_reread_MiB"] = poOdswiezeniu;
    }
}

// The program's own read of the rows the window holds, run bare: the list's
// own SELECT (the text the window's query prepared, which begins as the
// register describes the list) and the lookups of that query (the
// register's). Fails the benchmark unless it fetches the window's rows and
// looks up the keys the window's rows name.
std::unique_ptr<BareListRead> wlasnyOdczyt(benchmark::State &state, const Okno &o, const QVariantMap &wartosci)
{
    const fbdb::Query &q = o.kwerenda();
    const TKilometrowkaKontroler kontroler;
    const auto &opis = kontroler.OpisRejestru();
    bool jakOpis = q.sql().startsWith(opis.SelectListy()) && q.lookups().size() == opis.Doczytywane.size();
    for (size_t i = 0; jakOpis && i < q.lookups().size(); ++i)
        jakOpis = q.lookups()[i].keyField == opis.Doczytywane[i].keyField
                  && fbdb::Query::lookupSql(q.lookups()[i]) == fbdb::Query::lookupSql(opis.Doczytywane[i]);
    if (!jakOpis && !state.error_occurred())
        state.SkipWithError("the window's read is not the register's");

    const fbdb::Dataset &d = q.data();
    BareListRead::Counts okno;
    okno.rows = d.recordCount();
    for (const fbdb::Query::Lookup &l : q.lookups()) {
        const int f = d.field(l.keyField);
        QSet<qint64> klucze;
        for (int r = 0; r < d.recordCount(); ++r)
            if (!d.isNull(r, f))
                klucze.insert(d.asInt64(r, f));
        okno.keys.push_back(int(klucze.size()));
        okno.statements += (int(klucze.size()) + fbdb::Query::LookupChunk - 1) / fbdb::Query::LookupChunk;
    }
    auto gola = std::make_unique<BareListRead>(baza().Polaczenie(), q.sql(), wartosci, q.lookups());
    const BareListRead::Counts jest = gola->fetch();
    if (jest != okno && !state.error_occurred()) {
        static std::string tekst;
        const auto opisz = [](const BareListRead::Counts &n) {
            std::string t = std::to_string(n.rows) + " rows, keys";
            for (int k : n.keys)
                t += " " + std::to_string(k);
            return t + ", " + std::to_string(n.statements) + " lookup statements";
        };
        tekst = "own statements bare: " + opisz(jest) + " instead of " + opisz(okno);
        state.SkipWithError(tekst.c_str());
    }
    return gola;
}

// The window opened on the period of `dzien` (which it must choose, as
// `okres`) and closed, against both baselines of its read; `wiersze` the
// rows it must show, -1 for those of its first opening.
void otworzNaOkresie(benchmark::State &state, QDate dzien, const QString &okres, int wiersze)
{
    std::unique_ptr<BareSelect> zlaczony;
    std::unique_ptr<BareListRead> wlasny;
    {
        Okno o(dzien);
        if (wiersze < 0)
            wiersze = o.kwerenda().data().recordCount();
        czyWiersze(state, o.kwerenda().data().recordCount(), wiersze);
        if (o->ComboBoxOkres->currentText() != okres && !state.error_occurred())
            state.SkipWithError(("the window chose " + o->ComboBoxOkres->currentText().toStdString()).c_str());
        zlaczony = std::make_unique<BareSelect>(baza().Polaczenie(), bench::joinedTripListSql(o.kwerenda().sql()),
                                                wartosciOkresu(o.okno.get()));
        wlasny = wlasnyOdczyt(state, o, wartosciOkresu(o.okno.get()));
    }
    timeAgainst(
        state, [&] { Okno o(dzien); czyWiersze(state, o.kwerenda().data().recordCount(), wiersze); },
        bench::Named{"base", [&] { czyWiersze(state, zlaczony->fetch(), wiersze, "joined SELECT"); }},
        bench::Named{"own", [&] { czyWiersze(state, wlasny->fetch().rows, wiersze, "own statements"); }});
    state.counters["rows"] = wiersze;
}

// The window opened (read on today's empty period) and closed.
void BM_OpenOnEmptyPeriod(benchmark::State &state)
{
    otworzNaOkresie(state, Dzis, u"Styczeń 2026"_s, 0);
}

// The window opened on a month's trips (1/120 of them).
void BM_OpenOnAPeriod(benchmark::State &state)
{
    otworzNaOkresie(state, DzienOkresu, u"Czerwiec 2024"_s, -1);
}

// The window opened on the month of the fixed rows: as many trips whatever
// the table's size.
void BM_OpenOnFixedRows(benchmark::State &state)
{
    otworzNaOkresie(state, StalyMiesiac.addDays(14), u"Czerwiec 2026"_s, StaleWiersze);
}

// "Wyszukaj" in the date mode over the ten years: every trip.
void BM_SearchAll(benchmark::State &state)
{
    Okno o(Dzis);
    o.daty(Poczatek, Koniec);
    BareSelect zlaczony(baza().Polaczenie(), bench::joinedTripListSql(o.kwerenda().sql()), wartosciDat(Poczatek, Koniec));
    const auto wlasny = wlasnyOdczyt(state, o, wartosciDat(Poczatek, Koniec));
    timeAgainst(
        state, [&] { o.wyszukaj(); czyWiersze(state, o.kwerenda().data().recordCount(), liczbaWpisow()); },
        bench::Named{"base", [&] { czyWiersze(state, zlaczony.fetch(), liczbaWpisow(), "joined SELECT"); }},
        bench::Named{"own", [&] { czyWiersze(state, wlasny->fetch().rows, liczbaWpisow(), "own statements"); }});
}

// One change of a date in the date mode: a month's range moved to the next
// month and back, read once the change is in (the pause the window waits
// for the user is left out).
void BM_DateChangeOfAMonth(benchmark::State &state)
{
    Okno o(Dzis);
    const QDate czerwiec(2020, 6, 1), lipiec(2020, 7, 1);
    o.daty(czerwiec, lipiec.addDays(-1));
    BareSelect zlaczony(baza().Polaczenie(), bench::joinedTripListSql(o.kwerenda().sql()),
                        wartosciDat(czerwiec, lipiec.addDays(-1)));
    const auto wlasny = wlasnyOdczyt(state, o, wartosciDat(czerwiec, lipiec.addDays(-1)));
    o->PanelDatyOkresu->TimerSzukaj->setInterval(0);
    bool nastepny = true;
    timeAgainst(
        state,
        [&] {
            // Both ends move: the start first, so that the range is never empty.
            const QDate od = nastepny ? lipiec : czerwiec;
            if (nastepny) {
                o->DateTimePickerStop->setDate(od.addMonths(1).addDays(-1));
                o->DateTimePickerStart->setDate(od);
            } else {
                o->DateTimePickerStart->setDate(od);
                o->DateTimePickerStop->setDate(od.addMonths(1).addDays(-1));
            }
            nastepny = !nastepny;
            while (o->PanelDatyOkresu->SzukanieCzeka())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        },
        bench::Named{"base", [&] { zlaczony.fetch(); }}, bench::Named{"own", [&] { wlasny->fetch(); }});
    state.counters["rows"] = o.kwerenda().data().recordCount();
}

// The values of a column of the list, in the fetched order.
std::vector<qint64> liczby(const fbdb::Dataset &d, int pole)
{
    std::vector<qint64> v(size_t(d.totalRecordCount()));
    for (int r = 0; r < d.recordCount(); ++r)
        v[size_t(d.sourceRow(r))] = d.asMoney(r, pole).raw();
    return v;
}

QStringList teksty(const fbdb::Dataset &d, int pole)
{
    std::vector<QString> v(size_t(d.totalRecordCount()));
    for (int r = 0; r < d.recordCount(); ++r)
        v[size_t(d.sourceRow(r))] = d.asString(r, pole);
    return QStringList(v.begin(), v.end());
}

// A click on a column title over every trip, ascending and descending in
// turn: a number column (kilometres), or a text column (the route, fifty
// texts; the driver's surname, four) against the plain sort of its values.
void BM_TitleClick(benchmark::State &state)
{
    static const QString pola[] = {u"km_trasa_kilometry"_s, u"km_trasa_skad"_s, u"prac_nazwisko"_s};
    const QString pole = pola[state.range(0)];
    Okno o(Dzis);
    o.daty(Poczatek, Koniec);
    const fbdb::Dataset &d = o.kwerenda().data();
    const int f = d.field(pole);
    o.pokazKolumne(pole);
    bool malejaco = false;
    const auto kliknij = [&] {
        if (!o.kliknijTytul(pole) && !state.error_occurred())
            state.SkipWithError("the click did not sort");
    };
    if (state.range(0) == 0) {
        const std::vector<qint64> wartosci = liczby(d, f);
        timePaired(state, kliknij,
               [&] {
                   std::vector<qint64> v = wartosci;
                   if (malejaco)
                       std::stable_sort(v.begin(), v.end(), std::greater<>());
                   else
                       std::stable_sort(v.begin(), v.end());
                   malejaco = !malejaco;
                   benchmark::DoNotOptimize(v.data());
               });
    } else {
        const QStringList wartosci = teksty(d, f);
        QCollator coll{QLocale(QLocale::Polish, QLocale::Poland)};
        coll.setCaseSensitivity(Qt::CaseInsensitive);
        timePaired(state, kliknij,
               [&] {
                   std::vector<QCollatorSortKey> klucze;
                   klucze.reserve(size_t(wartosci.size()));
                   for (const QString &t : wartosci)
                       klucze.push_back(coll.sortKey(t));
                   std::stable_sort(klucze.begin(), klucze.end(), [malejaco](const auto &a, const auto &b) {
                       return malejaco ? b.compare(a) < 0 : a.compare(b) < 0;
                   });
                   malejaco = !malejaco;
                   benchmark::DoNotOptimize(klucze.data());
               });
    }
    state.SetLabel(pole.toStdString());
}

// The first keystroke of the quick filter ("k" in the column it filters,
// the driver's surname) after a search of every trip: the column's shown
// texts are worked out for every row, then searched. Against the same work
// done bare: the same texts made from the column's stored values (each
// row's UTF-8, copied out of the rows once, as a plain list would hold
// them) with QString::fromUtf8, then a plain case-insensitive contains over
// them. Before its keystroke the window reads its rows anew (untimed), so
// that it has no texts worked out; the two take turns at going first.
void BM_FirstFilterKeystroke(benchmark::State &state)
{
    Okno o(Dzis);
    o.daty(Poczatek, Koniec);
    const QString pole = o->ComboBoxFiltruj->currentData().toString();
    const fbdb::Dataset &d = o.kwerenda().data();
    const GridModel &m = *o->Grid->gridModel();
    const int kolumna = m.columnOfField(pole);
    const bench::RawColumn surowe = bench::rawColumn(d, d.field(pole));
    QStringList gole = bench::bareTexts(surowe);
    if (kolumna < 0) {
        state.SkipWithError("the quick filter's column is not shown");
        return;
    }
    if (!bench::sameAsGrid(gole, m, kolumna)) {
        state.SkipWithError("the baseline's texts are not the grid's");
        return;
    }
    int pokazane = 0, zostalo = 0;
    pairSelfTimed(
        state,
        [&] {
            QTest::keyClick(o->EditFiltruj, Qt::Key_Backspace);
            o->Odswiez(); // read anew: the shown texts are gone
            const double t0 = teraz();
            QTest::keyClick(o->EditFiltruj, Qt::Key_K);
            const double t = teraz() - t0;
            pokazane = m.rowCount();
            return t;
        },
        [&] {
            gole.clear();
            const double t0 = teraz();
            gole = bench::bareTexts(surowe);
            zostalo = bench::plainContains(gole, u"k"_s);
            return teraz() - t0;
        },
        [] {});
    if (pokazane != zostalo && !state.error_occurred())
        state.SkipWithError("the baseline kept other rows than the window");
    state.counters["rows"] = pokazane;
    state.SetLabel(pole.toStdString());
}

} // namespace

BENCHMARK(BM_Memory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOnEmptyPeriod)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OpenOnAPeriod)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OpenOnFixedRows)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SearchAll)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DateChangeOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TitleClick)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FirstFilterKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Layouts and settings go to a folder of this run.
    qputenv("TRASOMAT_COMMON_APPDATA", trs::test::newTempDir(u"appdata"_s).toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
