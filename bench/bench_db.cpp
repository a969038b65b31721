// Fetching and inserting through our database layer against bare loops over
// the Firebird API, on the same embedded database in the same run.
#include "core/UDsManager.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Script.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/TestDatabase.h"

#include "bench/BareSelect.h"
#include "bench/Paired.h"

#include <benchmark/benchmark.h>

using namespace fbdb;
using namespace Firebird;

namespace {

// Must equal the loop bound in Fill; both sides of BM_FetchDataset check each fetch against it.
constexpr int FetchRows = 100000;
// Rows each side of BM_Insert adds per iteration; wpis is never emptied, so the table keeps
// growing through the run.
constexpr int InsertRows = 10000;

// 25 columns: integers, texts, decimal(18,4) amounts and timestamps.
const char *const Table =
    "CREATE TABLE wiersz (id INTEGER NOT NULL PRIMARY KEY,"
    " i1 INTEGER, i2 INTEGER, i3 INTEGER, i4 INTEGER, i5 INTEGER, i6 INTEGER,"
    " t1 VARCHAR(100), t2 VARCHAR(100), t3 VARCHAR(250), t4 VARCHAR(50), t5 VARCHAR(20), t6 VARCHAR(40),"
    " k1 DECIMAL(18,4), k2 DECIMAL(18,4), k3 DECIMAL(18,4), k4 DECIMAL(18,4), k5 DECIMAL(18,4), k6 DECIMAL(18,4),"
    " d1 TIMESTAMP, d2 TIMESTAMP, d3 TIMESTAMP, d4 TIMESTAMP, d5 TIMESTAMP, d6 TIMESTAMP);"
    "CREATE TABLE wpis (wpis_id INTEGER NOT NULL PRIMARY KEY, wpis_nazwa VARCHAR(100), wpis_kwota DECIMAL(18,4),"
    " wpis_data TIMESTAMP, wpis_firma_id INTEGER);"
    "CREATE GENERATOR gen_wpis_id;"
    "SET TERM ^ ;"
    "CREATE TRIGGER wpis_bi FOR wpis ACTIVE BEFORE INSERT POSITION 0 AS BEGIN"
    " IF (NEW.wpis_id IS NULL OR NEW.wpis_id = 0) THEN NEW.wpis_id = GEN_ID(gen_wpis_id, 1); END^"
    "SET TERM ; ^";

// One EXECUTE BLOCK inserting ids 0 to 99,999, so the fill runs as a single statement; some
// timestamps use CURRENT_TIMESTAMP and so differ between builds of the template.
const char *const Fill =
    "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 100000) DO BEGIN"
    " INSERT INTO wiersz VALUES (:i, :i, :i + 1, :i + 2, :i * 2, :i * 3, 7,"
    " 'Kraków - Warszawa ' || :i, 'Wyjazd służbowy do klienta', 'Opis trasy przejazdu numer ' || :i, 'Uwagi',"
    " 'KR ' || :i, 'Kowalski',"
    " :i * 1.2345, 0.8358, 123.45, 1000000.0001, -5.5, 0,"
    " DATEADD(:i SECOND TO TIMESTAMP '2024-01-01 08:00:00'), CURRENT_TIMESTAMP, TIMESTAMP '2026-12-12 00:00:00',"
    " NULL, TIMESTAMP '2018-05-02 14:30:05', CURRENT_TIMESTAMP);"
    " i = i + 1; END END";

// The template is built by running Table, then Fill; the lambda runs only on the first call, and
// every later call returns the same copy's path.
const QString &databasePath()
{
    static const QString path = [] {
        trs::test::DatabaseTemplate t(QStringLiteral("bench"), [](Connection &c) {
            ScriptRunner(c).run(QString::fromUtf8(Table));
            ScriptRunner(c).run(QString::fromUtf8(Fill));
        });
        return t.copy();
    }();
    return path;
}

Connection &connection()
{
    // Allocated on the heap and never deleted, so the one attachment stays open for every
    // benchmark in the run and is not closed during static destruction.
    static Connection *c = [] {
        auto *conn = new Connection;
        conn->open(trs::test::embeddedSettings(databasePath()));
        return conn;
    }();
    return *c;
}

// Shared by the Query and BareSelect so both sides read exactly the same rows.
const QString SelectAll = QStringLiteral("SELECT * FROM wiersz");

// The whole table into a dataset through a query, against the bare API
// fetching the same rows, interleaved.
void BM_FetchDataset(benchmark::State &state)
{
    Connection &c = connection();
    Query q;
    q.setConnection(&c);
    q.setSql(SelectAll);
    BareSelect bare(c, SelectAll, {});
    timePaired(
        state,
        [&] {
            q.open();
            if (q.data().recordCount() != FetchRows)
                state.SkipWithError("row count");
        },
        [&] {
            if (bare.fetch() != FetchRows)
                state.SkipWithError("bare row count");
        });
    state.SetItemsProcessed(state.iterations() * FetchRows);
}

const QString Insert = QStringLiteral(
    "INSERT INTO wpis (wpis_nazwa, wpis_kwota, wpis_data, wpis_firma_id)"
    " VALUES (:wpis_nazwa, :wpis_kwota, :wpis_data, :wpis_firma_id) RETURNING wpis_id");

// Each insert on a runner of its own, in a transaction of its own, as the
// controllers do, against the same inserts through one statement prepared
// once with a fixed message, interleaved.
void BM_Insert(benchmark::State &state)
{
    Connection &c = connection();
    // whenTime and the ISC_TIMESTAMP below stand for the same midnight, so both sides store equal
    // values.
    const QDateTime whenTime(QDate(2026, 12, 12), QTime(0, 0));
    FbApi &api = c.api();
    IAttachment *att = c.attachment();
    ThrowStatusWrapper st(api.master()->getStatus());
    const char *sql = "INSERT INTO wpis (wpis_nazwa, wpis_kwota, wpis_data, wpis_firma_id) VALUES (?, ?, ?, ?)"
                      " RETURNING wpis_id";
    // Prepared once, outside the timing, in a transaction committed at once; each timed execute
    // then runs in a transaction of its own.
    ITransaction *prep = att->startTransaction(&st, 0, nullptr);
    IStatement *stmt = att->prepare(&st, prep, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
    prep->commit(&st);
    IMessageMetadata *in = stmt->getInputMetadata(&st);
    IMessageMetadata *out = stmt->getOutputMetadata(&st);
    // Both buffers are sized from the statement's metadata and reused for every row.
    std::vector<unsigned char> inBuf(in->getMessageLength(&st)), outBuf(out->getMessageLength(&st));
    ISC_TIMESTAMP when;
    // Firebird dates count days from the Modified Julian Day epoch, hence the Julian day minus
    // 2400001; a time of 0 is midnight.
    when.timestamp_date = ISC_DATE(QDate(2026, 12, 12).toJulianDay() - 2400001);
    when.timestamp_time = 0;
    timePaired(
        state,
        [&] {
            for (int i = 0; i < InsertRows; ++i) {
                TDsManager ds(c);
                ds.ZapytanieSQL(Insert);
                ds.Parametry().setText(u"wpis_nazwa", QStringLiteral("Wpis numer %1").arg(i));
                ds.Parametry().setMoney(u"wpis_kwota", Money::fromRaw(i * 12345));
                ds.Parametry().setDateTime(u"wpis_data", whenTime);
                ds.Parametry().setInt(u"wpis_firma_id", 1);
                ds.Execute();
                benchmark::DoNotOptimize(ds.Parametry().returned(u"RET_WPIS_ID"));
            }
        },
        [&] {
            for (int i = 0; i < InsertRows; ++i) {
                const QByteArray name = QStringLiteral("Wpis numer %1").arg(i).toUtf8();
                auto *v = inBuf.data();
                // Clears the null indicator of all four parameters, so none is sent as NULL.
                for (unsigned p = 0; p < 4; ++p)
                    *reinterpret_cast<short *>(v + in->getNullOffset(&st, p)) = 0;
                // A VARCHAR parameter is a 16-bit length followed by that many bytes; "Wpis numer
                // 9999" is 15 bytes.
                const auto len = quint16(name.size());
                std::memcpy(v + in->getOffset(&st, 0), &len, 2);
                std::memcpy(v + in->getOffset(&st, 0) + 2, name.constData(), len);
                // DECIMAL(18,4) travels as a 64-bit integer scaled by 10^4: for i = 2 the raw
                // 24690 stores 2.4690.
                const qint64 kwota = qint64(i) * 12345;
                std::memcpy(v + in->getOffset(&st, 1), &kwota, 8);
                std::memcpy(v + in->getOffset(&st, 2), &when, sizeof when);
                const qint32 firma = 1;
                std::memcpy(v + in->getOffset(&st, 3), &firma, 4);
                // A transaction per row, matching the one-transaction-per-insert side above.
                ITransaction *tra = att->startTransaction(&st, 0, nullptr);
                stmt->execute(&st, tra, in, inBuf.data(), out, outBuf.data());
                tra->commit(&st);
                benchmark::DoNotOptimize(outBuf.data());
            }
        });
    // Released only after both timed loops have finished, since every execute reuses the metadata
    // and the statement.
    in->release();
    out->release();
    stmt->free(&st);
    st.dispose();
    state.SetItemsProcessed(state.iterations() * InsertRows);
}

} // namespace

// With manual time the reported figure is the time the benchmark sets for each iteration, not the
// wall time of the loop.
BENCHMARK(BM_FetchDataset)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Two iterations of 10,000 rows on each side add 40,000 rows to wpis in all.
BENCHMARK(BM_Insert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
