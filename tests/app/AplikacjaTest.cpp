/*
 * Checks that an exception thrown from an event handler is shown as an error message through
 * TKomunikat's responder when it reaches the event loop, and that the loop goes on to later
 * events.
 */
#include "core/UOknaAplikacja.h"
#include "core/UOknaKomunikaty.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

// The run's application object is the program's own, TAplikacja (see tests/CMakeLists.txt).

namespace {

class Wybuchowy : public QObject
{
protected:
    // Throws on every QEvent::User event, so each one posted here sends the exception out into the
    // event loop.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("Wystąpił błąd podczas pobierania listy .");
        return QObject::event(e);
    }
};

TEST(Aplikacja, AnExceptionReachingTheEventLoopIsShownAndTheProgramGoesOn)
{
    QStringList pokazane;
    TKomunikat::UstawOdpowiadacza([&](TKomunikat::Rodzaj r, const QString &, const QString &tekst) {
        EXPECT_EQ(r, TKomunikat::Rodzaj::Blad);
        pokazane << tekst;
        return true;
    });
    Wybuchowy obiekt;
    QCoreApplication::postEvent(&obiekt, new QEvent(QEvent::User));
    // The second event reaches the handler only if the loop outlived the first throw, so two
    // messages show that the loop went on.
    QCoreApplication::postEvent(&obiekt, new QEvent(QEvent::User));
    bool dalej = false;
    // This runs only while the loop still works after the throws; quit() then returns from exec().
    QTimer::singleShot(0, [&] {
        dalej = true;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    // The responder is cleared before the checks, so later code no longer writes into this test's
    // local list.
    TKomunikat::UstawOdpowiadacza({});
    EXPECT_TRUE(dalej);
    EXPECT_EQ(pokazane, QStringList(2, QStringLiteral("Wystąpił błąd podczas pobierania listy .")));
}

} // namespace
