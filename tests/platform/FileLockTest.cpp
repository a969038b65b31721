#include "platform/fs/FileLock.h"
#include "tests/fixtures/ChildLimits.h"
#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using files::Clock;

// The entries of a folder of /proc/self: "task" counts the process's
// threads, "fd" its open descriptors (the one reading it among them).
int entriesOf(const char *folder)
{
    return static_cast<int>(QDir(QString::fromLatin1(folder))
                                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                                .size());
}

// A file of the test's own, held under `operation` through a descriptor of
// its own: the lock of another open file, as another process would hold it.
struct HeldFile
{
    QString path;
    int holder = -1;

    explicit HeldFile(int operation)
    {
        path = trs::test::newTempDir(QStringLiteral("lock")) + QStringLiteral("/a.ini");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            ADD_FAILURE() << "cannot make " << path.toStdString();
        holder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (holder < 0 || ::flock(holder, operation) != 0)
            ADD_FAILURE() << "cannot hold " << path.toStdString();
    }
    ~HeldFile()
    {
        if (holder >= 0)
            ::close(holder);
    }
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    // A new descriptor of the file: a new open file.
    int open() const { return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC); }
};

// Until the process has `threads` threads again, 60 s at most.
bool threadsBackTo(int threads)
{
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
    while (entriesOf("/proc/self/task") != threads && Clock::now() < limit)
        ::poll(nullptr, 0, 1);
    return entriesOf("/proc/self/task") == threads;
}

// Waits given up again and again on a file that stays held leave one thread
// and one descriptor for each kind of lock, not one at each wait: a later
// wait waits with the thread still blocked. A child made by fork() meanwhile
// waits for itself. That thread ends once the file is let go, and the lock
// can be had at once then.
TEST(FileLock, WaitsGivenUpOnAHeldFileLeaveOneThreadForEachKindOfLock)
{
    HeldFile file(LOCK_EX);
    const int threads = entriesOf("/proc/self/task");
    const int descriptors = entriesOf("/proc/self/fd");
    for (const int operation : {LOCK_EX, LOCK_SH}) {
        for (int wait = 0; wait < 3; ++wait) {
            SCOPED_TRACE((operation == LOCK_EX ? "exclusive, wait " : "shared, wait ") + std::to_string(wait + 1));
            const int fd = file.open();
            ASSERT_GE(fd, 0);
            if (wait == 0 && operation == LOCK_EX) {
                EXPECT_FALSE(files::heldSinceAWaitGivenUp(fd, LOCK_EX));
            }
            EXPECT_EQ(files::lockUntil(fd, operation, Clock::now() + std::chrono::milliseconds(20)), EWOULDBLOCK);
            EXPECT_TRUE(files::heldSinceAWaitGivenUp(fd, operation));
            // A shared lock's wait given up: what holds it off holds off an exclusive one too.
            EXPECT_TRUE(files::heldSinceAWaitGivenUp(fd, LOCK_EX));
            ::close(fd);
            const int kinds = operation == LOCK_EX ? 1 : 2;
            EXPECT_EQ(entriesOf("/proc/self/task"), threads + kinds) << "a thread more for each wait";
            EXPECT_EQ(entriesOf("/proc/self/fd"), descriptors + kinds) << "a descriptor more for each wait";
        }
    }

    // A child made by fork() has none of those threads: its own first wait waits.
    const pid_t child = trs::test::startChild([&] {
        const int fd = file.open();
        const bool heldBefore = files::heldSinceAWaitGivenUp(fd, LOCK_EX);
        const int result = files::lockUntil(fd, LOCK_EX, Clock::now() + std::chrono::milliseconds(20));
        return !heldBefore && result == EWOULDBLOCK && files::heldSinceAWaitGivenUp(fd, LOCK_EX) ? 0 : 1;
    });
    ASSERT_GT(child, 0);
    const int status = trs::test::waitChild(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child took its parent's waits for its own";

    ::flock(file.holder, LOCK_UN);
    ASSERT_TRUE(threadsBackTo(threads)) << "the waits' threads do not end once the file is let go";
    EXPECT_EQ(entriesOf("/proc/self/fd"), descriptors);
    const int fd = file.open();
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(files::heldSinceAWaitGivenUp(fd, LOCK_EX));
    EXPECT_EQ(files::lockUntil(fd, LOCK_EX, Clock::now()), 0);
    ::close(fd);
}

// A wait whose thread cannot be made (here: no room for its stack) fails
// with an errno, ENOMEM, and throws nothing; it leaves no descriptor, and
// the file does not count as held since.
TEST(FileLock, AWaitWhoseThreadCannotBeMadeFailsWithAnErrno)
{
    HeldFile file(LOCK_EX);
    const int descriptors = entriesOf("/proc/self/fd");
    const int fd = file.open();
    ASSERT_GE(fd, 0);
    int result = 0;
    {
        const trs::test::NoNewThreads noThreads;
        ASSERT_TRUE(noThreads.active());
        EXPECT_NO_THROW(result = files::lockUntil(fd, LOCK_EX, Clock::now() + std::chrono::seconds(1)));
    }
    EXPECT_EQ(result, ENOMEM);
    EXPECT_FALSE(files::heldSinceAWaitGivenUp(fd, LOCK_EX));
    ::close(fd);
    EXPECT_EQ(entriesOf("/proc/self/fd"), descriptors);
}

} // namespace
