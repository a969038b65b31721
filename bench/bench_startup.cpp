// Start-up to the login dialog shown, and the login to the main window shown,
// on a database already at the current schema version (offscreen).
#include "core/UAppHelper.h"
#include "core/UDataWspolne.h"
#include "core/UGlobalnyHelper.h"
#include "core/ULogowanieForm.h"
#include "core/UMainForm.h"
#include "core/UOknaRejestrow.h"
#include "tests/fixtures/CoreDatabase.h"

#include "platform/widgets/VisualStyles.h"

#include <QApplication>
#include <QElapsedTimer>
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

// phase 0: start to the login dialog shown; phase 1: "Wejdź" to the main window shown.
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

void BM_StartToLoginShown(benchmark::State &s) { run(s, 0); }
void BM_LoginToMainWindowShown(benchmark::State &s) { run(s, 1); }

} // namespace

BENCHMARK(BM_StartToLoginShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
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
