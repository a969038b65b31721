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
#include <csignal>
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

    // The tool's command, as the user would give it, without the variables of the run's own server.
    void przygotuj(QProcess &p, const QStringList &polecenie, const QString &przed = QString()) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *v : {"TRS_TEST_FB_HOST", "TRS_TEST_FB_PORT", "TRS_TEST_FB_USER", "TRS_TEST_FB_PASSWORD",
                              "TRS_TEST_FB_FOLDER", "FIREBIRD_LOCK", "FIREBIRD_TMP", "CI", "TRS_TEST_SKIP_LOG"})
            env.remove(QLatin1String(v));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder);
        // A process group of its own, as a terminal gives the command it runs.
        p.setChildProcessModifier([] { ::setpgid(0, 0); });
        if (przed.isEmpty()) {
            p.start(narzedzie, polecenie);
        } else {
            QString linia = przed + u' ' + narzedzie;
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

// What runs the tool on a slowed clock: each of its pauses of 50 ms takes 500 ms, so that a limit counted
// in turns of its loops would take ten times as long as one counted in seconds.
QString naWolnymZegarze()
{
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    const QString zegar = trs::test::newTempDir(QStringLiteral("zegar"));
    QFile wolny(zegar + QStringLiteral("/sleep"));
    if (sleep.isEmpty() || !wolny.open(QIODevice::WriteOnly))
        return QString();
    wolny.write("#!/bin/sh\nexec " + QFile::encodeName(sleep) + " 0.5\n");
    wolny.close();
    wolny.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QStringLiteral("PATH=%1:\"$PATH\"").arg(zegar);
}

// Starts at once on a fresh folder (four by hand and one test run, as test.sh runs it): each gets the
// checkout's one server, the hand-started one is left by the run, and a stop ends it quickly. Commands
// run with the folder (`run`, as a single test is run by hand) at the same time each find it whole.
TEST(SerwerTestow, StartsAtOnceAllGetOneServerWhichTheRunLeavesWhenStartedByHand)
{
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
// by Ctrl+C; a server whose checkout is deleted ends by itself.
TEST(SerwerTestow, WhatARunStartsEndsWithItAndWithItsCheckout)
{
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
        kopia.przygotuj(run, {QStringLiteral("test"), QStringLiteral("sh"), QStringLiteral("-c"),
                              QStringLiteral("echo gotowe; exec sleep 600")});
        QByteArray wyjscie;
        ASSERT_TRUE(run.waitForStarted(30000));
        QDeadlineTimer limit(120000);
        while (!wyjscie.contains("gotowe\n") && !limit.hasExpired() && run.state() == QProcess::Running) {
            run.waitForReadyRead(1000);
            wyjscie += run.readAllStandardOutput();
        }
        const QByteArray bledy = run.readAllStandardError();
        ASSERT_TRUE(wyjscie.contains("gotowe\n")) << bledy.toStdString();
        ASSERT_FALSE(kopia.serwery().isEmpty()) << bledy.toStdString();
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
    EXPECT_FALSE(zmienna(znowu.wyjscie, QStringLiteral("TRS_TEST_FB_PASSWORD")).isEmpty()) << znowu.bledy.toStdString();
    // Without a limit on the probe, the start would wait for as long as the server stays stopped: here the
    // probe, the stop, the new server's start and its probe, each within its limit, and a margin for the
    // tool's own work.
    EXPECT_LT(znowu.ms, probaMs + koniecSerweraMs + nasluchMs + probaMs + 10000) << znowu.bledy.toStdString();
    std::printf("a start beside a stopped server: %lld ms\n", znowu.ms);
    EXPECT_FALSE(kopia.serwery().contains(serwery.front()));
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
    QByteArray wzor = QFile::encodeName(QDir::tempPath() + QStringLiteral("/trasomat-kopia-XXXXXX"));
    ASSERT_TRUE(::mkdtemp(wzor.data()));
    struct Usun
    {
        QString folder;
        ~Usun() { QDir(folder).removeRecursively(); }
    } usun{QFile::decodeName(wzor)};
    Kopia kopia(usun.folder);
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
    // Every program of the PATH but isql-fb.
    const QString bez = trs::test::newTempDir(QStringLiteral("bez-isql"));
    for (const QString &katalog : qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts))
        for (const QFileInfo &f : QDir(katalog).entryInfoList(QDir::Files | QDir::Executable))
            if (f.fileName() != QLatin1String("isql-fb") && !QFileInfo::exists(bez + u'/' + f.fileName()))
                QFile::link(f.absoluteFilePath(), bez + u'/' + f.fileName());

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
        {"the tool without isql-fb", QStringLiteral("SerwerTestow.AServerOfAnotherCheckoutIsNotTheTestsOwn"),
         {QStringLiteral("PATH=") + bez}, QStringLiteral("isql-fb is not installed")},
        {"a server test without the run's server",
         QStringLiteral("Sygnaly/ZakonczenieCzekajacego.ASecondSignalEndsTheProgramWaitingForTheDatabaseAtOnce/SIGTERM"), bezSerweraRunu,
         QStringLiteral("TRS_TEST_FB_HOST, TRS_TEST_FB_PORT, TRS_TEST_FB_USER, TRS_TEST_FB_PASSWORD not set")},
    };
    for (const Przypadek &c : przypadki) {
        for (const bool ci : {false, true}) {
            SCOPED_TRACE(std::string(c.opis) + (ci ? ", in CI" : ", by hand"));
            // Not this run's skip log; CI as the row says; then the row's own variables.
            QStringList srodowisko{QStringLiteral("TRS_TEST_SKIP_LOG"), ci ? QStringLiteral("CI=true") : QStringLiteral("CI")};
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
            }
        }
    }
}

// The Firebird engine of the tests' processes, and of the programs they start, writes its log into the
// tests' own folder (TRS_TEST_FB_LOG), never into the machine's (/var/log/firebird, where the package's
// engine writes it whatever its configuration says), on every road: no namespace is needed for that, and a
// test process that cannot have the server's folder (here: a file stands at its name) uses a folder of its
// own. A database cut short makes the engine log an I/O error that names the file.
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
    enum class Proces { Wlasny, Program, BezFolderuSerwera };
    for (const auto &[proces, opis] : {std::pair{Proces::Wlasny, "the test's own process"},
                                        std::pair{Proces::Program, "a program the test starts (isql-fb)"},
                                        std::pair{Proces::BezFolderuSerwera, "a test process without the server's folder"}}) {
        SCOPED_TRACE(opis);
        if (dziecko && proces != Proces::Wlasny)
            continue;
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
