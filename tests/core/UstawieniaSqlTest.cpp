#include "core/UAppHelper.h"
#include "core/UDataManager.h"
#include "core/UUstawieniaSql.h"

#include "platform/ini/IniFile.h"

#include "tests/fixtures/ChildLimits.h"
#include "tests/fixtures/Files.h"
#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owner, group and other bits (Qt's "user" bits repeat the owner's for the running user).
QFileDevice::Permissions prawa(const QString &plik)
{
    return QFileInfo(plik).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

// At start a sql.ini that holds a password and that others may read loses
// the rights of others than its owner and its group; the owner's and the
// group's stay, and so does its group (a group-shared file, 0664 of group
// "users", becomes 0660 of "users", so the group's other stations still read
// it); other files are left as they are. Only the user's own regular file
// with one name is changed: a link to a file that others share, another
// user's file and a file with a second name stay as they are, and the
// reason is given.
TEST(UstawieniaSql, AFileHoldingAPasswordIsClosedToOthers)
{
    const QFileDevice::Permissions wszyscy = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFileDevice::Permissions wlasciciel = QFile::ReadOwner | QFile::WriteOwner;
    const QFileDevice::Permissions grupa = wlasciciel | QFile::ReadGroup;
    const QFileDevice::Permissions grupaPisze = grupa | QFile::WriteGroup;
    // A group of the user's other than the process's own: root may give any.
    gid_t uzytkownicy = ::getegid();
    if (::geteuid() == 0) {
        const ::group *g = ::getgrnam("users");
        uzytkownicy = g ? g->gr_gid : 100;
    } else {
        gid_t grupy[64];
        const int n = ::getgroups(64, grupy);
        for (int i = 0; i < n; ++i)
            if (grupy[i] != ::getegid())
                uzytkownicy = grupy[i];
    }
    enum class Rodzaj
    {
        Plik,       // the user's own file
        Dowiazanie, // sql.ini is a link to a file elsewhere
        Cudzy,      // a file of another user (nobody)
        DrugaNazwa, // sql.ini is a second name (hard link) of a file elsewhere
    };
    struct Przypadek
    {
        const char *tresc; // nullptr: no file
        QFileDevice::Permissions przed;
        QFileDevice::Permissions po;
        Rodzaj rodzaj = Rodzaj::Plik;
        const char *powod = nullptr; // a word of the reason given; nullptr: none
        bool grupaUzytkownikow = false; // the file's group is "users" (another group of the user's)
    };
    const Przypadek przypadki[] = {
        {"[Konfiguracja]\nadres=serwer\nhaslo=tajne\n", wszyscy, grupa},
        {"[Konfiguracja]\nhaslo_tworzenia=tajne\n", wszyscy | QFile::WriteGroup | QFile::WriteOther, grupaPisze},
        {"[konfiguracja]\nHASLO=\n", wszyscy, grupa}, // names in any case, an empty password too
        {"[Konfiguracja]\nhaslo=tajne\n", grupaPisze | QFile::ReadOther, grupaPisze, Rodzaj::Plik, nullptr, true},
        {"[Konfiguracja]\nhaslo=tajne\n", grupaPisze, grupaPisze, Rodzaj::Plik, nullptr, true},
        {"[Konfiguracja]\nadres=serwer\n", wszyscy, wszyscy},
        {"[Inna]\nhaslo=tajne\n", wszyscy, wszyscy},
        {"[Konfiguracja]\nhaslo=tajne\n", wlasciciel, wlasciciel},
        {nullptr, {}, {}},
        {"[Konfiguracja]\nhaslo=tajne\n", wszyscy, wszyscy, Rodzaj::Dowiazanie, "dowiązanie"},
        {"[Konfiguracja]\nhaslo=tajne\n", wlasciciel, wlasciciel, Rodzaj::Dowiazanie},
        {"[Konfiguracja]\nhaslo=tajne\n", wszyscy, wszyscy, Rodzaj::Cudzy, "innego użytkownika"},
        {"[Konfiguracja]\nhaslo=tajne\n", wszyscy, wszyscy, Rodzaj::DrugaNazwa, "więcej niż jedną nazwę"},
    };
    for (const Przypadek &p : przypadki) {
        const std::string nazwa = std::string(p.tresc ? p.tresc : "no file") + " kind "
                                  + std::to_string(static_cast<int>(p.rodzaj));
        SCOPED_TRACE(nazwa);
        qputenv("TRASOMAT_COMMON_APPDATA", trs::test::newTempDir(QStringLiteral("appdata")).toUtf8());
        TAppHelper::UtworzKatalogiDanych();
        const QString sqlIni = TAppHelper::DajSciezkeUstawienSql();
        // The file whose mode is looked at: sql.ini itself, or the one its link names.
        const QString plik = p.rodzaj == Rodzaj::Dowiazanie || p.rodzaj == Rodzaj::DrugaNazwa
                                 ? trs::test::newTempDir(QStringLiteral("wspolny")) + QStringLiteral("/sql.ini")
                                 : sqlIni;
        if (p.tresc) {
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(p.tresc);
            f.close();
            ASSERT_TRUE(f.setPermissions(p.przed));
        }
        if (p.rodzaj == Rodzaj::Dowiazanie) {
            ASSERT_TRUE(QFile::link(plik, sqlIni));
        }
        if (p.rodzaj == Rodzaj::DrugaNazwa) {
            ASSERT_EQ(::link(QFile::encodeName(plik).constData(), QFile::encodeName(sqlIni).constData()), 0);
        }
        if (p.grupaUzytkownikow) {
            if (uzytkownicy == ::getegid()) {
                trs::test::rowNotTried("the group: the user has no group but the process's own");
                continue;
            }
            ASSERT_EQ(::chown(QFile::encodeName(plik).constData(), static_cast<uid_t>(-1), uzytkownicy), 0);
        }
        struct stat przed = {};
        if (p.tresc) {
            ASSERT_EQ(::stat(QFile::encodeName(plik).constData(), &przed), 0);
        }
        if (p.rodzaj == Rodzaj::Cudzy) {
            // Only root can give a file away; as root the program could narrow
            // it, so the case shows that it does not.
            const passwd *nikt = ::getpwnam("nobody");
            if (::geteuid() != 0 || !nikt) {
                trs::test::rowNotTried("another user's file: the test runs without root or user nobody");
                continue;
            }
            ASSERT_EQ(::chown(QFile::encodeName(plik).constData(), nikt->pw_uid, nikt->pw_gid), 0);
        }

        const QString powod = TUstawieniaSql::ZabezpieczPlik();
        if (p.powod) {
            EXPECT_TRUE(powod.contains(sqlIni)) << powod.toStdString();
            EXPECT_TRUE(powod.contains(QString::fromUtf8(p.powod))) << powod.toStdString();
        } else {
            EXPECT_EQ(powod, QString());
        }
        if (p.tresc) {
            EXPECT_EQ(prawa(plik), p.po);
            struct stat po = {};
            ASSERT_EQ(::stat(QFile::encodeName(plik).constData(), &po), 0);
            EXPECT_EQ(po.st_ino, przed.st_ino);
            if (p.rodzaj != Rodzaj::Cudzy) {
                EXPECT_EQ(po.st_gid, przed.st_gid) << "the group stays";
            }
        } else {
            EXPECT_FALSE(QFile::exists(plik));
        }
        if (p.rodzaj == Rodzaj::Dowiazanie) {
            EXPECT_TRUE(QFileInfo(sqlIni).isSymLink());
        }
    }
}

// A sql.ini that is there but cannot be read stops the start before anything
// is created, with a message naming the file and the reason; the login's
// connect fails with it too. What is not a regular file is refused at once: a
// named pipe would hold the start in open() until someone writes to it, a link
// to a device be read without end. A file whose lock another process holds is
// given up after a bounded wait, once: the start waits no more. (No sql.ini at
// all keeps the defaults and creates the database: DataManagerTest.)
TEST(UstawieniaSql, AFileThatCannotBeReadStopsTheStart)
{
    struct Przypadek
    {
        const char *nazwa;
        void (*przygotuj)(const QString &sqlIni);
        const char *powod;       // a word of the reason
        bool zablokowany = false; // another process holds the file's lock
    };
    const Przypadek przypadki[] = {
        {"a folder named sql.ini", [](const QString &sqlIni) { ASSERT_TRUE(QDir().mkdir(sqlIni)); }, "to folder, a nie plik"},
        // as when a link to a server's disk outlives its mount
        {"a link to a file that is not there",
         [](const QString &sqlIni) {
             ASSERT_TRUE(QFile::link(trs::test::newTempDir(QStringLiteral("odmontowany")) + QStringLiteral("/sql.ini"),
                                     sqlIni));
         },
         "nie ma"},
        {"a named pipe",
         [](const QString &sqlIni) { ASSERT_EQ(::mkfifo(QFile::encodeName(sqlIni).constData(), 0644), 0); },
         "zwykły plik"},
        {"a link to a device without end",
         [](const QString &sqlIni) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), sqlIni)); }, "zwykły plik"},
        {"a file another process holds locked",
         [](const QString &sqlIni) {
             QFile f(sqlIni);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_GT(f.write("[Konfiguracja]\nhaslo=tajne\n"), 0);
         },
         "zablokowany przez inny proces", true},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        qputenv("TRASOMAT_COMMON_APPDATA", trs::test::newTempDir(QStringLiteral("appdata")).toUtf8());
        TAppHelper::UtworzKatalogiDanych();
        const QString sqlIni = TAppHelper::DajSciezkeUstawienSql();
        p.przygotuj(sqlIni);
        // Held by this process through a descriptor of its own: the lock of
        // another open file, as another process would hold it.
        struct Blokada
        {
            int fd = -1;
            ~Blokada()
            {
                if (fd >= 0)
                    ::close(fd);
            }
        } blokada;
        if (p.zablokowany) {
            blokada.fd = ::open(QFile::encodeName(sqlIni).constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(::flock(blokada.fd, LOCK_EX), 0);
        }
        const QString cel = QFileInfo(sqlIni).symLinkTarget();
        const bool celJest = !cel.isEmpty() && QFileInfo::exists(cel);
        const QString poczatek = QStringLiteral("Nie można odczytać pliku ") + sqlIni;

        // The settings are read first in a child bounded in time and memory: a
        // reader that waits or reads for ever fails here instead of hanging the run.
        ASSERT_EXIT(
            {
                trs::test::limitChild();
                try {
                    const TUstawieniaSql u;
                } catch (const std::exception &e) {
                    std::fputs(e.what(), stderr);
                    const QString t = QString::fromUtf8(e.what());
                    std::_Exit(t.startsWith(poczatek) && t.contains(QString::fromUtf8(p.powod)) ? 0 : 1);
                }
                std::_Exit(1);
            },
            testing::ExitedWithCode(0), "");

        // The start: sql.ini is narrowed first, then the first-run creation reads it.
        EXPECT_EQ(TUstawieniaSql::ZabezpieczPlik(), QString());
        TDataManager baza;
        QString tekst;
        QElapsedTimer czas;
        try {
            czas.start();
            baza.SprawdzUtworzBazeDanych();
            ADD_FAILURE() << "the start went on";
        } catch (const std::exception &e) {
            tekst = QString::fromUtf8(e.what());
        }
        EXPECT_LT(czas.elapsed(), IniFile::LockWaitSeconds * 1000) << "the start waited for the file again";
        EXPECT_TRUE(tekst.startsWith(poczatek)) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(p.powod))) << tekst.toStdString();
        EXPECT_FALSE(QFileInfo::exists(TAppHelper::DajSciezkeBazyDanych()));
        EXPECT_EQ(!cel.isEmpty() && QFileInfo::exists(cel), celJest) << "nothing written through the link";

        EXPECT_FALSE(baza.PolaczZBaza());
        EXPECT_EQ(baza.OstatniBlad().toStdString(), tekst.toStdString());
    }
}

// The first start writes pierwsze=0 into sql.ini. A sql.ini that others may
// share stays the same file, with its inode, owner and mode: a link to a shared
// file, a file with a second name, another user's file get the flag written
// into them. Where this user may not write the file (a shared one or the
// station's own), the start goes on with the flag left at "1", and the
// database now there is not created again. The station's own file is saved
// whole and closed to others than its owner and group.
TEST(UstawieniaSql, AFirstStartKeepsASharedFileTheSameFile)
{
    enum class Rodzaj
    {
        Plik,       // sql.ini itself
        Dowiazanie, // sql.ini is a link to a file elsewhere
        DrugaNazwa, // sql.ini is a second name (hard link) of a file elsewhere
    };
    struct Przypadek
    {
        const char *nazwa;
        Rodzaj rodzaj;
        bool cudzy = false;      // the file belongs to user nobody
        bool niezmienny = false; // nobody may write the file, root included
    };
    const Przypadek przypadki[] = {
        {"the station's own file", Rodzaj::Plik},
        {"a link to a shared file", Rodzaj::Dowiazanie},
        {"a link to another user's file", Rodzaj::Dowiazanie, true},
        {"a second name", Rodzaj::DrugaNazwa},
        {"another user's file", Rodzaj::Plik, true},
        {"a link to a file that may not be written", Rodzaj::Dowiazanie, false, true},
        {"the station's own file that may not be written", Rodzaj::Plik, false, true},
    };
    const QFileDevice::Permissions wspolny = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QByteArray tresc("; wspólny\n[Konfiguracja]\nhaslo=tajne\n");
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        qputenv("TRASOMAT_COMMON_APPDATA", trs::test::newTempDir(QStringLiteral("appdata")).toUtf8());
        TAppHelper::UtworzKatalogiDanych();
        const QString sqlIni = TAppHelper::DajSciezkeUstawienSql();
        const QString plik = p.rodzaj == Rodzaj::Plik
                                 ? sqlIni
                                 : trs::test::newTempDir(QStringLiteral("wspolny")) + QStringLiteral("/sql.ini");
        const QByteArray nazwaPliku = QFile::encodeName(plik);
        {
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(tresc), tresc.size());
        }
        ASSERT_TRUE(QFile::setPermissions(plik, wspolny));
        if (p.rodzaj == Rodzaj::Dowiazanie) {
            ASSERT_TRUE(QFile::link(plik, sqlIni));
        }
        if (p.rodzaj == Rodzaj::DrugaNazwa) {
            ASSERT_EQ(::link(nazwaPliku.constData(), QFile::encodeName(sqlIni).constData()), 0);
        }
        if (p.cudzy) {
            const passwd *nikt = ::getpwnam("nobody");
            if (::geteuid() != 0 || !nikt) {
                trs::test::rowNotTried("another user's file: the test runs without root or user nobody");
                continue;
            }
            ASSERT_EQ(::chown(nazwaPliku.constData(), nikt->pw_uid, nikt->pw_gid), 0);
        }
        trs::test::ImmutableGuard odblokuj;
        if (p.niezmienny) {
            if (!trs::test::setImmutable(plik, true)) {
                trs::test::rowNotTried("a file that may not be written: the file system or the rights refuse chattr +i");
                continue;
            }
            odblokuj.path = plik;
        }
        struct stat przed = {};
        ASSERT_EQ(::stat(nazwaPliku.constData(), &przed), 0);

        // The start: sql.ini is narrowed first, then the first-run creation writes the flag.
        TUstawieniaSql::ZabezpieczPlik();
        TDataManager baza;
        bool utworzona = false;
        EXPECT_NO_THROW(utworzona = baza.SprawdzUtworzBazeDanych());
        EXPECT_TRUE(utworzona);
        EXPECT_TRUE(QFileInfo(TAppHelper::DajSciezkeBazyDanych()).isFile());

        struct stat po = {};
        ASSERT_EQ(::stat(nazwaPliku.constData(), &po), 0);
        const IniFile ini(plik);
        EXPECT_EQ(ini.value(TUstawieniaSql::Sekcja, QStringLiteral("haslo")), QStringLiteral("tajne"));
        EXPECT_EQ(ini.value(TUstawieniaSql::Sekcja, QStringLiteral("pierwsze"), QStringLiteral("1")),
                  p.niezmienny ? QStringLiteral("1") : QStringLiteral("0"));
        if (p.rodzaj == Rodzaj::Plik && !p.cudzy && !p.niezmienny) {
            EXPECT_EQ(po.st_mode & 0777, 0640u);
        } else {
            EXPECT_EQ(po.st_ino, przed.st_ino);
            EXPECT_EQ(po.st_uid, przed.st_uid);
            EXPECT_EQ(po.st_gid, przed.st_gid);
            EXPECT_EQ(po.st_mode, przed.st_mode);
            EXPECT_EQ(po.st_nlink, przed.st_nlink);
            EXPECT_EQ(IniFile(sqlIni).value(TUstawieniaSql::Sekcja, QStringLiteral("pierwsze"), QStringLiteral("1")),
                      ini.value(TUstawieniaSql::Sekcja, QStringLiteral("pierwsze"), QStringLiteral("1")));
        }
        if (p.rodzaj == Rodzaj::Dowiazanie) {
            EXPECT_TRUE(QFileInfo(sqlIni).isSymLink());
        }
        // The next start creates nothing: the flag says so, or the database file is there.
        EXPECT_FALSE(baza.SprawdzUtworzBazeDanych());
    }
}


// The first start's flag is written into sql.ini as the file is at that
// moment: a key another station wrote after the start read the file and
// before the flag is written stays. The other station (a child) holds a lock
// on the file from before the start; once the start waits for the file, it
// writes its key, then lets the start go on. On both roads: the station's own
// file replaced whole, a link to a shared file written in place.
TEST(UstawieniaSql, AFirstStartKeepsAKeyAnotherStationWroteMeanwhile)
{
    const QByteArray tresc("; wspólny\n[Konfiguracja]\nhaslo=tajne\n");
    const QByteArray zInnejStacji = tresc + "adres=serwer-b\n";
    for (const bool dowiazanie : {false, true}) {
        SCOPED_TRACE(dowiazanie ? "a link to a shared file" : "the station's own file");
        qputenv("TRASOMAT_COMMON_APPDATA", trs::test::newTempDir(QStringLiteral("appdata")).toUtf8());
        TAppHelper::UtworzKatalogiDanych();
        const QString sqlIni = TAppHelper::DajSciezkeUstawienSql();
        const QString plik =
            dowiazanie ? trs::test::newTempDir(QStringLiteral("wspolny")) + QStringLiteral("/sql.ini") : sqlIni;
        {
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(tresc), tresc.size());
        }
        if (dowiazanie) {
            ASSERT_TRUE(QFile::link(plik, sqlIni));
        }

        int zablokowany[2];
        int koniecStartu[2];
        ASSERT_EQ(::pipe(zablokowany), 0);
        ASSERT_EQ(::pipe(koniecStartu), 0);
        const QByteArray nazwa = QFile::encodeName(plik);
        const pid_t stacja = trs::test::startChild([&] {
            ::close(zablokowany[0]);
            ::close(koniecStartu[1]);
            const int fd = ::open(nazwa.constData(), O_RDWR | O_CLOEXEC);
            // Shared: the start reads beside it, and waits only to write.
            if (fd < 0 || ::flock(fd, LOCK_SH) != 0 || ::write(zablokowany[1], "z", 1) != 1)
                return 3;
            // Until the start waits for the file, or is over without waiting.
            int wynik = 0;
            for (;;) {
                if (trs::test::lockAwaited(plik))
                    break;
                pollfd koniec{koniecStartu[0], POLLIN, 0};
                if (::poll(&koniec, 1, 5) > 0) {
                    wynik = 2;
                    break;
                }
            }
            const bool zapisany = ::pwrite(fd, zInnejStacji.constData(), zInnejStacji.size(), 0) == zInnejStacji.size()
                                  && ::ftruncate(fd, zInnejStacji.size()) == 0;
            return zapisany ? wynik : 4;
        });
        ASSERT_GT(stacja, 0);
        ::close(zablokowany[1]);
        ::close(koniecStartu[0]);
        char c;
        ASSERT_EQ(::read(zablokowany[0], &c, 1), 1);
        ::close(zablokowany[0]);

        TDataManager baza;
        EXPECT_TRUE(baza.SprawdzUtworzBazeDanych());
        ::close(koniecStartu[1]);
        const int status = trs::test::waitChild(stacja);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the other station: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status))
            << " (2: the start wrote the flag without waiting for it)";

        const IniFile ini(sqlIni);
        EXPECT_EQ(ini.value(TUstawieniaSql::Sekcja, QStringLiteral("adres")).toStdString(), "serwer-b");
        EXPECT_EQ(ini.value(TUstawieniaSql::Sekcja, QStringLiteral("haslo")).toStdString(), "tajne");
        EXPECT_EQ(ini.value(TUstawieniaSql::Sekcja, QStringLiteral("pierwsze")).toStdString(), "0");
    }
}

} // namespace
