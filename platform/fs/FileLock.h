#pragma once

#include <chrono>

// Advisory file locks (flock) waited for a bounded time: the program's INI
// files, the data folder while a database is made.
namespace files {

using Clock = std::chrono::steady_clock;

// Takes the lock `operation` (LOCK_SH or LOCK_EX) on the open file `fd`,
// waiting for it until `deadline` (a deadline past: one try). Answers 0 when
// it is taken, EWOULDBLOCK when another process still holds it at the
// deadline, else the errno of the failure (ENOLCK, EOPNOTSUPP: the file
// system has no locks; the caller decides).
//
// The wait blocks in a thread of its own on a second descriptor of the same
// open file, so the lock is the same, and it shows as a waiter in
// /proc/locks. A lock never let go costs only that thread, which lets the
// lock go should it get it after the deadline.
int lockUntil(int fd, int operation, Clock::time_point deadline);

} // namespace files
