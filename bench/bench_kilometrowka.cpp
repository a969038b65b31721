// The mileage list's controller over 100,000 entries of one firm (ten years
// of four vehicles): opening it in the date mode against a bare Firebird
// fetch of the same statement, interleaved in the same run; tagging 1,000
// entries, each in its own transaction, against the same UPDATE prepared
// once and run bare through the Firebird API, each entry in a transaction
// of its own, interleaved in the same run. The counters give the baseline
// ("base_ms") and the ratio of the two ("x_base"). The resident memory with
// the list open is reported as a counter (RSS_MB). What the list window costs the
// user (sorting, filtering, the dates) is measured through the window by
// bench_lista.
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

#include "bench/BareSelect.h"
#include "bench/TripData.h"
#include "bench/Paired.h"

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

// The upgraded database with four vehicles, four drivers, five purposes and
// the entries, written through the controller in one shared transaction.
void wypelnij(fbdb::Connection &c)
{
    TDataManager baza;
    baza.Polaczenie().open(c.settings());
    TWersjaBazyHelper().SprawdzWersjeBazy(&baza);
    fbdb::Connection &p = baza.Polaczenie();
    const int firma = bench::firstFirm(p);
    const QHash<int, int> okres = bench::periodKeys(p, firma);

    const bench::Fleet flota = bench::seedFleet(p, firma);
    const int *pojazd = flota.vehicles, *kierowca = flota.drivers, *cel = flota.purposes;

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
    f.FirmaId = QString::number(bench::firstFirm(baza().Polaczenie()));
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

// The list's search in the date mode over every entry of the firm through
// the controller, against the bare SELECT of the same rows and fields (the
// texts the list reads after its rows joined in the statement).
void BM_OpenListInDateMode(benchmark::State &state)
{
    TKilometrowkaKontroler km;
    const TFiltrKilometrowka f = filtrTrybDat();
    km.PobierzListe(&baza(), &f);
    BareSelect bare(baza().Polaczenie(), bench::joinedTripListSql(km.Kwerenda().sql()),
                    {{u"km_firma_id"_s, f.FirmaId.toInt()},
                     {u"data_od"_s, QDateTime(Poczatek, QTime(0, 0))},
                     {u"data_po"_s, QDateTime(Koniec.addDays(1), QTime(0, 0))}});
    timePaired(
        state,
        [&] {
            km.PobierzListe(&baza(), &f);
            if (km.Kwerenda().data().recordCount() != Wpisy)
                state.SkipWithError("row count");
        },
        [&] {
            if (bare.fetch() != Wpisy)
                state.SkipWithError("bare row count");
        });
    state.counters["RSS_MB"] = rssMb();
    state.SetItemsProcessed(state.iterations() * Wpisy);
}

// The baseline of tagging: the same UPDATE through the bare Firebird API,
// prepared once, each entry in a writing read-committed transaction of its
// own, as the program writes.
class BareTag
{
public:
    explicit BareTag(fbdb::Connection &c)
        : m_att(c.attachment()), m_st(c.api().master()->getStatus()), m_tpb(bench::bareTpb(c, true))
    {
        ITransaction *tr = m_att->startTransaction(&m_st, 0, nullptr);
        m_stmt = m_att->prepare(&m_st, tr, 0, "UPDATE kilometrowka SET km_znacznik = ? WHERE km_id = ?", 3, 0);
        tr->commit(&m_st);
        m_in = m_stmt->getInputMetadata(&m_st);
        m_buf.resize(m_in->getMessageLength(&m_st));
    }
    ~BareTag()
    {
        m_in->release();
        m_stmt->free(&m_st);
        m_st.dispose();
    }
    BareTag(const BareTag &) = delete;
    BareTag &operator=(const BareTag &) = delete;

    // Tags the entries; returns how many rows changed.
    int tag(int znacznik, const QList<int> &klucze)
    {
        int n = 0;
        for (int id : klucze) {
            set(0, znacznik);
            set(1, id);
            ITransaction *tra = m_att->startTransaction(&m_st, unsigned(m_tpb.size()), m_tpb.data());
            m_stmt->execute(&m_st, tra, m_in, m_buf.data(), nullptr, nullptr);
            n += int(m_stmt->getAffectedRecords(&m_st));
            tra->commit(&m_st);
        }
        return n;
    }

private:
    void set(unsigned i, qint64 x)
    {
        *reinterpret_cast<short *>(m_buf.data() + m_in->getNullOffset(&m_st, i)) = 0;
        unsigned char *p = m_buf.data() + m_in->getOffset(&m_st, i);
        switch (m_in->getType(&m_st, i) & ~1u) {
        case SQL_SHORT: {
            const qint16 v = qint16(x);
            std::memcpy(p, &v, sizeof v);
            break;
        }
        case SQL_LONG: {
            const qint32 v = qint32(x);
            std::memcpy(p, &v, sizeof v);
            break;
        }
        case SQL_INT64: std::memcpy(p, &x, sizeof x); break;
        default: throw std::runtime_error("parameter type of the tag's UPDATE");
        }
    }

    IAttachment *m_att;
    ThrowStatusWrapper m_st;
    IStatement *m_stmt = nullptr;
    IMessageMetadata *m_in = nullptr;
    std::vector<unsigned char> m_tpb;
    std::vector<unsigned char> m_buf;
};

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
    BareTag bare(baza().Polaczenie());
    int znacznik = 0;
    bool wszystkie = true;
    timePaired(
        state,
        [&] {
            znacznik = znacznik % 20 + 1;
            wszystkie = wszystkie && km.AktualizujZnaczniki(&baza(), znacznik, klucze) == klucze.size();
        },
        [&] { wszystkie = wszystkie && bare.tag(znacznik % 20 + 1, klucze) == klucze.size(); });
    if (!wszystkie)
        state.SkipWithError("not every entry tagged");
    state.SetItemsProcessed(state.iterations() * klucze.size());
}

} // namespace

BENCHMARK(BM_OpenListInDateMode)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Tag1000Entries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

int main(int argc, char **argv)
{
    // The schema upgrade reads its scripts beside the executable.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
