/*
 * Provides the grid tests' fixture. A template database named "grid" is built once from Schema and
 * copied for each test, so deleteRows in one test cannot touch another. SetUp opens a connection
 * to the copy and a query over the whole table in id order. layout() gives the default GridLayout
 * the tests start from and adjust.
 */
#include "tests/platform_gui/GridTestData.h"
#include "platform/db/Script.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/TestDatabase.h"

namespace {

// The CREATE TABLE is committed before the inserts use it, and doubled quotes give names such as
// O'Brien. The kwota values add to exactly 2.675, a rounding tie. Nulls sit in kwota for id 9, in
// aktywny for id 7, and in chwila from id 4 on.
const char *const Schema =
    "CREATE TABLE pozycja (id INTEGER NOT NULL PRIMARY KEY, nazwa VARCHAR(40), kwota DECIMAL(18,4),"
    " ile INTEGER, aktywny SMALLINT, dzien DATE, chwila TIMESTAMP);"
    "COMMIT;"
    "INSERT INTO pozycja VALUES (1, 'Kowalski', 1234.5678, 10, 1, DATE '2024-01-01', TIMESTAMP '2026-12-11 08:05:30');"
    "INSERT INTO pozycja VALUES (2, 'O''Brien', -1234.5, 3, 0, DATE '2024-01-02', TIMESTAMP '2026-12-11 00:00:00');"
    "INSERT INTO pozycja VALUES (3, 'Nowak', 0.005, 7, 1, DATE '2024-01-03', TIMESTAMP '2026-12-11 18:30:15');"
    "INSERT INTO pozycja VALUES (4, 'o''brien jr', 1, 1, 0, DATE '2024-01-04', NULL);"
    "INSERT INTO pozycja VALUES (5, 'Łukasz', 0.67, 2, 1, DATE '2024-01-05', NULL);"
    "INSERT INTO pozycja VALUES (6, 'Lis', 2, 5, 1, DATE '2024-01-06', NULL);"
    "INSERT INTO pozycja VALUES (7, 'OBrien', -0.0678, 4, NULL, DATE '2024-01-07', NULL);"
    "INSERT INTO pozycja VALUES (8, 'Żak', 0, 0, 1, DATE '2024-01-08', NULL);"
    "INSERT INTO pozycja VALUES (9, 'Adamski', NULL, 8, 1, DATE '2024-01-09', NULL);"
    "INSERT INTO pozycja VALUES (10, 'Zieliński', 0, 6, 0, DATE '2024-01-10', NULL);"
    "INSERT INTO pozycja VALUES (11, 'Bąk', -1.5, 9, 1, DATE '2024-01-11', NULL);"
    "INSERT INTO pozycja VALUES (12, 'Ćwik', 0.5, 11, 1, DATE '2024-01-12', NULL);";

// A function-local static, so the schema script runs on the first call only and later calls reuse
// the template.
trs::test::DatabaseTemplate &dbTemplate()
{
    static trs::test::DatabaseTemplate t(QStringLiteral("grid"), [](fbdb::Connection &c) {
        fbdb::ScriptRunner(c).run(QString::fromUtf8(Schema));
    });
    return t;
}

// Sets only field, title and width; every other member keeps its GridColumn default.
GridColumn column(const char *field, const char *title, int width)
{
    GridColumn c;
    c.field = QString::fromUtf8(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    return c;
}

} // namespace

void GridTestData::SetUp()
{
    // Each test gets its own file path from a copy of the template.
    path = dbTemplate().copy();
    conn.open(trs::test::embeddedSettings(path));
    query.setConnection(&conn);
    // ORDER BY id makes row r hold id r + 1, which the tests' row numbers rely on.
    query.setSql(QStringLiteral("SELECT id, nazwa, kwota, ile, aktywny, dzien, chwila FROM pozycja ORDER BY id"));
    query.open();
}

void GridTestData::deleteRows(const QList<int> &ids)
{
    // All deletes share one transaction and take effect together on commit.
    fbdb::Transaction tr(conn);
    for (int id : ids) {
        fbdb::Statement s(conn, QStringLiteral("DELETE FROM pozycja WHERE id = :id"));
        s.setInt(u"id", id);
        s.execute(tr);
    }
    tr.commit();
}

GridLayout GridTestData::layout()
{
    GridLayout l;
    // Row numbers add the Lp column at model column 0, shifting every column below by one.
    l.rowNumbers = true;
    GridColumn id = column("id", "Id", 30);
    // Hidden, but still a column: model column 1, and still readable through value().
    id.visible = false;
    GridColumn kwota = column("kwota", "Kwota", 90);
    kwota.alignment = Qt::AlignRight | Qt::AlignVCenter;
    kwota.total = true;
    kwota.totalFormat = QStringLiteral("%12f");
    kwota.group = QStringLiteral("Podsumowanie");
    GridColumn ile = column("ile", "Ilość", 60);
    ile.total = true;
    ile.totalFormat = QStringLiteral("%d");
    ile.group = QStringLiteral("Podsumowanie");
    ile.titleHint = QStringLiteral("(sztuki)");
    GridColumn aktywny = column("aktywny", "Aktywny", 50);
    // Maps stored 0 and 1 to the shown texts; null has no entry and shows nothing.
    aktywny.valueTexts = {{0, QStringLiteral("NIE")}, {1, QStringLiteral("TAK")}};
    // This order fixes the indexes tests use: id 0, nazwa 1, kwota 2, ile 3, aktywny 4, dzien 5.
    l.columns = {id, column("nazwa", "Nazwa", 120), kwota, ile, aktywny, column("dzien", "Dzień", 80)};
    return l;
}
