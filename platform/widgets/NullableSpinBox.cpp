/*
 * Keeps an optional int in step with the embedded line edit. Each text change is classified and
 * read into the value, and setValue writes the text back; valueChanged is emitted only on a real
 * change. The same classifier drives validate() and fixup(), and stepping is clamped to the range.
 */
#include "platform/widgets/NullableSpinBox.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>

namespace {

enum class Reading { Number, Empty, Partial, Invalid };

// "" → Empty, "-" → Partial, "-12" → Number (into `value`), "1x" → Invalid.
Reading classify(const QString &text, int *value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Reading::Empty;
    if (t == u"-" || t == u"+")
        return Reading::Partial;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const bool sign = i == 0 && (t[i] == u'-' || t[i] == u'+');
        if (!sign && !(t[i] >= u'0' && t[i] <= u'9'))
            return Reading::Invalid;
    }
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        return Reading::Invalid; // beyond the range of int
    if (value)
        *value = v;
    return Reading::Number;
}

} // namespace

NullableSpinBox::NullableSpinBox(QWidget *parent)
    : QAbstractSpinBox(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Both typed text and the text written by setValue pass through readText. Its comparison stops
    // setValue's own write-back from emitting a second time.
    connect(lineEdit(), &QLineEdit::textChanged, this, &NullableSpinBox::readText);
}

void NullableSpinBox::setValue(std::optional<int> value)
{
    if (value == m_value)
        return;
    m_value = value;
    lineEdit()->setText(value ? QString::number(*value) : QString());
    emit valueChanged(m_value);
}

void NullableSpinBox::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    updateGeometry();
}

void NullableSpinBox::stepBy(int steps)
{
    // An empty field starts at the minimum, whichever way the step goes.
    if (!m_value) {
        setValue(m_minimum);
    } else {
        // Widened to 64 bits so that a value near the int limit cannot overflow before the clamp.
        // A typed value outside the range is pulled back into it by the first step.
        const qint64 next = static_cast<qint64>(*m_value) + steps;
        setValue(static_cast<int>(std::clamp<qint64>(next, m_minimum, m_maximum)));
    }
    selectAll();
}

QAbstractSpinBox::StepEnabled NullableSpinBox::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    // With no value, both arrows are enabled, because either one fills in the minimum.
    if (!m_value)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (*m_value < m_maximum)
        enabled |= StepUpEnabled;
    if (*m_value > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State NullableSpinBox::validate(QString &input, int &) const
{
    switch (classify(input, nullptr)) {
    case Reading::Number:
    case Reading::Empty:
        return QValidator::Acceptable;
    case Reading::Partial:
        return QValidator::Intermediate;
    case Reading::Invalid:
        break;
    }
    return QValidator::Invalid;
}

void NullableSpinBox::fixup(QString &input) const
{
    // A lone sign is cleared, so the field ends up empty and reads as no value.
    if (classify(input, nullptr) == Reading::Partial)
        input.clear();
}

void NullableSpinBox::readText(const QString &text)
{
    int v = 0;
    std::optional<int> read;
    switch (classify(text, &v)) {
    case Reading::Number:
        read = v;
        break;
    case Reading::Empty:
    case Reading::Partial:
        break;
    case Reading::Invalid:
        return; // the validator lets no such text in
    }
    if (read == m_value)
        return;
    m_value = read;
    emit valueChanged(m_value);
}

QSize NullableSpinBox::sizeHint() const
{
    ensurePolished();
    const QFontMetrics fm = fontMetrics();
    const int textWidth = std::max(fm.horizontalAdvance(QString::number(m_minimum)),
                                   fm.horizontalAdvance(QString::number(m_maximum)))
                          + fm.horizontalAdvance(u' ') + 2; // room for the cursor
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize contents(textWidth, lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, contents, this);
}

QSize NullableSpinBox::minimumSizeHint() const
{
    return sizeHint();
}
