/*
 * Covers vehicles in four tests: the per-kilometre rate that TAppHelper::DajStawkeDlaPojazdu picks
 * from the settings, the registration-number uniqueness check with trimming on write, a full
 * save-and-read round trip ending in a delete from another station, and the default driver
 * together with the none vehicle in object lists. The rate test reads its settings from a fully
 * upgraded database. The other tests start from the empty schema and add rows either through
 * TSamochodKontroler or straight through insertRow, the latter to store numbers with blanks that
 * the controller would trim.
 */
#include "core/UAppHelper.h"
#include "core/UUstawieniaKontroler.h"
#include "mileage/UPracownikKontroler.h"
#include "mileage/USamochodKontroler.h"

#include "tests/fixtures/CoreDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using trs::test::insertRow;
using trs::test::scalar;

namespace {

// Builds a vehicle that carries only the fields the rate depends on; everything else keeps its
// default.
TSamochod pojazd(int rodzajStawki, int pojemnosc, int rodzaj = 0)
{
    TSamochod s;
    s.RodzajStawki = rodzajStawki;
    s.Pojemnosc = pojemnosc;
    s.Rodzaj = rodzaj;
    return s;
}

class StawkaDlaPojazdu : public trs::test::UpgradedDatabaseTest
{
};

TEST_F(StawkaDlaPojazdu, ByKindAndTheCapacityBoundaryAtTheSettingsRates)
{
    TUstawienia u;
    ASSERT_TRUE(TUstawieniaKontroler().PobierzUstawieniaProgramu(&baza, &u));
    struct Przypadek
    {
        int rodzajStawki, pojemnosc, rodzaj;
        qint64 stawka; // ten-thousandths of a zloty per km
    };
    // Expected rates from the upgraded settings: cars up to and including 900 get 5214 and cars
    // above it 8358, motorcycles and mopeds get one rate whatever the capacity, and any other
    // RodzajStawki, such as 3 or -1, gives 0.
    const Przypadek przypadki[] = {
        {TSamochod::Samochod, 0, 0, 5214},     {TSamochod::Samochod, 900, 0, 5214},
        {TSamochod::Samochod, 901, 0, 8358},   {TSamochod::Samochod, 2500, 0, 8358},
        {TSamochod::Motocykl, 125, 0, 2302},   {TSamochod::Motocykl, 1200, 0, 2302},
        {TSamochod::Motorower, 50, 0, 1382},   {TSamochod::Motorower, 901, 0, 1382},
        {3, 1000, 0, 0},                       {-1, 1000, 0, 0},
        {TSamochod::Samochod, 901, 1, 8358}, // the other kind column takes no part
    };
    for (const Przypadek &p : przypadki) {
        const TSamochod s = pojazd(p.rodzajStawki, p.pojemnosc, p.rodzaj);
        EXPECT_EQ(TAppHelper::DajStawkeDlaPojazdu(&s, &u), Money::fromRaw(p.stawka))
            << p.rodzajStawki << "/" << p.pojemnosc << "/" << p.rodzaj;
    }
    // Exact to the fourth decimal, whatever the settings hold.
    u.StawkaSamochodDo900 = Money::fromRaw(1);
    const TSamochod maly = pojazd(TSamochod::Samochod, 900);
    EXPECT_EQ(TAppHelper::DajStawkeDlaPojazdu(&maly, &u), Money::fromRaw(1));
    EXPECT_EQ(TAppHelper::DajStawkeDlaPojazdu(nullptr, &u), Money());
    EXPECT_EQ(TAppHelper::DajStawkeDlaPojazdu(&maly, nullptr), Money());
}

class Samochody : public trs::test::EmptySchemaTest
{
protected:
    TSamochodKontroler k;

    int stary(const QString &numer, int firma)
    {
        // Inserts the row directly, past the controller's trimming, so numbers with leading and
        // trailing blanks can be stored.
        return insertRow(baza.Polaczenie(), u"samochod"_s, {{u"sam_nr_rejestracyjny"_s, numer}, {u"sam_firma_id"_s, firma}});
    }
    // Counts all vehicles, of every firm, straight from the table.
    int ile() { return scalar(baza.Polaczenie(), u"SELECT COUNT(*) FROM samochod"_s).toInt(); }
    QString numer(int id)
    {
        return scalar(baza.Polaczenie(), u"SELECT sam_nr_rejestracyjny FROM samochod WHERE sam_id = %1"_s.arg(id)).toString();
    }
};

TEST_F(Samochody, ARegistrationNumberIsUniqueOverEveryFirmIgnoringCaseAndBlanks)
{
    const int zBlankami = stary(u"  WX 1234 "_s, 1); // as an older version stored it
    const int innejFirmy = stary(u"KR 55"_s, 2);
    stary(u"ŁÓD 7"_s, 1);
    struct Przypadek
    {
        const char *opis;
        int id;
        QString numer;
        int ile;
    };
    // SprawdzNrRejestracyjny gives the number of other vehicles with the same number after
    // trimming and case folding, over all firms. Blanks inside the number count, the vehicle's own
    // key is left out, and an all-blank number counts nothing.
    const Przypadek przypadki[] = {
        {"another case", 0, u"wx 1234"_s, 1},
        {"typed with blanks", 0, u" Wx 1234\t"_s, 1},
        {"another firm's vehicle", 0, u"kr 55"_s, 1},
        {"Polish letters fold too", 0, u"łód 7"_s, 1},
        {"a blank inside is part of the number", 0, u"WX1234"_s, 0},
        {"the vehicle's own number", zBlankami, u"wx 1234"_s, 0},
        {"another vehicle's number on edit", zBlankami, u"KR 55"_s, 1},
        {"no number", 0, u"  "_s, 0},
    };
    for (const Przypadek &p : przypadki) {
        TSamochod s;
        s.Id = p.id;
        s.NrRejestracyjny = p.numer;
        EXPECT_EQ(k.SprawdzNrRejestracyjny(&baza, s), p.ile) << p.opis;
    }
    // The check only reads: the other firm's stored number keeps its text and case.
    EXPECT_EQ(numer(innejFirmy), u"KR 55"_s);
}

TEST_F(Samochody, WritesStoreTheNumberTrimmedAndRefuseAnotherVehiclesNumber)
{
    stary(u"  WX 1234 "_s, 1);
    stary(u"KR 55"_s, 2);

    TSamochod s;
    s.FirmaId = 1;
    s.NrRejestracyjny = u" PO 777\t"_s;
    // Dodaj trims the number in the caller's object as well as in the stored row, as the next two
    // checks show.
    const int id = k.Dodaj(&baza, &s);
    ASSERT_GT(id, 0);
    EXPECT_EQ(s.NrRejestracyjny, u"PO 777"_s);
    EXPECT_EQ(numer(id), u"PO 777"_s);

    // Saved again with its own number (in another case) it passes.
    s.NrRejestracyjny = u"po 777 "_s;
    s.Marka = u"Fiat"_s;
    EXPECT_TRUE(k.Aktualizuj(&baza, &s));
    EXPECT_EQ(numer(id), u"po 777"_s);

    struct Przypadek
    {
        const char *opis;
        int id;
        QString numer;
    };
    // Numbers that another vehicle holds once trimmed and case-folded, whether the write adds a
    // vehicle or edits one.
    const Przypadek przypadki[] = {
        {"new, another firm's number", 0, u"KR 55 "_s},
        {"new, an older row's number with blanks", 0, u"wx 1234"_s},
        {"edited into another's number", id, u"kr 55"_s},
    };
    for (const Przypadek &p : przypadki) {
        TSamochod t;
        t.Id = p.id;
        t.FirmaId = 1;
        t.NrRejestracyjny = p.numer;
        // Key 0 means a new vehicle, so Dodaj; any other key means an edit, so Aktualizuj. Each
        // refused write throws, and errorText turns the error into the text of
        // KomunikatNrIstnieje.
        EXPECT_EQ(trs::test::errorText([&] { p.id ? k.Aktualizuj(&baza, &t) : k.Dodaj(&baza, &t); }),
                  TSamochodKontroler::KomunikatNrIstnieje.toStdString())
            << p.opis;
    }
    // Three rows, the two inserted and the one added: no refused write stored anything, and the
    // edited vehicle kept its own number.
    EXPECT_EQ(ile(), 3);
    EXPECT_EQ(numer(id), u"po 777"_s);
}

TEST_F(Samochody, EveryPropertySurvivesASaveAndARead)
{
    // Flattens the compared fields into one string, with dates in ISO form and money as plain
    // text, so one assertion covers them all.
    auto pola = [](const TSamochod &s) {
        QStringList l{s.Marka, s.Model, QString::number(s.Pojemnosc), s.NrRejestracyjny, s.Utworzyl, s.Modyfikowal,
                      s.Skrot};
        for (const QDateTime &d : {s.DataUbezpieczenia, s.DataPrzegladu, s.DataUtworzenia, s.DataModyfikacji,
                                   s.DataNabyciaPojazdu, s.DataPierwszegoWydatku, s.DataZmianyWyk, s.DataStart, s.DataStop})
            l << d.toString(Qt::ISODate);
        for (int i : {s.FirmaId, s.Grupa, s.Rodzaj, s.Flaga, s.Aktywny, s.RodzajStawki, s.RokProdukcji, s.ZmianaWyk,
                      s.PracId, s.LicznikStart, s.LicznikKoniec, s.ZakonczonoEwidencje})
            l << QString::number(i);
        l << s.OdliczeniePaliwo.toPlainString() << s.OdliczenieInne.toPlainString();
        return l.join(u'|').toStdString();
    };
    TSamochod s;
    s.Marka = u"Škoda"_s;
    s.Model = u"Octavia"_s;
    s.Pojemnosc = 1598;
    s.NrRejestracyjny = u"WZ 4411"_s;
    s.Utworzyl = u"Admin"_s;
    s.Modyfikowal = u"Łucja"_s;
    s.Skrot = u"Służbowa"_s;
    int dzien = 1;
    // Consecutive days 1 to 9 for the dates and integers 2 to 13 for the whole-number fields, so
    // no two fields of one kind share a value.
    for (QDateTime *d : {&s.DataUbezpieczenia, &s.DataPrzegladu, &s.DataUtworzenia, &s.DataModyfikacji,
                         &s.DataNabyciaPojazdu, &s.DataPierwszegoWydatku, &s.DataZmianyWyk, &s.DataStart, &s.DataStop})
        *d = QDateTime(QDate(2018, 3, dzien++), QTime(0, 0));
    int wartosc = 2;
    for (int *i : {&s.FirmaId, &s.Grupa, &s.Rodzaj, &s.Flaga, &s.Aktywny, &s.RodzajStawki, &s.RokProdukcji,
                   &s.ZmianaWyk, &s.PracId, &s.LicznikStart, &s.LicznikKoniec, &s.ZakonczonoEwidencje})
        *i = wartosc++;
    s.OdliczeniePaliwo = Money::fromRaw(Money::One);
    s.OdliczenieInne = Money();
    ASSERT_GT(k.Dodaj(&baza, &s), 0);

    TFiltrSamochod f;
    f.Id = QString::number(s.Id);
    TSamochod odczytany;
    ASSERT_TRUE(k.PobierzWybrany(&baza, &f, QString(), &odczytany));
    EXPECT_EQ(odczytany.Id, s.Id);
    EXPECT_EQ(pola(odczytany), pola(s));

    // A vehicle another station removed meanwhile is not saved again.
    ASSERT_TRUE(k.Usun(&baza, s.Id));
    // Updating the deleted row throws BladBrakRekordu instead of writing it back, and the read by
    // key then finds nothing.
    EXPECT_EQ(trs::test::errorText([&] { k.Aktualizuj(&baza, &odczytany); }), TKontroler::BladBrakRekordu.toStdString());
    EXPECT_FALSE(k.PobierzWybrany(&baza, &f, QString(), &odczytany));
}

TEST_F(Samochody, VehiclesCarryTheirDefaultDriverAndObjectListsStartWithTheNoneVehicle)
{
    TPracownik p;
    p.Imie = u"Jan"_s;
    p.Nazwisko = u"Kowalski"_s;
    p.FirmaId = 1;
    ASSERT_GT(TPracownikKontroler().Dodaj(&baza, &p), 0);

    struct Przypadek
    {
        const char *opis;
        int pracId, kierowca; // the driver's key the vehicle should carry
    };
    // A driver key that names no employee, p.Id + 100, is still stored in PracId but gives an
    // empty Pracownik with key 0.
    const Przypadek przypadki[] = {
        {"a driver", p.Id, p.Id},
        {"a driver that is gone", p.Id + 100, 0},
        {"no driver", 0, 0},
    };
    QList<int> klucze;
    for (const Przypadek &c : przypadki) {
        TSamochod s;
        s.FirmaId = 1;
        s.Marka = QString::fromUtf8(c.opis);
        // Numbers 0, 1 and 2 keep the registration numbers unique, so none of the adds is refused.
        s.NrRejestracyjny = QString::number(klucze.size());
        s.PracId = c.pracId;
        klucze << k.Dodaj(&baza, &s);

        TFiltrSamochod f;
        f.Id = QString::number(klucze.last());
        TSamochod odczytany;
        ASSERT_TRUE(k.PobierzWybrany(&baza, &f, QString(), &odczytany)) << c.opis;
        EXPECT_EQ(odczytany.PracId, c.pracId) << c.opis; // kept even when the driver is gone
        EXPECT_EQ(odczytany.Pracownik.Id, c.kierowca) << c.opis;
    }

    TFiltrSamochod f;
    f.FirmaId = u"1"_s;
    QList<TSamochod> lista;
    ASSERT_TRUE(k.PobierzListe(&baza, &f, nullptr, &lista));
    // Firm 1's object list holds the none vehicle first and then the three vehicles added, four in
    // all.
    ASSERT_EQ(lista.size(), 4);
    const TSamochod &brak = lista[0];
    EXPECT_EQ(brak.Id, 0);
    EXPECT_EQ(brak.Marka, TListaTekstow::NieWybrano);
    // The none vehicle carries 5000 raw units in each deduction and a start reading of 0.
    EXPECT_EQ(brak.OdliczeniePaliwo, Money::fromRaw(5000));
    EXPECT_EQ(brak.OdliczenieInne, Money::fromRaw(5000));
    EXPECT_EQ(brak.LicznikStart, 0);
    for (qsizetype i = 1; i < lista.size(); ++i) {
        EXPECT_EQ(lista[i].Id, klucze[i - 1]);
        EXPECT_EQ(lista[i].Pracownik.Id, przypadki[i - 1].kierowca) << przypadki[i - 1].opis;
    }
    EXPECT_EQ(lista[1].Pracownik.Nazwisko, u"Kowalski"_s);

    TListaTekstow combo;
    k.WyswietlComboBoxSamochodow(lista, combo);
    // The expected texts join brand, model and number, each followed by a blank: the none vehicle
    // has only its brand, and the second vehicle has an empty model and the number 1.
    EXPECT_EQ(combo[0].Tekst, u"Nie wybrano   "_s);
    EXPECT_EQ(combo[2].Tekst, u"a driver that is gone  1 "_s);
    // Lookups over the object list: key 0 finds the none vehicle at 0, the third vehicle added
    // sits at 3, and an unknown key gives -1.
    EXPECT_EQ(k.DajIndexListySamochodow(0, lista), 0);
    EXPECT_EQ(k.DajIndexListySamochod(klucze[2], lista), 3);
    EXPECT_EQ(k.DajIndexListySamochodow(klucze[2] + 100, lista), -1);

    // A copy keeps the target's own driver.
    TSamochod cel;
    cel.Pracownik.Nazwisko = u"Nowak"_s;
    // PrzepiszObiekt copies the key and the driver's key, but the target's Pracownik object keeps
    // the surname set above.
    ASSERT_TRUE(k.PrzepiszObiekt(&lista[1], &cel));
    EXPECT_EQ(cel.Id, lista[1].Id);
    EXPECT_EQ(cel.PracId, p.Id);
    EXPECT_EQ(cel.Pracownik.Nazwisko, u"Nowak"_s);
}

} // namespace
