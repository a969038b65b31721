#include "tests/fixtures/Files.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/fixtures/Processes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// tools/fb-test-server (TRS_NARZEDZIA), the tests' own Firebird server that test.sh starts, run in a
// checkout of the test's own (a folder holding a copy of the tool), so that its server is not the one the
// other tests of the run use.

namespace {

struct Wynik
{
    int kod = -1;
    QString wyjscie; // stdout
    QString bledy;   // stderr
    qint64 ms = 0;
};

class Kopia
{
public:
    explicit Kopia(QString gdzie = trs::test::newTempDir(QStringLiteral("kopia"))) : folder(std::move(gdzie))
    {
        QDir().mkpath(folder + QStringLiteral("/tools"));
        narzedzie = folder + QStringLiteral("/tools/fb-test-server");
        QFile::copy(QStringLiteral(TRS_NARZEDZIA "/fb-test-server"), narzedzie);
    }
    ~Kopia()
    {
        if (QFileInfo::exists(narzedzie))
            uruchom({QStringLiteral("stop")});
        for (pid_t p : serwery(folder))
            ::kill(p, SIGKILL);
    }

    // The tool's command (or the checkout's `program`), as the user would give it, without the variables of
    // the run's own server; `zmienne` as trs::test::startProcess takes them.
    void przygotuj(QProcess &p, const QStringList &polecenie, const QString &przed = QString(), const QString &program = QString(),
                   const QStringList &zmienne = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *v : {"TRS_TEST_FB_HOST", "TRS_TEST_FB_PORT", "TRS_TEST_FB_USER", "TRS_TEST_FB_PASSWORD",
                              "TRS_TEST_FB_FOLDER", "FIREBIRD_LOCK", "FIREBIRD_TMP", "CI", "TRS_TEST_SKIP_LOG",
                              "TRS_TEST_FB_UNAVAILABLE"})
            env.remove(QLatin1String(v));
        for (const QString &z : zmienne) {
            if (z.contains(u'='))
                env.insert(z.section(u'=', 0, 0), z.section(u'=', 1));
            else
                env.remove(z);
        }
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder);
        // A process group of its own, as a terminal gives the command it runs.
        p.setChildProcessModifier([] { ::setpgid(0, 0); });
        const QString uruchamiany = program.isEmpty() ? narzedzie : folder + u'/' + program;
        if (przed.isEmpty()) {
            p.start(uruchamiany, polecenie);
        } else {
            QString linia = przed + u' ' + uruchamiany;
            for (const QString &s : polecenie)
                linia += QStringLiteral(" '") + s + u'\'';
            p.start(QStringLiteral("sh"), {QStringLiteral("-c"), linia});
        }
    }

    Wynik uruchom(const QStringList &polecenie, const QString &przed = QString()) const
    {
        QProcess p;
        QElapsedTimer czas;
        czas.start();
        przygotuj(p, polecenie, przed);
        Wynik w;
        if (p.waitForStarted(30000) && p.waitForFinished(180000))
            w.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 128 + p.exitCode();
        w.ms = czas.elapsed();
        w.wyjscie = QString::fromLocal8Bit(p.readAllStandardOutput());
        w.bledy = QString::fromLocal8Bit(p.readAllStandardError());
        return w;
    }

    // The `firebird` processes whose root is a folder of the checkout's build/.
    static QList<pid_t> serwery(const QString &folder)
    {
        QList<pid_t> pids;
        const QByteArray korzen = "FIREBIRD=" + QFile::encodeName(folder) + "/build/fb-test";
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            if (!pid.toInt())
                continue;
            QFile comm(QStringLiteral("/proc/%1/comm").arg(pid)), environ(QStringLiteral("/proc/%1/environ").arg(pid));
            if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "firebird" || !environ.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &e : environ.readAll().split('\0'))
                if (e.startsWith(korzen))
                    pids << pid_t(pid.toInt());
        }
        return pids;
    }
    QList<pid_t> serwery() const { return serwery(folder); }

    // Waits until no server of the checkout runs; false when one still runs after `ms`.
    bool bezSerwera(int ms) const
    {
        QDeadlineTimer limit(ms);
        while (!serwery().isEmpty()) {
            if (limit.hasExpired())
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    QString folder;
    QString narzedzie;
};

QString zmienna(const QString &wyjscie, const QString &nazwa)
{
    for (const QString &linia : wyjscie.split(u'\n'))
        if (linia.startsWith(QStringLiteral("export ") + nazwa + u'='))
            return linia.section(u'=', 1);
    return QString();
}

// Why the tool gave no server where this machine cannot have one (no server package, no isql-fb, no
// namespace for its log): its own line saying the server tests will be skipped for one of those reasons.
// Empty when it gave one, or when it failed otherwise (that is a fault of the tool).
QString bezSerwera(const Wynik &w)
{
    if (!zmienna(w.wyjscie, QStringLiteral("TRS_TEST_FB_PORT")).isEmpty())
        return QString();
    for (const QString &linia : w.bledy.split(u'\n'))
        if (linia.contains(QStringLiteral("the server tests will be skipped"))
            && (linia.contains(QStringLiteral(" not installed")) || linia.contains(QStringLiteral("no mount namespace"))))
            return linia;
    return QString();
}

// A test of the tool on a machine that cannot have the server is skipped with the tool's reason, as the
// server tests are; in CI it fails.
#define POMIN_BEZ_SERWERA(wynik)                                                                 \
    do {                                                                                         \
        const QString dlaczego_ = bezSerwera(wynik);                                             \
        if (!dlaczego_.isEmpty()) {                                                              \
            if (trs::test::inCi())                                                               \
                FAIL() << "no server on this machine (CI): " << dlaczego_.toStdString();         \
            GTEST_SKIP() << "no server on this machine: " << dlaczego_.toStdString();            \
        }                                                                                        \
    } while (0)

// The limits of the tool's waits (tools/fb-test-server): for a server to end after SIGTERM, then after
// SIGKILL; for a probe's answer; for a new server to listen.
constexpr qint64 koniecSerweraMs = (3 + 2) * 1000;
constexpr qint64 probaMs = 5 * 1000;
constexpr qint64 nasluchMs = 30 * 1000;

// A program `nazwa` of the shell script `tekst` in the folder `folder`; false when it cannot be written.
bool skrypt(const QString &folder, const QString &nazwa, const QByteArray &tekst)
{
    QFile f(folder + u'/' + nazwa);
    if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n" + tekst) < 0)
        return false;
    f.close();
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray program(const char *nazwa)
{
    return QFile::encodeName(QStandardPaths::findExecutable(QLatin1String(nazwa)));
}

// What runs the tool on a slowed clock: each of its pauses of 50 ms takes 500 ms, so that a limit counted
// in turns of its loops would take ten times as long as one counted in seconds. The programs of `przed`
// come before the others.
QString naWolnymZegarze(const QString &przed = QString())
{
    const QString zegar = trs::test::newTempDir(QStringLiteral("zegar"));
    if (program("sleep").isEmpty() || !skrypt(zegar, QStringLiteral("sleep"), "exec " + program("sleep") + " 0.5\n"))
        return QString();
    return QStringLiteral("PATH=%1:%2\"$PATH\"").arg(zegar, przed.isEmpty() ? QString() : przed + u':');
}

// A folder of every program of the PATH but `bez`.
QString sciezkaBez(const QString &bez)
{
    const QString folder = trs::test::newTempDir(QStringLiteral("bez"));
    for (const QString &katalog : qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts))
        for (const QFileInfo &f : QDir(katalog).entryInfoList(QDir::Files | QDir::Executable))
            if (f.fileName() != bez && !QFileInfo::exists(folder + u'/' + f.fileName()))
                QFile::link(f.absoluteFilePath(), folder + u'/' + f.fileName());
    return folder;
}

// Starts at once on a fresh folder (four by hand and one test run, as test.sh runs it): each gets the
// checkout's one server, the hand-started one is left by the run, and a stop ends it quickly. Commands
// run with the folder (`run`, as a single test is run by hand) at the same time each find it whole: each
// waits for the checkout's lock while another prepares the folder (held there: a `run` whose `ln` waits
// for the test).
TEST(SerwerTestow, StartsAtOnceAllGetOneServerWhichTheRunLeavesWhenStartedByHand)
{
    {
        Kopia kopia;
        const QString chwyt = trs::test::newTempDir(QStringLiteral("chwyt"));
        const QString trzymany = chwyt + QStringLiteral("/trzymany"), zwolnij = chwyt + QStringLiteral("/zwolnij");
        ASSERT_TRUE(skrypt(chwyt, QStringLiteral("ln"),
                           ": >'" + QFile::encodeName(trzymany) + "'; read x <'" + QFile::encodeName(zwolnij) + "'; exec " + program("ln")
                               + " \"$@\"\n"));
        const QStringList sprawdz = {QStringLiteral("sh"), QStringLiteral("-c"),
                                     QStringLiteral("test -f \"$TRS_TEST_FB_FOLDER/intl/libfbintl.so\" && echo gotowe")};
        const struct
        {
            const char *opis;
            QStringList polecenie;
            QString wyjscie; // what its output holds once it ran
        } czekajacy[] = {{"run", QStringList{QStringLiteral("run")} + sprawdz, QStringLiteral("gotowe\n")},
                         {"a start by hand", {}, QStringLiteral("export TRS_TEST_FB_FOLDER=")},
                         {"a test run", QStringList{QStringLiteral("test")} + sprawdz, QStringLiteral("gotowe\n")}};
        for (const auto &c : czekajacy) {
            SCOPED_TRACE(c.opis);
            QFile::remove(trzymany);
            QFile::remove(zwolnij);
            ASSERT_EQ(::mkfifo(QFile::encodeName(zwolnij).constData(), 0600), 0);
            QProcess trzyma, czeka;
            trs::test::ProcessGuard s1{trzyma}, s2{czeka};
            kopia.przygotuj(trzyma, QStringList{QStringLiteral("run")} + sprawdz, QStringLiteral("PATH=%1:\"$PATH\"").arg(chwyt));
            ASSERT_TRUE(trzyma.waitForStarted(30000));
            QDeadlineTimer limit(60000);
            while (!QFileInfo::exists(trzymany) && !limit.hasExpired() && !trzyma.waitForFinished(10)) {
            }
            ASSERT_TRUE(QFileInfo::exists(trzymany)) << trzyma.readAllStandardError().toStdString();
            kopia.przygotuj(czeka, c.polecenie);
            ASSERT_TRUE(czeka.waitForStarted(30000));
            while (!trs::test::lockAwaited(kopia.folder + QStringLiteral("/build/fb-test.lock")) && !limit.hasExpired()
                   && !czeka.waitForFinished(10)) {
            }
            EXPECT_EQ(czeka.state(), QProcess::Running) << "it did not wait for the folder's preparation: "
                                                        << czeka.readAllStandardOutput().toStdString()
                                                        << czeka.readAllStandardError().toStdString();
            const int fd = ::open(QFile::encodeName(zwolnij).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            EXPECT_EQ(::write(fd, "\n", 1), 1);
            ::close(fd);
            for (QProcess *p : {&trzyma, &czeka}) {
                ASSERT_TRUE(p->waitForFinished(180000));
                const QByteArray bledy = p->readAllStandardError();
                EXPECT_EQ(p->exitCode(), 0) << bledy.toStdString();
                const QString wyjscie = QString::fromLocal8Bit(p->readAllStandardOutput());
                EXPECT_TRUE(wyjscie.contains(p == &trzyma ? QStringLiteral("gotowe\n") : c.wyjscie)) << wyjscie.toStdString() << bledy.toStdString();
            }
        }
    }
    Kopia kopia;
    QList<QProcess *> uruchomienia;
    for (int i = 0; i < 6; ++i) {
        uruchomienia << new QProcess;
        kopia.przygotuj(*uruchomienia.back(), {QStringLiteral("run"), QStringLiteral("sh"), QStringLiteral("-c"),
                                               QStringLiteral("test -f \"$TRS_TEST_FB_FOLDER/intl/libfbintl.so\" && echo gotowe")});
    }
    QList<QProcess *> starty;
    for (int i = 0; i < 5; ++i) {
        starty << new QProcess;
        if (i < 4)
            kopia.przygotuj(*starty.back(), {});
        else
            kopia.przygotuj(*starty.back(), {QStringLiteral("test"), QStringLiteral("sh"), QStringLiteral("-c"),
                                             QStringLiteral("echo \"export TRS_TEST_FB_PORT=$TRS_TEST_FB_PORT\"")});
    }
    for (QProcess *p : uruchomienia) {
        EXPECT_TRUE(p->waitForFinished(180000));
        const QByteArray bledy = p->readAllStandardError();
        EXPECT_EQ(p->exitCode(), 0) << bledy.toStdString();
        EXPECT_EQ(p->readAllStandardOutput(), "gotowe\n") << bledy.toStdString();
        EXPECT_TRUE(bledy.isEmpty()) << bledy.toStdString();
        delete p;
    }
    QList<Wynik> wyniki;
    for (QProcess *p : starty) {
        Wynik w;
        if (p->waitForFinished(180000))
            w.kod = p->exitCode();
        w.wyjscie = QString::fromLocal8Bit(p->readAllStandardOutput());
        w.bledy = QString::fromLocal8Bit(p->readAllStandardError());
        wyniki << w;
        delete p;
    }
    for (const Wynik &w : wyniki)
        POMIN_BEZ_SERWERA(w);
    QStringList porty;
    for (const Wynik &w : wyniki) {
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        porty << zmienna(w.wyjscie, QStringLiteral("TRS_TEST_FB_PORT"));
        EXPECT_FALSE(porty.back().isEmpty()) << w.wyjscie.toStdString() << w.bledy.toStdString();
        if (&w != &wyniki.back()) {
            EXPECT_FALSE(zmienna(w.wyjscie, QStringLiteral("TRS_TEST_FB_PASSWORD")).isEmpty()) << w.bledy.toStdString();
        }
    }
    porty.removeDuplicates();
    EXPECT_EQ(porty.size(), 1) << porty.join(u' ').toStdString();
    EXPECT_EQ(kopia.serwery().size(), 1) << "the run stopped the server started by hand";

    // A server that does not end on SIGTERM in time is killed: the stop ends within the tool's limits.
    const Wynik stop = kopia.uruchom({QStringLiteral("stop")});
    EXPECT_EQ(stop.kod, 0) << stop.bledy.toStdString();
    EXPECT_TRUE(kopia.serwery().isEmpty());
    EXPECT_LT(stop.ms, koniecSerweraMs + 30000) << stop.bledy.toStdString();
    std::printf("stop: %lld ms\n", stop.ms);
}

// A run started without a server (test.sh's road) stops the server it started when it ends, by itself or
// by Ctrl+C; a server whose checkout is deleted ends by itself, and a run whose checkout is deleted makes
// nothing of it again when it ends (as a test's checkout, removed with the test's folder when a signal
// ends the test and the run it started at once).
TEST(SerwerTestow, WhatARunStartsEndsWithItAndWithItsCheckout)
{
    // A run of a command that says it is ready and then waits, with the checkout's server.
    const auto gotowy = [](const Kopia &kopia, QProcess &run) {
        kopia.przygotuj(run, {QStringLiteral("test"), QStringLiteral("sh"), QStringLiteral("-c"),
                              QStringLiteral("echo gotowe; exec sleep 600")});
        QByteArray wyjscie;
        return run.waitForStarted(30000) && trs::test::readOutputUntil(run, wyjscie, "gotowe\n");
    };
    {
        Kopia kopia;
        const Wynik w = kopia.uruchom({QStringLiteral("test"), QStringLiteral("sh"), QStringLiteral("-c"),
                                       QStringLiteral("echo \"export TRS_TEST_FB_PORT=$TRS_TEST_FB_PORT\"")});
        POMIN_BEZ_SERWERA(w);
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        EXPECT_FALSE(zmienna(w.wyjscie, QStringLiteral("TRS_TEST_FB_PORT")).isEmpty()) << w.bledy.toStdString();
        EXPECT_TRUE(w.bledy.contains(QStringLiteral("stopped the tests' server"))) << w.bledy.toStdString();
        EXPECT_TRUE(kopia.serwery().isEmpty()) << "left running after the run";
        std::printf("a run's start and stop of its server: %lld ms\n", w.ms);
    }
    {
        Kopia kopia;
        QProcess run;
        ASSERT_TRUE(gotowy(kopia, run)) << run.readAllStandardError().toStdString();
        ASSERT_FALSE(kopia.serwery().isEmpty()) << run.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(-pid_t(run.processId()), SIGINT), 0); // Ctrl+C
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 130) << run.readAllStandardError().toStdString();
        EXPECT_TRUE(kopia.serwery().isEmpty()) << "left running after Ctrl+C";
    }
    {
        Kopia kopia;
        const Wynik start = kopia.uruchom({});
        ASSERT_FALSE(zmienna(start.wyjscie, QStringLiteral("TRS_TEST_FB_PASSWORD")).isEmpty()) << start.bledy.toStdString();
        ASSERT_TRUE(QDir(kopia.folder).removeRecursively());
        EXPECT_TRUE(kopia.bezSerwera(60000)) << "the deleted checkout's server still runs";
    }
    {
        Kopia kopia;
        QProcess run;
        ASSERT_TRUE(gotowy(kopia, run)) << run.readAllStandardError().toStdString();
        ASSERT_TRUE(QDir(kopia.folder).removeRecursively());
        ASSERT_EQ(::kill(-pid_t(run.processId()), SIGINT), 0); // Ctrl+C
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_FALSE(QFileInfo::exists(kopia.folder)) << "made again by the run: " << run.readAllStandardError().toStdString();
        EXPECT_TRUE(kopia.bezSerwera(60000)) << "the deleted checkout's server still runs";
    }
}

// A server that takes connections but never answers (here: stopped) is given up within seconds and
// replaced; the message says why. The start keeps to its limits in seconds on a slowed clock too.
TEST(SerwerTestow, AServerThatDoesNotAnswerIsNotWaitedFor)
{
    Kopia kopia;
    const Wynik start = kopia.uruchom({});
    POMIN_BEZ_SERWERA(start);
    const QString port = zmienna(start.wyjscie, QStringLiteral("TRS_TEST_FB_PORT"));
    ASSERT_FALSE(port.isEmpty()) << start.bledy.toStdString();
    const QList<pid_t> serwery = kopia.serwery();
    ASSERT_EQ(serwery.size(), 1);
    ASSERT_EQ(::kill(serwery.front(), SIGSTOP), 0);

    const QString zegar = naWolnymZegarze();
    ASSERT_FALSE(zegar.isEmpty());
    const Wynik znowu = kopia.uruchom({}, zegar);
    EXPECT_TRUE(znowu.bledy.contains(QStringLiteral("no answer within"))) << znowu.bledy.toStdString();
    // Only the tool's own lines, not the shell's about the probe that timeout ended ("Killed").
    for (const QString &linia : znowu.bledy.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(linia.startsWith(QStringLiteral("fb-test-server: "))) << znowu.bledy.toStdString();
    EXPECT_FALSE(zmienna(znowu.wyjscie, QStringLiteral("TRS_TEST_FB_PASSWORD")).isEmpty()) << znowu.bledy.toStdString();
    // Without a limit on the probe, the start would wait for as long as the server stays stopped: here the
    // probe, the stop, the new server's start and its probe, each within its limit, and a margin for the
    // tool's own work.
    EXPECT_LT(znowu.ms, probaMs + koniecSerweraMs + nasluchMs + probaMs + 10000) << znowu.bledy.toStdString();
    std::printf("a start beside a stopped server: %lld ms\n", znowu.ms);
    EXPECT_FALSE(kopia.serwery().contains(serwery.front()));
}

// A new server that does not listen (here: the first one, held before it runs) is given up once the limit
// of real time for its listening has passed, on a slowed clock too, and the next one serves. The limit is
// shortened for the test (a limit counted in turns would still take ten times as long on this clock).
TEST(SerwerTestow, AServerThatDoesNotListenIsGivenUpWithinTheLimit)
{
    constexpr int limit = 4;
    Kopia kopia;
    const QString chwyt = trs::test::newTempDir(QStringLiteral("chwyt"));
    ASSERT_TRUE(skrypt(chwyt, QStringLiteral("setsid"),
                       "mkdir '" + QFile::encodeName(chwyt) + "/pierwszy' 2>/dev/null && exec " + program("sleep") + " 600\nexec "
                           + program("setsid") + " \"$@\"\n"));
    const QString zegar = naWolnymZegarze(chwyt);
    ASSERT_FALSE(zegar.isEmpty());
    const Wynik start = kopia.uruchom({}, zegar + QStringLiteral(" TRS_TEST_FB_LISTEN_SECONDS=%1").arg(limit));
    POMIN_BEZ_SERWERA(start);
    EXPECT_TRUE(start.bledy.contains(QStringLiteral("did not listen within %1 s").arg(limit))) << start.bledy.toStdString();
    EXPECT_FALSE(zmienna(start.wyjscie, QStringLiteral("TRS_TEST_FB_PASSWORD")).isEmpty()) << start.bledy.toStdString();
    // The held one's limit, then a start and a probe, and a margin for the tool's turns on this clock.
    EXPECT_LT(start.ms, limit * 1000 + probaMs + 15000) << start.bledy.toStdString();
    std::printf("a start whose first server did not listen: %lld ms\n", start.ms);
}

// Roads where the run's user could not use the ordinary one: root without CAP_SYS_ADMIN (a container's
// default), where a mount namespace alone is refused; a build/fb-test of another user's (after a run as
// that user). The server still runs, and the message of the second says what to do.
TEST(SerwerTestow, RootWithoutCapSysAdminAndAnotherUsersFolderStillGetAServer)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the roads of root not tried: the test runs without root";
    const char *polecenie = "echo \"export TRS_TEST_FB_PORT=$TRS_TEST_FB_PORT\"";
    const bool capsh = !QStandardPaths::findExecutable(QStringLiteral("capsh")).isEmpty();
    if (capsh) {
        Kopia kopia;
        const QString bezSysAdmin = QStringLiteral("capsh --drop=cap_sys_admin --");
        // Its server runs in a user namespace of its own, and without a capability there: it reaches the files
        // root owns and those others let it, no more.
        const Wynik start = kopia.uruchom({}, bezSysAdmin);
        POMIN_BEZ_SERWERA(start);
        ASSERT_FALSE(zmienna(start.wyjscie, QStringLiteral("TRS_TEST_FB_PASSWORD")).isEmpty()) << start.bledy.toStdString();
        for (pid_t serwer : kopia.serwery()) {
            QFile status(QStringLiteral("/proc/%1/status").arg(serwer));
            ASSERT_TRUE(status.open(QIODevice::ReadOnly));
            const QByteArray tekst = status.readAll();
            for (const char *zbior : {"CapPrm:", "CapEff:", "CapBnd:"})
                EXPECT_TRUE(tekst.contains(QByteArray(zbior) + "\t0000000000000000")) << serwer << ": " << tekst.toStdString();
        }
        // The tests themselves run where the machine gives them what it gives root: in its own user namespace,
        // where chattr +i is allowed.
        const Wynik w = kopia.uruchom({QStringLiteral("test"), QStringLiteral("sh"), QStringLiteral("-c"),
                                       QLatin1String(polecenie) + QStringLiteral("; echo \"export NS=$(readlink /proc/self/ns/user)\"")},
                                      bezSysAdmin);
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        EXPECT_FALSE(zmienna(w.wyjscie, QStringLiteral("TRS_TEST_FB_PORT")).isEmpty()) << w.bledy.toStdString();
        EXPECT_FALSE(w.bledy.contains(QStringLiteral("skipped"))) << w.bledy.toStdString();
        EXPECT_EQ(zmienna(w.wyjscie, QStringLiteral("NS")), QFileInfo(QStringLiteral("/proc/self/ns/user")).symLinkTarget().section(u'/', -1))
            << w.wyjscie.toStdString();
        EXPECT_EQ(kopia.uruchom({QStringLiteral("stop")}, bezSysAdmin).kod, 0);
        EXPECT_TRUE(kopia.serwery().isEmpty());
    }
    // An ordinary user (nobody) after a run of root's in the user's checkout: build/fb-test is root's and
    // root's server runs on.
    const passwd *nikt = ::getpwnam("nobody");
    if (!nikt || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "another user's folder not tried: no user nobody or no setpriv";
    // A checkout the user may reach (also where the temporary folder is root's alone).
    Kopia kopia(trs::test::reachableTempDir(QStringLiteral("kopia")));
    const Wynik roota = kopia.uruchom({});
    POMIN_BEZ_SERWERA(roota);
    ASSERT_FALSE(zmienna(roota.wyjscie, QStringLiteral("TRS_TEST_FB_PASSWORD")).isEmpty()) << roota.bledy.toStdString();
    for (const QString &f : {QString(), QStringLiteral("/tools"), QStringLiteral("/tools/fb-test-server"), QStringLiteral("/build")})
        ASSERT_EQ(::chown(QFile::encodeName(kopia.folder + f).constData(), nikt->pw_uid, nikt->pw_gid), 0);
    const QString jakoNikt = QStringLiteral("setpriv --reuid=%1 --regid=%2 --clear-groups").arg(nikt->pw_uid).arg(nikt->pw_gid);
    const Wynik w = kopia.uruchom({QStringLiteral("test"), QStringLiteral("sh"), QStringLiteral("-c"), QLatin1String(polecenie)}, jakoNikt);
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_FALSE(zmienna(w.wyjscie, QStringLiteral("TRS_TEST_FB_PORT")).isEmpty()) << w.bledy.toStdString();
    EXPECT_TRUE(w.bledy.contains(QStringLiteral("as root run 'tools/fb-test-server stop' and remove build/fb-test")))
        << w.bledy.toStdString();
    const Wynik stop = kopia.uruchom({QStringLiteral("stop")}, jakoNikt);
    EXPECT_TRUE(stop.bledy.contains(QStringLiteral(" of root"))) << "root's server not named: " << stop.bledy.toStdString();
    EXPECT_EQ(kopia.serwery().size(), 1) << "root's server";
    if (!capsh)
        GTEST_SKIP() << "root without CAP_SYS_ADMIN not tried: capsh (libcap2-bin) is not installed";
}

// A server of another checkout that lets SYSDBA in with the password the run was given is not the run's
// own: the tests' check names it.
TEST(SerwerTestow, AServerOfAnotherCheckoutIsNotTheTestsOwn)
{
    Kopia kopia;
    const Wynik start = kopia.uruchom({});
    POMIN_BEZ_SERWERA(start);
    const QString port = zmienna(start.wyjscie, QStringLiteral("TRS_TEST_FB_PORT"));
    ASSERT_FALSE(port.isEmpty()) << start.bledy.toStdString();
    const QString baza = trs::test::newTempDir(QStringLiteral("obca")) + QStringLiteral("/obca.fdb");
    fbdb::Connection::createDatabase(trs::test::embeddedSettings(baza));
    fbdb::ConnectionSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.database = baza;
    s.user = QStringLiteral("SYSDBA");
    s.password = zmienna(start.wyjscie, QStringLiteral("TRS_TEST_FB_PASSWORD"));
    fbdb::Connection c;
    c.open(s);
    const QString why = trs::test::notOurServer(c);
    c.close();
    EXPECT_TRUE(why.contains(kopia.folder + QStringLiteral("/build/fb-test"))) << why.toStdString();
    // The tests' server opens databases only in its checkout and in the tests' folder.
    QByteArray wzor = QFile::encodeName(QDir::tempPath() + QStringLiteral("/trasomat-obca-XXXXXX"));
    ASSERT_TRUE(::mkdtemp(wzor.data()));
    struct Usun
    {
        QString folder;
        ~Usun() { QDir(folder).removeRecursively(); }
    } usun{QFile::decodeName(wzor)};
    s.database = usun.folder + QStringLiteral("/poza.fdb");
    fbdb::Connection::createDatabase(trs::test::embeddedSettings(s.database));
    fbdb::Connection poza;
    try {
        poza.open(s);
        ADD_FAILURE() << "the server opened " << s.database.toStdString();
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("not allowed"))) << e.what();
    }
    // The run's own server is its own.
    if (!qEnvironmentVariableIsEmpty("TRS_TEST_FB_PORT")) {
        QString dlaczego;
        EXPECT_TRUE(trs::test::serverAvailable(&dlaczego)) << dlaczego.toStdString();
    }
}

// A run with another temporary folder (TMPDIR) than the run that started the server gets a server, and a
// configuration for the engine of its tests, that open the databases of its own tests' folder.
TEST(SerwerTestow, ARunWithAnotherTemporaryFolderGetsAServerThatOpensItsDatabases)
{
    Kopia kopia;
    const QString pierwszy = trs::test::newTempDir(QStringLiteral("tmp")), drugi = trs::test::newTempDir(QStringLiteral("tmp"));
    const Wynik start = kopia.uruchom({}, QStringLiteral("TMPDIR=") + pierwszy);
    POMIN_BEZ_SERWERA(start);
    // A database of the tests' folder of the first, on the server of its port and password.
    const auto baza = [&](const QString &tmp, const Wynik &w) {
        const QString folder = tmp + QStringLiteral("/trasomat-tests-%1").arg(::geteuid());
        QDir().mkpath(folder);
        fbdb::ConnectionSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = zmienna(w.wyjscie, QStringLiteral("TRS_TEST_FB_PORT"));
        s.database = folder + QStringLiteral("/baza.fdb");
        s.user = QStringLiteral("SYSDBA");
        s.password = zmienna(w.wyjscie, QStringLiteral("TRS_TEST_FB_PASSWORD"));
        fbdb::Connection::createDatabase(trs::test::embeddedSettings(s.database));
        return s;
    };
    // Open while the server is started anew: the connection's socket on the server's port is still closing
    // when the new server takes the port.
    fbdb::Connection otwarte;
    ASSERT_NO_THROW(otwarte.open(baza(pierwszy, start))) << start.bledy.toStdString();
    const Wynik znowu = kopia.uruchom({}, QStringLiteral("TMPDIR=") + drugi);
    ASSERT_FALSE(zmienna(znowu.wyjscie, QStringLiteral("TRS_TEST_FB_PORT")).isEmpty()) << znowu.bledy.toStdString();
    EXPECT_EQ(zmienna(znowu.wyjscie, QStringLiteral("TRS_TEST_FB_PORT")), zmienna(start.wyjscie, QStringLiteral("TRS_TEST_FB_PORT")))
        << "a server started by hand keeps its port: " << znowu.bledy.toStdString();
    const fbdb::ConnectionSettings s = baza(drugi, znowu);
    const QString folder = QFileInfo(s.database).path();
    fbdb::Connection c;
    EXPECT_NO_THROW(c.open(s)) << znowu.bledy.toStdString();
    QFile conf(kopia.folder + QStringLiteral("/build/fb-test/firebird.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(conf.readAll().contains(QFile::encodeName(folder))) << "the tests' engine reads it too";
}

// The folder of the tests' temporary files in the shared temporary folder is used only when it is the
// user's own and closed to others.
TEST(SerwerTestow, TheTemporaryFolderIsUsedOnlyWhenPrivate)
{
    const QString folder = trs::test::newTempDir(QStringLiteral("prywatny"));
    const QString wlasny = folder + QStringLiteral("/wlasny");
    ASSERT_TRUE(QDir().mkdir(wlasny));
    const QString otwarty = folder + QStringLiteral("/otwarty");
    ASSERT_TRUE(QDir().mkdir(otwarty));
    ASSERT_EQ(::chmod(QFile::encodeName(otwarty).constData(), 0755), 0);
    const QString dowiazanie = folder + QStringLiteral("/dowiazanie");
    ASSERT_TRUE(QFile::link(wlasny, dowiazanie));
    const QString plik = folder + QStringLiteral("/plik");
    ASSERT_TRUE(QFile(plik).open(QIODevice::WriteOnly));
    struct Przypadek
    {
        QString sciezka;
        bool uzyty;
        const char *przyczyna;
    };
    std::vector<Przypadek> przypadki = {
        {folder + QStringLiteral("/nowy"), true, ""},
        {wlasny, true, ""},
        {otwarty, true, ""}, // the user's own, closed first
        {dowiazanie, false, "symbolic link"},
        {plik, false, "not a folder"},
    };
    const passwd *nikt = ::getpwnam("nobody");
    if (::geteuid() == 0 && nikt) {
        const QString cudzy = folder + QStringLiteral("/cudzy");
        ::mkdir(QFile::encodeName(cudzy).constData(), 0700);
        EXPECT_EQ(::chown(QFile::encodeName(cudzy).constData(), nikt->pw_uid, nikt->pw_gid), 0);
        przypadki.push_back({cudzy, false, "belongs to user"});
    } else {
        trs::test::rowNotTried("another user's folder: the test runs without root or user nobody");
    }
    for (const Przypadek &c : przypadki) {
        QString why;
        const QString uzyty = trs::test::privateFolder(c.sciezka, &why);
        EXPECT_EQ(!uzyty.isEmpty(), c.uzyty) << c.sciezka.toStdString() << ": " << why.toStdString();
        EXPECT_TRUE(why.contains(QLatin1String(c.przyczyna))) << c.sciezka.toStdString() << ": " << why.toStdString();
        if (c.uzyty) {
            struct stat st{};
            ASSERT_EQ(::lstat(QFile::encodeName(c.sciezka).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0700u) << c.sciezka.toStdString();
        }
    }
}

// A server is stopped within the tool's limits of real time whatever state its start left it in: stopped
// (SIGSTOP), or deaf to SIGTERM (as a server that took SIGTERM while it was starting stays: here a process
// of the checkout's server's name and folder that ignores it). The tool runs on a slowed clock.
TEST(SerwerTestow, AServerIsStoppedWithinTheLimitsWhateverStateItIsIn)
{
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    const QString zegar = naWolnymZegarze();
    ASSERT_FALSE(zegar.isEmpty());

    enum class Stan { Zatrzymany, GluchyNaSigterm };
    for (const auto &[stan, opis] : {std::pair{Stan::Zatrzymany, "stopped (SIGSTOP)"},
                                      std::pair{Stan::GluchyNaSigterm, "deaf to SIGTERM"}}) {
        SCOPED_TRACE(opis);
        Kopia kopia;
        const Wynik start = kopia.uruchom({});
        POMIN_BEZ_SERWERA(start);
        ASSERT_EQ(kopia.serwery().size(), 1) << start.bledy.toStdString();
        if (stan == Stan::Zatrzymany) {
            ASSERT_EQ(::kill(kopia.serwery().front(), SIGSTOP), 0);
        } else {
            // A program named firebird run with the server's folder, SIGTERM ignored (inherited through exec).
            const QString nazwa = trs::test::newTempDir(QStringLiteral("gluchy")) + QStringLiteral("/firebird");
            ASSERT_TRUE(QFile::link(sleep, nazwa));
            qint64 pid = 0;
            QProcess gluchy;
            gluchy.setProgram(QStringLiteral("sh"));
            gluchy.setArguments({QStringLiteral("-c"), QStringLiteral("trap '' TERM; exec \"$0\" 600"), nazwa});
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("FIREBIRD"), kopia.folder + QStringLiteral("/build/fb-test"));
            gluchy.setProcessEnvironment(env);
            ASSERT_TRUE(gluchy.startDetached(&pid));
            QDeadlineTimer limit(30000);
            while (kopia.serwery().size() < 2 && !limit.hasExpired())
                QThread::msleep(20);
            ASSERT_EQ(kopia.serwery().size(), 2);
        }
        const Wynik stop = kopia.uruchom({QStringLiteral("stop")}, zegar);
        EXPECT_EQ(stop.kod, 0) << stop.bledy.toStdString();
        EXPECT_TRUE(kopia.serwery().isEmpty()) << stop.bledy.toStdString();
        // The limits, and a margin for the tool's own work between its pauses (a few of them on this clock).
        EXPECT_LT(stop.ms, koniecSerweraMs + 10000) << stop.bledy.toStdString();
        std::printf("%s: stopped in %lld ms\n", opis, stop.ms);
    }
}

// A test that cannot run, because this machine cannot give it what it needs, is skipped with the reason
// when run by hand and fails with it in CI: a test of the tool where no server can be had (isql-fb missing:
// this test runs it with a PATH without it), a server test without the run's server.
TEST(SerwerTestow, ATestThatCannotRunIsSkippedByHandAndFailsInCi)
{
    const QString bez = sciezkaBez(QStringLiteral("isql-fb"));

    struct Przypadek
    {
        const char *opis;
        QString filtr;
        QStringList srodowisko; // "NAME=value", or a bare "NAME" removed
        QString przyczyna;
    };
    const QStringList bezSerweraRunu = {QStringLiteral("TRS_TEST_FB_HOST"), QStringLiteral("TRS_TEST_FB_PORT"),
                                        QStringLiteral("TRS_TEST_FB_USER"), QStringLiteral("TRS_TEST_FB_PASSWORD")};
    const std::vector<Przypadek> przypadki = {
        // Its skip comes inside a SCOPED_TRACE, which the skip log leaves out.
        {"the tool without isql-fb", QStringLiteral("SerwerTestow.AServerIsStoppedWithinTheLimitsWhateverStateItIsIn"),
         {QStringLiteral("PATH=") + bez}, QStringLiteral("isql-fb is not installed")},
        {"a server test without the run's server",
         QStringLiteral("Sygnaly/ZakonczenieCzekajacego.ASecondSignalEndsTheProgramWaitingForTheDatabaseAtOnce/SIGTERM"),
         bezSerweraRunu + QStringList{QStringLiteral("TRS_TEST_FB_UNAVAILABLE=isql-fb is not installed")},
         QStringLiteral("no tests' server: isql-fb is not installed (TRS_TEST_FB_HOST, TRS_TEST_FB_PORT, TRS_TEST_FB_USER, "
                        "TRS_TEST_FB_PASSWORD not set)")},
    };
    for (const Przypadek &c : przypadki) {
        for (const bool ci : {false, true}) {
            SCOPED_TRACE(std::string(c.opis) + (ci ? ", in CI" : ", by hand"));
            // A skip log of the test's own, not this run's; CI as the row says; then the row's own variables.
            const QString log = trs::test::newTempDir(QStringLiteral("pominiete")) + QStringLiteral("/skips.txt");
            QStringList srodowisko{QStringLiteral("TRS_TEST_SKIP_LOG=") + log, ci ? QStringLiteral("CI=true") : QStringLiteral("CI")};
            srodowisko << c.srodowisko;
            QProcess p;
            trs::test::ProcessGuard sprzatanie{p};
            ASSERT_TRUE(trs::test::startProcess(p, QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                                                {QStringLiteral("--gtest_filter=") + c.filtr}, srodowisko));
            ASSERT_TRUE(p.waitForFinished(180000));
            const QString wyjscie = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
            // Shown without GoogleTest's mark of a skip, which would make ctest take this test for skipped.
            const std::string pokaz = QString(wyjscie).replace(QStringLiteral("[  SKIPPED ]"), QStringLiteral("[ (skipped) ]")).toStdString();
            EXPECT_TRUE(wyjscie.contains(QStringLiteral("[==========] 1 test from"))) << pokaz;
            EXPECT_TRUE(wyjscie.contains(c.przyczyna)) << pokaz;
            if (ci) {
                EXPECT_NE(p.exitCode(), 0) << pokaz;
                EXPECT_TRUE(wyjscie.contains(QStringLiteral("[  FAILED  ] 1 test"))) << pokaz;
            } else {
                EXPECT_EQ(p.exitCode(), 0) << pokaz;
                EXPECT_TRUE(wyjscie.contains(QStringLiteral("[  SKIPPED ] 1 test"))) << pokaz;
                // The run's last lines get the test's name and the reason alone, on one line.
                QFile f(log);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << log.toStdString();
                const QString linie = QString::fromUtf8(f.readAll());
                EXPECT_TRUE(linie.startsWith(c.filtr + QStringLiteral(": "))) << linie.toStdString();
                EXPECT_TRUE(linie.contains(c.przyczyna)) << linie.toStdString();
                EXPECT_EQ(linie.count(u'\n'), 1) << linie.toStdString();
                EXPECT_FALSE(linie.contains(QStringLiteral("Google Test trace"))) << linie.toStdString();
            }
        }
    }
}

// The Firebird engine of the tests' processes, and of the programs they start, writes its log into the
// tests' own folder (TRS_TEST_FB_LOG), never into the machine's (/var/log/firebird, where the package's
// engine writes it whatever its configuration says), on every road: no namespace is needed for that, and a
// test process that cannot have the server's folder (here: a file stands at its name) uses a folder of its
// own; a program of the tests run with a preload of a test's own (the kill tests' start with the kill
// library alone) keeps it too, checked where its machine's log folder is a folder of the test's (a mount
// namespace of its own), so that a fault writes nothing of the machine's. A database cut short makes the
// engine log an I/O error that names the file.
TEST(SerwerTestow, TheEngineOfTheTestsLogsIntoTheirFolderNeverTheMachines)
{
    const QString wlasny = qEnvironmentVariable("TRS_TEST_FB_LOG") + QStringLiteral("/firebird3.0.log");
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("TRS_TEST_FB_LOG"));
    const QString maszyny = QStringLiteral("/var/log/firebird/firebird3.0.log");
    const auto zawiera = [](const QString &plik, const QString &tekst) {
        QFile f(plik);
        return f.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(f.readAll()).contains(tekst);
    };
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    // The road of a test process without the server's folder is taken by this test in a child process.
    const bool dziecko = qEnvironmentVariableIsSet("TRS_TEST_BEZ_FOLDERU_SERWERA");
    enum class Proces { Wlasny, Program, BezFolderuSerwera, StartZPreloademTestu };
    for (const auto &[proces, opis] : {std::pair{Proces::Wlasny, "the test's own process"},
                                        std::pair{Proces::Program, "a program the test starts (isql-fb)"},
                                        std::pair{Proces::BezFolderuSerwera, "a test process without the server's folder"},
                                        std::pair{Proces::StartZPreloademTestu, "the kill tests' start with the kill library alone"}}) {
        SCOPED_TRACE(opis);
        if (dziecko && proces != Proces::Wlasny)
            continue;
        if (proces == Proces::StartZPreloademTestu) {
            if (!QFileInfo(maszyny).dir().exists()) {
                trs::test::rowNotTried("the kill tests' start: the machine has no Firebird log folder to keep it out of");
                continue;
            }
            // A station whose database is cut short; its machine's log folder is the test's.
            const QString appdata = trs::test::newTempDir(QStringLiteral("stacja"));
            const QString dane = appdata + QStringLiteral("/Tervik/Trasomat/data");
            ASSERT_TRUE(QDir().mkpath(dane));
            const QString baza = dane + QStringLiteral("/TRSDB.GDB");
            fbdb::Connection::createDatabase(trs::test::embeddedSettings(baza));
            ASSERT_TRUE(QFile::resize(baza, 20000));
            QFile sqlIni(appdata + QStringLiteral("/Tervik/Trasomat/sql.ini"));
            ASSERT_TRUE(sqlIni.open(QIODevice::WriteOnly));
            sqlIni.write("[Konfiguracja]\npierwsze=0\n");
            sqlIni.close();
            const QString maszynyWPrzestrzeni = trs::test::newTempDir(QStringLiteral("log-maszyny"));
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("TRASOMAT_COMMON_APPDATA"), appdata);
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TRS_PUNKTY_ZABICIA));
            env.insert(QStringLiteral("TRS_PUNKTY_FOLDER"), dane);
            env.insert(QStringLiteral("TRS_PUNKT_ZABICIA"), QStringLiteral("0"));
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.setChildProcessModifier([wiaz = trs::test::folderBinder(maszynyWPrzestrzeni, QFileInfo(maszyny).path())] {
                if (!wiaz())
                    ::_exit(77);
            });
            p.start(QStringLiteral(TRS_START), {});
            ASSERT_TRUE(p.waitForFinished(120000));
            const QByteArray wyjscie = p.readAll();
            if (p.exitCode() == 77) {
                trs::test::rowNotTried("the kill tests' start: no mount namespace for a log folder of the test's own");
                continue;
            }
            EXPECT_EQ(p.exitCode(), 1) << wyjscie.toStdString();
            EXPECT_TRUE(zawiera(wlasny, baza)) << wlasny.toStdString() << "\n" << wyjscie.toStdString();
            EXPECT_FALSE(QFileInfo::exists(maszynyWPrzestrzeni + QStringLiteral("/firebird3.0.log")))
                << "the engine wrote the machine's log: " << wyjscie.toStdString();
            continue;
        }
        if (proces == Proces::BezFolderuSerwera) {
            const QString plik = trs::test::newTempDir(QStringLiteral("nie-folder")) + QStringLiteral("/fb-test");
            ASSERT_TRUE(QFile(plik).open(QIODevice::WriteOnly));
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            for (const char *v : {"TRS_TEST_FB_LOG", "FIREBIRD_LOCK", "FIREBIRD_TMP", "TRS_TEST_SKIP_LOG", "CI"})
                env.remove(QLatin1String(v));
            env.insert(QStringLiteral("TRS_TEST_FB_FOLDER"), plik);
            env.insert(QStringLiteral("TRS_TEST_BEZ_FOLDERU_SERWERA"), QStringLiteral("1"));
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                    {QStringLiteral("--gtest_filter=SerwerTestow.TheEngineOfTheTestsLogsIntoTheirFolderNeverTheMachines")});
            ASSERT_TRUE(p.waitForFinished(120000));
            const QByteArray wyjscie = p.readAll();
            EXPECT_EQ(p.exitCode(), 0) << wyjscie.toStdString();
            EXPECT_TRUE(wyjscie.contains("[  PASSED  ] 1 test")) << wyjscie.toStdString();
            continue;
        }
        // The program reads the configuration of the tests' server's folder (no provider that would go to a
        // server on the machine).
        if (proces == Proces::Program && (isql.isEmpty() || trs::test::engineToolsRoot().isEmpty())) {
            trs::test::rowNotTried("a program the test starts: no isql-fb, or no folder of the tests' server");
            continue;
        }
        const QString baza = trs::test::newTempDir(QStringLiteral("ucieta")) + QStringLiteral("/ucieta.fdb");
        fbdb::Connection::createDatabase(trs::test::embeddedSettings(baza));
        ASSERT_TRUE(QFile::resize(baza, 20000));
        if (proces == Proces::Program) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("FIREBIRD"), trs::test::engineToolsRoot());
            p.setProcessEnvironment(env);
            p.start(isql, {QStringLiteral("-q")});
            ASSERT_TRUE(p.waitForStarted(30000));
            p.write(QStringLiteral("connect '%1' user SYSDBA;\n").arg(baza).toLocal8Bit());
            p.closeWriteChannel();
            ASSERT_TRUE(p.waitForFinished(60000));
            EXPECT_TRUE(p.readAll().contains("File size is less than expected"));
        } else {
            fbdb::Connection c;
            EXPECT_ANY_THROW(c.open(trs::test::embeddedSettings(baza)));
        }
        EXPECT_TRUE(zawiera(wlasny, baza)) << wlasny.toStdString();
        EXPECT_FALSE(zawiera(maszyny, baza)) << maszyny.toStdString();
        if (dziecko) { // its own folder, not the server's
            EXPECT_FALSE(wlasny.startsWith(qEnvironmentVariable("TRS_TEST_FB_FOLDER"))) << wlasny.toStdString();
        }
    }
    if (dziecko)
        return;
    // Every program of the tests loads the library by itself, whatever LD_PRELOAD names (the loader's own
    // account of what it loads, without running the program).
    const QDir programy = QFileInfo(QStringLiteral(TRS_START)).dir();
    int sprawdzone = 0;
    for (const QFileInfo &program : programy.entryInfoList({QStringLiteral("test_*"), QStringLiteral("trs_test_*")},
                                                           QDir::Files | QDir::Executable)) {
        if (program.fileName().contains(QLatin1String(".so")))
            continue;
        SCOPED_TRACE(program.fileName().toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TRS_PUNKTY_ZABICIA));
        p.setProcessEnvironment(env);
        p.start(program.absoluteFilePath(), {});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QByteArray zaladowane = p.readAllStandardOutput();
        if (zaladowane.contains("libfbclient")) {
            EXPECT_TRUE(zaladowane.contains("libtrs_test_engine_log.so")) << zaladowane.toStdString();
            ++sprawdzone;
        }
    }
    EXPECT_GE(sprawdzone, 2) << "no program of the tests found beside " << TRS_START;
}

// What the tool says and does where its folder cannot be had: a build/ where no folder can be made leaves
// the run without a server, which runs its command all the same and says only why; an immutable file at
// build/fb-test is named for what it is, and the run uses a folder beside it.
TEST(SerwerTestow, WhereItsFolderCannotBeHadTheToolSaysWhatStandsThere)
{
    {
        SCOPED_TRACE("a build/ where no folder can be made");
        Kopia kopia;
        const QString build = kopia.folder + QStringLiteral("/build");
        ASSERT_TRUE(QDir().mkpath(build));
        ASSERT_TRUE(QFile(build + QStringLiteral("/fb-test.lock")).open(QIODevice::WriteOnly)); // an earlier run's
        if (!trs::test::setImmutable(build, true)) {
            trs::test::rowNotTried("a build/ where no folder can be made: the file system or the rights refuse chattr +i");
        } else {
            trs::test::ImmutableGuard odblokuj{build};
            const Wynik w = kopia.uruchom({QStringLiteral("test"), QStringLiteral("echo"), QStringLiteral("polecenie")});
            EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
            EXPECT_EQ(w.wyjscie.section(u'\n', -2), QStringLiteral("polecenie\n")) << w.wyjscie.toStdString();
            EXPECT_TRUE(w.bledy.contains(QStringLiteral("the server tests will be skipped"))) << w.bledy.toStdString();
            EXPECT_FALSE(w.bledy.contains(QStringLiteral("Bad file descriptor"))) << w.bledy.toStdString();
            EXPECT_FALSE(w.bledy.contains(QStringLiteral("No such file"))) << w.bledy.toStdString();
        }
    }
    {
        SCOPED_TRACE("an immutable file at build/fb-test");
        Kopia kopia;
        const QString plik = kopia.folder + QStringLiteral("/build/fb-test");
        ASSERT_TRUE(QDir().mkpath(kopia.folder + QStringLiteral("/build")));
        ASSERT_TRUE(QFile(plik).open(QIODevice::WriteOnly));
        if (!trs::test::setImmutable(plik, true)) {
            trs::test::rowNotTried("an immutable file at build/fb-test: the file system or the rights refuse chattr +i");
        } else {
            trs::test::ImmutableGuard odblokuj{plik};
            const Wynik start = kopia.uruchom({});
            POMIN_BEZ_SERWERA(start);
            EXPECT_TRUE(start.bledy.contains(QStringLiteral("/build/fb-test is a regular empty file, not a folder; it is immutable (chattr +i)")))
                << start.bledy.toStdString();
            EXPECT_FALSE(start.bledy.contains(QStringLiteral("own folder"))) << start.bledy.toStdString();
            EXPECT_EQ(zmienna(start.wyjscie, QStringLiteral("TRS_TEST_FB_FOLDER")), plik + u'-' + QString::number(::geteuid()))
                << start.bledy.toStdString();
            EXPECT_FALSE(zmienna(start.wyjscie, QStringLiteral("TRS_TEST_FB_PASSWORD")).isEmpty()) << start.bledy.toStdString();
            EXPECT_EQ(kopia.uruchom({QStringLiteral("stop")}).kod, 0);
        }
    }
}

// A checkout of the test's own with the real test.sh and tools, which installs and builds nothing and whose
// ctest runs the given tests, each a shell script (a test named "Zbior.Nazwa" that ends with 77 is
// skipped, as GoogleTest's skips are).
class KopiaBiegu : public Kopia
{
public:
    explicit KopiaBiegu(const std::vector<std::pair<QString, QByteArray>> &testy)
    {
        QFile::copy(QStringLiteral(TRS_NARZEDZIA "/../test.sh"), folder + QStringLiteral("/test.sh"));
        QFile::copy(QStringLiteral(TRS_NARZEDZIA "/test-report"), folder + QStringLiteral("/tools/test-report"));
        for (const char *zaslepka : {"install-deps", "build"})
            skrypt(folder + QStringLiteral("/tools"), QLatin1String(zaslepka), "exit 0\n");
        QDir().mkpath(folder + QStringLiteral("/build"));
        QFile plik(folder + QStringLiteral("/build/CTestTestfile.cmake"));
        if (!plik.open(QIODevice::WriteOnly))
            return;
        for (const auto &[nazwa, tekst] : testy) {
            plik.write("add_test([=[" + nazwa.toUtf8() + "]=] \"" + program("sh") + "\" \"-c\" [=[" + tekst + "]=])\n");
            plik.write("set_tests_properties([=[" + nazwa.toUtf8() + "]=] PROPERTIES SKIP_RETURN_CODE 77)\n");
        }
    }

    // The processes whose environment holds `znacznik` ("NAME=value"), and the checkout's servers.
    QStringList zostale(const QByteArray &znacznik) const
    {
        QStringList zostale;
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile environ(QStringLiteral("/proc/%1/environ").arg(pid)), comm(QStringLiteral("/proc/%1/comm").arg(pid));
            if (pid.toInt() && environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(znacznik)
                && comm.open(QIODevice::ReadOnly))
                zostale << pid + u' ' + QString::fromLocal8Bit(comm.readAll().trimmed());
        }
        for (pid_t serwer : serwery())
            zostale << QStringLiteral("%1 the server").arg(serwer);
        return zostale;
    }
};

// Whatever ends a run of test.sh (a kill of test.sh alone, `kill -9` of it alone, Ctrl+C, `kill -9` of its
// process group), what the run started ends with it: ctest, its tests, what they started in sessions of their own or deaf to the
// signal, and the run's server. A small run of the real test.sh and tools, its processes marked by a
// variable of their environment. Each end is a row of its own.
struct KoniecBiegu
{
    const char *nazwa;
    const char *opis;
    int sygnal;
    bool grupa; // to the run's process group, as a terminal sends it; else to test.sh alone
};

const KoniecBiegu KonceBiegu[] = {{"SigtermDoTestSh", "SIGTERM to test.sh alone", SIGTERM, false},
                                  {"Kill9TestSh", "kill -9 of test.sh alone", SIGKILL, false},
                                  {"CtrlC", "Ctrl+C", SIGINT, true},
                                  {"Kill9Grupy", "kill -9 of the run's process group", SIGKILL, true}};

class KoniecBieguTestSh : public ::testing::TestWithParam<int>
{
};

TEST_P(KoniecBieguTestSh, WhatARunOfTestShStartedEndsWithItWhateverEndsIt)
{
    const KoniecBiegu &k = KonceBiegu[GetParam()];
    SCOPED_TRACE(k.opis);
    const QString znaki = trs::test::newTempDir(QStringLiteral("znaki"));
    const QByteArray z = QFile::encodeName(znaki);
    KopiaBiegu kopia({{QStringLiteral("Bieg.Dlugi"), ": >'" + z + "/dlugi'; exec sleep 600"},
                      {QStringLiteral("Bieg.WlasnaSesja"), "setsid sleep 600 & : >'" + z + "/sesja'; wait"},
                      {QStringLiteral("Bieg.Gluchy"), "trap '' INT TERM HUP; : >'" + z + "/gluchy'; while :; do sleep 1; done"}});
    const QByteArray znacznik = "TRS_BIEG=" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QProcess bieg;
    trs::test::ProcessGuard straz{bieg};
    kopia.przygotuj(bieg, {}, QString(), QStringLiteral("test.sh"), {QString::fromLatin1(znacznik)});
    ASSERT_TRUE(bieg.waitForStarted(30000));
    QDeadlineTimer limit(120000);
    const auto wszystkie = [&] {
        return QFileInfo::exists(znaki + QStringLiteral("/dlugi")) && QFileInfo::exists(znaki + QStringLiteral("/sesja"))
               && QFileInfo::exists(znaki + QStringLiteral("/gluchy"));
    };
    while (!wszystkie() && !limit.hasExpired() && bieg.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_TRUE(wszystkie()) << bieg.readAllStandardOutput().toStdString() << bieg.readAllStandardError().toStdString();
    const bool zSerwerem = !kopia.serwery().isEmpty();

    QElapsedTimer czas;
    czas.start();
    ASSERT_EQ(::kill(k.grupa ? -pid_t(bieg.processId()) : pid_t(bieg.processId()), k.sygnal), 0);
    EXPECT_TRUE(bieg.waitForFinished(60000));
    QStringList zostale = kopia.zostale(znacznik);
    for (QDeadlineTimer koniec(60000); !zostale.isEmpty() && !koniec.hasExpired(); zostale = kopia.zostale(znacznik))
        QThread::msleep(50);
    EXPECT_TRUE(zostale.isEmpty()) << zostale.join(QStringLiteral(", ")).toStdString() << "\n"
                                   << bieg.readAllStandardError().toStdString();
    std::printf("%s: all ended in %lld ms%s\n", k.opis, czas.elapsed(), zSerwerem ? ", the server too" : " (no server)");
    // What outlived the test is ended by force.
    for (const QString &proces : zostale)
        ::kill(proces.section(u' ', 0, 0).toInt(), SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Konce, KoniecBieguTestSh, ::testing::Range(0, int(std::size(KonceBiegu))),
                         [](const ::testing::TestParamInfo<int> &i) { return std::string(KonceBiegu[i.param].nazwa); });

// A run ends with 0 when every test passed and with 1 when one failed or, in CI, did not run (ctest's own
// code for a failure is 8); where the tool had no server, the skipped tests say why it had none.
TEST(SerwerTestow, ARunEndsWithOneWhenATestFailedOrInCiDidNotRunAndSaysWhy)
{
    const QString bezIsql = sciezkaBez(QStringLiteral("isql-fb"));
    const QByteArray pominiety = "echo \"Bieg.Pominiety: $TRS_TEST_FB_UNAVAILABLE\" >>\"$TRS_TEST_SKIP_LOG\"; exit 77";
    const struct
    {
        const char *opis;
        std::vector<std::pair<QString, QByteArray>> testy;
        QStringList zmienne;
        int kod;
        QString wyjscie; // what the run's output holds
    } biegi[] = {
        {"every test passed", {{QStringLiteral("Bieg.Dobry"), "exit 0"}}, {}, 0, QString()},
        {"a test failed", {{QStringLiteral("Bieg.Dobry"), "exit 0"}, {QStringLiteral("Bieg.Zly"), "exit 1"}}, {}, 1, QString()},
        {"a test skipped by hand, without a server", {{QStringLiteral("Bieg.Pominiety"), pominiety}},
         {QStringLiteral("PATH=") + bezIsql}, 0, QStringLiteral("  Bieg.Pominiety: isql-fb is not installed\n")},
        {"in CI without a server", {{QStringLiteral("Bieg.Pominiety"), pominiety}, {QStringLiteral("Bieg.Dobry"), "exit 0"}},
         {QStringLiteral("PATH=") + bezIsql, QStringLiteral("CI=true")}, 1, QStringLiteral("  Bieg.Pominiety: isql-fb is not installed\n")},
    };
    for (const auto &b : biegi) {
        SCOPED_TRACE(b.opis);
        KopiaBiegu kopia(b.testy);
        QProcess bieg;
        trs::test::ProcessGuard straz{bieg};
        kopia.przygotuj(bieg, {}, QString(), QStringLiteral("test.sh"), b.zmienne);
        ASSERT_TRUE(bieg.waitForFinished(180000));
        const QString wyjscie = QString::fromLocal8Bit(bieg.readAllStandardOutput());
        const QString bledy = QString::fromLocal8Bit(bieg.readAllStandardError());
        EXPECT_EQ(bieg.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(bieg.exitCode(), b.kod) << wyjscie.toStdString() << bledy.toStdString();
        EXPECT_TRUE(wyjscie.contains(b.wyjscie)) << wyjscie.toStdString() << bledy.toStdString();
        EXPECT_FALSE(bledy.contains(QStringLiteral("Killed")) || bledy.contains(QStringLiteral("Terminated"))) << bledy.toStdString();
    }
}

// The last lines of a run (tools/test-report, test.sh) name every test that did not run with the reason the
// test gave, a row of a parameterized test too (ctest names it with its parameter), and every row of a test
// that ran which the machine could not give.
TEST(SerwerTestow, TheRunsLastLinesNameWhatDidNotRunWithTheReason)
{
    const QString folder = trs::test::newTempDir(QStringLiteral("raport"));
    const QString junit = folder + QStringLiteral("/junit.xml"), pominiete = folder + QStringLiteral("/skips.txt");
    {
        QFile f(junit);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="Linux" tests="5" failures="0" disabled="0" skipped="3" hostname="" time="0" timestamp="">
	<testcase name="Zbior.Pominiety" classname="Zbior.Pominiety" time="0.01" status="notrun">
		<skipped message="Zbior.Pominiety"/>
	</testcase>
	<testcase name="Wiersze/Zbior.Wiersz/0  # GetParam() = 15" classname="Wiersze/Zbior.Wiersz/0  # GetParam() = 15" time="0.01" status="notrun">
		<skipped message="Wiersze/Zbior.Wiersz/0  # GetParam() = 15"/>
	</testcase>
	<testcase name="Zbior.Nieuruchomiony" classname="Zbior.Nieuruchomiony" time="0" status="notrun">
		<skipped message="Zbior.Nieuruchomiony"/>
	</testcase>
	<testcase name="Zbior.Zaliczony" classname="Zbior.Zaliczony" time="0.01" status="run">
	</testcase>
</testsuite>
)");
    }
    {
        QFile f(pominiete);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("InnyZbior.Pominiety: not this test's\n"
                "Zbior.Pominiety: no server\n"
                "row not tried: Zbior.Zaliczony: no second user\n"
                "Wiersze/Zbior.Wiersz/0: no chattr\n");
    }
    QProcess p;
    p.start(QStringLiteral(TRS_NARZEDZIA "/test-report"), {junit, pominiete});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString wyjscie = QString::fromLocal8Bit(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 3) << p.readAllStandardError().toStdString();
    EXPECT_EQ(wyjscie, QStringLiteral("\n3 test(s) did not run:\n"
                                      "  Zbior.Pominiety: no server\n"
                                      "  Wiersze/Zbior.Wiersz/0 (GetParam() = 15): no chattr\n"
                                      "  Zbior.Nieuruchomiony: not run (ctest's output above says why)\n"
                                      "\n1 row(s) of tests that ran were not tried:\n"
                                      "  Zbior.Zaliczony: no second user\n"));
}

} // namespace
