#pragma once

#include "platform/money/Money.h"
#include "platform/widgets/NumberEdit.h"

// An amount field that holds exactly what it shows: a value with a fixed
// number of decimals, Polish comma, blanks between thousands ("-1 234,56").
//
// - setValue() rounds to the decimals (with rounding(), ties to even unless
//   set otherwise) and shows the result; setting the value already held does
//   nothing at all.
// - Typed text is re-read on every change and rounded the same way, so
//   "1234,565" in a two-decimal field holds 1234,56 at once; when editing
//   ends the text is rewritten in the display format.
// - The user may type digits, one comma or dot, a leading sign and blanks
//   in the whole part; anything else is refused. Text that is not yet a
//   number ("", "-", ",") reads as 0.
// - Text set from code (setText, clear) is read the same way; text that is
//   no amount reads as 0.
// - valueChanged() follows every change of the value, from code or from the
//   user; valueEdited() only the user's.
class MoneyEdit : public NumberEdit
{
    Q_OBJECT
public:
    // How a zero value shows.
    enum class ZeroDisplay {
        Decimals, // "0,00": like every other value (the default)
        Empty,    // an empty field
        Digit,    // "0"
    };

    explicit MoneyEdit(QWidget *parent = nullptr);

    int decimals() const { return m_decimals; }
    // 0 to 4 (2 by default). The held value is rounded to the new count.
    void setDecimals(int decimals);
    bool grouping() const { return m_grouping; }
    void setGrouping(bool grouping);
    ZeroDisplay zeroDisplay() const { return m_zeroDisplay; }
    void setZeroDisplay(ZeroDisplay display);
    Money::Rounding rounding() const { return m_rounding; }
    // How later values are rounded to the decimals; the held value stays.
    void setRounding(Money::Rounding rounding) { m_rounding = rounding; }

    Money value() const { return m_value; }
    void setValue(Money value);

signals:
    void valueChanged(Money value);
    void valueEdited(Money value);

protected:
    QString formattedValue() const override;
    void readText(const QString &text, bool byUser) override;

private:
    Money m_value;
    int m_decimals = 2;
    bool m_grouping = true;
    ZeroDisplay m_zeroDisplay = ZeroDisplay::Decimals;
    Money::Rounding m_rounding = Money::Rounding::HalfEven;
};
