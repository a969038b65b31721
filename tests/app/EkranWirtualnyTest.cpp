#include "tests/fixtures/CoreDatabase.h"
#include "tests/fixtures/Processes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <unistd.h>
#include <gtest/gtest.h>

// tools/virtual-display (TRS_EKRAN_WIRTUALNY), which run.sh uses without a
// display, running the real program (TRS_PROGRAM) on its own virtual X
// server, the program driven at its start by TRS_STEROWANIE (tests/driver).

namespace {

// The processes whose command line or environment holds `tekst`, each as
// "pid: command line".
QStringList procesyZ(const QString &tekst)
{
    QStringList procesy;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (!pid.toInt())
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QString wiersz = QString::fromLocal8Bit(cmdline.readAll().replace('\0', ' '));
        QFile zmienne(QStringLiteral("/proc/%1/environ").arg(pid));
        const QString srodowisko =
            zmienne.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(zmienne.readAll()) : QString();
        if (wiersz.contains(tekst) || srodowisko.contains(tekst))
            procesy << pid + QStringLiteral(": ") + wiersz;
    }
    return procesy;
}

// A signal that stops `run.sh` without a display, sent as a user sends it.
struct Zatrzymanie
{
    const char *nazwa;
    int sygnal;
    bool grupie; // to the whole foreground process group, as a terminal sends it; else to the script alone
};

void PrintTo(const Zatrzymanie &z, std::ostream *os)
{
    *os << z.nazwa;
}

class EkranWirtualny : public ::testing::TestWithParam<Zatrzymanie>
{
};

// Ctrl+C in the terminal: SIGINT to the whole foreground process group; a
// `kill` of the script (or a closed terminal): SIGTERM to the script alone.
// Each time the program takes one signal and ends as at a close, with its
// screen still there (it does not end with "The X11 connection broke"); the
// script then stops its X server, ends with the program's status 0 and
// leaves nothing running. The script's files (the auth file, the server's
// log) lie in the test's folder by TMPDIR, so any process left holds that
// folder in its command line or its environment.
TEST_P(EkranWirtualny, AStopSignalEndsTheProgramInOrderAndLeavesNothingRunning)
{
    for (const char *narzedzie : {"Xvfb", "xauth", "mcookie", "setsid"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(narzedzie)).isEmpty())
            GTEST_SKIP() << narzedzie << " is not installed (packages xvfb, xauth; tools/install-deps)";

    const QString folder = trs::test::newTempDir(QStringLiteral("ekran"));
    const QString tmp = folder + QStringLiteral("/tmp");
    const QString wspolny = folder + QStringLiteral("/appdata");
    const QString dane = wspolny + QStringLiteral("/Tervik/Trasomat/");
    ASSERT_TRUE(QDir().mkpath(tmp));
    ASSERT_TRUE(QDir().mkpath(dane + QStringLiteral("data")));
    QFile sql(dane + QStringLiteral("sql.ini"));
    ASSERT_TRUE(sql.open(QIODevice::WriteOnly));
    sql.write("[Konfiguracja]\npierwsze=0\n");
    sql.close();
    trs::test::upgradedTemplate().copyTo(dane + QStringLiteral("data/TRSDB.GDB"));

    QProcess skrypt;
    // A process group of its own, as a terminal gives the command it runs.
    skrypt.setChildProcessModifier([] { ::setpgid(0, 0); });
    // A test that fails on the way still leaves nothing running: SIGTERM to
    // the group, which the script answers by stopping its server.
    struct Sprzatanie
    {
        QProcess &skrypt;
        QString folder;
        ~Sprzatanie()
        {
            if (skrypt.state() != QProcess::NotRunning) {
                ::kill(-pid_t(skrypt.processId()), SIGTERM);
                if (!skrypt.waitForFinished(30000)) {
                    ::kill(-pid_t(skrypt.processId()), SIGKILL);
                    skrypt.waitForFinished(30000);
                }
            }
            for (const QString &p : procesyZ(folder))
                ::kill(pid_t(p.section(u':', 0, 0).toInt()), SIGKILL);
        }
    } sprzatanie{skrypt, folder};
    // The driver goes into the program alone, not into the script's tools.
    ASSERT_TRUE(trs::test::startProcess(
        skrypt, QStringLiteral(TRS_EKRAN_WIRTUALNY),
        {QStringLiteral("env"), QStringLiteral("LD_PRELOAD=" TRS_STEROWANIE), QStringLiteral(TRS_PROGRAM)},
        {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
         QStringLiteral("XAUTHORITY"), QStringLiteral("TMPDIR=") + tmp, QStringLiteral("TRASOMAT_COMMON_APPDATA=") + wspolny,
         QStringLiteral("TRS_STEROWANIE_LOGOWANIE=czekaj")}));
    const pid_t grupa = pid_t(skrypt.processId());
    QByteArray wyjscie;
    ASSERT_TRUE(trs::test::readOutputUntil(skrypt, wyjscie, "logowanie\n"))
        << wyjscie.toStdString() << skrypt.readAllStandardError().toStdString();

    const Zatrzymanie &z = GetParam();
    ASSERT_EQ(::kill(z.grupie ? -grupa : grupa, z.sygnal), 0);
    ASSERT_TRUE(skrypt.waitForFinished(60000)) << "still running after " << z.nazwa;
    const QString bledy = QString::fromLocal8Bit(skrypt.readAllStandardError());
    EXPECT_EQ(skrypt.exitStatus(), QProcess::NormalExit) << "ended by the signal: " << skrypt.exitCode() << "\n"
                                                         << bledy.toStdString();
    EXPECT_EQ(skrypt.exitCode(), 0) << bledy.toStdString();
    const QStringList pozostale = procesyZ(folder);
    EXPECT_TRUE(pozostale.isEmpty()) << pozostale.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Zatrzymania, EkranWirtualny,
                         ::testing::Values(Zatrzymanie{"CtrlC", SIGINT, true},
                                           Zatrzymanie{"SigtermToTheScriptAlone", SIGTERM, false}),
                         [](const ::testing::TestParamInfo<Zatrzymanie> &i) { return std::string(i.param.nazwa); });

} // namespace
