/*
 * Checks Money, a signed fixed-point amount held as a 64-bit raw count of ten-thousandths, so
 * 1234.5 is raw 12345000. The tests cover parsing, display, rounding, multiplication, division and
 * range checks. Each case table runs under SCOPED_TRACE, so a failure names its input. The display
 * test also parses each shown string back and compares it with the amount rounded to two decimals,
 * which ties display and parse together. Leaving the int64 range is expected to throw
 * std::overflow_error, and dividing by zero std::domain_error.
 */
#include "platform/money/Money.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace {

// As amounts these raw bounds are 922337203685477,5807 and -922337203685477,5808, a wider range
// than the decimal(18,4) limits also tested.
constexpr std::int64_t MaxRaw = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MinRaw = std::numeric_limits<std::int64_t>::min();

struct ParseCase
{
    const char *text;
    std::optional<std::int64_t> raw; // nothing: not an amount
};

// Either a dot or a comma marks the decimals, and spaces or no-break spaces may group digits, with
// an optional sign and surrounding blanks. Exponents, units, a second separator or sign, and
// values beyond the int64 range give an empty optional.
TEST(Money, ParsesPolishAndPlainText)
{
    const ParseCase cases[] = {
        {"1234.5", 12345000},
        {"1 234,56", 12345600},
        {"1\u00A0234\u00A0567,8", 12345678000}, // no-break spaces, as QLocale("pl") groups
        {"-0,0001", -1},
        {"+7", 70000},
        {"  12  ", 120000},
        {",5", 5000},
        {"0,12345", 1234},  // a fifth decimal rounds, ties to even
        {"0,12355", 1236},
        {"-0,00005", 0},
        {"99999999999999,9999", 999999999999999999},   // decimal(18,4) maximum
        {"-99999999999999,9999", -999999999999999999}, // and minimum
        {"922337203685477,5807", MaxRaw},
        {"-922337203685477,5808", MinRaw},
        {"922337203685477,5808", std::nullopt},
        {"100000000000000000000000", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {",", std::nullopt},
        {"abc", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1,2 3", std::nullopt},
        {"1e5", std::nullopt},
        {"12 zł", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto m = Money::parse(QString::fromUtf8(c.text));
        // ASSERT ends the whole test, not just this case, so *c.raw is never read from an empty
        // optional.
        ASSERT_EQ(m.has_value(), c.raw.has_value());
        if (m) {
            EXPECT_EQ(m->raw(), *c.raw);
        }
    }
}

// One raw amount with its expected grouped two-decimal display and its ungrouped one.
struct FormatCase
{
    std::int64_t raw;
    const char *grouped;
    const char *plain;
};

// By default two decimals are shown, with a comma and space grouping; passing false drops the
// grouping. A value that rounds to zero loses its minus sign.
TEST(Money, DisplaysWithCommaAndSpaceGrouping)
{
    const FormatCase cases[] = {
        {0, "0,00", "0,00"},
        {1250, "0,12", "0,12"},   // 0.125: ties to even
        {1350, "0,14", "0,14"},   // 0.135
        {-40, "0,00", "0,00"},    // -0.004 rounds to zero: no minus sign
        {1000000, "100,00", "100,00"},
        {10000000, "1 000,00", "1000,00"},
        {9999950, "1 000,00", "1000,00"}, // 999.995 carries into a new group
        {-12345000, "-1 234,50", "-1234,50"},
        {12345678910, "1 234 567,89", "1234567,89"},
        {MaxRaw, "922 337 203 685 477,58", "922337203685477,58"},
        {MinRaw, "-922 337 203 685 477,58", "-922337203685477,58"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raw);
        const Money m = Money::fromRaw(c.raw);
        EXPECT_EQ(m.toDisplayString(), QString::fromUtf8(c.grouped));
        EXPECT_EQ(m.toDisplayString(2, false), QString::fromUtf8(c.plain));
        // What is shown reads back as the shown value.
        EXPECT_EQ(Money::parse(m.toDisplayString())->raw(), m.round(2).raw());
    }
    // Four decimals show -1234.5678 exactly, while zero decimals round it to -1 235.
    EXPECT_EQ(Money::fromRaw(-12345678).toDisplayString(4), QStringLiteral("-1 234,5678"));
    EXPECT_EQ(Money::fromRaw(-12345678).toDisplayString(0), QStringLiteral("-1 235"));
    // The plain string uses a dot, no grouping and all four decimals, so even MinRaw shows
    // exactly.
    EXPECT_EQ(Money::fromRaw(-12345678).toPlainString(), QStringLiteral("-1234.5678"));
    EXPECT_EQ(Money::fromRaw(MinRaw).toPlainString(), QStringLiteral("-922337203685477.5808"));
}

// round keeps the raw scale and zeroes the dropped digits. For example, 23450 is 2.345: half-even
// to two decimals keeps the even 4 and gives 23400, while half away from zero gives 23500.
TEST(Money, RoundsAsAsked)
{
    using R = Money::Rounding;
    struct Case
    {
        std::int64_t raw;
        int decimals;
        R rounding;
        std::int64_t expected;
    } const cases[] = {
        {23450, 2, R::HalfEven, 23400},
        {23550, 2, R::HalfEven, 23600},
        {-23450, 2, R::HalfEven, -23400},
        {23450, 2, R::HalfAwayFromZero, 23500},
        {-23450, 2, R::HalfAwayFromZero, -23500},
        {23449, 2, R::HalfAwayFromZero, 23400},
        {-23499, 2, R::TowardZero, -23400},
        {25000, 0, R::HalfEven, 20000},
        {25000, 0, R::HalfAwayFromZero, 30000},
        {25000, -3, R::HalfAwayFromZero, 30000}, // below zero decimals means zero
        {12345, 4, R::HalfEven, 12345},
        {12345, 9, R::HalfEven, 12345},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.raw << " to " << c.decimals);
        EXPECT_EQ(Money::fromRaw(c.raw).round(c.decimals, c.rounding).raw(), c.expected);
    }
}

// mul and div round the exact result back to four decimals, half-even unless told otherwise.
TEST(Money, MultipliesAndDividesExactly)
{
    // 0.00005 and 0.00015: ties to even on the fourth decimal.
    EXPECT_EQ(Money::fromRaw(1).mul(Money::fromRaw(5000)).raw(), 0);
    // 0.0003 × 0.5 is 0.00015. Ties to even give raw 2, and rounding away from zero also gives 2.
    EXPECT_EQ(Money::fromRaw(3).mul(Money::fromRaw(5000)).raw(), 2);
    EXPECT_EQ(Money::fromRaw(3).mul(Money::fromRaw(5000), Money::Rounding::HalfAwayFromZero).raw(), 2);
    EXPECT_EQ(Money::fromRaw(1).mul(Money::fromRaw(5000), Money::Rounding::HalfAwayFromZero).raw(), 1);
    // A product whose raw values overflow 64 bits before scaling back.
    EXPECT_EQ(Money::fromInt(1000000000).mul(Money::fromInt(1000)).raw(), 1000000000000LL * Money::One);
    // 2/3 is 0.66666…, which rounds to 0.6667.
    EXPECT_EQ(Money::fromInt(2).div(Money::fromInt(3)).raw(), 6667);
    EXPECT_EQ(Money::fromInt(-2).div(Money::fromInt(3)).raw(), -6667);
    EXPECT_EQ(Money::fromInt(1).div(Money::fromInt(8)).raw(), 1250);
    EXPECT_EQ(Money::fromRaw(1).div(Money::fromInt(2)).raw(), 0); // 0.00005
    // The second argument counts the decimals of the first: 123.456789 rounds to 123.4568,
    // -0.00005 ties to even at zero, and 12 with one decimal is 1.2.
    EXPECT_EQ(Money::fromScaled(123456789, 6).raw(), 1234568);
    EXPECT_EQ(Money::fromScaled(-5, 5).raw(), 0);
    EXPECT_EQ(Money::fromScaled(12, 1).raw(), 12000);
}

// Each operation checks the range instead of wrapping. MinRaw has no positive counterpart,
// dividing by 0.5 doubles max, and 10^15 times One exceeds int64.
TEST(Money, OverflowThrows)
{
    const Money max = Money::fromRaw(MaxRaw);
    const Money min = Money::fromRaw(MinRaw);
    EXPECT_THROW(max + Money::fromRaw(1), std::overflow_error);
    EXPECT_THROW(min - Money::fromRaw(1), std::overflow_error);
    EXPECT_THROW(-min, std::overflow_error);
    EXPECT_THROW(max * 2, std::overflow_error);
    EXPECT_THROW(max.mul(Money::fromInt(2)), std::overflow_error);
    EXPECT_THROW(max.div(Money::fromRaw(5000)), std::overflow_error);
    EXPECT_THROW(Money::fromInt(1000000000000000LL), std::overflow_error);
    // 922337203685477.5807 rounds up to …478, which is out of range.
    EXPECT_THROW(max.round(0, Money::Rounding::HalfAwayFromZero), std::overflow_error);
    EXPECT_THROW(max.div(Money()), std::domain_error);
    // Results that stay in range still succeed at the very bounds.
    EXPECT_EQ((max - max).raw(), 0);
    EXPECT_EQ((-max).raw(), -MaxRaw);
}

} // namespace
