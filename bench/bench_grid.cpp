// The data grid over a query of 100,000 mileage-like rows: what a list window
// costs to paint, scroll, sort, filter (the quick filter and the filter row
// under the titles) and re-read. Runs on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Script.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridModel.h"
#include "tests/fixtures/TestDatabase.h"

#include "bench/Paired.h"

#include <QCollator>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <benchmark/benchmark.h>

using namespace fbdb;

namespace {

constexpr int Rows = 100000;

const char *const Table =
    "CREATE TABLE km (km_id INTEGER NOT NULL PRIMARY KEY, km_znacznik INTEGER, km_data TIMESTAMP,"
    " prac_imie VARCHAR(40), prac_nazwisko VARCHAR(60), sam_marka VARCHAR(40), sam_nr_rej VARCHAR(20),"
    " cel VARCHAR(100), skad VARCHAR(250), licznik_start INTEGER, licznik_stop INTEGER,"
    " kilometry INTEGER, stawka DECIMAL(18,4), wartosc DECIMAL(18,4), okres VARCHAR(40))";

const char *const Fill =
    "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 100000) DO BEGIN"
    " INSERT INTO km VALUES (:i + 1, MOD(:i, 21), DATEADD(:i MINUTE TO TIMESTAMP '2018-01-01 00:00:00'),"
    " 'Jan' || MOD(:i, 97), 'Kowalski-Żółć ' || MOD(:i * 7919, 100003), 'Skoda', 'KR ' || :i,"
    " 'Wyjazd służbowy do klienta', 'Kraków - Warszawa, trasa numer ' || :i, :i * 10, :i * 10 + 123,"
    " 123, 0.8358, MOD(:i * 7919, 1000003) / 100.0, '2018-' || (MOD(:i, 12) + 1));"
    " i = i + 1; END END";

Connection &connection()
{
    static Connection *c = [] {
        trs::test::DatabaseTemplate t(QStringLiteral("bench_grid"), [](Connection &c) {
            ScriptRunner(c).run(QString::fromUtf8(Table));
            ScriptRunner(c).run(QString::fromUtf8(Fill));
        });
        auto *conn = new Connection;
        conn->open(trs::test::embeddedSettings(t.copy()));
        return conn;
    }();
    return *c;
}

GridColumn column(const char *field, const char *title, int width, const char *group = "")
{
    GridColumn c;
    c.field = QString::fromUtf8(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    c.group = QString::fromUtf8(group);
    return c;
}

// The mileage list's fifteen columns: row numbers, groups, two totals.
GridLayout mileageLayout()
{
    GridLayout l;
    l.rowNumbers = true;
    GridColumn km = column("kilometry", "Ilość KM", 80, "Podsumowanie");
    km.total = true;
    km.totalFormat = QStringLiteral("%d");
    GridColumn value = column("wartosc", "Wartosc", 80, "Podsumowanie");
    value.total = true;
    value.totalFormat = QStringLiteral("%12f");
    value.format = QStringLiteral("###,###,##0.00"); // "1 234,50"
    l.columns = {column("km_znacznik", "Z", 30), column("km_data", "Data", 100),
                 column("prac_imie", "Imię", 100, "Osoba kierująca"),
                 column("prac_nazwisko", "Nazwisko", 100, "Osoba kierująca"), column("sam_marka", "Marka", 100, "Pojazd"),
                 column("sam_nr_rej", "Nr rej.", 80, "Pojazd"), column("cel", "Cel wyjazdu", 80),
                 column("skad", "Skąd - dokąd", 80, "Trasa"), column("licznik_start", "Początek", 80, "Licznik"),
                 column("licznik_stop", "Koniec", 80, "Licznik"), km,
                 column("stawka", "Stawka/ km", 80, "Podsumowanie"), value, column("okres", "Okres", 80)};
    return l;
}

// One list window's grid over the whole table, shown at 1280 × 800.
struct Window
{
    Window()
    {
        query.setConnection(&connection());
        query.setSql(QStringLiteral("SELECT * FROM km"));
        query.open();
        grid.setGridLayout(mileageLayout());
        grid.setKeyField(QStringLiteral("km_id"));
        grid.setQuery(&query);
        grid.resize(1280, 800);
        grid.show();
        QCoreApplication::processEvents();
    }
    Query query;
    DataGrid grid;
};

void BM_DataOfVisibleCells(benchmark::State &state)
{
    Window w;
    const GridModel &m = *w.grid.gridModel();
    const int visible = w.grid.viewport()->height() / w.grid.verticalHeader()->defaultSectionSize() + 1;
    auto *random = QRandomGenerator::global();
    for (auto _ : state) {
        const int top = random->bounded(Rows - visible);
        for (int r = top; r < top + visible; ++r)
            for (int c = 0; c < m.columnCount(); ++c)
                benchmark::DoNotOptimize(m.data(m.index(r, c)));
    }
    state.counters["cells"] = visible * m.columnCount();
}

void BM_PaintAfterScroll(benchmark::State &state)
{
    Window w;
    QImage image(w.grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = w.grid.verticalScrollBar();
    auto *random = QRandomGenerator::global();
    for (auto _ : state) {
        bar->setValue(random->bounded(bar->maximum()));
        w.grid.viewport()->render(&image);
    }
}

// A title click on a text column (surnames, most of them different), asc
// and desc in turn, against computing the collation keys of the same texts
// and a plain stable sort of them.
void BM_SortByTitle(benchmark::State &state)
{
    Window w;
    const Dataset &d = w.query.data();
    const int f = d.field(u"prac_nazwisko");
    QStringList texts;
    for (int r = 0; r < d.recordCount(); ++r)
        texts << d.asString(r, f);
    QCollator coll{QLocale(QLocale::Polish, QLocale::Poland)};
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    const QString orders[] = {QStringLiteral("PRAC_NAZWISKO"), QStringLiteral("PRAC_NAZWISKO DESC")};
    int i = 0, j = 0;
    timePaired(state, [&] { w.grid.setOrderText(orders[j++ % 2]); },
               [&] {
                   std::vector<QCollatorSortKey> keys;
                   keys.reserve(size_t(texts.size()));
                   for (const QString &t : texts)
                       keys.push_back(coll.sortKey(t));
                   const bool descending = i++ % 2;
                   std::stable_sort(keys.begin(), keys.end(), [descending](const auto &a, const auto &b) {
                       return descending ? b.compare(a) < 0 : a.compare(b) < 0;
                   });
                   benchmark::DoNotOptimize(keys.data());
               });
}

// A title click on a number column whose values are not stored in order,
// asc and desc in turn, against a plain stable sort of the same values.
void BM_SortByNumber(benchmark::State &state)
{
    Window w;
    const Dataset &d = w.query.data();
    const int f = d.field(u"wartosc");
    std::vector<qint64> values;
    for (int r = 0; r < d.recordCount(); ++r)
        values.push_back(d.asMoney(r, f).raw());
    const QString orders[] = {QStringLiteral("WARTOSC"), QStringLiteral("WARTOSC DESC")};
    int i = 0, j = 0;
    timePaired(state, [&] { w.grid.setOrderText(orders[j++ % 2]); },
               [&] {
                   std::vector<qint64> v = values;
                   if (i++ % 2)
                       std::stable_sort(v.begin(), v.end(), std::greater<>());
                   else
                       std::stable_sort(v.begin(), v.end());
                   benchmark::DoNotOptimize(v.data());
               });
}

void BM_QuickFilter(benchmark::State &state)
{
    Window w;
    const QString texts[] = {QStringLiteral("numer 12"), QString()};
    int i = 0;
    for (auto _ : state)
        w.grid.setQuickFilter(QStringLiteral("skad"), texts[i++ % 2]);
}

// The quick filter on an amount as the grid shows it, grouped: "1 234,50".
void BM_QuickFilterOnFormattedAmount(benchmark::State &state)
{
    Window w;
    const QString texts[] = {QStringLiteral("1 2"), QStringLiteral("1 23"), QStringLiteral("1 234"),
                             QStringLiteral("1 23")};
    int i = 0;
    for (auto _ : state)
        w.grid.setQuickFilter(QStringLiteral("wartosc"), texts[i++ % 4]);
    state.counters["rows"] = w.grid.gridModel()->rowCount();
}

// Columns of the filter-row cases: a text, a date with its time, a grouped amount.
const char *const FilterRowFields[] = {"prac_nazwisko", "km_data", "wartosc"};
const char *const FilterRowTexts[][3] = {{"ż", "żó", "żół"}, {"2018-0", "2018-03", "2018-03-1"}, {"1", "1 ", "1 2"}};

// One keystroke typed into the filter row, then the grid painted: each
// iteration is one more letter, or, after the third, the text again from
// its first letter; the column's texts are known after the first.
void BM_FilterRowKeystroke(benchmark::State &state)
{
    Window w;
    const int column = w.grid.gridModel()->columnOfField(QString::fromLatin1(FilterRowFields[state.range(0)]));
    QLineEdit *edit = w.grid.gridHeader()->filterEditor(column);
    edit->setFocus();
    // A second column already filtered: the keystroke checks both.
    w.grid.setColumnFilter(w.grid.gridModel()->columnOfField(QStringLiteral("cel")), QStringLiteral("służbowy"));
    int i = 0;
    for (auto _ : state) {
        edit->setText(QString::fromUtf8(FilterRowTexts[state.range(0)][i++ % 3]));
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = w.grid.gridModel()->rowCount();
    state.SetLabel(FilterRowFields[state.range(0)]);
}

// The first keystroke in a column after the rows were read: its texts are
// worked out for every row.
void BM_FilterRowFirstKeystroke(benchmark::State &state)
{
    Window w;
    const int column = w.grid.gridModel()->columnOfField(QString::fromLatin1(FilterRowFields[state.range(0)]));
    QLineEdit *edit = w.grid.gridHeader()->filterEditor(column);
    for (auto _ : state) {
        state.PauseTiming();
        edit->clear();
        w.grid.refresh();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        edit->setText(QString::fromUtf8(FilterRowTexts[state.range(0)][0]));
        QCoreApplication::processEvents();
    }
    state.SetLabel(FilterRowFields[state.range(0)]);
}

void BM_RefreshKeepingTheRow(benchmark::State &state)
{
    Window w;
    w.grid.locate(76543);
    for (auto _ : state)
        w.grid.refresh();
    if (w.grid.currentKey().toInt() != 76543)
        state.SkipWithError("position lost");
}

// The same re-read without a grid: what refresh() adds is the difference.
void BM_ReopenWithoutGrid(benchmark::State &state)
{
    Query query;
    query.setConnection(&connection());
    query.setSql(QStringLiteral("SELECT * FROM km"));
    for (auto _ : state)
        query.open();
}

void BM_SelectAllAndWalk(benchmark::State &state)
{
    Window w;
    for (auto _ : state) {
        w.grid.selectAll();
        benchmark::DoNotOptimize(w.grid.selectedKeys());
        w.grid.setCurrentRow(0);
    }
}

} // namespace

BENCHMARK(BM_DataOfVisibleCells)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintAfterScroll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByTitle)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByNumber)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickFilterOnFormattedAmount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterRowKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterRowFirstKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshKeepingTheRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReopenWithoutGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllAndWalk)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
