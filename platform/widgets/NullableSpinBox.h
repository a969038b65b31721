#pragma once

#include <QAbstractSpinBox>
#include <optional>

// A whole-number spin box that may be left empty: an empty field holds no
// value. The range bounds only the arrows (buttons, keys, wheel); a typed
// number is taken as it is. Stepping from an empty field starts at the
// minimum. Only digits with an optional leading sign can be typed.
class NullableSpinBox : public QAbstractSpinBox
{
    Q_OBJECT
public:
    explicit NullableSpinBox(QWidget *parent = nullptr);

    std::optional<int> value() const { return m_value; }
    void setValue(std::optional<int> value);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // The bounds of stepping (0 to 99 by default); maximum below minimum is raised to it.
    void setRange(int minimum, int maximum);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Every change of the value, from code or from the user.
    void valueChanged(std::optional<int> value);

protected:
    StepEnabled stepEnabled() const override;

private:
    void readText(const QString &text);

    std::optional<int> m_value;
    int m_minimum = 0;
    int m_maximum = 99;
};
