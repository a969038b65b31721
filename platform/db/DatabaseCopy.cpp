#include "platform/db/DatabaseCopy.h"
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

} // namespace

DatabaseCopyError::DatabaseCopyError(const QString &path, const QString &why, int systemError, qint64 size)
    : std::runtime_error(
          QStringLiteral("Nie można zaktualizować bazy danych %1: %2 Baza danych pozostała bez zmian.").arg(path, why).toStdString()),
      m_path(path), m_systemError(systemError), m_size(size)
{
}

void changeThroughCopy(const ConnectionSettings &settings, const std::function<void(const ConnectionSettings &)> &change,
                       std::chrono::milliseconds lockWait)
{
    // A link leads to the file that is changed; the link stays.
    const QFileInfo info(QFileInfo(settings.database).canonicalFilePath());
    const QString path = info.filePath();
    if (path.isEmpty())
        cannotChange(settings.database, QStringLiteral("%1."), ENOENT);
    const QByteArray pathName = QFile::encodeName(path);

    // Changes and creations of the database take turns in its folder.
    const FolderTurn turn = takeFolderTurn(path, lockWait);

    // Locked as the engine locks a database it opens: no engine opens it until the copy has its name.
    const files::Descriptor original(::open(pathName.constData(), O_RDONLY | O_CLOEXEC));
    if (original.fd < 0)
        cannotChange(path, QStringLiteral("%1."), errno);
    if (::flock(original.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        cannotChange(path, QStringLiteral("jest otwarta przez inny program. Zamknij go i uruchom program ponownie."));
    struct stat st;
    if (::fstat(original.fd, &st) != 0)
        cannotChange(path, QStringLiteral("%1."), errno);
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
        ::fchmod(copy.fd, st.st_mode & 07777);
        if (const int error = copyFile(original.fd, copy.fd, st.st_size))
            cannotChange(path, QStringLiteral("nie udało się zapisać jej kopii obok niej (%1)."), error, st.st_size);
    }

    ConnectionSettings copySettings = settings;
    copySettings.database = draft->file();
    copySettings.host.clear();
    copySettings.embedded = true;
    change(copySettings);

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
}

} // namespace fbdb
