#pragma once

#include <QLabel>

// A label that acts as a link: plain text in the palette's link colour, in the
// font styles it is given (underlined by default), with a pointing-hand cursor.
// A left click emits clicked(); what the click opens is the owner's business.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    enum FontStyle {
        Underlined = 0x1,
        Bold = 0x2,
        Italic = 0x4,
    };
    Q_DECLARE_FLAGS(FontStyles, FontStyle)

    explicit LinkLabel(QWidget *parent = nullptr);
    explicit LinkLabel(const QString &text, FontStyles styles = Underlined, QWidget *parent = nullptr);

    FontStyles fontStyles() const { return m_styles; }
    // Sets underline, bold and italic of the label's font; a font set later
    // with setFont() replaces them.
    void setFontStyles(FontStyles styles);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyFontStyles();

    FontStyles m_styles = Underlined;
    bool m_pressed = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(LinkLabel::FontStyles)
