/*
 * Tests the generic register controller TKontrolerRejestru on a small table, described by
 * opisProby, that maps the TProba record and its all-text filter TFiltrProba onto the columns of
 * proba. Each test opens baza on a fresh copy of one shared template database, so no rows carry
 * over from one test to the next. The tests cover adding, updating and deleting; list reads and
 * single-record reads; the filter rules (LIKE against equality, and the key ignored by lists
 * unless ListaWgId is set); the texts TDsManager gives for key and length violations; and the
 * transaction wrappers. The last test checks TSQLHelper's SQL fragments without a database.
 */
#include "core/UDataManager.h"
#include "core/UDsManager.h"
#include "core/URejestr.h"
#include "core/USQLHelper.h"

#include "platform/db/Script.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/CoreDatabase.h"

#include <gtest/gtest.h>

namespace {

// One row of proba. Id 0 marks a record not stored yet: the table's trigger then draws a key, and
// Dodaj writes that key back here, as dodaj() checks.
struct TProba
{
    int Id = 0;
    QString Nazwa;
    Money Kwota;
    QDateTime Data;
    int FirmaId = 0;
};

// Every filter value is text. An empty value adds no condition, which is why ile() with a default
// filter counts every row.
struct TFiltrProba
{
    QString Id, Nazwa, Kwota, Data, FirmaId;
};

// Builds a fresh descriptor on each call, so a test can change its copy (table, ListaWgId, extra
// conditions) without affecting k.
TOpisRejestru<TProba, TFiltrProba> opisProby()
{
    TOpisRejestru<TProba, TFiltrProba> o;
    o.Tabela = QStringLiteral("proba");
    o.Klucz = QStringLiteral("proba_id");
    o.Id = &TProba::Id;
    o.FiltrId = &TFiltrProba::Id;
    // Only Nazwa is compared with LIKE. The other columns use the default comparison.
    o.Kolumny = {
        {QStringLiteral("proba_nazwa"), &TProba::Nazwa, &TFiltrProba::Nazwa, TPorownanie::Like},
        {QStringLiteral("proba_kwota"), &TProba::Kwota, &TFiltrProba::Kwota},
        {QStringLiteral("proba_data"), &TProba::Data, &TFiltrProba::Data},
        {QStringLiteral("proba_firma_id"), &TProba::FirmaId, &TFiltrProba::FirmaId},
    };
    o.KomunikatBledu = QStringLiteral("Nazwa próby musi być unikalna");
    o.Tekst = [](const TProba &p) { return p.Nazwa; };
    // Puts a "Nie wybrano" entry with Id 0 at the front of a text list. The entry goes only into
    // that list, not into the dataset or the object list.
    o.NieWybrano = true;
    // Lists come back sorted by name, so "Abc" comes before "Bagażnik" even though it was added
    // later.
    o.Porzadek = QStringLiteral(" ORDER BY proba_nazwa");
    return o;
}

// The function-local static builds the template once per run. Each test then takes a copy instead
// of running the script again.
trs::test::DatabaseTemplate &dbTemplate()
{
    static trs::test::DatabaseTemplate t(QStringLiteral("rejestr"), [](fbdb::Connection &c) {
        // The trigger draws a key only when the insert leaves proba_id null or 0. proba_nazwa is
        // unique and limited to 30 characters, and zalezna references proba. The runner test
        // relies on all three.
        fbdb::ScriptRunner(c).run(QStringLiteral(
            "CREATE TABLE proba (proba_id INTEGER NOT NULL PRIMARY KEY, proba_nazwa VARCHAR(30) NOT NULL UNIQUE,"
            " proba_kwota DECIMAL(18,4), proba_data TIMESTAMP, proba_firma_id INTEGER);"
            "CREATE GENERATOR gen_proba_id;"
            "SET TERM ^ ;"
            "CREATE TRIGGER proba_bi FOR proba ACTIVE BEFORE INSERT POSITION 0 AS BEGIN"
            " IF (NEW.proba_id IS NULL OR NEW.proba_id = 0) THEN NEW.proba_id = GEN_ID(gen_proba_id, 1); END^"
            "SET TERM ; ^"
            "CREATE TABLE zalezna (z_id INTEGER NOT NULL PRIMARY KEY, z_proba_id INTEGER REFERENCES proba(proba_id));"));
    });
    return t;
}

// A database manager on a fresh copy of the template.
class Rejestr : public ::testing::Test
{
protected:
    // A new copy for each test keeps keys and rows independent of test order.
    void SetUp() override { baza.Polaczenie().open(trs::test::embeddedSettings(dbTemplate().copy())); }
    TDataManager baza;
    TKontrolerRejestru<TProba, TFiltrProba> k{opisProby()};

    // The fixed date keeps stored rows alike. The EXPECT checks that Dodaj both returns the new
    // key and writes it into the object.
    int dodaj(const QString &nazwa, int firma = 1, Money kwota = Money::fromInt(10))
    {
        TProba p;
        p.Nazwa = nazwa;
        p.FirmaId = firma;
        p.Kwota = kwota;
        p.Data = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
        const int id = k.Dodaj(&baza, &p);
        EXPECT_EQ(p.Id, id);
        return id;
    }
    // Reads the dataset the controller keeps after PobierzListe. The placeholder is not part of
    // that dataset, so an empty table gives 0.
    int ile()
    {
        TFiltrProba f;
        k.PobierzListe(&baza, &f);
        return k.Kwerenda().data().recordCount();
    }
};

TEST_F(Rejestr, AddUpdateDeleteRoundTrip)
{
    // The amount has four decimal places. The comparison below shows that all four survive the
    // DECIMAL(18,4) column.
    const int id = dodaj(QStringLiteral("Pierwsza"), 1, *Money::parse(QStringLiteral("1234,5678")));
    ASSERT_GT(id, 0);
    TProba p;
    TFiltrProba f;
    f.Id = QString::number(id);
    ASSERT_TRUE(k.PobierzWybrany(&baza, &f, QString(), &p));
    EXPECT_EQ(p.Nazwa, QStringLiteral("Pierwsza"));
    EXPECT_EQ(p.Kwota, *Money::parse(QStringLiteral("1234,5678")));

    p.Nazwa = QStringLiteral("Zmieniona ąę");
    EXPECT_TRUE(k.Aktualizuj(&baza, &p));
    TProba q;
    ASSERT_TRUE(k.PobierzWybrany(&baza, &f, QString(), &q));
    EXPECT_EQ(q.Nazwa, p.Nazwa);

    // Key 0 is refused with false and no error. Deleting the real key succeeds.
    EXPECT_FALSE(k.Usun(&baza, 0));
    EXPECT_TRUE(k.Usun(&baza, id));
    EXPECT_EQ(ile(), 0);
    // The record is gone: saving it again must not pass for success.
    EXPECT_EQ(trs::test::errorText([&] { k.Aktualizuj(&baza, &p); }), TKontroler::BladBrakRekordu.toStdString())
        << "an update of a removed record";
}

// A null object, a null manager or a closed connection gives 0 or false. None of them throws.
TEST_F(Rejestr, NothingHappensWithoutObjectOrConnection)
{
    EXPECT_EQ(k.Dodaj(&baza, nullptr), 0);
    EXPECT_EQ(k.Dodaj(nullptr, nullptr), 0);
    TProba p;
    p.Nazwa = QStringLiteral("x");
    baza.Polaczenie().close();
    EXPECT_EQ(k.Dodaj(&baza, &p), 0);
    EXPECT_FALSE(k.Aktualizuj(&baza, &p));
}

// Three rows are added, and the filter on FirmaId 1 keeps two of them. The text list therefore has
// three entries (placeholder, "Abc", "Bagażnik") while the object list has two.
TEST_F(Rejestr, ListsFilterAndFillTextAndObjectLists)
{
    dodaj(QStringLiteral("Bagażnik"), 1);
    dodaj(QStringLiteral("Abc"), 1);
    dodaj(QStringLiteral("Inna firma"), 2);

    TFiltrProba f;
    f.FirmaId = QStringLiteral("1");
    TListaTekstow lista;
    QList<TProba> obiekty;
    ASSERT_TRUE(k.PobierzListe(&baza, &f, &lista, &obiekty));
    ASSERT_EQ(lista.size(), 3);
    EXPECT_EQ(lista[0].Tekst, QStringLiteral("Nie wybrano"));
    EXPECT_EQ(lista[0].Id, 0);
    EXPECT_EQ(lista[1].Tekst, QStringLiteral("Abc"));
    EXPECT_EQ(obiekty.size(), 2);
    EXPECT_EQ(obiekty[1].Nazwa, QStringLiteral("Bagażnik"));
    // IndexId gives the position in the text list. Because of the placeholder this is the object's
    // index plus one: index 1 maps to 2.
    EXPECT_EQ(lista.IndexId(obiekty[1].Id), 2);

    f.Nazwa = QStringLiteral("AŻN"); // a part of the name; LIKE in the list
    k.PobierzListe(&baza, &f, &lista);
    EXPECT_EQ(lista.size(), 1); // "Bagażnik" differs in case: LIKE is exact, only the placeholder stays
    // The same part of the name in its stored case matches, giving the placeholder and "Bagażnik".
    f.Nazwa = QStringLiteral("ażn");
    k.PobierzListe(&baza, &f, &lista);
    EXPECT_EQ(lista.size(), 2);

    // When nothing matches, the placeholder is the only entry.
    f.Nazwa = QStringLiteral("zzz");
    k.PobierzListe(&baza, &f, &lista);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].Tekst, QStringLiteral("Nie wybrano"));
}

TEST_F(Rejestr, OneRecordNeedsExactlyOneRow)
{
    dodaj(QStringLiteral("A"), 7);
    dodaj(QStringLiteral("B"), 7);
    TProba p;
    p.Nazwa = QStringLiteral("nietknięty");
    TFiltrProba f;
    f.FirmaId = QStringLiteral("7");
    // Two rows match firm 7, so the single read fails. p keeps its old values instead of taking
    // the first row.
    EXPECT_FALSE(k.PobierzWybrany(&baza, &f, QString(), &p));
    EXPECT_EQ(p.Nazwa, QStringLiteral("nietknięty"));
    // A condition of its own replaces the filter's values.
    EXPECT_TRUE(k.PobierzWybrany(&baza, &f, QStringLiteral(" proba_nazwa = 'B' "), &p));
    EXPECT_EQ(p.Nazwa, QStringLiteral("B"));
    // "=" in a single-record read: a part of the name matches nothing.
    TFiltrProba g;
    g.Nazwa = QStringLiteral("B%");
    EXPECT_FALSE(k.PobierzWybrany(&baza, &g, QString(), &p));
}

// A table that does not exist must throw, not be read as an empty result. The single read and the
// list read throw with different texts.
TEST_F(Rejestr, DatabaseFaultsAreNeverReadAsNoRow)
{
    TOpisRejestru<TProba, TFiltrProba> zly = opisProby();
    zly.Tabela = QStringLiteral("nie_ma_takiej");
    TKontrolerRejestru<TProba, TFiltrProba> kz(zly);
    TProba p;
    TFiltrProba f;
    ASSERT_EQ(trs::test::errorText([&] { kz.PobierzWybrany(&baza, &f, QString(), &p); }), "Wystąpił błąd podczas pobierania : .");
    EXPECT_EQ(trs::test::errorText([&] { kz.PobierzListe(&baza, &f); }), "Wystąpił błąd podczas pobierania listy .");
}

TEST_F(Rejestr, RunnerMapsKeyViolationsToTheRegistersTexts)
{
    const int id = dodaj(QStringLiteral("Jedna"));
    struct Case
    {
        QString sql;
        QString expected;
    };
    // Every runner error starts with this prefix. The unique-key case puts KomunikatBledu after
    // it, and each other kind of error adds its own second line after ".\n\r".
    const QString prefix = QStringLiteral("Wystąpił błąd podczas dodawania/edycji/usuwania wartości : ");
    const Case cases[] = {
        {QStringLiteral("INSERT INTO proba (proba_nazwa) VALUES ('Jedna')"),
         prefix + QStringLiteral("Nazwa próby musi być unikalna.\n\rWykryto duplikację danych podczas dodawania/edycji obiektu do bazy.")},
        {QStringLiteral("INSERT INTO zalezna (z_id, z_proba_id) VALUES (1, 999)"),
         prefix + QStringLiteral(".\n\rWybrany obiekt jest powiązany z innymi elementami w bazie.")},
        {QStringLiteral("INSERT INTO proba (proba_nazwa) VALUES ('%1')").arg(QString(31, u'x')),
         prefix + QStringLiteral(".\n\r") + TDsManager::DrugaLiniaZaDlugi},
        {QStringLiteral("INSERT INTO proba (proba_nazwa) VALUES ('漢字')"),
         prefix + QStringLiteral(".\n\r") + TDsManager::DrugaLiniaZnak},
        {QStringLiteral("INSERT INTO proba (nie_ma) VALUES (1)"), prefix + u'.'},
    };
    for (const Case &c : cases) {
        // Each case gets its own runner, and each runner is given the same unique-key message.
        TDsManager ds(baza.Polaczenie());
        ds.KomunikatBledu = QStringLiteral("Nazwa próby musi być unikalna");
        ds.ZapytanieSQL(c.sql);
        EXPECT_EQ(trs::test::errorText([&] { ds.ExecSql(); }), c.expected.toStdString()) << c.sql.toStdString();
    }
    // None of the failed inserts left a row, so only "Jedna" remains.
    EXPECT_EQ(ile(), 1);

    // A referenced row cannot go, and stays.
    TDsManager ds(baza.Polaczenie());
    // Once zalezna references the row, the controller's delete throws TBlad and the row stays.
    ds.ZapytanieSQL(QStringLiteral("INSERT INTO zalezna (z_id, z_proba_id) VALUES (1, :p)"));
    ds.Parametry().setInt(u"p", id);
    ds.ExecSql();
    EXPECT_THROW(k.Usun(&baza, id), TBlad);
    EXPECT_EQ(ile(), 1);
}

// The second statement of the script repeats the unique name. The exception carries a general text
// plus a non-empty cause, and the count of 0 shows the first insert was undone as well.
TEST_F(Rejestr, ScriptFailureLeavesNothingBehind)
{
    TDsManager ds(baza.Polaczenie());
    const QStringList skrypt = {QStringLiteral("INSERT INTO proba (proba_nazwa) VALUES ('s1');"),
                                QStringLiteral("INSERT INTO proba (proba_nazwa) VALUES ('s1');")};
    try {
        ds.WykonajSkryptSQL(skrypt);
        FAIL();
    } catch (const TBlad &e) {
        EXPECT_EQ(e.Tekst(), QStringLiteral("Błąd wykonania zapytania."));
        EXPECT_FALSE(e.Przyczyna().isEmpty());
    }
    EXPECT_EQ(ile(), 0);
}

TEST_F(Rejestr, DefaultTransactionWrapperCommitsOrRollsBack)
{
    // Inserts through the connection's default transaction, which WykonajZapis is expected to
    // commit or roll back.
    auto wstaw = [](TDataManager *b, const QString &nazwa) {
        fbdb::Statement s(b->Polaczenie(), QStringLiteral("INSERT INTO proba (proba_nazwa) VALUES (:n)"));
        s.setText(u"n", nazwa);
        s.execute(b->Polaczenie().defaultTransaction());
        return true;
    };
    // A lambda that returns true is committed.
    EXPECT_TRUE(k.WykonajZapis(&baza, [&](TDataManager *b) { return wstaw(b, QStringLiteral("ok")); }));
    // The duplicate insert throws. The database error reaches the caller unchanged, and the first
    // insert in the same call is rolled back, so only the committed "ok" row is counted.
    EXPECT_THROW(k.WykonajZapis(&baza,
                                [&](TDataManager *b) {
                                    wstaw(b, QStringLiteral("wycofana"));
                                    return wstaw(b, QStringLiteral("ok")); // duplicate
                                }),
                 fbdb::DatabaseError);
    EXPECT_EQ(ile(), 1);
    // A null manager gives false.
    EXPECT_FALSE(k.WykonajZapis(nullptr, [&](TDataManager *) { return true; }));
}

TEST_F(Rejestr, ListsIgnoreTheKeyUnlessAskedAndTakeTheRegistersOwnConditions)
{
    // All three rows get the date 2026-12-01 from dodaj(). The update then moves only "Marzec"
    // into March.
    const int a = dodaj(QStringLiteral("Styczeń"), 1);
    dodaj(QStringLiteral("Luty"), 1);
    const int c = dodaj(QStringLiteral("Marzec"), 1);
    TDsManager ds(baza.Polaczenie());
    ds.ZapytanieSQL(QStringLiteral("UPDATE proba SET proba_data = '2026-03-15' WHERE proba_id = :id"));
    ds.Parametry().setInt(u"id", c);
    ds.ExecSql();

    TFiltrProba f;
    f.Id = QString::number(a); // a list ignores it; one record does not
    QList<TProba> obiekty;
    // The list ignores f.Id and returns all three rows, while the single read below uses it and
    // finds only "Styczeń".
    ASSERT_TRUE(k.PobierzListe(&baza, &f, nullptr, &obiekty));
    EXPECT_EQ(obiekty.size(), 3);
    TProba jeden;
    ASSERT_TRUE(k.PobierzWybrany(&baza, &f, QString(), &jeden));
    EXPECT_EQ(jeden.Nazwa, QStringLiteral("Styczeń"));

    TOpisRejestru<TProba, TFiltrProba> opis = opisProby();
    // With ListaWgId the key does filter the list. WarunkiDodatkowe appends the date range and
    // binds its parameters.
    opis.ListaWgId = true;
    opis.WarunkiDodatkowe = [](const TFiltrProba &, TWarunkiListy &w) {
        w.Dodaj(QStringLiteral(" AND proba_data BETWEEN :data_od AND :data_do"));
        w.Parametr(QStringLiteral("data_od"), QDate(2026, 3, 1));
        w.Parametr(QStringLiteral("data_do"), QDate(2026, 3, 31));
    };
    TProba brak;
    brak.Nazwa = QStringLiteral("Nie wybrano");
    // ObiektZastepczy is put at the front of the object list with Id 0.
    opis.ObiektZastepczy = brak;
    TKontrolerRejestru<TProba, TFiltrProba> k2(opis);
    // The key selects "Styczeń", which is dated December, so the March range leaves no row, only
    // the placeholder.
    ASSERT_TRUE(k2.PobierzListe(&baza, &f, nullptr, &obiekty));
    ASSERT_EQ(obiekty.size(), 1); // the placeholder only: "Styczeń" is outside the dates
    EXPECT_EQ(obiekty[0].Id, 0);
    // Without the key the range leaves "Marzec" after the placeholder. That puts Marzec at index
    // 1, which is the index DajIndexListy returns for c.
    f.Id.clear();
    ASSERT_TRUE(k2.PobierzListe(&baza, &f, nullptr, &obiekty));
    ASSERT_EQ(obiekty.size(), 2);
    EXPECT_EQ(obiekty[0].Nazwa, QStringLiteral("Nie wybrano"));
    EXPECT_EQ(obiekty[1].Nazwa, QStringLiteral("Marzec"));
    EXPECT_EQ(k2.DajIndexListy(c, obiekty), 1);
    TListaTekstow combo;
    // WyswietlComboBox takes its texts from the object list, placeholder included.
    k2.WyswietlComboBox(obiekty, combo);
    EXPECT_EQ(combo.Teksty(), QStringList({QStringLiteral("Nie wybrano"), QStringLiteral("Marzec")}));
}

TEST_F(Rejestr, ADeleteInTheConnectionsTransactionIsCommittedAtOnceOrRefusedWithTheRegistersText)
{
    TOpisRejestru<TProba, TFiltrProba> opis = opisProby();
    // Deletes run in the connection's own transaction. UstawBledy sets the text reported when such
    // a delete fails.
    opis.UsunWTransakcjiPolaczenia = true;
    opis.UstawBledy(QStringLiteral("Nastąpił błąd edycji danych"));
    TKontrolerRejestru<TProba, TFiltrProba> k2(opis);
    const int uzywana = dodaj(QStringLiteral("Używana"));
    const int wolna = dodaj(QStringLiteral("Wolna"));
    TDsManager ds(baza.Polaczenie());
    ds.ZapytanieSQL(QStringLiteral("INSERT INTO zalezna (z_id, z_proba_id) VALUES (1, :p)"));
    ds.Parametry().setInt(u"p", uzywana);
    ds.ExecSql();

    // The referenced row is refused with the text given to UstawBledy, not the runner's
    // foreign-key text.
    ASSERT_EQ(trs::test::errorText([&] { k2.Usun(&baza, uzywana); }), "Nastąpił błąd edycji danych"); // not the runner's key text
    ASSERT_TRUE(k2.Usun(&baza, wolna));
    // Another connection sees the delete: nothing was left for a later call to commit.
    TDataManager druga;
    // The second manager opens the same database file on a separate connection.
    druga.Polaczenie().open(trs::test::embeddedSettings(baza.Polaczenie().settings().database));
    TDsManager d2(druga.Polaczenie());
    d2.ZapytanieSQL(QStringLiteral("SELECT COUNT(*) FROM proba"), true);
    EXPECT_EQ(d2.Kwerenda().data().asInt(0, 0), 1);
}

// ParamString returns the fragment, with a space on each side, for any non-empty value (a single
// space counts). An empty value gives an empty string.
TEST(SqlHelper, FragmentsOnlyForSetValues)
{
    const QString frag = QStringLiteral(" AND okres_nazwa LIKE :okres_nazwa");
    EXPECT_EQ(TSQLHelper::ParamString(QString(), frag), QString());
    EXPECT_EQ(TSQLHelper::ParamString(QStringLiteral(" "), frag), u' ' + frag + u' ');
    const QDateTime d(QDate(2026, 1, 1), QTime(0, 0));
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    // ParamDateTimes gives the fragment only when both dates are set. A start of 1899-12-30
    // midnight or an invalid end gives an empty string.
    EXPECT_EQ(TSQLHelper::ParamDateTimes(d, d, frag), u' ' + frag + u' ');
    EXPECT_EQ(TSQLHelper::ParamDateTimes(zero, d, frag), QString());
    EXPECT_EQ(TSQLHelper::ParamDateTimes(d, QDateTime(), frag), QString());
}

} // namespace
