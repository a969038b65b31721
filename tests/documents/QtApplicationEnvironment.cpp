// A QCoreApplication for the whole test run: the program folder (the sql/
// scripts of the schema upgrade) needs one. Created only when no other test
// file of this executable has made one already.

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
        static char name[] = "test_documents";
        static char *argv[] = {name, nullptr};
        m_app = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_app;
};

const auto *const registered = testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace
