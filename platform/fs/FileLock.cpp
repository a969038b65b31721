#include "platform/fs/FileLock.h"

#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace files {

int lockUntil(int fd, int operation, Clock::time_point deadline)
{
    int r;
    while ((r = ::flock(fd, operation | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r == 0)
        return 0;
    if (errno != EWOULDBLOCK || Clock::now() >= deadline)
        return errno;

    struct Wait
    {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool abandoned = false;
        int result = 0;
        int fd = -1;
    };
    auto wait = std::make_shared<Wait>();
    wait->fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (wait->fd < 0)
        return errno;
    std::thread([wait, operation] {
        int r;
        while ((r = ::flock(wait->fd, operation)) != 0 && errno == EINTR) {
        }
        const int why = r == 0 ? 0 : errno;
        const std::lock_guard guard(wait->mutex);
        if (wait->abandoned && why == 0)
            ::flock(wait->fd, LOCK_UN);
        ::close(wait->fd);
        wait->finished = true;
        wait->result = why;
        wait->done.notify_all();
    }).detach();
    std::unique_lock guard(wait->mutex);
    if (!wait->done.wait_until(guard, deadline, [&] { return wait->finished; })) {
        wait->abandoned = true;
        return EWOULDBLOCK;
    }
    return wait->result;
}

} // namespace files
