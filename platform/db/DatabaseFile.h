#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <chrono>
#include <functional>

namespace fbdb {

// What createDatabaseFile did.
struct DatabaseFileCreation
{
    bool created = false; // false: a file stood at the name, or came there meanwhile; nothing was made
    QString warning;      // in Polish: why the creation did not wait for its turn; empty when it had it
};

// Creates the local database file `settings.database` with the engine in
// this process, so that its name never holds a database that is not whole:
// the engine makes it under a name of this process beside it
// ("<name>.<pid>.<random>.tmp"), the file is synced, and only then does it
// take its name, unless a file stands there by then (which is never
// replaced: rename without replacing, or link and unlink where the file
// system has no such rename); the folder is synced. A kill or a failure at
// any moment leaves no file at the name or the whole database.
//
// Creations in one folder take turns under an exclusive lock (flock) on the
// folder, waited for up to `lockWait`. In its turn a creation checks the name
// again and removes what creations cut short left under their temporary
// names. Where the lock is held longer, or the file system has no locks, the
// creation goes on without its turn (`warning` says so for the first) and
// leaves those files alone, as another creation may be under way.
//
// `prepare`, when given, is run on the file while it stands under its
// temporary name, before it is synced (e.g. to bring its schema up to date):
// it is given the temporary file's settings (embedded, local) and must leave
// no attachment to it; what it throws passes on, and the file is removed.
//
// Throws DatabaseError when the engine cannot create it, std::runtime_error
// with a Polish text when the file cannot be synced or given its name; the
// file made is removed then.
DatabaseFileCreation createDatabaseFile(const ConnectionSettings &settings, const CreateOptions &options,
                                        std::chrono::milliseconds lockWait,
                                        const std::function<void(const ConnectionSettings &)> &prepare = {});

} // namespace fbdb
