/*
 * Tests TUzytkownikKontroler and TTekstHelper against an empty schema. Users enter either through
 * the controller, which hashes the password, or by a direct insert that stores an old scrambled
 * value as is. The tests cover add, load, edit and delete with the stored password kept as a hash,
 * no-ops without an object or connection, filtered lists headed by a placeholder, and fixed error
 * texts. They also cover the shared transaction, the old scrambling, trimming and A–Z folding,
 * each login outcome, the replacement of an old password by a hash on a successful login, and
 * database faults reported apart from wrong passwords.
 */
#include "core/UTekstHelper.h"
#include "core/UUzytkownikKontroler.h"

#include "platform/db/Script.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/CoreDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using trs::test::insertRow;
using trs::test::scalar;

namespace {

using Rodzaj = TWynikLogowania::Rodzaj;

class Uzytkownik : public trs::test::EmptySchemaTest
{
protected:
    TUzytkownikKontroler k;

    // Goes through the controller, so the password is hashed; std::nullopt leaves the user without
    // a password, and aktywny 0 gives an inactive user.
    int dodaj(const QString &login, const std::optional<QString> &haslo, int aktywny = 1)
    {
        TUzytkownik u;
        u.Login = login;
        u.Imie = u"Jan"_s;
        u.Nazwisko = u"Kowalski"_s;
        u.Email = u"jan@example.pl"_s;
        u.Haslo = haslo;
        u.Aktywny = aktywny;
        return k.Dodaj(&baza, &u);
    }
    // A user stored by an older version of the program: the scrambled password.
    int dodajStarego(const QString &login, const QString &zapisaneHaslo)
    {
        // Bypasses the controller: only the login, the stored password text as given and the
        // active flag are inserted, and the new row's id is returned.
        return insertRow(baza.Polaczenie(), u"uzytkownik"_s,
                         {{u"uz_login"_s, login}, {u"uz_haslo"_s, zapisaneHaslo}, {u"uz_aktywny"_s, 1}});
    }
    QString zapisaneHaslo(int id)
    {
        // Reads the raw column, so the checks see what is stored rather than what the controller
        // reports.
        return scalar(baza.Polaczenie(), u"SELECT uz_haslo FROM uzytkownik WHERE uz_id = %1"_s.arg(id)).toString();
    }
    void usunTabele()
    {
        // Dropping the table makes every later controller call fail in the database.
        baza.Polaczenie().clearStatementCache();
        fbdb::ScriptRunner(baza.Polaczenie()).run(u"DROP TABLE uzytkownik;"_s);
    }
};

TEST_F(Uzytkownik, AddLoadEditDeleteKeepsThePasswordHashed)
{
    TUzytkownik u;
    u.Login = u"Ola"_s;
    u.Imie = u"Aleksandra"_s;
    u.Nazwisko = u"Żółć"_s;
    u.Email = u"ola@example.pl"_s;
    u.Haslo = u"Tajne"_s;
    u.PracownikId = 7;
    u.Zapas1 = u"z"_s;
    u.Zapas2 = 3;
    const int id = k.Dodaj(&baza, &u);
    ASSERT_GT(id, 0);
    EXPECT_EQ(u.Id, id);
    // Dodaj clears the plain password from the object once it has been stored.
    EXPECT_FALSE(u.Haslo.has_value());
    const QString hash = zapisaneHaslo(id);
    EXPECT_TRUE(hash.startsWith(u"$argon2id$"_s)) << hash.toStdString();
    EXPECT_EQ(u.HasloZapisane, hash);
    // "Tajne" stored, "tajne" accepted: the comparison folds the case of A–Z letters before
    // checking against the hash.
    EXPECT_TRUE(TUzytkownikKontroler::ZgodneHaslo(hash, u"tajne"_s));

    TFiltrUzytkownik f;
    f.Id = QString::number(id);
    TUzytkownik w;
    // A stale plain password is set first; the load must clear it, so a loaded object never
    // carries one.
    w.Haslo = u"nieaktualne"_s;
    ASSERT_TRUE(k.PobierzWybrany(&baza, &f, QString(), &w));
    EXPECT_EQ(w.Login, u"Ola"_s);
    EXPECT_EQ(w.Nazwisko, u"Żółć"_s);
    EXPECT_EQ(w.Aktywny, 1);
    EXPECT_EQ(w.PracownikId, 7);
    EXPECT_EQ(w.Zapas1, u"z"_s);
    EXPECT_EQ(w.Zapas2, 3);
    EXPECT_EQ(w.HasloZapisane, hash);
    EXPECT_FALSE(w.Haslo.has_value());

    // Without a new password the stored one stays, whatever the object holds.
    w.Imie = u"Ola"_s;
    // Plain text placed in HasloZapisane is ignored on update, because only Haslo leads to a new
    // stored value.
    w.HasloZapisane = u"zwykly tekst"_s;
    ASSERT_TRUE(k.Aktualizuj(&baza, &w));
    EXPECT_EQ(zapisaneHaslo(id), hash);
    ASSERT_TRUE(k.PobierzWybrany(&baza, &f, QString(), &w));
    EXPECT_EQ(w.Imie, u"Ola"_s);

    // A new password is hashed.
    w.Haslo = u"Nowe"_s;
    ASSERT_TRUE(k.Aktualizuj(&baza, &w));
    const QString nowy = zapisaneHaslo(id);
    EXPECT_TRUE(nowy.startsWith(u"$argon2id$"_s));
    // Hashing a new password gives a different stored value, and the object's HasloZapisane
    // follows it.
    EXPECT_NE(nowy, hash);
    EXPECT_EQ(w.HasloZapisane, nowy);
    EXPECT_FALSE(w.Haslo.has_value());
    EXPECT_TRUE(TUzytkownikKontroler::ZgodneHaslo(nowy, u"NOWE"_s));

    // Id 0 matches no row, so Usun returns false.
    EXPECT_FALSE(k.Usun(&baza, 0));
    EXPECT_TRUE(k.Usun(&baza, id));
    EXPECT_FALSE(k.PobierzWybrany(&baza, &f, QString(), &w));
    // The user is gone: saving it again is an error, not a success.
    EXPECT_EQ(trs::test::errorText([&] { k.Aktualizuj(&baza, &w); }), TKontroler::BladBrakRekordu.toStdString())
        << "an update of a removed user";
}

TEST_F(Uzytkownik, NothingHappensWithoutObjectOrConnection)
{
    TUzytkownik u;
    // Null object, null manager or closed connection: Dodaj returns 0, and Aktualizuj and Usun
    // return false without throwing.
    EXPECT_EQ(k.Dodaj(&baza, nullptr), 0);
    EXPECT_EQ(k.Dodaj(nullptr, &u), 0);
    baza.Polaczenie().close();
    EXPECT_EQ(k.Dodaj(&baza, &u), 0);
    EXPECT_FALSE(k.Aktualizuj(&baza, &u));
    EXPECT_FALSE(k.Usun(&baza, 1));
}

TEST_F(Uzytkownik, ListMatchesPartsOfTextsAndStartsWithThePlaceholder)
{
    const int ala = dodajStarego(u"Ala"_s, QString());
    const int alan = dodajStarego(u"Alan"_s, QString());
    dodajStarego(u"Bogdan"_s, QString());

    TFiltrUzytkownik f;
    TListaTekstow lista;
    ASSERT_TRUE(k.PobierzListe(&baza, &f, &lista));
    // The placeholder comes first with Id 0, and the users follow ordered by login.
    EXPECT_EQ(lista.Teksty(), (QStringList{u"Nie wybrano"_s, u"Ala"_s, u"Alan"_s, u"Bogdan"_s}));
    EXPECT_EQ(lista[0].Id, 0);
    EXPECT_EQ(lista[1].Id, ala);

    f.Login = u"la"_s;
    // "la" matches inside Ala and Alan but not Bogdan, and the Id filter is ignored by the list.
    f.Id = QString::number(alan); // the list never selects by key
    ASSERT_TRUE(k.PobierzListe(&baza, &f, &lista));
    EXPECT_EQ(lista.Teksty(), (QStringList{u"Nie wybrano"_s, u"Ala"_s, u"Alan"_s}));
    // The controller's dataset holds only the matched rows without the placeholder, so there are
    // two records and index 1 is Alan.
    const fbdb::Dataset &d = k.Kwerenda().data();
    ASSERT_EQ(d.recordCount(), 2);
    EXPECT_EQ(d.asString(1, u"uz_login"), u"Alan"_s);

    // One user needs an exact login.
    TFiltrUzytkownik g;
    // PobierzWybrany compares the login exactly, so "Ala" selects Ala and not Alan.
    g.Login = u"Ala"_s;
    TUzytkownik u;
    ASSERT_TRUE(k.PobierzWybrany(&baza, &g, QString(), &u));
    EXPECT_EQ(u.Id, ala);

    const TUkladGrida grid = k.UstawGrida();
    // Four columns with the login first at width 40, and Email last.
    ASSERT_EQ(grid.Kolumny.size(), 4);
    EXPECT_EQ(grid.Kolumny[0].Pole, u"uz_login"_s);
    EXPECT_EQ(grid.Kolumny[0].Tytul, u"Login"_s);
    EXPECT_EQ(grid.Kolumny[0].Szerokosc, 40);
    EXPECT_EQ(grid.Kolumny[3].Tytul, u"Email"_s);
}

TEST_F(Uzytkownik, ErrorsBecomeTheRegistersTexts)
{
    // A row that refers to the user keeps it from being deleted.
    const int id = dodajStarego(u"Ala"_s, QString());
    baza.Polaczenie().clearStatementCache();
    fbdb::ScriptRunner(baza.Polaczenie())
        .run(u"CREATE TABLE zalezna (z_id INTEGER NOT NULL PRIMARY KEY, z_uz_id INTEGER REFERENCES uzytkownik(uz_id));"_s);
    fbdb::ScriptRunner(baza.Polaczenie()).run(u"INSERT INTO zalezna VALUES (1, %1);"_s.arg(id));
    // The foreign key makes the delete fail with the delete text, and the list shows that the row
    // remains.
    ASSERT_EQ(trs::test::errorText([&] { k.Usun(&baza, id); }), "Wystąpił błąd podczas usuwania wartości : .");
    TFiltrUzytkownik f;
    TListaTekstow lista;
    k.PobierzListe(&baza, &f, &lista);
    EXPECT_EQ(lista.Teksty(), (QStringList{u"Nie wybrano"_s, u"Ala"_s}));

    TUzytkownik u;
    // 41 characters exceed the login column, so the write text gains a second line,
    // DrugaLiniaZaDlugi, after "\n\r".
    u.Login = QString(41, u'x');
    ASSERT_EQ(trs::test::errorText([&] { k.Dodaj(&baza, &u); }),
              "Wystąpił błąd podczas dodawania/edycji/usuwania wartości : .\n\r" + TDsManager::DrugaLiniaZaDlugi.toStdString());

    baza.Polaczenie().clearStatementCache();
    fbdb::ScriptRunner(baza.Polaczenie()).run(u"DROP TABLE zalezna; DROP TABLE uzytkownik;"_s);
    ASSERT_EQ(trs::test::errorText([&] { k.PobierzListe(&baza, &f, &lista); }), "Wystąpił błąd podczas pobierania listy .");
    // After the drop a failed load throws its own text; it is not reported as a missing row.
    EXPECT_EQ(trs::test::errorText([&] { k.PobierzWybrany(&baza, &f, QString(), &u); }), "Wystąpił błąd podczas pobierania : .")
        << "a failed read passed for no row";
}

TEST_F(Uzytkownik, WritesJoinTheSharedTransaction)
{
    const int id = dodajStarego(u"Ala"_s, QString());
    {
        fbdb::Transaction tr(baza.Polaczenie());
        // While the shared transaction is set, controller writes join it: the delete of Ala and
        // the add of Bogdan are undone by the rollback.
        baza.Polaczenie().setSharedTransaction(&tr);
        EXPECT_TRUE(k.Usun(&baza, id));
        // Inserted through the test helper outside the shared transaction, this row stays after
        // the rollback.
        EXPECT_GT(dodajStarego(u"Bez znaczenia"_s, QString()), 0); // outside: commits on its own
        TUzytkownik u;
        u.Login = u"Bogdan"_s;
        EXPECT_GT(k.Dodaj(&baza, &u), 0);
        baza.Polaczenie().setSharedTransaction(nullptr);
        tr.rollback();
    }
    TFiltrUzytkownik f;
    TListaTekstow lista;
    k.PobierzListe(&baza, &f, &lista);
    // Ala survives the rolled-back delete, Bogdan is gone, and the helper's row remains.
    EXPECT_EQ(lista.Teksty(), (QStringList{u"Nie wybrano"_s, u"Ala"_s, u"Bez znaczenia"_s}));
}

// The old scrambling, as values stored by earlier versions hold it.
TEST(Szyfrowanie, OldFormRoundTripsAndKeepsItsQuirks)
{
    struct Przypadek
    {
        QString jawne;
        QString zapisane;
    };
    // Pairs of plain text and the exact stored form; both directions are checked, and blank or
    // empty text is stored as an empty string.
    const Przypadek przypadki[] = {
        {u"A"_s, u"208s"_s},
        {u"abc"_s, u"240s166s162s"_s},
        {u"Łódź "_s, u"464s55s165s320s7s"_s}, // the trailing blank takes part
        {u" x"_s, u"177s188s"_s},
        {u"   "_s, QString()},                 // blank: stored empty
        {QString(), QString()},
    };
    for (const auto &p : przypadki) {
        EXPECT_EQ(TUzytkownikKontroler::Szyfruj(p.jawne), p.zapisane) << p.jawne.toStdString();
        // Decoding gives back the original text, except that blank text comes back as a null
        // QString.
        EXPECT_EQ(TUzytkownikKontroler::Deszyfruj(p.zapisane), p.jawne.trimmed().isEmpty() ? QString() : p.jawne);
    }
    // A last group without its "s" is lost; a group beyond 32 bits cannot be read.
    EXPECT_EQ(TUzytkownikKontroler::Deszyfruj(u"240s166s162"_s), u"ab"_s);
    // A group whose number overflows 32 bits throws TBlad instead of yielding a character.
    EXPECT_THROW(TUzytkownikKontroler::Deszyfruj(u"99999999999s"_s), TBlad);
}

TEST(Teksty, TrimControlCharactersAndFoldOnlyAToZ)
{
    // Przytnij removes spaces and ASCII control characters at both ends but keeps a no-break
    // space.
    EXPECT_EQ(TTekstHelper::Przytnij(u"\t \n abc d\r\x01"_s), u"abc d"_s);
    EXPECT_EQ(TTekstHelper::Przytnij(u"\u00A0x\u00A0"_s), u"\u00A0x\u00A0"_s); // no-break space is no blank here
    EXPECT_EQ(TTekstHelper::WielkieAZ(u"ąaźzłŁ1-ß"_s), u"ąAźZłŁ1-ß"_s);
    // NormalizujHaslo trims and then folds only a–z: "  hasło Ab " becomes "HASłO AB".
    EXPECT_EQ(TUzytkownikKontroler::NormalizujHaslo(u"  hasło Ab "_s), u"HASłO AB"_s);
}

// Each login attempt against users stored with hashes.
TEST_F(Uzytkownik, LoginComparesTrimmedPasswordsFoldingOnlyAToZ)
{
    // A user with no password accepts an empty or whitespace-only password.
    dodaj(u"Admin"_s, std::nullopt); // the seeded administrator: empty password
    dodaj(u"Jan"_s, u" abc "_s);
    dodaj(u"Ola"_s, u"łódź"_s);
    const int nieaktywny = dodaj(u"Stary"_s, u"x"_s, 0);

    struct Proba
    {
        QString login, haslo;
        Rodzaj wynik;
    };
    // Logins and passwords are trimmed and logins compare exactly. A wrong password for an
    // inactive user, or an unknown login with a non-blank password, gives ZleHasloLubLogin; only
    // an unknown login with a blank password gives BrakUzytkownika.
    const Proba proby[] = {
        {u"Admin"_s, QString(), Rodzaj::Zalogowano},
        {u"Admin"_s, u" \t"_s, Rodzaj::Zalogowano},
        {u"Jan"_s, u"ABC"_s, Rodzaj::Zalogowano},
        {u" Jan "_s, u"  abc"_s, Rodzaj::Zalogowano},
        {u"Jan"_s, u"abd"_s, Rodzaj::ZleHasloLubLogin},
        {u"Jan"_s, QString(), Rodzaj::ZleHasloLubLogin},
        {u"jan"_s, u"abc"_s, Rodzaj::ZleHasloLubLogin}, // the login compares exactly
        {u"Ola"_s, u"łóDŹ"_s, Rodzaj::ZleHasloLubLogin},   // Polish letters keep their case
        {u"Ola"_s, u"łóDź"_s, Rodzaj::Zalogowano},
        {u"Stary"_s, u"x"_s, Rodzaj::NieaktywnyUzytkownik},
        {u"Stary"_s, u"y"_s, Rodzaj::ZleHasloLubLogin},  // no hint that the user exists
        {u"Nikt"_s, u"cos"_s, Rodzaj::ZleHasloLubLogin},
        {u"Nikt"_s, u" "_s, Rodzaj::BrakUzytkownika},
    };
    for (const auto &p : proby) {
        TUzytkownik u;
        const TWynikLogowania w = k.SprawdzLogowanie(&baza, p.login, p.haslo, &u);
        const std::string opis = (p.login + u'/' + p.haslo).toStdString();
        EXPECT_EQ(w.Wynik, p.wynik) << opis;
        // The user object is filled only on a successful login.
        EXPECT_EQ(u.Id != 0, p.wynik == Rodzaj::Zalogowano) << opis;
        if (p.wynik == Rodzaj::Zalogowano) {
            // The filled login is the stored one, without the blanks typed around it.
            EXPECT_EQ(u.Login, p.login.trimmed()) << opis;
        }
    }
    TUzytkownik u;
    EXPECT_EQ(k.SprawdzLogowanie(&baza, u"Jan"_s, u"x"_s, &u).Komunikat, u"Złe hasło lub login"_s);
    EXPECT_EQ(k.SprawdzLogowanie(&baza, u"Nikt"_s, QString(), &u).Komunikat, u"Nie ma uzytkownika od takim loginie"_s);
    // NieaktywnyUzytkownik is given only when the password matches, as the "y" case above shows.
    EXPECT_EQ(k.SprawdzLogowanie(&baza, u"Stary"_s, u"x"_s, &u).Komunikat, TUzytkownikKontroler::KomunikatNieaktywny);
    // An inactive user's password is still stored as a hash.
    EXPECT_TRUE(zapisaneHaslo(nieaktywny).startsWith(u"$argon2id$"_s));
}

// Users stored by an older version: the scrambled password is accepted once
// and replaced by a hash; a wrong one changes nothing.
TEST_F(Uzytkownik, OldStoredPasswordIsAcceptedOnceAndReplacedByAHash)
{
    struct Przypadek
    {
        QString login, zapisane, wpisane;
        Rodzaj wynik;
    };
    // Ala's typed password matches after trimming and folding. Cela stores and types nothing.
    // Dora's stored trailing blank is lost when the typed text is trimmed, and Ewa's Ł is not
    // folded to ł.
    const Przypadek przypadki[] = {
        {u"Ala"_s, TUzytkownikKontroler::Szyfruj(u"Tajne1"_s), u" tajne1 "_s, Rodzaj::Zalogowano},
        {u"Bea"_s, TUzytkownikKontroler::Szyfruj(u"Tajne1"_s), u"tajne2"_s, Rodzaj::ZleHasloLubLogin},
        {u"Cela"_s, QString(), QString(), Rodzaj::Zalogowano},
        // The old form was not trimmed: a stored trailing blank never matches.
        {u"Dora"_s, TUzytkownikKontroler::Szyfruj(u"abc "_s), u"abc "_s, Rodzaj::ZleHasloLubLogin},
        {u"Ewa"_s, TUzytkownikKontroler::Szyfruj(u"łza"_s), u"Łza"_s, Rodzaj::ZleHasloLubLogin},
    };
    for (const auto &p : przypadki) {
        // Each case adds its own user, so the cases do not affect one another.
        const int id = dodajStarego(p.login, p.zapisane);
        TUzytkownik u;
        EXPECT_EQ(k.SprawdzLogowanie(&baza, p.login, p.wpisane, &u).Wynik, p.wynik) << p.login.toStdString();
        const QString teraz = zapisaneHaslo(id);
        if (p.wynik == Rodzaj::Zalogowano) {
            EXPECT_TRUE(teraz.startsWith(u"$argon2id$"_s)) << p.login.toStdString();
            EXPECT_EQ(u.HasloZapisane, teraz);
        } else {
            // A failed login leaves the old stored form exactly as it was.
            EXPECT_EQ(teraz, p.zapisane) << p.login.toStdString();
        }
    }
    // The hash now answers in place of the old form.
    TUzytkownik u;
    // The new hash accepts the password in another A–Z case and rejects a wrong one.
    EXPECT_TRUE(k.SprawdzLogowanie(&baza, u"Ala"_s, u"TAJNE1"_s, &u).Zalogowano());
    EXPECT_FALSE(k.SprawdzLogowanie(&baza, u"Ala"_s, u"tajne2"_s, &u).Zalogowano());
}

TEST_F(Uzytkownik, DatabaseFaultIsNeverAWrongPassword)
{
    dodajStarego(u"Ala"_s, QString());
    TUzytkownik u;
    usunTabele();
    TWynikLogowania w = k.SprawdzLogowanie(&baza, u"Ala"_s, u"x"_s, &u);
    // With the table gone the result is BladBazy rather than a wrong password, and the object gets
    // no id.
    EXPECT_EQ(w.Wynik, Rodzaj::BladBazy);
    EXPECT_TRUE(w.Komunikat.startsWith(TUzytkownikKontroler::KomunikatBladBazy)) << w.Komunikat.toStdString();
    EXPECT_EQ(u.Id, 0);

    baza.Polaczenie().close();
    w = k.SprawdzLogowanie(&baza, u"Ala"_s, QString(), &u);
    EXPECT_EQ(w.Wynik, Rodzaj::BladBazy);
    // A closed connection and a null manager are also reported as BladBazy.
    EXPECT_EQ(k.SprawdzLogowanie(nullptr, u"Ala"_s, QString(), &u).Wynik, Rodzaj::BladBazy);
}

TEST_F(Uzytkownik, UnreadableOldPasswordIsAFaultNotAWrongPassword)
{
    dodajStarego(u"Ala"_s, u"99999999999s"_s);
    TUzytkownik u;
    const TWynikLogowania w = k.SprawdzLogowanie(&baza, u"Ala"_s, u"x"_s, &u);
    // An old stored form that cannot be decoded gives BladBazy with KomunikatBladHasla, not
    // ZleHasloLubLogin.
    EXPECT_EQ(w.Wynik, Rodzaj::BladBazy);
    EXPECT_TRUE(w.Komunikat.contains(TUzytkownikKontroler::KomunikatBladHasla));
}

} // namespace
