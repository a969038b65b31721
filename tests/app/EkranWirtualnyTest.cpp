#include "tests/fixtures/CoreDatabase.h"
#include "tests/fixtures/Processes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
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

// A signal that stops `run.sh` without a display, sent as a user sends it, at a moment of the script's.
struct Zatrzymanie
{
    const char *nazwa;
    int sygnal;
    bool grupie; // to the whole foreground process group, as a terminal sends it; else to the script alone
    // When: once the program shows its login (nullptr); at once, as the script starts (""); or while the
    // script's command of that name is held by a stand-in: "mktemp" once it has made the script's folder,
    // before the script has its name; "setsid" before it starts the program, whose INT and QUIT are still
    // ignored there, as a command run in the background by a shell begins.
    const char *wstrzymanie = nullptr;
};

void PrintTo(const Zatrzymanie &z, std::ostream *os)
{
    *os << z.nazwa;
}

class EkranWirtualny : public ::testing::TestWithParam<Zatrzymanie>
{
};

// A stand-in for the script's command `nazwa` in the folder `zastepcy` (put first in the script's PATH):
// it runs the real command and holds at the moment Zatrzymanie::wstrzymanie says, first making the
// file "wstrzymany" there, until a line comes through the fifo "dalej".
bool zastepca(const QString &zastepcy, const QString &nazwa)
{
    const QString prawdziwy = QStandardPaths::findExecutable(nazwa);
    if (prawdziwy.isEmpty() || !QDir().mkpath(zastepcy)
        || ::mkfifo(QFile::encodeName(zastepcy + QStringLiteral("/dalej")).constData(), 0600) != 0)
        return false;
    const QString czekaj = QStringLiteral("exec 3<>'%1/dalej'; : >'%1/wstrzymany'; read -r _ <&3; exec 3<&-\n").arg(zastepcy);
    QString tekst = QStringLiteral("#!/bin/sh\n");
    if (nazwa == QLatin1String("mktemp"))
        tekst += QStringLiteral("nazwa=$('%1' \"$@\") || exit\n").arg(prawdziwy) + czekaj + QStringLiteral("printf '%s\\n' \"$nazwa\"\n");
    else
        tekst += QStringLiteral("if [ \"$1\" = env ]; then\n") + czekaj + QStringLiteral("fi\nexec '%1' \"$@\"\n").arg(prawdziwy);
    QFile plik(zastepcy + u'/' + nazwa);
    return plik.open(QIODevice::WriteOnly) && plik.write(tekst.toUtf8()) == tekst.toUtf8().size()
           && plik.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Waits until the stand-in in `zastepcy` holds; false when the script ends first or after a minute.
bool wstrzymany(const QString &zastepcy, QProcess &skrypt)
{
    QDeadlineTimer limit(60000);
    while (!QFileInfo::exists(zastepcy + QStringLiteral("/wstrzymany"))) {
        if (limit.hasExpired() || skrypt.waitForFinished(5))
            return false;
    }
    return true;
}

// Whether `sygnal` waits in the process, blocked: the script blocks the signals it traps while it takes a
// command's output, and takes them once the command has ended.
bool czekaZablokowany(pid_t pid, int sygnal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const quint64 bit = quint64(1) << (sygnal - 1);
    quint64 czekajace = 0, zablokowane = 0;
    for (const QByteArray &linia : status.readAll().split('\n')) {
        const quint64 maska = linia.mid(linia.indexOf(':') + 1).trimmed().toULongLong(nullptr, 16);
        if (linia.startsWith("SigPnd:") || linia.startsWith("ShdPnd:"))
            czekajace |= maska;
        else if (linia.startsWith("SigBlk:"))
            zablokowane = maska;
    }
    return czekajace & zablokowane & bit;
}

// Lets the stand-in in `zastepcy` go on, when it still waits.
void pusc(const QString &zastepcy)
{
    const int fd = ::open(QFile::encodeName(zastepcy + QStringLiteral("/dalej")).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(fd, "\n", 1);
        ::close(fd);
    }
}

// Ctrl+C in the terminal: SIGINT to the whole foreground process group; a
// `kill` of the script (or a closed terminal): SIGTERM to the script alone.
// Sent once the program shows its login, each time the program takes one
// signal and ends as at a close, with its screen still there (it does not
// end with "The X11 connection broke"); the script then stops its X server
// and ends with the program's status 0. Sent at the script's first moments,
// it ends the script, whatever it had started. Either way nothing is left
// running and no folder of the script's is left. The script's files (the
// auth file, the server's log) lie in the test's folder by TMPDIR, so any
// process left holds that folder in its command line or its environment.
TEST_P(EkranWirtualny, AStopSignalEndsTheProgramInOrderAndLeavesNothingRunning)
{
    for (const char *narzedzie : {"Xvfb", "xauth", "mcookie", "setsid"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(narzedzie)).isEmpty())
            GTEST_SKIP() << narzedzie << " is not installed (packages xvfb, xauth; tools/install-deps)";

    const Zatrzymanie &z = GetParam();
    const QString folder = trs::test::newTempDir(QStringLiteral("ekran"));
    const QString tmp = folder + QStringLiteral("/tmp");
    const QString wspolny = folder + QStringLiteral("/appdata");
    const QString dane = wspolny + QStringLiteral("/Tervik/Trasomat/");
    const QString zastepcy = folder + QStringLiteral("/zastepcy");
    ASSERT_TRUE(QDir().mkpath(tmp));
    ASSERT_TRUE(QDir().mkpath(dane + QStringLiteral("data")));
    QFile sql(dane + QStringLiteral("sql.ini"));
    ASSERT_TRUE(sql.open(QIODevice::WriteOnly));
    sql.write("[Konfiguracja]\npierwsze=0\n");
    sql.close();
    trs::test::upgradedTemplate().copyTo(dane + QStringLiteral("data/TRSDB.GDB"));
    const bool wstrzymywany = z.wstrzymanie && *z.wstrzymanie;
    if (wstrzymywany) {
        ASSERT_TRUE(zastepca(zastepcy, QString::fromLatin1(z.wstrzymanie)));
    }

    QProcess skrypt;
    // A process group of its own, as a terminal gives the command it runs.
    skrypt.setChildProcessModifier([] { ::setpgid(0, 0); });
    // A test that fails on the way still leaves nothing running: SIGTERM to
    // the group, which the script answers by stopping its server.
    struct Sprzatanie
    {
        QProcess &skrypt;
        QString folder;
        QString zastepcy;
        ~Sprzatanie()
        {
            pusc(zastepcy);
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
    } sprzatanie{skrypt, folder, zastepcy};
    // The driver goes into the program alone, not into the script's tools.
    ASSERT_TRUE(trs::test::startProcess(
        skrypt, QStringLiteral(TRS_EKRAN_WIRTUALNY),
        {QStringLiteral("env"), QStringLiteral("LD_PRELOAD=" TRS_STEROWANIE), QStringLiteral(TRS_PROGRAM)},
        {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
         QStringLiteral("XAUTHORITY"), QStringLiteral("TMPDIR=") + tmp, QStringLiteral("TRASOMAT_COMMON_APPDATA=") + wspolny,
         QStringLiteral("TRS_STEROWANIE_LOGOWANIE=czekaj"), QStringLiteral("PATH=") + zastepcy + u':' + qEnvironmentVariable("PATH")}));
    const pid_t grupa = pid_t(skrypt.processId());
    QByteArray wyjscie;
    if (!z.wstrzymanie) {
        ASSERT_TRUE(trs::test::readOutputUntil(skrypt, wyjscie, "logowanie\n"))
            << wyjscie.toStdString() << skrypt.readAllStandardError().toStdString();
    }
    if (wstrzymywany) {
        ASSERT_TRUE(wstrzymany(zastepcy, skrypt)) << skrypt.readAllStandardError().toStdString();
    }

    ASSERT_EQ(::kill(z.grupie ? -grupa : grupa, z.sygnal), 0);
    if (wstrzymywany) {
        // The held command goes on only once the script has taken the signal (or ended by it), or holds it
        // blocked until the command ends.
        if (!czekaZablokowany(grupa, z.sygnal))
            trs::test::waitUntilSignalTaken(grupa, z.sygnal);
        pusc(zastepcy);
    }
    ASSERT_TRUE(skrypt.waitForFinished(60000)) << "still running after " << z.nazwa;
    const QString bledy = QString::fromLocal8Bit(skrypt.readAllStandardError());
    if (!z.wstrzymanie) {
        EXPECT_EQ(skrypt.exitStatus(), QProcess::NormalExit) << "ended by the signal: " << skrypt.exitCode() << "\n"
                                                             << bledy.toStdString();
        EXPECT_EQ(skrypt.exitCode(), 0) << bledy.toStdString();
    }
    const QStringList pozostale = procesyZ(folder);
    EXPECT_TRUE(pozostale.isEmpty()) << pozostale.join(u'\n').toStdString();
    const QStringList foldery = QDir(tmp).entryList({QStringLiteral("virtual-display.*")}, QDir::AllEntries | QDir::Hidden);
    EXPECT_TRUE(foldery.isEmpty()) << foldery.join(u' ').toStdString() << "\n" << bledy.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Zatrzymania, EkranWirtualny,
                         ::testing::Values(Zatrzymanie{"CtrlC", SIGINT, true},
                                           Zatrzymanie{"SigtermToTheScriptAlone", SIGTERM, false},
                                           Zatrzymanie{"CtrlCAtOnce", SIGINT, true, ""},
                                           Zatrzymanie{"CtrlCWhileTheFolderIsMade", SIGINT, true, "mktemp"},
                                           Zatrzymanie{"SigtermWhileTheFolderIsMade", SIGTERM, false, "mktemp"},
                                           Zatrzymanie{"CtrlCBeforeTheProgramTakesSignals", SIGINT, true, "setsid"},
                                           Zatrzymanie{"SigtermBeforeTheProgramTakesSignals", SIGTERM, false, "setsid"}),
                         [](const ::testing::TestParamInfo<Zatrzymanie> &i) { return std::string(i.param.nazwa); });

} // namespace
