/*
 * Lets tests give the process another file system's behaviour by defining flock, renameat2, link,
 * rename, fallocate and fchmod itself. Each wrapper reads the one shared quirk set: it may run a
 * hook, or set a configured errno and return -1, and otherwise forwards to the next definition
 * found through dlsym. EmulatedFileSystem installs a set when constructed and restores the earlier
 * one when destroyed, so nested scopes must end in reverse order.
 */
#include "tests/platform/EmulatedFileSystem.h"

#include <cstdio>
#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Default-constructed: no hooks and no errors, so every call passes straight through until a scope
// installs quirks.
trs::test::FileSystemQuirks quirks;

template <typename Function>
Function *cLibrarys(const char *name)
{
    // RTLD_NEXT skips this object's own definition, so a wrapper never resolves to itself.
    return reinterpret_cast<Function *>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int flock(int fd, int operation) noexcept
{
    // The hook runs before any quirk error, so a test still gets its moment when the lock is then
    // refused.
    if (quirks.beforeLock && (operation & LOCK_EX) != 0)
        quirks.beforeLock(fd);
    if (quirks.flockError != 0) {
        errno = quirks.flockError;
        return -1;
    }
    // The NFS rule applies only to exclusive requests on read-only descriptors. It is checked
    // after flockError, which takes precedence.
    if (quirks.nfsLocks && (operation & LOCK_EX) != 0 && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    // Resolved once, on the first call, then reused.
    static const auto real = cLibrarys<int(int, int)>("flock");
    return real(fd, operation);
}

extern "C" int renameat2(int oldDir, const char *oldName, int newDir, const char *newName, unsigned int flags) noexcept
{
    if (quirks.beforeNaming)
        quirks.beforeNaming(newName);
    // Only calls with RENAME_NOREPLACE fail; other renameat2 flags pass through.
    if (quirks.renameNoReplaceError != 0 && (flags & RENAME_NOREPLACE) != 0) {
        errno = quirks.renameNoReplaceError;
        return -1;
    }
    static const auto real = cLibrarys<int(int, const char *, int, const char *, unsigned int)>("renameat2");
    return real(oldDir, oldName, newDir, newName, flags);
}

extern "C" int link(const char *oldName, const char *newName) noexcept
{
    if (quirks.beforeNaming)
        quirks.beforeNaming(newName);
    if (quirks.linkError != 0) {
        errno = quirks.linkError;
        return -1;
    }
    static const auto real = cLibrarys<int(const char *, const char *)>("link");
    return real(oldName, newName);
}

extern "C" int rename(const char *oldName, const char *newName) noexcept
{
    if (quirks.beforeNaming)
        quirks.beforeNaming(newName);
    static const auto real = cLibrarys<int(const char *, const char *)>("rename");
    return real(oldName, newName);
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

extern "C" int fchmod(int fd, mode_t mode) noexcept
{
    if (quirks.fchmodError != 0) {
        errno = quirks.fchmodError;
        return -1;
    }
    static const auto real = cLibrarys<int(int, mode_t)>("fchmod");
    return real(fd, mode);
}

namespace trs::test {

// The set in force is copied before being replaced, so the destructor can put it back.
EmulatedFileSystem::EmulatedFileSystem(const FileSystemQuirks &set) : m_before(quirks)
{
    quirks = set;
}

EmulatedFileSystem::~EmulatedFileSystem()
{
    quirks = m_before;
}

} // namespace trs::test
