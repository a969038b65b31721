/*
 * Tests how TDataManager creates, opens, upgrades and reports on the program's database, reading
 * its settings from sql.ini under TRASOMAT_COMMON_APPDATA. The fixture gives each test, and each
 * case in a loop, a fresh folder by resetting that variable before any path is asked for, so one
 * case's file or flag never reaches the next. Messages the manager sends through its static
 * notifier land in komunikaty, which tests compare against OstatniBlad(). The helpers write one
 * [Konfiguracja] key at a time and read back the first-start flag.
 */
#include "core/UAppHelper.h"
#include "core/UDataManager.h"
#include "core/UGlobalnyHelper.h"
#include "core/UUstawieniaSql.h"
#include "core/UWersjaBazyHelper.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/CoreDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Each test has a data folder of its own.
class DataManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("TRASOMAT_COMMON_APPDATA", trs::test::newTempDir(QStringLiteral("appdata")).toUtf8());
        // The notifier is static and the lambda holds this, so TearDown must clear it before the
        // fixture is destroyed.
        TDataManager::UstawPowiadomienie([this](const QString &t) { komunikaty << t; });
    }
    void TearDown() override { TDataManager::UstawPowiadomienie({}); }

    static void ustaw(const char *klucz, const QString &wartosc)
    {
        // The data folders are made first so the key is written into sql.ini of the current
        // folder.
        TAppHelper::UtworzKatalogiDanych();
        TGlobalnyHelper::WriteAllIniFilePath(TAppHelper::DajSciezkeUstawienSql(), QStringLiteral("Konfiguracja"),
                                             QString::fromLatin1(klucz), wartosc);
    }
    static QString pierwsze()
    {
        // "brak" when the key is absent, so a test can tell a flag never written from "0" or "1".
        return TGlobalnyHelper::ReadAllIniFilePath(TAppHelper::DajSciezkeUstawienSql(), QStringLiteral("Konfiguracja"),
                                                   QStringLiteral("pierwsze"), QStringLiteral("brak"));
    }
    QStringList komunikaty;
};

TEST_F(DataManager, FirstStartCreatesTheDatabaseAndConnects)
{
    // With no sql.ini yet, the defaults are a local station ("0"), SYSDBA, port 3050 and a pending
    // first start ("1").
    const TUstawieniaSql u;
    EXPECT_EQ(u.RodzajSerwera, QStringLiteral("0"));
    EXPECT_EQ(u.Uzytkownik, QStringLiteral("SYSDBA"));
    EXPECT_EQ(u.Port, QStringLiteral("3050"));
    EXPECT_EQ(u.Pierwsze, QStringLiteral("1"));
    EXPECT_EQ(u.SciezkaBazyDanych, TAppHelper::DajSciezkeDanychProgramu() + QStringLiteral("data/TRSDB.GDB"));

    TDataManager baza;
    ASSERT_TRUE(baza.SprawdzUtworzBazeDanych());
    EXPECT_TRUE(QFileInfo(TAppHelper::DajSciezkeBazyDanych()).isFile());
    EXPECT_TRUE(QFileInfo(TAppHelper::DajSciezkeTmp()).isDir());
    // sql.ini now holds the one key, readable by its owner only.
    QFile ini(TAppHelper::DajSciezkeUstawienSql());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString tresc = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(tresc.contains(QStringLiteral("[Konfiguracja]")));
    EXPECT_EQ(pierwsze(), QStringLiteral("0"));
    EXPECT_FALSE(tresc.contains(QStringLiteral("uzytkownik")));
    // Masking to the group and other bits must leave 0.
    EXPECT_EQ(ini.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    // The flag is now "0", so a second call creates nothing.
    EXPECT_FALSE(baza.SprawdzUtworzBazeDanych());

    ASSERT_TRUE(baza.PolaczZBaza()) << baza.OstatniBlad().toStdString();
    EXPECT_TRUE(komunikaty.isEmpty());
    EXPECT_EQ(baza.StringPolaczenia, TAppHelper::DajSciezkeBazyDanych());
    fbdb::Dataset d;
    fbdb::Transaction tr(baza.Polaczenie(), fbdb::Transaction::Mode::Read);
    fbdb::Statement(baza.Polaczenie(),
                    QStringLiteral("SELECT TRIM(d.rdb$character_set_name), m.mon$page_size, m.mon$sql_dialect,"
                                   " m.mon$forced_writes FROM rdb$database d CROSS JOIN mon$database m"))
        .fetchAll(tr, d);
    EXPECT_EQ(d.asString(0, 0), QStringLiteral("WIN1250"));
    EXPECT_EQ(d.asInt(0, 1), 4096);
    EXPECT_EQ(d.asInt(0, 2), 3);
    // Made without a sync at each page, it syncs them from its first use on.
    EXPECT_EQ(d.asInt(0, 3), 1);
    tr.commit();
    EXPECT_TRUE(baza.RozlaczZBaza());
}

TEST_F(DataManager, CreationHappensOnlyOnTheFirstStartOfALocalInstallation)
{
    struct Case
    {
        const char *rodzaj;
        bool plikJuzJest;
        bool tworzy;
    };
    // Kinds "0" and "1" create on a first start; a workstation ("2") never does and leaves the
    // flag unwritten; an existing file blocks creation even at kind "0".
    const Case cases[] = {{"0", false, true}, {"1", false, true}, {"2", false, false}, {"0", true, false}};
    for (const Case &c : cases) {
        qputenv("TRASOMAT_COMMON_APPDATA", trs::test::newTempDir(QStringLiteral("appdata")).toUtf8());
        ustaw("rodzaj_serwera", QString::fromLatin1(c.rodzaj));
        if (c.plikJuzJest) {
            TAppHelper::UtworzKatalogiDanych();
            QFile f(TAppHelper::DajSciezkeBazyDanych());
            // Opening for writing leaves an empty file, and that alone must stop creation.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        TDataManager baza;
        // The kind is streamed into the failure message so a failing case can be told apart.
        EXPECT_EQ(baza.SprawdzUtworzBazeDanych(), c.tworzy) << c.rodzaj;
        EXPECT_EQ(pierwsze(), c.tworzy ? QStringLiteral("0") : QStringLiteral("brak")) << c.rodzaj;
    }
}

// What an earlier program's first start left at the database's name when it
// was cut while it made the file (the flag still "1"): the login says so in
// the program's words, and what to do. The file is left as it is, and no
// start creates a database over it.
TEST_F(DataManager, ADatabaseFileLeftByACutCreationIsToldAndKept)
{
    // The whole empty template is read to build three unusable files: nothing, its first 200 pages
    // of 4096 bytes (819200 bytes), and zeros of its full size.
    const QString wzor = trs::test::DatabaseTemplate(QStringLiteral("pusta")).templatePath();
    QFile w(wzor);
    ASSERT_TRUE(w.open(QIODevice::ReadOnly));
    const QByteArray cala = w.readAll();
    const struct
    {
        const char *opis;
        QByteArray tresc;
    } przypadki[] = {
        {"an empty file", QByteArray()},
        {"a database cut short", cala.left(200 * 4096)},
        {"no database at all", QByteArray(cala.size(), '\0')},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // No sql.ini is written, so the flag keeps its default "1", as a cut first start leaves
        // it.
        qputenv("TRASOMAT_COMMON_APPDATA", trs::test::newTempDir(QStringLiteral("appdata")).toUtf8());
        komunikaty.clear();
        TAppHelper::UtworzKatalogiDanych();
        const QString plik = TAppHelper::DajSciezkeBazyDanych();
        {
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The file is closed at the end of this block, before the manager opens it.
            ASSERT_EQ(f.write(p.tresc), p.tresc.size());
        }
        TDataManager baza;
        EXPECT_FALSE(baza.SprawdzUtworzBazeDanych());
        EXPECT_FALSE(baza.PolaczZBaza());
        EXPECT_EQ(baza.OstatniBlad(), TDataManager::KomunikatNiepelnaBaza.arg(plik));
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The bytes read back must equal those written: the file is kept as it was.
        EXPECT_TRUE(f.readAll() == p.tresc);
    }
}

TEST_F(DataManager, FailedConnectIsReportedAndTheProgramGoesOn)
{
    // No database file exists, so the connect must fail.
    TDataManager baza; // no database file
    EXPECT_FALSE(baza.PolaczZBaza());
    EXPECT_FALSE(baza.OstatniBlad().isEmpty());
    // The reason follows on the next line.
    EXPECT_EQ(komunikaty, QStringList{QStringLiteral("Nie udało się nawiązać połączenia\n") + baza.OstatniBlad()});
    // Disconnecting reports success even though no connection was ever made.
    EXPECT_TRUE(baza.RozlaczZBaza());

    ustaw("adres", QStringLiteral("127.0.0.1"));
    // A port that is not a number must fail with a message that names the port.
    ustaw("port", QStringLiteral("trzy tysiące"));
    EXPECT_FALSE(baza.PolaczZBaza());
    EXPECT_TRUE(baza.OstatniBlad().contains(QStringLiteral("portu")));
}

// An upgrade that stops is told with its reason: the database it could not
// upgrade, the step, what to do, and the database's own words after them.
TEST_F(DataManager, AnUpgradeThatStopsIsReportedWithItsReason)
{
    struct Przypadek
    {
        const char *opis;
        const char *skrypt;   // breaks the upgraded database
        QStringList przyczyna; // the first lines of OstatniBlad() ("{baza}": the database); the database's words may go on
    };
    // The first case adds a second version row, which stops the version read; the second sets the
    // version to 16 so step 17 runs, then empties firma and forbids new rows there, so the step's
    // seed insert is refused.
    const Przypadek przypadki[] = {
        {"a second version row",
         "INSERT INTO wersjabazy (wer_numer_aktualny, wer_numer_dopuszczalny, wer_flaga) VALUES (3, 1, 1);",
         {TWersjaBazyHelper::BladOdczytuWersji}},
        {"a seed row the database refuses",
         "UPDATE wersjabazy SET wer_numer_aktualny = 16; DELETE FROM firma;"
         " ALTER TABLE firma ADD CONSTRAINT bez_nowych_firm CHECK (firma_id < 2);",
         {QStringLiteral("Nie można zaktualizować bazy danych {baza}: n") + TWersjaBazyHelper::BladAktualizacji.arg(17).mid(1),
          QStringLiteral("Wystąpił błąd podczas dodawania/edycji/usuwania wartości : . Baza danych pozostała bez zmian. ")
              + TDataManager::RadaPonownie,
          QStringLiteral("Operation violates CHECK constraint BEZ_NOWYCH_FIRM")}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        qputenv("TRASOMAT_COMMON_APPDATA", trs::test::newTempDir(QStringLiteral("appdata")).toUtf8());
        komunikaty.clear();
        TAppHelper::UtworzKatalogiDanych();
        // A copy of the upgraded template, so the breaking script never touches the shared one.
        ASSERT_TRUE(QFile::copy(trs::test::upgradedTemplate().copy(), TAppHelper::DajSciezkeBazyDanych()));
        QFile(TAppHelper::DajSciezkeBazyDanych()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        TDataManager baza;
        // The first connect must succeed so the script can break the database through it.
        ASSERT_TRUE(baza.PolaczZBaza()) << baza.OstatniBlad().toStdString();
        trs::test::runScript(baza, QString::fromUtf8(p.skrypt));

        // This second connect reads the broken version table and must stop.
        EXPECT_FALSE(baza.PolaczZBaza());
        // startsWith, because the database's own error text may go on after the expected lines.
        EXPECT_TRUE(baza.OstatniBlad().startsWith(p.przyczyna.join(u'\n').replace(QStringLiteral("{baza}"), TAppHelper::DajSciezkeBazyDanych())))
            << baza.OstatniBlad().toStdString();
        // Shown below the connection's message.
        EXPECT_EQ(komunikaty, QStringList{QStringLiteral("Nie udało się nawiązać połączenia\n") + baza.OstatniBlad()});
    }
}

TEST_F(DataManager, ServerNameOnlyWhenTheAddressHoldsMoreThanBlanks)
{
    ustaw("adres", QStringLiteral("   "));
    // An address of blanks only counts as no server.
    EXPECT_TRUE(TDataManager::UstawieniaPolaczenia(TUstawieniaSql()).host.isEmpty());
    ustaw("adres", QStringLiteral(" serwer "));
    ustaw("rodzaj_serwera", QStringLiteral("2"));
    const auto s = TDataManager::UstawieniaPolaczenia(TUstawieniaSql());
    // An address with more than blanks is passed on as written, blanks included.
    EXPECT_EQ(s.host, QStringLiteral(" serwer "));
    EXPECT_FALSE(s.embedded);
    // Host, then port, then path: " serwer " plus "/3050:" plus the data folder's database path.
    EXPECT_EQ(s.connectionString(), QStringLiteral(" serwer /3050:") + TAppHelper::DajSciezkeBazyDanych());
}

TEST_F(DataManager, WorkstationsConnectThroughTheServer)
{
    TRS_REQUIRE_SERVER();
    // The station holding the database creates it; a workstation reaches it through the server.
    ustaw("rodzaj_serwera", QStringLiteral("1"));
    // Kind "1" holds the database, so this manager creates it in the data folder first.
    TDataManager tworca;
    ASSERT_TRUE(tworca.SprawdzUtworzBazeDanych());

    // Only the host, port, user and password are written to sql.ini; the database path stays the
    // data folder's.
    const auto serwer = trs::test::serverSettings(QString());
    for (const char *rodzaj : {"1", "2"}) {
        ustaw("rodzaj_serwera", QString::fromLatin1(rodzaj));
        ustaw("adres", serwer.host);
        ustaw("port", serwer.port);
        ustaw("uzytkownik", serwer.user);
        ustaw("haslo", serwer.password);
        TDataManager baza;
        ASSERT_TRUE(baza.PolaczZBaza()) << rodzaj << ": " << baza.OstatniBlad().toStdString();
        EXPECT_TRUE(komunikaty.isEmpty());
        fbdb::Dataset d;
        fbdb::Transaction tr(baza.Polaczenie(), fbdb::Transaction::Mode::Read);
        fbdb::Statement(baza.Polaczenie(), QStringLiteral("SELECT mon$remote_protocol FROM mon$attachments"
                                                          " WHERE mon$attachment_id = CURRENT_CONNECTION"))
            .fetchAll(tr, d);
        // mon$remote_protocol is empty for an embedded attachment, so a value proves the
        // connection went through the server.
        EXPECT_FALSE(d.asString(0, 0).isEmpty()) << "not a connection through the server";
    }
}

} // namespace
