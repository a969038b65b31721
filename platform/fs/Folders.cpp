#include "platform/fs/Folders.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <sys/stat.h>

namespace files {

namespace {
bool isFolder(const QString &path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

int makeFolders(const QString &path, QString *notMade)
{
    const QString clean = QDir::cleanPath(path);
    // The missing folders, from the deepest up to the first that is there.
    QStringList missing;
    for (QString folder = clean; !isFolder(folder);) {
        missing.prepend(folder);
        const qsizetype slash = folder.lastIndexOf(u'/');
        if (slash <= 0)
            break;
        folder.truncate(slash);
    }
    for (const QString &folder : std::as_const(missing)) {
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0)
            continue;
        const int error = errno;
        // Made meanwhile by another process, or a file there.
        if (error == EEXIST && isFolder(folder))
            continue;
        if (notMade)
            *notMade = folder;
        return error == EEXIST ? ENOTDIR : error;
    }
    return 0;
}

} // namespace files
