#include "tests/mileage/KilometrowkaFixture.h"
#include "tests/fixtures/DatabaseChecks.h"
#include "tests/fixtures/Processes.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

namespace {

// A program killed in the middle of a run of saves, at a moment of the
// test's choosing or at random, keeps every entry it reported as saved,
// whole and with its link rows, leaves no half-written one, every index of
// those tables finds every stored row, and the engine's full validation
// reports no error but index notes and warnings. Those (index entries of the
// killed, uncommitted transaction, an interrupted page split, a page not yet
// linked) lose nothing: they are counted and printed, not failed on.
class KilometrowkaAwaria : public KilometrowkaTestBase
{
protected:
    // The stored rows of `tabela` found by a walk over the table itself, and
    // by a walk over each of its active indexes; every walk must find them all.
    void kazdyIndeksZnajdujeWiersze(const QString &tabela)
    {
        const QString natural = QStringLiteral("SELECT t.* FROM %1 t PLAN (t NATURAL)").arg(tabela);
        QStringList wiersze = trs::test::rowsOf(baza.Polaczenie(), natural);
        wiersze.sort();
        fbdb::Dataset indeksy;
        {
            // Each active index with its columns in order, and whether it descends.
            fbdb::Transaction tr(baza.Polaczenie(), fbdb::Transaction::Mode::Read);
            fbdb::Statement s(baza.Polaczenie(),
                              QStringLiteral("SELECT TRIM(i.rdb$index_name), COALESCE(i.rdb$index_type, 0),"
                                             " LIST(TRIM(g.rdb$field_name), ',') FROM rdb$indices i"
                                             " JOIN (SELECT rdb$index_name, rdb$field_name FROM rdb$index_segments"
                                             " ORDER BY rdb$field_position) g ON g.rdb$index_name = i.rdb$index_name"
                                             " WHERE i.rdb$relation_name = :t AND COALESCE(i.rdb$index_inactive, 0) = 0"
                                             " GROUP BY 1, 2"));
            s.setText(u"t", tabela.toUpper());
            s.fetchAll(tr, indeksy);
            tr.commit();
        }
        ASSERT_GT(indeksy.recordCount(), 0) << tabela.toStdString();
        for (int r = 0; r < indeksy.recordCount(); ++r) {
            const QString indeks = indeksy.asString(r, 0);
            const QString kierunek = indeksy.asInt(r, 1) == 1 ? QStringLiteral(" DESC") : QString();
            const QString kolumny = indeksy.asString(r, 2).split(u',').join(kierunek + u',') + kierunek;
            // Walking the index in its own order reads every row through it.
            QStringList przezIndeks = trs::test::rowsOf(
                baza.Polaczenie(), QStringLiteral("SELECT t.* FROM %1 t PLAN (t ORDER \"%2\") ORDER BY %3")
                                       .arg(tabela, indeks, kolumny));
            przezIndeks.sort();
            EXPECT_EQ(przezIndeks.size(), wiersze.size()) << "index " << indeks.toStdString() << " of " << tabela.toStdString();
            EXPECT_TRUE(przezIndeks == wiersze) << "index " << indeks.toStdString() << " of " << tabela.toStdString();
        }
    }
};

// What gfix -v -full printed: its summary counts by kind ("record level
// errors", "index page errors", "pointer page warnings", ...), and any line
// that is not part of that summary.
struct Walidacja
{
    QMap<QString, int> liczby;
    QStringList inne;
    // Notes that lose nothing: index page errors (entries of the killed,
    // uncommitted transaction, an interrupted page split) and warnings (a
    // page allocated but not yet linked, pointer-page bits, which gfix mends).
    static bool notatka(const QString &rodzaj)
    {
        return rodzaj == QLatin1String("index page errors") || rodzaj.endsWith(QLatin1String(" warnings"));
    }
};

// The keys of the saves a writer reported on its output: its whole lines "ok <key>".
QList<int> zgloszoneZapisy(const QByteArray &wyjscie)
{
    QList<int> klucze;
    for (const QByteArray &linia : wyjscie.left(wyjscie.lastIndexOf('\n') + 1).split('\n'))
        if (linia.startsWith("ok "))
            klucze << linia.mid(3).toInt();
    return klucze;
}

Walidacja czytajWalidacje(const QString &wynik)
{
    static const QRegularExpression licznik(QStringLiteral("^Number of (.+ (?:errors|warnings))\\s*:\\s*(\\d+)$"));
    Walidacja w;
    for (QString linia : wynik.split(u'\n')) {
        linia = linia.simplified();
        if (linia.isEmpty() || linia == QLatin1String("Summary of validation errors"))
            continue;
        if (const QRegularExpressionMatch m = licznik.match(linia); m.hasMatch())
            w.liczby[m.captured(1)] += m.captured(2).toInt();
        else
            w.inne << linia;
    }
    return w;
}

TEST_F(KilometrowkaAwaria, WritersKilledMidRunLoseNoCommittedEntryAndTheDatabaseKeepsItsIndexes)
{
    const int sam = pojazd(QStringLiteral("WA 1000"), 1000);
    const int prac = pracownik(QStringLiteral("Jan"), QStringLiteral("Kowalski"));
    const int okr = okres(2026, 3);
    ASSERT_GT(okr, 0);
    const QString sciezka = baza.Polaczenie().settings().database;
    baza.Polaczenie().close(); // the writer opens the file alone

    const unsigned ziarno = qEnvironmentVariableIsSet("TRS_AWARIA_ZIARNO")
                                ? qEnvironmentVariable("TRS_AWARIA_ZIARNO").toUInt()
                                : std::random_device{}();
    std::printf("kill moments from seed %u (TRS_AWARIA_ZIARNO repeats them)\n", ziarno);
    std::mt19937 los(ziarno);
    // The first writer dies once well into its run; the others at random: after
    // 0 to 30 reported saves and a random part of the next one.
    constexpr int Rundy = 20;
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    QSet<int> zapisane;
    int notatki = 0;
    for (int runda = 0; runda < Rundy; ++runda) {
        const int poIlu = runda == 0 ? 40 : std::uniform_int_distribution<int>(0, 30)(los);
        const auto zwloka = std::chrono::microseconds(runda == 0 ? 0 : std::uniform_int_distribution<int>(0, 8000)(los));
        QProcess pisarz;
        ASSERT_TRUE(trs::test::startProcess(pisarz, QFileInfo(program).absolutePath() + QStringLiteral("/trs_test_zapis"),
                                            {sciezka, QString::number(firma), QString::number(sam),
                                             QString::number(prac), QString::number(okr)}));

        // Until the writer has reported its saves (not a fixed pause), then a random moment more.
        QByteArray wyjscie;
        trs::test::readOutputUntil(
            pisarz, wyjscie, [poIlu](const QByteArray &w) { return zgloszoneZapisy(w).size() >= poIlu; }, 240000);
        ASSERT_GE(zgloszoneZapisy(wyjscie).size(), poIlu) << pisarz.readAllStandardError().toStdString();
        std::this_thread::sleep_for(zwloka);
        ::kill(pid_t(pisarz.processId()), SIGKILL);
        ASSERT_TRUE(pisarz.waitForFinished(60000));
        wyjscie += pisarz.readAllStandardOutput(); // what it reported before it died
        for (const int klucz : zgloszoneZapisy(wyjscie))
            zapisane.insert(klucz);
        EXPECT_EQ(pisarz.exitStatus(), QProcess::CrashExit);

        // The full validation first, on the file as the killed writer left it.
        const trs::test::Validation v = trs::test::validateDatabase(sciezka);
        if (!v.started)
            GTEST_SKIP() << "gfix (firebird3.0-utils) cannot be started: " << v.output.toStdString();
        const Walidacja w = czytajWalidacje(v.output);
        for (auto it = w.liczby.cbegin(); it != w.liczby.cend(); ++it) {
            if (Walidacja::notatka(it.key()))
                notatki += it.value();
            else
                EXPECT_EQ(it.value(), 0) << "kill " << runda << ": " << v.output.toStdString();
        }
        EXPECT_TRUE(w.inne.isEmpty()) << "kill " << runda << ": " << v.output.toStdString();
        if (!v.output.isEmpty())
            std::printf("kill %d (after %d saves + %lld us): gfix: %s\n", runda, poIlu,
                        static_cast<long long>(zwloka.count()), qPrintable(v.output.simplified()));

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
        for (int id : std::as_const(zapisane))
            EXPECT_TRUE(wBazie.contains(id)) << "entry " << id << " was reported saved and is gone (kill " << runda << ")";
        // At most the one committed just before each kill was not reported.
        EXPECT_LE(wBazie.size(), zapisane.size() + runda + 1);
        // Each entry has the link rows its trigger writes in the same transaction, and no link row outlives its entry.
        const QString bezPowiazania = QStringLiteral("SELECT COUNT(*) FROM kilometrowka k WHERE NOT EXISTS (SELECT 1 FROM"
                                                     " %1 p WHERE p.pow_tabela = 'KILOMETROWKA' AND p.pow_id = k.km_id)");
        const QString bezWpisu = QStringLiteral("SELECT COUNT(*) FROM %1 p WHERE p.pow_tabela = 'KILOMETROWKA' AND NOT"
                                                " EXISTS (SELECT 1 FROM kilometrowka k WHERE k.km_id = p.pow_id)");
        for (const QString &powiazanie : {QStringLiteral("powiazanie_okres"), QStringLiteral("powiazanie_firma")})
            for (const QString &zapytanie : {bezPowiazania, bezWpisu})
                EXPECT_EQ(trs::test::rowsOf(baza.Polaczenie(), zapytanie.arg(powiazanie)).join(u'|').toStdString(), "0")
                    << zapytanie.arg(powiazanie).toStdString();
        for (const QString &tabela : {QStringLiteral("kilometrowka"), QStringLiteral("powiazanie_okres"),
                                      QStringLiteral("powiazanie_firma")})
            kazdyIndeksZnajdujeWiersze(tabela);
        baza.Polaczenie().close();
        if (HasFailure())
            break; // the first kill that lost something is the one to read
    }
    std::printf("%d kills, %zu entries reported saved, %d index notes and warnings of gfix\n", Rundy,
                static_cast<size_t>(zapisane.size()), notatki);
}

} // namespace
