#include "platform/widgets/NumberEdit.h"

#include <QKeyEvent>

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
