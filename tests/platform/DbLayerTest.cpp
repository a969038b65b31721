/*
 * Tests the database layer against a real database, one fresh copy of a schema template per test.
 * The tests cover values bound through statements and read back through queries, error
 * classification, scripts, the in-memory sorting, filtering and locating of a Dataset, a query's
 * read order and lookups, and backups. SetUp copies the template and opens `conn` on the copy
 * through the embedded engine. The helpers insert into `osoba` in their own committed transactions
 * and read whole results under read-mode transactions. The backup tests read the rows first, close
 * `conn`, and compare those rows with the rows of a restored copy.
 */
#include "platform/db/BackupService.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/Script.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/DatabaseChecks.h"
#include "tests/fixtures/TestDatabase.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>

using namespace fbdb;

namespace {

// `nazwa` is unique and 20 characters long, so a repeated name and a 21-character name each make
// an insert fail. The trigger fills `osoba.id` from the generator when the id is null or 0, so
// inserts never bind it. SET TERM switches the terminator so that the semicolons inside the
// trigger body stay within one statement. `wpis.osoba_id` references `osoba`, which gives the
// foreign-key case.
const char *const Schema =
    "CREATE TABLE osoba (id INTEGER NOT NULL PRIMARY KEY, nazwa VARCHAR(20) NOT NULL UNIQUE,"
    " kwota DECIMAL(18,4), kiedy TIMESTAMP, dzien DATE, opis BLOB SUB_TYPE TEXT, stala CHAR(5), ile INTEGER);"
    "CREATE GENERATOR gen_osoba_id;"
    "SET TERM ^ ;"
    "CREATE TRIGGER osoba_bi FOR osoba ACTIVE BEFORE INSERT POSITION 0 AS BEGIN"
    "  IF (NEW.id IS NULL OR NEW.id = 0) THEN NEW.id = GEN_ID(gen_osoba_id, 1); END^"
    "SET TERM ; ^"
    "CREATE TABLE wpis (id INTEGER NOT NULL PRIMARY KEY, osoba_id INTEGER REFERENCES osoba(id));";

trs::test::DatabaseTemplate &dbTemplate()
{
    // A function-local static, so this template object is constructed once per test process, on
    // the first call; its schema is Schema run through ScriptRunner.
    static trs::test::DatabaseTemplate t(QStringLiteral("db"), [](Connection &c) {
        ScriptRunner(c).run(QString::fromUtf8(Schema));
    });
    return t;
}

class DbLayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test works on its own copy, so rows inserted by one test are never seen by another.
        path = dbTemplate().copy();
        conn.open(trs::test::embeddedSettings(path));
    }
    QString path;
    Connection conn;

    // `id` is left unbound so the trigger supplies it; the value comes back through RETURNING and
    // is read as "RET_ID" after the commit. The error test relies on a failed insert throwing
    // DatabaseError and leaving no row behind.
    int insert(const QString &name, Money amount = Money(), int ile = 0)
    {
        Transaction tr(conn);
        Statement s(conn, QStringLiteral("INSERT INTO osoba (nazwa, kwota, ile) VALUES (:nazwa, :kwota, :ile) RETURNING id"));
        s.setText(u"nazwa", name);
        s.setMoney(u"kwota", amount);
        s.setInt(u"ile", ile);
        s.execute(tr);
        tr.commit();
        return s.returned(u"RET_ID").toInt();
    }
    // The rows of `osoba`, each as one text.
    static inline const QString OsobaRows = QStringLiteral("SELECT * FROM osoba ORDER BY id");
    // The backup, restored, holds the rows `expected` (read before the backup).
    static void restoresTheRows(const QString &backup, const QStringList &expected)
    {
        // An empty expectation is refused so that a restore that yields no rows cannot pass by
        // comparing nothing with nothing.
        ASSERT_FALSE(expected.isEmpty());
        QString restored;
        // Stops here if the restore helper itself raised a fatal failure, so a missing restored
        // file is not compared.
        ASSERT_NO_FATAL_FAILURE(restored = trs::test::restoreBackup(backup));
        ASSERT_FALSE(restored.isEmpty());
        // The rows are compared as one joined text so that a mismatch prints both whole listings.
        EXPECT_EQ(trs::test::rowsOf(restored, OsobaRows).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    }
    Dataset query(const QString &sql)
    {
        // All rows are fetched under a read-mode transaction, and the Dataset is returned by value
        // after that transaction has left scope.
        Dataset ds;
        Transaction tr(conn, Transaction::Mode::Read);
        Statement(conn, sql).fetchAll(tr, ds);
        return ds;
    }
    // The count is the single value at row 0, field 0.
    int count() { return query(QStringLiteral("SELECT COUNT(*) FROM osoba")).asInt(0, 0); }
};

TEST_F(DbLayer, ValuesRoundTripWithTheirTypes)
{
    // A leap day and a millisecond part, both of which must survive the round trip unchanged.
    const QDateTime when(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    // The raw extremes of qint64, plus and minus one raw unit, the default Money and a value
    // parsed from Polish formatting (space grouping, comma decimal).
    const Money amounts[] = {
        Money::fromRaw(std::numeric_limits<qint64>::max()), Money::fromRaw(std::numeric_limits<qint64>::min()),
        Money::fromRaw(1), Money::fromRaw(-1), Money(), *Money::parse(QStringLiteral("1 234,5678"))};
    const QString texts[] = {QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("ŻÓŁĆ ĘŚĄŹŃ"),
                             QStringLiteral("it's"), QString()};
    int n = 0;
    for (Money m : amounts) {
        const QString name = QStringLiteral("m%1").arg(n++);
        Transaction tr(conn);
        Statement s(conn, QStringLiteral("INSERT INTO osoba (nazwa, kwota, kiedy, dzien, opis, stala)"
                                         " VALUES (:nazwa, :kwota, :kiedy, :dzien, :opis, :stala) RETURNING id, kwota"));
        s.setText(u"nazwa", name);
        s.setMoney(u"kwota", m);
        s.setDateTime(u"kiedy", when);
        s.setDate(u"dzien", when.date());
        // `n` is already incremented here, so m0 stores texts[1], m2 stores texts[3] (the null
        // QString) and m3 stores texts[0]; every text is stored at least once.
        s.setText(u"opis", texts[n % 4]);
        s.setText(u"stala", QStringLiteral("ąb"));
        s.execute(tr);
        tr.commit();
        EXPECT_EQ(s.returned(u"RET_KWOTA").value<Money>(), m);

        Query q;
        q.setConnection(&conn);
        q.setSql(QStringLiteral("SELECT * FROM osoba WHERE nazwa = :n"));
        q.params().setText(u"n", name);
        q.open();
        const Dataset &d = q.data();
        ASSERT_EQ(d.recordCount(), 1);
        EXPECT_EQ(d.asMoney(0, u"kwota"), m) << m.toPlainString().toStdString();
        // The field is looked up as "KIEDY" but bound as "kiedy", so field names must match
        // regardless of case.
        EXPECT_EQ(d.asDateTime(0, u"KIEDY"), when);
        EXPECT_EQ(d.asDate(0, u"dzien"), when.date());
        EXPECT_EQ(d.asString(0, u"opis"), texts[n % 4]);
        EXPECT_EQ(d.asString(0, u"stala"), QStringLiteral("ąb")); // fixed-width text comes back trimmed
        // `ile` was never bound in this insert, so it reads back as null.
        EXPECT_TRUE(d.isNull(0, u"ile"));
    }
}

TEST_F(DbLayer, RepeatedNamesAndLongLikePatterns)
{
    insert(QStringLiteral("Kowalski"), Money::fromInt(5), 3);
    insert(QStringLiteral("Nowak"), Money::fromInt(7), 7);
    Dataset ds;
    Transaction tr(conn, Transaction::Mode::Read);
    Statement s(conn, QStringLiteral("SELECT nazwa FROM osoba WHERE ile = :v OR CAST(kwota AS INTEGER) = :v"
                                     " OR nazwa LIKE :wzorzec ORDER BY nazwa"));
    // `:v` appears twice but is listed once, upper-cased, in order of first appearance.
    EXPECT_EQ(s.paramNames(), QStringList({QStringLiteral("V"), QStringLiteral("WZORZEC")}));
    s.setInt(u"v", 7);
    // Longer than the column: the pattern is sent with its own length.
    s.setText(u"wzorzec", QStringLiteral("%") + QString(40, u'x') + QStringLiteral("%"));
    s.fetchAll(tr, ds);
    // Kowalski has ile 3 and kwota 5, so it fails the `:v` = 7 test. Nowak has ile 7 and matches.
    // The 40-x pattern matches neither name, so exactly one row remains.
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.asString(0, 0), QStringLiteral("Nowak"));

    // Binding a name the statement lacks, and executing with a parameter never bound, both raise
    // UsageError before anything reaches the database.
    EXPECT_THROW(s.setText(u"brak", QString()), UsageError);
    Statement unset(conn, QStringLiteral("SELECT 1 FROM osoba WHERE id = :id"));
    EXPECT_THROW(unset.fetchAll(tr, ds), UsageError);
}

TEST_F(DbLayer, ErrorsCarryTheirCodesAndLeaveNothingBehind)
{
    insert(QStringLiteral("Jeden"));
    try {
        insert(QStringLiteral("Jeden"));
        FAIL() << "a duplicate was accepted";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.message().toStdString();
    }
    try {
        insert(QString(21, u'a'));
        FAIL() << "a text longer than its column was accepted";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.isStringTruncation()) << e.message().toStdString();
    }
    try {
        insert(QStringLiteral("Жук")); // Cyrillic is not in Windows-1250
        FAIL() << "a character outside the column's character set was accepted";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.isTransliteration()) << e.message().toStdString();
    }
    // Only the first "Jeden" remains after the three refused inserts (duplicate, too long,
    // untranslatable).
    EXPECT_EQ(count(), 1);

    Transaction tr(conn);
    Statement fk(conn, QStringLiteral("INSERT INTO wpis (id, osoba_id) VALUES (1, :o)"));
    fk.setInt(u"o", 999);
    try {
        fk.execute(tr);
        FAIL();
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.isForeignKeyViolation());
        // The foreign-key check is confirmed both by the predicate and by the raw code; `tr` is
        // never committed.
        EXPECT_EQ(e.code(), codes::ForeignKey);
    }
}

TEST_F(DbLayer, ScriptsCommitWholeOrNothing)
{
    ScriptRunner runner(conn);
    EXPECT_THROW(runner.run(QStringLiteral("INSERT INTO osoba (nazwa) VALUES ('a');"
                                           "INSERT INTO osoba (nazwa) VALUES ('b');"
                                           "INSERT INTO nie_ma (x) VALUES (1);")),
                 DatabaseError);
    // The third statement names a missing table. The runner reports that statement, and neither of
    // the two earlier inserts is kept.
    EXPECT_TRUE(runner.failedStatement().contains(QStringLiteral("nie_ma")));
    EXPECT_EQ(count(), 0);
    // The same runner is reused after a failure, and both inserts are committed this time.
    runner.run(QStringLiteral("INSERT INTO osoba (nazwa) VALUES ('a'); INSERT INTO osoba (nazwa) VALUES ('b');"));
    EXPECT_EQ(count(), 2);
    // The template's trigger filled the keys from the generator.
    EXPECT_GT(query(QStringLiteral("SELECT MIN(id) FROM osoba")).asInt(0, 0), 0);
}

TEST_F(DbLayer, DatasetSortsFiltersAndLocates)
{
    insert(QStringLiteral("łoś"), Money::fromInt(1), 2);
    insert(QStringLiteral("Lis"), Money::fromInt(2), 2);
    insert(QStringLiteral("żuk"), Money::fromInt(3), 1);
    insert(QStringLiteral("O'Brien"), Money::fromInt(4), 1);
    Dataset ds = query(QStringLiteral("SELECT id, nazwa, ile FROM osoba ORDER BY id"));

    ds.setSort(QStringLiteral("nazwa"));
    QStringList names;
    for (int r = 0; r < ds.recordCount(); ++r)
        names << ds.asString(r, u"nazwa");
    // Polish collation ignoring case puts "łoś" after "Lis" and "żuk" last, unlike a byte
    // comparison.
    EXPECT_EQ(names, QStringList({"Lis", "łoś", "O'Brien", "żuk"})); // Polish order, case ignored

    // With ile 2 for Lis and łoś and ile 1 for O'Brien and żuk, DESC on ile puts Lis first and żuk
    // last.
    ds.setSort(QStringLiteral("ile DESC;nazwa"));
    EXPECT_EQ(ds.asString(0, u"nazwa"), QStringLiteral("Lis"));
    EXPECT_EQ(ds.asString(3, u"nazwa"), QStringLiteral("żuk"));

    // "o'b" matches "O'Brien" despite the case and the apostrophe.
    ds.setFilter(ds.field(u"nazwa"), QStringLiteral("o'b"));
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.asString(0, u"nazwa"), QStringLiteral("O'Brien"));
    ds.setFilter(ds.field(u"nazwa"), QStringLiteral("*"));
    EXPECT_EQ(ds.recordCount(), 0); // a literal, not a wildcard
    ds.clearFilter();
    EXPECT_EQ(ds.recordCount(), 4);

    // After clearFilter the sort "ile DESC;nazwa" still holds, so view row 2 is O'Brien, and
    // locate returns that view row for its id.
    const int key = ds.asInt(2, u"id");
    EXPECT_EQ(ds.locate(ds.field(u"id"), key), 2);
    EXPECT_EQ(ds.locate(ds.field(u"id"), 12345), -1);
    EXPECT_THROW(ds.field(u"nie_ma"), UsageError);
}

// Every kind of key, with nulls, ties, negative numbers and letters that
// differ only in case, sorted by the dataset and by a plain comparison of
// the values read back: nulls first, Polish order ignoring case, ties in the
// fetched order, DESC reversing all but that.
TEST_F(DbLayer, DatasetSortsEveryKindOfKeyAsThePlainComparisonOfItsValues)
{
    // 300 generated rows with nulls at regular steps (liczba at every 7th i, ulamek at every 5th,
    // nazwa wherever MOD(i, 7) = 4), and many ties. Case variants of one name appear too. For
    // example, i = 1 gives liczba MOD(37, 11) - 5 = -1 and nazwa 'Lis', and i = 7 gives a null
    // liczba and 'łoś'. kiedy takes only 13 distinct days.
    Dataset ds = query(QStringLiteral(
        "WITH RECURSIVE n AS (SELECT 1 AS i FROM rdb$database UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
        " SELECT i,"
        "  CASE WHEN MOD(i, 7) = 0 THEN NULL ELSE MOD(i * 37, 11) - 5 END AS liczba,"
        "  CASE WHEN MOD(i, 5) = 0 THEN NULL ELSE CAST(MOD(i * 13, 17) AS DOUBLE PRECISION) / 4 - 2 END AS ulamek,"
        "  CAST(MOD(i * 29, 23) - 11 AS DECIMAL(18,4)) / 3 AS kwota,"
        "  CASE MOD(i, 7) WHEN 0 THEN 'łoś' WHEN 1 THEN 'Lis' WHEN 2 THEN 'ŁOŚ' WHEN 3 THEN 'żuk'"
        "   WHEN 4 THEN NULL WHEN 5 THEN 'Zebra' ELSE 'lis' END AS nazwa,"
        "  DATEADD(MOD(i * 7, 13) DAY TO TIMESTAMP '2020-01-01 10:00:00') AS kiedy"
        " FROM n ORDER BY i"));
    ASSERT_EQ(ds.recordCount(), 300);
    QCollator coll{QLocale(QLocale::Polish, QLocale::Poland)};
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    // The plain comparison of two fetched rows by one field.
    const auto compare = [&](int a, int b, int f) {
        // A null sorts below any value, and two nulls are equal. Otherwise texts use the Polish
        // case-insensitive collator, timestamps compare as QDateTime, and every other kind
        // (integer, double, decimal) compares as a double.
        const bool na = ds.isNull(a, f), nb = ds.isNull(b, f);
        if (na || nb)
            return na == nb ? 0 : (na ? -1 : 1);
        switch (ds.fieldInfo(f).kind) {
        case FieldKind::Text: return coll.compare(ds.asString(a, f), ds.asString(b, f));
        case FieldKind::Timestamp: {
            const QDateTime x = ds.asDateTime(a, f), y = ds.asDateTime(b, f);
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        default: {
            const double x = ds.asDouble(a, f), y = ds.asDouble(b, f);
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        }
    };
    const char *const orders[] = {"liczba",       "liczba DESC", "ulamek",        "ulamek DESC",
                                  "kwota DESC",   "nazwa",       "nazwa DESC",    "kiedy DESC",
                                  "nazwa;liczba DESC", "liczba DESC;ulamek;kwota DESC", "kiedy;nazwa DESC"};
    for (const char *order : orders) {
        SCOPED_TRACE(order);
        // Each part is a field name, optionally followed by a word; any second word marks that key
        // as descending.
        std::vector<std::pair<int, bool>> keys;
        for (const QString &part : QString::fromLatin1(order).split(u';')) {
            const QStringList words = part.split(u' ');
            keys.emplace_back(ds.field(words[0]), words.size() > 1);
        }
        std::vector<int> expected(300);
        std::iota(expected.begin(), expected.end(), 0);
        // stable_sort over the fetched indices keeps fetched order among full ties. DESC negates
        // only the comparison, so nulls go last and ties keep their fetched order.
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            for (const auto &[f, descending] : keys)
                if (const int c = compare(a, b, f); c != 0)
                    return descending ? c > 0 : c < 0;
            return false;
        });
        ds.setSort(QString::fromLatin1(order));
        std::vector<int> sorted;
        for (int r = 0; r < ds.recordCount(); ++r)
            sorted.push_back(ds.sourceRow(r));
        EXPECT_EQ(sorted, expected);
        ds.setSort(std::vector<SortKey>{});
    }
}

// A read takes the order a user chose (names the rows lack passed over),
// else, on a refresh, the order the rows had, else the query's default; a
// read that fails leaves the query closed, its rows gone.
TEST_F(DbLayer, AQueryReadsInTheUsersOrderElseItsOwnElseTheDefaultAndAFailedReadClosesIt)
{
    // The rows are b (ile 1), a (ile 3) and c (ile 2), so "ile DESC" reads a, c, b; by name, a, b,
    // c; by ile, b, c, a.
    insert(QStringLiteral("b"), Money(), 1);
    insert(QStringLiteral("a"), Money(), 3);
    insert(QStringLiteral("c"), Money(), 2);
    Query q;
    q.setConnection(&conn);
    // Dividing by `:d` lets the test make a read fail on demand by binding 0.
    const QString sql = QStringLiteral("SELECT nazwa, ile, 6 / CAST(:d AS INTEGER) AS iloraz FROM osoba ORDER BY id");
    q.setSql(sql);
    q.params().setInt(u"d", 1);
    q.setDefaultOrder(QStringLiteral("ile DESC"));
    const auto names = [&q] {
        QStringList n;
        for (int r = 0; r < q.data().recordCount(); ++r)
            n << q.data().asString(r, u"nazwa");
        return n;
    };
    q.open();
    EXPECT_EQ(names(), QStringList({"a", "c", "b"}));
    // `nie_ma` is not a field of the rows, so it is passed over and the order is by `nazwa` alone.
    q.setUserOrder(QStringLiteral("nie_ma DESC;nazwa"));
    q.refresh();
    EXPECT_EQ(names(), QStringList({"a", "b", "c"}));
    q.setUserOrder(QString());
    // With no user order, the refresh keeps the sort the rows were given directly on the dataset.
    q.data().setSort(QStringLiteral("ile"));
    q.refresh();
    EXPECT_EQ(names(), QStringList({"b", "c", "a"}));
    // Setting the SQL and opening again falls back to the default order.
    q.setSql(sql);
    q.params().setInt(u"d", 1);
    q.open();
    EXPECT_EQ(names(), QStringList({"a", "c", "b"}));

    int closed = 0;
    QObject::connect(&q, &Query::closed, [&closed] { ++closed; });
    // With d = 0 the division fails. The refresh throws, leaves the query inactive and empty, and
    // emits `closed` exactly once.
    q.params().setInt(u"d", 0);
    EXPECT_ANY_THROW(q.refresh());
    EXPECT_FALSE(q.isActive());
    EXPECT_EQ(q.data().recordCount(), 0);
    EXPECT_EQ(closed, 1);
}

// Texts read after the rows give what the joined statement gives, row by
// row and field by field: a key found, a key no row has, a null key, a null
// text, a text taken from the row itself when none is found, more keys than
// one read of the other table takes, and an order over a read text.
TEST_F(DbLayer, AQueryReadingTextsAfterItsRowsGivesWhatTheJoinGives)
{
    ScriptRunner(conn).run(QStringLiteral(
        "CREATE TABLE ref (id INTEGER NOT NULL PRIMARY KEY, a VARCHAR(20), b VARCHAR(20), c VARCHAR(20));"
        "CREATE TABLE wiersz (id INTEGER NOT NULL PRIMARY KEY, ref_id INTEGER, wlasny VARCHAR(20) NOT NULL);"));
    {
        Transaction tr(conn);
        Statement ref(conn, QStringLiteral("INSERT INTO ref VALUES (:id, :a, :b, :c)"));
        for (int i = 1; i <= 150; ++i) {
            ref.setInt(u"id", i);
            // Row 7 holds Polish letters. `b` is null when i is a multiple of 3, and `c` is null
            // when i is a multiple of 4.
            ref.setText(u"a", i == 7 ? QStringLiteral("Żółć gęślą") : QStringLiteral("a%1").arg(i));
            ref.setValue(u"b", i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("b%1").arg(i)));
            ref.setValue(u"c", i % 4 == 0 ? QVariant() : QVariant(QStringLiteral("c%1").arg(i)));
            ref.execute(tr);
        }
        Statement w(conn, QStringLiteral("INSERT INTO wiersz VALUES (:id, :ref_id, :wlasny)"));
        for (int i = 1; i <= 400; ++i) {
            w.setInt(u"id", i);
            // Every key of ref, some twice, a key of no row, 0, and null.
            const QVariant key = i % 50 == 0 ? QVariant() : i % 45 == 0 ? QVariant(999) : i % 41 == 0 ? QVariant(0)
                                                                                                    : QVariant(1 + i % 150);
            // For example, i = 150 gives a null key, i = 90 gives 999 (no such ref row), i = 82
            // gives 0, and i = 6 gives 7. Keys 1 to 150 each appear two or three times.
            w.setValue(u"ref_id", key);
            w.setText(u"wlasny", QStringLiteral("własny %1").arg(i));
            w.execute(tr);
        }
        tr.commit();
    }
    const auto read = [this](const QString &sql, std::vector<Query::Lookup> lookups) {
        auto q = std::make_unique<Query>();
        q->setConnection(&conn);
        q->setLookups(std::move(lookups));
        q->setSql(sql);
        q->open();
        return q;
    };
    const auto joined = read(QStringLiteral("SELECT w.id, w.ref_id, w.wlasny, f.a, f.b, COALESCE(f.c, w.wlasny) AS c"
                                            " FROM wiersz w LEFT JOIN ref f ON f.id = w.ref_id ORDER BY w.id"),
                             {});
    const auto lookedUp = read(QStringLiteral("SELECT id, ref_id, wlasny FROM wiersz ORDER BY id"),
                               {{QStringLiteral("ref_id"), QStringLiteral("ref"), QStringLiteral("id"),
                                 {QStringLiteral("a"), QStringLiteral("b")}, QString()},
                                {QStringLiteral("ref_id"), QStringLiteral("ref"), QStringLiteral("id"),
                                 {QStringLiteral("c")}, QStringLiteral("wlasny")}});
    // The ASSERTs return only from this lambda. It checks the field names and row counts, then the
    // nullness and text of every cell.
    const auto same = [&] {
        const Dataset &j = joined->data(), &l = lookedUp->data();
        ASSERT_EQ(l.fieldNames(), j.fieldNames());
        ASSERT_EQ(l.recordCount(), 400);
        ASSERT_EQ(j.recordCount(), 400);
        for (int r = 0; r < j.recordCount(); ++r)
            for (int f = 0; f < j.fieldCount(); ++f) {
                SCOPED_TRACE(QStringLiteral("row %1 (id %2), %3").arg(r).arg(j.asString(r, 0), j.fieldInfo(f).name).toStdString());
                ASSERT_EQ(l.isNull(r, f), j.isNull(r, f));
                ASSERT_EQ(l.asString(r, f), j.asString(r, f));
            }
    };
    same();
    // The looked-up `a` is typed as text, like a column read directly.
    EXPECT_EQ(lookedUp->data().fieldInfo(3).kind, FieldKind::Text);
    // Field 1 is ref_id; the first row with key 7 (i = 6) gets the Polish text of ref row 7.
    EXPECT_EQ(lookedUp->data().asString(lookedUp->data().locate(1, 7), u"a"), QStringLiteral("Żółć gęślą"));

    // Read again, and in an order over a read text.
    joined->data().setSort(QStringLiteral("A DESC;ID"));
    // The joined rows are sorted in memory, while the looked-up query reads again in a user order
    // over a read text; id breaks ties between equal texts.
    lookedUp->setUserOrder(QStringLiteral("A DESC;ID"));
    lookedUp->refresh();
    same();
}

TEST_F(DbLayer, BackupOfALocalDatabase)
{
    // The rows, including a Polish name, are read through `conn` before it is closed, then
    // compared with the restored backup.
    insert(QStringLiteral("Kopia"), Money::fromScaled(12345, 2), 7);
    insert(QStringLiteral("Łoś"));
    const QStringList rows = trs::test::rowsOf(conn, OsobaRows);
    conn.close();
    BackupSettings b;
    b.source = trs::test::embeddedSettings(path);
    b.backupFile = trs::test::newTempDir() + QStringLiteral("/kopia.fbk");
    BackupService svc;
    // runToEnd returns the service's output lines, which must not be empty.
    const QStringList lines = svc.runToEnd(b);
    EXPECT_FALSE(lines.isEmpty());
    restoresTheRows(b.backupFile, rows);

    // A backup file in a folder that does not exist makes the backup raise DatabaseError.
    b.backupFile = QStringLiteral("/nie/ma/takiego/katalogu/kopia.fbk");
    EXPECT_THROW(BackupService().runToEnd(b), DatabaseError);
}

TEST_F(DbLayer, LoopbackServer)
{
    TRS_REQUIRE_SERVER();
    insert(QStringLiteral("Serwer"));
    const QStringList rows = trs::test::rowsOf(conn, OsobaRows);
    // `conn` is closed before the same file is opened through the server settings.
    conn.close();
    Connection remote;
    remote.open(trs::test::serverSettings(path));
    Dataset ds;
    Transaction tr(remote, Transaction::Mode::Read);
    Statement(remote, QStringLiteral("SELECT nazwa FROM osoba")).fetchAll(tr, ds);
    tr.commit();
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.asString(0, 0), QStringLiteral("Serwer"));
    remote.close();

    BackupSettings b;
    // The backup is taken through the server, and its restore must hold the rows read before.
    b.source = trs::test::serverSettings(path);
    b.backupFile = trs::test::newTempDir() + QStringLiteral("/serwer.fbk");
    BackupService().runToEnd(b);
    restoresTheRows(b.backupFile, rows);
}

} // namespace
