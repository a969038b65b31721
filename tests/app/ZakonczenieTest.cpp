#include "core/UGlobalnyHelper.h"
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
    QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
    srodowisko.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    srodowisko.insert(QStringLiteral("TRASOMAT_COMMON_APPDATA"), u.wspolny);
    srodowisko.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TRS_STEROWANIE));
    program.setProcessEnvironment(srodowisko);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(TRS_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(30000)) << program.errorString().toStdString();

    // Until the driver says the dialog is open (not a fixed pause).
    QByteArray wyjscie;
    const QDeadlineTimer limit(180000);
    while (!wyjscie.contains("gotowe\n") && !limit.hasExpired() && program.state() == QProcess::Running) {
        program.waitForReadyRead(1000);
        wyjscie += program.readAllStandardOutput();
    }
    ASSERT_TRUE(wyjscie.contains("gotowe\n")) << program.readAllStandardError().toStdString();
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

INSTANTIATE_TEST_SUITE_P(Sygnaly, Zakonczenie, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int> &i) {
                             return std::string(i.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

} // namespace
