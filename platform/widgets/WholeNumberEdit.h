#pragma once

#include "platform/widgets/NumberEdit.h"

// A whole-number field shown with blanks between thousands and negative
// numbers in parentheses: 1234567 → "1 234 567", -1234 → "(1 234)".
//
// - The user may type digits with blanks, a leading sign, or the number in
//   parentheses (so that a shown negative number stays editable); anything
//   else is refused. Text that is not yet a number ("", "-", "(") reads as 0,
//   and so does text set from code (setText, clear) that is no number.
// - Setting the value already held does nothing at all.
// - valueChanged() follows every change of the value, from code or from the
//   user; valueEdited() only the user's.
class WholeNumberEdit : public NumberEdit
{
    Q_OBJECT
public:
    explicit WholeNumberEdit(QWidget *parent = nullptr);

    qint64 value() const { return m_value; }
    void setValue(qint64 value);

    // The most digits the user may type (18 by default, the most a qint64
    // always holds); a longer number is refused as it is typed or pasted.
    void setMaxDigits(int digits);
    int maxDigits() const { return m_maxDigits; }

    // The display form of a number: "1 234", "(1 234)", "0".
    static QString format(qint64 value);

signals:
    void valueChanged(qint64 value);
    void valueEdited(qint64 value);

protected:
    QString formattedValue() const override { return format(m_value); }
    void readText(const QString &text, bool byUser) override;

private:
    qint64 m_value = 0;
    int m_maxDigits;
};
