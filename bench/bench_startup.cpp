// Start-up to the login dialog shown as whole processes of the program, the
// first start (a new data folder: the database is created and upgraded) and
// a later one (the same folder again), each against a bare Qt process
// showing one dialog, interleaved; a probe loaded into both ends each
// process when its dialog shows. And, inside this process, the login to the
// main window shown, on a database already at the current schema version.
// Offscreen unless QT_QPA_PLATFORM says otherwise.
#include "core/UAppHelper.h"
#include "core/UDataWspolne.h"
#include "core/UGlobalnyHelper.h"
#include "core/ULogowanieForm.h"
#include "core/UMainForm.h"
#include "core/UOknaRejestrow.h"
#include "tests/fixtures/CoreDatabase.h"

#include "platform/widgets/VisualStyles.h"

#include "bench/Paired.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

void newDataFolder()
{
    qputenv("TRASOMAT_COMMON_APPDATA", trs::test::newTempDir(QStringLiteral("appdata")).toUtf8());
    TAppHelper::UtworzKatalogiDanych();
    QFile::copy(trs::test::upgradedTemplate().templatePath(), TAppHelper::DajSciezkeBazyDanych());
    QFile(TAppHelper::DajSciezkeBazyDanych()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    TGlobalnyHelper::WriteAllIniFilePath(TAppHelper::DajSciezkeUstawienSql(), QStringLiteral("Konfiguracja"),
                                         QStringLiteral("pierwsze"), QStringLiteral("0"));
}

// "Wejdź" in the login dialog to the main window shown (phase 1); the start
// to the login (phase 0) is measured as whole processes below.
void run(benchmark::State &state, int phase)
{
    for (auto _ : state) {
        newDataFolder();
        TDataWspolne dane;
        DataWspolne = &dane;
        QElapsedTimer zegar;
        double doLogowania = 0, doOkna = 0;
        zegar.start();
        VisualStyles::apply(VisualStyles::DefaultName);
        TMainForm okno;
        TOknaRejestrow::Podlacz(okno);
        auto *licznik = new QTimer;
        licznik->setInterval(0);
        QObject::connect(licznik, &QTimer::timeout, [&, licznik] {
            auto *d = qobject_cast<TLogowanieForm *>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            licznik->stop();
            licznik->deleteLater();
            doLogowania = zegar.nsecsElapsed() / 1e9;
            zegar.restart();
            d->ButtonLoguj->click();
        });
        licznik->start();
        if (!okno.Uruchom())
            state.SkipWithError("login failed");
        okno.show();
        QApplication::processEvents();
        doOkna = zegar.nsecsElapsed() / 1e9;
        state.SetIterationTime(phase == 0 ? doLogowania : doOkna);
        DataWspolne = nullptr;
    }
}

// Runs `program` until the probe ends it at the first dialog of class `dialog`.
bool runToDialog(const QString &program, const char *dialog, const QString &dataFolder)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TRS_STARTUP_PROBE));
    env.insert(QStringLiteral("TRS_PROBE_DIALOG"), QString::fromLatin1(dialog));
    env.insert(QStringLiteral("TRASOMAT_COMMON_APPDATA"), dataFolder);
    if (env.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, {});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Arg 0: the first start, in a new data folder each time; 1: a later start.
void BM_StartToLoginShown(benchmark::State &state)
{
    const bool later = state.range(0) == 1;
    QString folder = trs::test::newTempDir(QStringLiteral("start"));
    if (later && !runToDialog(QStringLiteral(TRS_PROGRAM), "TLogowanieForm", folder))
        state.SkipWithError("the program did not reach its login");
    const QString bareFolder = trs::test::newTempDir(QStringLiteral("bare"));
    timePaired(
        state,
        [&] {
            if (!later)
                folder = trs::test::newTempDir(QStringLiteral("start"));
            if (!runToDialog(QStringLiteral(TRS_PROGRAM), "TLogowanieForm", folder) && !state.error_occurred())
                state.SkipWithError("the program did not reach its login");
        },
        [&] {
            if (!runToDialog(QStringLiteral(TRS_BARE_DIALOG), "QDialog", bareFolder) && !state.error_occurred())
                state.SkipWithError("the bare dialog process failed");
        });
    state.SetLabel(later ? "later start" : "first start");
}

void BM_LoginToMainWindowShown(benchmark::State &s) { run(s, 1); }

} // namespace

BENCHMARK(BM_StartToLoginShown)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LoginToMainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
