#include "platform/ini/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isComment(const QString &line)
{
    return line.trimmed().startsWith(u';');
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

QString reasonOf(int error)
{
    if (error == EACCES || error == EPERM)
        return QStringLiteral("brak uprawnień do odczytu");
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes a descriptor when it goes out of scope; -1 holds none.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The whole content of the file at `path`. A missing file reads as empty and
// is no error; for a file that is there and cannot be read, returns false
// with the reason in `why`.
bool readWhole(const QString &path, QByteArray *data, QString *why)
{
    const QByteArray name = QFile::encodeName(path);
    // Without waiting: a named pipe would hold the open until someone writes to it.
    const Descriptor file{::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    const int fd = file.fd;
    if (fd < 0) {
        const int error = errno;
        struct stat link = {};
        if (::lstat(name.constData(), &link) != 0 && (errno == ENOENT || errno == ENOTDIR))
            return true;
        // The name is there: a link whose file is gone counts as a file that cannot be read,
        // as when a link to a shared disk outlives its mount.
        *why = error == ENOENT ? QStringLiteral("to dowiązanie do pliku, którego nie ma") : reasonOf(error);
        return false;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0) {
        *why = reasonOf(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        *why = QStringLiteral("to katalog, a nie plik");
        return false;
    }
    // A pipe or a device (a link to /dev/zero) may never end.
    if (!S_ISREG(st.st_mode)) {
        *why = NotARegularFile;
        return false;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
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

// The same, saying what errno says.
[[noreturn]] void cannotWrite(const QString &path)
{
    cannotWrite(path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Whether the file named `name` is to be written where it stands rather than
// replaced: a link, another user's file, a file with more than one name.
// Replacing it would give the name a new file of this user's, and leave the
// file others share (through the link, the other name, their own account)
// behind or out of their reach.
bool sharedFile(const QByteArray &name)
{
    struct stat st = {};
    if (::lstat(name.constData(), &st) != 0)
        return false; // a new file
    return S_ISLNK(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink > 1;
}

// Truncates the file at `name` and writes `data` into it through one
// descriptor, following a link: the file keeps its inode, owner and mode.
void writeInPlace(const QString &path, const QByteArray &name, const QByteArray &data)
{
    Descriptor file{::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM || error == EROFS) {
            const QString why = error == EROFS ? QString::fromLocal8Bit(std::strerror(error))
                                               : QStringLiteral("brak uprawnień do zapisu");
            throw IniFile::NotWritable(cannotWriteText(path, why).toStdString());
        }
        cannotWrite(path);
    }
    struct stat st = {};
    if (::fstat(file.fd, &st) != 0)
        cannotWrite(path);
    if (!S_ISREG(st.st_mode))
        cannotWrite(path, NotARegularFile);
    if (::ftruncate(file.fd, 0) != 0)
        cannotWrite(path);
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = ::write(file.fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            cannotWrite(path);
        if (n == 0)
            cannotWrite(path, QStringLiteral("nie zapisano całej treści"));
        done += n;
    }
    // A disk that fills up or a network share may report the failure only now.
    if (::fsync(file.fd) != 0)
        cannotWrite(path);
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0)
        cannotWrite(path);
}

} // namespace

QString IniFile::restrictToOwner(const QString &path)
{
    constexpr mode_t forOthers = S_IRWXG | S_IRWXO;
    const auto reason = [](int error) { return QString::fromLocal8Bit(std::strerror(error)); };
    // The file itself, never the one a link names: that one may be shared.
    const QByteArray name = QFile::encodeName(path);
    const Descriptor file{::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        const int error = errno;
        struct stat target = {};
        if (error != ELOOP || ::stat(name.constData(), &target) != 0)
            return reason(error);
        if ((target.st_mode & forOthers) == 0)
            return QString();
        return QStringLiteral("to dowiązanie do pliku %1, którego uprawnienia zostają bez zmian")
            .arg(QFileInfo(path).symLinkTarget());
    }
    struct stat st = {};
    if (::fstat(file.fd, &st) != 0)
        return reason(errno);
    if ((st.st_mode & forOthers) == 0)
        return QString();
    if (!S_ISREG(st.st_mode))
        return NotARegularFile;
    if (st.st_uid != ::geteuid())
        return QStringLiteral("plik należy do innego użytkownika");
    // Its other names may be another user's way to the file.
    if (st.st_nlink > 1)
        return QStringLiteral("plik ma więcej niż jedną nazwę (dowiązanie twarde)");
    if (::fchmod(file.fd, S_IRUSR | S_IWUSR) != 0)
        return reason(errno);
    return QString();
}

IniFile::IniFile(const QString &path) : m_path(path)
{
    QByteArray data;
    if (!readWhole(path, &data, &m_readError))
        return;
    if (data.startsWith(Bom)) {
        m_bom = true;
        data.remove(0, Bom.size());
    }
    const QString text = QString::fromUtf8(data);
    if (text.isEmpty())
        return;
    m_crlf = text.contains(QStringLiteral("\r\n"));
    m_lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        m_lines.removeLast();
    for (QString &line : m_lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
}

qsizetype IniFile::findKey(const QString &section, const QString &key) const
{
    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    bool inSection = false;
    QString name;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        if (sectionOf(line, &name))
            inSection = sameName(name, wantedSection);
        else if (inSection && keyOf(line, &name) && sameName(name, wantedKey))
            return i;
    }
    return -1;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return findKey(section, key) >= 0;
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const qsizetype i = findKey(section, key);
    if (i < 0)
        return defaultValue;
    const QString &line = m_lines.at(i);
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

    const qsizetype found = findKey(s, k);
    if (found >= 0) {
        QString &line = m_lines[found];
        line = line.left(line.indexOf(u'=') + 1) + value;
        return;
    }

    QString name;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (!sectionOf(m_lines.at(i), &name) || !sameName(name, s))
            continue;
        // After the section's last entry, so that blank lines and comments
        // leading into the next section stay where they are.
        qsizetype at = i + 1;
        for (qsizetype j = i + 1; j < m_lines.size() && !sectionOf(m_lines.at(j), &name); ++j) {
            if (!m_lines.at(j).trimmed().isEmpty() && !isComment(m_lines.at(j)))
                at = j + 1;
        }
        m_lines.insert(at, k + u'=' + value);
        return;
    }

    if (!m_lines.isEmpty() && !m_lines.constLast().trimmed().isEmpty())
        m_lines.append(QString());
    m_lines.append(u'[' + s + u']');
    m_lines.append(k + u'=' + value);
}

void IniFile::save(Access access) const
{
    // What could not be read would be lost.
    if (!m_readError.isEmpty())
        cannotWrite(m_path, QStringLiteral("nie można go odczytać (%1)").arg(m_readError));
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text = m_lines.join(eol);
    if (!m_lines.isEmpty())
        text += eol;
    QByteArray data = text.toUtf8();
    if (m_bom)
        data.prepend(Bom);

    const QByteArray name = QFile::encodeName(m_path);
    if (sharedFile(name)) {
        writeInPlace(m_path, name, data);
        return;
    }
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        cannotWrite(m_path, f.errorString());
    if (access == Access::OwnerOnly
        && !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        cannotWrite(m_path, f.errorString()); // the unfinished temporary file goes with `f`
    if (f.write(data) != data.size())
        cannotWrite(m_path, f.errorString());
    if (!f.commit())
        cannotWrite(m_path, f.errorString());
}
