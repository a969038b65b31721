// The data grid over a query of 100,000 mileage-like rows: what a list window
// costs to paint, scroll, sort, filter (the quick filter and the filter row
// under the titles) and re-read. Runs on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise. Most figures come with a
// baseline measured in the same run and interleaved with them: the same
// texts in a plain QTableView over a plain table model of strings (the
// cells as the grid shows them, worked out once) for the cells' data, the
// paint and the scroll; a plain case-insensitive contains over the same
// texts for the quick filter and the filter row (for the first keystroke
// after a read, which works out the column's texts, the same texts made
// bare from the raw values first); a plain sort for a title click. The
// counters give the baseline ("base_ms") and the ratio of the two
// ("x_base").
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Script.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridModel.h"
#include "tests/fixtures/TestDatabase.h"

#include "bench/BareTexts.h"
#include "bench/Paired.h"

#include <QCollator>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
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

// The baseline's model: every cell's text as the grid shows it, by column,
// and the grid's titles.
class PlainModel : public QAbstractTableModel
{
public:
    explicit PlainModel(const GridModel &m)
    {
        m_columns.resize(m.columnCount());
        for (int c = 0; c < m.columnCount(); ++c) {
            m_titles << m.headerData(c, Qt::Horizontal).toString();
            m_columns[c].reserve(m.rowCount());
            for (int r = 0; r < m.rowCount(); ++r)
                m_columns[c] << m.data(m.index(r, c)).toString();
        }
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || m_columns.isEmpty() ? 0 : int(m_columns[0].size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_columns[index.column()][index.row()]) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return orientation == Qt::Horizontal ? QVariant(m_titles.value(section)) : QVariant(section + 1);
    }
    const QStringList &column(int c) const { return m_columns[c]; }

private:
    QList<QStringList> m_columns;
    QStringList m_titles;
};

// A window's grid and, beside it, the plain view of the same texts in the
// same size and column widths; the plain model is made once.
struct Pair
{
    Pair()
    {
        static PlainModel *model = new PlainModel(*w.grid.gridModel());
        plain = model;
        view.setModel(plain);
        for (int c = 0; c < plain->columnCount(); ++c)
            view.setColumnWidth(c, w.grid.columnWidth(c));
        view.verticalHeader()->setDefaultSectionSize(w.grid.verticalHeader()->defaultSectionSize());
        view.resize(w.grid.size());
        view.show();
        QCoreApplication::processEvents();
    }
    Window w;
    PlainModel *plain;
    QTableView view;
};

// Rows whose text in any of the columns given does not hold its needle
// (case ignored) are filtered out; returns how many rows are left.
int plainFilter(const PlainModel &m, const std::vector<std::pair<int, QString>> &tests)
{
    int left = 0;
    for (int r = 0; r < m.rowCount(); ++r) {
        bool in = true;
        for (const auto &[c, needle] : tests)
            if (!m.column(c)[r].contains(needle, Qt::CaseInsensitive)) {
                in = false;
                break;
            }
        left += in;
    }
    return left;
}

void BM_DataOfVisibleCells(benchmark::State &state)
{
    Pair p;
    const GridModel &m = *p.w.grid.gridModel();
    const int visible = p.w.grid.viewport()->height() / p.w.grid.verticalHeader()->defaultSectionSize() + 1;
    auto *random = QRandomGenerator::global();
    int top = 0;
    timePaired(
        state,
        [&] {
            top = random->bounded(Rows - visible);
            for (int r = top; r < top + visible; ++r)
                for (int c = 0; c < m.columnCount(); ++c)
                    benchmark::DoNotOptimize(m.data(m.index(r, c)));
        },
        [&] {
            for (int r = top; r < top + visible; ++r)
                for (int c = 0; c < p.plain->columnCount(); ++c)
                    benchmark::DoNotOptimize(p.plain->data(p.plain->index(r, c), Qt::DisplayRole));
        });
    state.counters["cells"] = visible * m.columnCount();
}

// A scroll to a random place and the paint of what shows there, against
// the plain view scrolled to the same place.
void BM_PaintAfterScroll(benchmark::State &state)
{
    Pair p;
    QImage image(p.w.grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QImage plainImage(p.view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = p.w.grid.verticalScrollBar();
    auto *random = QRandomGenerator::global();
    int row = 0;
    timePaired(
        state,
        [&] {
            bar->setValue(random->bounded(bar->maximum()));
            p.w.grid.viewport()->render(&image);
            row = p.w.grid.rowAt(0);
        },
        [&] {
            p.view.scrollTo(p.plain->index(std::max(0, row), 0), QAbstractItemView::PositionAtTop);
            p.view.viewport()->render(&plainImage);
        });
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

// The quick filter on a column, the texts typed in turn, against the
// plain contains over the same column's texts.
template<int N>
void quickFilter(benchmark::State &state, const char *field, const QString (&texts)[N])
{
    Pair p;
    const int column = p.w.grid.gridModel()->columnOfField(QString::fromLatin1(field));
    int i = 0, j = 0, left = 0;
    timePaired(state, [&] { p.w.grid.setQuickFilter(QString::fromLatin1(field), texts[i++ % N]); },
               [&] {
                   const QString &t = texts[j++ % N];
                   left = t.isEmpty() ? p.plain->rowCount() : plainFilter(*p.plain, {{column, t}});
               });
    benchmark::DoNotOptimize(left);
    state.counters["rows"] = p.w.grid.gridModel()->rowCount();
}

void BM_QuickFilter(benchmark::State &state)
{
    const QString texts[] = {QStringLiteral("numer 12"), QString()};
    quickFilter(state, "skad", texts);
}

// The quick filter on an amount as the grid shows it, grouped: "1 234,50".
void BM_QuickFilterOnFormattedAmount(benchmark::State &state)
{
    const QString texts[] = {QStringLiteral("1 2"), QStringLiteral("1 23"), QStringLiteral("1 234"),
                             QStringLiteral("1 23")};
    quickFilter(state, "wartosc", texts);
}

// Columns of the filter-row cases: a text, a date with its time, a grouped amount.
const char *const FilterRowFields[] = {"prac_nazwisko", "km_data", "wartosc"};
const char *const FilterRowTexts[][3] = {{"ż", "żó", "żół"}, {"2018-0", "2018-03", "2018-03-1"}, {"1", "1 ", "1 2"}};

// One keystroke typed into the filter row, then the grid painted: each
// iteration is one more letter, or, after the third, the text again from
// its first letter; the column's texts are known after the first. The
// baseline is the plain contains of both columns' texts.
void BM_FilterRowKeystroke(benchmark::State &state)
{
    Pair p;
    const int column = p.w.grid.gridModel()->columnOfField(QString::fromLatin1(FilterRowFields[state.range(0)]));
    const int cel = p.w.grid.gridModel()->columnOfField(QStringLiteral("cel"));
    QLineEdit *edit = p.w.grid.gridHeader()->filterEditor(column);
    edit->setFocus();
    // A second column already filtered: the keystroke checks both.
    p.w.grid.setColumnFilter(cel, QStringLiteral("służbowy"));
    int i = 0, j = 0, left = 0;
    timePaired(
        state,
        [&] {
            edit->setText(QString::fromUtf8(FilterRowTexts[state.range(0)][i++ % 3]));
            QCoreApplication::processEvents();
        },
        [&] {
            left = plainFilter(*p.plain, {{column, QString::fromUtf8(FilterRowTexts[state.range(0)][j++ % 3])},
                                          {cel, QStringLiteral("służbowy")}});
        });
    benchmark::DoNotOptimize(left);
    state.counters["rows"] = p.w.grid.gridModel()->rowCount();
    state.SetLabel(FilterRowFields[state.range(0)]);
}

// The first keystroke in a column after the rows were read: its texts are
// worked out for every row. The baseline is the same work bare: the same
// texts made from the column's raw values (copied out of the rows once)
// with the plain Qt calls, then the plain contains over them.
void BM_FilterRowFirstKeystroke(benchmark::State &state)
{
    Window w;
    const GridModel &m = *w.grid.gridModel();
    const QString field = QString::fromLatin1(FilterRowFields[state.range(0)]);
    const int column = m.columnOfField(field);
    QLineEdit *edit = w.grid.gridHeader()->filterEditor(column);
    const QString text = QString::fromUtf8(FilterRowTexts[state.range(0)][0]);
    const bench::RawColumn raw = bench::rawColumn(w.query.data(), w.query.data().field(field));
    QStringList texts = bench::bareTexts(raw);
    if (!bench::sameAsGrid(texts, m, column)) {
        state.SkipWithError("the baseline's texts are not the grid's");
        return;
    }
    int left = 0, shown = 0;
    timePaired(
        state,
        [&] {
            edit->setText(text);
            QCoreApplication::processEvents();
            shown = m.rowCount();
        },
        [&] {
            texts = bench::bareTexts(raw);
            left = bench::plainContains(texts, text);
        },
        [&] {
            texts.clear();
            edit->clear();
            w.grid.refresh();
            QCoreApplication::processEvents();
        });
    if (shown != left)
        state.SkipWithError("the baseline kept other rows than the grid");
    state.counters["rows"] = left;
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

BENCHMARK(BM_DataOfVisibleCells)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintAfterScroll)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByTitle)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByNumber)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickFilter)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickFilterOnFormattedAmount)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterRowKeystroke)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterRowFirstKeystroke)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);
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
