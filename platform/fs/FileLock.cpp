#include "platform/fs/FileLock.h"

#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace files {

namespace {

// A thread blocked on flock for one file and kind of lock. Its lock is taken
// on a second descriptor of the open file of the wait that made it (the
// owner's), for the owner; once the owner gave up, it lets the lock go as
// soon as it gets it.
struct Waiter
{
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    int result = 0;
    pid_t process = ::getpid(); // a child made by fork() has none of its parent's threads
};

// The file (device, inode) and the operation.
using Key = std::tuple<dev_t, ino_t, int>;

// Guards the waiters and every Waiter's fields. Never destroyed, nor is the
// map: a thread still blocked may end while the process exits. Held across
// a fork(), so that the child gets it free.
std::mutex &waitersMutex()
{
    static auto *mutex = [] {
        auto *m = new std::mutex;
        ::pthread_atfork([] { waitersMutex().lock(); }, [] { waitersMutex().unlock(); },
                         [] { waitersMutex().unlock(); });
        return m;
    }();
    return *mutex;
}

// The waiters still blocked, one for each file and operation. A waiter's
// descriptor keeps its inode in use, so that no other file takes its number
// while it is here.
std::map<Key, std::shared_ptr<Waiter>> &waiters()
{
    static auto *blocked = new std::map<Key, std::shared_ptr<Waiter>>;
    return *blocked;
}

// The waiter of `key` whose thread runs in this process; null when none.
std::shared_ptr<Waiter> waiterOf(const Key &key)
{
    const auto it = waiters().find(key);
    return it != waiters().end() && it->second->process == ::getpid() ? it->second : nullptr;
}

bool keyOf(int fd, int operation, Key *key)
{
    struct stat st = {};
    if (::fstat(fd, &st) != 0)
        return false;
    *key = Key{st.st_dev, st.st_ino, operation};
    return true;
}

// Starts the waiter of `key` blocking on `operation` for a second
// descriptor of `fd`; the caller holds waitersMutex(). Answers 0 and the
// waiter, else the errno of the failure (ENOMEM for a thread that cannot
// be made).
int startWaiter(int fd, int operation, const Key &key, std::shared_ptr<Waiter> *made)
{
    const int second = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (second < 0)
        return errno;
    try {
        auto waiter = std::make_shared<Waiter>();
        waiters()[key] = waiter;
        try {
            std::thread([waiter, second, operation, key] {
                int r;
                while ((r = ::flock(second, operation)) != 0 && errno == EINTR) {
                }
                const int why = r == 0 ? 0 : errno;
                const std::lock_guard guard(waitersMutex());
                if (waiter->abandoned && why == 0)
                    ::flock(second, LOCK_UN);
                ::close(second);
                waiter->finished = true;
                waiter->result = why;
                if (const auto it = waiters().find(key); it != waiters().end() && it->second == waiter)
                    waiters().erase(it);
                waiter->done.notify_all();
            }).detach();
        } catch (...) {
            waiters().erase(key);
            throw;
        }
        *made = std::move(waiter);
        return 0;
    } catch (const std::system_error &e) {
        ::close(second);
        return e.code().value() == EAGAIN || e.code().value() == 0 ? ENOMEM : e.code().value();
    } catch (const std::bad_alloc &) {
        ::close(second);
        return ENOMEM;
    }
}

// Whether the waiter of `key` was given up by its owner and blocks still.
bool givenUpAndBlocked(const Key &key)
{
    const std::shared_ptr<Waiter> waiter = waiterOf(key);
    return waiter && waiter->abandoned && !waiter->finished;
}

} // namespace

int tryLock(int fd, int operation)
{
    int r;
    while ((r = ::flock(fd, operation | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return r == 0 ? 0 : errno;
}

bool nameLeadsTo(int fd, const char *path)
{
    struct stat open{};
    struct stat named{};
    return ::fstat(fd, &open) == 0 && ::lstat(path, &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

int lockUntil(int fd, int operation, Clock::time_point deadline)
{
    int error = tryLock(fd, operation);
    if (error != EWOULDBLOCK)
        return error;
    Key key;
    if (!keyOf(fd, operation, &key))
        return errno;
    std::unique_lock guard(waitersMutex());
    for (;;) {
        if (Clock::now() >= deadline)
            return EWOULDBLOCK;
        std::shared_ptr<Waiter> waiter = waiterOf(key);
        bool own = false;
        if (!waiter) {
            if (const int failed = startWaiter(fd, operation, key, &waiter))
                return failed;
            own = true;
        }
        const bool finished = waiter->done.wait_until(guard, deadline, [&] { return waiter->finished; });
        if (own) {
            if (!finished)
                waiter->abandoned = true;
            return finished ? waiter->result : EWOULDBLOCK;
        }
        if (!finished)
            return EWOULDBLOCK;
        // Another wait's thread got the lock (and gave it to its owner, or
        // let it go): this descriptor tries for itself.
        guard.unlock();
        error = tryLock(fd, operation);
        guard.lock();
        if (error != EWOULDBLOCK)
            return error;
    }
}

bool heldSinceAWaitGivenUp(int fd, int operation)
{
    Key key;
    if (!keyOf(fd, operation, &key))
        return false;
    const std::lock_guard guard(waitersMutex());
    if (givenUpAndBlocked(key))
        return true;
    return operation == LOCK_EX && givenUpAndBlocked(Key{std::get<0>(key), std::get<1>(key), LOCK_SH});
}

} // namespace files
