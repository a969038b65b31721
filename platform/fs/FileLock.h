#pragma once

#include <chrono>

// Advisory file locks (flock) waited for a bounded time: the program's INI
// files, the data folder while a database is made.
namespace files {

using Clock = std::chrono::steady_clock;

// Takes the lock `operation` (LOCK_SH or LOCK_EX) on the open file `fd`
// without waiting: 0, or why not (EWOULDBLOCK: another holds it).
int tryLock(int fd, int operation);

// Whether the name `path` still leads to the open file `fd` (the same device
// and inode; a link at the name is not followed): once a file is locked, it
// is the file of the name only while this holds.
bool nameLeadsTo(int fd, const char *path);

// Takes the lock `operation` (LOCK_SH or LOCK_EX) on the open file `fd`,
// waiting for it until `deadline` (a deadline past: one try). Answers 0 when
// it is taken, EWOULDBLOCK when another process still holds it at the
// deadline, ENOMEM when no thread can be made for the wait, else the errno
// of the failure (ENOLCK, EOPNOTSUPP: the file system has no locks; the
// caller decides). It never throws.
//
// The wait blocks in a thread of its own on a second descriptor of the same
// open file, so the lock is the same, and it shows as a waiter in
// /proc/locks. A wait given up at its deadline leaves that thread blocked
// until the lock is let go (it then lets the lock go at once, and ends):
// one thread and one descriptor for each file and kind of lock, however
// often the process waits again, for a later wait on that file waits with
// the thread already blocked and then tries for itself.
int lockUntil(int fd, int operation, Clock::time_point deadline);

// Whether a wait of this process for the lock `operation` on the file open
// as `fd` was given up at its deadline and its thread is blocked still: the
// lock has been held by others ever since. An exclusive lock counts a shared
// one's wait too (what holds that off holds off an exclusive lock). False
// when the file cannot be told (fstat fails).
bool heldSinceAWaitGivenUp(int fd, int operation);

} // namespace files
