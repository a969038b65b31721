#include "platform/db/DatabaseError.h"

#include <QDir>
#include <QFileInfo>
#include <ibase.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>

namespace fbdb {

DatabaseError::DatabaseError(std::vector<long> codes, const QString &message, int systemError, const QString &systemErrorFile)
    : std::runtime_error(message.toStdString()), m_codes(std::move(codes)), m_message(message), m_systemError(systemError),
      m_systemErrorFile(systemErrorFile)
{
}

QString DatabaseError::refusedEngineFolder() const
{
    if (m_systemError == 0 || m_systemErrorFile.isEmpty())
        return {};
    // The engine names the folder as it was given to it, with a slash at its end.
    const QString named = QDir::cleanPath(qEnvironmentVariable("FIREBIRD_LOCK", QStringLiteral("/tmp/firebird")));
    const QString refused = QDir::cleanPath(m_systemErrorFile);
    return refused == named || QFileInfo(refused).path() == named ? named : QString();
}

bool DatabaseError::hasCode(long c) const
{
    return std::find(m_codes.begin(), m_codes.end(), c) != m_codes.end();
}

bool DatabaseError::isUniqueViolation() const { return hasCode(codes::Unique); }
bool DatabaseError::isForeignKeyViolation() const { return hasCode(codes::ForeignKey); }
bool DatabaseError::isLockConflict() const
{
    return hasCode(codes::LockConflict) || hasCode(codes::Deadlock) || hasCode(codes::UpdateConflict);
}
bool DatabaseError::isLockTimeout() const { return hasCode(codes::LockTimeout); }
bool DatabaseError::isStringTruncation() const { return hasCode(codes::StringTruncation); }
bool DatabaseError::isTransliteration() const { return hasCode(codes::Transliteration); }
bool DatabaseError::isOpenedByAnotherEngine() const { return hasCode(codes::AlreadyOpened); }
bool DatabaseError::isIncompleteDatabase() const
{
    // An error the system gave (a file that cannot be opened or read) says nothing of the file's content.
    const bool systemError = std::any_of(m_codes.begin(), m_codes.end(),
                                         [](long c) { return c >= codes::IoSystemFirst && c <= codes::IoSystemLast; });
    // Nor does a file another engine holds (its lock refused, without an errno).
    const bool shortFile = hasCode(codes::IoError) && !systemError && !isOpenedByAnotherEngine();
    return hasCode(codes::NotADatabase) || hasCode(codes::CharsetNotDefined) || shortFile;
}

DatabaseError DatabaseError::fromStatus(const intptr_t *v, const QString &message)
{
    // The errno a server may send as its text; in the C locale, as servers run.
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    static constexpr int known[] = {EACCES, EPERM, ENOENT, ENOTDIR, EISDIR, EROFS, ENOSPC, EDQUOT, EFBIG, EIO};
    std::vector<long> codes;
    int systemError = 0;
    int interpreted = 0;
    QString file;
    // The vector is a list of (argument kind, value) pairs ending in isc_arg_end;
    // a counted string takes its length and its text.
    for (; v && *v != isc_arg_end; v += *v == isc_arg_cstring ? 3 : 2) {
        const intptr_t kind = v[0];
        QString text;
        if (kind == isc_arg_gds)
            codes.push_back(static_cast<long>(v[1]));
        else if (kind == isc_arg_unix && systemError == 0)
            systemError = static_cast<int>(v[1]);
        else if (kind == isc_arg_interpreted && interpreted == 0 && c && v[1])
            for (const int e : known)
                if (std::strcmp(reinterpret_cast<const char *>(v[1]), ::strerror_l(e, c)) == 0)
                    interpreted = e;
        if (kind == isc_arg_string)
            text = QString::fromLocal8Bit(reinterpret_cast<const char *>(v[1]));
        else if (kind == isc_arg_cstring)
            text = QString::fromLocal8Bit(reinterpret_cast<const char *>(v[2]), static_cast<qsizetype>(v[1]));
        if (file.isEmpty() && text.startsWith(u'/'))
            file = text;
    }
    return DatabaseError(std::move(codes), message, systemError != 0 ? systemError : interpreted, file);
}

namespace {
thread_local SystemErrorWatch *innermostWatch = nullptr;
} // namespace

SystemErrorWatch::SystemErrorWatch() : m_outer(innermostWatch)
{
    innermostWatch = this;
}

SystemErrorWatch::~SystemErrorWatch()
{
    innermostWatch = m_outer;
}

void SystemErrorWatch::note(int systemError)
{
    if (systemError == 0)
        return;
    for (SystemErrorWatch *w = innermostWatch; w; w = w->m_outer)
        if (w->m_first == 0)
            w->m_first = systemError;
}

} // namespace fbdb
