#include "tests/fixtures/TestDatabase.h"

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

// Starts at once on a fresh folder (four by hand and one test run, as test.sh runs it): each gets the
// checkout's one server, the hand-started one is left by the run, and a stop ends it quickly.
TEST(SerwerTestow, StartsAtOnceAllGetOneServerWhichTheRunLeavesWhenStartedByHand)
{
    Kopia kopia;
    QList<QProcess *> starty;
    for (int i = 0; i < 5; ++i) {
        starty << new QProcess;
        if (i < 4)
            kopia.przygotuj(*starty.back(), {});
        else
            kopia.przygotuj(*starty.back(), {QStringLiteral("test"), QStringLiteral("sh"), QStringLiteral("-c"),
                                             QStringLiteral("echo \"export TRS_TEST_FB_PORT=$TRS_TEST_FB_PORT\"")});
    }
    QStringList porty;
    for (QProcess *p : starty) {
        EXPECT_TRUE(p->waitForFinished(180000));
        const QString wyjscie = QString::fromLocal8Bit(p->readAllStandardOutput());
        const QString bledy = QString::fromLocal8Bit(p->readAllStandardError());
        EXPECT_EQ(p->exitCode(), 0) << bledy.toStdString();
        porty << zmienna(wyjscie, QStringLiteral("TRS_TEST_FB_PORT"));
        EXPECT_FALSE(porty.back().isEmpty()) << wyjscie.toStdString() << bledy.toStdString();
        if (p != starty.back()) {
            EXPECT_FALSE(zmienna(wyjscie, QStringLiteral("TRS_TEST_FB_PASSWORD")).isEmpty()) << bledy.toStdString();
        }
        delete p;
    }
    porty.removeDuplicates();
    EXPECT_EQ(porty.size(), 1) << porty.join(u' ').toStdString();
    EXPECT_EQ(kopia.serwery().size(), 1) << "the run stopped the server started by hand";

    const Wynik stop = kopia.uruchom({QStringLiteral("stop")});
    EXPECT_EQ(stop.kod, 0) << stop.bledy.toStdString();
    EXPECT_FALSE(stop.bledy.contains(QStringLiteral("killing"))) << stop.bledy.toStdString();
    EXPECT_TRUE(kopia.serwery().isEmpty());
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
// replaced; the message says why.
TEST(SerwerTestow, AServerThatDoesNotAnswerIsNotWaitedFor)
{
    Kopia kopia;
    const Wynik start = kopia.uruchom({});
    const QString port = zmienna(start.wyjscie, QStringLiteral("TRS_TEST_FB_PORT"));
    ASSERT_FALSE(port.isEmpty()) << start.bledy.toStdString();
    const QList<pid_t> serwery = kopia.serwery();
    ASSERT_EQ(serwery.size(), 1);
    ASSERT_EQ(::kill(serwery.front(), SIGSTOP), 0);

    const Wynik znowu = kopia.uruchom({});
    EXPECT_TRUE(znowu.bledy.contains(QStringLiteral("no answer within"))) << znowu.bledy.toStdString();
    EXPECT_FALSE(zmienna(znowu.wyjscie, QStringLiteral("TRS_TEST_FB_PASSWORD")).isEmpty()) << znowu.bledy.toStdString();
    // Without a limit on the probe, the start would wait for as long as the server stays stopped.
    EXPECT_LT(znowu.ms, 150000) << znowu.bledy.toStdString();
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
        const Wynik w = kopia.uruchom({QStringLiteral("test"), QStringLiteral("sh"), QStringLiteral("-c"), QLatin1String(polecenie)},
                                      QStringLiteral("capsh --drop=cap_sys_admin --"));
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        EXPECT_FALSE(zmienna(w.wyjscie, QStringLiteral("TRS_TEST_FB_PORT")).isEmpty()) << w.bledy.toStdString();
        EXPECT_FALSE(w.bledy.contains(QStringLiteral("skipped"))) << w.bledy.toStdString();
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

} // namespace
