/*
 * Draws text as a dot matrix in which each character maps to seven row bitmasks. Painting walks
 * the dot columns across the contents rect and lights each dot whose bit is set in its character's
 * mask. setText only stores the text and schedules a repaint, and the dot pitch is worked out
 * again on every paint.
 */
#include "platform/widgets/LedDisplay.h"

#include <QPainter>
#include <array>
#include <cmath>

namespace {

using Glyph = std::array<quint8, 7>; // seven rows, bit 4 the leftmost dot

constexpr int CellDots = 5;
constexpr int RowDots = 7;
constexpr int CellPitch = CellDots + 1; // a dark column between characters
constexpr int HintCharacters = 20;

const QColor Background(16, 16, 16);
const QColor LitDot(80, 255, 96);
const QColor DimDot(26, 58, 30);

// Upper-cases the character first, so small letters share the capitals' cells. Anything not listed
// gets a value-initialised glyph with no bits set, which draws as a blank cell of dim dots.
Glyph glyphOf(QChar c)
{
    switch (c.toUpper().unicode()) {
    case 'A': return {0b01110, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001};
    case 'B': return {0b11110, 0b10001, 0b10001, 0b11110, 0b10001, 0b10001, 0b11110};
    case 'C': return {0b01110, 0b10001, 0b10000, 0b10000, 0b10000, 0b10001, 0b01110};
    case 'D': return {0b11100, 0b10010, 0b10001, 0b10001, 0b10001, 0b10010, 0b11100};
    case 'E': return {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b11111};
    case 'F': return {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b10000};
    case 'G': return {0b01110, 0b10001, 0b10000, 0b10111, 0b10001, 0b10001, 0b01111};
    case 'H': return {0b10001, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001};
    case 'I': return {0b01110, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110};
    case 'J': return {0b00111, 0b00010, 0b00010, 0b00010, 0b00010, 0b10010, 0b01100};
    case 'K': return {0b10001, 0b10010, 0b10100, 0b11000, 0b10100, 0b10010, 0b10001};
    case 'L': return {0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b11111};
    case 'M': return {0b10001, 0b11011, 0b10101, 0b10101, 0b10001, 0b10001, 0b10001};
    case 'N': return {0b10001, 0b10001, 0b11001, 0b10101, 0b10011, 0b10001, 0b10001};
    case 'O': return {0b01110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110};
    case 'P': return {0b11110, 0b10001, 0b10001, 0b11110, 0b10000, 0b10000, 0b10000};
    case 'Q': return {0b01110, 0b10001, 0b10001, 0b10001, 0b10101, 0b10010, 0b01101};
    case 'R': return {0b11110, 0b10001, 0b10001, 0b11110, 0b10100, 0b10010, 0b10001};
    case 'S': return {0b01111, 0b10000, 0b10000, 0b01110, 0b00001, 0b00001, 0b11110};
    case 'T': return {0b11111, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100};
    case 'U': return {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110};
    case 'V': return {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01010, 0b00100};
    case 'W': return {0b10001, 0b10001, 0b10001, 0b10101, 0b10101, 0b10101, 0b01010};
    case 'X': return {0b10001, 0b10001, 0b01010, 0b00100, 0b01010, 0b10001, 0b10001};
    case 'Y': return {0b10001, 0b10001, 0b10001, 0b01010, 0b00100, 0b00100, 0b00100};
    case 'Z': return {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b10000, 0b11111};
    case '0': return {0b01110, 0b10001, 0b10011, 0b10101, 0b11001, 0b10001, 0b01110};
    case '1': return {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110};
    case '2': return {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111};
    case '3': return {0b11111, 0b00010, 0b00100, 0b00010, 0b00001, 0b10001, 0b01110};
    case '4': return {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010};
    case '5': return {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110};
    case '6': return {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110};
    case '7': return {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000};
    case '8': return {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110};
    case '9': return {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100};
    case '!': return {0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b00000, 0b00100};
    case '.': return {0b00000, 0b00000, 0b00000, 0b00000, 0b00000, 0b01100, 0b01100};
    case ',': return {0b00000, 0b00000, 0b00000, 0b00000, 0b01100, 0b00100, 0b01000};
    case '-': return {0b00000, 0b00000, 0b00000, 0b11111, 0b00000, 0b00000, 0b00000};
    case ':': return {0b00000, 0b01100, 0b01100, 0b00000, 0b01100, 0b01100, 0b00000};
    case '/': return {0b00000, 0b00001, 0b00010, 0b00100, 0b01000, 0b10000, 0b00000};
    case '%': return {0b11000, 0b11001, 0b00010, 0b00100, 0b01000, 0b10011, 0b00011};
    case '(': return {0b00010, 0b00100, 0b01000, 0b01000, 0b01000, 0b00100, 0b00010};
    case ')': return {0b01000, 0b00100, 0b00010, 0b00010, 0b00010, 0b00100, 0b01000};
    case '?': return {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b00000, 0b00100};
    default: return {};
    }
}

} // namespace

LedDisplay::LedDisplay(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void LedDisplay::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

QSize LedDisplay::sizeHint() const
{
    // At a three-pixel pitch, 20 characters give 20 × 6 - 1 = 119 text columns plus two margin
    // columns, which is 363 pixels. Nine rows give 27 pixels. The frame is added on both sides.
    constexpr int pitch = 3;
    const int frame = 2 * frameWidth();
    return {(HintCharacters * CellPitch + 1) * pitch + frame, (RowDots + 2) * pitch + frame};
}

void LedDisplay::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event); // the sunken frame
    const QRectF area = contentsRect();
    QPainter p(this);
    p.fillRect(area, Background);
    if (area.isEmpty())
        return;

    // One dot of margin all round; the text's columns end without a gap.
    const int textColumns = std::max<int>(1, m_text.size() * CellPitch - 1);
    // The pitch is the largest that fits both ways. With 3 characters there are 17 text columns,
    // so a 190 × 54 area gives min(54 / 9, 190 / 19) = 6. Empty text still counts as one column.
    const qreal pitch = std::min(area.height() / (RowDots + 2), area.width() / (textColumns + 2));
    // Below one pixel per dot, only the background is drawn.
    if (pitch < 1)
        return;
    // Dots fill the whole width, not only the text. With pitch 6 and width 190, floor(31.67) - 2 =
    // 29 columns, so the 12 columns after the 17 text columns stay dim.
    const int columns = static_cast<int>(std::floor(area.width() / pitch)) - 2;
    const qreal left = area.left() + pitch;
    // Rows are centred vertically. The text starts one pitch from the left, so spare width
    // collects on the right.
    const qreal top = area.top() + (area.height() - RowDots * pitch) / 2;
    // Each dot takes 78% of its pitch, but never less than one pixel, and the inset centres it in
    // its cell. For pitch 6 the diameter is 4.68 and the inset is 0.66.
    const qreal diameter = std::max<qreal>(1, pitch * 0.78);
    const qreal inset = (pitch - diameter) / 2;

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int column = 0; column < columns; ++column) {
        // Column 13 is character 2, dot 1. Dot 5 of each cell is the spacing column and gets an
        // empty glyph, as do the columns past the text.
        const int character = column / CellPitch;
        const int dot = column % CellPitch;
        const Glyph glyph = (character < m_text.size() && dot < CellDots) ? glyphOf(m_text[character]) : Glyph{};
        for (int row = 0; row < RowDots; ++row) {
            // Dot 0 reads bit 4, the leftmost, and dot 4 reads bit 0.
            const bool lit = (glyph[row] >> (CellDots - 1 - dot)) & 1;
            p.setBrush(lit ? LitDot : DimDot);
            p.drawEllipse(QRectF(left + column * pitch + inset, top + row * pitch + inset, diameter, diameter));
        }
    }
}
