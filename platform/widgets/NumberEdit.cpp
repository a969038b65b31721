#include "platform/widgets/NumberEdit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

// QLineEdit's own blank beside its text, on each side, and its cursor.
constexpr int TextMargin = 2;
constexpr int CursorWidth = 1;
// The width of the frame of a value out of range.
constexpr int OutOfRangeFrame = 2;

// The colour of that frame: a red that stands out on the field's background.
QColor outOfRangeColor(const QPalette &palette)
{
    return palette.color(QPalette::Base).lightness() < 128 ? QColor(255, 84, 84) : QColor(208, 0, 0);
}

} // namespace

NumberEdit::NumberEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The user's changes come as textEdited first, then as textChanged.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_lastRead = text;
        readText(text, true);
    });
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text == m_lastRead)
            return;
        m_lastRead = text;
        readText(text, false);
    });
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (!m_outOfRange)
            showValue();
    });
}

void NumberEdit::setWidestText(const QString &text)
{
    if (text == m_widestText)
        return;
    m_widestText = text;
    updateGeometry();
}

int NumberEdit::widestTextWidth() const
{
    if (m_widestText.isEmpty())
        return 0;
    ensurePolished();
    const QFontMetrics fm(font());
    const QMargins tm = textMargins();
    const QMargins cm = contentsMargins();
    const int w = fm.horizontalAdvance(m_widestText) + 2 * TextMargin + CursorWidth + tm.left() + tm.right() +
                  cm.left() + cm.right();
    const int h = fm.height() + tm.top() + tm.bottom() + cm.top() + cm.bottom();
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, h), this).width();
}

QSize NumberEdit::sizeHint() const
{
    QSize s = QLineEdit::sizeHint();
    s.setWidth(std::max(s.width(), widestTextWidth()));
    return s;
}

QSize NumberEdit::minimumSizeHint() const
{
    QSize s = QLineEdit::minimumSizeHint();
    s.setWidth(std::max(s.width(), widestTextWidth()));
    return s;
}

void NumberEdit::showValue()
{
    const QString shown = formattedValue();
    m_lastRead = shown;
    if (text() != shown)
        setText(shown);
}

void NumberEdit::keyPressEvent(QKeyEvent *event)
{
    QLineEdit::keyPressEvent(event);
    emit keyPressed(event->key());
}

void NumberEdit::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    emit keyReleased(event->key());
}

void NumberEdit::setOutOfRange(bool outOfRange)
{
    if (outOfRange == m_outOfRange)
        return;
    m_outOfRange = outOfRange;
    update();
}

void NumberEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!m_outOfRange)
        return;
    // Over the style's own frame, so that the field keeps its size and text.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(outOfRangeColor(palette()), OutOfRangeFrame));
    p.setBrush(Qt::NoBrush);
    const qreal half = OutOfRangeFrame / 2.0;
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 2, 2);
}
