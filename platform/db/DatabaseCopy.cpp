#include "platform/db/DatabaseCopy.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/DatabaseFile.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fbdb {

namespace {

// `why` holds "%1" for the reason of `error` (an errno), when one is given.
[[noreturn]] void cannotChange(const QString &path, const QString &why, int error = 0, qint64 size = 0)
{
    throw DatabaseCopyError(path, error != 0 ? why.arg(files::reasonOf(error)) : why, error, size);
}

// Copies the whole file `from` into `to` (both at their start); 0 or the errno.
int copyFile(int from, int to, off_t size)
{
    off_t done = 0;
    bool kernelCopy = true;
    std::vector<char> buffer;
    while (done < size) {
        ssize_t n = -1;
        if (kernelCopy) {
            n = ::copy_file_range(from, nullptr, to, nullptr, static_cast<size_t>(size - done), 0);
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) && done == 0) {
                kernelCopy = false;
                continue;
            }
        } else {
            buffer.resize(1 << 20);
            n = ::read(from, buffer.data(), buffer.size());
            for (ssize_t written = 0; n > 0 && written < n;) {
                const ssize_t w = ::write(to, buffer.data() + written, static_cast<size_t>(n - written));
                if (w < 0 && errno != EINTR)
                    return errno;
                written += std::max<ssize_t>(w, 0);
            }
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO; // the file ended before its size: it changed under the lock
        done += n;
    }
    return 0;
}

// Whether the file at `settings` still needs the change, as far as it can be
// told without a lock: true when it cannot be told.
bool mayNeed(const ConnectionSettings &settings, const std::function<bool(const ConnectionSettings &)> &needed)
{
    try {
        return needed(settings);
    } catch (const std::exception &) {
        return true; // e.g. held by another engine: the lock and the copy tell
    }
}

} // namespace

DatabaseCopyError::DatabaseCopyError(const QString &path, const QString &why, int systemError, qint64 size)
    : std::runtime_error(
          QStringLiteral("Nie można zaktualizować bazy danych %1: %2 Baza danych pozostała bez zmian.").arg(path, why).toStdString()),
      m_path(path), m_systemError(systemError), m_size(size)
{
}

bool changeThroughCopy(const ConnectionSettings &settings, const std::function<bool(const ConnectionSettings &)> &needed,
                       const std::function<void(const ConnectionSettings &)> &change, std::chrono::milliseconds lockWait)
{
    // A link leads to the file that is changed; the link stays.
    const QFileInfo info(QFileInfo(settings.database).canonicalFilePath());
    const QString path = info.filePath();
    if (path.isEmpty())
        cannotChange(settings.database, QStringLiteral("%1."), ENOENT);
    const QByteArray pathName = QFile::encodeName(path);
    ConnectionSettings named = settings;
    named.database = path;

    // Changes and creations of the database take turns in its folder.
    const FolderTurn turn = takeFolderTurn(path, lockWait);

    // Locked as the engine locks a database it opens: no engine opens it
    // until the copy has its name. The file locked must be the one the name
    // leads to: one opened just before another change renamed its copy over
    // the name is that change's old file.
    files::Descriptor original;
    for (int attempt = 1;; ++attempt) {
        // Another start may have changed it since its version was read (one
        // attach; a copy of a large database made for nothing costs far more).
        if (!mayNeed(named, needed))
            return false;
        original = files::Descriptor(::open(pathName.constData(), O_RDONLY | O_CLOEXEC));
        if (original.fd < 0)
            cannotChange(path, QStringLiteral("%1."), errno);
        if (files::tryLock(original.fd, LOCK_EX) == EWOULDBLOCK)
            cannotChange(path, QStringLiteral("jest otwarta przez inny program. Zamknij go i uruchom program ponownie."));
        if (files::nameLeadsTo(original.fd, pathName.constData()))
            break;
        if (attempt == 100)
            cannotChange(path, QStringLiteral("%1."), EBUSY);
    }
    struct stat st;
    if (::fstat(original.fd, &st) != 0)
        cannotChange(path, QStringLiteral("%1."), errno);
    // A copy renamed over one of its names would leave the old file at the others.
    if (st.st_nlink > 1)
        cannotChange(path, QStringLiteral("plik bazy danych ma także inne nazwy (twarde dowiązania), a jej aktualizacja "
                                          "rozdzieliłaby go na dwie różne bazy danych. Usuń pozostałe nazwy tego pliku albo "
                                          "zastąp go jego zwykłą kopią (skopiuj plik, usuń go i nadaj kopii jego nazwę), "
                                          "a potem uruchom program ponownie."));
    if (turn.held())
        removeLeftovers(path);

    // The copy is made in a draft of its own beside the file, locked while
    // it lives, so no creation or change takes it for one cut short; the
    // draft goes with what it holds whatever fails.
    std::optional<DatabaseDraft> draft;
    try {
        draft.emplace(path);
    } catch (const DatabaseFileError &e) {
        cannotChange(path, QStringLiteral("nie można utworzyć jej kopii obok niej (%1)."), e.systemError(), st.st_size);
    }
    const QByteArray copyName = QFile::encodeName(draft->file());
    {
        const files::Descriptor copy(::open(copyName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (copy.fd < 0)
            cannotChange(path, QStringLiteral("nie można utworzyć jej kopii obok niej (%1)."), errno, st.st_size);
        // The copy keeps the file's group where this user may give it, and its mode.
        if (::fchown(copy.fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
            // a group this user is not in: the copy keeps the user's own
        }
        const mode_t mode = st.st_mode & 07777;
        if (::fchmod(copy.fd, mode) != 0) {
            // A file system with one mode for all its files (FAT, exFAT) refuses any other.
            const int error = errno;
            struct stat made;
            if (::fstat(copy.fd, &made) != 0 || (made.st_mode & 07777) != mode)
                cannotChange(path, QStringLiteral("nie można nadać jej kopii uprawnień pliku bazy danych (%1)."), error);
        }
        if (const int error = copyFile(original.fd, copy.fd, st.st_size))
            cannotChange(path, QStringLiteral("nie udało się zapisać jej kopii obok niej (%1)."), error, st.st_size);
    }

    // What the file holds under the lock decides: a change made meanwhile
    // by another start leaves nothing to do, and the name keeps its file.
    ConnectionSettings copySettings = settings;
    copySettings.database = draft->file();
    copySettings.host.clear();
    copySettings.embedded = true;
    if (!needed(copySettings))
        return false;
    // The copy is synced whole before it has the name, so the engine need
    // not sync each page it writes meanwhile; the file's own setting comes
    // back before the sync. Where it cannot be changed (a user who is not
    // the database's owner), the change is only slower.
    const bool forced = Connection::forcedWrites(copySettings);
    if (forced) {
        try {
            Connection::setForcedWrites(copySettings, false);
        } catch (const DatabaseError &) {
        }
    }
    change(copySettings);
    if (forced)
        Connection::setForcedWrites(copySettings, true);

    // The changed copy whole on the disk before it has the name.
    {
        const files::Descriptor copy(::open(copyName.constData(), O_RDONLY | O_CLOEXEC));
        if (copy.fd < 0 || ::fsync(copy.fd) != 0)
            cannotChange(path, QStringLiteral("nie udało się zapisać na dysku jej kopii (%1)."), errno, st.st_size);
    }
    if (::rename(copyName.constData(), pathName.constData()) != 0)
        cannotChange(path, QStringLiteral("nie udało się nadać jej kopii jej nazwy (%1)."), errno);
    // The name on the disk too; the whole database stands at it already, so
    // a folder that cannot be synced (a file system that refuses it) fails nothing.
    ::fsync(turn.folder.fd);
    return true;
}

} // namespace fbdb
