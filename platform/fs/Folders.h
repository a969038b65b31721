#pragma once

#include <QString>

namespace files {

// Makes the folder `path` with every folder above it that is missing (mode
// 0777 less the umask), as QDir::mkpath does, but says why one could not be
// made. Answers 0 when the folder is there at the end, else the errno of the
// refusal; `notMade` then names the first folder that could not be made (its
// parent is where the rights or the room are missing), or `path` itself when
// it stands there as something else than a folder (ENOTDIR).
int makeFolders(const QString &path, QString *notMade = nullptr);

} // namespace files
