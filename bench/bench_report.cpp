// The report engine over 1,000 rows of 12 columns on landscape A4: laying the
// pages out, and the whole run to a PDF file. Runs on the offscreen platform
// unless QT_QPA_PLATFORM says otherwise; with TRS_KEEP_TEST_FILES set the PDF
// stays in the temporary folder named in the label, to be looked at.
// Each figure comes with its baseline, measured in the same run and
// interleaved with it: the same cell texts (the line number and the eleven
// fields, formatted) measured with QFontMetricsF in the report's column
// widths, wrapped where it wraps, for the layout; drawn framed into a PDF
// file with a bare QPdfWriter and QPainter, as many rows to a page as the
// report's pages hold, for the PDF. The
// counters give the baseline ("base_ms") and the ratio of the two ("x_base").
#include "platform/money/Money.h"
#include "platform/report/Report.h"
#include "tests/fixtures/TestDatabase.h"

#include "bench/BarePdf.h"
#include "bench/Paired.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = 1000;

// Each column's x plus its width ends where the next one starts, and the last one ends at 277 mm:
// landscape A4's 297 mm less the 10 mm margins on both sides. The widths must agree with Columns
// below, and the dataset, memo and field names with fill() and trips().
const char *const Template = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="Ewidencja przebiegu pojazdu" font-family="DejaVu Sans" font-size="7">
  <page size="A4" orientation="landscape" left="10" top="10" right="10" bottom="10"/>
  <band kind="title" height="16">
    <text x="0" y="0" width="277" height="8" font-size="14" bold="true" align="center">Ewidencja przebiegu pojazdu</text>
    <memo name="MemoZaOkres" x="0" y="8" width="277" height="6" font-size="9" align="center"/>
  </band>
  <band kind="page-header" height="6">
    <memo name="MemoPojazd" x="0" y="0" width="200" height="5"/>
  </band>
  <band kind="column-header" height="9" bold="true">
    <text x="0" y="0" width="10" height="9" frame="all" align="center" valign="middle" wrap="true">Lp.</text>
    <text x="10" y="0" width="18" height="9" frame="all" align="center" valign="middle" wrap="true">Data wyjazdu</text>
    <text x="28" y="0" width="52" height="9" frame="all" align="center" valign="middle" wrap="true">Opis trasy (skąd-dokąd)</text>
    <text x="80" y="0" width="37" height="9" frame="all" align="center" valign="middle" wrap="true">Cel wyjazdu</text>
    <text x="117" y="0" width="18" height="9" frame="all" align="center" valign="middle" wrap="true">Stan pocz. licznika</text>
    <text x="135" y="0" width="15" height="9" frame="all" align="center" valign="middle" wrap="true">Liczba km</text>
    <text x="150" y="0" width="18" height="9" frame="all" align="center" valign="middle" wrap="true">Stan końc. licznika</text>
    <text x="168" y="0" width="15" height="9" frame="all" align="center" valign="middle" wrap="true">Stawka</text>
    <text x="183" y="0" width="20" height="9" frame="all" align="center" valign="middle" wrap="true">Wartość</text>
    <text x="203" y="0" width="38" height="9" frame="all" align="center" valign="middle" wrap="true">Kierujący</text>
    <text x="241" y="0" width="20" height="9" frame="all" align="center" valign="middle" wrap="true">Nr rej.</text>
    <text x="261" y="0" width="16" height="9" frame="all" align="center" valign="middle" wrap="true">Uwagi</text>
  </band>
  <band kind="data" dataset="Trasy" height="5">
    <line-number x="0" y="0" width="10" height="5" frame="all" align="right" pattern="%1."/>
    <field name="DATA" x="10" y="0" width="18" height="5" frame="all" align="center" format="date"/>
    <field name="TRASA" x="28" y="0" width="52" height="5" frame="all" wrap="true"/>
    <field name="CEL" x="80" y="0" width="37" height="5" frame="all" wrap="true"/>
    <field name="START" x="117" y="0" width="18" height="5" frame="all" align="right" format="integer"/>
    <field name="KM" x="135" y="0" width="15" height="5" frame="all" align="right" format="integer"/>
    <field name="STOP" x="150" y="0" width="18" height="5" frame="all" align="right" format="integer"/>
    <field name="STAWKA" x="168" y="0" width="15" height="5" frame="all" align="right" format="number" decimals="4"/>
    <field name="WARTOSC" x="183" y="0" width="20" height="5" frame="all" align="right" format="amount"/>
    <field name="KIERUJACY" x="203" y="0" width="38" height="5" frame="all" wrap="true"/>
    <field name="NR_REJ" x="241" y="0" width="20" height="5" frame="all" align="center"/>
    <field name="UWAGI" x="261" y="0" width="16" height="5" frame="all" empty="-" align="center"/>
  </band>
  <band kind="page-footer" height="11">
    <text x="80" y="0" width="55" height="5" bold="true" align="right">Suma strony:</text>
    <page-sum field="KM" x="135" y="0" width="15" height="5" frame="all" bold="true" align="right" format="integer"/>
    <page-sum field="WARTOSC" x="183" y="0" width="20" height="5" frame="all" bold="true" align="right" format="amount"/>
    <page-number x="0" y="6" width="277" height="5" align="center" pattern="strona %1 z %2"/>
  </band>
  <band kind="summary" height="8">
    <text x="80" y="1" width="55" height="5" bold="true" align="right">Razem:</text>
    <total field="KM" x="135" y="1" width="15" height="5" frame="all" bold="true" align="right" format="integer"/>
    <total field="WARTOSC" x="183" y="1" width="20" height="5" frame="all" bold="true" align="right" format="amount"/>
  </band>
</report>
)";

// The texts cycle so that some rows wrap: routes repeat every 4 rows and purposes every 3, and
// their long entries overflow the 52 and 37 mm columns, so those rows are taller than the band's 5
// mm.
std::shared_ptr<MemoryTable> trips()
{
    static const QString routes[] = {
        QStringLiteral("Kraków – Warszawa"),
        QStringLiteral("Kraków ul. Długa 12 – Wieliczka, Bochnia, Brzesko – Tarnów i z powrotem"),
        QStringLiteral("Łódź – Poznań"),
        QStringLiteral("Gdańsk – Gdynia – Sopot"),
    };
    static const QString purposes[] = {
        QStringLiteral("Wyjazd służbowy do klienta"),
        QStringLiteral("Zakup materiałów"),
        QStringLiteral("Spotkanie w urzędzie skarbowym w sprawie zwrotu podatku VAT"),
    };
    auto table = std::make_shared<MemoryTable>(QStringList{
        QStringLiteral("DATA"), QStringLiteral("TRASA"), QStringLiteral("CEL"), QStringLiteral("START"),
        QStringLiteral("KM"), QStringLiteral("STOP"), QStringLiteral("STAWKA"), QStringLiteral("WARTOSC"),
        QStringLiteral("KIERUJACY"), QStringLiteral("NR_REJ"), QStringLiteral("UWAGI")});
    // The value is dereferenced without a check, so the literal must be one Money::parse accepts.
    const Money rate = *Money::parse(QStringLiteral("0.8358"));
    qint64 odometer = 125000;
    for (int i = 0; i < Rows; ++i) {
        // The distances run from 20 to 419 km. For example, row 11 gives 20 + 407 % 400 = 27 km.
        const qint64 km = 20 + (i * 37) % 400;
        // The date moves one day every three rows: rows 0 to 2 fall on 2018-01-01 and row 999 on
        // 2018-11-30. The value is the rate times the km, rounded to 2 places: 20 km gives 16.716,
        // stored as 16.72. Only every fifth row has a remark; the others stay empty and print as
        // the template's "-".
        table->addRow({QDate(2018, 1, 1).addDays(i / 3), routes[i % 4], purposes[i % 3],
                       QVariant::fromValue(odometer), QVariant::fromValue(km), QVariant::fromValue(odometer + km),
                       QVariant::fromValue(rate), QVariant::fromValue((rate * km).round(2)),
                       QStringLiteral("Grzegorz Brzęczyszczykiewicz"), QStringLiteral("KR 12345"),
                       i % 5 == 0 ? QStringLiteral("parking") : QString()});
        // The reading is carried forward, so each row's START equals the previous row's STOP.
        odometer += km;
    }
    return table;
}

// The names given here must match the template: the dataset "Trasy", the memos "MemoZaOkres" and
// "MemoPojazd".
void fill(Report &report, const std::shared_ptr<MemoryTable> &table)
{
    report.setTemplate(ReportTemplate::parse(Template, QStringLiteral("bench")));
    report.setDataset(QStringLiteral("Trasy"), table);
    report.setMemo(QStringLiteral("MemoZaOkres"), QStringLiteral("Za okres: 2018-01 … 2018-12"));
    report.setMemo(QStringLiteral("MemoPojazd"), QStringLiteral("Škoda Octavia, KR 12345, pojemność 1598 cm3"));
}

// The report's columns: the line number, then the fields.
const QList<bench::BareColumn> Columns = {{10, false}, {18, false}, {52, true}, {37, true}, {18, false}, {15, false},
                                          {18, false}, {15, false}, {20, false}, {38, true}, {20, false}, {16, false}};

// The table's rows as the texts the report prints: the line number first.
QList<QStringList> texts(const MemoryTable &table)
{
    QList<QStringList> rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        // The number is counted from 1 and ends with a dot, as the template's line-number pattern
        // "%1." prints it.
        QStringList row{QString::number(r + 1) + u'.'};
        // The fields are taken in the table's own order, which is the order of Columns after the
        // line number.
        for (int f = 0; f < table.fieldNames().size(); ++f)
            row << bench::cellText(table.value(r, f));
        rows << row;
    }
    return rows;
}

void BM_ReportLayout(benchmark::State &state)
{
    // The table and its texts are built before timing starts, so neither side of the pair pays for
    // them.
    const auto table = trips();
    const QList<QStringList> rows = texts(*table);
    int pages = 0;
    double h = 0;
    timePaired(
        state,
        [&] {
            // A new Report is built in every iteration, so no layout carries over from the one
            // before.
            Report report;
            fill(report, table);
            report.prepare();
            // Only the last iteration's page count survives, and it becomes the "pages" counter.
            pages = report.pageCount();
        },
        [&] { h = bench::bareLayout(rows, Columns, 7); });
    // This keeps the baseline's result in use, so the compiler cannot drop the bare layout call.
    benchmark::DoNotOptimize(h);
    state.counters["pages"] = pages;
}
// With UseManualTime, Google Benchmark takes each iteration's time from what the code reports, not
// from the loop's own clock.
BENCHMARK(BM_ReportLayout)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ReportPdf(benchmark::State &state)
{
    const auto table = trips();
    const QString pdf = QDir(trs::test::newTempDir(QStringLiteral("bench_report")))
                            .filePath(QStringLiteral("kilometrowka.pdf"));
    const QString bare = QFileInfo(pdf).dir().filePath(QStringLiteral("bare.pdf"));
    const QList<QStringList> rows = texts(*table);
    int pages = 0;
    {
        // This untimed report gives the page count the baseline needs. Its scope ends it before
        // the timed pairs begin.
        Report report;
        fill(report, table);
        pages = report.pageCount();
    }
    // This is a ceiling division, so the bare PDF puts no more rows on any page than its share.
    // For example, 40 pages give (1000 + 39) / 40 = 25 rows a page.
    const int perPage = (Rows + pages - 1) / pages;
    // The baseline's 7 and 5 match the template's font size and the data band's row height in
    // millimetres.
    timePaired(
        state,
        [&] {
            Report report;
            fill(report, table);
            // Every iteration writes the same path, so the file left after the run is the last one
            // written.
            report.exportPdf(pdf);
            pages = report.pageCount();
        },
        [&] { bench::barePdf(bare, rows, Columns, 7, 5, perPage); });
    state.counters["pages"] = pages;
    // The size is that of the report's PDF, not of bare.pdf.
    state.counters["kB"] = double(QFileInfo(pdf).size()) / 1024;
    state.SetLabel(pdf.toStdString());
}
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    // The platform has to be set before the application object exists, because that object picks
    // its platform plugin when it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QGuiApplication, not a core one, is needed for the font metrics and PDF painting both
    // sides use.
    QGuiApplication app(argc, argv);
    // The benchmark flags are read after Qt has taken its own arguments from argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
