#include "core/UArchiwizacja.h"
#include "core/UAppHelper.h"
#include "core/UDataManager.h"
#include "core/UGlobalnyHelper.h"
#include "core/UUstawieniaSql.h"

#include "tests/fixtures/CoreDatabase.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <quazip/JlCompress.h>

namespace {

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

class Archiwizacja : public trs::test::UpgradedDatabaseTest
{
protected:
    void SetUp() override
    {
        UpgradedDatabaseTest::SetUp();
        katalog = trs::test::newTempDir(QStringLiteral("kopie"));
        nazwa = TGlobalnyHelper::ZakonczKatalog(katalog) + TAppHelper::GenerujNazwePlikuArchiwizacji();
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

    Wynik w = archiwizuj(s, false, nazwa);
    ASSERT_TRUE(w.ok) << w.przyczyna.toStdString();
    EXPECT_EQ(w.led, QStringList{TArchiwizator::LedArchiwizuje});
    EXPECT_GT(QFileInfo(s.backupFile).size(), 0);

    QFile::remove(s.backupFile);
    w = archiwizuj(s, true, nazwa);
    ASSERT_TRUE(w.ok) << w.przyczyna.toStdString();
    EXPECT_EQ(w.led, QStringList({TArchiwizator::LedArchiwizuje, TArchiwizator::LedKompresuje}));
    // Only the zip remains, and it holds the whole backup.
    EXPECT_EQ(QDir(katalog).entryList(QDir::Files), QStringList{QFileInfo(nazwa).fileName() + QStringLiteral(".zip")});
    const QStringList rozpakowane = JlCompress::extractDir(nazwa + QStringLiteral(".zip"), katalog + QStringLiteral("/x"));
    ASSERT_EQ(rozpakowane.size(), 1);
    EXPECT_GT(QFileInfo(rozpakowane.front()).size(), 0);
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
    EXPECT_TRUE(QFileInfo::exists(nazwa + QStringLiteral(".zip")));
    EXPECT_FALSE(QFileInfo::exists(nazwa + QStringLiteral(".archiw")));
}

} // namespace
