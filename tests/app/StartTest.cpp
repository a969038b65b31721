#include "core/UGlobalnyHelper.h"
#include "core/UDataManager.h"
#include "core/UOknoStartowe.h"
#include "core/UWersjaBazyHelper.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/CoreDatabase.h"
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
#include <functional>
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
#include <sys/sendfile.h>
#include <unistd.h>

// The real program (TRS_PROGRAM) at its start, driven by the library
// TRS_STEROWANIE loaded into it (tests/driver), which prints and closes any
// message box.

using namespace Qt::StringLiterals;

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

// Leaves the process, and the program it then runs, with `limit` bytes as
// the largest file it may write (RLIMIT_FSIZE), and no core file.
std::function<void()> limitPliku(rlim_t limit)
{
    return [limit] {
        const rlimit plik{limit, limit};
        const rlimit rdzen{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &plik);
        ::setrlimit(RLIMIT_CORE, &rdzen);
    };
}

// Starts the program on the data folders below `wspolny`, driven by the
// library; `limit`, when given, is the largest file its process may write
// (limitPliku).
bool uruchom(QProcess &program, const QString &wspolny, const QStringList &srodowisko = {}, rlim_t limit = RLIM_INFINITY)
{
    if (limit != RLIM_INFINITY)
        program.setChildProcessModifier(limitPliku(limit));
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

// A first start cut while it creates the database, killed once the
// database's file holds its first bytes, or stopped there by the file-size
// limit (the engine's write fails), leaves no database at its name that is
// not whole. The next start removes what the cut one left beside it, creates
// the database and logs in.
TEST(Start, AFirstStartCutWhileItCreatesTheDatabaseLeavesTheNextStartToMakeItAndLogIn)
{
    const struct
    {
        const char *opis;
        rlim_t limitPliku; // else killed
    } przypadki[] = {
        {"the file-size limit", 1 << 20},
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
            // The limit fails the engine's write, and the start says so.
            EXPECT_EQ(program.exitStatus(), p.limitPliku == RLIM_INFINITY ? QProcess::CrashExit : QProcess::NormalExit)
                << program.readAllStandardOutput().toStdString();
            const QStringList pliki = plikiBazy(dane);
            // Cut while the file was made: what is at the name, if anything, is the whole database.
            // Killed, it leaves its draft; stopped, it removes it.
            if (QFileInfo::exists(baza))
                EXPECT_NO_THROW(trs::test::rowsOf(baza, QStringLiteral("SELECT 1 FROM rdb$database"))) << pliki.join(u", ").toStdString();
            else
                EXPECT_EQ(pliki.size(), p.limitPliku == RLIM_INFINITY ? 1 : 0) << pliki.join(u", ").toStdString();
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
// write where the file's mode says no (in the child of a start), nor to give
// files to another user: the engine would give its lock files to its own
// user and could then not open them again.
void bezPrawRoota()
{
    for (const int prawo : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_CHOWN})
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

// A database at version 20 as an earlier program left it, holding trips:
// without the list indexes of later versions, which its upgrade makes over
// its rows, so that the file grows.
trs::test::DatabaseTemplate &wersja20()
{
    static trs::test::DatabaseTemplate t(QStringLiteral("wersja20"), [](fbdb::Connection &c) {
        TDataManager baza;
        baza.Polaczenie().open(c.settings());
        TWersjaBazyHelper().DoWersji(&baza, 20);
        const int pojazd = trs::test::insertRow(baza.Polaczenie(), QStringLiteral("samochod"));
        const int pracownik = trs::test::insertRow(baza.Polaczenie(), QStringLiteral("pracownik"));
        for (const QString &sql :
             {u"DROP INDEX IDX_KM_FIRMA_DATA"_s, u"DROP INDEX IDX_KM_FIRMA_OKRES"_s, u"DROP INDEX IDX_KM_POJAZD_OKRES"_s,
              u"ALTER TABLE kilometrowka DROP CONSTRAINT FK_KM_POJAZD"_s, u"ALTER TABLE kilometrowka DROP CONSTRAINT FK_KM_PRACOWNIK"_s,
              u"INSERT INTO kilometrowka (km_firma_id, km_pracownik_id, km_pojazd_id, km_data_wyjazdu, km_trasa_id,"
              " km_okres_id, km_trasa_skad, km_trasa_dokad, km_trasa_opis, km_trasa_key, km_cel_wyjazdu_id,"
              " km_cel_wyjazdu_opis, km_cel_wyjazdu_key, km_trasa_kilometry, km_trasa_stawka, km_trasa_wartosc,"
              " km_notatka, km_data_utworzenia, km_data_modyfikacji, km_utworzyl, km_modyfikowal, km_znacznik,"
              " km_trasa_licznik_start, km_trasa_licznik_stop)"
              " WITH RECURSIVE n AS (SELECT 0 AS i FROM rdb$database UNION ALL SELECT i + 1 FROM n WHERE i < 199)"
              " SELECT 0, %1, %2, DATEADD(a.i * 100 + b.i MINUTE TO TIMESTAMP '2017-01-01 00:00:00'), 0, 0, 'Kraków',"
              " 'Tarnów', 'trasa', '', 0, 'cel', '', 80, 1, 80, '', CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 'Admin',"
              " 'Admin', 0, 0, 0 FROM n a CROSS JOIN n b WHERE b.i < 100"_s.arg(pracownik).arg(pojazd)}) {
            fbdb::Transaction tr(baza.Polaczenie());
            fbdb::Statement(baza.Polaczenie(), sql).execute(tr);
            tr.commit();
        }
    });
    return t;
}

// The child's part of a start between fork and exec, where nothing may
// allocate: a disk of its own of `strony` pages on `folder`, holding a copy
// of the file `z` at `do_` (no copy when `z` is empty).
std::function<void()> dyskZPlikiem(const QString &folder, int strony, const QString &z = {}, const QString &do_ = {})
{
    return [dysk = trs::test::smallDiskMounter(folder, strony), z = QFile::encodeName(z), do_ = QFile::encodeName(do_)] {
        if (!dysk())
            ::_exit(77);
        if (z.isEmpty())
            return;
        const int zrodlo = ::open(z.constData(), O_RDONLY | O_CLOEXEC);
        const int cel = ::open(do_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (zrodlo < 0 || cel < 0)
            ::_exit(78);
        // No buffer: the child may run on a small stack of its own.
        for (ssize_t n; (n = ::sendfile(cel, zrodlo, nullptr, 1 << 20)) != 0;)
            if (n < 0)
                ::_exit(78);
        ::close(zrodlo);
        ::close(cel);
    };
}

// Sets the version the database at `sciezka` holds, as a program of that version left it.
void ustawWersje(const QString &sciezka, int wersja)
{
    fbdb::Connection c;
    c.open(trs::test::embeddedSettings(sciezka));
    fbdb::Transaction tr(c);
    fbdb::Statement(c, QStringLiteral("UPDATE wersjabazy SET wer_numer_aktualny = %1").arg(wersja)).execute(tr);
    tr.commit();
}

// A first start that cannot create the database, and a login that cannot
// open or upgrade it, say in Polish what happened to which file (the
// database's name, never a draft's) and what to do. At the first start (its
// failure ends the start with status 1): a data folder the user may not
// write, or that cannot be made in a folder that is not the user's; a full
// disk at the creation or in the middle of the new database's upgrade; the
// engine's lock folder the user may not enter (as another user's engine
// leaves /tmp/firebird); a file-size limit smaller than the database. At the
// login (the dialog stays open): an empty database file after the creation
// was recorded; a second program on the same embedded database; a database
// file the user may read but not write, up to date or older; a file in the
// engine's lock folder the user may not open; a station holding the database for
// others whose server may not open the file; an older database whose upgrade
// cannot copy it beside it (a folder the user may not write, the file-size
// limit), or whose copy fits on the disk but not its growth. The database
// stays as it was.
TEST(Start, AFailedFirstStartOrLoginSaysInPolishWhatHappenedToWhichFileAndWhatToDo)
{
    enum class Przypadek {
        FolderBezPrawZapisu,
        FolderDanychNieDoUtworzenia,
        PelnyDysk,
        BlokadySilnikaPrzyTworzeniu,
        LimitRozmiaruPrzyTworzeniu,
        PustyPlikPoUtworzeniu,
        DrugiProgram,
        PlikTylkoDoOdczytu,
        BlokadySilnikaPrzyLogowaniu,
        SerwerBezDostepu,
        AktualizacjaWFolderzeBezPrawZapisu,
        LimitRozmiaruKopii,
        PelnyDyskPrzyAktualizacji,
    };
    const struct
    {
        const char *opis;
        Przypadek przypadek;
        int strony = 0;  // the pages of a disk of its own; the file-size limit in KiB
        int wersja = 22; // the version of a database there is
    } przypadki[] = {
        {"a data folder the user may not write", Przypadek::FolderBezPrawZapisu},
        {"a data folder that cannot be made in a folder that is not the user's", Przypadek::FolderDanychNieDoUtworzenia},
        {"a full disk at the creation", Przypadek::PelnyDysk, 16},
        {"a full disk in the middle of the new database's upgrade (1 MiB)", Przypadek::PelnyDysk, 256},
        {"a full disk in the middle of the new database's upgrade (1.5 MiB)", Przypadek::PelnyDysk, 384},
        {"the engine's lock folder the user may not enter, at a first start", Przypadek::BlokadySilnikaPrzyTworzeniu},
        {"a file-size limit smaller than the engine's own files", Przypadek::LimitRozmiaruPrzyTworzeniu, 64},
        {"a file-size limit smaller than the new database", Przypadek::LimitRozmiaruPrzyTworzeniu, 1024},
        {"an empty database file after the creation was recorded", Przypadek::PustyPlikPoUtworzeniu},
        {"a second program on the same embedded database", Przypadek::DrugiProgram},
        {"a database file the user may read but not write", Przypadek::PlikTylkoDoOdczytu},
        {"an older database file the user may read but not write", Przypadek::PlikTylkoDoOdczytu, 0, 20},
        {"a file of the engine's lock folder the user may not open, at a login", Przypadek::BlokadySilnikaPrzyLogowaniu, 0, 20},
        {"a station holding the database whose server may not open the file", Przypadek::SerwerBezDostepu},
        {"an upgrade in a data folder the user may not write", Przypadek::AktualizacjaWFolderzeBezPrawZapisu, 0, 20},
        {"a file-size limit smaller than the upgrade's copy", Przypadek::LimitRozmiaruKopii, 0, 20},
        {"a full disk with room for the upgrade's copy but not for its growth", Przypadek::PelnyDyskPrzyAktualizacji, 0, 20},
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
        const bool tworzenie = p.przypadek <= Przypadek::LimitRozmiaruPrzyTworzeniu;
        // A login's database, at its version (the full disk's is copied there by the child).
        const QString wzor = trs::test::newTempDir(QStringLiteral("wzor")) + QStringLiteral("/TRSDB.GDB");
        if (p.przypadek >= Przypadek::PlikTylkoDoOdczytu) {
            TGlobalnyHelper::WriteAllIniFilePath(sqlIni, QStringLiteral("Konfiguracja"), QStringLiteral("pierwsze"), QStringLiteral("0"));
            if (p.przypadek == Przypadek::PelnyDyskPrzyAktualizacji)
                wersja20().copyTo(wzor);
            else
                trs::test::upgradedTemplate().copyTo(wzor);
            if (p.wersja != 22 && p.przypadek != Przypadek::PelnyDyskPrzyAktualizacji)
                ustawWersje(wzor, p.wersja);
            if (p.przypadek != Przypadek::PelnyDyskPrzyAktualizacji) {
                ASSERT_TRUE(QFile::copy(wzor, baza));
            }
        }
        QStringList srodowisko;
        // The engine's lock files of its own: those of the tests' folder are
        // the engine's user's, which a program without root's rights may not
        // open, and in a user namespace (root without CAP_SYS_ADMIN) they
        // belong to a user it does not know.
        const auto wlasneBlokady = [&] {
            srodowisko << QStringLiteral("FIREBIRD_LOCK=") + wspolny + QStringLiteral("/lock");
            return QDir().mkpath(wspolny + QStringLiteral("/lock"));
        };
        // What the system refuses the program: root's rights to write where the mode says no.
        const auto bezPrawZapisu = [&](const QString &gdzie) {
            if (zapisOdmowiony(gdzie))
                return wlasneBlokady();
            trs::test::rowNotTried(std::string(p.opis) + ": this user writes where the mode says no");
            return false;
        };

        // The engine's lock folder, as another user's engine (root's, the
        // server's) leaves /tmp/firebird: the user may not use it.
        const QString blokady = wspolny + QStringLiteral("/blokady");
        QProcess program;
        trs::test::ProcessGuard sprzatanie{program};
        QProcess pierwszy;
        trs::test::ProcessGuard sprzataniePierwszego{pierwszy};
        QStringList oczekiwane;
        switch (p.przypadek) {
        case Przypadek::FolderBezPrawZapisu:
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
            if (!bezPrawZapisu(folder))
                continue;
            program.setChildProcessModifier(bezPrawRoota);
            oczekiwane = QStringList{files::reasonOf(EACCES), TDataManager::RadaPrawaZapisu.arg(folder)};
            break;
        case Przypadek::FolderDanychNieDoUtworzenia: {
            // The program's folder is another's: data/ cannot be made in it.
            ASSERT_TRUE(QDir(folder).removeRecursively());
            const QString nadrzedny = QDir::cleanPath(dane);
            ASSERT_EQ(::chmod(QFile::encodeName(nadrzedny).constData(), 0555), 0);
            if (!bezPrawZapisu(nadrzedny))
                continue;
            program.setChildProcessModifier(bezPrawRoota);
            oczekiwane = QStringList{QStringLiteral("nie można utworzyć folderu %1 (%2)").arg(folder, files::reasonOf(EACCES)),
                                     TDataManager::RadaPrawaZapisu.arg(nadrzedny)};
            break;
        }
        case Przypadek::PelnyDysk:
        case Przypadek::PelnyDyskPrzyAktualizacji: {
            QString powod;
            if (!dyskMozliwy(wspolny, powod)) {
                trs::test::rowNotTried(std::string(p.opis) + ": " + powod.toStdString());
                continue;
            }
            if (p.przypadek == Przypadek::PelnyDysk) {
                program.setChildProcessModifier(dyskZPlikiem(folder, p.strony));
                oczekiwane = QStringList{files::reasonOf(ENOSPC), TDataManager::RadaMiejsce.arg(folder)};
            } else {
                // Room for the database and its copy, and a few pages more.
                const int strony = static_cast<int>(2 * QFileInfo(wzor).size() / ::sysconf(_SC_PAGESIZE)) + 8;
                program.setChildProcessModifier(dyskZPlikiem(folder, strony, wzor, baza));
                oczekiwane = QStringList{QStringLiteral("Nie można zaktualizować bazy danych %1: %2.").arg(baza, files::reasonOf(ENOSPC)),
                                         QStringLiteral("Baza danych pozostała bez zmian."), TDataManager::RadaMiejsce.arg(folder)};
            }
            ASSERT_TRUE(wlasneBlokady());
            break;
        }
        case Przypadek::BlokadySilnikaPrzyTworzeniu:
        case Przypadek::BlokadySilnikaPrzyLogowaniu:
            // The engine names the folder itself (the first start) or its
            // first file there (the login).
            ASSERT_TRUE(QDir().mkpath(blokady));
            if (p.przypadek == Przypadek::BlokadySilnikaPrzyLogowaniu) {
                QFile plik(blokady + QStringLiteral("/fb_init"));
                ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
                ASSERT_TRUE(plik.setPermissions({}));
            } else {
                ASSERT_EQ(::chmod(QFile::encodeName(blokady).constData(), 0), 0);
            }
            // The program's data folder, made read-only for a moment, tells whether this user is refused what a mode says no.
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
            if (!zapisOdmowiony(folder)) {
                ::chmod(QFile::encodeName(blokady).constData(), 0755);
                ::chmod(QFile::encodeName(folder).constData(), 0755);
                trs::test::rowNotTried(std::string(p.opis) + ": this user writes where the mode says no");
                continue;
            }
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
            srodowisko << QStringLiteral("FIREBIRD_LOCK=") + blokady;
            program.setChildProcessModifier(bezPrawRoota);
            oczekiwane = QStringList{fbdb::EngineFolderRefused.arg(blokady, files::reasonOf(EACCES)),
                                     TDataManager::RadaPlikiSilnika(blokady)};
            break;
        case Przypadek::LimitRozmiaruPrzyTworzeniu:
            program.setChildProcessModifier(limitPliku(static_cast<rlim_t>(p.strony) << 10));
            // Below the engine's own files it never starts; else its write of the database fails.
            oczekiwane = QStringList{p.strony < 1024 ? TDataManager::PowodLimitSilnika.arg(p.strony) : files::reasonOf(EFBIG),
                                     TDataManager::RadaLimitRozmiaru};
            break;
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
        case Przypadek::PlikTylkoDoOdczytu:
            // As restored by another user: the file and its folder readable only.
            ASSERT_EQ(::chmod(QFile::encodeName(baza).constData(), 0444), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
            if (!bezPrawZapisu(folder))
                continue;
            program.setChildProcessModifier(bezPrawRoota);
            oczekiwane = QStringList{TDataManager::KomunikatBazaNiedostepna.arg(baza, files::reasonOf(EACCES))};
            break;
        case Przypadek::SerwerBezDostepu: {
            QString powod;
            if (!trs::test::serverAvailable(&powod)) {
                trs::test::rowNotTried(std::string(p.opis) + ": the tests' server: " + powod.toStdString());
                continue;
            }
            const fbdb::ConnectionSettings serwer = trs::test::serverSettings(baza);
            for (const auto &[k, v] : {std::pair{"rodzaj_serwera", QStringLiteral("1")}, {"adres", serwer.host},
                                       {"port", serwer.port}, {"uzytkownik", serwer.user}, {"haslo", serwer.password}})
                TGlobalnyHelper::WriteAllIniFilePath(sqlIni, QStringLiteral("Konfiguracja"), QString::fromLatin1(k), v);
            ASSERT_EQ(::chmod(QFile::encodeName(baza).constData(), 0), 0);
            // The server runs without root's rights, as the tests' user.
            fbdb::Connection proba;
            EXPECT_THROW(proba.open(serwer), fbdb::DatabaseError) << "the tests' server opens a file of mode 0";
            oczekiwane = QStringList{TDataManager::KomunikatSerwerBezDostepu.arg(baza, files::reasonOf(EACCES))};
            break;
        }
        case Przypadek::AktualizacjaWFolderzeBezPrawZapisu:
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
            if (!bezPrawZapisu(folder))
                continue;
            program.setChildProcessModifier(bezPrawRoota);
            oczekiwane = QStringList{QStringLiteral("nie można utworzyć jej kopii obok niej (%1)").arg(files::reasonOf(EACCES)),
                                     QStringLiteral("Baza danych pozostała bez zmian."), TDataManager::RadaPrawaZapisu.arg(folder)};
            break;
        case Przypadek::LimitRozmiaruKopii: {
            // Room for the engine's own files (1 MiB), not for the copy.
            const qint64 rozmiar = QFileInfo(baza).size();
            ASSERT_GT(rozmiar, 5 << 18);
            program.setChildProcessModifier(limitPliku(static_cast<rlim_t>((rozmiar + (1 << 20)) / 2)));
            oczekiwane = QStringList{QStringLiteral("nie udało się zapisać jej kopii obok niej (%1)").arg(files::reasonOf(EFBIG)),
                                     QStringLiteral("Baza danych pozostała bez zmian."), TDataManager::RadaLimitRozmiaru};
            break;
        }
        }

        ASSERT_TRUE(uruchom(program, wspolny, srodowisko));
        QByteArray wyjscie;
        // Until the message, or a login that was not to happen.
        const auto koniecLogowania = [](const QByteArray &o) { return o.count("komunikat: ") >= 2 || o.contains("glowne\n"); };
        trs::test::readOutputUntil(program, wyjscie, [](const QByteArray &o) { return o.contains("komunikat: ") || o.contains("glowne\n"); });
        if (tworzenie) {
            const Koniec k = czekajNaKoniec(program);
            wyjscie += k.wyjscie;
            EXPECT_EQ(k.rodzaj, QProcess::NormalExit);
            EXPECT_EQ(k.status, 1) << k.bledy.toStdString();
            EXPECT_FALSE(QFileInfo::exists(baza));
        } else {
            // The message of the login, on the line after "no connection";
            // the login's own warning comes after it.
            trs::test::readOutputUntil(program, wyjscie, koniecLogowania);
            EXPECT_EQ(program.state(), QProcess::Running) << "the login is left open";
        }
        const QString tekst = QString::fromUtf8(wyjscie);
        const QString poczatek = tworzenie ? QStringLiteral("komunikat: Nie można utworzyć bazy danych %1: ").arg(baza)
                                           : QStringLiteral("komunikat: %1\n").arg(TDataManager::KomunikatBrakPolaczenia);
        EXPECT_TRUE(tekst.startsWith((tworzenie ? QString() : QStringLiteral("logowanie\n")) + poczatek)) << wyjscie.toStdString();
        for (const QString &o : std::as_const(oczekiwane))
            EXPECT_TRUE(tekst.contains(o)) << wyjscie.toStdString() << "\n  lacks: " << o.toStdString();
        EXPECT_FALSE(tekst.contains(QStringLiteral(".tmp"))) << wyjscie.toStdString();
        // Every line in Polish: none of the engine's own words.
        EXPECT_FALSE(tekst.contains(QStringLiteral("I/O error")) || tekst.contains(QStringLiteral("permission")))
            << wyjscie.toStdString();
        if (p.przypadek >= Przypadek::PlikTylkoDoOdczytu && QFileInfo::exists(baza)) {
            // The database as it was.
            ::chmod(QFile::encodeName(baza).constData(), 0644);
            EXPECT_EQ(trs::test::rowsOf(baza, QStringLiteral("SELECT wer_numer_aktualny FROM wersjabazy")).join(u'|').toStdString(),
                      std::to_string(p.wersja));
        }
        // Not the data folder's advice when the folder is not to blame.
        if (p.przypadek == Przypadek::BlokadySilnikaPrzyTworzeniu || p.przypadek == Przypadek::BlokadySilnikaPrzyLogowaniu) {
            EXPECT_FALSE(tekst.contains(folder + QStringLiteral(" i uruchom"))) << wyjscie.toStdString();
        }
        ::chmod(QFile::encodeName(blokady).constData(), 0755);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        ::chmod(QFile::encodeName(dane).constData(), 0755);
    }
}

// The program shows that it works from its first moment: its start window
// and the wait cursor until its first window, and again, painted before the
// work begins (the event loop stands still then), while a first start makes
// the database and while a login upgrades an older one. The cursor is given
// back after the work, also when it failed (a data folder the user may not
// write), before the failure is told. The driver reports what shows when the
// work makes its draft of the database.
TEST(Start, AFirstStartAndAnUpgradeShowTheProgramAtWorkWithTheWaitCursor)
{
    enum class Przypadek { PierwszeUruchomienie, Aktualizacja, NieudaneTworzenie };
    const QString start = QStringLiteral("okno startowe: ") + TOknoStartowe::TekstUruchamiania;
    const QString tworzenie = QStringLiteral("praca: %1 (namalowane), kursor: oczekiwanie").arg(TDataManager::TekstTworzenia);
    const struct
    {
        const char *opis;
        Przypadek przypadek;
        QStringList wiersze; // what the driver prints; a message by its first words
    } przypadki[] = {
        {"a first start", Przypadek::PierwszeUruchomienie,
         {start, tworzenie, QStringLiteral("logowanie"), QStringLiteral("kursor: zwykły")}},
        {"a login that upgrades an older database", Przypadek::Aktualizacja,
         {start, QStringLiteral("logowanie"), QStringLiteral("kursor: zwykły"),
          QStringLiteral("okno startowe: ") + TDataManager::TekstAktualizacji,
          QStringLiteral("praca: %1 (namalowane), kursor: oczekiwanie").arg(TDataManager::TekstAktualizacji),
          QStringLiteral("glowne"), QStringLiteral("kursor: zwykły"), QStringLiteral("gotowe")}},
        {"a first start that fails", Przypadek::NieudaneTworzenie,
         {start, tworzenie, QStringLiteral("komunikat: Nie można utworzyć bazy danych"), QStringLiteral("kursor: zwykły")}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString wspolny = trs::test::newTempDir(QStringLiteral("appdata"));
        const QString dane = folderDanych(wspolny);
        const QString folder = dane + QStringLiteral("data");
        QStringList srodowisko{QStringLiteral("TRS_STEROWANIE_PRACA=1")};
        QProcess program;
        trs::test::ProcessGuard sprzatanie{program};
        switch (p.przypadek) {
        case Przypadek::PierwszeUruchomienie:
            srodowisko << QStringLiteral("TRS_STEROWANIE_LOGOWANIE=anuluj");
            break;
        case Przypadek::Aktualizacja: {
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString baza = folder + QStringLiteral("/TRSDB.GDB");
            trs::test::upgradedTemplate().copyTo(baza);
            ustawWersje(baza, 20);
            TGlobalnyHelper::WriteAllIniFilePath(dane + QStringLiteral("sql.ini"), QStringLiteral("Konfiguracja"),
                                                 QStringLiteral("pierwsze"), QStringLiteral("0"));
            break;
        }
        case Przypadek::NieudaneTworzenie:
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
            if (!zapisOdmowiony(folder)) {
                trs::test::rowNotTried("a first start that fails: this user writes where the mode says no");
                continue;
            }
            program.setChildProcessModifier(bezPrawRoota);
            break;
        }
        ASSERT_TRUE(uruchom(program, wspolny, srodowisko));
        // The login that upgrades goes on to the main window, ended then as by a user's kill.
        const Koniec k = czekajNaKoniec(program, "gotowe\n", p.przypadek == Przypadek::Aktualizacja);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        const QStringList wiersze = QString::fromUtf8(k.wyjscie).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(wiersze.size(), p.wiersze.size()) << k.wyjscie.toStdString() << k.bledy.toStdString();
        for (qsizetype i = 0; i < wiersze.size(); ++i)
            EXPECT_TRUE(wiersze[i].startsWith(p.wiersze[i])) << "line " << i << ": " << wiersze[i].toStdString()
                                                           << "\n  expected: " << p.wiersze[i].toStdString();
    }
}

} // namespace
