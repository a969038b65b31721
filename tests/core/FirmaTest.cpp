/*
 * Tests the firm register controller against a database fixture: every field round-trips through
 * both the firm and contractor tables, deletes and updates, list filters, the rules for the
 * default flag, and how database errors turn into the register's texts. The fixture `Firmy` holds
 * one controller `k` and helpers that add a firm and read every firm back through it, so each test
 * builds its own rows. Several tests check that a call leaves no transaction open. Others run
 * inside a shared transaction or open a second connection that plays another station.
 */
#include "core/UFirmaKontroler.h"

#include "platform/db/Connection.h"
#include "platform/db/Script.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/CoreDatabase.h"

#include <gtest/gtest.h>
#include <functional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Every property, for comparing whole records.
auto pola(const TFirma &f)
{
    // std::tie builds a tuple of references, so == compares the two records field by field. A
    // field left out of this list is never compared by the whole-record check.
    return std::tie(f.Id, f.Aktywna, f.Skrot, f.Nazwa, f.KrajId, f.Miejscowosc, f.Adres, f.KodPocztowy,
                    f.MiejscowoscKoresp, f.AdresKoresp, f.KodPocztowyKoresp, f.Telefon1, f.Telefon2, f.Email,
                    f.FirmaId, f.Bank1, f.Konto1, f.Bank2, f.Konto2, f.KontoDomyslne, f.Grupa, f.Rodzaj, f.Flaga,
                    f.KatalogImportu, f.Www, f.ProfilFb, f.Notatka, f.PlatnikVat, f.ImieNazwiskoOsoba1,
                    f.TelefonOsoba1, f.EmailOsoba1, f.ImieNazwiskoOsoba2, f.TelefonOsoba2, f.EmailOsoba2, f.Znacznik,
                    f.Domyslna, f.DataUtworzenia, f.DataModyfikacji, f.Utworzyl, f.Regon, f.Pesel, f.Nip);
}

// A firm whose every property holds a value no other property holds; `n`
// shifts them all, so two such firms differ everywhere but in the key.
TFirma pelnaFirma(int n)
{
    // Builds "name n ąęłż" and cuts it to 20 characters. For n = 1, "skr" gives "skr 1 ąęłż", 10
    // characters. The Polish letters make the round trip carry non-ASCII text.
    auto t = [n](const char *nazwa) { return u"%1 %2 ąęłż"_s.arg(QString::fromLatin1(nazwa)).arg(n).left(20); };
    TFirma f;
    f.Aktywna = n + 1;
    f.Skrot = t("skr");
    f.Nazwa = t("naz");
    f.KrajId = n + 2;
    f.Miejscowosc = t("mie");
    f.Adres = t("adr");
    // For n = 1 this gives "10001", and the correspondence code below gives "20001". The two
    // offsets keep the pair of codes apart for small n.
    f.KodPocztowy = QString::number(n % 100000 + 10000);
    f.MiejscowoscKoresp = t("miek");
    f.AdresKoresp = t("adrk");
    f.KodPocztowyKoresp = QString::number(n % 100000 + 20000);
    f.Telefon1 = t("tel1");
    f.Telefon2 = t("tel2");
    f.Email = t("ema");
    f.FirmaId = n + 3;
    f.Bank1 = t("ban1");
    f.Konto1 = t("kon1");
    f.Bank2 = t("ban2");
    f.Konto2 = t("kon2");
    f.KontoDomyslne = n + 4;
    f.Grupa = n + 5;
    f.Rodzaj = n + 6;
    f.Flaga = n + 7;
    f.KatalogImportu = t("kat");
    f.Www = t("www");
    f.ProfilFb = t("pfb");
    f.Notatka = t("not");
    f.PlatnikVat = n + 8;
    f.ImieNazwiskoOsoba1 = t("ino1");
    f.TelefonOsoba1 = t("to1");
    f.EmailOsoba1 = t("eo1");
    f.ImieNazwiskoOsoba2 = t("ino2");
    f.TelefonOsoba2 = t("to2");
    f.EmailOsoba2 = t("eo2");
    f.Znacznik = n + 9;
    f.Domyslna = n + 10;
    // Each firm moves the dates by n days and sets milliseconds, so a round trip that dropped the
    // sub-second part would fail the comparison.
    f.DataUtworzenia = QDateTime(QDate(2019, 1, 2).addDays(n), QTime(3, 4, 5, 678));
    f.DataModyfikacji = QDateTime(QDate(2020, 6, 7).addDays(n), QTime(8, 9, 10, 111));
    f.Utworzyl = t("utw");
    f.Regon = t("reg");
    f.Pesel = t("pes");
    f.Nip = t("nip");
    return f;
}

// The base fixture supplies `baza`. Every helper goes through the same controller `k`, so
// `k.Kwerenda()` holds the query of the last list it read.
class Firmy : public trs::test::EmptySchemaTest
{
protected:
    TFirmaKontroler k;

    // Adds a firm and returns its new key. A null `skrot` takes the first 40 characters of the
    // name, while an empty but non-null string is kept as given. EXPECT_GT records a failure but
    // lets the test go on.
    int dodaj(const QString &nazwa, int domyslna = 0, const QString &skrot = QString(), int rodzaj = 0, int firmaId = 0)
    {
        TFirma f;
        f.Nazwa = nazwa;
        f.Skrot = skrot.isNull() ? nazwa.left(40) : skrot;
        f.Domyslna = domyslna;
        f.Rodzaj = rodzaj;
        f.FirmaId = firmaId;
        const int id = k.Dodaj(&baza, &f);
        EXPECT_GT(id, 0);
        return id;
    }
    // An empty filter and a null text list, so only the objects are filled.
    QList<TFirma> wszystkie()
    {
        TFiltrFirma f;
        QList<TFirma> l;
        k.PobierzListe(&baza, &f, nullptr, &l);
        return l;
    }
    // Keys of the firms whose flag is non-zero, in list order; tests compare it with a one-element
    // list to prove a single default.
    QList<int> domyslne()
    {
        QList<int> ids;
        for (const TFirma &f : wszystkie())
            if (f.Domyslna != 0)
                ids << f.Id;
        return ids;
    }
};

// Own firms and contractors share the columns; each table keeps its own rows.
TEST_F(Firmy, EveryPropertyRoundTripsInBothTables)
{
    // Both tables share one record type. Only the register description built from the table name
    // differs.
    for (const QString &tabela : {u"firma"_s, u"kontrahent"_s}) {
        SCOPED_TRACE(tabela.toStdString());
        // A generic register controller for the given table. Its Dodaj is expected to write the
        // new key back into f.Id, as the next checks assert.
        TKontrolerRejestru<TFirma, TFiltrFirma> r(TFirmaKontroler::OpisFirmy(tabela));
        TFirma f = pelnaFirma(1);
        const int id = r.Dodaj(&baza, &f);
        ASSERT_GT(id, 0);
        EXPECT_EQ(f.Id, id);

        TFiltrFirma filtr;
        filtr.Id = QString::number(id);
        TFirma g;
        ASSERT_TRUE(r.PobierzWybrany(&baza, &filtr, QString(), &g));
        // The whole-record check fails without naming a field; the loop below repeats it per
        // column so the message names the culprit.
        EXPECT_TRUE(pola(g) == pola(f));
        for (const auto &kol : r.OpisRejestru().Kolumny) // names the column that went wrong
            std::visit([&](auto p) { EXPECT_EQ(g.*p, f.*p) << kol.Nazwa.toStdString(); }, kol.PoleRekordu);

        // pelnaFirma(2) differs from pelnaFirma(1) in every field but the key, so the update has
        // to write each column for the comparison to pass.
        TFirma zmieniona = pelnaFirma(2);
        zmieniona.Id = id;
        ASSERT_TRUE(r.Aktualizuj(&baza, &zmieniona));
        ASSERT_TRUE(r.PobierzWybrany(&baza, &filtr, QString(), &g));
        EXPECT_TRUE(pola(g) == pola(zmieniona)); // the stamps too: written as the object holds them
    }
    // Each row went to its own table.
    TFiltrFirma f;
    // `k` lists the firm table, and `kontr` lists the contractor table. One row in each shows the
    // two inserts did not land in the same table.
    QList<TFirma> firmy, kontrahenci;
    k.PobierzListe(&baza, &f, nullptr, &firmy);
    TKontrolerRejestru<TFirma, TFiltrFirma> kontr(TFirmaKontroler::OpisFirmy(u"kontrahent"_s));
    kontr.PobierzListe(&baza, &f, nullptr, &kontrahenci);
    EXPECT_EQ(firmy.size(), 1);
    EXPECT_EQ(kontrahenci.size(), 1);
}

TEST_F(Firmy, UpdateOfARemovedFirmFailsAndAFirmInUseStays)
{
    // A table whose foreign key points at firma gives one firm a referencing row, so deleting that
    // firm fails in the database.
    trs::test::runScript(baza, u"CREATE TABLE uzywa (u_id INTEGER NOT NULL PRIMARY KEY,"
                  " u_firma_id INTEGER REFERENCES firma(firma_id));"_s);
    const int uzywana = dodaj(u"Używana"_s);
    const int wolna = dodaj(u"Wolna"_s);
    trs::test::runScript(baza, u"INSERT INTO uzywa VALUES (1, %1);"_s.arg(uzywana));

    // Key 0 returns false rather than raising an error.
    EXPECT_FALSE(k.Usun(&baza, 0));
    // The foreign-key failure comes back as the generic deletion text with an empty detail, not as
    // the text for a firm with data.
    EXPECT_EQ(trs::test::errorText([&] { k.Usun(&baza, uzywana); }), "Wystąpił błąd podczas usuwania wartości : .");
    EXPECT_TRUE(k.Usun(&baza, wolna));
    ASSERT_EQ(wszystkie().size(), 1);
    EXPECT_EQ(wszystkie()[0].Id, uzywana);

    TFirma usunieta;
    usunieta.Id = wolna;
    // Updating a key whose row is gone raises BladBrakRekordu; it does not count zero changed rows
    // as success.
    EXPECT_EQ(trs::test::errorText([&] { k.Aktualizuj(&baza, &usunieta); }), TKontroler::BladBrakRekordu.toStdString());
    // The failed update must not leave the default transaction open.
    EXPECT_FALSE(baza.Polaczenie().defaultTransaction().isActive());
}

TEST_F(Firmy, ListFiltersAndTextList)
{
    // The code "A B" is the only one with a blank, so the " " filter case below selects only Alfa.
    const int alfa = dodaj(u"Alfa"_s, 0, u"A B"_s);
    dodaj(u"Beta"_s, 0, u"BETA"_s);
    // Contractors get kind 1 and own-firm keys 1, 10 and 21. A prefix or substring match on "1"
    // would also catch 10 and 21, so the exact-match case expects one row.
    dodaj(u"Kontrahent 1"_s, 0, u"K1"_s, 1, 1);
    dodaj(u"Kontrahent 10"_s, 0, u"K10"_s, 1, 10);
    dodaj(u"Kontrahent 21"_s, 0, u"K21"_s, 1, 21);

    struct Przypadek
    {
        const char *opis;
        std::function<void(TFiltrFirma &)> ustaw;
        QStringList nazwy;
    };
    // Each case sets one filter and lists the names it must return, compared after sorting.
    const Przypadek przypadki[] = {
        {"a single blank selects", [](TFiltrFirma &f) { f.Skrot = u" "_s; }, {u"Alfa"_s}},
        {"part of a name", [](TFiltrFirma &f) { f.Nazwa = u"eta"_s; }, {u"Beta"_s}},
        {"kind compares exactly", [](TFiltrFirma &f) { f.Rodzaj = u"0"_s; }, {u"Alfa"_s, u"Beta"_s}},
        {"own firm key compares exactly", [](TFiltrFirma &f) { f.FirmaId = u"1"_s; }, {u"Kontrahent 1"_s}},
        {"the key does not select in a list",
         [alfa](TFiltrFirma &f) { f.Id = QString::number(alfa); f.Rodzaj = u"1"_s; },
         {u"Kontrahent 1"_s, u"Kontrahent 10"_s, u"Kontrahent 21"_s}},
        {"nothing matches", [](TFiltrFirma &f) { f.Nazwa = u"zzz"_s; }, {}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        TFiltrFirma f;
        p.ustaw(f);
        TListaTekstow lista;
        QList<TFirma> obiekty;
        ASSERT_TRUE(k.PobierzListe(&baza, &f, &lista, &obiekty));
        // The text list always starts with an entry of key 0, even when no firm matches.
        ASSERT_FALSE(lista.isEmpty());
        EXPECT_EQ(lista[0].Tekst, u"Nie wybrano"_s);
        EXPECT_EQ(lista[0].Id, 0);
        QStringList nazwy;
        for (const TFirma &o : obiekty)
            nazwy << o.Nazwa;
        nazwy.sort();
        EXPECT_EQ(nazwy.join(u'|').toStdString(), p.nazwy.join(u'|').toStdString());
        // Past that first entry the text list has one entry per object.
        EXPECT_EQ(lista.mid(1).size(), obiekty.size());
        for (const TFirma &o : obiekty)
            EXPECT_EQ(lista.at(lista.IndexId(o.Id)).Tekst, o.Nazwa);
        // `Kwerenda` keeps the query of this list, and its record count must equal the objects
        // read.
        EXPECT_EQ(k.Kwerenda().data().recordCount(), obiekty.size()); // the grid shows the same rows
    }
}

// What the login does: the default firm is taken only when exactly one firm has the flag.
TEST_F(Firmy, DefaultFirmIsSelectedOnlyWhenExactlyOneIsFlagged)
{
    struct Przypadek
    {
        QList<int> flagi;
        bool wczytana;
    };
    // No flag gives false; one flag among three loads that firm; two flags give false again.
    const Przypadek przypadki[] = {{{0, 0}, false}, {{0, 1, 0}, true}, {{1, 0, 1}, false}};
    for (const Przypadek &p : przypadki) {
        // Each case starts from an empty firm table.
        trs::test::runScript(baza, u"DELETE FROM firma;"_s);
        int oczekiwana = 0;
        for (int i = 0; i < p.flagi.size(); ++i) {
            const int id = dodaj(u"Firma %1"_s.arg(i), p.flagi[i]);
            if (p.flagi[i])
                oczekiwana = id;
        }
        TFirma wybrana;
        // A name is set beforehand so that, when nothing is loaded, the unchanged record shows the
        // call did not touch it.
        wybrana.Nazwa = u"poprzednia"_s;
        EXPECT_EQ(TFirmaKontroler::UstawFirmeDomyslna(&baza, &wybrana), p.wczytana);
        if (p.wczytana) {
            EXPECT_EQ(wybrana.Id, oczekiwana);
            EXPECT_EQ(wybrana.Domyslna, 1);
        } else {
            EXPECT_EQ(wybrana.Id, 0);
            EXPECT_EQ(wybrana.Nazwa, u"poprzednia"_s);
        }
    }
}

TEST_F(Firmy, UstawDomyslnaLeavesExactlyOneDefault)
{
    const int a = dodaj(u"A"_s, 1);
    // Two firms flagged at once, as in a table that already breaks the one-default rule.
    const int b = dodaj(u"B"_s, 1); // as after a repeated first start
    const int c = dodaj(u"C"_s);

    // Flagging c must clear both a and b, and the result is read back through the list.
    EXPECT_TRUE(k.UstawDomyslna(&baza, c, 1));
    EXPECT_EQ(domyslne(), QList<int>{c});
    EXPECT_FALSE(baza.Polaczenie().defaultTransaction().isActive());

    // A firm that is gone cannot take the flag, and the old default keeps it.
    EXPECT_EQ(trs::test::errorText([&] { k.UstawDomyslna(&baza, 999, 1); }), TKontroler::BladBrakRekordu.toStdString());
    EXPECT_EQ(domyslne(), QList<int>{c});
    // A negative key with value 1 throws std::invalid_argument, while the missing key 999 reports
    // BladBrakRekordu.
    EXPECT_THROW(k.UstawDomyslna(&baza, -999, 1), std::invalid_argument);

    // Clearing: one firm, or every firm for a key of 0 or less.
    EXPECT_TRUE(k.UstawDomyslna(&baza, a, 0));
    EXPECT_EQ(domyslne(), QList<int>{c});
    // With value 0, a key of 0 or less clears every firm's flag, as the comment above says.
    EXPECT_TRUE(k.UstawDomyslna(&baza, -999, 0));
    EXPECT_TRUE(domyslne().isEmpty());

    // Inside a larger change the move waits for its owner's commit.
    k.UstawDomyslna(&baza, a, 1);
    {
        // UstawDomyslna must use the shared transaction and leave it in place, neither committing
        // it nor replacing it.
        fbdb::Transaction tr(baza.Polaczenie());
        baza.Polaczenie().setSharedTransaction(&tr);
        EXPECT_TRUE(k.UstawDomyslna(&baza, b, 1));
        EXPECT_EQ(baza.Polaczenie().sharedTransaction(), &tr);
        EXPECT_EQ(domyslne(), QList<int>{b}); // read inside the change
        baza.Polaczenie().setSharedTransaction(nullptr);
        // Rolling back the owner's transaction undoes the move, so a stays the default.
        tr.rollback();
    }
    EXPECT_EQ(domyslne(), QList<int>{a});
}

// Another station moves the default while this one edits a firm read before.
TEST_F(Firmy, SavingAStaleCopyLeavesTheDefaultWhereItIs)
{
    const int a = dodaj(u"A"_s, 1);
    const int b = dodaj(u"B"_s);
    // Reads one firm by key through the helper, as an editor would before a save.
    auto wczytaj = [&](int id) { return trs::test::readRecord(k, &baza, id); };
    TFirma staraA = wczytaj(a); // the default when it was read
    TFirma staraB = wczytaj(b);
    ASSERT_EQ(staraA.Domyslna, 1);

    // A separate controller instance moves the flag to b, while staraA still carries flag 1.
    TFirmaKontroler().UstawDomyslna(&baza, b, 1);
    staraA.Nazwa = u"A po zmianie"_s;
    staraB.Nazwa = u"B po zmianie"_s;
    // Saving staraA, with its stale flag 1, and staraB, with flag 0, must not move the flag. The
    // update is expected to leave that column alone.
    ASSERT_TRUE(k.Aktualizuj(&baza, &staraA));
    ASSERT_TRUE(k.Aktualizuj(&baza, &staraB));

    EXPECT_EQ(domyslne(), QList<int>{b});
    EXPECT_EQ(wczytaj(a).Nazwa, u"A po zmianie"_s); // everything else is written
    EXPECT_EQ(wczytaj(b).Nazwa, u"B po zmianie"_s);
    TFirma wybrana;
    // Exactly one firm is flagged after the saves, so the selection at login finds b.
    ASSERT_TRUE(TFirmaKontroler::UstawFirmeDomyslna(&baza, &wybrana));
    EXPECT_EQ(wybrana.Id, b);
}

TEST_F(Firmy, AFirmWithDataOfAnyRegisterIsNotDeleted)
{
    struct Przypadek
    {
        const char *tabela, *kolumna;
        QVariantMap inne; // what else the row needs
    };
    // Each case names a register table and its firm column, and `inne` holds the other columns the
    // row needs.
    const Przypadek przypadki[] = {
        {"pracownik", "prac_firma_id", {}},
        {"samochod", "sam_firma_id", {{u"sam_nr_rejestracyjny"_s, u"KR 1"_s}}},
        {"trasa", "trasa_firma_id", {}},
        {"celwyjazdu", "celwyjazdu_firma_id", {}},
        {"kontrahent", "firma_firma_id", {{u"firma_rodzaj"_s, 1}}},
        {"kilometrowka", "km_firma_id", {}},
        {"rachunek", "rach_firma_id", {}},
        {"ewidencjapit", "ewid_firma_id", {}},
    };
    auto &c = baza.Polaczenie();
    const int inna = dodaj(u"Inna"_s);
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.tabela);
        const QString tabela = QString::fromLatin1(p.tabela), kolumna = QString::fromLatin1(p.kolumna);
        const int firma = dodaj(u"Z danymi"_s);
        QVariantMap wiersz = p.inne;
        // A row of the other firm goes in first, so the check has to look at this firm's key and
        // not at whether the table has any rows.
        wiersz.insert(kolumna, inna); // another firm's row does not count
        trs::test::insertRow(c, tabela, wiersz);
        wiersz.insert(kolumna, firma);
        // The second vehicle row gets its own registration number instead of repeating the first
        // one.
        if (tabela == u"samochod"_s)
            wiersz.insert(u"sam_nr_rejestracyjny"_s, u"KR 2"_s);
        trs::test::insertRow(c, tabela, wiersz);

        // The refusal names FirmaMaDane, and both firms remain.
        EXPECT_EQ(trs::test::errorText([&] { k.Usun(&baza, firma); }), TFirmaKontroler::FirmaMaDane.toStdString());
        EXPECT_EQ(wszystkie().size(), 2);
        // The refused delete must not leave a shared transaction behind.
        EXPECT_EQ(c.sharedTransaction(), nullptr);

        // Once the firm's row is gone, so may the firm.
        trs::test::runScript(baza, u"DELETE FROM %1 WHERE %2 = %3;"_s.arg(tabela, kolumna).arg(firma));
        EXPECT_TRUE(k.Usun(&baza, firma));
        EXPECT_EQ(wszystkie().size(), 1);
        trs::test::runScript(baza, u"DELETE FROM %1;"_s.arg(tabela));
    }
}

// Another station adds a trip purpose for the firm and has not committed yet:
// the deletion waits for it instead of deleting the firm under it.
TEST_F(Firmy, ARowAnotherStationIsAddingKeepsTheFirm)
{
    const int firma = dodaj(u"A"_s);
    dodaj(u"B"_s);
    fbdb::Connection druga;
    druga.open(baza.Polaczenie().settings());
    fbdb::Transaction dodawanie(druga);
    fbdb::Statement wstaw(druga, u"INSERT INTO celwyjazdu (celwyjazdu_opis, celwyjazdu_flaga, celwyjazdu_rodzaj,"
                                 " celwyjazdu_grupa, celwyjazdu_aktywny, celwyjazdu_ulubiony, celwyjazdu_firma_id)"
                                 " VALUES ('Klient', 0, 0, 0, 1, 0, :firma)"_s);
    wstaw.setInt(u"firma", firma);
    wstaw.execute(dodawanie);

    // The other station holds the register until this one's lock time-out
    // has passed (a short one here: the program waits 10 s).
    baza.Polaczenie().setLockTimeoutSeconds(1);
    // The uncommitted row holds a lock. After the one-second time-out the delete fails with
    // BladUsuwania and the firm stays.
    EXPECT_EQ(trs::test::errorText([&] { k.Usun(&baza, firma); }), TKontroler::BladUsuwania.toStdString());
    EXPECT_EQ(wszystkie().size(), 2);
    dodawanie.commit();
    // Once committed, the row is visible, and the delete is refused as a firm with data.
    EXPECT_EQ(trs::test::errorText([&] { k.Usun(&baza, firma); }), TFirmaKontroler::FirmaMaDane.toStdString());
    EXPECT_EQ(wszystkie().size(), 2);
}

TEST_F(Firmy, DatabaseErrorsBecomeTheRegistersTexts)
{
    const int id = dodaj(u"A"_s, 1);
    TFirma f;
    f.Id = id;
    f.Nazwa = u"A"_s;
    // The update leaves the default flag alone: another column fails it.
    trs::test::runScript(baza, u"ALTER TABLE firma DROP firma_domyslna, DROP firma_nip;"_s);

    // Reads report one text and writes another; the flag calls get a third.
    const std::string edycjaDanych = "Nastąpił błąd edycji danych";
    const std::string zapis = "Wystąpił błąd podczas dodawania/edycji/usuwania wartości : .";
    // Runs each named call and compares the error text it raises with the expected one.
    trs::test::expectErrorTexts({
        {"list", [&] { TFiltrFirma filtr; k.PobierzListe(&baza, &filtr); }, edycjaDanych},
        {"one firm", [&] { TFiltrFirma filtr; k.PobierzWybrany(&baza, &filtr, QString(), &f); }, edycjaDanych},
        {"default firm", [&] { TFirmaKontroler::UstawFirmeDomyslna(&baza, &f); }, edycjaDanych},
        {"default flag", [&] { k.UstawDomyslna(&baza, id, 1); }, "Wystąpił błąd podczas edycji wartości : ."},
        {"clearing the flag", [&] { k.UstawDomyslna(&baza, 0, 0); }, "Wystąpił błąd podczas edycji wartości : ."},
        {"insert", [&] { TFirma n; k.Dodaj(&baza, &n); }, zapis},
        {"update", [&] { k.Aktualizuj(&baza, &f); }, zapis},
    });
}

TEST_F(Firmy, DuplicateNamesTheFirmCode)
{
    // The test adds the unique constraint itself. The duplicate must come back as the firm-code
    // text followed by the duplication text.
    trs::test::runScript(baza, u"ALTER TABLE firma ADD CONSTRAINT proba_skrot UNIQUE (firma_skrot);"_s);
    dodaj(u"A"_s, 0, u"KOD"_s);
    TFirma f;
    f.Skrot = u"KOD"_s;
    EXPECT_EQ(trs::test::errorText([&] { k.Dodaj(&baza, &f); }),
              "Wystąpił błąd podczas dodawania/edycji/usuwania wartości : Kod firmy musi być unikalny.\n\r"
              "Wykryto duplikację danych podczas dodawania/edycji obiektu do bazy.");
}

TEST_F(Firmy, GridsShowFieldsOfTheList)
{
    dodaj(u"A"_s);
    TFiltrFirma f;
    k.PobierzListe(&baza, &f);
    // Every grid column must name a field of the list query read above, or the grid would show an
    // empty column.
    const TUkladGrida wlasne = TFirmaKontroler::UstawGrida();
    const TUkladGrida kontrahenci = TFirmaKontroler::UstawGridaKontrahenci();
    for (const TUkladGrida *u : {&wlasne, &kontrahenci})
        for (const TKolumnaGrida &kol : u->Kolumny)
            EXPECT_GE(k.Kwerenda().data().fieldIndex(kol.Pole), 0) << kol.Pole.toStdString();
    ASSERT_FALSE(wlasne.Kolumny.isEmpty());
    // The own-firm grid opens with the flag column, shown through the texts for 0 and 1. The
    // contractor grid must not show it.
    EXPECT_EQ(wlasne.Kolumny[0].Pole, u"firma_domyslna"_s);
    EXPECT_EQ(wlasne.Kolumny[0].TekstyWartosci.value(0), u"NIE"_s);
    EXPECT_EQ(wlasne.Kolumny[0].TekstyWartosci.value(1), u"TAK"_s);
    for (const TKolumnaGrida &kol : kontrahenci.Kolumny)
        EXPECT_NE(kol.Pole, u"firma_domyslna"_s);
}

} // namespace
