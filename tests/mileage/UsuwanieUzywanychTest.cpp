// Employees, vehicles and trip purposes that other rows still name cannot be
// deleted: the register's delete is refused with the runner's message for a
// referenced object, and the rows that name them keep their references.

#include "core/UDsManager.h"
#include "core/UWersjaBazyHelper.h"
#include "mileage/UCelWyjazduKontroler.h"
#include "mileage/UPracownikKontroler.h"
#include "mileage/USamochodKontroler.h"

#include "tests/fixtures/CoreDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using trs::test::insertRow;
using trs::test::scalar;

namespace {

const std::string Powiazany =
    (TDsManager::SzablonBleduZapisu.arg(QString()) + u"\n\r"_s + TDsManager::DrugaLiniaKluczObcy).toStdString();

enum class Rejestr { Pracownik, Samochod, CelWyjazdu };

// A row of a table that names a record of a register in one of its columns.
struct Uzycie
{
    Rejestr rejestr;
    QString tabela, klucz, kolumna;
    QVariantMap reszta; // the other columns the using row needs
};

class UsuwanieUzywanych : public trs::test::UpgradedDatabaseTest
{
protected:
    fbdb::Connection &c() { return baza.Polaczenie(); }

    int nowy(Rejestr r)
    {
        switch (r) {
        case Rejestr::Pracownik: {
            TPracownik p;
            p.Nazwisko = u"Kowalski"_s;
            p.FirmaId = 1;
            return TPracownikKontroler().Dodaj(&baza, &p);
        }
        case Rejestr::Samochod: {
            TSamochod s;
            s.NrRejestracyjny = u"KR %1"_s.arg(++m_numer);
            s.FirmaId = 1;
            return TSamochodKontroler().Dodaj(&baza, &s);
        }
        case Rejestr::CelWyjazdu: {
            TCelWyjazdu w;
            w.Opis = u"Spotkanie z klientem"_s;
            w.FirmaId = 1;
            return TCelWyjazduKontroler().Dodaj(&baza, &w);
        }
        }
        return 0;
    }
    bool usun(Rejestr r, int id)
    {
        switch (r) {
        case Rejestr::Pracownik:
            return TPracownikKontroler().Usun(&baza, id);
        case Rejestr::Samochod:
            return TSamochodKontroler().Usun(&baza, id);
        case Rejestr::CelWyjazdu:
            return TCelWyjazduKontroler().Usun(&baza, id);
        }
        return false;
    }
    bool istnieje(Rejestr r, int id)
    {
        static const char *const tabele[] = {"pracownik WHERE prac_id", "samochod WHERE sam_id", "celwyjazdu WHERE celwyjazdu_id"};
        return scalar(c(), u"SELECT COUNT(*) FROM %1 = %2"_s.arg(QString::fromLatin1(tabele[int(r)])).arg(id)).toInt() == 1;
    }
    QVariant wartosc(const QString &tabela, const QString &kolumna, const QString &klucz, int id)
    {
        return scalar(c(), u"SELECT %1 FROM %2 WHERE %3 = %4"_s.arg(kolumna, tabela, klucz).arg(id));
    }
    void wykonaj(const QString &sql) { trs::test::runScript(baza, sql + u';'); }
    // Stores a using row that names the record `id`; its key.
    int uzyj(const Uzycie &u, int id)
    {
        QVariantMap kolumny = u.reszta;
        kolumny[u.kolumna] = id;
        return insertRow(c(), u.tabela, kolumny);
    }

private:
    int m_numer = 0; // registration numbers of the vehicles made here
};

TEST_F(UsuwanieUzywanych, WhatEntriesBillsPitRowsOrUsersNameIsNotDeleted)
{
    // Every row below also needs a driver and a vehicle that exist.
    const int kierowca = nowy(Rejestr::Pracownik);
    const int pojazd = nowy(Rejestr::Samochod);
    const QVariantMap wpis{{u"km_pracownik_id"_s, kierowca}, {u"km_pojazd_id"_s, pojazd}, {u"km_firma_id"_s, 1}};
    const QVariantMap rachunek{{u"rach_pojazd_id"_s, pojazd}, {u"rach_firma_id"_s, 1}};
    const Uzycie przypadki[] = {
        {Rejestr::CelWyjazdu, u"kilometrowka"_s, u"km_id"_s, u"km_cel_wyjazdu_id"_s, wpis},
        {Rejestr::Pracownik, u"kilometrowka"_s, u"km_id"_s, u"km_pracownik_id"_s, wpis},
        {Rejestr::Pracownik, u"rachunek"_s, u"rach_id"_s, u"rach_pracownik_id"_s, rachunek},
        {Rejestr::Pracownik, u"uzytkownik"_s, u"uz_id"_s, u"uz_pracownik_id"_s, {{u"uz_login"_s, u"Ala"_s}}},
        {Rejestr::Samochod, u"kilometrowka"_s, u"km_id"_s, u"km_pojazd_id"_s, wpis},
        {Rejestr::Samochod, u"rachunek"_s, u"rach_id"_s, u"rach_pojazd_id"_s, rachunek},
        {Rejestr::Samochod, u"ewidencjapit"_s, u"ewid_id"_s, u"ewid_pojazd_id"_s, {}},
    };
    for (const Uzycie &p : przypadki) {
        SCOPED_TRACE((p.tabela + u'.' + p.kolumna).toStdString());
        const int id = nowy(p.rejestr);
        ASSERT_GT(id, 0);
        const int wiersz = uzyj(p, id);

        EXPECT_EQ(trs::test::errorText([&] { usun(p.rejestr, id); }), Powiazany);
        EXPECT_TRUE(istnieje(p.rejestr, id));
        EXPECT_EQ(wartosc(p.tabela, p.kolumna, p.klucz, wiersz).toInt(), id); // the row keeps its reference

        // Once the row is gone, so may be what it named.
        wykonaj(u"DELETE FROM %1 WHERE %2 = %3"_s.arg(p.tabela, p.klucz).arg(wiersz));
        EXPECT_TRUE(usun(p.rejestr, id));
        EXPECT_FALSE(istnieje(p.rejestr, id));
    }
}

TEST_F(UsuwanieUzywanych, ALinkFollowsTheRowThatNamesIt)
{
    const int kierowca = nowy(Rejestr::Pracownik);
    const int pojazd = nowy(Rejestr::Samochod);
    const Uzycie przypadki[] = {
        {Rejestr::CelWyjazdu, u"kilometrowka"_s, u"km_id"_s, u"km_cel_wyjazdu_id"_s,
         {{u"km_pracownik_id"_s, kierowca}, {u"km_pojazd_id"_s, pojazd}}},
        {Rejestr::Pracownik, u"uzytkownik"_s, u"uz_id"_s, u"uz_pracownik_id"_s, {{u"uz_login"_s, u"Ola"_s}}},
    };
    for (const Uzycie &p : przypadki) {
        SCOPED_TRACE((p.tabela + u'.' + p.kolumna).toStdString());
        const int pierwszy = nowy(p.rejestr);
        const int drugi = nowy(p.rejestr);
        const int wiersz = uzyj(p, pierwszy);
        auto ustaw = [&](int id) { wykonaj(u"UPDATE %1 SET %2 = %3 WHERE %4 = %5"_s.arg(p.tabela, p.kolumna).arg(id).arg(p.klucz).arg(wiersz)); };

        ustaw(drugi); // the first is free now, the second used
        EXPECT_EQ(trs::test::errorText([&] { usun(p.rejestr, drugi); }), Powiazany);
        EXPECT_TRUE(usun(p.rejestr, pierwszy));
        ustaw(0); // 0 names nothing
        EXPECT_TRUE(usun(p.rejestr, drugi));
        // A reference to a row that does not exist is refused.
        EXPECT_THROW(ustaw(drugi + 100), std::exception);
        EXPECT_EQ(wartosc(p.tabela, p.kolumna, p.klucz, wiersz).toInt(), 0);
    }
}

// A database whose entries and users were stored before these links existed
// gets them when the keys are made again; a reference to a purpose that is
// gone does not stop that.
TEST_F(UsuwanieUzywanych, RowsStoredBeforeTheLinksGetThemAtTheUpgrade)
{
    wykonaj(u"DROP TRIGGER AIUD_KILOMETROWKA_CEL"_s);
    wykonaj(u"DROP TRIGGER AIUD_UZYTKOWNIK_POWIAZANIA"_s);
    wykonaj(u"DROP TABLE powiazanie_celwyjazdu"_s);

    const int kierowca = nowy(Rejestr::Pracownik);
    const int pojazd = nowy(Rejestr::Samochod);
    const int cel = nowy(Rejestr::CelWyjazdu);
    const int pracownik = nowy(Rejestr::Pracownik);
    for (int id : {cel, cel + 100})
        insertRow(c(), u"kilometrowka"_s,
                  {{u"km_pracownik_id"_s, kierowca}, {u"km_pojazd_id"_s, pojazd}, {u"km_cel_wyjazdu_id"_s, id}});
    insertRow(c(), u"uzytkownik"_s, {{u"uz_login"_s, u"Ala"_s}, {u"uz_pracownik_id"_s, pracownik}});
    insertRow(c(), u"uzytkownik"_s, {{u"uz_login"_s, u"Ola"_s}, {u"uz_pracownik_id"_s, pracownik + 100}});
    ASSERT_TRUE(usun(Rejestr::Pracownik, nowy(Rejestr::Pracownik))); // nothing refuses yet

    wykonaj(u"UPDATE wersjabazy SET wer_numer_aktualny = 19"_s);
    ASSERT_EQ(trs::test::errorText([&] { TWersjaBazyHelper().SprawdzWersjeBazy(&baza); }), std::string());
    EXPECT_EQ(TWersjaBazyHelper::OdczytajWersje(&baza), TWersjaBazyHelper::WersjaProgramu);

    EXPECT_EQ(trs::test::errorText([&] { usun(Rejestr::CelWyjazdu, cel); }), Powiazany);
    EXPECT_EQ(trs::test::errorText([&] { usun(Rejestr::Pracownik, pracownik); }), Powiazany);
    EXPECT_EQ(scalar(c(), u"SELECT COUNT(*) FROM kilometrowka WHERE km_cel_wyjazdu_id = %1"_s.arg(cel + 100)).toInt(), 1);
}

} // namespace
