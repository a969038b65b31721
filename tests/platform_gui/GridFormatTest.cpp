/*
 * Checks GridFormat's three ways of turning a value into text: display formats with optional
 * negative and zero sections, printf-like total formats, and plain output of doubles. Each table
 * case is parsed to Money by amount, formatted, and compared with text that uses a space to group
 * thousands and a comma as the decimal mark. A SCOPED_TRACE names the value and format, so a
 * failing case inside a loop can be found.
 */
#include "platform/grid/GridFormat.h"

#include <gtest/gtest.h>

namespace {

// The parse result is dereferenced unchecked, so every value in the tables must be text that
// Money::parse accepts.
Money amount(const char *text)
{
    return *Money::parse(QString::fromUtf8(text));
}

struct Case
{
    const char *value;
    const char *format;
    const char *expected;
};

TEST(GridFormat, DisplayFormatsOfAmounts)
{
    // Rounding in ",0;(,0)" ties to even: -1234.5 goes to -1234 and shows as "(1 234)", while
    // 1235.5 goes to 1236. An empty format gives the default two decimals, so 1234.5678 shows as
    // "1 234,57". A quoted literal appears as written, and '0' inside quotes is text rather than a
    // digit place.
    const Case cases[] = {
        {"1234.5678", "", "1 234,57"},
        {"-1234.5", ",0;(,0)", "(1 234)"}, // whole units, ties to even
        {"1235.5", ",0;(,0)", "1 236"},
        {"-0.4", ",0;(,0)", "0"},            // rounds to zero: not negative
        {"-1234567.891", ",0", "-1 234 568"}, // no negative section: a minus leads
        {"1234.5", "###,###,###0.00", "1 234,50"},
        {"0.5", "###,###,###0.00", "0,50"},
        {"2.675", "0.00", "2,68"},
        {"1.5", "0.##", "1,5"},
        {"1", "0.##", "1"},
        {"0", "0.00;-0.00;'zero'", "zero"},
        {"7", "'nr '0' szt.'", "nr 7 szt."},
        {"12.3456", "0.0000", "12,3456"},
        {"3", "000", "003"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " by " + c.format);
        EXPECT_EQ(GridFormat::number(amount(c.value), QString::fromUtf8(c.format)).toStdString(), c.expected);
    }
}

TEST(GridFormat, PrintfFormatsOfTotals)
{
    // A width is a minimum and never cuts: the 23-character "-245 999 999 999 997,54" overflows
    // %12f whole. %d rounds too, so 65.5 gives 66. "%%" gives one percent sign. A format with no
    // conversion falls back to the default amount text.
    const Case cases[] = {
        {"1234.5", "%12f", "    1 234,50"},
        {"2.675", "%12f", "        2,68"},
        {"-1233.5", "%f", "-1 233,50"},
        {"-245999999999997.54", "%12f", "-245 999 999 999 997,54"},
        {"1234567", "%d", "1 234 567"},
        {"66", "%d", "66"},
        {"65.5", "%d", "66"},
        {"1.23456", "%.3f", "1,235"},
        {"5", "%-4d|", "5   |"},
        {"5", "Suma: %d km (100%%)", "Suma: 5 km (100%)"},
        {"1234.5", "no conversion", "1 234,50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " by " + c.format);
        EXPECT_EQ(GridFormat::printfLike(amount(c.value), QString::fromUtf8(c.format)).toStdString(), c.expected);
    }
}

TEST(GridFormat, FloatingPointValues)
{
    // Doubles take the same route: 0.1 comes out as "0,1", and plain adds no grouping, so -2.5e6
    // shows as "-2500000".
    EXPECT_EQ(GridFormat::plain(0.1).toStdString(), "0,1");
    EXPECT_EQ(GridFormat::plain(-2.5e6).toStdString(), "-2500000");
    EXPECT_EQ(GridFormat::number(-1234.5, ",0.0;(,0.0)").toStdString(), "(1 234,5)");
    EXPECT_EQ(GridFormat::printfLike(1234.567, "%12f").toStdString(), "    1 234,57");
}

} // namespace
