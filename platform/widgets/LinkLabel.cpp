/*
 * Gives a QLabel the look of a link and a click signal. The style flags are copied into the
 * label's font each time they are set. A left press followed by a left release inside the label
 * emits clicked().
 */
#include "platform/widgets/LinkLabel.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(QWidget *parent)
    : LinkLabel(QString(), Underlined, parent)
{
}

LinkLabel::LinkLabel(const QString &text, FontStyles styles, QWidget *parent)
    : QLabel(parent)
    , m_styles(styles)
{
    setTextFormat(Qt::PlainText); // a firm's name is shown as written, never as markup
    setText(text);
    setForegroundRole(QPalette::Link);
    setCursor(Qt::PointingHandCursor);
    applyFontStyles();
}

void LinkLabel::setFontStyles(FontStyles styles)
{
    m_styles = styles;
    applyFontStyles();
}

void LinkLabel::applyFontStyles()
{
    QFont f = font();
    f.setUnderline(m_styles.testFlag(Underlined));
    f.setBold(m_styles.testFlag(Bold));
    f.setItalic(m_styles.testFlag(Italic));
    setFont(f);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    // A press with any other button clears the flag, so only a left press can start a click.
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The decision is taken before the flag is reset. clicked() is emitted only after the base
    // class has handled the release.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}
