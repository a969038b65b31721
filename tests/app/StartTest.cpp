#include "core/UGlobalnyHelper.h"
#include "tests/fixtures/Files.h"
#include "tests/fixtures/Processes.h"
#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/file.h>

// The real program (TRS_PROGRAM) at its start, driven by the library
// TRS_STEROWANIE loaded into it (tests/driver), which prints and closes any
// message box.

namespace {

// How a run of the program ended: what the driver printed, and its status.
struct Koniec
{
    bool zakonczony = false;
    QByteArray wyjscie;
    QProcess::ExitStatus rodzaj = QProcess::CrashExit;
    int status = -1;
};

// Runs the program on the data folders below `wspolny` until it ends, or
// until it reaches the list of a login that was not to happen (the driver
// prints "gotowe"), where it is ended by force.
Koniec uruchomDoKonca(const QString &wspolny, const QStringList &srodowisko = {})
{
    QProcess program;
    Koniec k;
    if (!trs::test::startProcess(program, QStringLiteral(TRS_PROGRAM), {},
                                 QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                                             QStringLiteral("TRASOMAT_COMMON_APPDATA=") + wspolny,
                                             QStringLiteral("LD_PRELOAD=" TRS_STEROWANIE)}
                                     + srodowisko))
        return k;
    trs::test::readOutputUntil(program, k.wyjscie, "gotowe\n");
    k.zakonczony = program.state() == QProcess::NotRunning || program.waitForFinished(1000);
    if (!k.zakonczony) {
        program.kill();
        program.waitForFinished(30000);
    }
    k.wyjscie += program.readAllStandardOutput();
    EXPECT_TRUE(k.zakonczony) << k.wyjscie.toStdString() << program.readAllStandardError().toStdString();
    k.rodzaj = program.exitStatus();
    k.status = program.exitCode();
    return k;
}

// The program's data folder below `wspolny`, made, with no new-version check
// (no update server in ust_trasomat.ini).
QString folderDanych(const QString &wspolny)
{
    const QString dane = wspolny + QStringLiteral("/Tervik/Trasomat/");
    EXPECT_TRUE(QDir().mkpath(dane));
    TGlobalnyHelper::WriteAllIniFilePath(dane + QStringLiteral("ust_trasomat.ini"), QStringLiteral("internet"),
                                         QStringLiteral("serwer_aktualizacji"), QString());
    return dane;
}

// A first start whose sql.ini cannot be read stops with a message naming it
// and the reason, instead of starting as a new single-station installation
// with an empty database of its own: a folder of that name, and a file whose
// lock another process holds (this test), which the program waits for a
// bounded time, once. Its exit status says that the start failed.
TEST(Start, AnUnreadableSqlIniStopsTheStartAndCreatesNoDatabase)
{
    for (const bool zablokowany : {false, true}) {
        SCOPED_TRACE(zablokowany ? "held by another process" : "a folder");
        const QString wspolny = trs::test::newTempDir(QStringLiteral("appdata"));
        const QString dane = folderDanych(wspolny);
        ASSERT_TRUE(QDir().mkpath(dane + QStringLiteral("data")));
        ASSERT_TRUE(QDir().mkpath(dane + QStringLiteral("tmp")));
        const QString sqlIni = dane + QStringLiteral("sql.ini");
        QFile blokada(sqlIni);
        if (zablokowany) {
            ASSERT_TRUE(blokada.open(QIODevice::WriteOnly));
            ASSERT_GT(blokada.write("[Konfiguracja]\nrodzaj_serwera=0\n"), 0);
            ASSERT_TRUE(blokada.flush());
            ASSERT_EQ(::flock(blokada.handle(), LOCK_EX), 0);
        } else {
            ASSERT_TRUE(QDir().mkdir(sqlIni));
        }

        const Koniec k = uruchomDoKonca(wspolny);
        EXPECT_EQ(k.rodzaj, QProcess::NormalExit);
        EXPECT_EQ(k.status, 1);
        EXPECT_EQ(k.wyjscie.toStdString(),
                  QStringLiteral("komunikat: Nie można odczytać pliku %1 z ustawieniami połączenia z bazą danych: %2.\n")
                      .arg(sqlIni, zablokowany ? QStringLiteral("plik jest zablokowany przez inny proces")
                                               : QStringLiteral("to katalog, a nie plik"))
                      .toStdString());
        EXPECT_FALSE(QFileInfo::exists(dane + QStringLiteral("data/TRSDB.GDB")));
    }
}

// A cancelled login is no failure: the program ends with status 0.
TEST(Start, ACancelledLoginEndsTheProgramWithStatusZero)
{
    const QString wspolny = trs::test::newTempDir(QStringLiteral("appdata"));
    const QString dane = folderDanych(wspolny);

    const Koniec k = uruchomDoKonca(wspolny, {QStringLiteral("TRS_STEROWANIE_LOGOWANIE=anuluj")});
    EXPECT_EQ(k.rodzaj, QProcess::NormalExit);
    EXPECT_EQ(k.status, 0);
    EXPECT_EQ(k.wyjscie.toStdString(), "logowanie\n");
}

// A first start whose own sql.ini may not be written (immutable) creates the
// database and goes on to the login without its flag, as with a shared file
// it may not write; the file stays as it was.
TEST(Start, AFirstStartWhoseSqlIniMayNotBeWrittenGoesOnToTheLogin)
{
    const QString wspolny = trs::test::newTempDir(QStringLiteral("appdata"));
    const QString dane = folderDanych(wspolny);
    const QString sqlIni = dane + QStringLiteral("sql.ini");
    const QByteArray tresc("[Konfiguracja]\nrodzaj_serwera=0\n");
    {
        QFile f(sqlIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(tresc), tresc.size());
    }
    trs::test::ImmutableGuard odblokuj;
    if (!trs::test::setImmutable(sqlIni, true)) {
        GTEST_SKIP() << "the file system or the rights refuse chattr +i";
    }
    odblokuj.path = sqlIni;

    const Koniec k = uruchomDoKonca(wspolny, {QStringLiteral("TRS_STEROWANIE_LOGOWANIE=anuluj")});
    EXPECT_EQ(k.rodzaj, QProcess::NormalExit);
    EXPECT_EQ(k.status, 0);
    EXPECT_EQ(k.wyjscie.toStdString(), "logowanie\n");
    EXPECT_TRUE(QFileInfo(dane + QStringLiteral("data/TRSDB.GDB")).isFile());
    QFile f(sqlIni);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), tresc.toStdString());
}

} // namespace
