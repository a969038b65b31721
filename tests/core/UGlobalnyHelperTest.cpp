/*
 * Tests the static helpers of TGlobalnyHelper, aliased H. The helpers cover joining messages,
 * date-range templates, month lengths and leap years, period names, formatting amounts, net and
 * gross prices and their rounding, ending folder paths, reading script files into lines, version
 * text, replacing macros and reading and writing INI values. Most tests are tables of inputs and
 * expected outputs, walked with SCOPED_TRACE so a failure names its row. Amounts enter through kw,
 * which parses them, and are compared through txt. File tests work in a fresh temporary folder,
 * and the version test puts back the application version it changed.
 */
#include "core/UGlobalnyHelper.h"
#include "tests/fixtures/CoreDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using H = TGlobalnyHelper;

// Parses comma-decimal text such as "0,125" into Money and dereferences the result, so every
// literal handed to it must be a valid amount.
Money kw(const char *text)
{
    return *Money::parse(QString::fromUtf8(text));
}

// Amounts compare as text, so that a failure shows them readably.
std::string txt(Money m)
{
    return m.toPlainString().toStdString();
}

// The first message goes in alone and each later one follows a bare "\n", so three calls give
// "a\nb\nc" with no leading or trailing break.
TEST(GlobalnyHelper, DodajKomunikatJoinsWithLineFeedOnly)
{
    QString lista;
    H::DodajKomunikat(lista, QStringLiteral("a"));
    EXPECT_EQ(lista, QStringLiteral("a"));
    H::DodajKomunikat(lista, QStringLiteral("b"));
    H::DodajKomunikat(lista, QStringLiteral("c"));
    EXPECT_EQ(lista, QStringLiteral("a\nb\nc"));
}

// One template row: the day the template starts from, the template number, and the expected start
// (od) and end (doo) of the range.
struct TemplateCase
{
    QDate day;
    int index;
    QDate od;
    QDate doo;
};

TEST(GlobalnyHelper, DateTemplates)
{
    const QDate preset(2000, 6, 15); // stands for a range left from before
    // Traced from the rows: template 1 is the day before (2024-03-01 gives 2024-02-29 twice), 2 is
    // seven days back, 3 is 31 days back, 4 is the day's calendar month, 5 is the previous month,
    // 6 is this year, 7 is last year, 8 is seven days forward and 9 is 31 days forward (2024-01-31
    // to 2024-03-02). Numbers 0, 10 and -1 still return true but leave the preset range untouched.
    const TemplateCase cases[] = {
        {QDate(2024, 3, 1), 1, QDate(2024, 2, 29), QDate(2024, 2, 29)},
        {QDate(2024, 1, 3), 2, QDate(2023, 12, 27), QDate(2024, 1, 3)},
        {QDate(2023, 3, 31), 3, QDate(2023, 2, 28), QDate(2023, 3, 31)},
        {QDate(2024, 3, 31), 3, QDate(2024, 2, 29), QDate(2024, 3, 31)},
        {QDate(2024, 2, 10), 4, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2100, 2, 10), 4, QDate(2100, 2, 1), QDate(2100, 2, 28)},
        {QDate(2000, 2, 29), 4, QDate(2000, 2, 1), QDate(2000, 2, 29)},
        {QDate(2024, 4, 30), 4, QDate(2024, 4, 1), QDate(2024, 4, 30)},
        {QDate(2019, 1, 15), 5, QDate(2018, 12, 1), QDate(2018, 12, 31)},
        {QDate(2024, 3, 31), 5, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2024, 12, 31), 6, QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {QDate(2024, 1, 1), 7, QDate(2023, 1, 1), QDate(2023, 12, 31)},
        {QDate(2024, 12, 28), 8, QDate(2024, 12, 28), QDate(2025, 1, 4)},
        {QDate(2024, 1, 31), 9, QDate(2024, 1, 31), QDate(2024, 3, 2)},
        {QDate(2024, 5, 5), 0, preset, preset},
        {QDate(2024, 5, 5), 10, preset, preset},
        {QDate(2024, 5, 5), -1, preset, preset},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.day.toString(Qt::ISODate).toStdString() << " template " << c.index);
        // A fresh range, set to the preset, is built for each row, so one row's result cannot leak
        // into the next.
        TDataOdDo zakres;
        zakres.DataOd = preset;
        zakres.DataDo = preset;
        EXPECT_TRUE(H::SzablonDatyGlobal(c.day, c.index, zakres));
        EXPECT_EQ(zakres.DataOd, c.od);
        EXPECT_EQ(zakres.DataDo, c.doo);
    }
}

// A default TDataOdDo starts as today to today. Template 3 then moves only the start, 31 days
// back: 2031-07-15 becomes 2031-06-14.
TEST(GlobalnyHelper, FreshRangeIsTodayAndTemplatesStartFromToday)
{
    const QDate today(2031, 7, 15); // the program's today, whatever the system's date
    const trs::test::DzienTestu dzien(today);
    TDataOdDo zakres;
    EXPECT_EQ(zakres.DataOd, today);
    EXPECT_EQ(zakres.DataDo, today);
    H::UstawZakresDat(0, zakres);
    EXPECT_EQ(zakres.DataOd, today);
    H::UstawZakresDat(3, zakres);
    EXPECT_EQ(zakres.DataOd, today.addDays(-31));
    EXPECT_EQ(zakres.DataDo, today);
}

TEST(GlobalnyHelper, MonthLengthsAndLeapYears)
{
    const struct
    {
        QDate day;
        int days;
        bool leap;
    } cases[] = {
        {QDate(2024, 2, 1), 29, true},   {QDate(2023, 2, 28), 28, false}, {QDate(2100, 2, 1), 28, false},
        {QDate(2000, 2, 15), 29, true},  {QDate(2023, 4, 30), 30, false}, {QDate(2023, 11, 1), 30, false},
        {QDate(2023, 12, 31), 31, false}, {QDate(2023, 8, 1), 31, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        // The expected counts come from c.day alone, not from the 7, 1999 and 3 passed after it.
        // The year 2100 is not a leap year (divisible by 100 but not 400), while 2000 is.
        EXPECT_EQ(H::DecodeOstatniDzienMiesiaca(c.day, 7, 1999, 3), c.days);
        EXPECT_EQ(H::CzyRokPrzestepny(c.day), c.leap);
    }
}

TEST(GlobalnyHelper, PeriodNames)
{
    const char *nazwy[] = {"Styczeń",  "Luty",     "Marzec",      "Kwiecień", "Maj",      "Czerwiec",
                           "Lipiec",   "Sierpień", "Wrzesień",    "Październik", "Listopad", "Grudzień"};
    const char *rzymskie[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    // DekodeOkresRzymski is expected to give the Polish month name plus the year, and
    // DekodeOkresArabski the Roman numeral, " / " and the year.
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(H::DekodeOkresRzymski(m, 2019), QString::fromUtf8(nazwy[m - 1]) + QStringLiteral(" 2019"));
        EXPECT_EQ(H::DekodeOkresArabski(m, 2019), QString::fromUtf8(rzymskie[m - 1]) + QStringLiteral(" / 2019"));
    }
    // A month outside 1..12 on either side, here 0 or 13, leaves just the year.
    EXPECT_EQ(H::DekodeOkresRzymski(0, 2019), QStringLiteral("2019"));
    EXPECT_EQ(H::DekodeOkresArabski(13, 2019), QStringLiteral("2019"));
}

// Both forms round to two decimals with ties to even (0,125 gives 0,12, 0,135 gives 0,14). Only
// the PLN form groups thousands with spaces and adds " zł". The -0,005 row rounds to zero and
// shows no minus sign.
TEST(GlobalnyHelper, FormatKwota)
{
    const struct
    {
        const char *amount;
        const char *plain;
        const char *pln;
    } cases[] = {
        {"0,125", "0,12", "0,12 zł"},
        {"0,135", "0,14", "0,14 zł"},
        {"-1234,5", "-1234,50", "-1 234,50 zł"},
        {"1234,567", "1234,57", "1 234,57 zł"},
        {"1234567,8912", "1234567,89", "1 234 567,89 zł"},
        {"0", "0,00", "0,00 zł"},
        {"-0,005", "0,00", "0,00 zł"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(H::FormatKwota(kw(c.amount)), QString::fromUtf8(c.plain));
        EXPECT_EQ(H::FormatKwotaPLN(kw(c.amount)), QString::fromUtf8(c.pln));
    }
}

struct PriceCase
{
    const char *amount;
    const char *rate;
    int decimals;
    const char *expected;
};

// The net price is the amount divided by 1 + rate, rounded to the given decimals with ties to
// even, and a negative decimals count rounds to tens. A negative rate throws domain_error, and an
// amount too large for the arithmetic throws overflow_error.
TEST(GlobalnyHelper, ObliczCeneNetto)
{
    const PriceCase cases[] = {
        {"100", "0,23", 2, "81,30"},  // 8130,0813 → 8130
        {"123", "0,23", 2, "100"},
        {"-100", "0,23", 2, "-81,30"},
        {"100", "0,23", 0, "81"},
        {"0,125", "0", 2, "0,12"},    // 12,5 → 12: ties to even
        {"0,135", "0", 2, "0,14"},    // 13,5 → 14
        {"108", "0,08", 2, "100"},
        // Beyond 32 bits: 4065,04065 ×10^6 to a whole number, then back to four decimals (ties to even).
        {"5000", "0,23", 6, "4065,0406"},
        {"12345678,90", "0,23", 6, "10037137,3171"},
        {"1234", "0,23", -1, "1000"}, // 100,3252 → 100, × 10
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " at " << c.rate << ", " << c.decimals);
        EXPECT_EQ(txt(H::ObliczCeneNetto(kw(c.amount), kw(c.rate), c.decimals)), txt(kw(c.expected)));
    }
    EXPECT_THROW(H::ObliczCeneNetto(kw("100"), kw("-1"), 2), std::domain_error);
    EXPECT_THROW(H::ObliczCeneNetto(kw("900000000000000"), kw("0"), 2), std::overflow_error);
}

// Halves go away from zero in both signs. A negative decimals count acts like zero (1,5 at -2
// gives 2), and more decimals than the value holds leave it as it is. The rate field is empty and
// never parsed here.
TEST(GlobalnyHelper, RoundMyFinRoundsHalvesAwayFromZero)
{
    const PriceCase cases[] = {
        {"1,005", "", 2, "1,01"},   {"2,345", "", 2, "2,35"},   {"-2,345", "", 2, "-2,35"},
        {"2,3449", "", 2, "2,34"},  {"2,5", "", 0, "3"},        {"-2,5", "", 0, "-3"},
        {"1,235", "", -2, "1"},     {"1,5", "", -2, "2"},       {"1,2345", "", 3, "1,235"},
        {"1,2345", "", 4, "1,2345"}, {"1,2345", "", 9, "1,2345"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " to " << c.decimals);
        EXPECT_EQ(txt(H::RoundMyFin(kw(c.amount), c.decimals)), txt(kw(c.expected)));
    }
}

// The gross price is the amount multiplied by 1 + rate: 81,30 × 1,23 = 99,999, which gives 100 at
// two decimals. The -0,05 row gives the same 12,34 as rate 0, so a negative rate leaves the amount
// unmultiplied and rounds ties to even. More than four decimals still keeps four.
TEST(GlobalnyHelper, ObliczCeneBrutto)
{
    const PriceCase cases[] = {
        {"81,30", "0,23", 2, "100"},     // 99,999
        {"10,0375", "0,2", 2, "12,05"},  // 12,045: a positive rate rounds halves away from zero
        {"-10,0375", "0,2", 2, "-12,05"},
        {"10,1234", "0,23", 5, "12,4518"}, // 12,451782 kept to four decimals
        {"12,3456", "0", 2, "12,35"},    // no rate: ties to even
        {"12,345", "0", 2, "12,34"},
        {"12,355", "0", 2, "12,36"},
        {"12,345", "-0,05", 2, "12,34"},
        {"12,3456", "0", 5, "12,3456"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " at " << c.rate << ", " << c.decimals);
        EXPECT_EQ(txt(H::ObliczCeneBrutto(kw(c.amount), kw(c.rate), c.decimals)), txt(kw(c.expected)));
    }
}

// Characters with codes 0 to 32 are trimmed from both ends, then one "/" is added unless the path
// already ends with it. Empty or all-blank input stays empty rather than becoming "/".
TEST(GlobalnyHelper, ZakonczKatalog)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/a/b", "/a/b/"}, {"/a/b/", "/a/b/"}, {"  /a b  ", "/a b/"}, {"", ""}, {"   ", ""},
        {"\x01\t/a\x1f", "/a/"}, // every character of codes 0 to 32 is trimmed
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(H::ZakonczKatalog(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// The expected list shows the rules. The UTF-8 byte-order mark is dropped, CRLF and LF both end
// lines, and each line is trimmed of codes 0 to 32. Blank lines are dropped, as is a line whose
// first column is ";". An indented "; indented" survives, so the comment test runs before
// trimming. A last line with no line break is still read.
TEST(GlobalnyHelper, ScriptLinesSkipBlanksAndCommentLines)
{
    const QString path = trs::test::newTempDir() + QStringLiteral("/s.sql");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF" "create table x (a int);\r\n"
            "\r\n"
            "   \t \n"
            "\x01\x1f\n"
            "; comment\n"
            "   ; indented\n"
            "\tselect 'Zażółć' from rdb$database \t\n"
            "\x02select 1 from rdb$database;\x1e\n"
            "commit;");
    f.close();
    EXPECT_EQ(H::WczytajZawartoscPlikuDoStringListy(path),
              QStringList({QStringLiteral("create table x (a int);"), QStringLiteral("; indented"),
                           QStringLiteral("select 'Zażółć' from rdb$database"),
                           QStringLiteral("select 1 from rdb$database;"), QStringLiteral("commit;")}));
    // A file that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(H::WczytajZawartoscPlikuDoStringListy(path + QStringLiteral(".none")).isEmpty());
}

TEST(GlobalnyHelper, VersionText)
{
    // The new-version check reads the sixth character of this text.
    const QString before = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QString());
    // An empty application version falls back to this fixed text. A two-part version is padded
    // with ".0.0" to four parts.
    EXPECT_EQ(H::GetAppVersionStr(), QStringLiteral("2018.1.0.3"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2019.2"));
    EXPECT_EQ(H::GetAppVersionStr(), QStringLiteral("2019.2.0.0"));
    // Put back so that later tests see the application version they expect.
    QCoreApplication::setApplicationVersion(before);
}

TEST(GlobalnyHelper, ZamienMakraIgnoresCase)
{
    // Every occurrence is replaced whatever its letter case, in the text and in the macro. An
    // empty macro leaves the text unchanged.
    EXPECT_EQ(H::ZamienMakra(QStringLiteral("Ala {IMIE} i {imie}"), QStringLiteral("{Imie}"), QStringLiteral("Ósme")),
              QStringLiteral("Ala Ósme i Ósme"));
    EXPECT_EQ(H::ZamienMakra(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
}

TEST(GlobalnyHelper, IniValues)
{
    const QString dir = trs::test::newTempDir();
    const QString ust = dir + QStringLiteral("/ust_trasomat.ini");
    // A missing file gives the default.
    EXPECT_EQ(H::ReadAllIniFilePath(ust, QStringLiteral("formatki"), QStringLiteral("styl"), QStringLiteral("Obsidian")),
              QStringLiteral("Obsidian"));
    EXPECT_TRUE(H::WriteAllIniFilePath(ust, QStringLiteral("formatki"), QStringLiteral("styl"), QStringLiteral("Windows")));
    // The value written under lower-case names is read back under upper-case ones, so section and
    // key match regardless of case.
    EXPECT_EQ(H::ReadAllIniFilePath(ust, QStringLiteral("FORMATKI"), QStringLiteral("STYL"), QStringLiteral("Obsidian")),
              QStringLiteral("Windows"));

    // The connection settings hold a password: owner only, whatever the letter case of the name.
    const QString sql = dir + QStringLiteral("/SQL.ini");
    H::WriteAllIniFilePath(sql, QStringLiteral("Konfiguracja"), QStringLiteral("haslo"), QStringLiteral("x"));
    // A file named SQL.ini, in whatever letter case, is written with no read right for group or
    // others.
    EXPECT_EQ(QFileInfo(sql).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // Writing into a folder that does not exist throws runtime_error rather than returning false.
    EXPECT_THROW(H::WriteAllIniFilePath(dir + QStringLiteral("/none/a.ini"), QStringLiteral("s"), QStringLiteral("k"),
                                        QStringLiteral("v")),
                 std::runtime_error);
}

} // namespace
