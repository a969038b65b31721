#include "tests/fixtures/Processes.h"
#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// The files the tests' processes leave: their temporary folders (when a process ends by a signal, or is
// killed) and the template databases of a build tree (when users run the tests one after another). A test
// process of the fixtures' own (TRS_PROCES_TESTOWY) is started with the system's temporary folder in the
// test's folder (TMPDIR; one others may reach, as the process's folder for others lies in it), so that no
// other test's process shares its folders.

namespace {

// The variables of the run that the test process must not take from the test: its own temporary folder,
// the run's server and skip log.
QStringList srodowisko(const QString &tmp)
{
    return {QStringLiteral("TMPDIR=") + tmp,     QStringLiteral("TRS_KEEP_TEST_FILES"), QStringLiteral("TRS_TEST_SKIP_LOG"),
            QStringLiteral("CI"),                QStringLiteral("TRS_TEST_FB_HOST"),    QStringLiteral("TRS_TEST_FB_PORT"),
            QStringLiteral("TRS_TEST_FB_USER"), QStringLiteral("TRS_TEST_FB_PASSWORD")};
}

// Starts the test process that makes its folders and waits; answers the folders, its temporary one and
// one that others may reach (none when it says none). Each holds an immutable file and an append-only
// folder with an append-only file, where the machine allows it; else the row is said not tried. The
// process's output is read from `czytelnik` when one reads it (a process its output is piped to).
QStringList folderyProcesu(QProcess &p, const QString &tmp, QProcess *czytelnik = nullptr)
{
    if (!trs::test::startProcess(p, QStringLiteral(TRS_PROCES_TESTOWY), {QStringLiteral("folder")}, srodowisko(tmp)))
        return {};
    QByteArray wyjscie;
    if (!trs::test::readOutputUntil(czytelnik ? *czytelnik : p, wyjscie,
                                    [](const QByteArray &o) { return o.count("folder ") == 2 && o.endsWith('\n'); }))
        return {};
    QStringList foldery;
    for (const QByteArray &linia : wyjscie.trimmed().split('\n')) {
        if (linia.startsWith("folder "))
            foldery << QString::fromLocal8Bit(linia.mid(7));
        else if (linia == "flagi 0")
            trs::test::rowNotTried("folders holding immutable and append-only files: the machine refuses chattr +i, +a");
    }
    return foldery;
}

// Which of the folders stand, each said as "path: stands" or "path: gone".
std::string stoja(const QStringList &foldery)
{
    std::string opis;
    for (const QString &f : foldery)
        opis += f.toStdString() + (QFileInfo::exists(f) ? ": stands\n" : ": gone\n");
    return opis;
}

struct Koniec
{
    const char *nazwa;
    int sygnal;
};

void PrintTo(const Koniec &k, std::ostream *os)
{
    *os << k.nazwa;
}

class FolderyTestowSygnal : public ::testing::TestWithParam<Koniec>
{
};

// Ctrl+C (SIGINT, which ctest passes on), a kill or ctest's own at its time-out (SIGTERM), a closed
// terminal (SIGHUP), an output whose reader has ended (SIGPIPE: ctest ended by a signal before the tests
// it ran, which then write into its pipes): the test process removes its temporary folder and ends by the
// signal, also where a test left files in it immutable or append-only.
TEST_P(FolderyTestowSygnal, ATestProcessEndedByTheSignalRemovesItsFolder)
{
    const QString tmp = trs::test::reachableTempDir(QStringLiteral("tmp"));
    QProcess p, czytelnik;
    trs::test::ProcessGuard straz{p}, strazCzytelnika{czytelnik};
    const bool rura = GetParam().sygnal == SIGPIPE;
    if (rura) {
        // Its output read by a process that ends once it has the three lines of the folders.
        p.setStandardOutputProcess(&czytelnik);
        czytelnik.start(QStringLiteral("head"), {QStringLiteral("-n"), QStringLiteral("3")});
        ASSERT_TRUE(czytelnik.waitForStarted(30000)) << czytelnik.errorString().toStdString();
    }
    const QStringList foldery = folderyProcesu(p, tmp, rura ? &czytelnik : nullptr);
    ASSERT_EQ(foldery.size(), 2) << p.readAllStandardError().toStdString();
    for (const QString &f : foldery)
        ASSERT_TRUE(f.startsWith(tmp + u'/') && QFileInfo(f + QStringLiteral("/plik")).isFile()) << f.toStdString();

    if (rura) {
        ASSERT_TRUE(czytelnik.waitForFinished(60000));
        p.write("\n"); // the line it waits for: its next line of output meets the pipe without a reader
        p.closeWriteChannel();
    } else {
        ASSERT_EQ(::kill(pid_t(p.processId()), GetParam().sygnal), 0);
    }
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << "ended with " << p.exitCode();
    EXPECT_EQ(p.exitCode(), GetParam().sygnal) << "the signal that ended it";
    for (const QString &f : foldery)
        EXPECT_FALSE(QFileInfo::exists(f)) << stoja(foldery);
}

INSTANTIATE_TEST_SUITE_P(Sygnaly, FolderyTestowSygnal,
                         ::testing::Values(Koniec{"SIGINT", SIGINT}, Koniec{"SIGTERM", SIGTERM}, Koniec{"SIGHUP", SIGHUP},
                                           Koniec{"SIGPIPE", SIGPIPE}),
                         [](const ::testing::TestParamInfo<Koniec> &i) { return std::string(i.param.nazwa); });

// A test process killed (SIGKILL) cannot remove its folder: the next test process of the user removes it,
// with what a test left in it immutable or append-only, and never the folder of a process that still runs;
// a process that ends removes its own.
TEST(FolderyTestow, WhatAKilledProcessLeftTheNextRemovesAndNoLiveProcesssFolder)
{
    const QString tmp = trs::test::reachableTempDir(QStringLiteral("tmp"));
    QProcess zywy, zabity, nastepny;
    trs::test::ProcessGuard s1{zywy}, s2{zabity}, s3{nastepny};
    const QStringList folderyZywego = folderyProcesu(zywy, tmp);
    ASSERT_EQ(folderyZywego.size(), 2) << zywy.readAllStandardError().toStdString();
    const QStringList folderyZabitego = folderyProcesu(zabity, tmp);
    ASSERT_EQ(folderyZabitego.size(), 2) << zabity.readAllStandardError().toStdString();
    ASSERT_EQ(::kill(pid_t(zabity.processId()), SIGKILL), 0);
    ASSERT_TRUE(zabity.waitForFinished(60000));
    for (const QString &f : folderyZabitego)
        ASSERT_TRUE(QFileInfo::exists(f)) << f.toStdString();

    const QStringList folderyNastepnego = folderyProcesu(nastepny, tmp);
    ASSERT_EQ(folderyNastepnego.size(), 2) << nastepny.readAllStandardError().toStdString();
    for (const QString &f : folderyZabitego)
        EXPECT_FALSE(QFileInfo::exists(f)) << "left by the killed process:\n" << stoja(folderyZabitego);
    for (const QString &f : folderyZywego)
        EXPECT_TRUE(QFileInfo::exists(f + QStringLiteral("/plik"))) << "the live process's:\n" << stoja(folderyZywego);

    for (QProcess *p : {&zywy, &nastepny}) {
        p->closeWriteChannel();
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    for (const QString &f : folderyZywego + folderyNastepnego)
        EXPECT_FALSE(QFileInfo::exists(f)) << stoja(folderyZywego + folderyNastepnego);
}

// Root runs the tests in a user's build tree, then the user, and each again: every run takes its template
// database in a folder of its own user's (the test process's templates lie beside it, as a build tree's
// beside its test executables), so that no run finds a template folder or lock file that it may not write.
TEST(FolderyTestow, RunsOfRootAndOfAUserOneAfterAnotherEachHaveTheirTemplates)
{
    const passwd *nikt = ::getpwnam("nobody");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (::geteuid() != 0 || !nikt || setpriv.isEmpty()) {
        trs::test::rowNotTried("another user's run after root's: the test runs without root, user nobody or setpriv");
        return;
    }
    // A build tree of the user's (nobody's), in a folder that user may reach.
    const QString drzewo = trs::test::reachableTempDir(QStringLiteral("drzewo"));
    const QString program = drzewo + QStringLiteral("/trs_test_proces");
    const QString tmp = drzewo + QStringLiteral("/tmp");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TRS_PROCES_TESTOWY), program));
    ASSERT_TRUE(QDir().mkdir(tmp));
    ASSERT_EQ(::chmod(QFile::encodeName(tmp).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0755), 0);
    for (const QString &f : {drzewo, program})
        ASSERT_EQ(::chown(QFile::encodeName(f).constData(), nikt->pw_uid, nikt->pw_gid), 0);

    const QStringList jakoNikt = {QStringLiteral("--reuid=%1").arg(nikt->pw_uid), QStringLiteral("--regid=%1").arg(nikt->pw_gid),
                                  QStringLiteral("--clear-groups"), program, QStringLiteral("szablon")};
    const struct
    {
        const char *kto;
        bool nikt;
    } uruchomienia[] = {{"root", false}, {"nobody after root", true}, {"root after nobody", false}, {"nobody again", true}};
    for (const auto &u : uruchomienia) {
        QProcess p;
        trs::test::ProcessGuard straz{p};
        // The server folder of the build tree, as build/fb-test: made by the first run, root's.
        QStringList zmienne = srodowisko(tmp) << QStringLiteral("TRS_TEST_FB_FOLDER=") + drzewo + QStringLiteral("/fb-test")
                                              << QStringLiteral("FIREBIRD_LOCK") << QStringLiteral("FIREBIRD_TMP");
        ASSERT_TRUE(u.nikt ? trs::test::startProcess(p, setpriv, jakoNikt, zmienne)
                           : trs::test::startProcess(p, program, {QStringLiteral("szablon")}, zmienne));
        ASSERT_TRUE(p.waitForFinished(180000)) << u.kto;
        const QByteArray wyjscie = p.readAllStandardOutput();
        EXPECT_EQ(p.exitCode(), 0) << u.kto << ": " << p.readAllStandardError().toStdString();
        EXPECT_TRUE(wyjscie.startsWith("kopia ")) << u.kto << ": " << wyjscie.toStdString();
    }
    // Each template folder holds its owner's files alone.
    for (const QFileInfo &szablony : QDir(drzewo).entryInfoList({QStringLiteral("test-templates*")}, QDir::Dirs)) {
        QDirIterator it(szablony.absoluteFilePath(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            EXPECT_EQ(f.ownerId(), szablony.ownerId()) << f.absoluteFilePath().toStdString();
        }
    }
}

} // namespace
