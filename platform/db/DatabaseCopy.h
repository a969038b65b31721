#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <chrono>
#include <functional>
#include <stdexcept>

namespace fbdb {

// A change through a copy that could not be made. what() is Polish: the
// database (never the copy's name), why, and that it stayed as it was;
// `systemError` is the errno of the system's refusal (no rights, a full
// disk, the file-size limit, ...), 0 when there was none; `size` the
// database's size in bytes when it is known, else 0 (the room a copy needs).
class DatabaseCopyError : public std::runtime_error
{
public:
    DatabaseCopyError(const QString &path, const QString &why, int systemError = 0, qint64 size = 0);
    QString path() const { return m_path; }
    int systemError() const { return m_systemError; }
    qint64 size() const { return m_size; }

private:
    QString m_path;
    int m_systemError;
    qint64 m_size;
};

// Changes the local database file `settings.database` (a link on the way is
// followed to its file) through a copy, so that its name holds the whole
// database as it was or the whole database changed, whatever cuts the
// change: a kill, a power cut, a full disk. Meant for changes the engine in
// this process cannot survive being killed in (metadata), made while no
// attachment of this process holds the file.
//
// The file is locked as an engine that opens it locks it, so no engine of
// another process opens it meanwhile, and once locked its name must still
// lead to it (else it is opened again: another change has put its copy
// there). It is copied beside it into a draft of its own (DatabaseDraft, as
// a creation makes its file); `needed` is given the copy's settings
// (embedded, local) and says whether the file as locked still needs the
// change; when it does, `change` is given them and attaches, changes and
// detaches the copy, the copy is synced and renamed over the name, and the
// folder synced. The original file is never written; a copy that needs no
// change is dropped and the name keeps its file.
//
// Where what stands at the name may have changed since the caller found it
// needing the change (the folder's turn was waited for, or the name came to
// lead to another file), `needed` is first given `settings` themselves, and
// a file that needs nothing is not copied (a failure there, such as the file
// held by another engine, leaves the decision to the copy). Each of `needed` and `change`
// must leave no attachment to the file it was given.
//
// Changes in one folder take turns with the creations of its databases
// (takeFolderTurn, waited for up to `lockWait`); in its turn a change
// removes what changes and creations cut short left (removeLeftovers). Where the lock is held longer, or the file system
// has no locks, the change goes on without its turn and removes nothing.
//
// A file with more than one name (hard links) is refused: a copy renamed
// over one name would leave the others at the old file, two databases.
//
// Throws DatabaseCopyError (Polish, naming the file) when the file is in use
// by another program, has other names, or cannot be copied (a full disk:
// what room is needed), synced or renamed; whatever `needed` or `change`
// throws on the copy passes on. The copy is removed then, and the file is as
// it was. Answers whether the file was changed.
bool changeThroughCopy(const ConnectionSettings &settings, const std::function<bool(const ConnectionSettings &)> &needed,
                       const std::function<void(const ConnectionSettings &)> &change, std::chrono::milliseconds lockWait);

} // namespace fbdb
