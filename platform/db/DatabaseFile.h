#pragma once

#include "platform/db/Connection.h"
#include "platform/fs/Descriptor.h"

#include <QString>
#include <chrono>
#include <stdexcept>
#include <functional>

namespace fbdb {

// A database file that could not be made or given its name. what() is
// Polish and names the database (`path`), never a temporary name;
// `systemError` is the errno of the system's refusal (no rights, a full
// disk, ...), 0 when there was none (`NoSafeRename`, or the engine refused
// for a reason of its own).
class DatabaseFileError : public std::runtime_error
{
public:
    // `engineFolder`: the engine's lock folder, when the system refused it that (else empty).
    DatabaseFileError(const QString &path, int systemError, const QString &reason, const QString &engineFolder = {});
    QString path() const { return m_path; }
    int systemError() const { return m_systemError; }
    QString engineFolder() const { return m_engineFolder; }
    bool noSafeRename() const { return m_noSafeRename; }
    // The name could not be given: no rename that cannot replace, and no turn.
    static DatabaseFileError withoutSafeRename(const QString &path);

private:
    QString m_path;
    int m_systemError;
    QString m_engineFolder;
    bool m_noSafeRename = false;
};

// The turn of one creation (or copy) of a database in its folder: an
// exclusive lock (flock) on the folder, waited for up to `wait`. Only a
// holder of the turn may give a name without a rename that refuses to
// replace, and remove what others left (removeLeftovers).
struct FolderTurn
{
    files::Descriptor folder; // the open folder; closing it lets the turn go
    int lockError = 0;        // 0: the turn is held; EWOULDBLOCK: held by another longer than the wait;
                              // else why the folder cannot be locked (ENOLCK, EOPNOTSUPP: no locks there)
    bool held() const { return folder.fd >= 0 && lockError == 0; }
};
// Throws DatabaseFileError naming `path` when its folder cannot be opened.
FolderTurn takeFolderTurn(const QString &path, std::chrono::milliseconds wait);

// One creation's own place beside the database `path`: the folder
// "<name>.<pid>.<random>.tmp" beside it, which holds the database being made
// under the database's own file name (file()). It is locked (flock,
// exclusive) from before anything is made in it until the object ends, so
// that only what a creation cut short left can be taken for a leftover; the
// lock is on the folder, not on the file, because the engine holds its own
// exclusive lock on a database file while it works on it.
class DatabaseDraft
{
public:
    // Throws DatabaseFileError naming `path` when the folder cannot be made.
    explicit DatabaseDraft(const QString &path);
    // Removes the file if it is still in the folder and the folder, then lets the lock go.
    ~DatabaseDraft();
    DatabaseDraft(const DatabaseDraft &) = delete;
    DatabaseDraft &operator=(const DatabaseDraft &) = delete;

    QString folder() const { return m_folder; }
    QString file() const { return m_file; }

    // Answered by place() when the name cannot be given without a rename
    // that may replace a file, and the turn is not held.
    static constexpr int NoSafeRename = -1;
    // Gives file() the name `path` unless a file stands there: renamed
    // without replacing, or given a second name where the file system has no
    // such rename (the first one then goes). Where it has neither (FAT, exFAT,
    // a Windows share), a creation in its turn checks that the name is free
    // and renames; without the turn it answers NoSafeRename. Answers 0,
    // EEXIST (a file stands at the name; nothing was replaced), NoSafeRename,
    // or the errno of the failure. The file is not synced here.
    int place(bool turnHeld);

private:
    QString m_path;
    QString m_folder;
    QString m_file;
    files::Descriptor m_lock;
};

// Removes what creations of the database `path` cut short left beside it
// (their folders "<name>.<pid>.<random>.tmp" with what they hold, and files
// of that name from earlier programs): only those whose lock can be had, as
// a creation still at work holds its own. Call it only in the folder's turn.
void removeLeftovers(const QString &path);

// What a start does beside the database `path` whatever stands at the name:
// removes what creations and changes cut short left (removeLeftovers) when
// the folder's turn is free at once; a creation or change holding it
// removes them itself. Never waits and never throws (a folder that cannot
// be opened has nothing to remove).
void removeLeftoversIfFree(const QString &path);

// What createDatabaseFile did.
struct DatabaseFileCreation
{
    bool created = false; // false: a file stood at the name, or came there meanwhile; nothing was made
    QString warning;      // in Polish: why the creation did not wait for its turn; empty when it had it
};

// Creates the local database file `settings.database` with the engine in
// this process, so that its name never holds a database that is not whole:
// the engine makes it in a DatabaseDraft beside it, the file is synced, and
// only then does it take its name (DatabaseDraft::place), unless a file
// stands there by then, which is never replaced; the folder is synced. A
// kill or a failure at any moment leaves no file at the name or the whole
// database.
//
// Creations in one folder take turns (takeFolderTurn, waited for up to
// `lockWait`). In its turn a creation checks the name again and removes what
// creations cut short left (removeLeftovers). Where the lock is held longer,
// or the file system has no locks, the creation goes on without its turn
// (`warning` says so for the first), leaves others' files alone and gives
// the name only by a rename that cannot replace: where the file system has
// none, it refuses (DatabaseFileError::noSafeRename()).
//
// `prepare`, when given, is run on the file while it stands in the draft,
// before it is synced (e.g. to bring its schema up to date): it is given the
// draft's settings (embedded, local) and must leave no attachment to it;
// what it throws passes on, and the draft is removed.
//
// Throws DatabaseFileError when the database cannot be made, synced or
// given its name; what it made is removed then.
DatabaseFileCreation createDatabaseFile(const ConnectionSettings &settings, const CreateOptions &options,
                                        std::chrono::milliseconds lockWait,
                                        const std::function<void(const ConnectionSettings &)> &prepare = {});

} // namespace fbdb
