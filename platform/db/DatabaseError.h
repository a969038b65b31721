#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace fbdb {

// An error reported by Firebird. Keeps every error code of the status vector
// (the first one is code()) and the engine's own message text.
class DatabaseError : public std::runtime_error
{
public:
    // `systemError`: the errno the engine gave with the error (its first one), 0 when none;
    // `systemErrorFile`: the file or folder the engine named with it, empty when none.
    DatabaseError(std::vector<long> codes, const QString &message, int systemError = 0, const QString &systemErrorFile = {});

    // The error of the status vector `vector` (isc_arg_end-terminated pairs)
    // with the engine's text `message`: its codes; its errno, the first one
    // the engine gave (isc_arg_unix) or, from a server, which sends it as its
    // text, the errno of the failures a user can meet and mend (no rights, a
    // full disk, ...) whose text in the C locale it is; and the file or folder
    // it names (the first argument that is an absolute path).
    static DatabaseError fromStatus(const intptr_t *vector, const QString &message);

    // The first error code of the status vector (0 when there was none).
    long code() const { return m_codes.empty() ? 0 : m_codes.front(); }
    const std::vector<long> &codes() const { return m_codes; }
    bool hasCode(long code) const;
    QString message() const { return m_message; }
    // Why the system refused the engine a file operation (an errno: no
    // rights, a full disk, ...), 0 when the error did not come from there.
    int systemError() const { return m_systemError; }
    // The engine's own lock folder (FIREBIRD_LOCK, else /tmp/firebird), when
    // the system refused the engine in this process that folder or a file in
    // it: as a folder that another user's engine (root's, the server's) made
    // for its group alone. Empty otherwise.
    QString refusedEngineFolder() const;

    bool isUniqueViolation() const;     // 335544665 unique/primary key
    bool isForeignKeyViolation() const; // 335544466 foreign key
    // Another transaction's change stood in the way: met at once (no wait),
    // a deadlock, or a change committed while this one waited for it.
    bool isLockConflict() const;        // 335544345 lock conflict, 335544336 deadlock, 335544878 concurrent update
    // Still held by another transaction when this one's lock time-out ran out;
    // waiting again may succeed.
    bool isLockTimeout() const;         // 335544510 lock time-out on wait transaction
    bool isStringTruncation() const;    // 335544914 string right truncation
    // The file opened is not a whole database: not one at all (335544323),
    // shorter than its pages say (335544344 with no system error of its
    // own, nor held by another engine), or without the character sets every
    // database holds (335544509), as a creation cut short leaves it.
    bool isIncompleteDatabase() const;
    bool isTransliteration() const;     // 335544565 character missing in the target character set
    // The database file is held by another engine instance in a mode that
    // excludes this one (a second program with its own embedded engine).
    bool isOpenedByAnotherEngine() const; // 335545107

private:
    std::vector<long> m_codes;
    QString m_message;
    int m_systemError = 0;
    QString m_systemErrorFile;
};

// Why the engine in this process cannot open or make any database: %1 its
// lock folder (DatabaseError::refusedEngineFolder), %2 the system's reason.
inline const QString EngineFolderRefused =
    QStringLiteral("silnik bazy danych nie ma dostępu do folderu %1, w którym trzyma swoje blokady (%2)");

// Notes the first system error (an errno) that the engine reports to this
// thread while the watch lives, whichever road its DatabaseError then takes
// (caught, turned into another error): why a long change of many statements
// that failed was refused by the system (a full disk, the file-size limit).
// Watches nest; each sees what was reported while it lived.
class SystemErrorWatch
{
public:
    SystemErrorWatch();
    ~SystemErrorWatch();
    SystemErrorWatch(const SystemErrorWatch &) = delete;
    SystemErrorWatch &operator=(const SystemErrorWatch &) = delete;

    // The first errno reported meanwhile, 0 when none.
    int first() const { return m_first; }
    // Called for every error the engine reports (FbApi).
    static void note(int systemError);

private:
    SystemErrorWatch *m_outer;
    int m_first = 0;
};

// A misuse of the database layer by the program (unknown parameter name,
// a field that does not exist, a closed connection).
class UsageError : public std::logic_error
{
public:
    explicit UsageError(const QString &message) : std::logic_error(message.toStdString()) {}
};

namespace codes {
constexpr long ForeignKey = 335544466;
constexpr long Unique = 335544665;
constexpr long LockConflict = 335544345;
constexpr long Deadlock = 335544336;
constexpr long UpdateConflict = 335544878;
constexpr long LockTimeout = 335544510;
constexpr long StringTruncation = 335544914;
constexpr long Transliteration = 335544565;
constexpr long ArithmeticOverflow = 335544321;
constexpr long NotADatabase = 335544323;
constexpr long IoError = 335544344;
// No permission for an access: at an attach, the engine could only read the
// database file it must write ("no permission for read-write access to database").
constexpr long NoPermission = 335544352;
// The system's own input and output errors under IoError: create, open, close, read, write, delete, access.
constexpr long IoSystemFirst = 335544733;
constexpr long IoSystemLast = 335544739;
constexpr long CharsetNotDefined = 335544509;
constexpr long AlreadyOpened = 335545107;
// A table reservation in a transaction's parameters that names a system table.
constexpr long ReservedSystemTable = 335544908;
} // namespace codes

} // namespace fbdb
