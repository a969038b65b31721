#include "core/UGlobalnyHelper.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/CoreDatabase.h"
#include "tests/fixtures/DatabaseChecks.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <csignal>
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

// Ends the program by force when a test leaves it running.
struct Sprzatanie
{
    QProcess &p;
    ~Sprzatanie()
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(30000);
        }
    }
};

// Starts the real program on the data folder below `wspolny`, driven by the
// test library; `srodowisko` adds to its environment.
void uruchom(QProcess &program, const QString &wspolny, const QStringList &srodowisko = {})
{
    QProcessEnvironment s = QProcessEnvironment::systemEnvironment();
    s.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    s.insert(QStringLiteral("TRASOMAT_COMMON_APPDATA"), wspolny);
    s.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TRS_STEROWANIE));
    for (const QString &zmienna : srodowisko)
        s.insert(zmienna.section(u'=', 0, 0), zmienna.section(u'=', 1));
    program.setProcessEnvironment(s);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(TRS_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(30000)) << program.errorString().toStdString();
}

// Until the driver prints `wiersz` (not a fixed pause); false when it never does.
bool czekajNa(QProcess &program, const char *wiersz)
{
    QByteArray wyjscie;
    const QDeadlineTimer limit(180000);
    while (!wyjscie.contains(wiersz) && !limit.hasExpired() && program.state() == QProcess::Running) {
        program.waitForReadyRead(1000);
        wyjscie += program.readAllStandardOutput();
    }
    return wyjscie.contains(wiersz);
}

class Zakonczenie : public ::testing::TestWithParam<int>
{
};

// SIGTERM (kill, the end of a desktop session) and SIGINT (Ctrl+C) end the
// program as closing its main window does: within 5 s and with status 0,
// the open dialog cancelled and nothing of it saved, the list's layout
// saved, the database closed clean (full validation finds nothing) and
// usable again. The hand-written sql.ini with the password is owner-only
// after the run.
TEST_P(Zakonczenie, ASignalEndsTheProgramAsClosingItsMainWindowDoes)
{
    const int sygnal = GetParam();
    const Uruchomienie u = przygotuj();
    QProcess program;
    Sprzatanie sprzatanie{program};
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
              QFile::ReadOwner | QFile::WriteOwner);

    const trs::test::Validation v = trs::test::validateDatabase(u.baza);
    ASSERT_TRUE(v.started) << v.output.toStdString();
    EXPECT_EQ(v.exitCode, 0) << v.output.toStdString();
    EXPECT_TRUE(v.output.isEmpty()) << v.output.toStdString();
    // It opens again, and the cancelled entry is not in it.
    EXPECT_EQ(trs::test::rowsOf(u.baza, QStringLiteral("SELECT COUNT(*) FROM kilometrowka")).join(u'|').toStdString(), "0");
}

// A signal while the login dialog waits ends the program with status 0. Until
// the login connects, the database client library has attached nothing and
// its own handler of the signals is not there to pass them on: the
// program's handler alone must do it (a single station's first start makes
// its database before the dialog, which installs the library's handler).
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
        Sprzatanie sprzatanie{program};
        uruchom(program, wspolny, {QStringLiteral("TRS_STEROWANIE_LOGOWANIE=czekaj")});
        ASSERT_TRUE(czekajNa(program, "logowanie\n")) << program.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(pid_t(program.processId()), sygnal), 0);
        ASSERT_TRUE(program.waitForFinished(30000)) << "still running after signal " << sygnal;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by the signal's default action";
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    }
}

// The login waits for another station's upgrade step (it holds the version
// table of a database at an earlier version), and the event loop stands
// still: the first signal waits for it, a second one ends the process at
// once by the signal's default action, and nothing of the step is written.
TEST_P(Zakonczenie, ASecondSignalEndsTheProgramWaitingForTheDatabaseAtOnce)
{
    TRS_REQUIRE_SERVER();
    const int sygnal = GetParam();
    const Uruchomienie u = przygotuj();
    const fbdb::ConnectionSettings serwer = trs::test::serverSettings(u.baza);
    const QString ini = u.dane + QStringLiteral("sql.ini");
    for (const auto &[k, v] : {std::pair{"rodzaj_serwera", QStringLiteral("1")}, {"adres", serwer.host},
                               {"port", serwer.port}, {"uzytkownik", serwer.user}, {"haslo", serwer.password}})
        TGlobalnyHelper::WriteAllIniFilePath(ini, QStringLiteral("Konfiguracja"), QString::fromLatin1(k), v);

    fbdb::Connection druga;
    druga.open(serwer);
    {
        fbdb::Transaction tr(druga);
        fbdb::Statement(druga, QStringLiteral("UPDATE wersjabazy SET wer_numer_aktualny = 20")).execute(tr);
        tr.commit();
    }
    fbdb::Transaction rezerwacja(druga);
    rezerwacja.reserveForWrite(QStringLiteral("wersjabazy"));
    rezerwacja.start();

    QProcess program;
    Sprzatanie sprzatanie{program};
    uruchom(program, u.wspolny);
    ASSERT_TRUE(czekajNa(program, "logowanie\n")) << program.readAllStandardError().toStdString();
    // Until the program is connected to the database (its upgrade follows at once).
    const QString polaczony = QStringLiteral("SELECT COUNT(*) FROM mon$attachments WHERE mon$remote_pid = %1")
                                  .arg(program.processId());
    const QDeadlineTimer limit(120000);
    while (trs::test::scalar(druga, polaczony).toInt() == 0 && !limit.hasExpired()
           && program.state() == QProcess::Running)
        program.waitForFinished(100);
    ASSERT_EQ(trs::test::scalar(druga, polaczony).toInt(), 1) << program.readAllStandardError().toStdString();

    ASSERT_EQ(::kill(pid_t(program.processId()), sygnal), 0);
    ASSERT_FALSE(program.waitForFinished(2000)) << "the first signal did not wait for the event loop";

    QElapsedTimer czas;
    czas.start();
    ASSERT_EQ(::kill(pid_t(program.processId()), sygnal), 0);
    const bool zakonczony = program.waitForFinished(30000);
    const qint64 ms = czas.elapsed();
    ASSERT_TRUE(zakonczony) << "still running 30 s after the second signal " << sygnal;
    EXPECT_LT(ms, 1000) << "the second signal " << sygnal << " ended the program after " << ms << " ms";
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(program.exitCode(), sygnal) << "ended by another signal";

    rezerwacja.rollback();
    EXPECT_EQ(trs::test::scalar(druga, QStringLiteral("SELECT wer_numer_aktualny FROM wersjabazy")).toInt(), 20);
}

INSTANTIATE_TEST_SUITE_P(Sygnaly, Zakonczenie, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int> &i) {
                             return std::string(i.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

} // namespace
