#include "core/UOknaAplikacja.h"
#include "core/UOknaKomunikaty.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// The program's own application object for the whole run.
class AplikacjaEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_app";
        static char *argv[] = {name, nullptr};
        m_app = std::make_unique<TAplikacja>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<TAplikacja> m_app;
};
const auto *const registered = testing::AddGlobalTestEnvironment(new AplikacjaEnvironment);

class Wybuchowy : public QObject
{
protected:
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
    QCoreApplication::postEvent(&obiekt, new QEvent(QEvent::User));
    bool dalej = false;
    QTimer::singleShot(0, [&] {
        dalej = true;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    TKomunikat::UstawOdpowiadacza({});
    EXPECT_TRUE(dalej);
    EXPECT_EQ(pokazane, QStringList(2, QStringLiteral("Wystąpił błąd podczas pobierania listy .")));
}

} // namespace
