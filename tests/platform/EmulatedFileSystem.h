#pragma once

#include <QString>
#include <functional>

// The file system under a test's files made to behave as other file systems
// do, for the calling process and the children it forks from then on.
//
// This test executable defines flock(), fallocate(), renameat2(), link(),
// rename() and fchmod() of its own: a definition in the executable comes before the
// C library's for every caller, the code under test and the database engine
// included. They pass every call on to the C library's, unless a quirk is
// set.

namespace trs::test {

struct FileSystemQuirks
{
    // fallocate() fails with this errno (EOPNOTSUPP: a network share that
    // cannot reserve room); 0: it works.
    int fallocateError = 0;
    // flock() fails with this errno (ENOLCK: a file system without locks);
    // 0: it works.
    int flockError = 0;
    // An exclusive flock() on a descriptor not open for writing fails with
    // EBADF, as on NFS, which makes flock of byte-range locks.
    bool nfsLocks = false;
    // renameat2() with RENAME_NOREPLACE fails with this errno (EINVAL: FAT,
    // exFAT, a Windows share, a virtual machine's shared folder); 0: it works.
    int renameNoReplaceError = 0;
    // link() fails with this errno (EPERM: a file system without hard
    // links); 0: it works.
    int linkError = 0;
    // Called with the new name as renameat2(), link() or rename() begins,
    // before the call does anything: another process's file may come there.
    std::function<void(const char *newName)> beforeNaming = {};
    // Called with the descriptor as an exclusive flock() begins, before the
    // call does anything: another process may change the file's name meanwhile.
    std::function<void(int fd)> beforeLock = {};
    // fchmod() fails with this errno (EPERM: a file system with one mode for
    // all its files); 0: it works.
    int fchmodError = 0;
};

// Sets the quirks for the process while it is in scope.
class EmulatedFileSystem
{
public:
    explicit EmulatedFileSystem(const FileSystemQuirks &quirks);
    ~EmulatedFileSystem();
    EmulatedFileSystem(const EmulatedFileSystem &) = delete;
    EmulatedFileSystem &operator=(const EmulatedFileSystem &) = delete;

private:
    FileSystemQuirks m_before;
};

} // namespace trs::test
