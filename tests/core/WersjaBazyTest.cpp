/*
 * Tests the database version upgrade run by TWersjaBazyHelper, together with the keys, the seed
 * rows and the PIT sum procedure that the upgrade leaves behind. Most tests start from the
 * UpgradedDatabaseTest database, which the first test expects to be at the program's version. They
 * damage it or set its stored version back, run SprawdzWersjeBazy, and compare the result with a
 * snapshot from stan. wykonaj commits each change before the upgrade runs, so the upgrade sees it.
 * After DDL from the test or from an upgrade, the connection's statement cache is cleared before
 * the next query.
 */
#include "core/UAppHelper.h"
#include "core/UBlad.h"
#include "core/UDsManager.h"
#include "core/USchematBazy.h"
#include "core/UWersjaBazyHelper.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/CoreDatabase.h"

#include <QFile>
#include <functional>

namespace {

using trs::test::insertRow;
using trs::test::scalar;
using trs::test::UpgradedDatabaseTest;

// Reads the version the database has stored, through the same reader the upgrade uses, so the
// tests check what the upgrade itself would see.
int wersja(TDataManager &b)
{
    return TWersjaBazyHelper::OdczytajWersje(&b);
}

// Everything a rerun must leave as it was: row counts and generator values,
// as one readable text.
std::string stan(fbdb::Connection &c)
{
    // Holds two entries per schema table, "name=count" for its rows and "generator=value" for its
    // sequence, so a table with 3 rows shows as "name=3".
    QStringList s;
    for (const auto &t : TSchematBazy::Tabele()) {
        s << t.Nazwa + u'=' + scalar(c, QStringLiteral("SELECT COUNT(*) FROM ") + t.Nazwa).toString();
        // GEN_ID with step 0 reads the generator without moving it. A rerun that inserted and then
        // deleted a row would still change this value and so fail the comparison.
        s << t.Generator() + u'=' + scalar(c, QStringLiteral("SELECT GEN_ID(%1, 0) FROM rdb$database").arg(t.Generator())).toString();
    }
    // A single joined string lets EXPECT_EQ print the whole before and after state when they
    // differ.
    return s.join(u", ").toStdString();
}

// Runs one statement in its own transaction and commits it before returning. The damage a test
// prepares is then visible to the upgrade, which works on the same connection.
void wykonaj(fbdb::Connection &c, const QString &sql)
{
    fbdb::Transaction tr(c);
    fbdb::Statement(c, sql).execute(tr);
    tr.commit();
}

// The fresh database must hold exactly one version row at the program's version, the PIT procedure
// and 11 foreign keys. It must not change when the upgrade runs again, either with nothing to do
// or with every step after version 1 replayed.
TEST_F(UpgradedDatabaseTest, ANewDatabaseReachesTheProgramsVersionOnce)
{
    auto &c = baza.Polaczenie();
    EXPECT_EQ(wersja(baza), TWersjaBazyHelper::WersjaProgramu);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM wersjabazy")).toInt(), 1);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM rdb$procedures WHERE rdb$procedure_name = 'P_SUMA_EWIDENCJI_PIT'")).toInt(), 1);
    // The same total of 11 foreign keys is checked again after the partial and failing upgrades
    // below, so a key created twice or left out would show here.
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM rdb$relation_constraints WHERE rdb$constraint_type = 'FOREIGN KEY'")).toInt(), 11);

    // The snapshot is taken once and compared after both reruns, so any row or generator step
    // added by either run fails the test.
    const std::string przed = stan(c);
    TWersjaBazyHelper().SprawdzWersjeBazy(&baza);
    EXPECT_EQ(stan(c), przed);
    // Even when every step runs again, nothing is created or written twice:
    // the seed steps write only the rows that are not there.
    wykonaj(c, QStringLiteral("UPDATE wersjabazy SET wer_numer_aktualny = 1"));
    // From version 1 every later step runs again, including the seeding ones.
    TWersjaBazyHelper().SprawdzWersjeBazy(&baza);
    EXPECT_EQ(wersja(baza), TWersjaBazyHelper::WersjaProgramu);
    EXPECT_EQ(stan(c), przed);
}

// The procedure, one foreign key and two indexes are dropped, and the version is set back to 21.
// The upgrade from there must recreate all of them and end at the program's version.
TEST_F(UpgradedDatabaseTest, ADatabaseAtAnEarlierVersionGetsTheKeysIndexesAndProcedureOfTheInstalledScripts)
{
    auto &c = baza.Polaczenie();
    wykonaj(c, QStringLiteral("UPDATE wersjabazy SET wer_numer_aktualny = 21"));
    wykonaj(c, QStringLiteral("DROP PROCEDURE P_SUMA_EWIDENCJI_PIT"));
    wykonaj(c, QStringLiteral("ALTER TABLE okres DROP CONSTRAINT FK_OKRES_FIRMA"));
    wykonaj(c, QStringLiteral("DROP INDEX IDX_KM_FIRMA_OKRES"));
    wykonaj(c, QStringLiteral("DROP INDEX IDX_RACH_FIRMA_DATA"));
    TWersjaBazyHelper().SprawdzWersjeBazy(&baza);
    EXPECT_EQ(wersja(baza), TWersjaBazyHelper::WersjaProgramu);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM rdb$procedures WHERE rdb$procedure_name = 'P_SUMA_EWIDENCJI_PIT'")).toInt(), 1);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM rdb$relation_constraints WHERE rdb$constraint_type = 'FOREIGN KEY'")).toInt(), 11);
    // The check covers all four indexes: the two that were dropped must be back, and the two that
    // were kept must still be there.
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM rdb$indices WHERE rdb$index_name IN ('IDX_KM_FIRMA_OKRES',"
                                       " 'IDX_KM_FIRMA_DATA', 'IDX_RACH_FIRMA_OKRES', 'IDX_RACH_FIRMA_DATA')")).toInt(), 4);
}

// Each case breaks the version row in a different way. In every case the upgrade must stop with
// BladOdczytuWersji and change no row or generator.
TEST_F(UpgradedDatabaseTest, UnreadableVersionStopsTheUpgradeAndWritesNothing)
{
    struct Case
    {
        const char *name;
        const char *sql;
    };
    // The test treats clearing wer_flaga as having no version row, and a second flagged row as
    // two. The value -999 stands for an unknown version number.
    const Case cases[] = {
        {"no version row", "UPDATE wersjabazy SET wer_flaga = 0"},
        {"two version rows", "INSERT INTO wersjabazy (wer_numer_aktualny, wer_numer_dopuszczalny, wer_flaga) VALUES (3, 1, 1)"},
        {"unknown version", "UPDATE wersjabazy SET wer_numer_aktualny = -999"},
    };
    for (const Case &k : cases) {
        trs::test::UpgradedDatabaseTest::SetUp(); // a fresh copy for each case
        auto &cc = baza.Polaczenie();
        wykonaj(cc, QString::fromLatin1(k.sql));
        // The snapshot is taken after the damaging statement, so only writes made by the upgrade
        // can make the later comparison fail.
        const std::string zmieniony = stan(cc);
        // errorText runs the call and returns the text of the error it raised, or an empty string.
        // The case name is attached so a failure shows which case it was.
        EXPECT_EQ(trs::test::errorText([&] { TWersjaBazyHelper().SprawdzWersjeBazy(&baza); }),
                  TWersjaBazyHelper::BladOdczytuWersji.toStdString())
            << k.name;
        EXPECT_EQ(stan(cc), zmieniony) << k.name;
    }
}

// The scripts of steps 19 and 20 come from a folder of the test's own.
TEST_F(UpgradedDatabaseTest, AMissingOrFailingScriptStopsTheUpgradeUntilItIsThere)
{
    // Starting at version 18 makes steps 19 and 20 run. Dropping their procedure and key lets the
    // checks see exactly what each step created.
    auto &c = baza.Polaczenie();
    wykonaj(c, QStringLiteral("UPDATE wersjabazy SET wer_numer_aktualny = 18"));
    wykonaj(c, QStringLiteral("DROP PROCEDURE P_SUMA_EWIDENCJI_PIT"));
    wykonaj(c, QStringLiteral("ALTER TABLE okres DROP CONSTRAINT FK_OKRES_FIRMA"));
    // The trailing slash matters because the expected messages are built as katalog plus file
    // name. Missing and empty scripts are reported with this full path, and failed ones with the
    // bare file name.
    const QString katalog = trs::test::newTempDir(QStringLiteral("sql")) + u'/';
    const QString procedury = QStringLiteral("procedury_start.sql");
    const QString klucze = QStringLiteral("keys_start.sql");
    // Truncate makes each case replace any earlier content of the same file. The ASSERT inside the
    // lambda ends only the lambda, not the test.
    auto zapisz = [&](const QString &nazwa, const QString &tresc) {
        QFile f(katalog + nazwa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tresc.toUtf8());
    };
    // Reads the script the program installs, so the passing cases feed the upgrade the real
    // procedures and keys.
    auto zainstalowany = [](const QString &nazwa) {
        QFile f(TAppHelper::DajSciezkeSkrtyptu(nazwa));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nazwa.toStdString();
        return QString::fromUtf8(f.readAll());
    };
    // Each attempt uses a new helper pointed at the test folder. An empty returned text means the
    // upgrade reached the program's version.
    auto aktualizuj = [&] {
        return trs::test::errorText([&] {
            TWersjaBazyHelper h;
            h.KatalogSkryptow = katalog;
            h.SprawdzWersjeBazy(&baza);
        });
    };
    auto procedura = [&] {
        return scalar(c, QStringLiteral("SELECT COUNT(*) FROM rdb$procedures WHERE rdb$procedure_name = 'P_SUMA_EWIDENCJI_PIT'")).toInt();
    };
    auto kluczOkresu = [&] {
        return scalar(c, QStringLiteral("SELECT COUNT(*) FROM rdb$relation_constraints WHERE rdb$constraint_name = 'FK_OKRES_FIRMA'")).toInt();
    };
    // Builds the expected message: BladAktualizacji with the step number, a newline, then the
    // reason. For example, krok(19, x) gives BladAktualizacji.arg(19) + "\n" + x.
    auto krok = [](int k, const QString &powod) { return (TWersjaBazyHelper::BladAktualizacji.arg(k) + u'\n' + powod).toStdString(); };

    struct Przypadek
    {
        const char *opis;
        std::function<void()> przygotuj;
        std::string blad; // empty: the upgrade reaches the program's version
        int wersja, procedur, kluczy;
    };
    // The cases run in order on one database and one folder, each adding or changing a single
    // file, so the state builds up step by step. The failed procedure leaves version 18 and no
    // procedure. The installed procedures move the version to 19 and stop at the missing keys. The
    // key script with a failing last line still stays at 19, yet FK_OKRES_FIRMA exists, so the
    // statements before the failing line stay applied.
    const Przypadek przypadki[] = {
        {"no script", [] {}, krok(19, TWersjaBazyHelper::BrakSkryptu.arg(katalog + procedury)), 18, 0, 0},
        {"only comments", [&] { zapisz(procedury, QStringLiteral("; nothing here\n\n")); },
         krok(19, TWersjaBazyHelper::PustySkrypt.arg(katalog + procedury)), 18, 0, 0},
        {"a procedure the database refuses",
         [&] { zapisz(procedury, QStringLiteral("CREATE PROCEDURE P_SUMA_EWIDENCJI_PIT AS BEGIN nonsense; END;")); },
         krok(19, TWersjaBazyHelper::BladSkryptu.arg(procedury)), 18, 0, 0},
        {"the procedures, no keys", [&] { zapisz(procedury, zainstalowany(procedury)); },
         krok(20, TWersjaBazyHelper::BrakSkryptu.arg(katalog + klucze)), 19, 1, 0},
        {"a key line that fails", [&] { zapisz(klucze, zainstalowany(klucze) + QStringLiteral("\nALTER TABLE nie_ma ADD x INTEGER\n")); },
         krok(20, TWersjaBazyHelper::BladSkryptu.arg(klucze)), 19, 1, 1},
        {"every script", [&] { zapisz(klucze, zainstalowany(klucze)); }, std::string(), TWersjaBazyHelper::WersjaProgramu, 1, 1},
    };
    // SCOPED_TRACE labels every failed expectation with the case description, because one loop
    // checks all six cases.
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        p.przygotuj();
        EXPECT_EQ(aktualizuj(), p.blad);
        EXPECT_EQ(wersja(baza), p.wersja);
        EXPECT_EQ(procedura(), p.procedur);
        EXPECT_EQ(kluczOkresu(), p.kluczy);
    }
    // The key script ran twice, once failing near its end and once in full, yet the database still
    // holds 11 foreign keys.
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM rdb$relation_constraints WHERE rdb$constraint_type = 'FOREIGN KEY'")).toInt(), 11);
}

// A stored version the test calls newer is neither upgraded nor rewritten: SprawdzWersjeBazy
// returns true, and the state and the version 23 stay as they were.
TEST_F(UpgradedDatabaseTest, ANewerSchemaIsUsedAsItIs)
{
    auto &c = baza.Polaczenie();
    wykonaj(c, QStringLiteral("UPDATE wersjabazy SET wer_numer_aktualny = 23"));
    const std::string przed = stan(c);
    EXPECT_TRUE(TWersjaBazyHelper().SprawdzWersjeBazy(&baza));
    EXPECT_EQ(stan(c), przed);
    EXPECT_EQ(wersja(baza), 23);
}

// An empty database is taken to version 12 only, where the znacznik table does not yet exist, and
// then upgraded the rest of the way. Matching the upgraded template's counts and generators shows
// that stopping midway adds no duplicate rows.
TEST(WersjaBazy, ADatabaseStoppedAtAnEarlierVersionIsUpgradedWithoutDuplicates)
{
    TDataManager baza;
    baza.Polaczenie().open(trs::test::embeddedSettings(trs::test::DatabaseTemplate(QStringLiteral("pusta")).copy()));
    EXPECT_EQ(wersja(baza), 0);
    TWersjaBazyHelper().DoWersji(&baza, 12);
    EXPECT_EQ(wersja(baza), 12);
    EXPECT_FALSE(TSchematBazy::IstniejeTabela(baza.Polaczenie(), QStringLiteral("znacznik")));
    TWersjaBazyHelper().SprawdzWersjeBazy(&baza);
    EXPECT_EQ(wersja(baza), TWersjaBazyHelper::WersjaProgramu);

    TDataManager wzor;
    wzor.Polaczenie().open(trs::test::embeddedSettings(trs::test::upgradedTemplate().copy()));
    EXPECT_EQ(stan(baza.Polaczenie()), stan(wzor.Polaczenie()));
}

// A start of an earlier program cut between making the version table and
// its key left the table without one: the upgrade adds it in its turn,
// while it holds the table, and goes on to the program's version.
TEST(WersjaBazy, AVersionTableLeftWithoutItsKeyGetsIt)
{
    TDataManager baza;
    baza.Polaczenie().open(trs::test::embeddedSettings(trs::test::DatabaseTemplate(QStringLiteral("pusta")).copy()));
    auto &c = baza.Polaczenie();
    // Creates the version table from its schema DDL alone, which gives a table without its primary
    // key.
    wykonaj(c, TSchematBazy::Tabela(QStringLiteral("wersjabazy")).Ddl);
    // Clears the statements prepared before the table existed, so the upgrade's queries are
    // prepared again against the new metadata.
    c.clearStatementCache();
    TWersjaBazyHelper().SprawdzWersjeBazy(&baza);
    EXPECT_EQ(wersja(baza), TWersjaBazyHelper::WersjaProgramu);
    // Firebird stores unquoted names in upper case, so the table and index are looked up as
    // WERSJABAZY and IDX_WER_ID.
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM rdb$relation_constraints WHERE rdb$relation_name = 'WERSJABAZY'"
                                       " AND rdb$constraint_type = 'PRIMARY KEY' AND rdb$index_name = 'IDX_WER_ID'")).toInt(),
              1);
}

// Keys refuse to delete what entries and bills still use; 0 refers to nothing.
TEST_F(UpgradedDatabaseTest, ReferencedRowsCannotBeDeleted)
{
    auto &c = baza.Polaczenie();
    // insertRow returns the new row's id, and the test uses it to reference and later delete that
    // row.
    const int firma = insertRow(c, QStringLiteral("firma"));
    const int sam = insertRow(c, QStringLiteral("samochod"), {{"sam_nr_rejestracyjny", "KR 1"}});
    const int prac = insertRow(c, QStringLiteral("pracownik"));
    const int okres = insertRow(c, QStringLiteral("okres"), {{"okres_firma_id", firma}});
    const int km = insertRow(c, QStringLiteral("kilometrowka"),
                             {{"km_pojazd_id", sam}, {"km_pracownik_id", prac}, {"km_okres_id", okres}, {"km_firma_id", firma}});
    // A bill whose period and employee are 0 is accepted, which is the "0 refers to nothing" case.
    insertRow(c, QStringLiteral("rachunek"), {{"rach_pojazd_id", sam}, {"rach_okres_id", 0}, {"rach_pracownik_id", 0}});

    // Every refused delete must produce this exact text: the write error template with an empty
    // argument, "\n\r", and the foreign-key line.
    const QString fk = TDsManager::SzablonBleduZapisu.arg(QString()) + QStringLiteral("\n\r") + TDsManager::DrugaLiniaKluczObcy;
    // The trip row references the vehicle, employee, period and firm, and the period also
    // references the firm, so each of the four deletes must be refused.
    for (const auto &[tabela, klucz, id] : {std::tuple{"samochod", "sam_id", sam}, {"pracownik", "prac_id", prac},
                                           {"okres", "okres_id", okres}, {"firma", "firma_id", firma}}) {
        TDsManager ds(c);
        ds.ZapytanieSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :id").arg(QString::fromLatin1(tabela), QString::fromLatin1(klucz)));
        ds.Parametry().setInt(u"id", id);
        EXPECT_EQ(trs::test::errorText([&] { ds.ExecSql(); }), fk.toStdString()) << tabela;
    }
    // The refused deletes must leave the trip and the vehicle in place.
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM kilometrowka")).toInt(), 1);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM samochod WHERE sam_nr_rejestracyjny = 'KR 1'")).toInt(), 1);

    // Once the entry is gone the period, and the firm with its periods, may go.
    wykonaj(c, QStringLiteral("DELETE FROM kilometrowka WHERE km_id = %1").arg(km));
    wykonaj(c, QStringLiteral("DELETE FROM firma WHERE firma_id = %1").arg(firma));
    // The firm's delete also removed its period, so the period row is gone along with the firm.
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM okres WHERE okres_id = %1").arg(okres)).toInt(), 0);
    // A reference to a row that does not exist is refused, 0 is not.
    EXPECT_THROW(insertRow(c, QStringLiteral("kilometrowka"), {{"km_pojazd_id", sam}, {"km_pracownik_id", prac}, {"km_okres_id", 9999}}),
                 fbdb::DatabaseError);
    // A trip with no period or firm given is accepted and gets a positive id.
    EXPECT_GT(insertRow(c, QStringLiteral("kilometrowka"), {{"km_pojazd_id", sam}, {"km_pracownik_id", prac}}), 0);
}

// A database whose rows were stored before their links existed, some naming a
// period, firm or employee that is gone since, reaches the program's version
// with every row as it was; the rows that name existing records are linked.
TEST_F(UpgradedDatabaseTest, DanglingReferencesDoNotStopTheUpgrade)
{
    auto &c = baza.Polaczenie();
    // Dropping the link triggers and tables puts the database back to the state before links
    // existed, so the rows inserted next get no links.
    for (const char *sql : {"DROP TRIGGER AIUD_KILOMETROWKA_POWIAZANIA", "DROP TRIGGER AIUD_RACHUNEK_POWIAZANIA",
                            "DROP TRIGGER AIUD_EWIDENCJAPIT_POWIAZANIA", "DROP TRIGGER AIUD_UZYTKOWNIK_POWIAZANIA",
                            "DROP TABLE powiazanie_okres", "DROP TABLE powiazanie_firma", "DROP TABLE powiazanie_pracownik"})
        wykonaj(c, QString::fromLatin1(sql));
    // The DDL just run changed the metadata, so statements prepared earlier are discarded.
    c.clearStatementCache();
    const int sam = insertRow(c, QStringLiteral("samochod"), {{"sam_nr_rejestracyjny", "KR 20"}});
    const int prac = insertRow(c, QStringLiteral("pracownik"));
    // The existing firm and period with the smallest ids serve as the references that do exist.
    const int firma = scalar(c, QStringLiteral("SELECT MIN(firma_id) FROM firma")).toInt();
    const int okres = scalar(c, QStringLiteral("SELECT MIN(okres_id) FROM okres")).toInt();
    const int brak = 999999; // a key no row has
    struct Wiersz
    {
        const char *tabela;
        QVariantMap kolumny;
    };
    // Counting only the references that exist: the trips name 2 existing periods and 2 existing
    // firms, the bills 3 and 3, and the PIT rows 1 period. That gives 6 period links and 5 firm
    // links.
    const Wiersz wiersze[] = {
        {"kilometrowka", {{"km_pojazd_id", sam}, {"km_pracownik_id", prac}, {"km_okres_id", okres}, {"km_firma_id", firma}}},
        {"kilometrowka", {{"km_pojazd_id", sam}, {"km_pracownik_id", prac}, {"km_okres_id", brak}, {"km_firma_id", firma}}},
        {"kilometrowka", {{"km_pojazd_id", sam}, {"km_pracownik_id", prac}, {"km_okres_id", okres}, {"km_firma_id", brak}}},
        {"rachunek", {{"rach_pojazd_id", sam}, {"rach_okres_id", okres}, {"rach_firma_id", firma}, {"rach_pracownik_id", prac}}},
        {"rachunek", {{"rach_pojazd_id", sam}, {"rach_okres_id", brak}, {"rach_firma_id", firma}, {"rach_pracownik_id", prac}}},
        {"rachunek", {{"rach_pojazd_id", sam}, {"rach_okres_id", okres}, {"rach_firma_id", brak}, {"rach_pracownik_id", prac}}},
        {"rachunek", {{"rach_pojazd_id", sam}, {"rach_okres_id", okres}, {"rach_firma_id", firma}, {"rach_pracownik_id", brak}}},
        {"ewidencjapit", {{"ewid_pojazd_id", sam}, {"ewid_okr_id", okres}}},
        {"ewidencjapit", {{"ewid_pojazd_id", sam}, {"ewid_okr_id", brak}}},
    };
    for (const Wiersz &w : wiersze)
        insertRow(c, QString::fromLatin1(w.tabela), w.kolumny);
    // Version 20 makes the upgrade run the steps that rebuild the links over these rows.
    wykonaj(c, QStringLiteral("UPDATE wersjabazy SET wer_numer_aktualny = 20"));
    // Each table's ids and reference columns are collected into one text, so comparing them before
    // and after shows that no row was changed, removed or redirected.
    const QString dane = QStringLiteral(
        "SELECT LIST(km_id || ':' || km_okres_id || ':' || km_firma_id) FROM kilometrowka UNION ALL "
        "SELECT LIST(rach_id || ':' || rach_okres_id || ':' || rach_firma_id || ':' || rach_pracownik_id) FROM rachunek UNION ALL "
        "SELECT LIST(ewid_id || ':' || ewid_okr_id) FROM ewidencjapit");
    auto wszystko = [&] {
        TDsManager ds(c);
        ds.ZapytanieSQL(dane);
        ds.Open();
        QStringList l;
        for (int r = 0; r < ds.Kwerenda().data().recordCount(); ++r)
            l << ds.Kwerenda().data().asString(r, 0);
        return l;
    };
    const QStringList przedDanymi = wszystko();
    const std::string przed = stan(c);

    // An empty error text means the dangling references did not stop any step.
    EXPECT_EQ(trs::test::errorText([&] { TWersjaBazyHelper().SprawdzWersjeBazy(&baza); }), std::string());
    EXPECT_EQ(wersja(baza), TWersjaBazyHelper::WersjaProgramu);
    // The upgrade recreated tables and triggers, so cached statements are dropped before reading
    // again.
    c.clearStatementCache();
    EXPECT_EQ(wszystko(), przedDanymi);
    // Every table but the links holds the rows it held.
    EXPECT_EQ(stan(c), przed);
    // The rows that name existing records are linked: a firm's period they use cannot be deleted.
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM powiazanie_okres")).toInt(), 6);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM powiazanie_firma")).toInt(), 5);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM powiazanie_pracownik")).toInt(), 3);
}

// A month that two stations once both added: the upgrade keeps its first
// period, moves every trip, bill and statement row of the others onto it and
// then keys the periods by firm and month. Nothing is lost or orphaned.
TEST_F(UpgradedDatabaseTest, DuplicateMonthsAreMergedBeforeTheKey)
{
    auto &c = baza.Polaczenie();
    // ile turns a scalar query into an int, and is used here for ids as well as counts.
    auto ile = [&](const QString &sql) { return scalar(c, sql).toInt(); };
    // Without the unique key, the same month can be stored more than once, as it was before the
    // key existed.
    wykonaj(c, QStringLiteral("ALTER TABLE okres DROP CONSTRAINT UQ_OKRES_FIRMA_MIESIAC"));
    c.clearStatementCache();
    const int firma = ile(QStringLiteral("SELECT MIN(firma_id) FROM firma"));
    const int marzec = ile(QStringLiteral("SELECT okres_id FROM okres WHERE okres_rok = 2026 AND okres_miesiac = 3"));
    const int kwiecien = ile(QStringLiteral("SELECT okres_id FROM okres WHERE okres_rok = 2026 AND okres_miesiac = 4"));
    // The first March period is made inactive and the second duplicate active. The check after the
    // upgrade then shows the kept period is active.
    wykonaj(c, QStringLiteral("UPDATE okres SET okres_aktywny = 0 WHERE okres_id = %1").arg(marzec));
    const QVariantMap miesiac{{"okres_firma_id", firma}, {"okres_rok", 2026}, {"okres_miesiac", 3}};
    QVariantMap aktywny = miesiac;
    aktywny["okres_aktywny"] = 1;
    const int drugi = insertRow(c, QStringLiteral("okres"), aktywny);
    // The firm now has three March periods: marzec, drugi and trzeci.
    const int trzeci = insertRow(c, QStringLiteral("okres"), miesiac);

    const int sam = insertRow(c, QStringLiteral("samochod"), {{"sam_nr_rejestracyjny", "KR 22"}});
    const int prac = insertRow(c, QStringLiteral("pracownik"));
    // Each of the three March periods and April gets one trip, one bill and one PIT row.
    for (int okres : {marzec, drugi, trzeci, kwiecien}) {
        insertRow(c, QStringLiteral("kilometrowka"),
                  {{"km_pojazd_id", sam}, {"km_pracownik_id", prac}, {"km_okres_id", okres}, {"km_firma_id", firma}});
        insertRow(c, QStringLiteral("rachunek"), {{"rach_pojazd_id", sam}, {"rach_okres_id", okres}, {"rach_firma_id", firma}});
        insertRow(c, QStringLiteral("ewidencjapit"), {{"ewid_pojazd_id", sam}, {"ewid_okr_id", okres}});
    }
    const QString okresy = QStringLiteral("SELECT COUNT(*) FROM okres");
    const int okresowPrzed = ile(okresy);
    // Version 21 makes the upgrade run the step that merges months before the key is added.
    wykonaj(c, QStringLiteral("UPDATE wersjabazy SET wer_numer_aktualny = 21"));

    ASSERT_EQ(trs::test::errorText([&] { TWersjaBazyHelper().SprawdzWersjeBazy(&baza); }), std::string());
    c.clearStatementCache();
    // Two periods fewer: both March duplicates are gone.
    EXPECT_EQ(ile(okresy), okresowPrzed - 2);
    EXPECT_EQ(ile(QStringLiteral("SELECT COUNT(*) FROM okres WHERE okres_id IN (%1, %2)").arg(drugi).arg(trzeci)), 0);
    // The kept period ends active, as one of the merged periods was.
    EXPECT_EQ(ile(QStringLiteral("SELECT okres_aktywny FROM okres WHERE okres_id = %1").arg(marzec)), 1);
    struct Tabela
    {
        const char *nazwa, *klucz, *kolumna;
    };
    for (const Tabela &t : {Tabela{"kilometrowka", "km_id", "km_okres_id"}, {"rachunek", "rach_id", "rach_okres_id"},
                            {"ewidencjapit", "ewid_id", "ewid_okr_id"}}) {
        SCOPED_TRACE(t.nazwa);
        const QString z = QString::fromLatin1(t.nazwa), id = QString::fromLatin1(t.klucz), k = QString::fromLatin1(t.kolumna);
        // Per table, the rows of all three March periods now point to marzec (3), while April
        // keeps its single row.
        EXPECT_EQ(ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(z, k).arg(marzec)), 3);
        EXPECT_EQ(ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(z, k).arg(kwiecien)), 1);
        EXPECT_EQ(ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOT EXISTS(SELECT 1 FROM okres o WHERE o.okres_id = %2)").arg(z, k)), 0);
        // Each row's link names its period.
        EXPECT_EQ(ile(QStringLiteral("SELECT COUNT(*) FROM %1 t JOIN powiazanie_okres p ON p.pow_tabela = UPPER('%1')"
                                     " AND p.pow_id = t.%2 AND p.pow_okres_id = t.%3")
                          .arg(z, id, k)),
                  4);
    }
    // A month can no longer be added twice.
    EXPECT_THROW(insertRow(c, QStringLiteral("okres"), miesiac), fbdb::DatabaseError);
}

TEST_F(UpgradedDatabaseTest, PitSumsCoverTheMonthsOfTheOption)
{
    auto &c = baza.Polaczenie();
    const int sam = insertRow(c, QStringLiteral("samochod"), {{"sam_nr_rejestracyjny", "KR 2"}});
    const int inny = insertRow(c, QStringLiteral("samochod"), {{"sam_nr_rejestracyjny", "KR 3"}});
    const int prac = insertRow(c, QStringLiteral("pracownik"));
    // Trips and bills count in the month of their settlement period: here the period of their date.
    auto okres = [&](QDate d) {
        return scalar(c, QStringLiteral("SELECT MIN(okres_id) FROM okres WHERE okres_rok = %1 AND okres_miesiac = %2")
                             .arg(d.year())
                             .arg(d.month()))
            .toInt();
    };
    auto wpis = [&](int pojazd, QDate d, const char *wartosc) {
        insertRow(c, QStringLiteral("kilometrowka"),
                  {{"km_pojazd_id", pojazd}, {"km_pracownik_id", prac}, {"km_data_wyjazdu", QDateTime(d, QTime(0, 0))},
                   {"km_okres_id", okres(d)},
                   {"km_trasa_wartosc", QVariant::fromValue(*Money::parse(QString::fromLatin1(wartosc)))}});
    };
    auto rachunek = [&](QDate d, const char *brutto, const char *vat, const char *odliczenie) {
        insertRow(c, QStringLiteral("rachunek"),
                  {{"rach_pojazd_id", sam}, {"rach_data_rachunku", QDateTime(d, QTime(0, 0))}, {"rach_okres_id", okres(d)},
                   {"rach_wartosc_brutto", QVariant::fromValue(*Money::parse(QString::fromLatin1(brutto)))},
                   {"rach_wartosc_vat", QVariant::fromValue(*Money::parse(QString::fromLatin1(vat)))},
                   {"rach_procent_odliczenia", QVariant::fromValue(*Money::parse(QString::fromLatin1(odliczenie)))}});
    };
    // Checked with option 0 for January: the 2025 trip and the other vehicle's trip are left out,
    // which leaves 10.5 + 0.0001 = 10.5001.
    wpis(sam, QDate(2025, 12, 31), "1000");  // another year
    wpis(sam, QDate(2026, 1, 1), "10,5");
    wpis(sam, QDate(2026, 1, 31), "0,0001");
    wpis(sam, QDate(2026, 3, 15), "20");
    wpis(inny, QDate(2026, 3, 15), "500");   // another vehicle
    // The bill counts as gross minus VAT times the deduction share: 123 - 23 × 0.5 = 111.5.
    rachunek(QDate(2026, 1, 10), "123", "23", "0,5");  // 123 - 11.5
    rachunek(QDate(2026, 3, 1), "100", "0", "0");

    auto sumy = [&](int miesiac, int opcja) {
        TDsManager ds(c);
        // The procedure takes the year, month, vehicle and option, here all passed as text, and
        // returns the trip, bill and PIT sums.
        ds.ZapytanieSQL(QStringLiteral("SELECT KILOMETROWKA_SUMA,  RACHUNKI_SUMA,  EWIDENCJA_SUMA  FROM   P_SUMA_EWIDENCJI_PIT(:rok,:miesiac,:pojazdid,:opcja) "));
        ds.Parametry().setText(u"rok", QStringLiteral("2026"));
        ds.Parametry().setText(u"miesiac", QString::number(miesiac));
        ds.Parametry().setText(u"pojazdid", QString::number(sam));
        ds.Parametry().setText(u"opcja", QString::number(opcja));
        ds.Open();
        const fbdb::Dataset &d = ds.Kwerenda().data();
        // The procedure must return exactly one row, even for a month with no entries.
        EXPECT_EQ(d.recordCount(), 1);
        return std::array<Money, 3>{d.asMoney(0, 0), d.asMoney(0, 1), d.asMoney(0, 2)};
    };
    const auto m = [](const char *t) { return *Money::parse(QString::fromLatin1(t)); };
    // Option 0 sums only the given month, and option 2 the months of that year before it. So March
    // with option 2 gives January's 10.5001 and 111.5, while January with option 2 gives zeros.
    // The PIT sum stays zero because no PIT rows were added.
    EXPECT_EQ(sumy(1, 0), (std::array<Money, 3>{m("10,5001"), m("111,5"), Money()}));
    EXPECT_EQ(sumy(1, 2), (std::array<Money, 3>{})); // nothing before January
    EXPECT_EQ(sumy(2, 0), (std::array<Money, 3>{}));  // a month with nothing: one row of zeros
    EXPECT_EQ(sumy(3, 0), (std::array<Money, 3>{m("20"), m("100"), Money()}));
    EXPECT_EQ(sumy(3, 2), (std::array<Money, 3>{m("10,5001"), m("111,5"), Money()}));
    // For every month, option 1 must equal option 0 plus option 2 in each of the three columns.
    for (int miesiac = 1; miesiac <= 12; ++miesiac) {
        const auto a = sumy(miesiac, 0), b = sumy(miesiac, 2), r = sumy(miesiac, 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(r[i], a[i] + b[i]) << miesiac;
    }
}

} // namespace

#include "core/UUzytkownikKontroler.h"

namespace {

TEST_F(UpgradedDatabaseTest, ANewDatabaseHoldsExactlyTheSeedRows)
{
    auto &c = baza.Polaczenie();
    auto ile = [&](const char *sql) { return scalar(c, QString::fromUtf8(sql)).toInt(); };
    EXPECT_EQ(ile("SELECT COUNT(*) FROM uzytkownik"), 1);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM znacznik"), 200);
    // Encoding category × 100 + number gives a distinct value per pair, since numbers stay below
    // 100, for example category 3 number 7 gives 307. 200 distinct values therefore mean every
    // pair from 1–10 × 1–20 is present once with an empty description.
    EXPECT_EQ(ile("SELECT COUNT(DISTINCT znacz_kategoria * 100 + znacz_nr_znacznika) FROM znacznik"
                  " WHERE znacz_kategoria BETWEEN 1 AND 10 AND znacz_nr_znacznika BETWEEN 1 AND 20 AND znacz_opis_znacznika = ''"), 200);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM ustawienia WHERE ustaw_id_tekstowy = 'USTAWIENIAPROGRAMU' AND ustaw_aktywny = 1"
                  " AND ustaw_stawka_samochod_do900 = 0.5214 AND ustaw_stawka_samochod_od900 = 0.8358"
                  " AND ustaw_stawka_motocykl = 0.2302 AND ustaw_stawka_motorower = 0.1382"), 1);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM ustawienia"), 1);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM stawkavat"), 5);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM stawkavat WHERE vat_nazwa = '23%' AND vat_wartosc = 0.23 AND vat_aktywna = 1"), 1);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM firma"), 1);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM firma WHERE firma_nazwa = 'Zmień dane firmy' AND firma_skrot = 'Zmień dane firmy'"
                  " AND firma_domyslna = 1 AND firma_aktywna = 1"), 1);

    // Periods from 2010 to the year after this one; this year's month is there and active.
    const QDate dzis = QDate::currentDate();
    // Periods run from 2010 to next year, 12 per year. If the current year is 2026, that is (2026
    // + 1 - 2010 + 1) × 12 = 216 periods.
    EXPECT_EQ(ile("SELECT COUNT(*) FROM okres"), (dzis.year() + 1 - 2010 + 1) * 12);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT okres_aktywny FROM okres WHERE okres_rok = %1 AND okres_miesiac = %2")
                            .arg(dzis.year())
                            .arg(dzis.month()))
                  .toInt(),
              1);

    // The administrator logs in with an empty password.
    TUzytkownik admin;
    // The seeded Admin user must log in with an empty password. The message is printed if the
    // login is refused.
    const TWynikLogowania w = TUzytkownikKontroler().SprawdzLogowanie(&baza, QStringLiteral("Admin"), QString(), &admin);
    EXPECT_TRUE(w.Zalogowano()) << w.Komunikat.toStdString();
}

} // namespace
