// The program's first start (database file created and brought to the
// current schema version with its seed rows) and a later connect, through
// the program's own code path.
#include "core/UAppHelper.h"
#include "core/UDataManager.h"
#include "tests/fixtures/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>

namespace {

void useNewDataFolder()
{
    qputenv("TRASOMAT_COMMON_APPDATA", trs::test::newTempDir(QStringLiteral("appdata")).toUtf8());
}

void BM_FirstStart(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        useNewDataFolder();
        state.ResumeTiming();
        TDataManager baza;
        if (!baza.SprawdzUtworzBazeDanych() || !baza.PolaczZBaza())
            state.SkipWithError(baza.OstatniBlad().toStdString().c_str());
        state.PauseTiming();
        baza.RozlaczZBaza();
        QDir(TAppHelper::DajSciezkeDanychProgramu()).removeRecursively();
        state.ResumeTiming();
    }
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
    for (auto _ : state) {
        if (!baza.PolaczZBaza())
            state.SkipWithError(baza.OstatniBlad().toStdString().c_str());
        state.PauseTiming();
        baza.RozlaczZBaza();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Reconnect)->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the program folder holds sql/
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
