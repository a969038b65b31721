#include "platform/db/Connection.h"
#include "platform/db/DatabaseCopy.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/fs/SystemError.h"
#include "tests/fixtures/DatabaseChecks.h"
#include "tests/fixtures/Files.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/platform/EmulatedFileSystem.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

// The change of a database file through a copy that takes its name: what
// the name holds afterwards, and what the file keeps of itself.

namespace {

using namespace std::chrono_literals;

// The change the tests make: a table of its own, needed while it is missing.
bool needsTable(const fbdb::ConnectionSettings &s)
{
    return trs::test::rowsOf(s.database, QStringLiteral("SELECT 1 FROM rdb$relations WHERE rdb$relation_name = 'ZMIANA'"))
        .isEmpty();
}

void makeTable(const fbdb::ConnectionSettings &s)
{
    fbdb::Connection c;
    c.open(s);
    fbdb::Transaction t(c);
    fbdb::Statement(c, QStringLiteral("CREATE TABLE zmiana (a INTEGER)")).execute(t);
    t.commit();
    c.close();
}

// A new database in a folder of its own.
QString newDatabase()
{
    const QString path = trs::test::newTempDir(QStringLiteral("data")) + QStringLiteral("/TRSDB.GDB");
    fbdb::Connection::createDatabase(trs::test::embeddedSettings(path), {});
    return path;
}

struct stat statOf(const QString &path)
{
    struct stat st{};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Checks that the change was refused in Polish, naming the file, saying
// `why`, and that the file is as it was with no copy beside it.
void expectRefusedAndUnchanged(const QString &path, const QString &why, const struct stat &before)
{
    try {
        fbdb::changeThroughCopy(trs::test::embeddedSettings(path), needsTable, makeTable, 5s);
        ADD_FAILURE() << "changed";
    } catch (const std::runtime_error &e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.startsWith(QStringLiteral("Nie można zaktualizować bazy danych %1: ").arg(path))) << e.what();
        EXPECT_TRUE(text.contains(why)) << e.what();
        EXPECT_TRUE(text.endsWith(QStringLiteral("Baza danych pozostała bez zmian."))) << e.what();
        EXPECT_FALSE(text.contains(QStringLiteral(".tmp"))) << e.what();
    }
    const struct stat after = statOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_TRUE(needsTable(trs::test::embeddedSettings(path)));
}

// A database file with a second name (a hard link) is refused: a copy
// renamed over one name would leave the old file at the other, two
// databases. The message says what to do, and both names stay one file,
// unchanged.
TEST(DatabaseCopy, AFileWithASecondNameIsRefusedAndStaysOneUnchangedFile)
{
    const QString path = newDatabase();
    const QString folder = QFileInfo(path).absolutePath();
    const QString second = trs::test::newTempDir(QStringLiteral("elsewhere")) + QStringLiteral("/KOPIA.GDB");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);
    const struct stat before = statOf(path);

    expectRefusedAndUnchanged(path, QStringLiteral("Usuń pozostałe nazwy tego pliku albo zastąp go jego zwykłą kopią"), before);
    EXPECT_EQ(statOf(second).st_ino, before.st_ino);
    EXPECT_EQ(statOf(path).st_nlink, 2u);
    EXPECT_EQ(entriesOf(folder), QStringList{QStringLiteral("TRSDB.GDB")});
}

// The copy that takes the name keeps the file's mode and group (here 0664
// and a group other than the process's own), so the group's other users
// keep their access. Where the mode cannot be given, the change is refused
// and the file stays as it was.
TEST(DatabaseCopy, TheChangedFileKeepsItsModeAndGroupOrIsLeftAsItWas)
{
    const gid_t group = trs::test::otherGroupOfTheUser();
    if (group == ::getegid())
        trs::test::rowNotTried("the group: the user has no group but the process's own");
    for (const int fchmodError : {0, EPERM}) {
        SCOPED_TRACE(fchmodError == 0 ? "the mode given" : "the mode refused");
        const QString path = newDatabase();
        const QByteArray name = QFile::encodeName(path);
        ASSERT_EQ(::chown(name.constData(), static_cast<uid_t>(-1), group), 0);
        ASSERT_EQ(::chmod(name.constData(), 0664), 0);
        const struct stat before = statOf(path);
        const trs::test::EmulatedFileSystem emulated({.fchmodError = fchmodError});
        if (fchmodError != 0) {
            expectRefusedAndUnchanged(path, files::reasonOf(fchmodError), before);
        } else {
            EXPECT_TRUE(fbdb::changeThroughCopy(trs::test::embeddedSettings(path), needsTable, makeTable, 5s));
            const struct stat after = statOf(path);
            EXPECT_NE(after.st_ino, before.st_ino) << "the copy has the name";
            EXPECT_EQ(after.st_mode & 07777, 0664u);
            EXPECT_EQ(after.st_gid, group);
            EXPECT_FALSE(needsTable(trs::test::embeddedSettings(path)));
        }
        EXPECT_EQ(entriesOf(QFileInfo(path).absolutePath()), QStringList{QStringLiteral("TRSDB.GDB")});
    }
}

// The copy is changed without a sync at each page (it is synced whole
// before it has the name); the file that takes the name keeps the setting
// the database had, whichever it was.
TEST(DatabaseCopy, TheChangedFileKeepsWhetherItsPagesAreSyncedAsTheyAreWritten)
{
    for (const bool forced : {true, false}) {
        SCOPED_TRACE(forced ? "synced writes" : "writes left to the system");
        const QString path = newDatabase();
        const fbdb::ConnectionSettings settings = trs::test::embeddedSettings(path);
        fbdb::Connection::setForcedWrites(settings, forced);
        ASSERT_EQ(fbdb::Connection::forcedWrites(settings), forced);
        bool duringTheChange = !forced;
        EXPECT_TRUE(fbdb::changeThroughCopy(settings, needsTable, [&](const fbdb::ConnectionSettings &copy) {
            duringTheChange = fbdb::Connection::forcedWrites(copy);
            makeTable(copy);
        }, 5s));
        EXPECT_FALSE(duringTheChange);
        EXPECT_FALSE(needsTable(settings));
        EXPECT_EQ(fbdb::Connection::forcedWrites(settings), forced);
    }
}

} // namespace
