/*
 * Builds a frameless, always-on-top start window: a framed column holding a banner, a bold line of
 * text and a note that shows for any text other than the start text. Pokaz sets the text and takes
 * the wait cursor once. On the window's first showing it places it over the active modal or active
 * window, or centres it on the primary screen. It then waits up to a second for the window to be
 * exposed and paints it at once. Ukryj hides the window and gives the cursor back, and the
 * destructor calls it. An application-wide event filter calls Ukryj when any other top-level
 * window, other than a tooltip or popup, is shown.
 */
#include "core/UOknoStartowe.h"
#include "core/UOknaObrazy.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace {
// The window's fixed width; the banner is 2 pixels narrower (567) to fit inside the frame's
// 1-pixel left and right margins.
constexpr int Szerokosc = 569;
}

TOknoStartowe::TOknoStartowe()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("OknoStartowe"));
    setWindowTitle(QStringLiteral("Trasomat 2018"));
    auto *ramka = new QFrame(this);
    ramka->setFrameShape(QFrame::Box);
    ramka->setFrameShadow(QFrame::Plain);
    ramka->setForegroundRole(QPalette::Mid);
    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(ramka);
    auto *wnetrze = new QVBoxLayout(ramka);
    // The 1-pixel margins keep the banner inside the frame's line; the 14 below leaves room under
    // the note.
    wnetrze->setContentsMargins(1, 1, 1, 14);
    wnetrze->setSpacing(14);
    auto *obraz = new QLabel(ramka);
    obraz->setPixmap(TOknaObrazy::Baner(Szerokosc - 2, 150));
    wnetrze->addWidget(obraz);
    m_tekst = new QLabel(ramka);
    m_tekst->setObjectName(QStringLiteral("LabelPraca"));
    m_tekst->setContentsMargins(24, 0, 24, 0);
    QFont pogrubiona = m_tekst->font();
    pogrubiona.setBold(true);
    // 1.15 times the default size, e.g. 10 pt becomes 11.5 pt.
    pogrubiona.setPointSizeF(pogrubiona.pointSizeF() * 1.15);
    m_tekst->setFont(pogrubiona);
    wnetrze->addWidget(m_tekst);
    m_uwaga = new QLabel(UwagaPracy, ramka);
    m_uwaga->setContentsMargins(24, 0, 24, 0);
    m_uwaga->setForegroundRole(QPalette::PlaceholderText);
    wnetrze->addWidget(m_uwaga);
    wnetrze->addStretch();
    setFixedWidth(Szerokosc);
    // Installed on the application, so the filter sees the Show event of every object in the
    // program, not only this window's children.
    qApp->installEventFilter(this);
}

TOknoStartowe::~TOknoStartowe()
{
    Ukryj();
}

void TOknoStartowe::Pokaz(const QString &ATekst)
{
    m_tekst->setText(ATekst);
    m_uwaga->setVisible(ATekst != TekstUruchamiania);
    // Override cursors stack and each set needs one restore, so m_kursor pushes the wait cursor at
    // most once however often Pokaz is called with new text.
    if (!m_kursor) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_kursor = true;
    }
    if (!isVisible()) {
        adjustSize();
        // Over the window the user works in (the login, which it covers
        // whole while its input waits), else in the middle of the screen.
        const QWidget *nad = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
        if (nad && nad->isVisible()) {
            // At least as tall as the covered window so it hides it whole, e.g. a sizeHint of 230
            // over a 400-pixel login gives 400; centred horizontally on it and aligned with its
            // top.
            resize(width(), std::max(sizeHint().height(), nad->height()));
            move(nad->geometry().center().x() - width() / 2, nad->geometry().top());
        } else if (const QScreen *ekran = QGuiApplication::primaryScreen()) {
            // Subtracting the rect's centre from the screen's centre puts the window's centre on
            // the screen's.
            move(ekran->availableGeometry().center() - rect().center());
        }
        show();
    }
    // Raised on every call, so a window shown in the meantime stays below it.
    raise();
    // Painted now: the work that follows keeps the event loop still. Until
    // the window system shows the window, only its own events are taken.
    const QDeadlineTimer limit(1000);
    // Ends when the window is exposed, has no handle, or 1000 ms have passed; the 5 ms sleep keeps
    // it from spinning. Excluding user input and socket notifiers leaves clicks and network-driven
    // slots waiting.
    while (windowHandle() && !windowHandle()->isExposed() && !limit.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
        QThread::msleep(5);
    }
    // repaint paints synchronously instead of scheduling a paint that a stopped event loop would
    // never deliver.
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

void TOknoStartowe::Ukryj()
{
    hide();
    // Restores only the cursor this window pushed, so calling Ukryj twice, or from the destructor
    // after an earlier Ukryj, pops nothing belonging to others.
    if (m_kursor) {
        QGuiApplication::restoreOverrideCursor();
        m_kursor = false;
    }
}

bool TOknoStartowe::eventFilter(QObject *AObiekt, QEvent *AZdarzenie)
{
    // The program's first window ends the start: this window gives way.
    if (AZdarzenie->type() == QEvent::Show && AObiekt != this && isVisible()) {
        auto *okno = qobject_cast<QWidget *>(AObiekt);
        // Tooltips and popups such as menus or combo lists are not program windows, so one
        // appearing over the start window leaves it up.
        if (okno && okno->isWindow() && okno->windowType() != Qt::ToolTip && okno->windowType() != Qt::Popup)
            Ukryj();
    }
    // The base result is returned, so the event still reaches its target unchanged.
    return QWidget::eventFilter(AObiekt, AZdarzenie);
}
