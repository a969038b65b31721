// Stations connecting at the same moment to a database of an earlier schema
// version or to a new, empty one, each in a process of its own through the
// loopback server: all log in at the program's version, and each step is
// written once. A station waits for another station's step for as long as
// it promises, and makes nothing of the step before its turn.
#include "core/UBlad.h"
#include "core/UDataManager.h"
#include "core/USchematBazy.h"
#include "core/UTransakcjaZapisu.h"
#include "core/UWersjaBazyHelper.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/CoreDatabase.h"
#include "tests/fixtures/DatabaseChecks.h"
#include "tests/fixtures/Processes.h"

#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A copy of the upgraded database put back to version 20, whose every write
// of the version row is noted in a table of the test's own.
QString bazaWersji20()
{
    const QString sciezka = trs::test::upgradedTemplate().copy();
    TDataManager baza;
    baza.Polaczenie().open(trs::test::serverSettings(sciezka));
    trs::test::runScript(baza, u"UPDATE wersjabazy SET wer_numer_aktualny = 20;"
                               "CREATE TABLE zapis_wersji (krok INTEGER NOT NULL);"
                               "SET TERM ^ ;"
                               "CREATE TRIGGER AIU_WERSJABAZY_ZAPIS FOR wersjabazy ACTIVE AFTER INSERT OR UPDATE POSITION 0"
                               " AS BEGIN INSERT INTO zapis_wersji (krok) VALUES (NEW.wer_numer_aktualny); END^"
                               "SET TERM ; ^"_s);
    return sciezka;
}

// A new database, empty as the first start makes it.
QString nowaBaza()
{
    return trs::test::DatabaseTemplate(u"pusta"_s).copy();
}

QString programStacji()
{
    return QFileInfo(QFileInfo(u"/proc/self/exe"_s).symLinkTarget()).absolutePath() + u"/trs_test_aktualizacja"_s;
}

// The steps written since the database was put back to version 20, in order.
std::string zapisaneKroki(fbdb::Connection &c)
{
    return trs::test::scalar(c, u"SELECT LIST(krok, ',') FROM (SELECT krok FROM zapis_wersji ORDER BY krok)"_s)
        .toString()
        .toStdString();
}

// Stations started together on one database: every one ends at the
// program's version. On a database of an earlier version every step is
// written once (the noting trigger); on a new, empty one the version row is
// added once, and no station fails making a table another one makes. Each
// kind of database is a row of its own.
struct StacjeNaraz
{
    const char *nazwa;
    QString (*baza)();
    bool notujeKroki; // made by bazaWersji20()
    int stacje;
    int rundy;
};

const StacjeNaraz PrzypadkiStacji[] = {
    {"Wersja20", bazaWersji20, true, 2, 10},
    {"NowaBaza", nowaBaza, false, 4, 5},
};

class WersjaBazyStanowiska : public ::testing::TestWithParam<int>
{
};

TEST_P(WersjaBazyStanowiska, StationsUpgradingAtOnceAllLogInAndEachStepIsWrittenOnce)
{
    TRS_REQUIRE_SERVER();
    const QString program = programStacji();
    const StacjeNaraz &p = PrzypadkiStacji[GetParam()];
    for (int runda = 1; runda <= p.rundy; ++runda) {
        SCOPED_TRACE(runda);
        const QString sciezka = p.baza();

        // All stations connect first, then all upgrade at one signal.
        std::vector<std::unique_ptr<QProcess>> stacje;
        std::vector<QByteArray> wyjscie(p.stacje);
        for (int i = 0; i < p.stacje; ++i) {
            stacje.push_back(std::make_unique<QProcess>());
            ASSERT_TRUE(trs::test::startProcess(*stacje.back(), program, {sciezka}));
        }
        for (int i = 0; i < p.stacje; ++i)
            ASSERT_TRUE(trs::test::readOutputUntil(*stacje[i], wyjscie[i], "gotowy\n", 120000))
                << stacje[i]->readAllStandardError().toStdString();
        for (auto &s : stacje)
            s->write("start\n");
        for (auto &s : stacje)
            ASSERT_TRUE(s->waitForBytesWritten(30000)); // sent now, not when the other has finished
        for (int i = 0; i < p.stacje; ++i) {
            ASSERT_TRUE(stacje[i]->waitForFinished(300000));
            wyjscie[i] += stacje[i]->readAllStandardOutput();
            EXPECT_EQ(stacje[i]->exitCode(), 0) << "station " << i + 1 << ": " << stacje[i]->readAllStandardError().toStdString();
            EXPECT_TRUE(wyjscie[i].endsWith(u"wersja %1\n"_s.arg(TWersjaBazyHelper::WersjaProgramu).toUtf8()))
                << "station " << i + 1 << ": " << wyjscie[i].toStdString();
        }

        TDataManager baza;
        baza.Polaczenie().open(trs::test::serverSettings(sciezka));
        auto &c = baza.Polaczenie();
        EXPECT_EQ(TWersjaBazyHelper::OdczytajWersje(&baza), TWersjaBazyHelper::WersjaProgramu);
        if (p.notujeKroki) {
            // Every step from 21 on written once, in order.
            QStringList kroki;
            for (int k = 21; k <= TWersjaBazyHelper::WersjaProgramu; ++k)
                kroki << QString::number(k);
            EXPECT_EQ(zapisaneKroki(c), kroki.join(u',').toStdString());
        } else {
            EXPECT_EQ(trs::test::scalar(c, u"SELECT COUNT(*) FROM wersjabazy"_s).toInt(), 1);
            EXPECT_EQ(trs::test::scalar(c, u"SELECT GEN_ID(WERSJABAZY_WER_ID_GEN, 0) FROM rdb$database"_s).toInt(), 1);
        }
        EXPECT_EQ(trs::test::scalar(c, u"SELECT COUNT(*) FROM rdb$procedures WHERE rdb$procedure_name = 'P_SUMA_EWIDENCJI_PIT'"_s)
                      .toInt(),
                  1);
    }
}

INSTANTIATE_TEST_SUITE_P(Razem, WersjaBazyStanowiska, ::testing::Range(0, int(std::size(PrzypadkiStacji))),
                         [](const ::testing::TestParamInfo<int> &i) { return std::string(PrzypadkiStacji[i.param].nazwa); });

// Another station holds the version table (as while it applies a long step)
// from before this station starts its upgrade: this station, with a lock
// time-out of 1 s, keeps waiting up to its limit.
class OczekiwanieNaKrok : public ::testing::Test
{
protected:
    static constexpr int CzasBlokady = 1;

    void SetUp() override { TRS_REQUIRE_SERVER(); }

    // Holds the version table of the database as the other station does.
    void zarezerwuj(const QString &ASciezka)
    {
        sciezka = ASciezka;
        rezerwacja.reset();
        druga.close();
        druga.open(trs::test::serverSettings(sciezka));
        rezerwacja = std::make_unique<fbdb::Transaction>(druga);
        rezerwacja->reserveForWrite(u"wersjabazy"_s);
        rezerwacja->start();
    }

    // Starts the station with the limit of its wait and lets it begin its upgrade.
    void uruchomStacje(int ALimit)
    {
        wyjscie.clear();
        ASSERT_TRUE(trs::test::startProcess(stacja, programStacji(),
                                            {sciezka, QString::number(CzasBlokady), QString::number(ALimit)}));
        ASSERT_TRUE(trs::test::readOutputUntil(stacja, wyjscie, "gotowy\n", 120000))
            << stacja.readAllStandardError().toStdString();
        stacja.write("start\n");
        ASSERT_TRUE(stacja.waitForBytesWritten(30000));
    }

    // Waits until the server has refused the station the version table
    // `AOdmowy` times more than `APrzed`, at its lock time-outs; false when
    // the station ended first.
    bool czekajNaOdmowy(int APrzed, int AOdmowy)
    {
        while (stacja.state() == QProcess::Running && trs::test::lockRequestsRefused(sciezka) < APrzed + AOdmowy)
            stacja.waitForFinished(100);
        return stacja.state() == QProcess::Running;
    }

    // Lets the other station's step end; the station then upgrades to the program's version.
    void zwolnijIZakoncz()
    {
        rezerwacja->commit();
        ASSERT_TRUE(stacja.waitForFinished(300000));
        wyjscie += stacja.readAllStandardOutput();
        EXPECT_EQ(stacja.exitCode(), 0) << stacja.readAllStandardError().toStdString();
        EXPECT_TRUE(wyjscie.endsWith(u"wersja %1\n"_s.arg(TWersjaBazyHelper::WersjaProgramu).toUtf8()))
            << wyjscie.toStdString();
    }

    QString sciezka;
    fbdb::Connection druga;
    std::unique_ptr<fbdb::Transaction> rezerwacja;
    QProcess stacja;
    trs::test::ProcessGuard sprzatanie{stacja};
    QByteArray wyjscie;
};

TEST_F(OczekiwanieNaKrok, TheStationWaitsPastItsLockTimeOutAndUpgradesOnceTheOtherStationCommits)
{
    zarezerwuj(bazaWersji20());
    // Only the station asks for the version table from here on.
    QString dlaczego;
    const int odmowyPrzed = trs::test::lockRequestsRefused(sciezka, &dlaczego);
    if (odmowyPrzed < 0)
        GTEST_SKIP() << "the server's lock table cannot be read: " << dlaczego.toStdString();
    uruchomStacje(120);
    // Held until the server has refused the station the version table
    // several times, at its lock time-outs: it is still waiting.
    ASSERT_TRUE(czekajNaOdmowy(odmowyPrzed, 4)) << "gave up while the other station held the version table: "
                                                << stacja.readAllStandardError().toStdString();
    zwolnijIZakoncz();
    EXPECT_EQ(zapisaneKroki(druga), "21,22");
}

// While another station applies a step, a station starting its upgrade
// makes nothing of that step: on a new database whose version table the
// other station has just made, not the first step's generator; on one at
// version 1, not the second step's table. Two stations making one table's
// key at once may fail ("too many keys defined for index").
TEST_F(OczekiwanieNaKrok, AStationMakesNothingOfAStepBeforeItsTurn)
{
    struct Przypadek
    {
        const char *opis;
        int wersja; // where the other station has brought the new database
        QString nieMa;
    };
    const Przypadek przypadki[] = {
        {"the version table made", 0, u"SELECT COUNT(*) FROM rdb$generators WHERE rdb$generator_name = 'WERSJABAZY_WER_ID_GEN'"_s},
        {"at version 1", 1, u"SELECT COUNT(*) FROM rdb$relations WHERE rdb$relation_name = 'KONTRAHENT'"_s},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString nowa = nowaBaza();
        {
            TDataManager baza;
            baza.Polaczenie().open(trs::test::serverSettings(nowa));
            if (p.wersja == 0)
                TSchematBazy::UtworzSamaTabele(baza.Polaczenie(), TSchematBazy::Tabela(u"wersjabazy"_s));
            else
                TWersjaBazyHelper().DoWersji(&baza, p.wersja);
        }
        zarezerwuj(nowa);
        QString dlaczego;
        const int odmowyPrzed = trs::test::lockRequestsRefused(sciezka, &dlaczego);
        if (odmowyPrzed < 0)
            GTEST_SKIP() << "the server's lock table cannot be read: " << dlaczego.toStdString();
        ASSERT_NO_FATAL_FAILURE(uruchomStacje(120));
        ASSERT_TRUE(czekajNaOdmowy(odmowyPrzed, 1)) << stacja.readAllStandardError().toStdString();
        EXPECT_EQ(trs::test::scalar(druga, p.nieMa).toInt(), 0);
        ASSERT_NO_FATAL_FAILURE(zwolnijIZakoncz());
    }
}

TEST_F(OczekiwanieNaKrok, AStepHeldLongerThanTheLimitEndsInAMessageOfItsOwn)
{
    constexpr int limitOczekiwania = 3;
    zarezerwuj(bazaWersji20());
    uruchomStacje(limitOczekiwania);
    ASSERT_TRUE(stacja.waitForFinished(120000)) << "still waiting long after its limit";
    EXPECT_EQ(stacja.exitCode(), 1);
    // The reason in the program's words, not the database's.
    const QString komunikat =
        TWersjaBazyHelper::BladAktualizacji.arg(21) + u'\n' + TWersjaBazyHelper::BladOczekiwania.arg(limitOczekiwania);
    EXPECT_EQ(QString::fromUtf8(stacja.readAllStandardError()).trimmed().toStdString(), komunikat.toStdString());
    rezerwacja->commit();
    EXPECT_EQ(zapisaneKroki(druga), "");
}

// Another station is making the version table of a new database: its
// CREATE TABLE is executed and not yet committed. Meanwhile a station's
// making of the same table waits for it up to the lock time-out and then
// fails on the name. The station waits for that as for a step held, up to
// its limit: with a short limit it ends in the program's message; with a
// long one it logs in once the other station commits.
TEST_F(OczekiwanieNaKrok, AStationWaitsWhileAnotherStationMakesTheVersionTable)
{
    for (const int limit : {3, 120}) {
        SCOPED_TRACE(limit);
        sciezka = nowaBaza();
        rezerwacja.reset();
        druga.close();
        druga.open(trs::test::serverSettings(sciezka));
        rezerwacja = std::make_unique<fbdb::Transaction>(druga);
        fbdb::Statement(druga, TSchematBazy::Tabela(u"wersjabazy"_s).Ddl).execute(*rezerwacja);
        QString dlaczego;
        const int odmowyPrzed = trs::test::lockRequestsRefused(sciezka, &dlaczego);
        if (odmowyPrzed < 0)
            GTEST_SKIP() << "the server's lock table cannot be read: " << dlaczego.toStdString();
        ASSERT_NO_FATAL_FAILURE(uruchomStacje(limit));
        if (limit == 3) {
            ASSERT_TRUE(stacja.waitForFinished(120000)) << "still waiting long after its limit";
            EXPECT_EQ(stacja.exitCode(), 1);
            const QString komunikat =
                TWersjaBazyHelper::BladAktualizacji.arg(1) + u'\n' + TWersjaBazyHelper::BladOczekiwania.arg(limit);
            EXPECT_EQ(QString::fromUtf8(stacja.readAllStandardError()).trimmed().toStdString(), komunikat.toStdString());
            rezerwacja->rollback();
            continue;
        }
        // The station has met the other station's table twice, at its lock time-outs, and still waits.
        ASSERT_TRUE(czekajNaOdmowy(odmowyPrzed, 2)) << "gave up while the other station made the version table: "
                                                    << stacja.readAllStandardError().toStdString();
        ASSERT_NO_FATAL_FAILURE(zwolnijIZakoncz());
        EXPECT_EQ(trs::test::scalar(druga, u"SELECT COUNT(*) FROM wersjabazy"_s).toInt(), 1);
    }
}

// The version table stands, committed, while another station's making of
// it is still open (here the table dropped and made again in one
// transaction not yet committed): the engine refuses its reservation at
// once, taking the table for RDB$PAGES, as stations meet it now and then
// when several make a new database's version table at once. That is waited
// for as a step held: up to the limit, which ends in the program's message,
// never the engine's; once the other station is done, the table is had.
TEST_F(OczekiwanieNaKrok, AReservationRefusedWhileAnotherStationMakesTheVersionTableIsWaitedFor)
{
    sciezka = nowaBaza();
    {
        fbdb::Connection tworzaca;
        tworzaca.open(trs::test::serverSettings(sciezka));
        TSchematBazy::UtworzSamaTabele(tworzaca, TSchematBazy::Tabela(u"wersjabazy"_s));
    }
    druga.open(trs::test::serverSettings(sciezka));
    rezerwacja = std::make_unique<fbdb::Transaction>(druga);
    fbdb::Statement(druga, u"DROP TABLE wersjabazy"_s).execute(*rezerwacja);
    fbdb::Statement(druga, TSchematBazy::Tabela(u"wersjabazy"_s).Ddl).execute(*rezerwacja);

    fbdb::Connection stacja;
    stacja.open(trs::test::serverSettings(sciezka));
    {
        // What the engine answers a reservation at this moment.
        fbdb::Transaction proba(stacja);
        proba.reserveForWrite(u"wersjabazy"_s);
        try {
            proba.start();
            FAIL() << "the table being made was reserved";
        } catch (const fbdb::DatabaseError &e) {
            ASSERT_TRUE(e.hasCode(fbdb::codes::ReservedSystemTable)) << e.what();
        }
    }
    TWersjaBazyHelper wersja;
    wersja.CzasOczekiwania = 2;
    try {
        wersja.ZarezerwujWersje(stacja, true);
        ADD_FAILURE() << "the table being made was reserved";
    } catch (const TBlad &e) {
        EXPECT_EQ(e.Tekst(), TWersjaBazyHelper::BladOczekiwania.arg(2));
    } catch (const fbdb::DatabaseError &e) {
        ADD_FAILURE() << "not waited for: " << e.what();
    }
    rezerwacja->rollback();
    EXPECT_NO_THROW(wersja.ZarezerwujWersje(stacja, true)->Zatwierdz());
}

} // namespace
