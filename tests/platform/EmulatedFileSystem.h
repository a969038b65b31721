#pragma once

#include <QString>

// The file system under a test's files made to behave as other file systems
// do, for the calling process and the children it forks from then on.
//
// This test executable defines flock() and fallocate() of its own: a
// definition in the executable comes before the C library's for every
// caller, the code under test included. They pass every call on to the C
// library's, unless a quirk is set.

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

// Mounts a disk of `pages` pages (a tmpfs) on the folder `dir`, for this
// process and the ones it forks from now on: the process gets a mount
// namespace of its own (with a user namespace where it is not root), with
// every mount private, so that nothing outside sees the disk, and the disk
// goes with the last process in it. Meant for a forked child (a namespace
// wants a process of one thread). Answers why it cannot, else an empty text.
QString mountSmallDisk(const QString &dir, int pages);

// Fills the disk holding the folder `dir` to its last page with a file of
// its own in that folder; answers the file.
QString fillDisk(const QString &dir);

} // namespace trs::test
