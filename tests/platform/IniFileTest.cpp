#include "platform/ini/IniFile.h"
#include "tests/fixtures/ChildLimits.h"
#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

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

TEST(IniFile, WritingKeepsEveryOtherLine)
{
    const QString path = writeFile(trs::test::newTempDir() + QStringLiteral("/b.ini"),
                                   "\xEF\xBB\xBF; nagłówek\r\n"
                                   "[Konfiguracja]\r\n"
                                   "Port = 3050 \r\n"
                                   "nieznany=zostaje\r\n"
                                   "\r\n"
                                   "; o sekcji Inne\r\n"
                                   "[Inne]\r\n"
                                   "a=1");
    IniFile ini(path);
    ini.setValue(QStringLiteral("KONFIGURACJA"), QStringLiteral("port"), QStringLiteral(" 3051"));
    ini.setValue(QStringLiteral("konfiguracja"), QStringLiteral("adres"), QStringLiteral("Żółć"));
    ini.setValue(QStringLiteral("Nowa"), QStringLiteral("klucz"), QStringLiteral("w"));
    ini.save();
    EXPECT_EQ(readFile(path), QByteArray("\xEF\xBB\xBF; nagłówek\r\n"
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
                                         "klucz=w\r\n"));
    EXPECT_EQ(IniFile(path).value(QStringLiteral("konfiguracja"), QStringLiteral("port")), QStringLiteral(" 3051"));
}

TEST(IniFile, CreatesFileAndRefusesWhatCannotBeWritten)
{
    const QString dir = trs::test::newTempDir();
    IniFile ini(dir + QStringLiteral("/new.ini"));
    ini.setValue(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
    ini.save();
    EXPECT_EQ(readFile(dir + QStringLiteral("/new.ini")), QByteArray("[s]\nk=v\n"));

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
