#include "core/UGlobalnyHelper.h"
#include "core/UDataManager.h"
#include "platform/fs/SystemError.h"
#include "tests/fixtures/Files.h"
#include "tests/fixtures/ChildLimits.h"
#include "tests/fixtures/DatabaseChecks.h"
#include "tests/fixtures/Processes.h"
#include "tests/fixtures/TestDatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <unistd.h>

// The real program (TRS_PROGRAM) at its start, driven by the library
// TRS_STEROWANIE loaded into it (tests/driver), which prints and closes any
// message box.

namespace {

// How a run of the program ended: what the driver printed, what the program
// wrote on stderr, and its status.
struct Koniec
{
    bool zakonczony = false;
    QByteArray wyjscie;
    QByteArray bledy;
    QProcess::ExitStatus rodzaj = QProcess::CrashExit;
    int status = -1;
};

// Starts the program on the data folders below `wspolny`, driven by the
// library; `limitPliku`, when given, is the largest file its process may
// write (RLIMIT_FSIZE, no core file).
bool uruchom(QProcess &program, const QString &wspolny, const QStringList &srodowisko = {},
             rlim_t limitPliku = RLIM_INFINITY)
{
    if (limitPliku != RLIM_INFINITY)
        program.setChildProcessModifier([limitPliku] {
            const rlimit plik{limitPliku, limitPliku};
            const rlimit rdzen{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &plik);
            ::setrlimit(RLIMIT_CORE, &rdzen);
        });
    return trs::test::startProcess(program, QStringLiteral(TRS_PROGRAM), {},
                                   QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                                               QStringLiteral("TRASOMAT_COMMON_APPDATA=") + wspolny,
                                               QStringLiteral("LD_PRELOAD=" TRS_STEROWANIE)}
                                       + srodowisko);
}

// Waits for the end of a run, or ends it by force when it has not ended
// after printing `wiersz` (a login that was not to happen: "gotowe"; a
// login that was: "glowne", ended then by SIGTERM as a user's kill does).
Koniec czekajNaKoniec(QProcess &program, const char *wiersz = "gotowe\n", bool spodziewany = false)
{
    Koniec k;
    // A login that was to happen has failed at its first message.
    trs::test::readOutputUntil(program, k.wyjscie, [&](const QByteArray &o) {
        return o.contains(wiersz) || (spodziewany && o.contains("komunikat: "));
    });
    if (spodziewany && program.state() == QProcess::Running)
        program.terminate();
    k.zakonczony = program.state() == QProcess::NotRunning || program.waitForFinished(spodziewany ? 30000 : 1000);
    if (!k.zakonczony) {
        program.kill();
        program.waitForFinished(30000);
    }
    k.wyjscie += program.readAllStandardOutput();
    k.bledy = program.readAllStandardError();
    EXPECT_TRUE(k.zakonczony) << k.wyjscie.toStdString() << k.bledy.toStdString();
    k.rodzaj = program.exitStatus();
    k.status = program.exitCode();
    return k;
}

// Runs the program on the data folders below `wspolny` until it ends, or
// until it reaches the list of a login that was not to happen (the driver
// prints "gotowe"), where it is ended by force.
Koniec uruchomDoKonca(const QString &wspolny, const QStringList &srodowisko = {}, rlim_t limitPliku = RLIM_INFINITY)
{
    QProcess program;
    if (!uruchom(program, wspolny, srodowisko, limitPliku))
        return Koniec();
    return czekajNaKoniec(program);
}

// A start that logs in (the driver's login as Admin with no password) and
// reaches the main window; then ended as a user's kill does.
void oczekujLogowania(QProcess &program)
{
    const Koniec k = czekajNaKoniec(program, "glowne\n", true);
    EXPECT_TRUE(k.wyjscie.startsWith("logowanie\nglowne\n")) << k.wyjscie.toStdString() << k.bledy.toStdString();
    EXPECT_EQ(k.rodzaj, QProcess::NormalExit);
    EXPECT_EQ(k.status, 0);
}

// The files of the database in the data folder, at its name and beside it
// (in the folders of creations, "folder/file"), with their sizes.
QStringList plikiBazy(const QString &dane)
{
    QStringList pliki;
    const QDir folder(dane + QStringLiteral("data"));
    for (const QFileInfo &f : folder.entryInfoList({QStringLiteral("TRSDB.GDB*")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!f.isDir())
            pliki << f.fileName() + u' ' + QString::number(f.size());
        else
            for (const QFileInfo &w : QDir(f.filePath()).entryInfoList(QDir::Files))
                pliki << f.fileName() + u'/' + w.fileName() + u' ' + QString::number(w.size());
    }
    return pliki;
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
                                               : QStringLiteral("to folder, a nie plik"))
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

// The data/ folder comes with the database that a first start makes: a
// single station (kind "0") and the station that holds the database for
// others (kind "1") make it with their database before the login; a
// workstation (kind "2") keeps no database and makes no data/ folder. Every
// kind makes its tmp/ folder. The login is cancelled.
TEST(Start, OnlyAStationThatMakesItsDatabaseMakesTheDataFolder)
{
    for (const char *rodzaj : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("kind ") + rodzaj);
        const QString wspolny = trs::test::newTempDir(QStringLiteral("appdata"));
        const QString dane = folderDanych(wspolny);
        QFile sql(dane + QStringLiteral("sql.ini"));
        ASSERT_TRUE(sql.open(QIODevice::WriteOnly));
        sql.write(QByteArray("[Konfiguracja]\nrodzaj_serwera=") + rodzaj
                  + (rodzaj[0] == '0' ? "\n" : "\nadres=127.0.0.1\n"));
        sql.close();

        const Koniec k = uruchomDoKonca(wspolny, {QStringLiteral("TRS_STEROWANIE_LOGOWANIE=anuluj")});
        EXPECT_EQ(k.status, 0) << k.bledy.toStdString();
        EXPECT_EQ(k.wyjscie.toStdString(), "logowanie\n");
        EXPECT_TRUE(QFileInfo(dane + QStringLiteral("tmp")).isDir());
        const bool zBaza = rodzaj[0] != '2';
        EXPECT_EQ(QFileInfo::exists(dane + QStringLiteral("data/TRSDB.GDB")), zBaza);
        EXPECT_EQ(QFileInfo::exists(dane + QStringLiteral("data")), zBaza);
    }
}

// A first start whose flag cannot be written into sql.ini creates the
// database and goes on to the login with the flag left at "1", saying on
// stderr which file and why: a file this user may not write (immutable),
// and a text longer than the process may write (the file-size limit, which
// the database's own files keep within). The file stays as it was.
TEST(Start, AFirstStartWhoseFlagCannotBeWrittenGoesOnToTheLogin)
{
    const QByteArray ustawienia("[Konfiguracja]\nrodzaj_serwera=0\n");
    // Longer than the limit below, which the engine's files of a new database keep within.
    const QByteArray komentarz = "; " + QByteArray(98, 'x') + '\n';
    constexpr rlim_t limitPliku = 4 << 20;
    const struct
    {
        const char *opis;
        QByteArray tresc;
        bool niezmienny; // chattr +i
        rlim_t limitPliku;
        QString powod;
    } przypadki[] = {
        {"a file that may not be written", ustawienia, true, RLIM_INFINITY, QStringLiteral("brak uprawnień")},
        {"the file-size limit", ustawienia + komentarz.repeated((6 << 20) / komentarz.size()), false, limitPliku,
         QStringLiteral("plik przekroczyłby dozwolony rozmiar")},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString wspolny = trs::test::newTempDir(QStringLiteral("appdata"));
        const QString dane = folderDanych(wspolny);
        const QString sqlIni = dane + QStringLiteral("sql.ini");
        {
            QFile f(sqlIni);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(p.tresc), p.tresc.size());
        }
        trs::test::ImmutableGuard odblokuj;
        if (p.niezmienny) {
            if (!trs::test::setImmutable(sqlIni, true)) {
                std::printf("%s: skipped, the file system or the rights refuse chattr +i\n", p.opis);
                continue;
            }
            odblokuj.path = sqlIni;
        }

        const Koniec k = uruchomDoKonca(wspolny, {QStringLiteral("TRS_STEROWANIE_LOGOWANIE=anuluj")}, p.limitPliku);
        EXPECT_EQ(k.rodzaj, QProcess::NormalExit);
        EXPECT_EQ(k.status, 0) << k.bledy.toStdString();
        EXPECT_EQ(k.wyjscie.toStdString(), "logowanie\n");
        EXPECT_TRUE(QFileInfo(dane + QStringLiteral("data/TRSDB.GDB")).isFile());
        const QString bledy = QString::fromUtf8(k.bledy);
        const QString ostrzezenie = TDataManager::KomunikatFlagaNiezapisana.arg(
            sqlIni, QStringLiteral("Nie można zapisać pliku %1: %2").arg(sqlIni, p.powod));
        EXPECT_TRUE(bledy.contains(ostrzezenie + u'\n')) << k.bledy.toStdString();
        QFile f(sqlIni);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == p.tresc);
    }
}

// A first start cut while it creates the database, by the file-size limit
// (the engine ends with SIGXFSZ) or killed once the database's file holds
// its first bytes, leaves no database at its name that is not whole. The
// next start removes what the cut one left beside it, creates the database
// and logs in.
TEST(Start, AFirstStartCutWhileItCreatesTheDatabaseLeavesTheNextStartToMakeItAndLogIn)
{
    const struct
    {
        const char *opis;
        rlim_t limitPliku; // else killed
    } przypadki[] = {
        {"the file-size limit", 64 << 10},
        {"killed", RLIM_INFINITY},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString wspolny = trs::test::newTempDir(QStringLiteral("appdata"));
        const QString dane = folderDanych(wspolny);
        const QString baza = dane + QStringLiteral("data/TRSDB.GDB");
        {
            QProcess program;
            trs::test::ProcessGuard sprzatanie{program};
            ASSERT_TRUE(uruchom(program, wspolny, {}, p.limitPliku));
            if (p.limitPliku == RLIM_INFINITY) {
                // Killed at the first bytes of the database's file, at its name or beside it.
                const auto piszeBaze = [&] {
                    for (const QString &plik : plikiBazy(dane))
                        if (!plik.endsWith(QStringLiteral(" 0")))
                            return true;
                    return false;
                };
                while (program.state() == QProcess::Running && !piszeBaze())
                    program.waitForFinished(1);
                program.kill();
            }
            ASSERT_TRUE(program.waitForFinished(60000));
            EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << program.readAllStandardOutput().toStdString();
            const QStringList pliki = plikiBazy(dane);
            // Cut while the file was made: what is at the name, if anything, is the whole database.
            if (QFileInfo::exists(baza))
                EXPECT_NO_THROW(trs::test::rowsOf(baza, QStringLiteral("SELECT 1 FROM rdb$database"))) << pliki.join(u", ").toStdString();
            else
                EXPECT_EQ(pliki.size(), 1) << pliki.join(u", ").toStdString();
        }

        QProcess program;
        trs::test::ProcessGuard sprzatanie{program};
        ASSERT_TRUE(uruchom(program, wspolny));
        oczekujLogowania(program);
        const QStringList pliki = plikiBazy(dane);
        ASSERT_EQ(pliki.size(), 1) << pliki.join(u", ").toStdString();
        EXPECT_TRUE(pliki.front().startsWith(QStringLiteral("TRSDB.GDB "))) << pliki.front().toStdString();
    }
}

// Two first starts on one data folder: the one that found no database and
// waits for the other's creation to end finds the database made and goes on
// to log in, with no message.
TEST(Start, AFirstStartThatFindsTheDatabaseMadeMeanwhileLogsIn)
{
    const QString wspolny = trs::test::newTempDir(QStringLiteral("appdata"));
    const QString dane = folderDanych(wspolny);
    const QString folder = dane + QStringLiteral("data");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The other first start's turn in the folder.
    const int drugi = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(drugi, 0);
    ASSERT_EQ(::flock(drugi, LOCK_EX), 0);

    QProcess program;
    trs::test::ProcessGuard sprzatanie{program};
    ASSERT_TRUE(uruchom(program, wspolny));
    // It has found no database and waits for its turn.
    const QDeadlineTimer limit(120000);
    const QString baza = folder + QStringLiteral("/TRSDB.GDB");
    while (program.state() == QProcess::Running && !trs::test::lockAwaited(folder) && !QFileInfo::exists(baza)
           && !limit.hasExpired())
        program.waitForFinished(10);
    ASSERT_TRUE(trs::test::lockAwaited(folder)) << program.readAllStandardOutput().toStdString()
                                                << program.readAllStandardError().toStdString();
    trs::test::DatabaseTemplate(QStringLiteral("pusta")).copyTo(baza);
    ::close(drugi);

    oczekujLogowania(program);
}

// Leaves the process, and the program it then runs, without root's right to
// write where the file's mode says no (in the child of a start).
void bezPrawRoota()
{
    for (const int prawo : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        ::prctl(PR_CAPBSET_DROP, prawo, 0, 0, 0);
}

// Whether a process made as bezPrawRoota() says is refused a new entry in `folder`.
bool zapisOdmowiony(const QString &folder)
{
    const pid_t dziecko = trs::test::startChild([folder] {
        bezPrawRoota();
        const pid_t wnuk = ::fork(); // the bounding set counts after exec, as for the program
        if (wnuk == 0) {
            const int nic = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
            ::dup2(nic, STDERR_FILENO);
            ::execl("/bin/mkdir", "mkdir", QFile::encodeName(folder + QStringLiteral("/proba")).constData(),
                    static_cast<char *>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(wnuk, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 1 ? 0 : 1;
    });
    return dziecko > 0 && trs::test::waitChild(dziecko) == 0;
}

// Whether a child can have a disk of its own (a mount namespace).
bool dyskMozliwy(const QString &folder, QString &powod)
{
    const QString proba = folder + QStringLiteral("/proba");
    QDir().mkpath(proba);
    const pid_t dziecko = trs::test::startChild([dysk = trs::test::smallDiskMounter(proba, 16)] { return dysk() ? 0 : 1; });
    const bool mozliwy = dziecko > 0 && trs::test::waitChild(dziecko) == 0;
    QDir(proba).removeRecursively();
    if (!mozliwy)
        powod = QStringLiteral("no disk of the test's own (a mount namespace)");
    return mozliwy;
}

// A first start that cannot create the database, and a login that cannot
// open it, say in Polish what happened to which file (the database's name,
// never a temporary one) and what to do: a data folder the user may not
// write, a full disk at the creation (the creation ends the start with
// status 1), an empty database file after the creation was recorded, and a
// second program on the same database with an engine of its own (the login
// stays open).
TEST(Start, AFailedFirstStartOrLoginSaysInPolishWhatHappenedToWhichFileAndWhatToDo)
{
    enum class Przypadek { FolderBezPrawZapisu, PelnyDysk, PustyPlikPoUtworzeniu, DrugiProgram };
    const struct
    {
        const char *opis;
        Przypadek przypadek;
    } przypadki[] = {
        {"a data folder the user may not write", Przypadek::FolderBezPrawZapisu},
        {"a full disk at the creation", Przypadek::PelnyDysk},
        {"an empty database file after the creation was recorded", Przypadek::PustyPlikPoUtworzeniu},
        {"a second program on the same embedded database", Przypadek::DrugiProgram},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString wspolny = trs::test::newTempDir(QStringLiteral("appdata"));
        const QString dane = folderDanych(wspolny);
        const QString folder = dane + QStringLiteral("data");
        const QString baza = folder + QStringLiteral("/TRSDB.GDB");
        const QString sqlIni = dane + QStringLiteral("sql.ini");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(dane + QStringLiteral("tmp")));

        QProcess program;
        trs::test::ProcessGuard sprzatanie{program};
        QProcess pierwszy;
        trs::test::ProcessGuard sprzataniePierwszego{pierwszy};
        QStringList oczekiwane;
        QStringList srodowisko;
        bool tworzenie = false;
        switch (p.przypadek) {
        case Przypadek::FolderBezPrawZapisu:
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
            if (!zapisOdmowiony(folder)) {
                trs::test::rowNotTried("a folder the user may not write: this user writes where the mode says no");
                continue;
            }
            program.setChildProcessModifier(bezPrawRoota);
            oczekiwane = QStringList{files::reasonOf(EACCES), TDataManager::RadaPrawaZapisu.arg(folder)};
            tworzenie = true;
            break;
        case Przypadek::PelnyDysk: {
            QString powod;
            if (!dyskMozliwy(wspolny, powod)) {
                trs::test::rowNotTried("a full disk: " + powod.toStdString());
                continue;
            }
            program.setChildProcessModifier([dysk = trs::test::smallDiskMounter(folder, 16)] {
                if (!dysk())
                    ::_exit(77);
            });
            oczekiwane = QStringList{files::reasonOf(ENOSPC), TDataManager::RadaMiejsce.arg(folder)};
            // The engine's lock files of its own: in a user namespace (root
            // without CAP_SYS_ADMIN) those of the tests' folder belong to a
            // user it does not know.
            srodowisko << QStringLiteral("FIREBIRD_LOCK=") + wspolny + QStringLiteral("/lock");
            ASSERT_TRUE(QDir().mkpath(wspolny + QStringLiteral("/lock")));
            tworzenie = true;
            break;
        }
        case Przypadek::PustyPlikPoUtworzeniu: {
            TGlobalnyHelper::WriteAllIniFilePath(sqlIni, QStringLiteral("Konfiguracja"), QStringLiteral("pierwsze"), QStringLiteral("0"));
            QFile pusty(baza);
            ASSERT_TRUE(pusty.open(QIODevice::WriteOnly));
            oczekiwane = QStringList{TDataManager::KomunikatUszkodzonaBaza.arg(baza, sqlIni)};
            break;
        }
        case Przypadek::DrugiProgram:
            // The first program logs in (creating the database) and keeps it open.
            ASSERT_TRUE(uruchom(pierwszy, wspolny));
            {
                QByteArray wyjscie;
                ASSERT_TRUE(trs::test::readOutputUntil(pierwszy, wyjscie, "glowne\n"))
                    << wyjscie.toStdString() << pierwszy.readAllStandardError().toStdString();
            }
            oczekiwane = QStringList{TDataManager::KomunikatBazaOtwartaPrzezInnyProgram.arg(baza)};
            break;
        }

        ASSERT_TRUE(uruchom(program, wspolny, srodowisko));
        QByteArray wyjscie;
        trs::test::readOutputUntil(program, wyjscie, [](const QByteArray &o) { return o.contains("komunikat: "); });
        if (tworzenie) {
            const Koniec k = czekajNaKoniec(program);
            wyjscie += k.wyjscie;
            EXPECT_EQ(k.rodzaj, QProcess::NormalExit);
            EXPECT_EQ(k.status, 1) << k.bledy.toStdString();
            EXPECT_FALSE(QFileInfo::exists(baza));
        } else {
            // The message of the login, on the line after "no connection";
            // the login's own warning comes after it.
            trs::test::readOutputUntil(program, wyjscie, [](const QByteArray &o) { return o.count("komunikat: ") >= 2; });
        }
        const QString tekst = QString::fromUtf8(wyjscie);
        const QString poczatek = tworzenie ? QStringLiteral("komunikat: Nie można utworzyć bazy danych %1: ").arg(baza)
                                           : QStringLiteral("komunikat: %1\n").arg(TDataManager::KomunikatBrakPolaczenia);
        EXPECT_TRUE(tekst.startsWith((tworzenie ? QString() : QStringLiteral("logowanie\n")) + poczatek)) << wyjscie.toStdString();
        for (const QString &o : std::as_const(oczekiwane))
            EXPECT_TRUE(tekst.contains(o)) << wyjscie.toStdString() << "\n  lacks: " << o.toStdString();
        EXPECT_FALSE(tekst.contains(QStringLiteral(".tmp"))) << wyjscie.toStdString();
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
}

} // namespace
