// The program's first start (database file created and brought to the
// current schema version with its seed rows) and a later connect, through
// the program's own code path. Each figure comes with its baseline,
// measured in the same run and interleaved with it: for the first start, a
// copy of a database already at the current version into the new data
// folder and a bare attach and detach of it; for the connect, the bare
// attach and detach of the same database. The counters give the baseline
// ("base_ms") and the ratio of the two ("x_base").
#include "core/UAppHelper.h"
#include "core/UDataManager.h"
#include "tests/fixtures/CoreDatabase.h"

#include "platform/db/Connection.h"

#include "bench/Paired.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

void useNewDataFolder()
{
    qputenv("TRASOMAT_COMMON_APPDATA", trs::test::newTempDir(QStringLiteral("appdata")).toUtf8());
}

// Attaches to the database file bare and detaches again.
void bareAttach(const QString &path)
{
    fbdb::Connection c;
    c.open(trs::test::embeddedSettings(path));
    c.close();
}

void BM_FirstStart(benchmark::State &state)
{
    const QString gotowa = trs::test::upgradedTemplate().templatePath();
    QString folder;
    timePaired(
        state,
        [&] {
            TDataManager baza;
            if (!baza.SprawdzUtworzBazeDanych() || !baza.PolaczZBaza())
                state.SkipWithError(baza.OstatniBlad().toStdString().c_str());
            baza.RozlaczZBaza();
        },
        [&] {
            TAppHelper::UtworzKatalogiDanych();
            const QString plik = TAppHelper::DajSciezkeBazyDanych();
            QFile::copy(gotowa, plik);
            QFile(plik).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            bareAttach(plik);
        },
        [&] {
            // The data folder of the run before, which this benchmark made.
            if (!folder.isEmpty())
                QDir(TAppHelper::DajSciezkeDanychProgramu()).removeRecursively();
            useNewDataFolder();
            folder = qEnvironmentVariable("TRASOMAT_COMMON_APPDATA");
        });
}

void BM_Reconnect(benchmark::State &state)
{
    useNewDataFolder();
    {
        TDataManager baza;
        baza.SprawdzUtworzBazeDanych();
        baza.PolaczZBaza();
    }
    TDataManager baza;
    const QString plik = TAppHelper::DajSciezkeBazyDanych();
    timePaired(
        state,
        [&] {
            if (!baza.PolaczZBaza())
                state.SkipWithError(baza.OstatniBlad().toStdString().c_str());
            baza.RozlaczZBaza();
        },
        [&] { bareAttach(plik); });
}

} // namespace

BENCHMARK(BM_FirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_Reconnect)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the program folder holds sql/
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
