// A start of a single-station installation (the engine in the program's own
// process) killed at many moments of the upgrade that brings its database to
// the program's version: on the first start (the new database) and on a
// user's database of an earlier version holding records. Each kill is taken
// at one write, sync, rename or removal of a file in the data folder, in a
// start of its own (trs_test_start, with PunktyZabicia loaded): after it
// the name holds no database (first start), the database as it was, or the
// database at the program's version; the next start brings it to the
// program's version with every record kept, no temporary file or folder
// stays after that start, and the database's creation is recorded.
#include "core/UAppHelper.h"
#include "core/UDataManager.h"
#include "core/UGlobalnyHelper.h"
#include "core/UUstawieniaSql.h"
#include "core/UWersjaBazyHelper.h"

#include "tests/fixtures/ChildLimits.h"
#include "tests/fixtures/CoreDatabase.h"
#include "tests/fixtures/Files.h"
#include "tests/fixtures/Processes.h"
#include "tests/platform/EmulatedFileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <cstdio>
#include <fcntl.h>
#include <set>
#include <tuple>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What one start did.
struct Start
{
    bool zabity = false; // killed at its kill point
    int kod = -1;        // exit status when it was not
    QString wyjscie;
    QString bledy;
    long punkty = -1;    // the kill points it passed, when it ran to its end
};

// Where a start is killed: at its kill point `punkt` (0: never), or at the
// point `poNazwie` after the one that gives the database its name (0: that
// one; -1: never).
struct Zabicie
{
    long punkt = 0;
    long poNazwie = -1;
};

// Starts one start on the data folders below `appdata`, killed as `zabicie`
// says; `dodatkowe` sets more of its environment.
bool rozpocznij(QProcess &p, const QString &appdata, const QString &folderDanych, Zabicie zabicie,
                const QStringList &dodatkowe = {})
{
    return trs::test::startProcess(p, QStringLiteral(TRS_START), {},
                                   QStringList{u"TRASOMAT_COMMON_APPDATA="_s + appdata,
                                               u"LD_PRELOAD="_s + QStringLiteral(TRS_PUNKTY_ZABICIA),
                                               u"TRS_PUNKTY_FOLDER="_s + folderDanych,
                                               u"TRS_PUNKT_ZABICIA="_s + QString::number(zabicie.punkt),
                                               u"TRS_PUNKT_ZABICIA_PO_NAZWIE="_s + QString::number(zabicie.poNazwie)}
                                       + dodatkowe);
}

// What the start `p` did, once it has ended.
Start zakonczony(QProcess &p)
{
    Start s;
    if (!p.waitForFinished(300000)) {
        ADD_FAILURE() << "the start did not end in 300 s";
        return s;
    }
    s.wyjscie = QString::fromUtf8(p.readAllStandardOutput());
    s.bledy = QString::fromUtf8(p.readAllStandardError());
    s.zabity = p.exitStatus() == QProcess::CrashExit;
    s.kod = p.exitCode();
    for (const QString &linia : s.wyjscie.split(u'\n'))
        if (linia.startsWith(u"punkty "_s))
            s.punkty = linia.mid(7).toLong();
    return s;
}

// Runs one start on the data folders below `appdata`, killed as `zabicie` says (by default never).
Start uruchom(const QString &appdata, const QString &folderDanych, Zabicie zabicie = {})
{
    QProcess p;
    trs::test::ProcessGuard sprzatanie{p};
    if (!rozpocznij(p, appdata, folderDanych, zabicie))
        return Start{};
    return zakonczony(p);
}

// The data folder as the system names it (no link on the way).
QString folderDanych()
{
    return QFileInfo(QFileInfo(TAppHelper::DajSciezkeBazyDanych()).absolutePath()).canonicalFilePath();
}

// What the data folder holds but the database (files and folders): what a start left there.
QStringList pozostalosci(const QString &folderDanych)
{
    QStringList pliki = QDir(folderDanych).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    pliki.removeAll(u"TRSDB.GDB"_s);
    return pliki;
}

// The rows of the user's database: users and cars, each named by its number.
constexpr int LiczbaRekordow = 25;

void dodajRekordy(fbdb::Connection &c)
{
    for (int i = 1; i <= LiczbaRekordow; ++i) {
        trs::test::insertRow(c, u"uzytkownik"_s, {{u"uz_login"_s, u"kierowca %1"_s.arg(i)}});
        trs::test::insertRow(c, u"samochod"_s, {{u"sam_nr_rejestracyjny"_s, u"KR %1"_s.arg(i)}});
    }
}

void sprawdzRekordy(const QString &sciezka)
{
    TDataManager baza;
    baza.Polaczenie().open(trs::test::embeddedSettings(sciezka));
    auto &c = baza.Polaczenie();
    EXPECT_EQ(trs::test::scalar(c, u"SELECT COUNT(*) FROM uzytkownik WHERE uz_login STARTING WITH 'kierowca '"_s).toInt(),
              LiczbaRekordow);
    EXPECT_EQ(trs::test::scalar(c, u"SELECT COUNT(*) FROM samochod WHERE sam_nr_rejestracyjny STARTING WITH 'KR '"_s).toInt(),
              LiczbaRekordow);
}

// A database the program made at version `wersja`, with the rows of dodajRekordy, at the data folder's name.
void bazaUzytkownika(int wersja)
{
    TAppHelper::UtworzKatalogiDanych();
    TGlobalnyHelper::WriteAllIniFilePath(TAppHelper::DajSciezkeUstawienSql(), u"Konfiguracja"_s, u"pierwsze"_s, u"0"_s);
    const QString sciezka = TAppHelper::DajSciezkeBazyDanych();
    trs::test::DatabaseTemplate(u"pusta"_s).copyTo(sciezka);
    TDataManager baza;
    baza.Polaczenie().open(trs::test::embeddedSettings(sciezka));
    TWersjaBazyHelper().DoWersji(&baza, wersja);
    dodajRekordy(baza.Polaczenie());
}

// The version the database at `sciezka` holds.
int wersja(const QString &sciezka)
{
    TDataManager baza;
    baza.Polaczenie().open(trs::test::embeddedSettings(sciezka));
    return TWersjaBazyHelper::OdczytajWersje(&baza);
}

// Copies the folder `z` with all it holds into the folder `do_` (made).
bool kopiujFolder(const QString &z, const QString &do_)
{
    if (!QDir().mkpath(do_))
        return false;
    for (const QFileInfo &f : QDir(z).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString cel = do_ + u'/' + f.fileName();
        if (f.isDir() ? !kopiujFolder(f.filePath(), cel) : !QFile::copy(f.filePath(), cel))
            return false;
    }
    return true;
}

// One kind of start that the kills cut.
struct Przypadek
{
    const char *nazwa;
    // Makes the data folders below the appdata folder (current in this process) as they are before the start.
    void (*przygotuj)();
    // Checks the database at `sciezka` after the start that ran through; the database whole.
    void (*sprawdz)(const QString &sciezka);
    // The version the name holds before the start; 0: no file (a first start).
    int wersjaPrzed;
};

const Przypadek Przypadki[] = {
    {"PierwszyStart", [] {}, [](const QString &) {}, 0},
    {"Wersja20", [] { bazaUzytkownika(20); }, sprawdzRekordy, 20},
    {"Wersja21", [] { bazaUzytkownika(21); }, sprawdzRekordy, 21},
};

// The kill points of a start that passes `wszystkie`: the first and the
// last ones one by one (the original's attach, the copy; the copy's sync,
// its rename, the attach of the name), and about `ile` more spread evenly
// over the upgrade between.
std::set<long> punktyZabicia(long wszystkie, long ile)
{
    std::set<long> punkty;
    for (long p = 1; p <= std::min(wszystkie, 8L); ++p) {
        punkty.insert(p);
        punkty.insert(std::max(1L, wszystkie + 1 - p));
    }
    for (long i = 1; i <= ile; ++i)
        punkty.insert(std::max(1L, wszystkie * i / ile));
    return punkty;
}

// The kill points are dealt out to this many rows of each kind of start, in
// turn (the first to row 0, the second to row 1, ...), so that each row is
// a short run of its own and the rows run side by side.
constexpr int LiczbaCzesci = 12;

// The moments around the database's name given, counted from it, which the
// kills above hit only by chance (the engine's writes make the count vary):
// the rename itself (the whole database in its draft) and the draft's
// removal right after it (the database at its name, its draft folder still
// there). The last rows of each kind, which the points above leave the
// fewest, take one each: the last row the first moment, and so on.
constexpr long PoNazwie[] = {0, 1};

using Wiersz = std::tuple<int, int>; // the kind of start (Przypadki), the row's share of the points

class ZabitaAktualizacja : public ::testing::TestWithParam<Wiersz>
{
};

TEST_P(ZabitaAktualizacja, AStartKilledAtAnyMomentOfTheUpgradeLeavesADatabaseTheNextStartBringsUpWithEveryRecord)
{
    const Przypadek &p = Przypadki[std::get<0>(GetParam())];
    const int czesc = std::get<1>(GetParam());
    // TRS_PUNKTY_ZABICIA_ILE spreads more kills over the upgrade, for a longer run by hand.
    const long ile = qEnvironmentVariableIntValue("TRS_PUNKTY_ZABICIA_ILE") > 0
                         ? qEnvironmentVariableIntValue("TRS_PUNKTY_ZABICIA_ILE")
                         : 20;

    // The data folders as they are before the start, made once; each start gets a copy.
    const QString wzor = trs::test::newTempDir(u"wzor"_s);
    qputenv("TRASOMAT_COMMON_APPDATA", wzor.toUtf8());
    p.przygotuj();
    TAppHelper::UtworzKatalogiDanych();
    const auto przygotujFolder = [&] {
        const QString appdata = trs::test::newTempDir(u"appdata"_s);
        if (!kopiujFolder(wzor, appdata))
            ADD_FAILURE() << "cannot copy the data folders";
        qputenv("TRASOMAT_COMMON_APPDATA", appdata.toUtf8());
        return appdata;
    };

    // A start that runs through: how many kill points it passes.
    long wszystkie = 0;
    {
        const QString appdata = przygotujFolder();
        const Start s = uruchom(appdata, folderDanych());
        ASSERT_EQ(s.kod, 0) << s.bledy.toStdString();
        ASSERT_GT(s.punkty, 0) << s.wyjscie.toStdString();
        wszystkie = s.punkty;
    }
    std::vector<Zabicie> zabicia;
    int ktory = 0;
    for (const long punkt : punktyZabicia(wszystkie, ile))
        if (ktory++ % LiczbaCzesci == czesc)
            zabicia.push_back({.punkt = punkt});
    if (const int k = LiczbaCzesci - 1 - czesc; k < int(std::size(PoNazwie)))
        zabicia.push_back({.poNazwie = PoNazwie[k]});
    ASSERT_FALSE(zabicia.empty()) << "the upgrade passes only " << wszystkie << " kill points";

    int zabite = 0;
    for (const Zabicie &zabicie : zabicia) {
        SCOPED_TRACE(zabicie.poNazwie >= 0
                         ? u"killed at point %1 after the database's name was given"_s.arg(zabicie.poNazwie).toStdString()
                         : u"killed at point %1 of %2"_s.arg(zabicie.punkt).arg(wszystkie).toStdString());
        const QString appdata = przygotujFolder();
        const QString sciezka = TAppHelper::DajSciezkeBazyDanych();
        const QString dane = folderDanych();
        const Start cieta = uruchom(appdata, dane, zabicie);
        if (!cieta.zabity) {
            EXPECT_EQ(cieta.kod, 0) << cieta.bledy.toStdString();
            continue;
        }
        ++zabite;
        // At the name: nothing (a first start), or a whole database as
        // it was before the start or at the program's version.
        if (QFileInfo::exists(sciezka)) {
            int w = -1;
            EXPECT_NO_THROW(w = wersja(sciezka));
            EXPECT_TRUE(w == TWersjaBazyHelper::WersjaProgramu || (w == p.wersjaPrzed && w > 0)) << "version " << w;
        } else {
            EXPECT_EQ(p.wersjaPrzed, 0) << "no database at the name";
        }
        // The next start logs in at the program's version.
        const Start nastepna = uruchom(appdata, dane);
        const bool zalogowana =
            nastepna.kod == 0 && nastepna.wyjscie.startsWith(u"wersja %1\n"_s.arg(TWersjaBazyHelper::WersjaProgramu));
        EXPECT_TRUE(zalogowana) << nastepna.wyjscie.toStdString() << nastepna.bledy.toStdString();
        if (!zalogowana)
            continue;
        EXPECT_EQ(wersja(sciezka), TWersjaBazyHelper::WersjaProgramu);
        p.sprawdz(sciezka);
        EXPECT_EQ(pozostalosci(dane), QStringList());
        // The database's creation recorded, also when the first start was cut after its database took its name.
        EXPECT_EQ(TUstawieniaSql().Pierwsze, u"0"_s);
    }
    EXPECT_GT(zabite, 0);
}

INSTANTIATE_TEST_SUITE_P(Zabicia, ZabitaAktualizacja,
                         ::testing::Combine(::testing::Range(0, int(std::size(Przypadki))), ::testing::Range(0, LiczbaCzesci)),
                         [](const ::testing::TestParamInfo<Wiersz> &i) {
                             return std::string(Przypadki[std::get<0>(i.param)].nazwa) + "_"
                                    + std::to_string(std::get<1>(i.param));
                         });

// Two starts find the user's database at version 20, and the second is
// held while the first upgrades it; then a row is written into the upgraded
// database, and the second goes on. It leaves the upgraded database as it
// stands, the row in it, and renames nothing over it. Each row holds the
// second at another moment:
// - it gave up waiting for the folder's turn (the first one's copy and
//   upgrade took longer) and opened the file just before the first renamed
//   its copy over the name, and gets the file's lock only once the first has
//   let it go, on the old file, no longer the name's: it takes the name's
//   file, which it finds up to date without copying it;
// - it read the version before the first took the turn, and then has its
//   turn at once: the version read again in its turn finds it up to date,
//   and nothing is copied;
// - the database is brought up to date in the file itself (a server, an
//   older program) while it is held at its lock of the file, after it read
//   the version again: the copy of the file it locks, up to date, is dropped.
struct DrugiStart
{
    const char *opis;
    QStringList srodowisko;              // where it is held
    std::vector<const char *> zakazane;  // what it must not do in the data folder
    bool wMiejscu = false;               // the database upgraded in place, not by a first start
};

TEST(DwaStarty, AStartHeldWhileAnotherUpgradedTheDatabaseLeavesTheUpgradedDatabaseAsItStands)
{
    const DrugiStart przypadki[] = {
        {"held at the lock of the file it opened, its turn given up",
         {u"TRS_KOLEJKA_ZAJETA=1"_s, u"TRS_WSTRZYMAJ_PRZED=plik 1"_s},
         {" copy_file_range", " write", " rename", " link", " unlink"}},
        // The start's look for leftovers locks the folder first, the upgrade's turn second.
        {"held before its turn, after it read the version",
         {u"TRS_WSTRZYMAJ_PRZED=folder 2"_s},
         {" copy_file_range", " rename", " link"}},
        {"held at its lock of the file while the file itself is upgraded",
         {u"TRS_WSTRZYMAJ_PRZED=plik 1"_s},
         {" rename", " link"},
         true},
    };
    for (const DrugiStart &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString appdata = trs::test::newTempDir(u"appdata"_s);
        qputenv("TRASOMAT_COMMON_APPDATA", appdata.toUtf8());
        bazaUzytkownika(20);
        const QString sciezka = TAppHelper::DajSciezkeBazyDanych();
        const QString dane = folderDanych();
        const QString dziennik = trs::test::newTempDir(u"dziennik"_s) + u"/punkty"_s;

        QProcess druga;
        trs::test::ProcessGuard sprzatanie{druga};
        ASSERT_TRUE(rozpocznij(druga, appdata, dane, {}, p.srodowisko + QStringList{u"TRS_PUNKTY_DZIENNIK="_s + dziennik}));
        QByteArray wstrzymana;
        ASSERT_TRUE(trs::test::readOutputUntil(druga, wstrzymana, [](const QByteArray &o) { return o.contains("wstrzymany "); },
                                               120000))
            << wstrzymana.toStdString() << druga.readAllStandardError().toStdString();
        // Meanwhile the first start (or an upgrade in the file itself)
        // brings the database up to date, and a row is written into it.
        if (p.wMiejscu) {
            TDataManager baza;
            baza.Polaczenie().open(trs::test::embeddedSettings(sciezka));
            TWersjaBazyHelper().SprawdzWersjeBazy(&baza);
        } else {
            const Start pierwsza = uruchom(appdata, dane);
            ASSERT_EQ(pierwsza.kod, 0) << pierwsza.bledy.toStdString();
            ASSERT_TRUE(pierwsza.wyjscie.startsWith(u"wersja %1\n"_s.arg(TWersjaBazyHelper::WersjaProgramu)));
        }
        struct stat uaktualniona{};
        ASSERT_EQ(::stat(QFile::encodeName(sciezka).constData(), &uaktualniona), 0);
        {
            TDataManager baza;
            baza.Polaczenie().open(trs::test::embeddedSettings(sciezka));
            trs::test::insertRow(baza.Polaczenie(), u"uzytkownik"_s, {{u"uz_login"_s, u"po aktualizacji"_s}});
        }

        druga.write("\n");
        ASSERT_TRUE(druga.waitForBytesWritten(30000));
        const Start s = zakonczony(druga);
        EXPECT_EQ(s.kod, 0) << s.bledy.toStdString();
        EXPECT_TRUE(s.wyjscie.startsWith(u"wersja %1\n"_s.arg(TWersjaBazyHelper::WersjaProgramu))) << s.wyjscie.toStdString();

        struct stat po{};
        ASSERT_EQ(::stat(QFile::encodeName(sciezka).constData(), &po), 0);
        EXPECT_EQ(po.st_ino, uaktualniona.st_ino) << "another file took the name";
        {
            TDataManager baza;
            baza.Polaczenie().open(trs::test::embeddedSettings(sciezka));
            EXPECT_EQ(
                trs::test::scalar(baza.Polaczenie(), u"SELECT COUNT(*) FROM uzytkownik WHERE uz_login = 'po aktualizacji'"_s).toInt(), 1);
        }
        sprawdzRekordy(sciezka);
        QFile punkty(dziennik);
        ASSERT_TRUE(punkty.open(QIODevice::ReadOnly));
        for (const QByteArray &linia : punkty.readAll().split('\n'))
            for (const char *zakazane : p.zakazane)
                EXPECT_FALSE(linia.endsWith(zakazane)) << linia.toStdString();
        EXPECT_EQ(pozostalosci(dane), QStringList());
    }
}

// Runs one start as uruchom() does, from a forked child that must not use
// Qt's processes: fork and exec, its output into files of the test's.
// Answers its exit status as waitpid() gives it.
int uruchomZDziecka(const QString &appdata, QByteArray &wyjscie, QByteArray &bledy)
{
    const QString folder = trs::test::newTempDir(u"start"_s);
    const QByteArray out = QFile::encodeName(folder + u"/out"_s);
    const QByteArray err = QFile::encodeName(folder + u"/err"_s);
    const QByteArray program = QByteArrayLiteral(TRS_START);
    const QByteArray zmienna = "TRASOMAT_COMMON_APPDATA=" + QFile::encodeName(appdata);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int o = ::open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0)
            std::_Exit(126);
        ::putenv(const_cast<char *>(zmienna.constData()));
        char *const argv[] = {const_cast<char *>(program.constData()), nullptr};
        ::execv(program.constData(), argv);
        std::_Exit(127);
    }
    const int status = trs::test::waitChild(pid);
    QFile o(QFile::decodeName(out)), e(QFile::decodeName(err));
    if (o.open(QIODevice::ReadOnly))
        wyjscie = o.readAll();
    if (e.open(QIODevice::ReadOnly))
        bledy = e.readAll();
    return status;
}

// A user's database at version 20 on a full disk of its own: the start
// cannot copy it, says so in Polish (the file, the room to make), and the
// database stays as it was (its version, every record), with no copy left
// beside it. Once room is made, the
// next start brings it to the program's version.
TEST(PrzerwanaAktualizacja, AFullDiskLeavesTheUserDatabaseAsItWasAndSaysWhatToDo)
{
    const QString appdata = trs::test::newTempDir(u"appdata"_s);
    qputenv("TRASOMAT_COMMON_APPDATA", appdata.toUtf8());
    bazaUzytkownika(20);
    const QString sciezka = TAppHelper::DajSciezkeBazyDanych();
    const QString dane = QFileInfo(sciezka).absolutePath();
    const qint64 rozmiar = QFileInfo(sciezka).size();
    ASSERT_GT(rozmiar, 0);
    const QString kopiaPoza = trs::test::newTempDir(u"przed"_s) + u"/TRSDB.GDB"_s;
    ASSERT_TRUE(QFile::copy(sciezka, kopiaPoza));
    const QString poPelnym = trs::test::newTempDir(u"po"_s) + u"/TRSDB.GDB"_s;

    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t dziecko = trs::test::startChild([&] {
        // The data folder on a disk of its own, with room for the database, its copy and its growth.
        const long strony = 2 * rozmiar / ::sysconf(_SC_PAGESIZE) + 1024;
        const QString dlaczego = trs::test::mountSmallDisk(dane, static_cast<int>(strony));
        if (!dlaczego.isEmpty()) {
            std::fprintf(stderr, "no disk of the test's own (mount namespace): %s\n", dlaczego.toUtf8().constData());
            return trs::test::ChildSkips;
        }
        if (!QFile::copy(kopiaPoza, sciezka))
            return 2;
        const QString wypelnienie = trs::test::fillDisk(dane);
        QByteArray wyjscie, bledy;
        int status = uruchomZDziecka(appdata, wyjscie, bledy);
        const QString tekst = QString::fromUtf8(bledy);
        const bool powiedziane = tekst.contains(sciezka) && tekst.contains(u"brak miejsca na dysku"_s) &&
                                 tekst.contains(u"Zwolnij na dysku"_s) && tekst.contains(u"pozostała bez zmian"_s);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 1 || !powiedziane) {
            std::fprintf(stderr, "the start on a full disk: status %d\n%s%s\n", status, wyjscie.constData(), bledy.constData());
            return 3;
        }
        // What the name holds is checked by the test, outside the disk.
        if (!QFile::copy(sciezka, poPelnym))
            return 4;
        const QStringList pliki = QDir(dane).entryList(QDir::Files);
        if (pliki.size() != 2 || !pliki.contains(u"TRSDB.GDB"_s) || !pliki.contains(u"fill"_s)) {
            std::fprintf(stderr, "left on the disk: %s\n", pliki.join(u' ').toUtf8().constData());
            return 5;
        }
        // Room made: the next start upgrades it.
        QFile::remove(wypelnienie);
        status = uruchomZDziecka(appdata, wyjscie, bledy);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0
            || !wyjscie.startsWith(u"wersja %1\n"_s.arg(TWersjaBazyHelper::WersjaProgramu).toUtf8())) {
            std::fprintf(stderr, "the start after room was made: status %d\n%s%s\n", status, wyjscie.constData(), bledy.constData());
            return 6;
        }
        return QDir(dane).entryList(QDir::Files) == QStringList{u"TRSDB.GDB"_s} ? 0 : 7;
    });
    if (trs::test::childSkipped(dziecko))
        GTEST_SKIP() << "no disk of the test's own (mount namespace)";
    // The database the full disk left: as it was, every record in it.
    ASSERT_TRUE(QFileInfo::exists(poPelnym));
    EXPECT_EQ(wersja(poPelnym), 20);
    sprawdzRekordy(poPelnym);
}

} // namespace
