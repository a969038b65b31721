// A QApplication for the whole test run: the grid is a widget. Widget tests
// run on the offscreen platform (ctest sets QT_QPA_PLATFORM; set here too for
// a run of the executable by hand).

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

class GuiApplicationEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_platform_gui";
        static char *argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};

const auto *const registered = testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

} // namespace
