// A QGuiApplication for the whole test run: the program folder (the sql/
// scripts of the schema upgrade) needs one, and the reports measure and paint
// text (on the offscreen platform unless QT_QPA_PLATFORM says otherwise).
// Created only when no other test file of this executable has made one already.

#include <QGuiApplication>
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
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_documents";
        static char *argv[] = {name, nullptr};
        m_app = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QGuiApplication> m_app;
};

const auto *const registered = testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace
