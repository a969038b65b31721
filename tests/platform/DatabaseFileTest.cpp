#include "platform/db/DatabaseError.h"
#include "platform/db/DatabaseFile.h"
#include "platform/fs/SystemError.h"
#include "tests/fixtures/DatabaseChecks.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/platform/EmulatedFileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

// The making of a new database file: where its name is given and what a
// creation may remove, on file systems with and without a rename that
// cannot replace and hard links (the emulated file system).

namespace {

using namespace std::chrono_literals;

// The entries of the folder, but for the database's own name.
QStringList besideTheName(const QString &folder)
{
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.removeAll(QStringLiteral("TRSDB.GDB"));
    return entries;
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::NewOnly) && f.write(content) == content.size();
}

// Another process's turn in the folder while it is in scope.
struct FolderHeld
{
    explicit FolderHeld(const QString &folder)
        : fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
    }
    ~FolderHeld() { ::close(fd); }
    int fd;
};

struct FileSystem
{
    const char *description;
    int renameNoReplaceError;
    int linkError;
};
const FileSystem fileSystems[] = {
    {"a rename that cannot replace", 0, 0},
    {"no such rename, hard links", EINVAL, 0},
    {"neither (exFAT, FAT, a Windows share)", EINVAL, EPERM},
};

// In its turn a creation makes the database on every file system, and gives
// it its name without replacing a file that came there meanwhile: by the
// rename that cannot replace, by a second name, or, where the file system
// has neither, by a plain rename once it has found the name free.
TEST(DatabaseFile, AFileThatCameMeanwhileIsNeverReplaced)
{
    for (const FileSystem &fs : fileSystems) {
        for (const bool cameMeanwhile : {false, true}) {
            SCOPED_TRACE(std::string(fs.description) + (cameMeanwhile ? ", a file came meanwhile" : ""));
            const QString folder = trs::test::newTempDir(QStringLiteral("data"));
            const QString path = folder + QStringLiteral("/TRSDB.GDB");
            const QByteArray others = "another process's file";
            bool came = false;
            trs::test::FileSystemQuirks quirks{.renameNoReplaceError = fs.renameNoReplaceError, .linkError = fs.linkError};
            if (cameMeanwhile)
                quirks.beforeNaming = [&](const char *) {
                    if (!came)
                        came = writeFile(path, others);
                };
            fbdb::DatabaseFileCreation creation;
            {
                const trs::test::EmulatedFileSystem emulated(quirks);
                ASSERT_NO_THROW(creation = fbdb::createDatabaseFile(trs::test::embeddedSettings(path), {}, 5s));
            }
            EXPECT_EQ(creation.created, !cameMeanwhile);
            EXPECT_TRUE(creation.warning.isEmpty()) << creation.warning.toStdString();
            if (cameMeanwhile) {
                EXPECT_TRUE(came);
                EXPECT_EQ(contentOf(path), others);
            } else {
                EXPECT_EQ(trs::test::rowsOf(path, QStringLiteral("SELECT 1 FROM rdb$database")), QStringList{QStringLiteral("1")});
            }
            EXPECT_EQ(besideTheName(folder), QStringList());
        }
    }
}

// Without its turn (the folder held by another process past the wait) a
// creation gives the name only by a rename that cannot replace; where the
// file system has none, it refuses, in Polish, naming the database, and
// leaves nothing behind. On a file system without locks the engine itself
// refuses to work, which is told in Polish too.
TEST(DatabaseFile, WithoutItsTurnACreationGivesTheNameOnlyWithoutReplacing)
{
    for (const FileSystem &fs : fileSystems) {
        for (const bool noLocks : {false, true}) {
            SCOPED_TRACE(std::string(fs.description) + (noLocks ? ", no locks" : ", the folder held"));
            const QString folder = trs::test::newTempDir(QStringLiteral("data"));
            const QString path = folder + QStringLiteral("/TRSDB.GDB");
            std::optional<FolderHeld> other;
            if (!noLocks)
                other.emplace(folder);
            const trs::test::EmulatedFileSystem emulated(
                {.flockError = noLocks ? ENOLCK : 0, .renameNoReplaceError = fs.renameNoReplaceError, .linkError = fs.linkError});
            const bool refused = fs.linkError != 0 || noLocks;
            try {
                const fbdb::DatabaseFileCreation creation = fbdb::createDatabaseFile(trs::test::embeddedSettings(path), {}, 0ms);
                EXPECT_FALSE(refused);
                EXPECT_TRUE(creation.created);
                EXPECT_TRUE(creation.warning.contains(path)) << creation.warning.toStdString();
                EXPECT_EQ(trs::test::rowsOf(path, QStringLiteral("SELECT 1 FROM rdb$database")), QStringList{QStringLiteral("1")});
            } catch (const fbdb::DatabaseFileError &e) {
                EXPECT_TRUE(refused) << e.what();
                EXPECT_EQ(e.noSafeRename(), !noLocks);
                EXPECT_EQ(e.systemError(), noLocks ? ENOLCK : 0);
                EXPECT_EQ(e.path(), path);
                const QString text = QString::fromUtf8(e.what());
                EXPECT_TRUE(text.startsWith(QStringLiteral("Nie można utworzyć bazy danych %1: ").arg(path))) << e.what();
                if (noLocks) {
                    EXPECT_TRUE(text.endsWith(files::reasonOf(ENOLCK))) << e.what();
                }
                EXPECT_FALSE(text.contains(QStringLiteral(".tmp"))) << e.what();
                EXPECT_FALSE(QFileInfo::exists(path));
            }
            EXPECT_EQ(besideTheName(folder), QStringList());
        }
    }
}

// Only a creation in its turn removes what others left, and only what no
// creation still at work holds: a creation cut short leaves its folder (or,
// with an earlier program, a file) unlocked; a live one holds its folder's
// lock. Files of other names stay.
TEST(DatabaseFile, OnlyACreationInItsTurnRemovesLeftoversAndNeverALiveCreationsFile)
{
    for (const bool turn : {true, false}) {
        SCOPED_TRACE(turn ? "in its turn" : "without its turn");
        const QString folder = trs::test::newTempDir(QStringLiteral("data"));
        const QString path = folder + QStringLiteral("/TRSDB.GDB");
        const QString cutFolder = path + QStringLiteral(".4242.0badc0de.tmp");
        const QString cutFile = path + QStringLiteral(".4243.0000beef.tmp");
        const QString otherName = path + QStringLiteral(".kopia");
        ASSERT_TRUE(QDir().mkdir(cutFolder));
        ASSERT_TRUE(writeFile(cutFolder + QStringLiteral("/TRSDB.GDB"), "cut short"));
        ASSERT_TRUE(writeFile(cutFile, "cut short by an earlier program"));
        ASSERT_TRUE(writeFile(otherName, "the user's copy"));
        const fbdb::DatabaseDraft live(path);
        ASSERT_TRUE(writeFile(live.file(), "still being made"));

        fbdb::DatabaseFileCreation creation;
        {
            std::optional<FolderHeld> other;
            if (!turn)
                other.emplace(folder);
            ASSERT_NO_THROW(creation = fbdb::createDatabaseFile(trs::test::embeddedSettings(path), {}, 0ms));
        }
        EXPECT_TRUE(creation.created);
        EXPECT_EQ(creation.warning.isEmpty(), turn);
        EXPECT_EQ(contentOf(live.file()), "still being made");
        EXPECT_EQ(contentOf(otherName), "the user's copy");
        EXPECT_EQ(QFileInfo::exists(cutFolder), !turn);
        EXPECT_EQ(QFileInfo::exists(cutFile), !turn);
    }
}

// A draft's folder is its creation's only once it is locked under its
// name: one that a creation in its turn took for a leftover (it was not
// locked yet) and removed between its making and its lock is given up, and
// the draft is made under another name, locked, where its file can be made.
TEST(DatabaseFile, ADraftRemovedBeforeItWasLockedIsGivenUpForAnotherName)
{
    const QString folder = trs::test::newTempDir(QStringLiteral("data"));
    const QString path = folder + QStringLiteral("/TRSDB.GDB");
    QStringList removed;
    bool inside = false;
    const trs::test::EmulatedFileSystem emulated({.beforeLock = [&](int) {
        if (inside || !removed.isEmpty())
            return;
        inside = true;
        removed = besideTheName(folder);
        const fbdb::FolderTurn turn = fbdb::takeFolderTurn(path, 0ms);
        EXPECT_TRUE(turn.held());
        fbdb::removeLeftovers(path);
        inside = false;
    }});
    const fbdb::DatabaseDraft draft(path);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(folder + u'/' + removed.front()));
    EXPECT_EQ(besideTheName(folder), QStringList{QFileInfo(draft.folder()).fileName()});
    EXPECT_TRUE(writeFile(draft.file(), "the database being made"));
    const int other = ::open(QFile::encodeName(draft.folder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "the draft is not locked";
    ::close(other);
}

// A database that another engine holds (its lock on the file, as a second
// program's embedded engine keeps it) is told apart from a file that is no
// whole database, which an empty one is.
TEST(DatabaseFile, AFileHeldByAnotherEngineIsNotTakenForADatabaseCutShort)
{
    const QString folder = trs::test::newTempDir(QStringLiteral("data"));
    const QString held = folder + QStringLiteral("/HELD.GDB");
    const QString empty = folder + QStringLiteral("/EMPTY.GDB");
    fbdb::Connection::createDatabase(trs::test::embeddedSettings(held), {});
    ASSERT_TRUE(writeFile(empty, QByteArray()));
    const int other = ::open(QFile::encodeName(held).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    const struct
    {
        QString path;
        bool heldByAnother;
    } cases[] = {{held, true}, {empty, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        fbdb::Connection connection;
        try {
            connection.open(trs::test::embeddedSettings(c.path));
            ADD_FAILURE() << "opened";
        } catch (const fbdb::DatabaseError &e) {
            EXPECT_EQ(e.isOpenedByAnotherEngine(), c.heldByAnother) << e.what();
            EXPECT_EQ(e.isIncompleteDatabase(), !c.heldByAnother) << e.what();
        }
    }
    ::close(other);
}

} // namespace
