/*
 * Maps an errno to a Polish reason text. The failures a user can meet get fixed wording, and
 * related codes share one text (EACCES with EPERM, ENOSPC with EDQUOT, EBUSY with ETXTBSY, EMFILE
 * with ENFILE). Any other value falls back to the system's strerror text.
 */
#include "platform/fs/SystemError.h"

#include <cerrno>
#include <cstring>

namespace files {

QString reasonOf(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("nie ma takiego pliku ani folderu");
    case ENOTDIR:
        return QStringLiteral("część ścieżki nie jest folderem");
    case EISDIR:
        return QStringLiteral("to folder, a nie plik");
    case EACCES:
    // Both mean the rights are missing, as far as the user is concerned.
    case EPERM:
        return QStringLiteral("brak uprawnień");
    case EROFS:
        return QStringLiteral("system plików jest tylko do odczytu");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("brak miejsca na dysku");
    case EFBIG:
        return QStringLiteral("plik przekroczyłby dozwolony rozmiar");
    case EEXIST:
        return QStringLiteral("plik już istnieje");
    case ENAMETOOLONG:
        return QStringLiteral("za długa nazwa pliku");
    case ELOOP:
        return QStringLiteral("za dużo dowiązań symbolicznych w ścieżce");
    case EIO:
        return QStringLiteral("błąd wejścia-wyjścia");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("plik jest zajęty");
    case ENOLCK:
        return QStringLiteral("system plików nie obsługuje blokad plików");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("za dużo otwartych plików");
    case ENOMEM:
        return QStringLiteral("brak pamięci lub zasobów systemu");
    default:
        // strerror's text is in the locale's language and 8-bit encoding, hence fromLocal8Bit.
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace files
