#include "platform/ini/IniFile.h"
#include "tests/fixtures/ChildLimits.h"
#include "tests/fixtures/Files.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/platform/EmulatedFileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QString writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// Owner, group and other bits (the "user" bits of Qt repeat the owner's for the running user).
QFileDevice::Permissions modeOf(const QString &path)
{
    return QFileInfo(path).permissions()
           & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The two roads of a save: the station's own file with one name is replaced
// whole; a file others may share (here a second name of it) is written in place.
enum class Road
{
    ReplacedWhole,
    InPlace,
};

const char *nameOf(Road road)
{
    return road == Road::InPlace ? "written in place" : "replaced whole";
}

// A file in the folder `dir` (one of its own unless given) holding
// `content`, reached by the road: the name to read and write it by.
QString fileOnRoad(Road road, const QByteArray &content, QString dir = {})
{
    if (dir.isEmpty())
        dir = trs::test::newTempDir();
    const QString path = writeFile(dir + QStringLiteral("/a.ini"), content);
    if (road == Road::ReplacedWhole)
        return path;
    const QString second = dir + QStringLiteral("/second.ini");
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()) != 0)
        ADD_FAILURE() << "cannot make a second name of " << path.toStdString();
    return second;
}

// The text of a settings file whose value "k" is `value`, followed by a key
// that a cut text would lose.
QByteArray textWith(const QByteArray &value)
{
    return "; wsp\xC3\xB3lny\n[Konfiguracja]\nadres=serwer\nk=" + value + "\nkoniec=1\n";
}

// Bounds the files the process writes to `bytes` (a write beyond is cut
// short, one starting beyond raises SIGXFSZ), without a core dump.
void limitFileSize(rlim_t bytes)
{
    const rlimit noCore{0, 0};
    const rlimit fileSize{bytes, bytes};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_FSIZE, &fileSize);
}

// The entries of a folder of /proc/self: "task" counts the process's
// threads, "fd" its open descriptors (the one reading it among them).
int entriesOf(const char *folder)
{
    return static_cast<int>(QDir(QString::fromLatin1(folder))
                                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                                .size());
}

// Whether `data` is one of `texts` whole; line ends after it read as nothing.
bool oneOf(QByteArray data, std::initializer_list<QByteArray> texts)
{
    while (data.endsWith("\n\n"))
        data.chop(1);
    return std::find(texts.begin(), texts.end(), data) != texts.end();
}

// The text of the error that a save of `ini` throws, after "NotWritable: "
// for that class; a save that goes on fails the test.
std::string saveFailure(IniFile &ini)
{
    try {
        ini.save();
        ADD_FAILURE() << "the save went on";
    } catch (const IniFile::NotWritable &e) {
        return std::string("NotWritable: ") + e.what();
    } catch (const std::runtime_error &e) {
        return e.what();
    }
    return {};
}

// Runs `body` in a child process bounded in time and memory, with the test's
// assertions: what fails in it is printed as it fails, and the child's
// status says whether it passed (0), failed (1) or skipped (77).
pid_t startTestChild(const std::function<void()> &body)
{
    std::fflush(stdout);
    std::fflush(stderr);
    return trs::test::startChild([&] {
        body();
        std::fflush(stdout);
        return testing::Test::HasFailure() ? 1 : testing::Test::IsSkipped() ? trs::test::ChildSkips : 0;
    });
}

// In a child process: a folder of its own on a disk of four pages of its own,
// empty; the child skips where the system gives it no disk.
QString smallDisk()
{
    const QString dir = trs::test::newTempDir(QStringLiteral("disk"));
    const QString why = trs::test::mountSmallDisk(dir, 4);
    if (!why.isEmpty()) {
        [&] { GTEST_SKIP() << "no disk of the test's own (mount namespace): " << why.toStdString(); }();
        return QString();
    }
    return dir;
}

// The file on the road in the folder `dir` of a small disk, alone there but
// for a file that fills the disk to its last page.
QString fileOnFullDisk(Road road, const QByteArray &content, const QString &dir)
{
    const QDir folder(dir);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder.filePath(name));
    const QString path = fileOnRoad(road, content, dir);
    trs::test::fillDisk(dir);
    return path;
}

// Whether a process holds the lock of the file that `path` leads to
// exclusively: a shared lock is refused.
bool lockedExclusively(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// A child that saves once, traced, held before its save, for a test to stop
// it at any moment of the save: at the entry to or the exit from one of its
// system calls, where a kill takes effect (a write within one page is not
// cut). A signal that the child takes on the way is passed on to it. The
// child ends with 0 when its save ran through, 3 when the save failed.
class TracedSave
{
public:
    explicit TracedSave(const std::function<void()> &save)
    {
        std::fflush(stdout);
        m_pid = ::fork();
        if (m_pid == 0) {
            trs::test::limitChild();
            if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
                std::_Exit(trs::test::ChildSkips);
            ::raise(SIGSTOP);
            try {
                save();
            } catch (const std::runtime_error &) {
                std::_Exit(3);
            }
            std::_Exit(0);
        }
        if (m_pid > 0 && ::waitpid(m_pid, &m_status, 0) == m_pid && WIFSTOPPED(m_status))
            ::ptrace(PTRACE_SETOPTIONS, m_pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    }
    ~TracedSave()
    {
        if (stopped())
            kill();
    }
    TracedSave(const TracedSave &) = delete;
    TracedSave &operator=(const TracedSave &) = delete;

    // Whether the system lets the child be traced (ptrace).
    bool traced() const { return m_pid > 0 && !(WIFEXITED(m_status) && WEXITSTATUS(m_status) == trs::test::ChildSkips); }
    // Whether the child is held at a stop; else it ended with status().
    bool stopped() const { return m_pid > 0 && WIFSTOPPED(m_status); }
    int status() const { return m_status; }

    // Runs the child on to its stop `moment` (0: held before its save).
    // False when it ended before.
    bool runTo(int moment)
    {
        int signal = 0;
        while (m_stops < moment && stopped()) {
            ::ptrace(PTRACE_SYSCALL, m_pid, nullptr, reinterpret_cast<void *>(static_cast<intptr_t>(signal)));
            if (::waitpid(m_pid, &m_status, 0) != m_pid)
                m_status = -1;
            signal = WIFSTOPPED(m_status) && WSTOPSIG(m_status) != (SIGTRAP | 0x80) ? WSTOPSIG(m_status) : 0;
            if (stopped() && signal == 0)
                ++m_stops;
        }
        return stopped();
    }
    // Lets the child run to its end untraced.
    void finish()
    {
        if (stopped()) {
            ::ptrace(PTRACE_DETACH, m_pid, nullptr, nullptr);
            m_status = trs::test::waitChild(m_pid);
        }
    }
    void kill()
    {
        ::kill(m_pid, SIGKILL);
        m_status = trs::test::waitChild(m_pid);
    }

private:
    pid_t m_pid = -1;
    int m_status = -1;
    int m_stops = 0;
};

// A child saves `value` as key "k" into the file that `makeFile()` makes,
// holding `from`, and is killed (SIGKILL) at one moment of its save. The
// moments are taken one after another, each in a child of its own, until a
// save runs through: after each kill the file holds `from` or `to` whole;
// the save that runs through leaves `to`, or, where it `fails`, fails and
// leaves `from`.
void killAtEveryMoment(const std::function<QString()> &makeFile, const QByteArray &from, const QByteArray &value,
                       const QByteArray &to, bool fails)
{
    for (int moment = 0;; ++moment) {
        const QString path = makeFile();
        TracedSave writer([&] {
            IniFile ini(path);
            ini.setValue(QStringLiteral("Konfiguracja"), QStringLiteral("k"), QString::fromLatin1(value));
            ini.save();
        });
        if (!writer.traced())
            GTEST_SKIP() << "the system refuses to trace a child (ptrace)";
        ASSERT_TRUE(writer.stopped()) << writer.status();
        const bool killed = writer.runTo(moment);
        if (killed)
            writer.kill();
        const QByteArray data = readFile(path);
        ASSERT_TRUE(oneOf(data, {from, to}))
            << "killed at stop " << moment << ": " << data.size() << " bytes: " << data.left(80).toStdString();
        if (!killed) {
            const int status = writer.status();
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == (fails ? 3 : 0))
                << "the save " << (fails ? "was to fail: " : "failed: ") << status;
            EXPECT_EQ(data.toStdString(), (fails ? from : to).toStdString());
            return;
        }
    }
}

TEST(IniFile, NamesIgnoreCaseAndValuesStayAsWritten)
{
    const QString path = writeFile(trs::test::newTempDir() + QStringLiteral("/a.ini"),
                                   "[Formatki]\n"
                                   "  Styl  =  Obsidian ; not a comment\n"
                                   "puste=\n"
                                   "cudzyslow=\"x\"\n"
                                   "rownanie=a=b\n"
                                   "; styl=comment\n"
                                   "[ Inna ]\n"
                                   "STYL=Inny\n"
                                   "[formatki]\n"
                                   "styl=drugi\n"
                                   "nowy=z drugiej\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.value(QStringLiteral("FORMATKI"), QStringLiteral("styl")), QStringLiteral("  Obsidian ; not a comment"));
    EXPECT_EQ(ini.value(QStringLiteral("formatki"), QStringLiteral("puste"), QStringLiteral("dflt")), QString());
    EXPECT_EQ(ini.value(QStringLiteral("formatki"), QStringLiteral("cudzyslow")), QStringLiteral("\"x\""));
    EXPECT_EQ(ini.value(QStringLiteral("formatki"), QStringLiteral("rownanie")), QStringLiteral("a=b"));
    EXPECT_EQ(ini.value(QStringLiteral("inna"), QStringLiteral("styl")), QStringLiteral("Inny"));
    // A repeated section: the first occurrence of a key wins, later-only keys are found too.
    EXPECT_EQ(ini.value(QStringLiteral("formatki"), QStringLiteral("nowy")), QStringLiteral("z drugiej"));
    EXPECT_FALSE(ini.contains(QStringLiteral("formatki"), QStringLiteral("; styl")));
    EXPECT_EQ(ini.value(QStringLiteral("brak"), QStringLiteral("styl"), QStringLiteral("dflt")), QStringLiteral("dflt"));
}

TEST(IniFile, MissingOrUnreadableFileReadsAsEmpty)
{
    const QString dir = trs::test::newTempDir();
    const IniFile missing(dir + QStringLiteral("/none.ini"));
    EXPECT_EQ(missing.value(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(missing.readError(), QString());
    EXPECT_EQ(IniFile(dir).value(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
}

// A file that is there but cannot be read says why, and is not written over:
// a folder of that name, a link whose file is gone (root reads every file, so
// these are the cases a test run as root can make), and what is not a regular
// file: a named pipe, which would hold a reading open() until someone writes,
// a link to a device that never ends, and a socket, which no open() reads. Each is read first in a child bounded
// in time and memory, so that a reader that waits or reads for ever fails here.
TEST(IniFile, AFileThatCannotBeReadSaysWhyAndIsNotWrittenOver)
{
    const QString dir = trs::test::newTempDir();
    const QString folder = dir + QStringLiteral("/folder.ini");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString gone = dir + QStringLiteral("/gone/a.ini");
    ASSERT_TRUE(QDir().mkdir(dir + QStringLiteral("/gone")));
    const QString link = dir + QStringLiteral("/link.ini");
    ASSERT_TRUE(QFile::link(gone, link));
    const QString pipe = dir + QStringLiteral("/pipe.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString zero = dir + QStringLiteral("/zero.ini");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    // Bound by a name relative to its folder: a socket's path has a short limit.
    const QString socket = dir + QStringLiteral("/socket.ini");
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, "socket.ini");
        const QString working = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir));
        const int bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        QDir::setCurrent(working);
        ::close(fd);
        ASSERT_EQ(bound, 0) << std::strerror(errno);
    }
    struct Case
    {
        QString path;
        QString why;
    };
    const QString notRegular = QStringLiteral("to nie jest zwykły plik");
    for (const Case &c : {Case{folder, QStringLiteral("to folder, a nie plik")},
                          Case{link, QStringLiteral("to dowiązanie do pliku, którego nie ma")},
                          Case{pipe, notRegular}, Case{zero, notRegular}, Case{socket, notRegular}}) {
        SCOPED_TRACE(c.path.toStdString());
        // Narrowing it must not wait either. The child's message is what it read.
        ASSERT_EXIT(
            {
                trs::test::limitChild();
                const QString why = IniFile(c.path).readError();
                IniFile::closeToOthers(c.path);
                std::fputs(why.toUtf8().constData(), stderr);
                std::_Exit(why == c.why ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << "expected " << c.why.toStdString();
        IniFile ini(c.path);
        EXPECT_EQ(ini.readError(), c.why);
        EXPECT_EQ(ini.value(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
        ini.setValue(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
        EXPECT_THROW(ini.save(), std::runtime_error);
    }
    EXPECT_FALSE(QFileInfo::exists(gone)) << "nothing written through the link";
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    struct stat st = {};
    EXPECT_TRUE(::lstat(QFile::encodeName(pipe).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
}

// A read or a save that the system refuses names the file and says why in
// the words every file failure of the program uses: a file this user may not
// read, a file this user may not write (written in place), a folder this
// user may not write (the file replaced whole), a read-only disk on both
// roads, a folder that is not there, a file where a folder should be. Root
// is refused none of the rights, so each row runs in a child that, under
// root, is user nobody, with files of its own.
TEST(IniFile, AFailureTheSystemGivesIsToldInPolish)
{
    enum class Refusal
    {
        Unreadable,
        UnwritableFile,
        UnwritableFolder,
        ReadOnlyDisk,
        NoFolder,
        FileForFolder,
    };
    struct Case
    {
        const char *name;
        Refusal refusal;
        Road road;
        QString read;  // readError()
        QString saved; // what save() throws after the file's name ("NotWritable: " for that class)
    };
    const QString noRights = QStringLiteral("brak uprawnień");
    const QString readOnly = QStringLiteral("system plików jest tylko do odczytu");
    const Case cases[] = {
        {"a file this user may not read", Refusal::Unreadable, Road::ReplacedWhole, noRights,
         QStringLiteral("nie można go odczytać (brak uprawnień)")},
        {"a file this user may not write", Refusal::UnwritableFile, Road::InPlace, QString(),
         QStringLiteral("NotWritable: ") + noRights},
        {"a folder this user may not write", Refusal::UnwritableFolder, Road::ReplacedWhole, QString(),
         QStringLiteral("NotWritable: ") + noRights},
        {"a read-only disk", Refusal::ReadOnlyDisk, Road::ReplacedWhole, QString(),
         QStringLiteral("NotWritable: ") + readOnly},
        {"a read-only disk", Refusal::ReadOnlyDisk, Road::InPlace, QString(), QStringLiteral("NotWritable: ") + readOnly},
        {"a folder that is not there", Refusal::NoFolder, Road::ReplacedWhole, QString(),
         QStringLiteral("nie ma takiego pliku ani folderu")},
        {"a file where a folder should be", Refusal::FileForFolder, Road::ReplacedWhole, QString(),
         QStringLiteral("część ścieżki nie jest folderem")},
    };
    const passwd *nobody = ::getpwnam("nobody");
    const bool root = ::geteuid() == 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + nameOf(c.road));
        const bool disk = c.refusal == Refusal::ReadOnlyDisk;
        const bool asNobody = root && !disk;
        if (asNobody && !nobody) {
            trs::test::rowNotTried(std::string(c.name) + ": root, and no user nobody to be refused as");
            continue;
        }
        // A folder of the child's user, which it enters before it becomes that
        // user: the folders above it may be closed to others (a private TMPDIR).
        const QString dir = trs::test::newTempDir(QStringLiteral("odmowa"));
        if (asNobody) {
            ASSERT_EQ(::chown(QFile::encodeName(dir).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        const pid_t child = startTestChild([&] {
            if (disk) {
                const QString why = trs::test::mountSmallDisk(dir, 16);
                if (!why.isEmpty())
                    GTEST_SKIP() << why.toStdString();
            }
            ASSERT_TRUE(QDir::setCurrent(dir));
            if (asNobody) {
                ASSERT_EQ(::setgroups(0, nullptr), 0);
                ASSERT_EQ(::setgid(nobody->pw_gid), 0);
                ASSERT_EQ(::setuid(nobody->pw_uid), 0);
            }
            QString path = fileOnRoad(c.road, textWith("k"), QStringLiteral("."));
            const QByteArray name = QFile::encodeName(path);
            switch (c.refusal) {
            case Refusal::Unreadable:
                ASSERT_EQ(::chmod(name.constData(), 0200), 0);
                break;
            case Refusal::UnwritableFile:
                ASSERT_EQ(::chmod(name.constData(), 0444), 0);
                break;
            case Refusal::UnwritableFolder:
                ASSERT_EQ(::chmod(".", 0555), 0);
                break;
            case Refusal::ReadOnlyDisk:
                ASSERT_EQ(::mount(nullptr, ".", nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr),
                          0)
                    << std::strerror(errno);
                break;
            case Refusal::NoFolder:
                path = QStringLiteral("brak/a.ini");
                break;
            case Refusal::FileForFolder:
                path += QStringLiteral("/a.ini");
                break;
            }
            IniFile ini(path);
            EXPECT_EQ(ini.readError().toStdString(), c.read.toStdString());
            ini.setValue(QStringLiteral("Konfiguracja"), QStringLiteral("k"), QStringLiteral("nowa"));
            QString expected = c.saved;
            const qsizetype reason = expected.startsWith(QStringLiteral("NotWritable: ")) ? 13 : 0;
            expected.insert(reason, QStringLiteral("Nie można zapisać pliku %1: ").arg(path));
            EXPECT_EQ(saveFailure(ini), expected.toStdString());
            // The file as it was, readable again, in a folder that can be removed.
            ::chmod(".", 0755);
            ::chmod("a.ini", 0644);
            EXPECT_EQ(readFile(QStringLiteral("a.ini")).toStdString(), textWith("k").toStdString());
        });
        if (trs::test::childSkipped(child))
            trs::test::rowNotTried(std::string(c.name) + ": no disk of the test's own");
    }
}

// Saving keeps every line it does not change byte for byte, on both roads
// (the station's own file replaced whole, a second name written in place): a
// byte-order mark, CR LF line ends, blanks, comments, and text in another
// encoding, as Windows-1250 written on another station. A line added takes
// the file's line end.
TEST(IniFile, WritingKeepsEveryOtherLine)
{
    struct Case
    {
        const char *name;
        QByteArray before;
        std::vector<std::array<const char *, 3>> values; // section, key, value
        QByteArray after;
    };
    const Case cases[] = {
        {"UTF-8 with a byte-order mark and CR LF",
         "\xEF\xBB\xBF; nagłówek\r\n"
         "[Konfiguracja]\r\n"
         "Port = 3050 \r\n"
         "nieznany=zostaje\r\n"
         "\r\n"
         "; o sekcji Inne\r\n"
         "[Inne]\r\n"
         "a=1",
         {{"KONFIGURACJA", "port", " 3051"}, {"konfiguracja", "adres", "Żółć"}, {"Nowa", "klucz", "w"}},
         "\xEF\xBB\xBF; nagłówek\r\n"
         "[Konfiguracja]\r\n"
         "Port = 3051\r\n"
         "nieznany=zostaje\r\n"
         "adres=Żółć\r\n"
         "\r\n"
         "; o sekcji Inne\r\n"
         "[Inne]\r\n"
         "a=1\r\n"
         "\r\n"
         "[Nowa]\r\n"
         "klucz=w\r\n"},
        // "Łódź" in Windows-1250: A3 F3 64 9F.
        {"Windows-1250 lines of another station",
         "; baza firmy \xA3\xF3\x64\x9F\n"
         "[Konfiguracja]\n"
         "adres=serwer\n"
         "miasto=\xA3\xF3\x64\x9F\n"
         "\xA3\xF3\x64\x9F=klucz\n",
         {{"Konfiguracja", "pierwsze", "0"}, {"Konfiguracja", "adres", "Łódź"}},
         "; baza firmy \xA3\xF3\x64\x9F\n"
         "[Konfiguracja]\n"
         "adres=Łódź\n"
         "miasto=\xA3\xF3\x64\x9F\n"
         "\xA3\xF3\x64\x9F=klucz\n"
         "pierwsze=0\n"},
    };
    for (const Case &c : cases) {
        for (const Road road : {Road::ReplacedWhole, Road::InPlace}) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(road));
            const QString path = fileOnRoad(road, c.before);
            IniFile ini(path);
            for (const auto &[section, key, value] : c.values)
                ini.setValue(QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(value));
            ini.save();
            EXPECT_EQ(readFile(path).toStdString(), c.after.toStdString());
            for (const auto &[section, key, value] : c.values) {
                EXPECT_EQ(IniFile(path).value(QString::fromUtf8(section), QString::fromUtf8(key)),
                          QString::fromUtf8(value));
            }
        }
    }
}

// A write that does not fit changes nothing: the save fails, naming the file
// and the reason in Polish, and the file keeps its old text whole, on both
// roads, with no temporary file left. A 4,090-byte file grows by a line past
// its page, in a child bounded to 4,096 bytes per file (the file-size limit,
// refused before anything is written), or on a full disk of its own: where
// room is reserved first, and where the file system refuses to reserve it
// (fallocate: EOPNOTSUPP, as on network shares), so that the write comes out
// short and the old text is put back.
TEST(IniFile, AWriteThatDoesNotFitLeavesTheOldTextWhole)
{
    enum class Limit
    {
        FileSize,
        FullDisk,
        FullDiskWithoutFallocate,
    };
    const char *const names[] = {"the file-size limit", "a full disk", "a full disk without fallocate"};
    const QString fileSize = QStringLiteral("plik przekroczyłby dozwolony rozmiar");
    const QString fullDisk = QStringLiteral("brak miejsca na dysku");
    const QByteArray head = "[Konfiguracja]\nadres=serwer\n; ";
    const QByteArray old = head + QByteArray(4090 - head.size() - 1, 'x') + "\n";
    ASSERT_EQ(old.size(), 4090);
    for (const Limit limit : {Limit::FileSize, Limit::FullDisk, Limit::FullDiskWithoutFallocate}) {
        for (const Road road : {Road::ReplacedWhole, Road::InPlace}) {
            SCOPED_TRACE(std::string(names[static_cast<int>(limit)]) + ", " + nameOf(road));
            const pid_t child = startTestChild([&] {
                QString path;
                if (limit == Limit::FileSize) {
                    path = fileOnRoad(road, old);
                    limitFileSize(4096);
                } else {
                    const QString disk = smallDisk();
                    if (disk.isEmpty())
                        return;
                    path = fileOnFullDisk(road, old, disk);
                }
                const trs::test::EmulatedFileSystem fs(
                    {.fallocateError = limit == Limit::FullDiskWithoutFallocate ? EOPNOTSUPP : 0});
                const QStringList files = QDir(QFileInfo(path).path()).entryList(QDir::Files);
                IniFile ini(path);
                ini.setValue(QStringLiteral("Konfiguracja"), QStringLiteral("pierwsze"), QStringLiteral("0"));
                EXPECT_EQ(saveFailure(ini), QStringLiteral("Nie można zapisać pliku %1: %2")
                                                .arg(path, limit == Limit::FileSize ? fileSize : fullDisk)
                                                .toStdString());
                EXPECT_EQ(readFile(path).toStdString(), old.toStdString());
                EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), files);
            });
            if (trs::test::childSkipped(child))
                GTEST_SKIP() << "no disk of the test's own";
        }
    }
}

// A writer killed at any moment leaves the old or the new text, never less
// (killAtEveryMoment): both roads, the text growing and shrinking, and a text
// growing past its page on a full disk of its own, where the save fails.
TEST(IniFile, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewText)
{
    const QByteArray shortValue("k");
    const QByteArray longValue(3000, 'd');
    for (const Road road : {Road::ReplacedWhole, Road::InPlace}) {
        for (const bool growing : {true, false}) {
            SCOPED_TRACE(std::string(nameOf(road)) + (growing ? ", growing" : ", shrinking"));
            const QByteArray from = textWith(growing ? shortValue : longValue);
            const QByteArray &value = growing ? longValue : shortValue;
            killAtEveryMoment([&] { return fileOnRoad(road, from); }, from, value, textWith(value), false);
            if (HasFatalFailure() || IsSkipped())
                return;
        }
    }
    {
        // A share that reserves no room grows the file before it writes.
        SCOPED_TRACE("written in place, growing without fallocate");
        const pid_t child = startTestChild([&] {
            const trs::test::EmulatedFileSystem share({.fallocateError = EOPNOTSUPP});
            const QByteArray from = textWith(shortValue);
            killAtEveryMoment([&] { return fileOnRoad(Road::InPlace, from); }, from, longValue, textWith(longValue),
                              false);
        });
        if (trs::test::childSkipped(child))
            GTEST_SKIP() << "the system refuses to trace a child (ptrace)";
    }
    const QByteArray pastAPage(5000, 'd');
    struct FullDisk
    {
        Road road;
        bool fallocate;
    };
    for (const FullDisk row : {FullDisk{Road::ReplacedWhole, true}, FullDisk{Road::InPlace, true},
                               FullDisk{Road::InPlace, false}}) {
        SCOPED_TRACE(std::string(nameOf(row.road)) + ", growing on a full disk"
                     + (row.fallocate ? "" : " without fallocate"));
        const pid_t child = startTestChild([&] {
            const QString disk = smallDisk();
            if (disk.isEmpty())
                return;
            const trs::test::EmulatedFileSystem share({.fallocateError = row.fallocate ? 0 : EOPNOTSUPP});
            const QByteArray from = textWith(shortValue);
            killAtEveryMoment([&] { return fileOnFullDisk(row.road, from, disk); }, from, pastAPage,
                              textWith(pastAPage), true);
        });
        if (trs::test::childSkipped(child))
            GTEST_SKIP() << "no disk of the test's own";
    }
}

// A reader beside a writer reads every text whole, for it takes the lock. A
// child saves once, and is stopped at one moment of its save (as in
// killAtEveryMoment), then a second child reads the file through IniFile.
// Where the writer holds the lock of the file the name leads to at that
// moment, in the middle of its save, the reader must wait, until it is seen
// waiting for the lock and the writer is let go; elsewhere it reads at once.
// Either way it reads the old or the new text whole. Each moment in turn,
// until a save runs through; both roads.
TEST(IniFile, AReaderBesideAWriterReadsEveryTextWhole)
{
    const QString longValue(3000, u'd');
    const QString shortValue(QStringLiteral("k"));
    for (const Road road : {Road::ReplacedWhole, Road::InPlace}) {
        SCOPED_TRACE(nameOf(road));
        int held = 0;
        for (int moment = 0;; ++moment) {
            const QString path = fileOnRoad(road, textWith(shortValue.toLatin1()));
            TracedSave writer([&] {
                IniFile ini(path);
                ini.setValue(QStringLiteral("Konfiguracja"), QStringLiteral("k"), longValue);
                ini.save();
            });
            if (!writer.traced())
                GTEST_SKIP() << "the system refuses to trace a child (ptrace)";
            ASSERT_TRUE(writer.stopped()) << writer.status();
            if (!writer.runTo(moment)) {
                EXPECT_TRUE(WIFEXITED(writer.status()) && WEXITSTATUS(writer.status()) == 0) << writer.status();
                break;
            }
            const bool writing = lockedExclusively(path);
            held += writing;
            const pid_t reader = trs::test::startChild([&] {
                const IniFile ini(path);
                const QString k = ini.value(QStringLiteral("Konfiguracja"), QStringLiteral("k"));
                return ini.readError().isEmpty() && (k == longValue || k == shortValue)
                               && ini.value(QStringLiteral("Konfiguracja"), QStringLiteral("koniec")) == u"1"
                           ? 0
                           : 1;
            });
            ASSERT_GT(reader, 0);
            // Until the reader is done, or waits for the lock.
            int status = 0;
            bool waits = false;
            while (::waitpid(reader, &status, WNOHANG) == 0 && !(waits = trs::test::lockAwaited(path)))
                ::poll(nullptr, 0, 1);
            EXPECT_EQ(waits, writing) << "at stop " << moment << " the reader "
                                      << (writing ? "read while the writer held the file" : "waited for nothing");
            writer.finish();
            if (waits)
                status = trs::test::waitChild(reader);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "at stop " << moment << " the reader found the file cut: " << status;
            EXPECT_TRUE(WIFEXITED(writer.status()) && WEXITSTATUS(writer.status()) == 0) << writer.status();
        }
        EXPECT_GT(held, 0) << "no moment found the writer holding the file";
    }
}

TEST(IniFile, CreatesFileAndRefusesWhatCannotBeWritten)
{
    const QString dir = trs::test::newTempDir();
    IniFile ini(dir + QStringLiteral("/new.ini"));
    ini.setValue(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
    ini.save();
    EXPECT_EQ(readFile(dir + QStringLiteral("/new.ini")), QByteArray("[s]\nk=v\n"));
    // With the process's usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(dir + QStringLiteral("/new.ini")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

    IniFile noFolder(dir + QStringLiteral("/missing/x.ini"));
    noFolder.setValue(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_THROW(noFolder.save(), std::runtime_error);

    // A line break would let a value add keys of its own.
    EXPECT_THROW(ini.setValue(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("x\n[s]\nhaslo=y")),
                 std::invalid_argument);
    EXPECT_THROW(ini.setValue(QStringLiteral("s"), QStringLiteral("a=b"), QStringLiteral("v")), std::invalid_argument);
    EXPECT_THROW(ini.setValue(QStringLiteral("s]"), QStringLiteral("k"), QStringLiteral("v")), std::invalid_argument);
}

// A save keeps the file's mode and group, whatever access the caller asks
// for: the user's own file is replaced whole by one given the old one's group
// and mode (a group other than the process's own, here). Only a new file is
// made owner-only where asked, as sql.ini; otherwise with the process's usual
// permissions (CreatesFileAndRefusesWhatCannotBeWritten).
TEST(IniFile, ASaveKeepsTheModeAndGroupAndANewFileAskedOwnerOnlyIsSo)
{
    const QString dir = trs::test::newTempDir();
    IniFile created(dir + QStringLiteral("/sql.ini"));
    created.setValue(QStringLiteral("Konfiguracja"), QStringLiteral("haslo"), QStringLiteral("x"));
    created.save(IniFile::Access::OwnerOnly);
    EXPECT_EQ(modeOf(created.path()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A group of the user's other than the process's own: root may give any.
    const gid_t group = trs::test::otherGroupOfTheUser();
    if (group == ::getegid())
        trs::test::rowNotTried("the group: the user has no group but the process's own");
    for (const mode_t mode : {mode_t{0664}, mode_t{0644}, mode_t{0600}}) {
        for (const IniFile::Access access : {IniFile::Access::Default, IniFile::Access::OwnerOnly}) {
            SCOPED_TRACE(std::to_string(mode) + (access == IniFile::Access::OwnerOnly ? ", owner-only" : ""));
            const QString path = writeFile(trs::test::newTempDir() + QStringLiteral("/sql.ini"), "[a]\nb=c\n");
            const QByteArray name = QFile::encodeName(path);
            ASSERT_EQ(::chown(name.constData(), static_cast<uid_t>(-1), group), 0);
            ASSERT_EQ(::chmod(name.constData(), mode), 0);
            struct stat before = {};
            ASSERT_EQ(::stat(name.constData(), &before), 0);

            IniFile ini(path);
            ini.setValue(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d"));
            ini.save(access);

            struct stat after = {};
            ASSERT_EQ(::stat(name.constData(), &after), 0);
            EXPECT_NE(after.st_ino, before.st_ino) << "replaced whole";
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_gid, group);
            EXPECT_EQ(readFile(path).toStdString(), "[a]\nb=d\n");
        }
    }
}

// A file that others may share stays the same file when it is written: a link
// (the file it names is written and the link stays), a file with a second name
// and another user's file keep their inode, owner and mode, whatever access the
// caller asked for, and hold the new text, a shorter one cut to its length.
// The user's own file is replaced whole (ASaveKeepsTheModeAndGroupAndANewFileAskedOwnerOnlyIsSo).
TEST(IniFile, AFileOthersMayShareIsWrittenInPlace)
{
    enum class Kind
    {
        Link,
        SecondName,
        AnotherUsers,
    };
    struct Case
    {
        const char *name;
        Kind kind;
        IniFile::Access access;
    };
    const Case cases[] = {
        {"a link", Kind::Link, IniFile::Access::Default},
        {"a link, owner-only asked for", Kind::Link, IniFile::Access::OwnerOnly},
        {"a file with a second name", Kind::SecondName, IniFile::Access::OwnerOnly},
        {"another user's file", Kind::AnotherUsers, IniFile::Access::Default},
    };
    const QByteArray written("; wspólny\n[a]\nb=d\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = trs::test::newTempDir();
        const QString file = writeFile(dir + QStringLiteral("/shared.ini"), "; wspólny\n[a]\nb=długa wartość\n");
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        const QByteArray fileName = QFile::encodeName(file);
        QString path = file;
        if (c.kind == Kind::Link) {
            path = dir + QStringLiteral("/link.ini");
            ASSERT_TRUE(QFile::link(file, path));
        } else if (c.kind == Kind::SecondName) {
            path = dir + QStringLiteral("/second.ini");
            ASSERT_EQ(::link(fileName.constData(), QFile::encodeName(path).constData()), 0);
        } else {
            // Only root can give a file away.
            const passwd *nobody = ::getpwnam("nobody");
            if (::geteuid() != 0 || !nobody) {
                trs::test::rowNotTried("another user's file: the test runs without root or user nobody");
                continue;
            }
            ASSERT_EQ(::chown(fileName.constData(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        struct stat before = {};
        ASSERT_EQ(::stat(fileName.constData(), &before), 0);

        IniFile ini(path);
        ini.setValue(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d"));
        ini.save(c.access);

        struct stat after = {};
        ASSERT_EQ(::stat(fileName.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(readFile(file).toStdString(), written.toStdString());
        EXPECT_EQ(readFile(path).toStdString(), written.toStdString());
        if (c.kind == Kind::Link) {
            EXPECT_TRUE(QFileInfo(path).isSymLink());
        }
    }
}

// Saves at once keep every key: several processes save keys of their own
// into one file at the same time, each key in a save of its own (read, set,
// save, as the program writes a value): by the file's own name (replaced
// whole), through links (written in place), both mixed; and where flock is
// made of byte-range locks, as on NFS (an exclusive lock wants a descriptor
// open for writing). Every key is in the file at the end.
TEST(IniFile, SavesAtOnceKeepEveryKey)
{
    struct Case
    {
        const char *name;
        int byOwnName;
        int throughLinks;
        bool nfsLocks = false;
    };
    const Case cases[] = {
        {"by the own name", 4, 0},
        {"through links", 0, 4},
        {"by the own name and through links", 2, 2},
        {"by the own name, NFS locks", 4, 0, true},
        {"by the own name and through links, NFS locks", 2, 2, true},
    };
    // Each save waits for the others' at most, well within the lock's wait.
    constexpr int keys = 25;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = trs::test::newTempDir();
        const QString path = writeFile(dir + QStringLiteral("/a.ini"), "[Konfiguracja]\nadres=serwer\n");
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> savers;
        for (int i = 0; i < c.byOwnName + c.throughLinks; ++i) {
            QString name = path;
            if (i >= c.byOwnName) {
                name = dir + QStringLiteral("/link%1.ini").arg(i);
                ASSERT_TRUE(QFile::link(path, name));
            }
            savers.push_back(trs::test::startChild([&, i, name] {
                ::close(start[1]);
                char go;
                if (::read(start[0], &go, 1) != 0) // until every saver is there
                    return 2;
                const trs::test::EmulatedFileSystem fs({.nfsLocks = c.nfsLocks});
                for (int k = 0; k < keys; ++k) {
                    IniFile ini(name);
                    ini.setValue(QStringLiteral("Konfiguracja"), QStringLiteral("p%1_%2").arg(i).arg(k),
                                 QString::number(k));
                    try {
                        ini.save();
                    } catch (const std::exception &e) {
                        std::fprintf(stderr, "%s\n", e.what());
                        return 1;
                    }
                }
                return 0;
            }));
            ASSERT_GT(savers.back(), 0);
        }
        ::close(start[0]);
        ::close(start[1]);
        for (const pid_t saver : savers) {
            const int status = trs::test::waitChild(saver);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a saver failed: " << status;
        }
        const IniFile ini(path);
        int lost = 0;
        for (int i = 0; i < c.byOwnName + c.throughLinks; ++i)
            for (int k = 0; k < keys; ++k)
                lost += ini.value(QStringLiteral("Konfiguracja"), QStringLiteral("p%1_%2").arg(i).arg(k)) != QString::number(k);
        EXPECT_EQ(lost, 0) << "of " << (c.byOwnName + c.throughLinks) * keys << " keys";
        EXPECT_EQ(ini.value(QStringLiteral("Konfiguracja"), QStringLiteral("adres")), QStringLiteral("serwer"));
    }
}

// A save that waited for the lock while the file's owner replaced the file
// (a save by the file's own name renames a new file over the name) writes
// into the file that the name holds now, not into the one replaced: the
// owner's key and the waiting save's key are both there. The waiting save,
// through a link or of another user's file by its name (both written in
// place), runs in a child. This process holds the file's lock shared (so the
// child reads, and waits to write), sees the child waiting for it, replaces
// the file as the owner's save does, and lets the lock go.
TEST(IniFile, ASaveThatWaitedLandsInTheFileTheNameHoldsNow)
{
    const passwd *nobody = ::getpwnam("nobody");
    for (const bool throughALink : {true, false}) {
        SCOPED_TRACE(throughALink ? "through a link" : "another user's file");
        if (!throughALink && (::geteuid() != 0 || !nobody)) {
            trs::test::rowNotTried("another user's file: the test runs without root or user nobody");
            continue;
        }
        const QString dir = trs::test::newTempDir();
        const QString file = writeFile(dir + QStringLiteral("/a.ini"), "[Konfiguracja]\nadres=serwer\n");
        const QByteArray fileName = QFile::encodeName(file);
        QString path = file;
        if (throughALink) {
            path = dir + QStringLiteral("/link.ini");
            ASSERT_TRUE(QFile::link(file, path));
        } else {
            ASSERT_EQ(::chown(fileName.constData(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        int holder = ::open(fileName.constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_SH), 0);

        const pid_t saver = trs::test::startChild([&] {
            ::close(holder);
            IniFile ini(path);
            ini.setValue(QStringLiteral("Konfiguracja"), QStringLiteral("stacja"), QStringLiteral("b"));
            ini.save();
            return 0;
        });
        ASSERT_GT(saver, 0);
        int status = 0;
        while (::waitpid(saver, &status, WNOHANG) == 0 && !trs::test::lockAwaited(file))
            ::poll(nullptr, 0, 1);
        const QString replacement = writeFile(dir + QStringLiteral("/a.ini.new"),
                                              "[Konfiguracja]\nadres=serwer\nwlasciciel=a\n");
        if (!throughALink) {
            ASSERT_EQ(::chown(QFile::encodeName(replacement).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), fileName.constData()), 0);
        ::close(holder);
        status = trs::test::waitChild(saver);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save failed: " << status;

        EXPECT_EQ(readFile(file).toStdString(), "[Konfiguracja]\nadres=serwer\nwlasciciel=a\nstacja=b\n");
        if (throughALink) {
            EXPECT_TRUE(QFileInfo(path).isSymLink());
        }
    }
}

// A file whose lock another process holds is given up after a wait of
// LockWaitSeconds, naming the file. Held exclusively, a read says so
// (readError) and a save fails with NotWritable; held shared (a reader that
// does not end), the read goes on and the save fails so. A file given up is
// not waited for again while it is held: three rounds of a read and a save,
// as the program reads and writes a setting, wait once, and the wait given up
// leaves one thread and one descriptor, not one at each round (a read whose
// shared lock is granted must not make the save wait again). Both roads;
// each case in a child of its own, all at once.
TEST(IniFile, AFileHeldByAnotherProcessIsGivenUpAfterAWait)
{
    using Clock = std::chrono::steady_clock;
    const auto wait = std::chrono::seconds(IniFile::LockWaitSeconds);
    const QByteArray old = textWith("k");
    struct Running
    {
        std::string name;
        QString path;
        int holder;
        pid_t child;
    };
    std::vector<Running> running;
    for (const int held : {LOCK_EX, LOCK_SH}) {
        for (const Road road : {Road::ReplacedWhole, Road::InPlace}) {
            Running r{std::string(held == LOCK_EX ? "held exclusively, " : "held shared, ") + nameOf(road),
                      fileOnRoad(road, old), -1, -1};
            r.holder = ::open(QFile::encodeName(r.path).constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(r.holder, 0);
            ASSERT_EQ(::flock(r.holder, held), 0);
            const QString path = r.path;
            r.child = startTestChild([path, held, wait] {
                const int threadsBefore = entriesOf("/proc/self/task");
                int threads = 0;
                int descriptors = 0;
                for (int round = 0; round < 3; ++round) {
                    SCOPED_TRACE("round " + std::to_string(round + 1));
                    const Clock::time_point began = Clock::now();
                    IniFile ini(path);
                    const Clock::duration read = Clock::now() - began;
                    if (held == LOCK_EX) {
                        EXPECT_EQ(ini.readError(), QStringLiteral("plik jest zablokowany przez inny proces"));
                        if (round == 0)
                            EXPECT_GE(read, wait) << "given up without waiting";
                        else
                            EXPECT_LT(read, wait) << "waited for again";
                    } else {
                        EXPECT_EQ(ini.readError(), QString());
                        EXPECT_EQ(ini.value(QStringLiteral("Konfiguracja"), QStringLiteral("k")), QStringLiteral("k"));
                    }
                    ini.setValue(QStringLiteral("Konfiguracja"), QStringLiteral("k"), QStringLiteral("nowa"));
                    const Clock::time_point saving = Clock::now();
                    try {
                        ini.save();
                        ADD_FAILURE() << "the save went on";
                    } catch (const IniFile::NotWritable &e) {
                        const QString text = QString::fromUtf8(e.what());
                        EXPECT_TRUE(text.contains(path) && text.contains(QStringLiteral("zablokowany przez inny proces")))
                            << e.what();
                    }
                    const Clock::duration saved = Clock::now() - saving;
                    if (held == LOCK_SH && round == 0)
                        EXPECT_GE(saved, wait) << "given up without waiting";
                    else
                        EXPECT_LT(saved, wait) << "waited for again";
                    if (round == 0) {
                        threads = entriesOf("/proc/self/task");
                        descriptors = entriesOf("/proc/self/fd");
                        EXPECT_EQ(threads, threadsBefore + 1) << "the wait given up leaves its thread";
                    } else {
                        EXPECT_EQ(entriesOf("/proc/self/task"), threads) << "a thread more";
                        EXPECT_EQ(entriesOf("/proc/self/fd"), descriptors) << "a descriptor more";
                    }
                }
            });
            running.push_back(r);
        }
    }
    for (const Running &r : running) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(trs::test::childSkipped(r.child));
        ::close(r.holder);
        EXPECT_EQ(readFile(r.path).toStdString(), old.toStdString());
    }
}

// A lock whose wait cannot get its thread (here: no room for its stack) is
// a failed lock, not an exception: the read says why, in Polish, and the
// save fails with that reason, the file left as it was.
TEST(IniFile, ALockWaitWithoutItsThreadFailsTheReadAndTheSave)
{
    const QByteArray old = textWith("k");
    const QString path = fileOnRoad(Road::ReplacedWhole, old);
    const int holder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const QString reason = QStringLiteral("nie udało się zablokować pliku (brak pamięci lub zasobów systemu)");
    QString read;
    QString saved;
    {
        const trs::test::NoNewThreads noThreads;
        ASSERT_TRUE(noThreads.active());
        try {
            IniFile ini(path);
            read = ini.readError();
            ini.setValue(QStringLiteral("Konfiguracja"), QStringLiteral("k"), QStringLiteral("nowa"));
            ini.save();
        } catch (const IniFile::NotWritable &e) {
            saved = QStringLiteral("NotWritable: ") + QString::fromUtf8(e.what());
        } catch (const std::runtime_error &e) {
            saved = QString::fromUtf8(e.what());
        } catch (...) {
            saved = QStringLiteral("another exception");
        }
    }
    ::close(holder);
    EXPECT_EQ(read, reason);
    EXPECT_TRUE(saved.startsWith(QStringLiteral("Nie można zapisać pliku ")) && saved.contains(reason))
        << saved.toStdString();
    EXPECT_EQ(readFile(path).toStdString(), old.toStdString());
}

// A lock that the file system refuses: where it has no locks (ENOLCK,
// EOPNOTSUPP) the file is read and saved without; any other failure (EIO
// here) fails the read, which says why, and the save, with its reason, the
// file left as it was. Both roads.
TEST(IniFile, ALockTheFileSystemRefusesFailsUnlessItHasNoLocks)
{
    const QByteArray from = textWith("k");
    const QByteArray to = textWith("nowa");
    for (const int error : {ENOLCK, EOPNOTSUPP, EIO}) {
        for (const Road road : {Road::ReplacedWhole, Road::InPlace}) {
            SCOPED_TRACE(std::string(std::strerror(error)) + ", " + nameOf(road));
            const QString path = fileOnRoad(road, from);
            const trs::test::EmulatedFileSystem fs({.flockError = error});
            IniFile ini(path);
            ini.setValue(QStringLiteral("Konfiguracja"), QStringLiteral("k"), QStringLiteral("nowa"));
            if (error != EIO) {
                EXPECT_EQ(ini.readError(), QString());
                EXPECT_NO_THROW(ini.save());
                EXPECT_EQ(readFile(path).toStdString(), to.toStdString());
                continue;
            }
            const QString reason = QStringLiteral("błąd wejścia-wyjścia");
            EXPECT_TRUE(ini.readError().contains(reason)) << ini.readError().toStdString();
            try {
                ini.save();
                ADD_FAILURE() << "the save went on";
            } catch (const IniFile::NotWritable &e) {
                ADD_FAILURE() << "a failed lock taken for one held: " << e.what();
            } catch (const std::runtime_error &e) {
                const QString text = QString::fromUtf8(e.what());
                EXPECT_TRUE(text.contains(path) && text.contains(reason)) << e.what();
            }
            EXPECT_EQ(readFile(path).toStdString(), from.toStdString());
        }
    }
}

} // namespace
