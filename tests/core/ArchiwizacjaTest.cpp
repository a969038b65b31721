#include "core/UArchiwizacja.h"
#include "core/UAppHelper.h"
#include "core/UDataManager.h"
#include "core/UGlobalnyHelper.h"
#include "core/UUstawieniaSql.h"

#include "tests/fixtures/CoreDatabase.h"
#include "tests/fixtures/Files.h"
#include "tests/fixtures/DatabaseChecks.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In a child process before its program runs: makes it root of a user namespace of its own where every
// user is itself, with a mount namespace of its own, and mounts an empty disk of its own on `folder`. The
// users' map is written by a helper left outside, where root may write it. The road of root without
// CAP_SYS_ADMIN (a container's default): a mount namespace alone is refused, and one that maps root
// alone would hide the files the engine gives its user (firebird) in the shared lock folder.
bool wlasnaPrzestrzen(const char *folder)
{
    return trs::test::enterNamespaceWhereEveryUserIsItself() && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && ::mount("tmpfs", folder, "tmpfs", 0, nullptr) == 0;
}

struct Wynik
{
    bool ok = false;
    QString komunikat;
    QString przyczyna;
    QStringList led;
};

// Runs one backup to its end, with the event loop turning as in the window.
Wynik archiwizuj(const fbdb::BackupSettings &s, bool pakuj, const QString &nazwa)
{
    TArchiwizator a;
    Wynik w;
    QEventLoop petla;
    QObject::connect(&a, &TArchiwizator::Postep, [&](const QString &t) { w.led << t; });
    QObject::connect(&a, &TArchiwizator::Zakonczono, [&](bool ok, const QString &k, const QString &p) {
        w.ok = ok;
        w.komunikat = k;
        w.przyczyna = p;
        petla.quit();
    });
    QTimer::singleShot(60000, &petla, &QEventLoop::quit);
    EXPECT_TRUE(a.Uruchom(s, pakuj, nazwa));
    EXPECT_FALSE(a.Uruchom(s, pakuj, nazwa)) << "a second run while the first one goes";
    petla.exec();
    return w;
}

// A table with rows (the seeded periods), as the backup must carry it.
const QString WierszeOkresow = QStringLiteral("SELECT * FROM okres ORDER BY okres_id");

class Archiwizacja : public trs::test::UpgradedDatabaseTest
{
protected:
    void SetUp() override
    {
        UpgradedDatabaseTest::SetUp();
        katalog = trs::test::newTempDir(QStringLiteral("kopie"));
        nazwa = TGlobalnyHelper::ZakonczKatalog(katalog) + TAppHelper::GenerujNazwePlikuArchiwizacji();
    }
    // The rows the backups must carry, read before the test closes its connection.
    QStringList wiersze() { return trs::test::rowsOf(baza.Polaczenie(), WierszeOkresow); }
    // The backup (or the zip holding it), restored, has those rows.
    static void oddajeWiersze(const QString &AKopia, const QStringList &AWiersze)
    {
        ASSERT_FALSE(AWiersze.isEmpty());
        QString odtworzona;
        ASSERT_NO_FATAL_FAILURE(odtworzona = trs::test::restoreBackup(AKopia));
        ASSERT_FALSE(odtworzona.isEmpty());
        const QStringList odtworzone = trs::test::rowsOf(odtworzona, WierszeOkresow);
        EXPECT_EQ(odtworzone.size(), AWiersze.size()) << AKopia.toStdString();
        EXPECT_TRUE(odtworzone == AWiersze) << AKopia.toStdString();
    }
    QString katalog;
    QString nazwa;
};

TEST_F(Archiwizacja, LocalDatabaseWithAndWithoutZip)
{
    // The program keeps its own connection open while the backup runs.
    fbdb::BackupSettings s;
    s.source = trs::test::embeddedSettings(baza.Polaczenie().settings().database);
    s.backupFile = nazwa + QStringLiteral(".archiw");
    const QStringList okresy = wiersze();

    Wynik w = archiwizuj(s, false, nazwa);
    ASSERT_TRUE(w.ok) << w.przyczyna.toStdString();
    EXPECT_TRUE(w.komunikat.isEmpty());
    EXPECT_EQ(w.led, QStringList{TArchiwizator::LedArchiwizuje});
    oddajeWiersze(s.backupFile, okresy);

    QFile::remove(s.backupFile);
    w = archiwizuj(s, true, nazwa);
    ASSERT_TRUE(w.ok) << w.przyczyna.toStdString();
    EXPECT_EQ(w.led, QStringList({TArchiwizator::LedArchiwizuje, TArchiwizator::LedKompresuje}));
    // Only the zip remains, and it holds the whole backup.
    EXPECT_EQ(QDir(katalog).entryList(QDir::Files), QStringList{QFileInfo(nazwa).fileName() + QStringLiteral(".zip")});
    oddajeWiersze(nazwa + QStringLiteral(".zip"), okresy);
}

// A zip that cannot be written (its name taken by a folder) fails the run,
// which says where the unpacked backup is, and keeps that backup whole.
TEST_F(Archiwizacja, AZipThatCannotBeWrittenFailsAndKeepsTheBackup)
{
    fbdb::BackupSettings s;
    s.source = trs::test::embeddedSettings(baza.Polaczenie().settings().database);
    s.backupFile = nazwa + QStringLiteral(".archiw");
    ASSERT_TRUE(QDir().mkpath(nazwa + QStringLiteral(".zip")));

    const Wynik w = archiwizuj(s, true, nazwa);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.komunikat, TArchiwizator::BladPakowania.arg(s.backupFile));
    EXPECT_EQ(w.led, QStringList({TArchiwizator::LedArchiwizuje, TArchiwizator::LedKompresuje}));
    EXPECT_TRUE(QFileInfo(nazwa + QStringLiteral(".zip")).isDir());
    oddajeWiersze(s.backupFile, wiersze());
}

// The name of a window's next run: never one it used, nor that of a backup or
// zip already in the folder.
TEST(ArchiwizacjaNazwa, EachRunGetsANameOfItsOwn)
{
    const QString katalog = trs::test::newTempDir(QStringLiteral("nazwy"));
    const QString k = katalog + u'/';
    const QDateTime teraz(QDate(2026, 12, 13), QTime(2, 30, 5));
    const QString stempel = k + QStringLiteral("20261213_023005");
    QFile(k + QStringLiteral("20261213_010000.zip")).open(QIODevice::WriteOnly);
    QFile(stempel + QStringLiteral(".archiw")).open(QIODevice::WriteOnly);
    QFile(stempel + QStringLiteral("_2.zip")).open(QIODevice::WriteOnly);
    struct Przypadek
    {
        const char *proponowana;
        QStringList uzyte;
        QString wynik;
    };
    const Przypadek przypadki[] = {
        {"20261213_020000", {}, k + QStringLiteral("20261213_020000")},                   // free: as proposed
        {"20261213_020000", {k + QStringLiteral("20261213_020000")}, stempel + QStringLiteral("_3")}, // used by the window
        {"20261213_010000", {}, stempel + QStringLiteral("_3")},                          // its zip is there
        {"20261213_023005", {}, stempel + QStringLiteral("_3")},                          // stamp and "_2" are taken
    };
    for (const Przypadek &p : przypadki)
        EXPECT_EQ(TArchiwizator::WolnaNazwa(k + QString::fromLatin1(p.proponowana), katalog, p.uzyte, teraz), p.wynik)
            << p.proponowana;
    QFile::remove(stempel + QStringLiteral(".archiw"));
    EXPECT_EQ(TArchiwizator::WolnaNazwa(k + QStringLiteral("20261213_010000"), katalog, {}, teraz), stempel);
}

TEST_F(Archiwizacja, AFailedBackupIsReportedAndNothingIsZipped)
{
    fbdb::BackupSettings s;
    s.source = trs::test::embeddedSettings(baza.Polaczenie().settings().database);
    const QString zla = QStringLiteral("/nie/ma/takiego/katalogu/kopia");
    s.backupFile = zla + QStringLiteral(".archiw");
    const Wynik w = archiwizuj(s, true, zla);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.komunikat, TArchiwizator::BladArchiwum);
    EXPECT_FALSE(w.przyczyna.isEmpty());
    EXPECT_FALSE(w.led.contains(TArchiwizator::LedKompresuje));
}

TEST_F(Archiwizacja, ThroughTheServerWithTheSettingsOfSqlIni)
{
    TRS_REQUIRE_SERVER();
    const QString plik = baza.Polaczenie().settings().database;
    const QStringList okresy = wiersze();
    baza.Polaczenie().close();
    const auto serwer = trs::test::serverSettings(plik);
    qputenv("TRASOMAT_COMMON_APPDATA", trs::test::newTempDir(QStringLiteral("appdata")).toUtf8());
    TAppHelper::UtworzKatalogiDanych();
    const QString ini = TAppHelper::DajSciezkeUstawienSql();
    for (const auto &[k, v] : {std::pair{"rodzaj_serwera", QStringLiteral("2")}, {"adres", serwer.host},
                               {"port", serwer.port}, {"uzytkownik", serwer.user}, {"haslo", serwer.password}})
        TGlobalnyHelper::WriteAllIniFilePath(ini, QStringLiteral("Konfiguracja"), QString::fromLatin1(k), v);

    fbdb::BackupSettings s = TArchiwizator::UstawieniaKopii(TUstawieniaSql(), nazwa + QStringLiteral(".archiw"));
    EXPECT_EQ(s.source.port, serwer.port);
    s.source.database = plik; // the test's database in place of the data folder's
    const Wynik w = archiwizuj(s, true, nazwa);
    ASSERT_TRUE(w.ok) << w.przyczyna.toStdString();
    EXPECT_TRUE(w.komunikat.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(nazwa + QStringLiteral(".archiw")));
    oddajeWiersze(nazwa + QStringLiteral(".zip"), okresy);
}

// A server writes the backup on its own disk. Where this station cannot
// reach that folder, the run still succeeds on the service's word, names
// the server's file and packs nothing. The test runs its station part in a
// process of its own that sees an empty folder in place of the server's (a
// private mount namespace); the file is then checked where the server wrote it.
TEST_F(Archiwizacja, ThroughAServerThatWritesWhereThisStationCannotSee)
{
    TRS_REQUIRE_SERVER();
    if (qEnvironmentVariableIsSet("TRS_KOPIA_NAZWA")) { // the station, in its own namespace
        const QString nazwaStacji = qEnvironmentVariable("TRS_KOPIA_NAZWA");
        fbdb::BackupSettings s;
        s.source = trs::test::serverSettings(qEnvironmentVariable("TRS_KOPIA_BAZA"));
        s.backupFile = nazwaStacji + QStringLiteral(".archiw");
        const Wynik w = archiwizuj(s, true, nazwaStacji);
        ASSERT_TRUE(w.ok) << w.przyczyna.toStdString();
        EXPECT_EQ(w.komunikat, TArchiwizator::KopiaNaSerwerze.arg(s.backupFile) + TArchiwizator::BezPakowania);
        EXPECT_EQ(w.led, QStringList{TArchiwizator::LedArchiwizuje});
        EXPECT_FALSE(QFileInfo::exists(s.backupFile)) << "the folder was to be out of this station's reach";
        return;
    }
    const QString plik = baza.Polaczenie().settings().database;
    const QStringList okresy = wiersze();
    baza.Polaczenie().close();
    // Root makes the mount namespace alone, or, where it may not (without CAP_SYS_ADMIN, as in a container),
    // in a user namespace where every user is itself; any other user as root of a user namespace of its own.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString filtr = QStringLiteral("--gtest_filter=Archiwizacja.ThroughAServerThatWritesWhereThisStationCannotSee");
    const QByteArray folder = QFile::encodeName(katalog);
    QString wyjscie;
    for (const int droga : {0, 1, 2}) {
        if ((droga < 2) != (::geteuid() == 0))
            continue;
        QProcess stacja;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TRS_KOPIA_NAZWA"), nazwa);
        env.insert(QStringLiteral("TRS_KOPIA_BAZA"), plik);
        stacja.setProcessEnvironment(env);
        stacja.setProcessChannelMode(QProcess::MergedChannels);
        if (droga == 1) {
            stacja.setChildProcessModifier([&folder] {
                if (!wlasnaPrzestrzen(folder.constData())) {
                    std::fprintf(stderr, "no user namespace where every user is itself\n");
                    ::_exit(1);
                }
                std::printf("przestrzen-gotowa\n");
                std::fflush(stdout);
            });
            stacja.start(program, {filtr});
        } else {
            QStringList argumenty;
            if (droga == 2)
                argumenty << QStringLiteral("--user") << QStringLiteral("--map-root-user");
            argumenty << QStringLiteral("--mount") << QStringLiteral("--propagation") << QStringLiteral("private")
                      << QStringLiteral("sh") << QStringLiteral("-c")
                      << QStringLiteral("mount -t tmpfs tmpfs \"$0\" && echo przestrzen-gotowa && exec \"$@\"")
                      << katalog << program << filtr;
            stacja.start(QStringLiteral("unshare"), argumenty);
        }
        ASSERT_TRUE(stacja.waitForFinished(180000));
        wyjscie += QString::fromLocal8Bit(stacja.readAll());
        if (wyjscie.contains(QStringLiteral("przestrzen-gotowa"))) {
            EXPECT_EQ(stacja.exitCode(), 0) << wyjscie.toStdString();
            break;
        }
    }
    if (!wyjscie.contains(QStringLiteral("przestrzen-gotowa")))
        GTEST_SKIP() << "no private mount namespace here: " << wyjscie.toStdString();
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("[  PASSED  ] 1 test"))) << wyjscie.toStdString();

    // Where the server wrote it: the backup, unpacked, with every row.
    EXPECT_EQ(QDir(katalog).entryList(QDir::Files), QStringList{QFileInfo(nazwa).fileName() + QStringLiteral(".archiw")});
    oddajeWiersze(nazwa + QStringLiteral(".archiw"), okresy);
}

} // namespace
