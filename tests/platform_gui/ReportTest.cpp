// The report engine: templates read with clear errors, values formatted the
// Polish way, pages laid out with their sums, and reports written as PDF and
// read back with pdftotext.
#include "platform/money/Money.h"
#include "platform/report/PdfLocation.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportPreviewDialog.h"
#include "tests/fixtures/Pdf.h"
#include "tests/fixtures/PdfFiles.h"
#include "tests/fixtures/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

Money amount(const char *text)
{
    return *Money::parse(QString::fromUtf8(text));
}

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

using trs::test::pdfPages;
using trs::test::pdfWords;
using trs::test::PdfWord;
using trs::test::OwnDocumentsFolder;

QString pdfPath(const char *name)
{
    return QDir(trs::test::newTempDir(QStringLiteral("rpt"))).filePath(QString::fromLatin1(name));
}

// Exports the report to a new PDF file of the name and reads its pages back;
// `path` receives the file's path.
QStringList exportedPages(Report &report, const char *name, QString *path = nullptr)
{
    const QString pdf = pdfPath(name);
    report.exportPdf(pdf);
    if (path)
        *path = pdf;
    return pdfPages(pdf);
}

// A template from the bands between <report> and </report>.
ReportTemplate reportTemplate(const char *bands, const char *page = R"(<page size="A4"/>)")
{
    const QByteArray xml = QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?><report title="Próba">)") + page +
                           bands + "</report>";
    return ReportTemplate::parse(xml, QStringLiteral("Proba.xml"));
}

// Rows "Wiersz 1".."Wiersz n" with kilometres 100·i and an amount of 111.11·i.
std::shared_ptr<MemoryTable> numberedRows(int count)
{
    auto table = std::make_shared<MemoryTable>(QStringList{u8("OPIS"), u8("KM"), u8("KWOTA")});
    for (int i = 1; i <= count; ++i)
        table->addRow({u8("Wiersz %1").arg(i), QVariant::fromValue<qint64>(100 * i),
                       QVariant::fromValue(amount("111.11") * i)});
    return table;
}

// A4 portrait has 277 mm inside its margins: the footer leaves 267, the page
// header and the column header 240 of them, twelve rows of 20 mm; on page 1
// the title takes two of them.
const char *const PagedBands = R"(
  <band kind="title" height="40">
    <memo name="MemoTytul" x="0" y="0" width="190" height="10" font-size="14" bold="true" align="center"/>
    <memo name="MemoFirma" x="0" y="12" width="190" height="6"/>
  </band>
  <band kind="page-header" height="17"><text x="0" y="0" width="190" height="6">Nagłówek strony</text></band>
  <band kind="column-header" height="10" bold="true">
    <text x="0" y="0" width="15" height="10" frame="all">Lp.</text>
    <text x="15" y="0" width="75" height="10" frame="all">Opis</text>
    <text x="90" y="0" width="50" height="10" frame="all" align="right">Kilometry</text>
    <text x="140" y="0" width="50" height="10" frame="all" align="right">Kwota</text>
  </band>
  <band kind="data" dataset="Wiersze" height="20">
    <line-number x="0" y="0" width="15" height="20" frame="all" pattern="%1."/>
    <field name="OPIS" x="15" y="0" width="75" height="20" frame="all"/>
    <field name="km" x="90" y="0" width="50" height="20" frame="all" align="right" format="integer"/>
    <field name="KWOTA" x="140" y="0" width="50" height="20" frame="all" align="right" format="amount"/>
  </band>
  <band kind="page-footer" height="10">
    <page-sum field="KM" x="60" y="0" width="80" height="5" align="right" format="integer" pattern="Suma km strony: %1"/>
    <page-sum field="KWOTA" x="140" y="0" width="50" height="5" align="right" format="amount" pattern="Suma strony: %1"/>
    <page-number x="0" y="5" width="190" height="5" align="center" pattern="strona %1 z %2"/>
  </band>
  <band kind="summary" height="20">
    <total field="KM" x="60" y="2" width="80" height="6" align="right" format="integer" pattern="Razem km: %1"/>
    <total field="KWOTA" x="140" y="2" width="50" height="6" align="right" format="amount" pattern="Razem: %1"/>
  </band>)";

// A report of the paged bands over `rows` numbered rows.
void pagedReport(Report &report, int rows)
{
    report.setTemplate(reportTemplate(PagedBands));
    report.setDataset(u8("Wiersze"), numberedRows(rows));
}

TEST(ReportFormat, ValuesAsTheObjectFormatsThem)
{
    struct Case
    {
        QVariant value;
        const char *attributes;
        const char *expected;
    };
    const Case cases[] = {
        {QVariant::fromValue(amount("1234567.891")), R"(format="amount")", "1 234 567,89"},
        {QVariant::fromValue(amount("-1234.5")), R"(format="amount")", "-1 234,50"},
        {QVariant::fromValue(amount("1234.5")), "", "1 234,50"},
        {QVariant::fromValue(amount("0.8358")), R"(format="number" decimals="4")", "0,8358"},
        {QVariant::fromValue<qint64>(1234567), R"(format="integer")", "1 234 567"},
        {QVariant::fromValue<qint64>(1234567), "", "1234567"},
        {QVariant::fromValue<qint64>(25), R"(format="amount")", "25,00"},
        {QVariant(1234.5), R"(format="amount")", "1 234,50"},
        {QVariant(u8("1234,5")), R"(format="amount")", "1 234,50"},
        {QVariant(QDate(2018, 3, 5)), "", "2018-03-05"},
        {QVariant(QDateTime(QDate(2018, 3, 5), QTime(14, 30))), R"(format="date")", "2018-03-05"},
        {QVariant(QDateTime(QDate(2018, 3, 5), QTime(0, 0))), "", "2018-03-05"},
        {QVariant(u8("Łódź")), R"(empty="-")", "Łódź"},
        {QVariant(), R"(empty="-")", "-"},
        {QVariant(u8("  ")), R"(empty="-")", "-"},
        {QVariant::fromValue(Money()), R"(format="amount" empty="-")", "-"},
        {QVariant::fromValue<qint64>(0), R"(empty="-")", "-"},
        {QVariant::fromValue<qint64>(0), "", "0"},
        {QVariant(), "", ""},
        {QVariant::fromValue(amount("12.5")), R"(format="amount" pattern="Suma: %1 zł")", "Suma: 12,50 zł"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.attributes);
        const ReportTemplate t = reportTemplate(
            (std::string(R"(<band kind="title" height="5"><memo name="M" x="0" y="0" width="9" height="5" )") +
             c.attributes + "/></band>")
                .c_str());
        EXPECT_EQ(ReportFormat::display(c.value, *t.memo(u8("M"))).toStdString(), c.expected);
    }
}

TEST(ReportFormat, SumsStayExact)
{
    ReportSum amounts;
    for (int i = 0; i < 10; ++i)
        amounts.add(QVariant::fromValue(amount("0.1")), u8("KWOTA"));
    amounts.add(QVariant(), u8("KWOTA"));
    EXPECT_EQ(amounts.value().value<Money>(), amount("1"));

    ReportSum whole;
    whole.add(QVariant::fromValue<qint64>(120), u8("KM"));
    whole.add(7, u8("KM"));
    EXPECT_EQ(whole.value().metaType(), QMetaType::fromType<qint64>());
    EXPECT_EQ(whole.value().toLongLong(), 127);
    whole.add(QVariant::fromValue(amount("0.0001")), u8("KM"));
    EXPECT_EQ(whole.value().value<Money>(), amount("127.0001"));

    ReportSum text;
    EXPECT_THROW(text.add(u8("abc"), u8("OPIS")), ReportError);
}

TEST(ReportTemplateLoad, ErrorsNameTheFileAndTheLine)
{
    struct Case
    {
        const char *xml;
        const char *message;
    };
    const Case cases[] = {
        {"<raport/>", "brak elementu <report>"},
        {"<report><band kind=\"data\" height=\"5\"/></report>", "wymaga atrybutu dataset"},
        {"<report><band kind=\"stopka\" height=\"5\"/></report>", "nieznany rodzaj pasma stopka"},
        {"<report><band kind=\"title\" height=\"5\"/><band kind=\"title\" height=\"5\"/></report>",
         "pasmo title występuje drugi raz"},
        {"<report>\n<band kind=\"title\" height=\"5\">\n<text x=\"0\" y=\"0\" width=\"9\" height=\"5\" "
         "colour=\"red\"/></band></report>",
         "wiersz 3: nieznany atrybut colour"},
        {"<report><band kind=\"data\" dataset=\"D\" height=\"5\"><text x=\"0\" y=\"0\" width=\"9\" "
         "height=\"5\" with-rows=\"true\"/></band></report>",
         "nieznany atrybut with-rows"},
        {"<report><band kind=\"title\" height=\"5\"><text x=\"a\" y=\"0\" width=\"9\" height=\"5\"/></band></report>",
         "atrybut x=\"a\" nie jest liczbą"},
        {"<report><band kind=\"title\" height=\"5\"><field name=\"A\" x=\"0\" y=\"0\" width=\"9\" height=\"5\"/>"
         "</band></report>",
         "może stać tylko w paśmie data"},
        {"<report><band kind=\"title\" height=\"5\"><memo name=\"A\" x=\"0\" y=\"0\" width=\"9\" height=\"5\"/>"
         "<memo name=\"a\" x=\"0\" y=\"0\" width=\"9\" height=\"5\"/></band></report>",
         "obiekt a występuje drugi raz"},
        {"<report><band kind=\"title\" height=\"5\"><text x=\"0\" y=\"0\" width=\"9\" height=\"5\" "
         "format=\"kwota\"/></band></report>",
         "nieznany format kwota"},
        {"<report><page size=\"B52\"/></report>", "nieznany rozmiar strony B52"},
        {"<report><band kind=\"title\" height=\"5\"></report>", "wiersz 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xml);
        try {
            ReportTemplate::parse(c.xml, u8("Zly.xml"));
            ADD_FAILURE() << "no error";
        } catch (const ReportError &e) {
            EXPECT_TRUE(e.message().startsWith(u8("Szablon raportu Zly.xml, wiersz "))) << e.what();
            EXPECT_TRUE(e.message().contains(u8(c.message))) << e.what();
        }
    }
    const QString missing = QDir(trs::test::newTempDir()).filePath(u8("Brak.xml"));
    try {
        ReportTemplate::load(missing);
        ADD_FAILURE() << "no error";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(missing)) << e.what();
    }
}

TEST(Report, MissingMemoUnboundDatasetAndUnknownFieldAreErrors)
{
    Report report;
    report.setTemplate(reportTemplate(PagedBands));
    EXPECT_THROW(report.setMemo(u8("MemoNieMa"), u8("x")), ReportError);
    report.setMemo(u8("memotytul"), u8("Tytuł")); // names compare without regard to case

    try {
        report.prepare();
        ADD_FAILURE() << "no error";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(u8("Wiersze"))) << e.what();
    }

    auto wrongFields = std::make_shared<MemoryTable>(QStringList{u8("OPIS"), u8("KM")});
    report.setDataset(u8("wiersze"), wrongFields);
    try {
        report.exportPdf(pdfPath("zly.pdf"));
        ADD_FAILURE() << "no error";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(u8("nie ma pola KWOTA"))) << e.what();
    }

    report.setDataset(u8("Wiersze"), numberedRows(2));
    EXPECT_EQ(report.pageCount(), 1);
    const QString unwritable = QDir(trs::test::newTempDir()).filePath(u8("brak/raport.pdf"));
    EXPECT_THROW(report.exportPdf(unwritable), ReportError);
}

TEST(Report, PdfHoldsMemosAndRowsInOrderWithPolishLetters)
{
    const QString polish = u8("Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ");
    auto rows = std::make_shared<MemoryTable>(QStringList{u8("OPIS"), u8("KM"), u8("KWOTA")});
    rows->addRow({u8("Kraków – Łódź"), QVariant::fromValue<qint64>(270), QVariant::fromValue(amount("1234.5"))});
    rows->addRow({polish, QVariant(), QVariant::fromValue(Money())});
    rows->addRow({u8("Źródło"), QVariant::fromValue<qint64>(5), QVariant::fromValue(amount("0.01"))});
    Report report;
    report.setTemplate(reportTemplate(PagedBands));
    report.setDataset(u8("Wiersze"), rows);
    report.setMemo(u8("MemoTytul"), u8("Ewidencja przebiegu pojazdu"));
    report.setMemo(u8("MemoFirma"), u8("Przedsiębiorstwo Usługowe „Żuraw” sp. z o.o."));
    QString pdf;
    const QStringList pages = exportedPages(report, "polskie.pdf", &pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString &page = pages[0];
    qsizetype at = 0;
    for (const QString &expected :
         {u8("Ewidencja przebiegu pojazdu"), u8("Przedsiębiorstwo Usługowe „Żuraw” sp. z o.o."),
          u8("Nagłówek strony"), u8("Lp."), u8("1."), u8("Kraków – Łódź"), u8("270"), u8("1 234,50"), u8("2."),
          polish, u8("0,00"), u8("3."), u8("Źródło"), u8("0,01"), u8("Razem km: 275"),
          u8("Razem: 1 234,51"), u8("Suma strony: 1 234,51"), u8("strona 1 z 1")}) {
        const qsizetype found = page.indexOf(expected, at);
        EXPECT_GE(found, 0) << expected.toStdString() << " after position " << at << " in\n"
                            << page.toStdString();
        if (found >= 0)
            at = found + expected.size();
    }

    // Every font is embedded, so the letters print the same everywhere.
    const QStringList fonts = trs::test::popplerTool("pdffonts", {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString &line : fonts) {
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 5) << line.toStdString();
        EXPECT_EQ(columns[columns.size() - 5], u8("yes")) << "not embedded: " << line.toStdString();
    }
}

TEST(Report, RowsBreakAcrossPagesWithHeadersAndPageSums)
{
    Report report;
    pagedReport(report, 30);
    report.setMemo(u8("MemoTytul"), u8("Tytuł raportu"));
    const QStringList pages = exportedPages(report, "strony.pdf");
    EXPECT_EQ(report.pageCount(), 3);

    ASSERT_EQ(pages.size(), 3);
    struct Expected
    {
        int first, last;
        const char *kmSum, *amountSum;
    };
    // Rows 1-10, 11-22 and 23-30: kilometres 100·i, amounts 111.11·i.
    const Expected expected[] = {{1, 10, "5 500", "6 111,05"}, {11, 22, "19 800", "21 999,78"},
                                 {23, 30, "21 200", "23 555,32"}};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        const QString &page = pages[p];
        const Expected &e = expected[p];
        EXPECT_EQ(page.contains(u8("Tytuł raportu")), p == 0);
        EXPECT_EQ(page.count(u8("Nagłówek strony")), 1);
        EXPECT_EQ(page.count(u8("Kilometry")), 1);
        for (int row = 1; row <= 30; ++row) {
            const bool here = row >= e.first && row <= e.last;
            EXPECT_EQ(page.contains(QRegularExpression(u8("\\b%1\\.\\s+Wiersz %1\\b").arg(row))), here) << row;
        }
        EXPECT_LT(page.indexOf(u8("Wiersz %1").arg(e.first)), page.indexOf(u8("Wiersz %1").arg(e.last)));
        EXPECT_TRUE(page.contains(u8("Suma km strony: ") + u8(e.kmSum))) << page.toStdString();
        EXPECT_TRUE(page.contains(u8("Suma strony: ") + u8(e.amountSum))) << page.toStdString();
        EXPECT_TRUE(page.contains(u8("strona %1 z 3").arg(p + 1)));
        EXPECT_EQ(page.contains(u8("Razem: 51 666,15")), p == 2);
        EXPECT_EQ(page.contains(u8("Razem km: 46 500")), p == 2);
    }
}

TEST(Report, SummaryThatDoesNotFitGoesToAPageOfItsOwn)
{
    // Rows 1-10 fill page 1 and 12 rows fill page 2: the summary follows on page 3.
    Report report;
    pagedReport(report, 22);
    const QStringList pages = exportedPages(report, "podsumowanie.pdf");
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[1].contains(u8("Wiersz 22")));
    EXPECT_TRUE(pages[2].contains(u8("Razem: 28 110,83")));
    EXPECT_TRUE(pages[2].contains(u8("Nagłówek strony")));
    EXPECT_FALSE(pages[2].contains(u8("Kilometry"))) << "no column header above no rows";
    EXPECT_TRUE(pages[2].contains(u8("Suma strony: 0,00")));
}

// A data footer stays right under the last row: on page 1 after rows 1-9 with
// the summary on a page of its own; row 10 no longer leaves room for it, so
// that row goes with it to page 2. The kilometres' page sum, printed with rows
// only, is left out of a page without rows; the amounts' page sum is not.
TEST(Report, DataFooterStaysUnderTheLastRow)
{
    const char *const bands = R"(
  <band kind="title" height="40"><text x="0" y="0" width="190" height="10">Tytuł</text></band>
  <band kind="page-header" height="17"><text x="0" y="0" width="190" height="6">Nagłówek strony</text></band>
  <band kind="column-header" height="10"><text x="0" y="0" width="90" height="10">Kilometry</text></band>
  <band kind="data" dataset="Wiersze" height="20">
    <line-number x="0" y="0" width="15" height="20" pattern="%1."/>
    <field name="OPIS" x="15" y="0" width="75" height="20"/>
  </band>
  <band kind="data-footer" height="10">
    <total field="KM" x="60" y="0" width="80" height="5" align="right" format="integer" pattern="Razem km: %1"/>
  </band>
  <band kind="page-footer" height="10">
    <page-sum field="KM" x="60" y="0" width="80" height="5" align="right" format="integer"
              pattern="Suma km strony: %1" with-rows="true"/>
    <page-sum field="KWOTA" x="140" y="0" width="50" height="5" align="right" format="amount"
              pattern="Suma strony: %1"/>
    <page-number x="0" y="5" width="190" height="5" align="center" pattern="strona %1 z %2"/>
  </band>
  <band kind="summary" height="100"><text x="0" y="0" width="190" height="6">Podsumowanie</text></band>)";
    struct Page
    {
        int first, last;     // the rows on the page; 0, 0: none
        const char *total;   // the data footer's text, or null when it is not on the page
        bool summary;
        const char *kmSum;   // the kilometres' page sum, or null when it is left out
        const char *amountSum;
    };
    struct Case
    {
        int rows;
        std::vector<Page> pages;
    };
    // Page 1 holds ten rows of 20 mm, or nine and the 10 mm footer; the summary needs 100 mm.
    const Case cases[] = {
        {9, {{1, 9, "Razem km: 4 500", false, "4 500", "4 999,95"}, {0, 0, nullptr, true, nullptr, "0,00"}}},
        {10,
         {{1, 9, nullptr, false, "4 500", "4 999,95"}, {10, 10, "Razem km: 5 500", true, "1 000", "1 111,10"}}},
        {0, {{0, 0, "Razem km: 0", true, nullptr, "0,00"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        Report report;
        report.setTemplate(reportTemplate(bands));
        report.setDataset(u8("Wiersze"), numberedRows(c.rows));
        const QStringList pages = exportedPages(report, "stopka-danych.pdf");
        ASSERT_EQ(pages.size(), qsizetype(c.pages.size()));
        for (int p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(p + 1);
            const QString &page = pages[p];
            const Page &e = c.pages[p];
            for (int row = 1; row <= c.rows; ++row)
                EXPECT_EQ(page.contains(QRegularExpression(u8("\\b%1\\.\\s+Wiersz %1\\b").arg(row))),
                          row >= e.first && row <= e.last)
                    << row;
            EXPECT_EQ(page.contains(u8("Razem km:")), e.total != nullptr) << page.toStdString();
            if (e.total) {
                const qsizetype total = page.indexOf(u8(e.total));
                EXPECT_GT(total, e.last ? page.indexOf(u8("Wiersz %1").arg(e.last)) : page.indexOf(u8("Kilometry")))
                    << "under the last row:\n" << page.toStdString();
                EXPECT_LT(total, page.indexOf(u8("Suma strony:"))) << page.toStdString();
            }
            EXPECT_EQ(page.contains(u8("Podsumowanie")), e.summary);
            EXPECT_EQ(page.contains(u8("Suma km strony:")), e.kmSum != nullptr) << page.toStdString();
            if (e.kmSum) {
                EXPECT_TRUE(page.contains(u8("Suma km strony: ") + u8(e.kmSum))) << page.toStdString();
            }
            EXPECT_TRUE(page.contains(u8("Suma strony: ") + u8(e.amountSum))) << page.toStdString();
            EXPECT_TRUE(page.contains(u8("strona %1 z %2").arg(p + 1).arg(pages.size())));
        }
    }
}

TEST(Report, EmptyDatasetPrintsHeadersAndZeroTotals)
{
    Report report;
    pagedReport(report, 0);
    const QStringList pages = exportedPages(report, "pusty.pdf");
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(u8("Kilometry")));
    EXPECT_TRUE(pages[0].contains(u8("Razem: 0,00")));
    EXPECT_TRUE(pages[0].contains(u8("strona 1 z 1")));
}

TEST(Report, EmptyValuesShowTheTemplatesText)
{
    Report report;
    report.setTemplate(reportTemplate(R"(
      <band kind="title" height="20">
        <text x="0" y="0" width="60" height="6">Koniec ewidencji:</text>
        <memo name="MemoKoniec" x="60" y="0" width="40" height="6" empty="-"/>
        <text x="0" y="8" width="60" height="6">Wykonano:</text>
        <memo name="MemoWykonano" x="60" y="8" width="40" height="6" empty="brak"/>
      </band>
      <band kind="data" dataset="D" height="6">
        <field name="OPIS" x="0" y="0" width="60" height="6"/>
        <field name="KM" x="60" y="0" width="40" height="6" empty="-" format="integer"/>
        <field name="KWOTA" x="100" y="0" width="40" height="6" empty="-" format="amount"/>
      </band>)"));
    auto rows = std::make_shared<MemoryTable>(QStringList{u8("OPIS"), u8("KM"), u8("KWOTA")});
    rows->addRow({u8("niezakończony"), QVariant(), QVariant::fromValue(Money())});
    rows->addRow({u8("zakończony"), QVariant::fromValue<qint64>(1500), QVariant::fromValue(amount("3.5"))});
    report.setDataset(u8("D"), rows);
    report.setMemo(u8("MemoKoniec"), QString());
    report.setMemo(u8("MemoWykonano"), u8("Jan Kowalski"));
    const QStringList pages = exportedPages(report, "puste.pdf");
    ASSERT_EQ(pages.size(), 1);
    const QString &page = pages[0];
    EXPECT_TRUE(page.contains(QRegularExpression(u8("Koniec ewidencji:\\s+-\\n")))) << page.toStdString();
    EXPECT_TRUE(page.contains(QRegularExpression(u8("Wykonano:\\s+Jan Kowalski\\n")))) << page.toStdString();
    EXPECT_TRUE(page.contains(QRegularExpression(u8("niezakończony\\s+-\\s+-\\n")))) << page.toStdString();
    EXPECT_TRUE(page.contains(QRegularExpression(u8("zakończony\\s+1 500\\s+3,50\\n")))) << page.toStdString();
}

TEST(Report, WrappedTextMakesItsRowTallerAndIsPrintedWhole)
{
    const QString longRoute = u8("Kraków ul. Długa 1 – Wieliczka – Bochnia – Brzesko – Tarnów – Dębica – "
                                 "Ropczyce – Rzeszów ul. Piłsudskiego 12 i z powrotem tą samą drogą");
    auto rows = std::make_shared<MemoryTable>(QStringList{u8("OPIS")});
    for (int i = 0; i < 40; ++i)
        rows->addRow({i == 1 ? longRoute : u8("Krótki %1").arg(i)});
    const char *bands = R"(
      <band kind="data" dataset="D" height="6">
        <field name="OPIS" x="0" y="0" width="40" height="6" wrap="true" frame="all"/>
        <text x="40" y="0" width="20" height="6" frame="all">obok</text>
      </band>)";
    Report report;
    report.setTemplate(reportTemplate(bands));
    report.setDataset(u8("D"), rows);
    const QString page = exportedPages(report, "zawijanie.pdf").value(0);
    qsizetype at = page.indexOf(u8("Krótki 0"));
    for (const QString &word : longRoute.split(u' ')) {
        const qsizetype found = page.indexOf(word, at);
        EXPECT_GE(found, 0) << word.toStdString() << " in\n" << page.toStdString();
        at = std::max(at, found);
    }
    EXPECT_GT(page.indexOf(u8("Krótki 2")), at);

    // 40 rows of 6 mm fit one page of 277 mm; the wrapped row alone would not push them over.
    EXPECT_EQ(report.pageCount(), 1);
    rows->addRow({longRoute});
    for (int i = 0; i < 5; ++i)
        rows->addRow({longRoute});
    report.setDataset(u8("D"), rows);
    EXPECT_EQ(report.pageCount(), 2) << "six more wrapped rows no longer fit";
}

// A long text in a header grows its object: it is printed whole, what lies
// below it in its block moves down (the label of the next line too), and
// the block's frame stretches instead of cutting it; another block stays.
TEST(Report, WrappedTextInAHeaderGrowsAndMovesWhatIsBelowIt)
{
    const QString address = u8("ul. Wielkiej Wędrówki Ludów 1234 m. 567, Wólka Wielkopolska Większa Dolna, "
                               "gmina Wierzbica Wielka, powiat wielkowiejski, województwo wielkopolskie");
    Report report;
    report.setTemplate(reportTemplate(R"(
      <band kind="title" height="30">
        <text x="0" y="0" width="80" height="25" frame="all"></text>
        <text x="0" y="6" width="20" height="6">Adres</text>
        <memo name="MemoAdres" x="20" y="6" width="60" height="9" wrap="true"/>
        <text x="0" y="15" width="20" height="5">Podpis</text>
        <text x="90" y="6" width="40" height="5">Obok</text>
        <text x="90" y="15" width="40" height="5">Dalej</text>
      </band>
      <band kind="column-header" height="6"><text x="0" y="0" width="60" height="6">Kolumna</text></band>)"));
    report.setMemo(u8("MemoAdres"), address);
    QString pdf;
    exportedPages(report, "naglowek.pdf", &pdf);
    const std::vector<PdfWord> words = pdfWords(pdf);
    auto find = [&](const QString &text) {
        const auto it = std::find_if(words.begin(), words.end(), [&](const PdfWord &w) { return w.text == text; });
        return it == words.end() ? QRectF() : it->box;
    };
    const QRectF below = find(u8("Podpis")), beside = find(u8("Obok")), column = find(u8("Kolumna"));
    ASSERT_FALSE(below.isNull());
    ASSERT_FALSE(column.isNull());
    EXPECT_NEAR(beside.top(), find(u8("ul.")).top(), 1) << "what stands beside the text stays";
    EXPECT_NEAR(find(u8("Dalej")).top() - beside.top(), 9 * 72 / 25.4, 1) << "another block does not move";
    double lowest = 0;
    for (const QString &w : address.split(u' ')) {
        const QRectF box = find(w);
        EXPECT_FALSE(box.isNull()) << w.toStdString();
        lowest = std::max(lowest, box.bottom());
    }
    EXPECT_LE(lowest, below.top()) << "the text below moves down";
    EXPECT_LT(below.bottom(), column.top()) << "the band grows";
}

// A line of text wider than its cell prints whole, in a smaller font.
TEST(Report, ALineWiderThanItsCellPrintsWhole)
{
    Report report;
    report.setTemplate(reportTemplate(R"(
      <band kind="title" height="10">
        <memo name="M" x="0" y="0" width="15" height="6" frame="all" align="right"/>
        <text x="15" y="0" width="30" height="6">obok</text>
      </band>)"));
    report.setMemo(u8("M"), u8("-245 999 999 999 997,54"));
    const QString page = exportedPages(report, "waska.pdf").value(0);
    EXPECT_TRUE(page.contains(QRegularExpression(u8("-245 999 999 999 997,54\\s+obok")))) << page.toStdString();
}

// PDF text extracts as typed: no ligature glyph stands for "fi", "fl" or "ffi".
TEST(Report, PdfTextHasNoLigatures)
{
    Report report;
    report.setTemplate(reportTemplate(R"(
      <band kind="title" height="10"><memo name="M" x="0" y="0" width="190" height="6"/></band>)"));
    report.setMemo(u8("M"), u8("Zmień dane firmy: afiliacja, fluor, offline"));
    const QString page = exportedPages(report, "ligatury.pdf").value(0);
    EXPECT_TRUE(page.contains(u8("Zmień dane firmy: afiliacja, fluor, offline"))) << page.toStdString();
}

TEST(Report, PrinterPrintsTheChosenPagesOnTheTemplatesPaper)
{
    Report report;
    report.setTemplate(reportTemplate(PagedBands, R"(<page size="A4" orientation="landscape"/>)"));
    report.setDataset(u8("Wiersze"), numberedRows(30));
    const int pages = report.pageCount();
    ASSERT_GE(pages, 3);

    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = pdfPath("drukarka.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    report.print(printer);

    const QStringList printed = pdfPages(pdf);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed[0].contains(u8("strona 2 z %1").arg(pages)));
    EXPECT_TRUE(printed[1].contains(u8("strona 3 z %1").arg(pages)));
    const QString info = trs::test::popplerTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(u8("842 x 595 pts (A4)"))) << info.toStdString();
}

TEST(Report, PreviewShowsEveryPageAndOffersPdf)
{
    Report report;
    pagedReport(report, 30);
    ReportPreviewDialog dialog(report);
    dialog.show();
    auto *preview = dialog.findChild<QPrintPreviewWidget *>();
    ASSERT_NE(preview, nullptr);
    preview->updatePreview();
    EXPECT_EQ(preview->pageCount(), 3);
    ASSERT_NE(dialog.savePdfAction(), nullptr);
    auto *toolBar = dialog.findChild<QToolBar *>();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_TRUE(toolBar->actions().contains(dialog.savePdfAction()));
    EXPECT_EQ(dialog.savePdfAction()->text(), u8("Zapisz jako PDF"));
}

// Runs `step` on the next modal dialog of type T once it is shown, then
// closes it if the step left it open; `came` tells whether it came.
template<class T>
class NextDialog : public QObject
{
public:
    explicit NextDialog(std::function<void(T *)> step) : m_step(std::move(step)) { qApp->installEventFilter(this); }
    bool came() const { return m_came; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *d = qobject_cast<T *>(o);
        if (e->type() == QEvent::Show && d && d->isModal() && !m_came) {
            m_came = true;
            qApp->removeEventFilter(this);
            // Once exec() runs the dialog's own event loop.
            QMetaObject::invokeMethod(
                this,
                [this, d = QPointer<T>(d)] {
                    if (d)
                        m_step(d);
                    if (d && d->isVisible())
                        d->reject();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void(T *)> m_step;
    bool m_came = false;
};

// The file that the print dialog's print to a file proposes, as its field shows it.
QString printDialogFile(QPrintDialog *dialog)
{
    const QLineEdit *field = trs::test::printToFileField(dialog);
    return field ? field->text() : QStringLiteral("(no file field)");
}

// The preview's action of Qt's print dialog.
QAction *printAction(ReportPreviewDialog &preview)
{
    for (QAction *a : preview.findChild<QToolBar *>()->actions())
        if (a->text() == QStringLiteral("Print"))
            return a;
    return nullptr;
}

// Opens the preview's dialog of type T with `action` and expects it to propose `file`.
template<class T>
void expectProposal(QAction *action, const QString &file, const std::function<QString(T *)> &proposed)
{
    NextDialog<T> dialog([&](T *d) { EXPECT_EQ(proposed(d), file); });
    action->trigger();
    EXPECT_TRUE(dialog.came());
}

// "Zapisz jako PDF" and the print dialog's print to a file propose the
// report's title as the file name in the user's documents folder, and after
// a PDF was saved elsewhere, in that folder (never a bare name that would go
// to the working folder).
TEST(Report, PdfFilesAreProposedInTheDocumentsFolderThenWhereTheLastWent)
{
    const OwnDocumentsFolder documents;
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents.folder);
    Report report;
    pagedReport(report, 3);
    const std::function<QString(QFileDialog *)> saveDialogFile = [](QFileDialog *d) {
        return d->selectedFiles().value(0);
    };
    const QString inDocuments = QDir(documents.folder).filePath(u8("Próba.pdf"));
    {
        ReportPreviewDialog preview(report);
        preview.show();
        ASSERT_NE(printAction(preview), nullptr);
        expectProposal<QPrintDialog>(printAction(preview), inDocuments, printDialogFile);
    }

    ReportPreviewDialog preview(report);
    preview.show();
    expectProposal(preview.savePdfAction(), inDocuments, saveDialogFile);
    const QString elsewhere = trs::test::newTempDir(QStringLiteral("gdzie-indziej"));
    const QString chosen = QDir(elsewhere).filePath(u8("wybrany.pdf"));
    NextDialog<QFileDialog> save([&](QFileDialog *d) {
        d->selectFile(chosen);
        static_cast<QDialog *>(d)->accept(); // QFileDialog::accept(), as its button runs it
    });
    preview.savePdfAction()->trigger();
    ASSERT_TRUE(save.came());
    EXPECT_EQ(pdfPages(chosen).size(), 1);

    const QString inElsewhere = QDir(elsewhere).filePath(u8("Próba.pdf"));
    expectProposal(preview.savePdfAction(), inElsewhere, saveDialogFile);
    expectProposal<QPrintDialog>(printAction(preview), inElsewhere, printDialogFile);
}

// The preview's print dialog on a report, printing to the file `file`
// typed into its field; `ask` answers a question the dialog asks, false when
// none came. Goes through the preview's own print action and the dialog's
// print button, as the user does. What the printing throws goes to the caller.
void printToFileFromPreview(Report &report, const QString &file, const std::function<void(QMessageBox *)> &ask,
                            bool *asked = nullptr)
{
    ReportPreviewDialog preview(report);
    preview.show();
    QAction *print = printAction(preview);
    ASSERT_NE(print, nullptr);
    NextDialog<QPrintDialog> dialog([&](QPrintDialog *d) {
        QLineEdit *field = trs::test::printToFileField(d);
        ASSERT_NE(field, nullptr);
        field->setText(file);
        for (QDialogButtonBox *buttons : d->findChildren<QDialogButtonBox *>())
            if (buttons->window() == d)
                buttons->button(QDialogButtonBox::Ok)->click();
    });
    NextDialog<QMessageBox> question(ask);
    print->trigger();
    EXPECT_TRUE(dialog.came());
    if (asked)
        *asked = question.came();
}

// "Zapisz jako PDF" on a report's preview with the name `typed` put into
// the file dialog as a user types it; `ask` answers the question before a
// file is replaced, false when none came. What the save throws goes to the caller.
void saveFromPreview(Report &report, const QString &typed, const std::function<void(QMessageBox *)> &ask,
                     bool *asked = nullptr)
{
    ReportPreviewDialog preview(report);
    preview.show();
    NextDialog<QFileDialog> save([&](QFileDialog *d) {
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(typed);
        static_cast<QDialog *>(d)->accept(); // QFileDialog::accept(), as its button runs it
    });
    NextDialog<QMessageBox> question(ask);
    preview.savePdfAction()->trigger();
    EXPECT_TRUE(save.came());
    if (asked)
        *asked = question.came();
}

// Answers a question with its button.
std::function<void(QMessageBox *)> answer(QMessageBox::StandardButton button, QString *text = nullptr)
{
    return [button, text](QMessageBox *box) {
        if (text)
            *text = box->text();
        box->button(button)->click();
    };
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A row of the questions before a PDF is written over a file: which of two
// files stand there before, the file written and a file of the name as typed,
// and the answer to the question (NoButton: none is to come).
struct QuestionCase
{
    const char *name;
    bool written;
    bool typed;
    QMessageBox::StandardButton answer;

    bool asks() const { return answer != QMessageBox::NoButton; }

    // Puts "stary" into the files that the row says are there; removes the others.
    void putFiles(const QString &writtenFile, const QString &typedFile) const
    {
        for (const auto &[path, there] : {std::pair{writtenFile, written}, std::pair{typedFile, typed}}) {
            QFile f(path);
            if (there) {
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("stary");
            } else if (f.exists()) {
                ASSERT_TRUE(f.remove());
            }
        }
    }
    // After the question: the file written kept where the answer was "No",
    // else a new PDF; the file of the name as typed never touched.
    void expectFiles(bool asked, const QString &writtenFile, const QString &typedFile) const
    {
        EXPECT_EQ(asked, asks()) << (asks() ? "written over the file without a question"
                                            : "asked about a file it does not write");
        if (answer == QMessageBox::No)
            EXPECT_EQ(readBytes(writtenFile), QByteArray("stary"));
        else
            EXPECT_EQ(pdfPages(writtenFile).size(), 1);
        EXPECT_EQ(readBytes(typedFile), typed ? QByteArray("stary") : QByteArray());
        EXPECT_EQ(QFileInfo::exists(typedFile), typed);
    }
};

// "Zapisz jako PDF" asks before it replaces a file, about the file it
// writes: a name typed without ".pdf" is written with it, and the question
// names that file, whether a file of the name as typed is there or not. "Nie"
// leaves the file as it was, "Tak" replaces it. Where the file written is not
// there, nothing is asked, also where a file of the name as typed is; that
// file is never touched.
TEST(Report, SavingAsPdfAsksAboutTheFileItWrites)
{
    const OwnDocumentsFolder documents;
    Report report;
    pagedReport(report, 3);
    const QuestionCase cases[] = {
        {"both files there, Nie", true, true, QMessageBox::No},
        {"both files there, Tak", true, true, QMessageBox::Yes},
        {"only the file written there, Nie", true, false, QMessageBox::No},
        {"only the file written there, Tak", true, false, QMessageBox::Yes},
        {"only a file of the name as typed there", false, true, QMessageBox::NoButton},
        {"neither there", false, false, QMessageBox::NoButton},
    };
    for (const QuestionCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = trs::test::newTempDir(QStringLiteral("zapis"));
        const QString pdf = folder + u8("/raport.pdf");
        const QString typed = folder + u8("/raport");
        c.putFiles(pdf, typed);
        QString question;
        bool asked = false;
        saveFromPreview(report, typed, answer(c.asks() ? c.answer : QMessageBox::No, &question), &asked);
        if (c.asks()) {
            EXPECT_EQ(question, ReportPreviewDialog::ReplaceQuestion.arg(pdf));
        }
        c.expectFiles(asked, pdf, typed);
    }
}

// While it lives, the home folder is one of the test's own ($HOME), not the
// working folder.
struct OwnHomeFolder
{
    QByteArray old = qgetenv("HOME");
    QString folder = trs::test::newTempDir(QStringLiteral("dom"));

    OwnHomeFolder() { qputenv("HOME", folder.toUtf8()); }
    ~OwnHomeFolder() { qputenv("HOME", old); }
    OwnHomeFolder(const OwnHomeFolder &) = delete;
    OwnHomeFolder &operator=(const OwnHomeFolder &) = delete;
};

// While it lives, the working folder is one of the test's own.
struct OwnWorkingFolder
{
    QString old = QDir::currentPath();
    QString folder = trs::test::newTempDir(QStringLiteral("biezacy"));

    OwnWorkingFolder() { QDir::setCurrent(folder); }
    ~OwnWorkingFolder() { QDir::setCurrent(old); }
    OwnWorkingFolder(const OwnWorkingFolder &) = delete;
    OwnWorkingFolder &operator=(const OwnWorkingFolder &) = delete;
};

// The print dialog's print to a file asks before it prints over a file,
// about the file it writes: Qt's dialog writes a name typed without a folder
// into the home folder, and the question names that file, whether a file of
// that name is in the working folder or not. "No" leaves the file as it was,
// "Yes" replaces it. Where only the working folder holds a file of the name,
// nothing is asked, and that file is never touched.
TEST(Report, PrintingToAFileAsksAboutTheFileItWrites)
{
    const OwnDocumentsFolder documents;
    const OwnHomeFolder home;
    const OwnWorkingFolder working;
    ASSERT_NE(working.folder, home.folder);
    const QString pdf = home.folder + u8("/wydruk.pdf");
    const QString typed = working.folder + u8("/wydruk.pdf");
    const QuestionCase cases[] = {
        {"only the file written there, No", true, false, QMessageBox::No},
        {"only the file written there, Yes", true, false, QMessageBox::Yes},
        {"both files there, No", true, true, QMessageBox::No},
        {"only the working folder's file there", false, true, QMessageBox::NoButton},
    };
    Report report;
    pagedReport(report, 3);
    for (const QuestionCase &c : cases) {
        SCOPED_TRACE(c.name);
        c.putFiles(pdf, typed);
        QString question;
        bool asked = false;
        printToFileFromPreview(report, u8("wydruk.pdf"), answer(c.asks() ? c.answer : QMessageBox::No, &question),
                               &asked);
        if (c.asks()) {
            EXPECT_TRUE(question.contains(pdf)) << question.toStdString();
        }
        c.expectFiles(asked, pdf, typed);
    }
}


// While it lives, a file of this process may not grow beyond `bytes` (the
// file-size limit, RLIMIT_FSIZE); a write beyond fails instead of ending the
// process (SIGXFSZ ignored).
struct FileSizeLimit
{
    rlimit old = {};
    struct sigaction oldAction = {};

    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old);
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &oldAction);
        const rlimit limit{bytes, old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::sigaction(SIGXFSZ, &oldAction, nullptr);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
};

// A PDF that fails while it is written (here: the file-size limit) over a
// file there, on each road the user takes (the preview's "Zapisz jako PDF"
// answered "Tak", its print dialog's print to a file answered "Yes"), leaves
// that file as it was and nothing beside it, and names the file and the
// reason.
TEST(Report, AFailedWriteLeavesTheFileThatWasThere)
{
    const OwnDocumentsFolder documents;
    Report report;
    pagedReport(report, 3);
    const QString folder = trs::test::newTempDir(QStringLiteral("stary"));
    const QString pdf = folder + u8("/raport.pdf");
    report.exportPdf(pdf);
    const QByteArray old = readBytes(pdf);
    ASSERT_GT(old.size(), 4096);
    const std::function<void()> roads[] = {
        [&] { saveFromPreview(report, folder + u8("/raport"), answer(QMessageBox::Yes)); },
        [&] { printToFileFromPreview(report, pdf, answer(QMessageBox::Yes)); },
    };
    for (std::size_t road = 0; road < std::size(roads); ++road) {
        SCOPED_TRACE(road == 0 ? "saved" : "printed to");
        try {
            const FileSizeLimit limit(4096);
            roads[road]();
            ADD_FAILURE() << "no error";
        } catch (const ReportError &e) {
            EXPECT_EQ(e.message(), u8("Nie można zakończyć zapisu raportu Próba.\nPlik: %1\nPrzyczyna: "
                                      "plik przekroczyłby dozwolony rozmiar")
                                       .arg(pdf));
        }
        const QByteArray now = readBytes(pdf);
        EXPECT_TRUE(now == old) << "the file that was there is not as it was: " << now.size() << " bytes of "
                                << old.size();
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{u8("raport.pdf")});
    }
}

// A PDF file that cannot be written: saved (exportPdf; the preview's "Zapisz
// jako PDF" with the name typed without ".pdf") or printed to (the print
// dialog's print to a file), the message names the file and the reason, in
// Polish, after its own first sentence.
TEST(Report, APdfFileThatCannotBeWrittenIsNamedWithTheReason)
{
    const OwnDocumentsFolder documents;
    const QString folder = trs::test::newTempDir(QStringLiteral("niezapisywalny"));
    QFile file(folder + u8("/plik"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case
    {
        const char *name;
        QString path;
        QString reason;
    };
    const Case cases[] = {
        {"a folder that is not there", folder + u8("/brak/Raport.pdf"), u8("nie ma takiego pliku ani folderu")},
        {"a file where a folder should be", folder + u8("/plik/Raport.pdf"), u8("część ścieżki nie jest folderem")}};
    const std::function<void(Report &, const QString &)> roads[] = {
        [](Report &r, const QString &path) { r.exportPdf(path); },
        [](Report &r, const QString &path) { saveFromPreview(r, path.chopped(4), answer(QMessageBox::No)); },
        [](Report &r, const QString &path) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            r.print(printer);
        }};
    const char *const roadNames[] = {"saved", "saved from the preview", "printed to"};
    Report report;
    pagedReport(report, 3);
    for (const Case &c : cases) {
        for (std::size_t road = 0; road < std::size(roads); ++road) {
            SCOPED_TRACE(std::string(c.name) + ", " + roadNames[road]);
            try {
                roads[road](report, c.path);
                ADD_FAILURE() << "no error";
            } catch (const ReportError &e) {
                EXPECT_EQ(e.message(), u8("Nie można rozpocząć zapisu raportu Próba.\nPlik: %1\nPrzyczyna: %2")
                                           .arg(c.path, c.reason));
            }
            EXPECT_FALSE(QFileInfo::exists(c.path));
        }
    }
}

} // namespace
