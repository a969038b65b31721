#include "tests/platform/EmulatedFileSystem.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

trs::test::FileSystemQuirks quirks;

template <typename Function>
Function *cLibrarys(const char *name)
{
    return reinterpret_cast<Function *>(::dlsym(RTLD_NEXT, name));
}

bool writeText(const char *file, const QByteArray &text)
{
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), text.size()) == text.size();
    ::close(fd);
    return written;
}

QString reason(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

extern "C" int flock(int fd, int operation) noexcept
{
    if (quirks.flockError != 0) {
        errno = quirks.flockError;
        return -1;
    }
    if (quirks.nfsLocks && (operation & LOCK_EX) != 0 && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    static const auto real = cLibrarys<int(int, int)>("flock");
    return real(fd, operation);
}

extern "C" int fallocate(int fd, int mode, off_t offset, off_t length)
{
    if (quirks.fallocateError != 0) {
        errno = quirks.fallocateError;
        return -1;
    }
    static const auto real = cLibrarys<int(int, int, off_t, off_t)>("fallocate");
    return real(fd, mode, offset, length);
}

namespace trs::test {

EmulatedFileSystem::EmulatedFileSystem(const FileSystemQuirks &set) : m_before(quirks)
{
    quirks = set;
}

EmulatedFileSystem::~EmulatedFileSystem()
{
    quirks = m_before;
}

QString mountSmallDisk(const QString &dir, int pages)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // Root makes the mount namespace alone; where it may not (without CAP_SYS_ADMIN, as in a container), and
    // for any other user, it is made as root of a user namespace of its own.
    if (uid != 0 || ::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return reason("unshare");
        if (!writeText("/proc/self/setgroups", "deny")
            || !writeText("/proc/self/uid_map", QByteArray::number(0) + ' ' + QByteArray::number(uid) + " 1")
            || !writeText("/proc/self/gid_map", QByteArray::number(0) + ' ' + QByteArray::number(gid) + " 1"))
            return reason("the user namespace's maps");
    }
    // Private first: a mount below a shared one would be seen outside.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return reason("mount --make-rprivate /");
    const QByteArray size = "size=" + QByteArray::number(static_cast<qint64>(pages) * ::sysconf(_SC_PAGESIZE));
    if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", MS_NOSUID | MS_NODEV, size.constData()) != 0)
        return reason("mount -t tmpfs");
    return QString();
}

QString fillDisk(const QString &dir)
{
    const QString path = dir + QStringLiteral("/fill");
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return path;
    const QByteArray page(static_cast<int>(::sysconf(_SC_PAGESIZE)), 'f');
    while (::write(fd, page.constData(), page.size()) > 0) {
    }
    ::close(fd);
    return path;
}

} // namespace trs::test
