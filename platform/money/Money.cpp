/*
 * Implements Money's arithmetic, parsing, rounding and text forms on a signed 64-bit count of
 * ten-thousandths. Every operation widens to __int128, computes exactly and passes the result
 * through checked(), which throws std::overflow_error outside the 64-bit range. divRound is the
 * one place where rounding happens; fromScaled, parse, mul, div and round all use it. parse
 * differs from the rest: it returns nothing instead of throwing.
 */
#include "platform/money/Money.h"

#include <limits>
#include <stdexcept>

namespace {
// Computes 10^n by repeated multiplication. The n used here stays far below the 38 digits an
// __int128 holds.
constexpr __int128 pow10i(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}
} // namespace

// Narrows a 128-bit result to the raw count, throwing rather than wrapping. For example, negating
// the smallest int64 lands here out of range.
Money Money::checked(__int128 v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        throw std::overflow_error("Money: value out of range");
    return fromRaw(static_cast<std::int64_t>(v));
}

// C++ division truncates toward zero, and the remainder takes the numerator's sign. The remainder
// then decides the step away from q. For 25/10: q=2, rem=5, a tie. HalfEven keeps 2 (even) and
// HalfAwayFromZero gives 3. For -25/10, HalfAwayFromZero gives -3, and for 35/10, HalfEven gives
// 4.
__int128 Money::divRound(__int128 num, __int128 den, Rounding r)
{
    if (den == 0)
        throw std::domain_error("Money: division by zero");
    // With the divisor made positive, the numerator's sign alone gives the direction of rounding.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den; // truncates toward zero
    __int128 rem = num % den;
    if (rem == 0 || r == Rounding::TowardZero)
        return q;
    // Comparing twice the remainder with the divisor tells above, below or exactly half without
    // dividing.
    const __int128 absRem2 = (rem < 0 ? -rem : rem) * 2;
    const int sign = num < 0 ? -1 : 1;
    bool up = false;
    if (absRem2 > den)
        up = true;
    else if (absRem2 == den)
        up = (r == Rounding::HalfAwayFromZero) || (q % 2 != 0);
    return up ? q + sign : q;
}

Money Money::fromInt(std::int64_t units)
{
    return checked(static_cast<__int128>(units) * One);
}

Money Money::fromScaled(std::int64_t value, int scale, Rounding r)
{
    // The value is already in ten-thousandths and already an int64, so no check is needed.
    if (scale == Scale)
        return fromRaw(value);
    if (scale < Scale)
        return checked(static_cast<__int128>(value) * pow10i(Scale - scale));
    // With more decimals than four, the value is rounded. For example, value 1234565 at scale 6 is
    // divided by 100: q=12345, rem 65, which is more than half, so the result is 12346, i.e.
    // 1.2346.
    return checked(divRound(value, pow10i(scale - Scale), r));
}

// Leading and trailing blanks are trimmed, and one sign may come first. Grouping blanks count only
// before the separator. For "1 234,56": intPart=1234, frac=56, fracDigits=2, so raw = 12340000 +
// 56×100 = 12345600.
std::optional<Money> Money::parse(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    __int128 intPart = 0;
    __int128 frac = 0;
    int fracDigits = 0;
    bool seenSep = false;
    bool anyDigit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // isDigit also accepts non-ASCII digits, so the check below 128 limits input to '0'..'9'.
        if (c.isDigit() && c.unicode() < 128) {
            anyDigit = true;
            const int d = c.unicode() - '0';
            if (seenSep) {
                // Keeping at most 30 fraction digits holds frac below 10^30, well inside __int128.
                if (fracDigits < 30) {
                    frac = frac * 10 + d;
                    ++fracDigits;
                }
            } else {
                intPart = intPart * 10 + d;
                // Stopping at 10^20 keeps intPart×One inside __int128. Anything above the int64
                // range is refused below anyway.
                if (intPart > pow10i(20))
                    return std::nullopt;
            }
        } else if ((c == u',' || c == u'.') && !seenSep) {
            // A second separator, as in "1.234,56", falls through to the last branch and fails.
            seenSep = true;
        } else if ((c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F)) && !seenSep) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    // Text holding only a sign or separators ("-", ",") is not an amount.
    if (!anyDigit)
        return std::nullopt;
    __int128 raw = intPart * One;
    if (fracDigits <= Scale)
        raw += frac * pow10i(Scale - fracDigits);
    else
        raw += divRound(frac, pow10i(fracDigits - Scale), Rounding::HalfEven);
    // The sign is applied after rounding, so rounding is symmetric about zero.
    if (negative)
        raw = -raw;
    // The range is checked here instead of through checked() so that bad text yields nothing
    // rather than an exception.
    if (raw > std::numeric_limits<std::int64_t>::max() || raw < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return fromRaw(static_cast<std::int64_t>(raw));
}

Money Money::operator-() const { return checked(-static_cast<__int128>(m_raw)); }
Money Money::operator+(Money o) const { return checked(static_cast<__int128>(m_raw) + o.m_raw); }
Money Money::operator-(Money o) const { return checked(static_cast<__int128>(m_raw) - o.m_raw); }
Money Money::operator*(std::int64_t n) const { return checked(static_cast<__int128>(m_raw) * n); }

Money Money::mul(Money o, Rounding r) const
{
    // Both raws carry a factor of One, so the product carries One² and one division by One
    // restores the scale. For example, 1.5 × 0.0003 gives 15000×3/10000 = 4.5, which ties to the
    // even 4, i.e. 0.0004.
    return checked(divRound(static_cast<__int128>(m_raw) * o.m_raw, One, r));
}

Money Money::div(Money o, Rounding r) const
{
    if (o.m_raw == 0)
        throw std::domain_error("Money: division by zero");
    // The numerator is scaled by One so that the quotient stays in ten-thousandths. For example,
    // 1/3 gives 10000×10000/30000 = 3333.33…, i.e. 0.3333.
    return checked(divRound(static_cast<__int128>(m_raw) * One, o.m_raw, r));
}

Money Money::round(int decimals, Rounding r) const
{
    if (decimals >= Scale)
        return *this;
    if (decimals < 0)
        decimals = 0;
    const __int128 unit = pow10i(Scale - decimals);
    // The unit is the smallest step kept. For example, 1.2350 to 2 places divides 12350 by 100,
    // giving 123.5, which ties to the even 124, so the result is 12400 (1.24).
    return checked(divRound(m_raw, unit, r) * unit);
}

QString Money::toPlainString() const
{
    const bool neg = m_raw < 0;
    // Subtracting in unsigned arithmetic gives the magnitude even of the smallest int64, whose
    // negation would overflow.
    const unsigned long long a = neg ? 0ULL - static_cast<unsigned long long>(m_raw)
                                     : static_cast<unsigned long long>(m_raw);
    // The fraction is padded to four digits, so raw 5 prints as "0.0005" and raw -12345 as
    // "-1.2345".
    QString s = QString::number(a / One) + u'.'
                + QStringLiteral("%1").arg(a % One, Scale, 10, QLatin1Char('0'));
    return neg ? u'-' + s : s;
}

QString Money::toDisplayString(int decimals, bool grouping) const
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > Scale)
        decimals = Scale;
    // The value is rounded first, so the digits cut below come from an amount whose dropped places
    // are zero. A value that rounds to zero has raw 0 and shows no minus sign.
    const Money r = round(decimals, Rounding::HalfEven);
    const bool neg = r.m_raw < 0;
    const unsigned long long a = neg ? 0ULL - static_cast<unsigned long long>(r.m_raw)
                                     : static_cast<unsigned long long>(r.m_raw);
    QString whole = QString::number(a / One);
    if (grouping) {
        // Blanks are inserted from the right in steps of three. For example, "1234567" gets one at
        // 4 and then at 1, giving "1 234 567".
        for (int pos = whole.size() - 3; pos > 0; pos -= 3)
            whole.insert(pos, u' ');
    }
    QString s = whole;
    if (decimals > 0) {
        // This keeps the leading `decimals` of the four places. For example, 5600 / 100 = 56 gives
        // ",56".
        const unsigned long long f = (a % One) / static_cast<unsigned long long>(pow10i(Scale - decimals));
        s += u',' + QStringLiteral("%1").arg(f, decimals, 10, QLatin1Char('0'));
    }
    return neg ? u'-' + s : s;
}
