#include "platform/ini/IniFile.h"
#include "tests/fixtures/ChildLimits.h"
#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

// A file in a folder of its own holding `content`, reached by the road: the
// name to read and write it by.
QString fileOnRoad(Road road, const QByteArray &content)
{
    const QString dir = trs::test::newTempDir();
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

// Whether `data` is one of `texts` whole; line ends after it read as nothing.
bool oneOf(QByteArray data, std::initializer_list<QByteArray> texts)
{
    while (data.endsWith("\n\n"))
        data.chop(1);
    return std::find(texts.begin(), texts.end(), data) != texts.end();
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
// and a link to a device that never ends. Each is read first in a child bounded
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
    struct Case
    {
        QString path;
        QString why;
    };
    const QString notRegular = QStringLiteral("to nie jest zwykły plik");
    for (const Case &c : {Case{folder, QStringLiteral("to katalog, a nie plik")},
                          Case{link, QStringLiteral("to dowiązanie do pliku, którego nie ma")},
                          Case{pipe, notRegular}, Case{zero, notRegular}}) {
        SCOPED_TRACE(c.path.toStdString());
        // Narrowing it must not wait either. The child's message is what it read.
        ASSERT_EXIT(
            {
                trs::test::limitChild();
                const QString why = IniFile(c.path).readError();
                IniFile::restrictToOwner(c.path);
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

// A write that the file-size limit would cut short, as a full disk or a quota
// would, changes nothing: the save fails before anything is written, and the
// file keeps its old text whole, on both roads, with no temporary file left.
// (A 4,090-byte file growing by a line; the save runs in a child bounded to
// 4,096 bytes per file.)
TEST(IniFile, AWriteBeyondTheFileSizeLimitLeavesTheOldTextWhole)
{
    const QByteArray head = "[Konfiguracja]\nadres=serwer\n; ";
    const QByteArray old = head + QByteArray(4090 - head.size() - 1, 'x') + "\n";
    ASSERT_EQ(old.size(), 4090);
    for (const Road road : {Road::ReplacedWhole, Road::InPlace}) {
        SCOPED_TRACE(nameOf(road));
        const QString path = fileOnRoad(road, old);
        const QStringList names = QDir(QFileInfo(path).path()).entryList(QDir::Files);
        EXPECT_EXIT(
            {
                trs::test::limitChild();
                limitFileSize(4096);
                IniFile ini(path);
                ini.setValue(QStringLiteral("Konfiguracja"), QStringLiteral("pierwsze"), QStringLiteral("0"));
                try {
                    ini.save();
                } catch (const std::runtime_error &e) {
                    std::fputs(e.what(), stderr);
                    std::_Exit(0);
                }
                std::_Exit(1);
            },
            testing::ExitedWithCode(0), "")
            << "the save did not fail with an error";
        EXPECT_EQ(readFile(path).toStdString(), old.toStdString());
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), names);
    }
}

// A writer killed at any moment leaves the old or the new text, never less. A
// child saves once, traced, and is killed (SIGKILL) at one moment of its save:
// at the entry to or the exit from one of its system calls, where a kill takes
// effect (a write within one page is not cut). The moments are taken one after
// another, each in a child of its own, until a save runs through; after each
// kill the file holds the old or the new text whole. Both roads, the text
// growing and shrinking.
TEST(IniFile, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewText)
{
    const QByteArray shortValue("k");
    const QByteArray longValue(3000, 'd');
    for (const Road road : {Road::ReplacedWhole, Road::InPlace}) {
        for (const bool growing : {true, false}) {
            SCOPED_TRACE(std::string(nameOf(road)) + (growing ? ", growing" : ", shrinking"));
            const QByteArray from = textWith(growing ? shortValue : longValue);
            const QByteArray &value = growing ? longValue : shortValue;
            const QByteArray to = textWith(value);
            for (int moment = 0;; ++moment) {
                const QString path = fileOnRoad(road, from);
                const pid_t writer = ::fork();
                ASSERT_GE(writer, 0);
                if (writer == 0) {
                    trs::test::limitChild();
                    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
                        std::_Exit(77);
                    ::raise(SIGSTOP);
                    IniFile ini(path);
                    ini.setValue(QStringLiteral("Konfiguracja"), QStringLiteral("k"), QString::fromLatin1(value));
                    ini.save();
                    std::_Exit(0);
                }
                int status = 0;
                ASSERT_EQ(::waitpid(writer, &status, 0), writer);
                if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
                    GTEST_SKIP() << "the system refuses to trace a child (ptrace)";
                ASSERT_TRUE(WIFSTOPPED(status)) << status;
                ::ptrace(PTRACE_SETOPTIONS, writer, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
                // The writer runs from stop to stop at its system calls' entries and
                // exits, any signal it takes on the way passed on to it.
                int stops = 0;
                int signal = 0;
                while (stops < moment) {
                    ::ptrace(PTRACE_SYSCALL, writer, nullptr, reinterpret_cast<void *>(static_cast<intptr_t>(signal)));
                    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
                    if (!WIFSTOPPED(status))
                        break;
                    signal = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
                    if (signal == 0)
                        ++stops;
                }
                if (WIFSTOPPED(status)) {
                    ::kill(writer, SIGKILL);
                    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
                }
                const QByteArray data = readFile(path);
                ASSERT_TRUE(oneOf(data, {from, to}))
                    << "killed at stop " << moment << ": " << data.size() << " bytes: " << data.left(80).toStdString();
                if (!WIFSIGNALED(status)) {
                    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save failed: " << status;
                    EXPECT_EQ(data.toStdString(), to.toStdString());
                    break;
                }
            }
        }
    }
}

// A reader beside a writer never reads the file empty or cut: a child saves a
// long and a short value in turn while this process reads the file through
// IniFile again and again, until the child is done; every read holds every key.
TEST(IniFile, AReaderBesideAWriterReadsEveryTextWhole)
{
    const QString longValue(3000, u'd');
    const QString shortValue(QStringLiteral("k"));
    for (const Road road : {Road::ReplacedWhole, Road::InPlace}) {
        SCOPED_TRACE(nameOf(road));
        const QString path = fileOnRoad(road, textWith(shortValue.toLatin1()));
        const pid_t writer = trs::test::startChild([&] {
            for (int i = 0; i < 300; ++i) {
                IniFile ini(path);
                ini.setValue(QStringLiteral("Konfiguracja"), QStringLiteral("k"), i % 2 ? shortValue : longValue);
                ini.save();
            }
            return 0;
        });
        ASSERT_GT(writer, 0);
        int reads = 0;
        int status = 0;
        while (::waitpid(writer, &status, WNOHANG) == 0) {
            const IniFile ini(path);
            ++reads;
            const QString k = ini.value(QStringLiteral("Konfiguracja"), QStringLiteral("k"));
            if (ini.value(QStringLiteral("Konfiguracja"), QStringLiteral("koniec")) != u"1"
                || (k != longValue && k != shortValue) || !ini.readError().isEmpty()) {
                ADD_FAILURE() << "read " << reads << " found the file cut: " << QFileInfo(path).size() << " bytes";
                ::kill(writer, SIGKILL);
                trs::test::waitChild(writer);
                break;
            }
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer failed: " << status;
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

TEST(IniFile, OwnerOnlyFileIsReadableByItsOwnerOnly)
{
    const QString dir = trs::test::newTempDir();
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    IniFile created(dir + QStringLiteral("/sql.ini"));
    created.setValue(QStringLiteral("Konfiguracja"), QStringLiteral("haslo"), QStringLiteral("x"));
    created.save(IniFile::Access::OwnerOnly);
    EXPECT_EQ(modeOf(created.path()), ownerOnly);

    // An existing file that others could read is narrowed when rewritten.
    const QString wide = writeFile(dir + QStringLiteral("/wide.ini"), "[a]\nb=c\n");
    QFile::setPermissions(wide, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    IniFile rewritten(wide);
    rewritten.setValue(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d"));
    rewritten.save(IniFile::Access::OwnerOnly);
    EXPECT_EQ(modeOf(wide), ownerOnly);
}

// A file that others may share stays the same file when it is written: a link
// (the file it names is written and the link stays), a file with a second name
// and another user's file keep their inode, owner and mode, whatever access the
// caller asked for, and hold the new text, a shorter one cut to its length.
// The user's own file is replaced whole (OwnerOnlyFileIsReadableByItsOwnerOnly).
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
                std::printf("another user's file not tried: the test runs without root or user nobody\n");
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

} // namespace
