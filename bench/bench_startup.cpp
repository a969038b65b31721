// Start-up to the login dialog shown as whole processes of the program, the
// first start (a new data folder: the database file is created; the upgrade
// waits for the login) and a later one (the same folder again), each against
// a bare Qt process showing one dialog, which for the first start creates a
// database through the Firebird API first, interleaved; a probe loaded into both ends each
// process when its dialog shows. And, inside this process, the login to the
// main window shown, on a database already at the current schema version,
// against a bare attach of the same database through the Firebird API and
// a plain QMainWindow of the same size shown, interleaved. The counters
// give the baseline ("base_ms") and the ratio of the two ("x_base").
// Offscreen unless QT_QPA_PLATFORM says otherwise.
#include "core/UAppHelper.h"
#include "core/UDataWspolne.h"
#include "core/UGlobalnyHelper.h"
#include "core/ULogowanieForm.h"
#include "core/UMainForm.h"
#include "core/UOknaRejestrow.h"
#include "tests/fixtures/CoreDatabase.h"

#include "platform/db/Connection.h"
#include "platform/widgets/VisualStyles.h"

#include "bench/Paired.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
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

// "Wejdź" in the login dialog to the main window shown; returns the
// seconds from the click to the window shown, and the main window's size.
double login(benchmark::State &state, QSize &size)
{
    newDataFolder();
    TDataWspolne dane;
    DataWspolne = &dane;
    QElapsedTimer zegar;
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
        zegar.start();
        d->ButtonLoguj->click();
    });
    licznik->start();
    if (!okno.Uruchom())
        state.SkipWithError("login failed");
    okno.show();
    QApplication::processEvents();
    const double doOkna = zegar.nsecsElapsed() / 1e9;
    size = okno.size();
    DataWspolne = nullptr;
    return doOkna;
}

// The baseline: a bare attach of the database in a new data folder and a
// plain main window of `size` shown; returns its seconds.
double bareLogin(const QSize &size)
{
    newDataFolder();
    QElapsedTimer zegar;
    zegar.start();
    fbdb::Connection c;
    c.open(trs::test::embeddedSettings(TAppHelper::DajSciezkeBazyDanych()));
    QMainWindow okno;
    okno.resize(size);
    okno.show();
    QApplication::processEvents();
    const double t = zegar.nsecsElapsed() / 1e9;
    c.close();
    return t;
}

// Runs `program` with `arguments` until the probe ends it at the first
// dialog of class `dialog`.
bool runToDialog(const QString &program, const char *dialog, const QString &dataFolder,
                 const QStringList &arguments = {})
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
    p.start(program, arguments);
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
            // A first start's baseline creates a database of its own, in a new folder.
            QStringList database;
            if (!later)
                database << trs::test::newTempDir(QStringLiteral("bare")) + QStringLiteral("/Tervik/Trasomat/data/TRSDB.GDB");
            if (!runToDialog(QStringLiteral(TRS_BARE_DIALOG), "QDialog", bareFolder, database) && !state.error_occurred())
                state.SkipWithError("the bare dialog process failed");
        });
    state.SetLabel(later ? "later start" : "first start");
}

void BM_LoginToMainWindowShown(benchmark::State &state)
{
    QSize size(1024, 768);
    pairSelfTimed(
        state, [&] { return login(state, size); }, [&] { return bareLogin(size); }, [] {});
}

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
