#include "tests/mileage/KilometrowkaFixture.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <csignal>

namespace {

// A program killed in the middle of a run of saves keeps every entry it
// reported as saved, leaves no half-written one, and the database file
// passes the engine's full validation afterwards.
class KilometrowkaAwaria : public KilometrowkaTestBase
{
};

TEST_F(KilometrowkaAwaria, AWriterKilledMidRunLosesNoCommittedEntryAndTheDatabaseValidates)
{
    const int sam = pojazd(QStringLiteral("WA 1000"), 1000);
    const int prac = pracownik(QStringLiteral("Jan"), QStringLiteral("Kowalski"));
    const int okr = okres(2026, 3);
    ASSERT_GT(okr, 0);
    const QString sciezka = baza.Polaczenie().settings().database;
    baza.Polaczenie().close(); // the writer opens the file alone

    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    QProcess pisarz;
    pisarz.setProcessChannelMode(QProcess::SeparateChannels);
    pisarz.start(QFileInfo(program).absolutePath() + QStringLiteral("/trs_test_zapis"),
                 {sciezka, QString::number(firma), QString::number(sam), QString::number(prac), QString::number(okr)});
    ASSERT_TRUE(pisarz.waitForStarted(30000)) << pisarz.errorString().toStdString();

    QSet<int> zapisane;
    QByteArray reszta;
    auto czytaj = [&] {
        reszta += pisarz.readAllStandardOutput();
        qsizetype nl;
        while ((nl = reszta.indexOf('\n')) >= 0) {
            const QByteArray linia = reszta.left(nl);
            reszta.remove(0, nl + 1);
            if (linia.startsWith("ok "))
                zapisane.insert(linia.mid(3).toInt());
        }
    };
    // Wait until the writer is well into its run (not a fixed pause: until 40 saves are reported).
    const QDeadlineTimer limit(240000);
    while (zapisane.size() < 40 && !limit.hasExpired() && pisarz.state() == QProcess::Running) {
        pisarz.waitForReadyRead(1000);
        czytaj();
    }
    ASSERT_GE(zapisane.size(), 40) << pisarz.readAllStandardError().toStdString();
    ::kill(pid_t(pisarz.processId()), SIGKILL);
    ASSERT_TRUE(pisarz.waitForFinished(60000));
    czytaj(); // what it reported before it died
    EXPECT_EQ(pisarz.exitStatus(), QProcess::CrashExit);

    baza.Polaczenie().open(trs::test::embeddedSettings(sciezka));
    fbdb::Dataset d;
    {
        fbdb::Transaction tr(baza.Polaczenie(), fbdb::Transaction::Mode::Read);
        fbdb::Statement s(baza.Polaczenie(),
                          QStringLiteral("SELECT km_id, km_trasa_licznik_start, km_trasa_licznik_stop, km_trasa_kilometry,"
                                         " km_trasa_wartosc, km_trasa_opis FROM kilometrowka"));
        s.fetchAll(tr, d);
        tr.commit();
    }
    QSet<int> wBazie;
    for (int r = 0; r < d.recordCount(); ++r) {
        wBazie.insert(d.asInt(r, 0));
        // Every row is whole: its readings, kilometres, value and text as written together.
        EXPECT_EQ(d.asMoney(r, 2) - d.asMoney(r, 1), Money::fromInt(10)) << d.asInt(r, 0);
        EXPECT_EQ(d.asMoney(r, 3), Money::fromInt(10));
        EXPECT_EQ(d.asMoney(r, 4), Money::fromScaled(836, 2));
        EXPECT_TRUE(d.asString(r, 5).endsWith(QStringLiteral("– Łódź")));
    }
    for (int id : zapisane)
        EXPECT_TRUE(wBazie.contains(id)) << "entry " << id << " was reported saved and is gone";
    EXPECT_LE(wBazie.size(), zapisane.size() + 1); // at most the one committed just before the kill
    baza.Polaczenie().close();

    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), sciezka,
                                        QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    if (!gfix.waitForStarted(30000))
        GTEST_SKIP() << "gfix (firebird3.0-utils) cannot be started: " << gfix.errorString().toStdString();
    ASSERT_TRUE(gfix.waitForFinished(120000));
    const QString wynik = QString::fromLocal8Bit(gfix.readAll()).trimmed();
    EXPECT_EQ(gfix.exitCode(), 0) << wynik.toStdString();
    EXPECT_TRUE(wynik.isEmpty()) << wynik.toStdString();
}

} // namespace
