// A QCoreApplication for the whole test run: the program folder and other
// application-wide values need one. Created only when no other test file
// of this executable has made one already.

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

class QtApplicationEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        static int argc = 1;
        static char name[] = "test_core";
        static char *argv[] = {name, nullptr};
        m_app = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_app;
};

const auto *const registered = testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace
