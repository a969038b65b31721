// Two stations connecting at the same moment to a database of an earlier
// schema version, each in a process of its own through the loopback server:
// both log in at the program's version, and each step is written once. A
// station waits for another station's step for as long as it promises.
#include "core/UDataManager.h"
#include "core/UWersjaBazyHelper.h"

#include "platform/db/Transaction.h"
#include "tests/fixtures/CoreDatabase.h"
#include "tests/fixtures/DatabaseChecks.h"
#include "tests/fixtures/Processes.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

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

TEST(WersjaBazyStanowiska, TwoStationsUpgradingAtOnceBothLogInAndEachStepIsWrittenOnce)
{
    TRS_REQUIRE_SERVER();
    const QString program = programStacji();
    for (int runda = 1; runda <= 10; ++runda) {
        SCOPED_TRACE(runda);
        const QString sciezka = bazaWersji20();

        // Both stations connect first, then both upgrade at one signal.
        std::unique_ptr<QProcess> stacje[2];
        for (auto &s : stacje) {
            s = std::make_unique<QProcess>();
            ASSERT_TRUE(trs::test::startProcess(*s, program, {sciezka}));
        }
        QByteArray wyjscie[2];
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(trs::test::readOutputUntil(*stacje[i], wyjscie[i], "gotowy\n", 120000))
                << stacje[i]->readAllStandardError().toStdString();
        for (auto &s : stacje)
            s->write("start\n");
        for (auto &s : stacje)
            ASSERT_TRUE(s->waitForBytesWritten(30000)); // sent now, not when the other has finished
        for (int i = 0; i < 2; ++i) {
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
        // Every step from 21 on written once, in order.
        QStringList kroki;
        for (int k = 21; k <= TWersjaBazyHelper::WersjaProgramu; ++k)
            kroki << QString::number(k);
        EXPECT_EQ(zapisaneKroki(c), kroki.join(u',').toStdString());
        EXPECT_EQ(trs::test::scalar(c, u"SELECT COUNT(*) FROM rdb$procedures WHERE rdb$procedure_name = 'P_SUMA_EWIDENCJI_PIT'"_s)
                      .toInt(),
                  1);
    }
}

// Another station holds the version table (as while it applies a long step)
// from before this station starts its upgrade: this station, with a lock
// time-out of 1 s, keeps waiting up to its limit.
class OczekiwanieNaKrok : public ::testing::Test
{
protected:
    static constexpr int CzasBlokady = 1;

    void SetUp() override
    {
        TRS_REQUIRE_SERVER();
        sciezka = bazaWersji20();
        druga.open(trs::test::serverSettings(sciezka));
        rezerwacja = std::make_unique<fbdb::Transaction>(druga);
        rezerwacja->reserveForWrite(u"wersjabazy"_s);
        rezerwacja->start();
    }

    // Starts the station with the limit of its wait and lets it begin its upgrade.
    void uruchomStacje(int ALimit)
    {
        ASSERT_TRUE(trs::test::startProcess(stacja, programStacji(),
                                            {sciezka, QString::number(CzasBlokady), QString::number(ALimit)}));
        ASSERT_TRUE(trs::test::readOutputUntil(stacja, wyjscie, "gotowy\n", 120000))
            << stacja.readAllStandardError().toStdString();
        stacja.write("start\n");
        ASSERT_TRUE(stacja.waitForBytesWritten(30000));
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
    // Only the station asks for the version table from here on.
    QString dlaczego;
    const int odmowyPrzed = trs::test::lockRequestsRefused(sciezka, &dlaczego);
    if (odmowyPrzed < 0)
        GTEST_SKIP() << "the server's lock table cannot be read: " << dlaczego.toStdString();
    uruchomStacje(120);
    // Held until the server has refused the station the version table
    // several times, at its lock time-outs: it is still waiting.
    constexpr int odmowy = 4;
    while (stacja.state() == QProcess::Running && trs::test::lockRequestsRefused(sciezka) < odmowyPrzed + odmowy)
        stacja.waitForFinished(100);
    ASSERT_EQ(stacja.state(), QProcess::Running) << "gave up while the other station held the version table: "
                                                 << stacja.readAllStandardError().toStdString();
    rezerwacja->commit();

    ASSERT_TRUE(stacja.waitForFinished(300000));
    wyjscie += stacja.readAllStandardOutput();
    EXPECT_EQ(stacja.exitCode(), 0) << stacja.readAllStandardError().toStdString();
    EXPECT_TRUE(wyjscie.endsWith(u"wersja %1\n"_s.arg(TWersjaBazyHelper::WersjaProgramu).toUtf8()))
        << wyjscie.toStdString();
    EXPECT_EQ(zapisaneKroki(druga), "21,22");
}

TEST_F(OczekiwanieNaKrok, AStepHeldLongerThanTheLimitEndsInAMessageOfItsOwn)
{
    constexpr int limitOczekiwania = 3;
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

} // namespace
