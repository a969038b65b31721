/*
 * Extends the upgraded-database fixture with a mileage controller `km` and helpers that seed and
 * read rows for the seeded firm. `SetUp` must finish first, because it stores the default firm key
 * in `firma`. Every helper taking `AFirma` falls back to that firm when `AFirma` is 0. Employees
 * and vehicles go in as plain inserts, while trips go through the controller's `Dodaj`. `wczytaj`
 * and `istnieje` read entries back through the controller.
 */
#pragma once

#include "mileage/UKilometrowkaKontroler.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/CoreDatabase.h"

#include <gtest/gtest.h>

// The mileage controller on a fresh copy of the upgraded database: the
// seeded firm with its periods, plus what a test adds (employees, vehicles,
// entries) through the helpers below.
class KilometrowkaTestBase : public trs::test::UpgradedDatabaseTest
{
protected:
    void SetUp() override
    {
        UpgradedDatabaseTest::SetUp();
        // The lowest firm key becomes the default firm; the base `SetUp` has to run first so the
        // connection is open.
        firma = trs::test::scalar(baza.Polaczenie(), QStringLiteral("SELECT MIN(firma_id) FROM firma")).toInt();
    }

    int pracownik(const QString &imie, const QString &nazwisko, int AFirma = 0)
    {
        return trs::test::insertRow(baza.Polaczenie(), QStringLiteral("pracownik"),
                                    {{QStringLiteral("prac_imie"), imie},
                                     {QStringLiteral("prac_nazwisko"), nazwisko},
                                     {QStringLiteral("prac_firma_id"), AFirma ? AFirma : firma}});
    }
    int pojazd(const QString &nrRej, int licznikStart = 0, int AFirma = 0)
    {
        return trs::test::insertRow(baza.Polaczenie(), QStringLiteral("samochod"),
                                    {{QStringLiteral("sam_marka"), QStringLiteral("Skoda")},
                                     {QStringLiteral("sam_nr_rejestracyjny"), nrRej},
                                     {QStringLiteral("sam_licznik_start"), licznikStart},
                                     {QStringLiteral("sam_firma_id"), AFirma ? AFirma : firma}});
    }
    // The key of a firm's period of a month.
    int okres(int rok, int miesiac, int AFirma = 0)
    {
        fbdb::Dataset d;
        fbdb::Transaction tr(baza.Polaczenie(), fbdb::Transaction::Mode::Read);
        fbdb::Statement s(baza.Polaczenie(), QStringLiteral("SELECT okres_id FROM okres WHERE okres_firma_id = :f"
                                                            " AND okres_rok = :r AND okres_miesiac = :m"));
        s.setInt(u"f", AFirma ? AFirma : firma);
        s.setInt(u"r", rok);
        s.setInt(u"m", miesiac);
        s.fetchAll(tr, d);
        tr.commit();
        // Returns 0 when no period matches, or when more than one does, so callers check the key
        // with `ASSERT_GT`.
        return d.recordCount() == 1 ? d.asInt(0, 0) : 0;
    }

    // A trip of the firm, stored; readings are whole kilometres.
    TKilometrowka wpis(int APojazd, int APracownik, int AOkres, QDate data, qint64 start, qint64 stop,
                       const QString &opis = QString(), int AZnacznik = 0, int AFirma = 0)
    {
        TKilometrowka k;
        k.FirmaId = AFirma ? AFirma : firma;
        k.PojazdId = APojazd;
        k.PracownikId = APracownik;
        k.OkresId = AOkres;
        k.DataWyjazdu = QDateTime(data, QTime(0, 0));
        k.TrasaOpis = opis;
        k.TrasaLicznikStart = Money::fromInt(start);
        k.TrasaLicznikStop = Money::fromInt(stop);
        // The kilometres are derived from the readings: a start of 1000 and a stop of 1010 store
        // 10.
        k.TrasaKilometry = Money::fromInt(stop - start);
        k.Znacznik = AZnacznik;
        // Every entry gets the same fixed creation and modification stamps and the same author.
        k.DataUtworzenia = k.DataModyfikacji = QDateTime(QDate(2018, 3, 1), QTime(12, 0, 0, 250));
        k.Utworzyl = k.Modyfikowal = QStringLiteral("Admin");
        // A failed `Dodaj` is recorded without stopping the test, and the entry is still returned.
        EXPECT_GT(km.Dodaj(&baza, &k), 0);
        return k;
    }

    // The stored entry with the key, as the dialog would load it.
    TKilometrowka wczytaj(int id, TKilometrowkaKontroler *kontroler = nullptr, TDataManager *ABaza = nullptr)
    {
        // Uses the fixture's own controller and database unless others are passed in.
        return trs::test::readRecord(kontroler ? *kontroler : km, ABaza ? ABaza : &baza, id);
    }
    bool istnieje(int id)
    {
        TFiltrKilometrowka f;
        // The filter takes the key as text.
        f.Id = QString::number(id);
        TKilometrowka k;
        return km.PobierzWybrany(&baza, &f, QString(), &k);
    }

    TKilometrowkaKontroler km;
    int firma = 0;
};
