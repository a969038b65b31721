#include "platform/db/DatabaseFile.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/FileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fbdb {

namespace {

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void cannotCreate(const QString &path, const QString &why)
{
    throw std::runtime_error(QStringLiteral("Nie można utworzyć bazy danych %1: %2").arg(path, why).toStdString());
}

// Removes what creations of `name` cut short left in the folder under their temporary names.
void removeLeftovers(const QString &folder, const QString &name)
{
    const QRegularExpression temporary(QStringLiteral("^%1\\.[0-9]+\\.[0-9a-f]{8}\\.tmp$").arg(QRegularExpression::escape(name)));
    const QDir dir(folder);
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (temporary.match(entry).hasMatch())
            ::unlink(QFile::encodeName(dir.filePath(entry)).constData());
}

// Gives `temporary` the name `path` unless a file stands there: 0, EEXIST, or why it could not.
int placeWithoutReplacing(const QByteArray &temporary, const QByteArray &path)
{
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system without that rename: a second name, then the first one goes.
    if (::link(temporary.constData(), path.constData()) != 0)
        return errno;
    ::unlink(temporary.constData());
    return 0;
}

bool exists(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 || errno != ENOENT;
}

} // namespace

DatabaseFileCreation createDatabaseFile(const ConnectionSettings &settings, const CreateOptions &options,
                                        std::chrono::milliseconds lockWait,
                                        const std::function<void(const ConnectionSettings &)> &prepare)
{
    DatabaseFileCreation result;
    const QString path = settings.database;
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QByteArray pathName = QFile::encodeName(path);

    const files::Descriptor dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0)
        cannotCreate(path, QStringLiteral("nie można otworzyć folderu %1 (%2)").arg(folder, reasonOf(errno)));
    const int lockError = files::lockUntil(dir.fd, LOCK_EX, files::Clock::now() + lockWait);
    if (lockError == EWOULDBLOCK)
        result.warning = QStringLiteral("Inny proces blokuje folder %1 dłużej niż %2 s; baza danych %3 jest tworzona bez czekania na niego.")
                             .arg(folder)
                             .arg(std::chrono::duration_cast<std::chrono::seconds>(lockWait).count())
                             .arg(path);
    // Another first start may have made it while this one waited.
    if (exists(pathName))
        return result;
    if (lockError == 0)
        removeLeftovers(folder, info.fileName());

    const QString temporary = QStringLiteral("%1.%2.%3.tmp")
                                  .arg(path)
                                  .arg(::getpid())
                                  .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    const QByteArray temporaryName = QFile::encodeName(temporary);
    ConnectionSettings made = settings;
    made.database = temporary;
    made.host.clear();
    made.embedded = true;
    try {
        Connection::createDatabase(made, options);
        if (prepare)
            prepare(made);
    } catch (...) {
        ::unlink(temporaryName.constData());
        throw;
    }
    // The file whole on the disk before it has its name.
    int error = 0;
    {
        const files::Descriptor file(::open(temporaryName.constData(), O_RDONLY | O_CLOEXEC));
        if (file.fd < 0 || ::fsync(file.fd) != 0)
            error = errno;
    }
    if (error == 0)
        error = placeWithoutReplacing(temporaryName, pathName);
    if (error != 0) {
        ::unlink(temporaryName.constData());
        if (error == EEXIST)
            return result;
        cannotCreate(path, reasonOf(error));
    }
    // The name on the disk too; the database stands at it already, so a
    // folder that cannot be synced (a file system that refuses it) fails nothing.
    ::fsync(dir.fd);
    result.created = true;
    return result;
}

} // namespace fbdb
