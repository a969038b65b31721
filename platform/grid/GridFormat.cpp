/*
 * Turns Money and double values into the grid's texts: amounts, plain numbers, display formats of
 * up to three sections and printf-like total formats. Each formatting path first rounds the value
 * into a Digits record of unsigned whole and fraction digit strings, then lays them out with ','
 * as the decimal point and a space between thousands. Display formats are split and parsed once
 * per thread and cached; printf-like formats are scanned for their first conversion on each call,
 * and both fall back to the empty-format text when the format gives nothing usable.
 */
#include "platform/grid/GridFormat.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace GridFormat {

namespace {

// The absolute value rounded to `decimals` places, as digit strings.
struct Digits
{
    bool negative = false;
    QString whole;
    QString fraction; // exactly `decimals` digits
    bool isZero() const
    {
        for (QChar c : whole + fraction)
            if (c != u'0')
                return false;
        return true;
    }
};

Digits digitsOf(Money value, int decimals)
{
    // Whole numbers: an amount has four decimals, and the digits past them are zeros.
    const std::int64_t raw = value.round(decimals).raw();
    // Negating in unsigned arithmetic keeps the most negative raw value from overflowing.
    const unsigned long long a = raw < 0 ? 0ULL - static_cast<unsigned long long>(raw)
                                         : static_cast<unsigned long long>(raw);
    Digits d;
    d.negative = raw < 0;
    d.whole = QString::number(a / Money::One);
    d.fraction.resize(decimals, u'0');
    unsigned long long fraction = a % Money::One;
    // The remainder's last digit belongs at the scale's last place, so the loop walks the places
    // backwards, dividing by ten each step, and keeps only places below the requested decimals;
    // places past the scale stay '0'.
    for (int i = std::min(decimals, Money::Scale) - 1, p = Money::Scale - 1; p >= 0; --p, fraction /= 10)
        if (p <= i)
            d.fraction[p] = QChar(u'0' + int(fraction % 10));
    return d;
}

Digits digitsOf(double value, int decimals)
{
    const QString plain = QString::number(std::abs(value), 'f', decimals);
    Digits d;
    const qsizetype point = plain.indexOf(u'.');
    d.whole = point < 0 ? plain : plain.left(point);
    d.fraction = point < 0 ? QString() : plain.mid(point + 1);
    // Sign only when a nonzero digit survives rounding: -0.001 to two places gives 0,00, not
    // -0,00.
    d.negative = value < 0 && !d.isZero();
    return d;
}

QString grouped(QString whole)
{
    // Inserts from the right: "1234567" gets a space at 4, then at 1, giving "1 234 567".
    for (qsizetype pos = whole.size() - 3; pos > 0; pos -= 3)
        whole.insert(pos, u' ');
    return whole;
}

// One section of a display format.
struct Section
{
    QString prefix, suffix;
    bool hasDigits = false;
    bool grouping = false;
    int minWhole = 0;   // '0' before the point
    int minFraction = 0; // '0' after the point
    int maxFraction = 0; // '0' and '#' after the point
};

QStringList splitSections(const QString &format)
{
    QStringList parts;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            parts << current;
            current.clear();
            continue;
        }
        // Quote marks are kept in the part, so parseSection() still treats the quoted text as
        // literal.
        current += c;
    }
    parts << current;
    return parts;
}

Section parseSection(const QString &text)
{
    Section s;
    bool point = false;
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (s.hasDigits ? s.suffix : s.prefix) += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        switch (c.unicode()) {
        case '0':
            s.hasDigits = true;
            if (point) {
                ++s.minFraction;
                ++s.maxFraction;
            } else {
                ++s.minWhole;
            }
            break;
        case '#':
            s.hasDigits = true;
            if (point)
                ++s.maxFraction;
            break;
        case '.':
            s.hasDigits = true;
            point = true;
            break;
        case ',':
            s.hasDigits = true;
            if (!point)
                s.grouping = true;
            break;
        // Any other character, like quoted text, goes to the prefix until the first digit
        // character and to the suffix from then on; in "(,0)" the '(' is the prefix and ')' the
        // suffix.
        default:
            (s.hasDigits ? s.suffix : s.prefix) += c;
        }
    }
    return s;
}

QString applySection(const Section &s, const Digits &d, bool withSign)
{
    if (!s.hasDigits)
        return s.prefix + s.suffix;
    QString whole = d.whole;
    // With no '0' before the point a zero whole part disappears: "#.##" shows 0.5 as ",5".
    if (whole == u"0" && s.minWhole == 0)
        whole.clear();
    if (whole.size() < s.minWhole)
        whole = QString(s.minWhole - whole.size(), u'0') + whole;
    if (s.grouping)
        whole = grouped(whole);
    QString fraction = d.fraction;
    // The fraction arrives with maxFraction digits and loses trailing zeros down to minFraction:
    // "0.0#" shows 1.5 as "1,5" and 1.25 as "1,25".
    while (fraction.size() > s.minFraction && fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = s.prefix + whole;
    if (!fraction.isEmpty())
        text += u',' + fraction;
    text += s.suffix;
    return withSign && d.negative ? u'-' + text : text;
}

// A display format taken apart once: cells of a column share theirs.
struct ParsedFormat
{
    Section sections[3];
    int count = 0; // sections given, empty ones included
    bool given[3] = {};
};

const ParsedFormat &parsedFormat(const QString &format)
{
    thread_local QHash<QString, ParsedFormat> known;
    if (const auto it = known.constFind(format); it != known.cend())
        return *it;
    // Clearing bounds the cache, so a returned reference is only to be used before the next call
    // on the same thread.
    if (known.size() > 64)
        known.clear();
    ParsedFormat f;
    const QStringList parts = splitSections(format);
    f.count = int(std::min<qsizetype>(parts.size(), 3));
    for (int i = 0; i < f.count; ++i) {
        f.sections[i] = parseSection(parts[i]);
        f.given[i] = !parts[i].isEmpty();
    }
    return *known.insert(format, f);
}

template <typename T>
QString numberImpl(T value, const QString &format)
{
    const ParsedFormat &f = parsedFormat(format);
    const Section *s = &f.sections[0];
    Digits d = digitsOf(value, s->maxFraction);
    // A negative value uses the second section, rounded to that section's places and without a
    // minus sign, so the section's own text marks it: ",0;(,0)" formats -1234 as "(1 234)". If it
    // rounds to zero there, the zero and first-section rules below apply instead.
    if (d.negative && f.count > 1 && f.given[1]) {
        const Section &negative = f.sections[1];
        const Digits dn = digitsOf(value, negative.maxFraction);
        if (dn.negative)
            return applySection(negative, dn, false);
    }
    // Zero after rounding to the first section's places takes the third section, never signed.
    if (d.isZero() && f.count > 2 && f.given[2]) {
        s = &f.sections[2];
        d = digitsOf(value, s->maxFraction);
        d.negative = false;
    }
    return applySection(*s, d, true);
}

// One printf conversion found in a format.
struct Conversion
{
    qsizetype start = -1, end = -1; // [start, end) of "%…x" in the format
    bool leftAlign = false;
    int width = 0;
    int precision = -1;
    char type = 0;
};

Conversion findConversion(const QString &format)
{
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            ++i;
            continue;
        }
        Conversion c;
        c.start = i++;
        while (i < format.size() && format[i] == u'-') {
            c.leftAlign = true;
            ++i;
        }
        while (i < format.size() && format[i].isDigit())
            c.width = c.width * 10 + format[i++].digitValue();
        if (i < format.size() && format[i] == u'.') {
            c.precision = 0;
            ++i;
            while (i < format.size() && format[i].isDigit())
                c.precision = c.precision * 10 + format[i++].digitValue();
        }
        if (i < format.size() && (format[i] == u'd' || format[i] == u'f')) {
            c.type = char(format[i].unicode());
            c.end = i + 1;
            return c;
        }
        // The first '%' that is not "%%" decides: if it is not a complete d or f conversion the
        // whole format is rejected, so "%s %d" gives no conversion.
        return {};
    }
    return {};
}

template <typename T>
QString printfImpl(T value, const QString &format)
{
    const Conversion c = findConversion(format);
    if (!c.type)
        return QString();
    // %d rounds to whole numbers; %f without a precision keeps two places.
    const int decimals = c.type == 'd' ? 0 : (c.precision < 0 ? 2 : c.precision);
    const Digits d = digitsOf(value, decimals);
    // Thousands apart, as the cells and the program's amounts show them.
    QString text = (d.negative ? QStringLiteral("-") : QString()) + grouped(d.whole);
    if (decimals > 0)
        text += u',' + d.fraction;
    // Padding never cuts: "%12f" of 1234.5 gives "1 234,50" padded on the left to 12 characters.
    text = c.leftAlign ? text.leftJustified(c.width) : text.rightJustified(c.width);
    QString before = format.left(c.start), after = format.mid(c.end);
    before.replace(QStringLiteral("%%"), QStringLiteral("%"));
    after.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return before + text + after;
}

} // namespace

QString number(Money value, const QString &format)
{
    return format.isEmpty() ? amount(value) : numberImpl(value, format);
}

QString number(double value, const QString &format)
{
    return format.isEmpty() ? plain(value) : numberImpl(value, format);
}

QString printfLike(Money value, const QString &format)
{
    const QString text = printfImpl(value, format);
    // A null result means the format had no usable conversion.
    return text.isNull() ? amount(value) : text;
}

QString printfLike(double value, const QString &format)
{
    const QString text = printfImpl(value, format);
    return text.isNull() ? plain(value) : text;
}

QString amount(Money value)
{
    return value.toDisplayString(2, true);
}

QString plain(double value)
{
    // The shortest digits that read back as the same double, with ',' for the decimal point: 0.1
    // shows as "0,1".
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    text.replace(u'.', u',');
    return text;
}

} // namespace GridFormat
