#include "platform/widgets/MoneyEdit.h"

#include <QValidator>
#include <algorithm>
#include <optional>

namespace {

// A decimal(18,4) column holds at most 14 digits before the separator.
constexpr int MaxWholeDigits = 14;

bool isBlank(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Typed text split into its parts: "-1 234,5678" → negative, "1234", "5678".
struct TypedAmount
{
    bool negative = false;
    QString whole;
    QString fraction;
};

// Nothing when the text cannot be (the beginning of) an amount.
// Blanks may stand anywhere before the separator, none after it.
std::optional<TypedAmount> splitTyped(const QString &t)
{
    TypedAmount a;
    qsizetype i = 0;
    while (i < t.size() && isBlank(t[i]))
        ++i;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        a.negative = t[i] == u'-';
        ++i;
    }
    bool separator = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (isAsciiDigit(c))
            (separator ? a.fraction : a.whole) += c;
        else if ((c == u',' || c == u'.') && !separator)
            separator = true;
        else if (isBlank(c) && !separator)
            continue;
        else
            return std::nullopt;
    }
    while (a.whole.size() > 1 && a.whole.startsWith(u'0'))
        a.whole.remove(0, 1);
    if (a.whole.size() > MaxWholeDigits)
        return std::nullopt;
    return a;
}

// The amount rounded straight from its typed digits to `decimals` places,
// so that no intermediate rounding can move a tie.
Money typedValue(const TypedAmount &a, int decimals, Money::Rounding rounding)
{
    std::int64_t scaled = 0;
    for (QChar c : a.whole)
        scaled = scaled * 10 + (c.unicode() - '0');
    for (int d = 0; d < decimals; ++d)
        scaled = scaled * 10 + (d < a.fraction.size() ? a.fraction[d].unicode() - '0' : 0);

    // Compare the dropped digits with one half of the last kept place.
    const QString rest = a.fraction.mid(decimals);
    bool up = false;
    if (!rest.isEmpty() && rounding != Money::Rounding::TowardZero) {
        const int first = rest[0].unicode() - '0';
        const bool moreAfterFirst = std::any_of(rest.begin() + 1, rest.end(), [](QChar c) { return c != u'0'; });
        if (first > 5 || (first == 5 && moreAfterFirst))
            up = true;
        else if (first == 5)
            up = rounding == Money::Rounding::HalfAwayFromZero || scaled % 2 != 0;
    }
    if (up)
        ++scaled;
    return Money::fromScaled(a.negative ? -scaled : scaled, decimals);
}

class AmountValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // Every form on the way to a number is accepted, so that leaving the
        // field always ends the edit; such text reads as 0.
        return splitTyped(input) ? Acceptable : Invalid;
    }
};

} // namespace

MoneyEdit::MoneyEdit(QWidget *parent)
    : NumberEdit(parent)
{
    setValidator(new AmountValidator(this));
    showValue();
}

void MoneyEdit::setDecimals(int decimals)
{
    decimals = std::clamp(decimals, 0, Money::Scale);
    if (decimals == m_decimals)
        return;
    m_decimals = decimals;
    const Money before = m_value;
    m_value = m_value.round(m_decimals, m_rounding);
    showValue();
    if (m_value != before)
        emit valueChanged(m_value);
}

void MoneyEdit::setGrouping(bool grouping)
{
    m_grouping = grouping;
    showValue();
}

void MoneyEdit::setZeroDisplay(ZeroDisplay display)
{
    m_zeroDisplay = display;
    showValue();
}

void MoneyEdit::setValue(Money value)
{
    const Money rounded = value.round(m_decimals, m_rounding);
    if (rounded == m_value)
        return;
    m_value = rounded;
    showValue();
    emit valueChanged(m_value);
}

QString MoneyEdit::formattedValue() const
{
    if (m_value.isZero()) {
        switch (m_zeroDisplay) {
        case ZeroDisplay::Empty:
            return {};
        case ZeroDisplay::Digit:
            return QStringLiteral("0");
        case ZeroDisplay::Decimals:
            break;
        }
    }
    return m_value.toDisplayString(m_decimals, m_grouping);
}

void MoneyEdit::readText(const QString &text, bool byUser)
{
    // Only text set from code can fail (the validator stops the user's); it reads as 0.
    const auto typed = splitTyped(text);
    const Money v = typed ? typedValue(*typed, m_decimals, m_rounding) : Money();
    if (v == m_value)
        return;
    m_value = v;
    emit valueChanged(m_value);
    if (byUser)
        emit valueEdited(m_value);
}
