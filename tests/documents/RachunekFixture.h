/*
 * A gtest base for the bill tests: SetUp readies the upgraded database first and then picks the
 * firm the helpers use whenever their firm argument is 0, so no helper may run before it. The
 * helpers add vehicles, drivers and contractors, look up period keys, move a row to a chosen key,
 * and store, read back and list bills. Bills go through the one shared `rach` controller.
 */
#pragma once

#include "documents/UKontrahentKontroler.h"
#include "documents/URachunekKontroler.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/CoreDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

// The bill and contractor controllers on a fresh copy of the upgraded
// database: the seeded firm with its periods, plus what a test adds.
class RachunekTestBase : public trs::test::UpgradedDatabaseTest
{
protected:
    void SetUp() override
    {
        UpgradedDatabaseTest::SetUp();
        // The lowest firma_id is the seeded firm. It can only be read after the base SetUp has
        // made the database.
        firma = trs::test::scalar(c(), QStringLiteral("SELECT MIN(firma_id) FROM firma")).toInt();
    }

    fbdb::Connection &c() { return baza.Polaczenie(); }
    // A semicolon is appended so that a single statement runs as a script.
    void wykonaj(const QString &sql) { trs::test::runScript(baza, sql + u';'); }
    // Returns the first value of the query as an int, for both COUNT(*) and key reads.
    int ile(const QString &sql) { return trs::test::scalar(c(), sql).toInt(); }

    int pojazd(const QString &nrRej, int AFirma = 0)
    {
        return trs::test::insertRow(c(), QStringLiteral("samochod"),
                                    {{QStringLiteral("sam_marka"), QStringLiteral("Skoda")},
                                     {QStringLiteral("sam_nr_rejestracyjny"), nrRej},
                                     {QStringLiteral("sam_firma_id"), AFirma ? AFirma : firma}});
    }
    int pracownik(const QString &nazwisko)
    {
        return trs::test::insertRow(c(), QStringLiteral("pracownik"),
                                    {{QStringLiteral("prac_nazwisko"), nazwisko}, {QStringLiteral("prac_firma_id"), firma}});
    }
    // Goes through the contractor controller, so its checks apply. The short name is cut to 40
    // characters, and Rodzaj 1 is the kind the contractor lists filter on.
    int kontrahent(const QString &nazwa, int AFirma = 0)
    {
        TFirma f;
        f.Skrot = nazwa.left(40);
        f.Nazwa = nazwa;
        f.Rodzaj = 1;
        f.FirmaId = AFirma ? AFirma : firma;
        const int id = TKontrahentKontroler().Dodaj(&baza, &f);
        // A failed insert is recorded, but the id is still returned, so the test goes on.
        EXPECT_GT(id, 0);
        return id;
    }
    // The key of the firm's period of a month.
    int okres(int rok, int miesiac)
    {
        return trs::test::scalar(c(), QStringLiteral("SELECT okres_id FROM okres WHERE okres_firma_id = %1"
                                                     " AND okres_rok = %2 AND okres_miesiac = %3")
                                          .arg(firma)
                                          .arg(rok)
                                          .arg(miesiac))
            .toInt();
    }
    // Gives a row no other row names yet the key ANowy (through a key no row has).
    void przenumeruj(const QString &tabela, const QString &klucz, int AStary, int ANowy)
    {
        // Worked example: AStary 3 and ANowy 5 moves the row 3 → 1000003 → 5.
        wykonaj(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = %4").arg(tabela, klucz).arg(AStary + 1000000).arg(AStary));
        wykonaj(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = %4").arg(tabela, klucz).arg(ANowy).arg(AStary + 1000000));
    }

    // A bill of the firm's vehicle, stored.
    TRachunek rachunek(int APojazd, QDate data, const QString &numer, int AFirma = 0)
    {
        TRachunek r;
        r.FirmaId = AFirma ? AFirma : firma;
        r.PojazdId = APojazd;
        r.NumerRachunku = numer;
        r.DataRachunku = QDateTime(data, QTime(0, 0));
        // The period always comes from the fixture's firm, even when AFirma names another firm, so
        // the date's month must have a period there.
        r.OkresId = okres(data.year(), data.month());
        // Fixed timestamps with milliseconds let whole-bill comparisons check that sub-second time
        // is kept.
        r.DataUtworzenia = r.DataModyfikacji = QDateTime(QDate(2018, 3, 1), QTime(12, 0, 0, 250));
        // Dodaj writes the new key into r.Id, which callers read from the returned copy.
        EXPECT_GT(rach.Dodaj(&baza, &r), 0);
        return r;
    }
    TRachunek wczytaj(int id) { return trs::test::readRecord(rach, &baza, id); }
    // The keys of the bills the filter lists, ascending.
    QList<int> lista(const TFiltrRachunek &AFiltr)
    {
        QList<TRachunek> obiekty;
        // No text list is asked for. The keys are sorted so that comparisons don't depend on the
        // list's order.
        EXPECT_TRUE(rach.PobierzListe(&baza, &AFiltr, nullptr, &obiekty));
        QList<int> klucze;
        for (const TRachunek &r : obiekty)
            klucze << r.Id;
        std::sort(klucze.begin(), klucze.end());
        return klucze;
    }

    TRachunekKontroler rach;
    int firma = 0;
};
