#include "platform/db/DatabaseError.h"

#include <algorithm>

namespace fbdb {

DatabaseError::DatabaseError(std::vector<long> codes, const QString &message, int systemError)
    : std::runtime_error(message.toStdString()), m_codes(std::move(codes)), m_message(message), m_systemError(systemError)
{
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

} // namespace fbdb
