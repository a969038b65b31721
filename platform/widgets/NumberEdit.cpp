#include "platform/widgets/NumberEdit.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

// QLineEdit's own blank beside its text, on each side, and its cursor.
constexpr int TextMargin = 2;
constexpr int CursorWidth = 1;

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
    connect(this, &QLineEdit::editingFinished, this, &NumberEdit::showValue);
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
