#include "platform/widgets/WholeNumberEdit.h"

#include <QValidator>
#include <algorithm>
#include <optional>

namespace {

// Up to 18 digits always fit a qint64.
constexpr int MaxDigits = 18;

// Nothing when the text cannot be (the beginning of) a whole number.
std::optional<qint64> readTyped(const QString &text, int maxDigits = MaxDigits)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    bool parenthesis = false;
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+' || t[0] == u'(')) {
        negative = t[0] != u'+';
        parenthesis = t[0] == u'(';
        ++i;
    }
    qint64 value = 0;
    int digits = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            if (digits > 0 || c != u'0')
                ++digits;
            if (digits > maxDigits)
                return std::nullopt;
            value = value * 10 + (c.unicode() - '0');
        } else if (c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F)) {
            continue;
        } else if (c == u')' && parenthesis && i == t.size() - 1) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    return negative ? -value : value;
}

class WholeNumberValidator : public QValidator
{
public:
    explicit WholeNumberValidator(const WholeNumberEdit *edit)
        : QValidator(const_cast<WholeNumberEdit *>(edit))
        , m_edit(edit)
    {
    }
    State validate(QString &input, int &) const override
    {
        // Every form on the way to a number is accepted, so that leaving the
        // field always ends the edit; such text reads as 0.
        return readTyped(input, m_edit->maxDigits()) ? Acceptable : Invalid;
    }

private:
    const WholeNumberEdit *m_edit;
};

} // namespace

WholeNumberEdit::WholeNumberEdit(QWidget *parent)
    : NumberEdit(parent)
    , m_maxDigits(MaxDigits)
{
    setValidator(new WholeNumberValidator(this));
    showValue();
}

void WholeNumberEdit::setMaxDigits(int digits)
{
    m_maxDigits = std::clamp(digits, 1, MaxDigits);
}

QString WholeNumberEdit::format(qint64 value)
{
    const bool negative = value < 0;
    const quint64 magnitude = negative ? 0ULL - static_cast<quint64>(value) : static_cast<quint64>(value);
    QString s = QString::number(magnitude);
    for (int pos = s.size() - 3; pos > 0; pos -= 3)
        s.insert(pos, u' ');
    return negative ? u'(' + s + u')' : s;
}

void WholeNumberEdit::setValue(qint64 value)
{
    if (value == m_value)
        return;
    m_value = value;
    showValue();
    emit valueChanged(m_value);
}

void WholeNumberEdit::readText(const QString &text, bool byUser)
{
    // Only text set from code can fail (the validator stops the user's); it reads as 0.
    const qint64 v = readTyped(text).value_or(0);
    if (v == m_value)
        return;
    m_value = v;
    emit valueChanged(m_value);
    if (byUser)
        emit valueEdited(m_value);
}
