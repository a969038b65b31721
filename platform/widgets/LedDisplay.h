#pragma once

#include <QFrame>

// A text shown as on a dot-matrix LED panel: every character a 5 × 7 cell of
// dots, lit dots bright and the others dim, on a dark sunken panel. The dots
// take the panel's height and shrink when the text would not fit its width.
// Letters show in capitals; digits and the signs ! . , - : / % ( ) ? have their
// own cells; any other character shows as a blank cell.
class LedDisplay : public QFrame
{
    Q_OBJECT
public:
    explicit LedDisplay(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
