#include "platform/ini/IniFile.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/SystemError.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The text of a line held as its bytes, without its line ending.
QString textOf(const QByteArray &line)
{
    return QString::fromUtf8(line.endsWith('\r') ? line.chopped(1) : line);
}

bool isComment(const QString &line)
{
    return line.trimmed().startsWith(u';');
}

bool isBlank(const QByteArray &line)
{
    return textOf(line).trimmed().isEmpty();
}

// "[name]" with optional blanks around; the name is trimmed.
bool sectionOf(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return false;
    const qsizetype end = t.indexOf(u']');
    if (end < 0)
        return false;
    *name = t.mid(1, end - 1).trimmed();
    return true;
}

// "key=value": the key is the trimmed text before the first "=".
bool keyOf(const QString &line, QString *key)
{
    if (isComment(line))
        return false;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    return true;
}

bool hasLineBreak(const QString &s)
{
    return s.contains(u'\n') || s.contains(u'\r');
}

const QString NotARegularFile = QStringLiteral("to nie jest zwykły plik");

using files::Descriptor;
using files::reasonOf;

// Opens the file `name` with `flags`, never waiting (a named pipe would hold
// the open until someone writes to it), and makes sure it is a regular file.
// Answers the descriptor, or -1: with `why` empty for a missing file, else
// with the reason in `why` and, for a failed open, its errno in `openError`.
int openRegular(const QByteArray &name, int flags, QString *why, int *openError)
{
    const int fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        *openError = error;
        struct stat link = {};
        if (::lstat(name.constData(), &link) != 0 && (errno == ENOENT || errno == ENOTDIR))
            return -1;
        // The name is there: a link whose file is gone counts as a file that cannot be read,
        // as when a link to a shared disk outlives its mount. What is not a regular file
        // says so, whatever its open answered (a socket: ENXIO).
        struct stat target = {};
        if (error == ENOENT)
            *why = QStringLiteral("to dowiązanie do pliku, którego nie ma");
        else if (::stat(name.constData(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode))
            *why = NotARegularFile;
        else
            *why = reasonOf(error);
        return -1;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0)
        *why = reasonOf(errno);
    else if (S_ISDIR(st.st_mode))
        *why = reasonOf(EISDIR);
    else if (!S_ISREG(st.st_mode)) // a pipe or a device (a link to /dev/zero) may never end
        *why = NotARegularFile;
    if (why->isEmpty())
        return fd;
    ::close(fd);
    return -1;
}

using Clock = files::Clock;

// The moment a read or a save stops waiting for a lock.
Clock::time_point lockDeadline()
{
    return Clock::now() + std::chrono::seconds(IniFile::LockWaitSeconds);
}

const QString HeldElsewhere = QStringLiteral("plik jest zablokowany przez inny proces");

// Takes the advisory lock `operation` on the regular file `fd`, waiting for
// it until `deadline`, where a file whose lock this process waited for in
// vain is not waited for again while it stays held (the wait given up still
// blocks): one held file costs the program one wait, not one at each read
// or save. Answers 0 when the lock is taken (or the file system knows none),
// EWOULDBLOCK when another process holds it still, else the errno of the
// failure.
int lock(int fd, int operation, Clock::time_point deadline)
{
    if (files::heldSinceAWaitGivenUp(fd, operation))
        deadline = Clock::now();
    const int error = files::lockUntil(fd, operation, deadline);
    if (error == ENOLCK || error == EOPNOTSUPP)
        return 0;
    return error;
}

QString lockFailure(int error)
{
    return error == EWOULDBLOCK ? HeldElsewhere
                                : QStringLiteral("nie udało się zablokować pliku (%1)").arg(reasonOf(error));
}

// The whole content of the open file.
bool readAll(int fd, QByteArray *data, QString *why)
{
    data->clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, data->size());
        if (n > 0) {
            data->append(buffer, n);
        } else if (n == 0) {
            return true;
        } else if (errno != EINTR) {
            *why = reasonOf(errno);
            data->clear();
            return false;
        }
    }
}

QString cannotWriteText(const QString &path, const QString &why)
{
    return QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, why);
}

[[noreturn]] void cannotWrite(const QString &path, const QString &why)
{
    throw std::runtime_error(cannotWriteText(path, why).toStdString());
}

// The same for `error`: NotWritable where this user may not write.
[[noreturn]] void cannotWrite(const QString &path, int error)
{
    if (error == EACCES || error == EPERM || error == EROFS)
        throw IniFile::NotWritable(cannotWriteText(path, reasonOf(error)).toStdString());
    cannotWrite(path, reasonOf(error));
}

// A write that failed for `why`, whose put-back of the old text failed too
// (errno says why).
[[noreturn]] void cannotPutBack(const QString &path, const QString &why)
{
    cannotWrite(path, QStringLiteral("%1; nie udało się przywrócić poprzedniej treści: %2")
                          .arg(why, reasonOf(errno)));
}

// The lock that lock() could not take: NotWritable where another process
// holds it.
[[noreturn]] void cannotLock(const QString &path, int error)
{
    if (error == EWOULDBLOCK)
        throw IniFile::NotWritable(cannotWriteText(path, HeldElsewhere).toStdString());
    cannotWrite(path, lockFailure(error));
}

[[noreturn]] void cannotRead(const QString &path, const QString &why)
{
    cannotWrite(path, QStringLiteral("nie można go odczytać (%1)").arg(why));
}

// Refuses a write of `size` bytes from the file's start that the process's
// file-size limit would cut short (or end with SIGXFSZ), before anything is
// written.
void checkSizeLimit(const QString &path, qsizetype size)
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && static_cast<rlim_t>(size) > limit.rlim_cur)
        cannotWrite(path, EFBIG);
}

// Writes all of `data` at `offset`; false with errno set when a write fails
// or writes nothing.
bool writeAll(int fd, const QByteArray &data, off_t offset)
{
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = ::pwrite(fd, data.constData() + done, static_cast<size_t>(data.size() - done),
                                   offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// Whether the file named `name` is to be written where it stands rather than
// replaced: a link, another user's file, a file with more than one name.
// Replacing it would give the name a new file of this user's, and leave the
// file others share (through the link, the other name, their own account)
// behind or out of their reach.
bool sharedFile(const struct stat &st)
{
    return S_ISLNK(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink > 1;
}

// Replaces the file `name` whole: `data` is written into a temporary file
// beside it, which takes the group and mode of `old` (the file there), is
// synced and renamed over it. Where this user may not give the file the old
// group, the group's rights go: they are never given to another group. What
// fails leaves the file as it was and no temporary file.
void replaceWhole(const QString &path, const QByteArray &name, const QByteArray &data, const struct stat &old)
{
    checkSizeLimit(path, data.size());
    QByteArray temporary = name + ".XXXXXX";
    Descriptor file{::mkostemp(temporary.data(), O_CLOEXEC)};
    if (file.fd < 0)
        cannotWrite(path, errno);
    struct Remove
    {
        const char *name;
        ~Remove()
        {
            if (name)
                ::unlink(name);
        }
    } remove{temporary.constData()};
    struct stat made = {};
    if (::fstat(file.fd, &made) != 0)
        cannotWrite(path, errno);
    mode_t mode = old.st_mode & 07777;
    // The group first: a change of owner or group clears the set-ID bits.
    if (made.st_gid != old.st_gid && ::fchown(file.fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        mode &= ~(S_IRWXG | S_ISGID);
    if (::fchmod(file.fd, mode) != 0 || !writeAll(file.fd, data, 0) || ::fsync(file.fd) != 0)
        cannotWrite(path, errno);
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0 || ::rename(temporary.constData(), name.constData()) != 0)
        cannotWrite(path, errno);
    remove.name = nullptr;
}

// Writes `data` over `old`, the text of the open file `fd`, where it stands:
// the file keeps its inode, owner and mode. The caller holds the exclusive
// lock, so readers see the old text or the new one. A failure leaves the old
// text; a kill, the old or the new (the line ends padding it read as nothing).
void writeInPlace(const QString &path, int fd, const QByteArray &old, const QByteArray &data)
{
    if (data == old)
        return;
    const qsizetype length = std::max(old.size(), data.size());
    checkSizeLimit(path, length);
    // Room first: a full disk or a quota fails here, before anything changed.
    if (data.size() > old.size() && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, data.size()) != 0) {
        if (errno != EOPNOTSUPP && errno != ENOSYS)
            cannotWrite(path, errno);
        // A file system that reserves no room (a network share): the file
        // grows by line ends after the old text, read as nothing, and is
        // synced, for a share may report a full disk only then. What fails
        // cuts it back to the old text.
        const QByteArray ends(data.size() - old.size(), '\n');
        const ssize_t grown = ::pwrite(fd, ends.constData(), static_cast<size_t>(ends.size()), old.size());
        const int error = grown < 0 ? errno : grown != ends.size() ? ENOSPC : ::fsync(fd) != 0 ? errno : 0;
        if (error != 0) {
            const QString why = reasonOf(error);
            if (::ftruncate(fd, old.size()) != 0)
                cannotPutBack(path, why);
            cannotWrite(path, error);
        }
    }
    // One write from the start, as long as the old text: a kill after it
    // leaves the whole new text, whether the file was cut to length or not.
    const QByteArray padded = data + QByteArray(length - data.size(), '\n');
    const ssize_t written = ::pwrite(fd, padded.constData(), static_cast<size_t>(length), 0);
    if (written != length) {
        const int error = written < 0 ? errno : 0; // a short write gives no reason
        const QString why = error ? reasonOf(error) : QStringLiteral("nie zapisano całej treści");
        if (!writeAll(fd, old, 0) || ::ftruncate(fd, old.size()) != 0)
            cannotPutBack(path, why);
        if (error)
            cannotWrite(path, error);
        cannotWrite(path, why);
    }
    // Where the cut fails, the line ends left read as nothing: the new text stands.
    if (data.size() < old.size()) {
        [[maybe_unused]] const int cut = ::ftruncate(fd, data.size());
    }
    // A disk that fills up or a network share may report the failure only now.
    if (::fsync(fd) != 0)
        cannotWrite(path, errno);
}

} // namespace

IniFile::Text IniFile::Text::parse(QByteArray data)
{
    Text text;
    if (data.startsWith(Bom)) {
        text.bom = true;
        data.remove(0, Bom.size());
    }
    if (data.isEmpty())
        return text;
    text.crlf = data.contains("\r\n");
    text.lines = data.split('\n');
    if (data.endsWith('\n'))
        text.lines.removeLast();
    else if (text.crlf && !text.lines.constLast().endsWith('\r'))
        text.lines.last().append('\r'); // the last line ends as the file's lines do once text follows it
    return text;
}

QByteArray IniFile::Text::bytes() const
{
    QByteArray data = bom ? Bom : QByteArray();
    for (const QByteArray &line : lines) {
        data += line;
        data += '\n';
    }
    return data;
}

qsizetype IniFile::Text::find(const QString &section, const QString &key) const
{
    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    bool inSection = false;
    QString name;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = textOf(lines.at(i));
        if (sectionOf(line, &name))
            inSection = sameName(name, wantedSection);
        else if (inSection && keyOf(line, &name) && sameName(name, wantedKey))
            return i;
    }
    return -1;
}

void IniFile::Text::set(const QString &section, const QString &key, const QString &value)
{
    const QByteArray end = crlf ? QByteArray("\r") : QByteArray();
    const qsizetype found = find(section, key);
    if (found >= 0) {
        // The key's own bytes stay, and the line's ending.
        QByteArray &line = lines[found];
        const bool cr = line.endsWith('\r');
        line = line.left(line.indexOf('=') + 1) + value.toUtf8();
        if (cr)
            line += '\r';
        return;
    }

    const QByteArray entry = key.toUtf8() + '=' + value.toUtf8() + end;
    QString name;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!sectionOf(textOf(lines.at(i)), &name) || !sameName(name, section))
            continue;
        // After the section's last entry, so that blank lines and comments
        // leading into the next section stay where they are.
        qsizetype at = i + 1;
        for (qsizetype j = i + 1; j < lines.size() && !sectionOf(textOf(lines.at(j)), &name); ++j) {
            if (!isBlank(lines.at(j)) && !isComment(textOf(lines.at(j))))
                at = j + 1;
        }
        lines.insert(at, entry);
        return;
    }

    if (!lines.isEmpty() && !isBlank(lines.constLast()))
        lines.append(end);
    lines.append('[' + section.toUtf8() + ']' + end);
    lines.append(entry);
}

QString IniFile::closeToOthers(const QString &path)
{
    // The file itself, never the one a link names: that one may be shared.
    const QByteArray name = QFile::encodeName(path);
    const Descriptor file{::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        const int error = errno;
        struct stat target = {};
        if (error != ELOOP || ::stat(name.constData(), &target) != 0)
            return reasonOf(error);
        if ((target.st_mode & S_IRWXO) == 0)
            return QString();
        return QStringLiteral("to dowiązanie do pliku %1, którego uprawnienia zostają bez zmian")
            .arg(QFileInfo(path).symLinkTarget());
    }
    struct stat st = {};
    if (::fstat(file.fd, &st) != 0)
        return reasonOf(errno);
    if ((st.st_mode & S_IRWXO) == 0)
        return QString();
    if (!S_ISREG(st.st_mode))
        return NotARegularFile;
    if (st.st_uid != ::geteuid())
        return QStringLiteral("plik należy do innego użytkownika");
    // Its other names may be another user's way to the file.
    if (st.st_nlink > 1)
        return QStringLiteral("plik ma więcej niż jedną nazwę (dowiązanie twarde)");
    // The owner's and the group's rights stay: stations of one group share the file.
    if (::fchmod(file.fd, st.st_mode & 07770) != 0)
        return reasonOf(errno);
    return QString();
}

IniFile::IniFile(const QString &path) : m_path(path)
{
    int openError = 0;
    const Descriptor file{openRegular(QFile::encodeName(path), O_RDONLY, &m_readError, &openError)};
    if (file.fd < 0)
        return;
    if (const int error = lock(file.fd, LOCK_SH, lockDeadline())) {
        m_readError = lockFailure(error);
        return;
    }
    QByteArray data;
    if (readAll(file.fd, &data, &m_readError))
        m_text = Text::parse(data);
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return m_text.find(section, key) >= 0;
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const qsizetype i = m_text.find(section, key);
    if (i < 0)
        return defaultValue;
    const QString line = textOf(m_text.lines.at(i));
    return line.mid(line.indexOf(u'=') + 1);
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    if (hasLineBreak(s) || s.contains(u']'))
        throw std::invalid_argument("IniFile: section name cannot be stored");
    if (hasLineBreak(k) || k.contains(u'=') || k.startsWith(u'[') || k.startsWith(u';'))
        throw std::invalid_argument("IniFile: key name cannot be stored");
    if (hasLineBreak(value))
        throw std::invalid_argument("IniFile: a value cannot hold a line break");
    m_text.set(s, k, value);
    m_changes.append({s, k, value});
}

void IniFile::save(Access access)
{
    const QByteArray name = QFile::encodeName(m_path);
    const Clock::time_point deadline = lockDeadline();
    // Until the lock is taken on the file that the name leads to: a save by
    // the file's own name replaces it with another one, so a save that waited
    // for the lock of the file it opened may find it replaced, and begins
    // again. So does a save that made a new file.
    for (;;) {
        struct stat st = {};
        if (::lstat(name.constData(), &st) != 0) {
            if (errno != ENOENT)
                cannotWrite(m_path, errno);
            // A new file is made empty first (it reads as no file), so that
            // processes creating it at once take turns under its lock.
            const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_RDONLY | O_CLOEXEC,
                                  access == Access::OwnerOnly ? 0600 : 0666);
            if (fd < 0 && errno != EEXIST)
                cannotWrite(m_path, errno);
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        const bool inPlace = sharedFile(st);
        QString why;
        int openError = 0;
        // Open for writing, also the file replaced whole where the user may
        // write it: NFS makes flock of byte-range locks, and refuses an
        // exclusive one to a descriptor open for reading only.
        Descriptor file{openRegular(name, O_RDWR, &why, &openError)};
        const bool mayNotWrite = openError == EACCES || openError == EPERM || openError == EROFS;
        if (file.fd < 0 && !inPlace && mayNotWrite) {
            why.clear();
            file.fd = openRegular(name, O_RDONLY, &why, &openError);
        }
        if (file.fd < 0) {
            if (why.isEmpty())
                continue; // gone since
            if (inPlace && mayNotWrite)
                cannotWrite(m_path, openError);
            cannotRead(m_path, why);
        }
        if (const int error = lock(file.fd, LOCK_EX, deadline))
            cannotLock(m_path, error);
        // The name must still lead to the file locked: the file itself for a
        // file written in place (through a link), the user's own file with
        // one name for one replaced whole.
        struct stat opened = {};
        struct stat now = {};
        if (::fstat(file.fd, &opened) != 0)
            cannotWrite(m_path, errno);
        if ((inPlace ? ::stat(name.constData(), &now) : ::lstat(name.constData(), &now)) != 0
            || now.st_dev != opened.st_dev || now.st_ino != opened.st_ino || (!inPlace && sharedFile(now)))
            continue;
        QByteArray old;
        if (!readAll(file.fd, &old, &why))
            cannotRead(m_path, why);
        Text text = Text::parse(old);
        for (const Change &c : std::as_const(m_changes))
            text.set(c.section, c.key, c.value);
        const QByteArray data = text.bytes();
        if (inPlace) {
            writeInPlace(m_path, file.fd, old, data);
            const int fd = file.fd;
            file.fd = -1;
            if (::close(fd) != 0)
                cannotWrite(m_path, errno);
        } else {
            replaceWhole(m_path, name, data, opened);
        }
        m_text = text;
        break;
    }
    m_changes.clear();
    m_readError.clear();
}
