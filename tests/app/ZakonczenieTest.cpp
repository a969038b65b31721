#include "core/UGlobalnyHelper.h"
#include "core/UWersjaBazyHelper.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/CoreDatabase.h"
#include "tests/fixtures/DatabaseChecks.h"
#include "tests/fixtures/Processes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <memory>
#include <gtest/gtest.h>

// The real program (TRS_PROGRAM), driven at its start by the library
// TRS_STEROWANIE loaded into it: logged in, with the mileage list open and
// the entry dialog holding text it has not saved (tests/driver).

namespace {

struct Uruchomienie
{
    QString wspolny; // $TRASOMAT_COMMON_APPDATA
    QString dane;    // the data folder below it
    QString baza;    // its database file
};

// A data folder of its own: the upgraded database, no first-run creation,
// sql.ini holding the password as a user writes it by hand (readable by
// all), no request to the update server.
Uruchomienie przygotuj()
{
    Uruchomienie u;
    u.wspolny = trs::test::newTempDir(QStringLiteral("appdata"));
    u.dane = u.wspolny + QStringLiteral("/Tervik/Trasomat/");
    QDir().mkpath(u.dane + QStringLiteral("data"));
    QDir().mkpath(u.dane + QStringLiteral("tmp"));
    u.baza = u.dane + QStringLiteral("data/TRSDB.GDB");
    trs::test::upgradedTemplate().copyTo(u.baza);
    QFile sql(u.dane + QStringLiteral("sql.ini"));
    EXPECT_TRUE(sql.open(QIODevice::WriteOnly));
    sql.write("[Konfiguracja]\npierwsze=0\nuzytkownik=SYSDBA\nhaslo=QUILTBORN\n");
    sql.close();
    sql.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    TGlobalnyHelper::WriteAllIniFilePath(u.dane + QStringLiteral("ust_trasomat.ini"), QStringLiteral("internet"),
                                         QStringLiteral("serwer_aktualizacji"), QString());
    return u;
}

// Starts the real program on the data folder below `wspolny`, driven by the
// test library; `srodowisko` adds to its environment.
void uruchom(QProcess &program, const QString &wspolny, const QStringList &srodowisko = {})
{
    trs::test::startProcess(program, QStringLiteral(TRS_PROGRAM), {},
                            QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                                        QStringLiteral("TRASOMAT_COMMON_APPDATA=") + wspolny,
                                        QStringLiteral("LD_PRELOAD=" TRS_STEROWANIE)}
                                + srodowisko);
}

// Until the driver prints `wiersz` (not a fixed pause); false when it never does.
bool czekajNa(QProcess &program, const char *wiersz)
{
    QByteArray wyjscie;
    return trs::test::readOutputUntil(program, wyjscie, wiersz);
}

class Zakonczenie : public ::testing::TestWithParam<int>
{
};

// SIGTERM (kill, the end of a desktop session) and SIGINT (Ctrl+C) end the
// program as closing its main window does: within 5 s and with status 0,
// the open dialog cancelled and nothing of it saved, the list's layout
// saved, the database closed clean (full validation finds nothing) and
// usable again. The hand-written sql.ini with the password is closed to
// others than its owner and group after the run.
TEST_P(Zakonczenie, ASignalEndsTheProgramAsClosingItsMainWindowDoes)
{
    const int sygnal = GetParam();
    const Uruchomienie u = przygotuj();
    QProcess program;
    trs::test::ProcessGuard sprzatanie{program};
    uruchom(program, u.wspolny);
    ASSERT_TRUE(czekajNa(program, "gotowe\n")) << program.readAllStandardError().toStdString();
    const QStringList ukladyPrzed = QDir(u.dane + QStringLiteral("tmp")).entryList({QStringLiteral("*_GridLista.tmp")});

    QElapsedTimer czas;
    czas.start();
    ASSERT_EQ(::kill(pid_t(program.processId()), sygnal), 0);
    const bool zakonczony = program.waitForFinished(5000);
    const qint64 ms = czas.elapsed();
    ASSERT_TRUE(zakonczony) << "still running 5 s after signal " << sygnal << "; stderr: "
                            << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    std::printf("signal %d: the program ended after %lld ms\n", sygnal, static_cast<long long>(ms));

    EXPECT_TRUE(ukladyPrzed.isEmpty());
    EXPECT_EQ(QDir(u.dane + QStringLiteral("tmp")).entryList({QStringLiteral("*_GridLista.tmp")}).size(), 1)
        << "the mileage list's layout is saved as at a close";
    EXPECT_EQ(QFile(u.dane + QStringLiteral("sql.ini")).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    const trs::test::Validation v = trs::test::validateDatabase(u.baza);
    ASSERT_TRUE(v.started) << v.output.toStdString();
    EXPECT_EQ(v.exitCode, 0) << v.output.toStdString();
    EXPECT_TRUE(v.output.isEmpty()) << v.output.toStdString();
    // It opens again, and the cancelled entry is not in it.
    EXPECT_EQ(trs::test::rowsOf(u.baza, QStringLiteral("SELECT COUNT(*) FROM kilometrowka")).join(u'|').toStdString(), "0");
}

// A signal while the login dialog waits ends the program with status 0. Until
// the login connects, the database client library has attached nothing: the
// program's handler alone must pass the signal on (a single station's first
// start has made its database before the dialog). The client library, once
// it is first used, installs a handler of its own whose thread, woken by the
// signal, may still be in the library while the ended program runs its exit
// handlers, and crash it: at the dialog the program's handler is in place
// for both signals, in every case.
TEST_P(Zakonczenie, ASignalAtTheLoginDialogEndsTheProgram)
{
    const int sygnal = GetParam();
    const struct
    {
        const char *nazwa;
        const char *sqlIni; // none: no file
        bool zBaza;         // the upgraded database in the data folder
    } przypadki[] = {
        {"a single station's first start", nullptr, false},
        {"a workstation's first start", "[Konfiguracja]\nrodzaj_serwera=2\nadres=127.0.0.1\n", false},
        {"a start on the database of earlier runs", "[Konfiguracja]\npierwsze=0\n", true},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QString wspolny = trs::test::newTempDir(QStringLiteral("appdata"));
        const QString dane = wspolny + QStringLiteral("/Tervik/Trasomat/");
        QDir().mkpath(dane + QStringLiteral("data"));
        if (p.sqlIni) {
            QFile sql(dane + QStringLiteral("sql.ini"));
            ASSERT_TRUE(sql.open(QIODevice::WriteOnly));
            sql.write(p.sqlIni);
        }
        if (p.zBaza)
            trs::test::upgradedTemplate().copyTo(dane + QStringLiteral("data/TRSDB.GDB"));

        QProcess program;
        trs::test::ProcessGuard sprzatanie{program};
        uruchom(program, wspolny, {QStringLiteral("TRS_STEROWANIE_LOGOWANIE=czekaj"), QStringLiteral("TRS_STEROWANIE_SYGNALY=1")});
        QByteArray wyjscie;
        ASSERT_TRUE(trs::test::readOutputUntil(program, wyjscie, [](const QByteArray &o) { return o.contains("sygnaly: "); }))
            << program.readAllStandardError().toStdString();
        const QByteArray programu = QFileInfo(QStringLiteral(TRS_PROGRAM)).fileName().toUtf8();
        EXPECT_TRUE(wyjscie.endsWith("sygnaly: " + programu + ' ' + programu + '\n')) << wyjscie.toStdString();
        ASSERT_EQ(::kill(pid_t(program.processId()), sygnal), 0);
        ASSERT_TRUE(program.waitForFinished(30000)) << "still running after signal " << sygnal;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by a signal: " << program.exitCode();
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    }
}

// A signal while the program makes its application object (the display,
// fonts, translations), before its windows and its event loop, waits for the
// event loop: it cancels the login as soon as the dialog is shown, and the
// program ends with status 0.
TEST_P(Zakonczenie, ASignalWhileTheProgramStartsCancelsItsLogin)
{
    const int sygnal = GetParam();
    const Uruchomienie u = przygotuj();
    QProcess program;
    trs::test::ProcessGuard sprzatanie{program};
    uruchom(program, u.wspolny, {QStringLiteral("TRS_STEROWANIE_SYGNAL_PRZY_STARCIE=%1").arg(sygnal)});
    ASSERT_TRUE(program.waitForFinished(60000)) << "still running after signal " << sygnal;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by a signal: " << program.exitCode();
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.readAllStandardOutput().toStdString(), "logowanie\n");
}

// The program on a database at an earlier version, through the loopback
// server, its login waiting for another station's upgrade step: this test's
// own connection holds the version table. Set up once the program is
// connected (its upgrade follows at once); while it waits, its event loop
// stands still.
class ZakonczenieCzekajacego : public Zakonczenie
{
protected:
    void SetUp() override
    {
        TRS_REQUIRE_SERVER();
        u = przygotuj();
        const fbdb::ConnectionSettings serwer = trs::test::serverSettings(u.baza);
        const QString ini = u.dane + QStringLiteral("sql.ini");
        for (const auto &[k, v] : {std::pair{"rodzaj_serwera", QStringLiteral("1")}, {"adres", serwer.host},
                                   {"port", serwer.port}, {"uzytkownik", serwer.user}, {"haslo", serwer.password}})
            TGlobalnyHelper::WriteAllIniFilePath(ini, QStringLiteral("Konfiguracja"), QString::fromLatin1(k), v);

        druga.open(serwer);
        {
            fbdb::Transaction tr(druga);
            fbdb::Statement(druga, QStringLiteral("UPDATE wersjabazy SET wer_numer_aktualny = 20")).execute(tr);
            tr.commit();
        }
        rezerwacja = std::make_unique<fbdb::Transaction>(druga);
        rezerwacja->reserveForWrite(QStringLiteral("wersjabazy"));
        rezerwacja->start();

        uruchom(program, u.wspolny);
        ASSERT_TRUE(trs::test::readOutputUntil(program, wyjscie, "logowanie\n"))
            << program.readAllStandardError().toStdString();
        // Until the program is connected to the database.
        const QString polaczony = QStringLiteral("SELECT COUNT(*) FROM mon$attachments WHERE mon$remote_pid = %1")
                                      .arg(program.processId());
        const QDeadlineTimer limit(120000);
        while (trs::test::scalar(druga, polaczony).toInt() == 0 && !limit.hasExpired()
               && program.state() == QProcess::Running)
            program.waitForFinished(100);
        ASSERT_EQ(trs::test::scalar(druga, polaczony).toInt(), 1) << program.readAllStandardError().toStdString();
    }

    int wersja() { return trs::test::scalar(druga, QStringLiteral("SELECT wer_numer_aktualny FROM wersjabazy")).toInt(); }

    Uruchomienie u;
    fbdb::Connection druga;
    std::unique_ptr<fbdb::Transaction> rezerwacja;
    QProcess program;
    trs::test::ProcessGuard sprzatanie{program};
    QByteArray wyjscie;
};

// One signal while the login waits: the program waits on (the signal is
// for its event loop), logs in once the other station's step is written,
// and ends with status 0 before its main window runs: the driver never
// gets to open the mileage list.
TEST_P(ZakonczenieCzekajacego, ASignalWhileTheLoginWaitsEndsTheProgramOnceTheOtherStationCommits)
{
    const int sygnal = GetParam();
    ASSERT_EQ(::kill(pid_t(program.processId()), sygnal), 0);
    ASSERT_TRUE(trs::test::waitUntilSignalTaken(program.processId(), sygnal));
    rezerwacja->commit();

    ASSERT_TRUE(program.waitForFinished(180000)) << "still running after the other station committed";
    wyjscie += program.readAllStandardOutput();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by a signal: " << program.exitCode();
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(wyjscie.toStdString(), "logowanie\n") << "the main window ran after the signal";
    EXPECT_EQ(wersja(), TWersjaBazyHelper::WersjaProgramu) << "the login's upgrade was written whole";
}

// The first signal waits for the event loop; a second one ends the process
// at once by the signal's default action, and nothing of the step is
// written.
TEST_P(ZakonczenieCzekajacego, ASecondSignalEndsTheProgramWaitingForTheDatabaseAtOnce)
{
    const int sygnal = GetParam();
    ASSERT_EQ(::kill(pid_t(program.processId()), sygnal), 0);
    // Taken, and the program waits on, before the second is sent: two
    // pending signals would be one, and a program that the first ended would
    // end "at once" too.
    ASSERT_TRUE(trs::test::waitUntilSignalTaken(program.processId(), sygnal))
        << "the first signal ended the program, or it never took the signal";

    QElapsedTimer czas;
    czas.start();
    ASSERT_EQ(::kill(pid_t(program.processId()), sygnal), 0);
    const bool zakonczony = program.waitForFinished(30000);
    const qint64 ms = czas.elapsed();
    ASSERT_TRUE(zakonczony) << "still running 30 s after the second signal " << sygnal;
    EXPECT_LT(ms, 1000) << "the second signal " << sygnal << " ended the program after " << ms << " ms";
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(program.exitCode(), sygnal) << "ended by another signal";

    rezerwacja->rollback();
    EXPECT_EQ(wersja(), 20);
}

INSTANTIATE_TEST_SUITE_P(Sygnaly, Zakonczenie, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int> &i) {
                             return std::string(i.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

INSTANTIATE_TEST_SUITE_P(Sygnaly, ZakonczenieCzekajacego, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int> &i) {
                             return std::string(i.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

} // namespace
