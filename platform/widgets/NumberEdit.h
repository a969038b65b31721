#pragma once

#include <QLineEdit>

// Common ground of the amount and whole-number edits: right-aligned text that
// is rewritten in the edit's display format when editing ends (Enter or focus
// out), and the key signals the dialogs react to.
//
// A subclass holds its value itself. The base hands it every text that it did
// not write itself: the user's changes (typing, pasting, cutting, undo) and
// text set from outside (setText, clear); the subclass reads its value from
// it. formattedValue() tells the base what the value looks like.
//
// The field can show that its value is out of the range its owner takes: it
// is then framed in a red that reads on light and dark looks alike, and the
// text stays as the user typed it also when editing ends (the display format
// of such a value may be wider than the field). Its text changes only with
// its value when it is back in range, so as not to move text being typed.
class NumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumberEdit(QWidget *parent = nullptr);

    bool outOfRange() const { return m_outOfRange; }
    void setOutOfRange(bool outOfRange);

    // The widest text the field must show whole, such as its largest value
    // in the display format ("(99 999 999)"): the field asks for at least
    // that width, in the style and font in force. Empty (the default): the
    // width of a line edit.
    void setWidestText(const QString &text);
    QString widestText() const { return m_widestText; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Any key pressed or released while the edit has the focus, after the
    // edit has handled it (the text already holds a typed character).
    void keyPressed(int key);
    void keyReleased(int key);

protected:
    // The text that shows the held value in the display format.
    virtual QString formattedValue() const = 0;
    // The text changed; byUser tells the user's changes from the program's.
    virtual void readText(const QString &text, bool byUser) = 0;

    // Shows the held value in the display format.
    void showValue();

    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The width that shows m_widestText whole, frame and margins included.
    int widestTextWidth() const;

    QString m_widestText;
    QString m_lastRead; // the text last read or written, to tell new text from it
    bool m_outOfRange = false;
};
