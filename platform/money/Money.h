#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>
#include <ostream>

// Fixed-point amount with four decimals: a signed 64-bit count of
// ten-thousandths, the same scale as a decimal(18,4) column.
// Arithmetic is exact; products and quotients go through 128-bit
// intermediates and round only where a rounding is asked for.
// Out-of-range results throw std::overflow_error.
class Money
{
public:
    static constexpr int Scale = 4;
    static constexpr std::int64_t One = 10000;

    enum class Rounding {
        HalfEven,         // ties to the even neighbour (the default)
        HalfAwayFromZero, // ties away from zero
        TowardZero,       // cut
    };

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t raw) { Money m; m.m_raw = raw; return m; }
    static Money fromInt(std::int64_t units);
    // value = units / 10^scale, rounded to four decimals when scale > 4.
    static Money fromScaled(std::int64_t value, int scale, Rounding r = Rounding::HalfEven);
    // Parses "1234.5", "1 234,56", "-0,0001"; a comma or a dot is the decimal
    // separator, blanks (also no-break) group thousands. More than four decimals
    // round with ties to even. Returns nothing for text that is not an amount.
    static std::optional<Money> parse(const QString &text);

    constexpr std::int64_t raw() const { return m_raw; }
    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }

    Money operator-() const;
    Money operator+(Money o) const;
    Money operator-(Money o) const;
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    Money operator*(std::int64_t n) const;

    // this × o, the exact product rounded back to four decimals.
    Money mul(Money o, Rounding r = Rounding::HalfEven) const;
    // this ÷ o rounded to four decimals; throws std::domain_error on zero.
    Money div(Money o, Rounding r = Rounding::HalfEven) const;
    // Rounded to `decimals` places (0..4); more than 4 leaves the value.
    Money round(int decimals, Rounding r = Rounding::HalfEven) const;

    friend constexpr auto operator<=>(Money a, Money b) = default;
    friend constexpr bool operator==(Money a, Money b) = default;

    // "-1234.5600" style text with a dot and all four decimals (for logs and SQL-free dumps).
    QString toPlainString() const;
    // Display form: two decimals (ties to even), comma decimal separator,
    // a blank between thousands: "-1 234,56".
    QString toDisplayString(int decimals = 2, bool grouping = true) const;

    // Rounding of a 128-bit numerator by a positive divisor; shared with the helpers.
    static __int128 divRound(__int128 num, __int128 den, Rounding r);

private:
    static Money checked(__int128 v);
    std::int64_t m_raw = 0;
};

// Readable amounts in test failures and diagnostics.
inline std::ostream &operator<<(std::ostream &os, Money m)
{
    return os << m.toPlainString().toStdString();
}
