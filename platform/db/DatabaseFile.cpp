#include "platform/db/DatabaseFile.h"
#include "platform/db/DatabaseError.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fbdb {

namespace {

QString cannotCreateText(const QString &path, const QString &why)
{
    return QStringLiteral("Nie można utworzyć bazy danych %1: %2").arg(path, why);
}

bool exists(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 || errno != ENOENT;
}

} // namespace

DatabaseFileError::DatabaseFileError(const QString &path, int systemError, const QString &reason, const QString &engineFolder)
    : std::runtime_error(cannotCreateText(path, reason).toStdString()), m_path(path), m_systemError(systemError),
      m_engineFolder(engineFolder)
{
}

DatabaseFileError DatabaseFileError::withoutSafeRename(const QString &path)
{
    DatabaseFileError e(path, 0,
                        QStringLiteral("system plików folderu %1 nie potrafi nadać plikowi nazwy bez ryzyka zastąpienia innego "
                                       "pliku, a folder jest zablokowany przez inny proces lub nie obsługuje blokad")
                            .arg(QFileInfo(path).absolutePath()));
    e.m_noSafeRename = true;
    return e;
}

FolderTurn takeFolderTurn(const QString &path, std::chrono::milliseconds wait)
{
    const QString folder = QFileInfo(path).absolutePath();
    FolderTurn turn;
    turn.folder = files::Descriptor(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (turn.folder.fd < 0) {
        const int error = errno;
        throw DatabaseFileError(path, error, QStringLiteral("nie można otworzyć folderu %1 (%2)").arg(folder, files::reasonOf(error)));
    }
    turn.lockError = files::lockUntil(turn.folder.fd, LOCK_EX, files::Clock::now() + wait);
    return turn;
}

DatabaseDraft::DatabaseDraft(const QString &path) : m_path(path)
{
    const QFileInfo info(path);
    for (int attempt = 1;; ++attempt) {
        const QString folder = QStringLiteral("%1.%2.%3.tmp")
                                   .arg(path)
                                   .arg(::getpid())
                                   .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
        const QByteArray name = QFile::encodeName(folder);
        // Gone again, or locked, before this creation had it: a creation in its
        // turn took it for a leftover; another name then.
        const bool again = attempt < 100;
        if (::mkdir(name.constData(), 0777) != 0) {
            const int error = errno;
            if (error == EEXIST && again)
                continue;
            throw DatabaseFileError(path, error, QStringLiteral("nie można utworzyć pliku w folderze %1 (%2)")
                                                     .arg(info.absolutePath(), files::reasonOf(error)));
        }
        files::Descriptor lock(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (lock.fd < 0) {
            const int error = errno;
            if (error == ENOENT && again)
                continue;
            ::rmdir(name.constData());
            throw DatabaseFileError(path, error, QStringLiteral("nie można otworzyć folderu %1 (%2)").arg(folder, files::reasonOf(error)));
        }
        // Where the file system has no locks, no creation has a turn there
        // either, so none removes this folder.
        if (files::tryLock(lock.fd, LOCK_EX) == EWOULDBLOCK || !files::nameLeadsTo(lock.fd, name.constData())) {
            if (again)
                continue;
            throw DatabaseFileError(path, EBUSY, QStringLiteral("nie można utworzyć pliku w folderze %1 (%2)")
                                                     .arg(info.absolutePath(), files::reasonOf(EBUSY)));
        }
        m_folder = folder;
        m_file = folder + u'/' + info.fileName();
        m_lock = std::move(lock);
        return;
    }
}

DatabaseDraft::~DatabaseDraft()
{
    ::unlink(QFile::encodeName(m_file).constData());
    ::rmdir(QFile::encodeName(m_folder).constData());
}

int DatabaseDraft::place(bool turnHeld)
{
    const QByteArray from = QFile::encodeName(m_file);
    const QByteArray to = QFile::encodeName(m_path);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system without that rename: a second name, then the first one goes.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK)
        return errno;
    // Neither (FAT, exFAT, a Windows share): in the folder's turn no other
    // creation gives this name, so a free name may be taken by a plain rename.
    if (!turnHeld)
        return NoSafeRename;
    if (exists(to))
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

void removeLeftovers(const QString &path)
{
    const QFileInfo info(path);
    const QRegularExpression leftover(
        QStringLiteral("^%1\\.[0-9]+\\.[0-9a-f]{8}\\.tmp$").arg(QRegularExpression::escape(info.fileName())));
    const QDir dir(info.absolutePath());
    const QByteArray inside = QFile::encodeName(info.fileName());
    for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!leftover.match(entry).hasMatch())
            continue;
        const QByteArray name = QFile::encodeName(dir.filePath(entry));
        struct stat st{};
        if (::lstat(name.constData(), &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)))
            continue;
        const files::Descriptor file(
            ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (S_ISDIR(st.st_mode) ? O_DIRECTORY : 0)));
        // Held: a creation still at work; no lock to be had: left alone too.
        if (file.fd < 0 || files::tryLock(file.fd, LOCK_EX) != 0 || !files::nameLeadsTo(file.fd, name.constData()))
            continue;
        if (S_ISDIR(st.st_mode)) {
            ::unlinkat(file.fd, inside.constData(), 0);
            ::rmdir(name.constData());
        } else {
            ::unlink(name.constData());
        }
    }
}

void removeLeftoversIfFree(const QString &path)
{
    try {
        if (takeFolderTurn(path, std::chrono::milliseconds(0)).held())
            removeLeftovers(path);
    } catch (const DatabaseFileError &) {
        // no folder to look into: nothing was left there
    }
}

DatabaseFileCreation createDatabaseFile(const ConnectionSettings &settings, const CreateOptions &options,
                                        std::chrono::milliseconds lockWait,
                                        const std::function<void(const ConnectionSettings &)> &prepare)
{
    DatabaseFileCreation result;
    const QString path = settings.database;
    const FolderTurn turn = takeFolderTurn(path, lockWait);
    if (turn.lockError == EWOULDBLOCK)
        result.warning = QStringLiteral("Inny proces blokuje folder %1 dłużej niż %2 s; baza danych %3 jest tworzona bez czekania na niego.")
                             .arg(QFileInfo(path).absolutePath())
                             .arg(std::chrono::duration_cast<std::chrono::seconds>(lockWait).count())
                             .arg(path);
    // Another first start may have made it while this one waited.
    if (exists(QFile::encodeName(path)))
        return result;
    if (turn.held())
        removeLeftovers(path);

    DatabaseDraft draft(path);
    ConnectionSettings made = settings;
    made.database = draft.file();
    made.host.clear();
    made.embedded = true;
    // The engine's words name the draft; the user knows the database's name.
    const auto refused = [&](const DatabaseError &e) {
        // Not the database's folder: the engine's own, which no database can be made without.
        if (const QString engine = e.refusedEngineFolder(); !engine.isEmpty())
            return DatabaseFileError(path, e.systemError(), EngineFolderRefused.arg(engine, files::reasonOf(e.systemError())), engine);
        const QString why = e.systemError() != 0 ? files::reasonOf(e.systemError())
                                                 : e.message().replace(draft.file(), path).replace(draft.folder(), path);
        return DatabaseFileError(path, e.systemError(), why);
    };
    // Made without a sync at each page (the draft is synced whole before it
    // has its name, and nothing of it counts before), then given the setting
    // asked for.
    CreateOptions draftOptions = options;
    draftOptions.forcedWrites = false;
    try {
        Connection::createDatabase(made, draftOptions);
    } catch (const DatabaseError &e) {
        throw refused(e);
    }
    // Brought up to date while it still stands under the draft's name; what
    // that throws passes on, and the draft goes with what it holds.
    if (prepare)
        prepare(made);
    if (options.forcedWrites) {
        try {
            Connection::setForcedWrites(made, true);
        } catch (const DatabaseError &e) {
            throw refused(e);
        }
    }
    // The file whole on the disk before it has its name.
    int error = 0;
    {
        const files::Descriptor file(::open(QFile::encodeName(draft.file()).constData(), O_RDONLY | O_CLOEXEC));
        if (file.fd < 0 || ::fsync(file.fd) != 0)
            error = errno;
    }
    if (error == 0)
        error = draft.place(turn.held());
    if (error == EEXIST)
        return result;
    if (error == DatabaseDraft::NoSafeRename)
        throw DatabaseFileError::withoutSafeRename(path);
    if (error != 0)
        throw DatabaseFileError(path, error, files::reasonOf(error));
    // The name on the disk too; the database stands at it already, so a
    // folder that cannot be synced (a file system that refuses it) fails nothing.
    ::fsync(turn.folder.fd);
    result.created = true;
    return result;
}

} // namespace fbdb
