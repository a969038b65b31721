#pragma once

#include "platform/db/Connection.h"

#include <chrono>
#include <functional>

namespace fbdb {

// Changes the local database file `settings.database` (a link on the way is
// followed to its file) through a copy, so that its name holds the whole
// database as it was or the whole database changed, whatever cuts the
// change: a kill, a power cut, a full disk. Meant for changes the engine in
// this process cannot survive being killed in (metadata), made while no
// attachment of this process holds the file.
//
// The file is locked as an engine that opens it locks it, so no engine of
// another process opens it meanwhile; it is copied beside it into a draft
// of its own (DatabaseDraft, as a creation makes its file), `change` is given
// the copy's settings (embedded, local) and attaches, changes and detaches it, the copy is synced and renamed over
// the name, and the folder synced. The original file is never written.
//
// Changes in one folder take turns with the creations of its databases
// (takeFolderTurn, waited for up to `lockWait`); in its turn a change
// removes what changes and creations cut short left (removeLeftovers). Where the lock is held longer, or the file system
// has no locks, the change goes on without its turn and removes nothing.
//
// Throws std::runtime_error with a Polish text naming the file when the file
// is in use by another program or cannot be copied (a full disk: what room
// is needed), synced or renamed; whatever `change` throws passes on. The
// copy is removed then, and the file is as it was.
void changeThroughCopy(const ConnectionSettings &settings, const std::function<void(const ConnectionSettings &)> &change,
                       std::chrono::milliseconds lockWait);

} // namespace fbdb
