/*
 * Tests the employee controller on an empty schema. One test gives every property a distinct
 * value, saves the employee with Dodaj, reads it back by key through PobierzWybrany and compares
 * one flattened text of all fields. The other test stores employees that lack a first name or a
 * surname, then checks that three views agree on the form first name, blank, surname: the text
 * list from PobierzListe, the combo list from WyswietlComboBoxPracownik, and the positions given
 * by DajIndexListyPracownik.
 */
#include "mileage/UPracownikKontroler.h"

#include "tests/fixtures/CoreDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Pracownicy : public trs::test::EmptySchemaTest
{
protected:
    TPracownikKontroler k;
};

TEST_F(Pracownicy, EveryPropertySurvivesASaveAndARead)
{
    // Flattens every compared field into one string joined by '|', so a single assertion covers
    // all of them and its output shows which field differs; Id is left out here and compared on
    // its own.
    auto pola = [](const TPracownik &p) {
        QStringList l{p.Skrot, p.Imie, p.Imie2, p.Nazwisko, p.Miejscowosc, p.KodPocztowy, p.Adres, p.Bank1, p.Konto1,
                      p.Bank2, p.Konto2, p.Telefon1, p.Telefon2, p.Email, p.KatalogImportu, p.Www, p.ProfilFb,
                      p.Notatka, p.Utworzyl, p.Zmodyfikowal, p.DataUtworzenia.toString(Qt::ISODate),
                      p.DataModyfikacji.toString(Qt::ISODate)};
        for (int i : {p.Status, p.StanId, p.FirmaId, p.KontoDomyslne, p.Grupa, p.UzytId, p.Znacznik, p.SamId})
            l << QString::number(i);
        return l.join(u'|').toStdString();
    };
    TPracownik p;
    int n = 0;
    // Each text field gets a distinct value holding a Polish letter, ą1 up to ą20, so a swapped
    // column or a lost non-ASCII character breaks the comparison; the integer fields continue the
    // same counter, 21 to 28.
    for (QString *t : {&p.Skrot, &p.Imie, &p.Imie2, &p.Nazwisko, &p.Miejscowosc, &p.KodPocztowy, &p.Adres, &p.Bank1,
                       &p.Konto1, &p.Bank2, &p.Konto2, &p.Telefon1, &p.Telefon2, &p.Email, &p.KatalogImportu, &p.Www,
                       &p.ProfilFb, &p.Notatka, &p.Utworzyl, &p.Zmodyfikowal})
        *t = u"ą%1"_s.arg(++n);
    for (int *i : {&p.Status, &p.StanId, &p.FirmaId, &p.KontoDomyslne, &p.Grupa, &p.UzytId, &p.Znacznik, &p.SamId})
        *i = ++n;
    p.DataUtworzenia = QDateTime(QDate(2018, 5, 2), QTime(14, 30, 5));
    p.DataModyfikacji = QDateTime(QDate(2018, 6, 3), QTime(0, 0));
    // The filter at the next step uses p.Id, so Dodaj must both return a positive key and set it
    // on the object.
    ASSERT_GT(k.Dodaj(&baza, &p), 0);

    TFiltrPracownik f;
    f.Id = QString::number(p.Id);
    TPracownik odczytany;
    ASSERT_TRUE(k.PobierzWybrany(&baza, &f, QString(), &odczytany));
    EXPECT_EQ(odczytany.Id, p.Id);
    EXPECT_EQ(pola(odczytany), pola(p));
}

TEST_F(Pracownicy, AnEmployeeIsShownAsFirstNameBlankSurname)
{
    struct Przypadek
    {
        QString imie, nazwisko, tekst;
    };
    const Przypadek przypadki[] = {
        {u"Jan"_s, u"Kowalski"_s, u"Jan Kowalski"_s},
        {QString(), u"Kowalski"_s, u" Kowalski"_s},
        {u"Łucja"_s, QString(), u"Łucja "_s},
    };
    QList<TPracownik> lista;
    for (const Przypadek &c : przypadki) {
        TPracownik p;
        p.Imie = c.imie;
        p.Nazwisko = c.nazwisko;
        p.FirmaId = 1;
        k.Dodaj(&baza, &p);
        lista << p;
    }
    TFiltrPracownik f;
    f.FirmaId = u"1"_s;
    TListaTekstow teksty, combo;
    ASSERT_TRUE(k.PobierzListe(&baza, &f, &teksty));
    k.WyswietlComboBoxPracownik(lista, combo);
    // The text list has one row more than there are employees, its first row, so its entries are
    // read at i + 1; the combo list built from the objects has no such row and is read at i.
    ASSERT_EQ(teksty.size(), std::size(przypadki) + 1);
    for (qsizetype i = 0; i < lista.size(); ++i) {
        EXPECT_EQ(teksty[i + 1].Tekst, przypadki[i].tekst);
        EXPECT_EQ(combo[i].Tekst, przypadki[i].tekst);
        EXPECT_EQ(k.DajIndexListyPracownik(lista[i].Id, lista), i);
    }
    // Key 0 names no stored employee, so the index lookup gives -1.
    EXPECT_EQ(k.DajIndexListyPracownik(0, lista), -1); // a vehicle without a default driver
}

} // namespace
