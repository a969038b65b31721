#include "core/UAppHelper.h"
#include "core/UDataManager.h"
#include "core/UUstawieniaSql.h"

#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Owner, group and other bits (Qt's "user" bits repeat the owner's for the running user).
QFileDevice::Permissions prawa(const QString &plik)
{
    return QFileInfo(plik).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

// At start a sql.ini that holds a password and that others may read is made
// readable and writable by its owner only; other files are left as they are.
// Only the user's own regular file is changed: a link to a file that others
// share, and another user's file, stay as they are, and the reason is given.
TEST(UstawieniaSql, AFileHoldingAPasswordIsMadeOwnerOnly)
{
    const QFileDevice::Permissions wszyscy = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFileDevice::Permissions wlasciciel = QFile::ReadOwner | QFile::WriteOwner;
    enum class Rodzaj
    {
        Plik,       // the user's own file
        Dowiazanie, // sql.ini is a link to a file elsewhere
        Cudzy,      // a file of another user (nobody)
    };
    struct Przypadek
    {
        const char *tresc; // nullptr: no file
        QFileDevice::Permissions przed;
        QFileDevice::Permissions po;
        Rodzaj rodzaj = Rodzaj::Plik;
        const char *powod = nullptr; // a word of the reason given; nullptr: none
    };
    const Przypadek przypadki[] = {
        {"[Konfiguracja]\nadres=serwer\nhaslo=tajne\n", wszyscy, wlasciciel},
        {"[Konfiguracja]\nhaslo_tworzenia=tajne\n", wszyscy | QFile::WriteGroup | QFile::WriteOther, wlasciciel},
        {"[konfiguracja]\nHASLO=\n", wszyscy, wlasciciel}, // names in any case, an empty password too
        {"[Konfiguracja]\nadres=serwer\n", wszyscy, wszyscy},
        {"[Inna]\nhaslo=tajne\n", wszyscy, wszyscy},
        {"[Konfiguracja]\nhaslo=tajne\n", wlasciciel, wlasciciel},
        {nullptr, {}, {}},
        {"[Konfiguracja]\nhaslo=tajne\n", wszyscy, wszyscy, Rodzaj::Dowiazanie, "dowiązanie"},
        {"[Konfiguracja]\nhaslo=tajne\n", wlasciciel, wlasciciel, Rodzaj::Dowiazanie},
        {"[Konfiguracja]\nhaslo=tajne\n", wszyscy, wszyscy, Rodzaj::Cudzy, "innego użytkownika"},
    };
    for (const Przypadek &p : przypadki) {
        const std::string nazwa = std::string(p.tresc ? p.tresc : "no file") + " kind "
                                  + std::to_string(static_cast<int>(p.rodzaj));
        SCOPED_TRACE(nazwa);
        qputenv("TRASOMAT_COMMON_APPDATA", trs::test::newTempDir(QStringLiteral("appdata")).toUtf8());
        TAppHelper::UtworzKatalogiDanych();
        const QString sqlIni = TAppHelper::DajSciezkeUstawienSql();
        // The file whose mode is looked at: sql.ini itself, or the one its link names.
        const QString plik = p.rodzaj == Rodzaj::Dowiazanie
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
        if (p.rodzaj == Rodzaj::Cudzy) {
            // Only root can give a file away; as root the program could narrow
            // it, so the case shows that it does not.
            const passwd *nikt = ::getpwnam("nobody");
            if (::geteuid() != 0 || !nikt) {
                std::printf("another user's file not tried: the test runs without root or user nobody\n");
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
        if (p.tresc)
            EXPECT_EQ(prawa(plik), p.po);
        else
            EXPECT_FALSE(QFile::exists(plik));
        if (p.rodzaj == Rodzaj::Dowiazanie) {
            EXPECT_TRUE(QFileInfo(sqlIni).isSymLink());
        }
    }
}

// A sql.ini that is there but cannot be read stops the start before anything
// is created, with a message naming the file and the reason; the login's
// connect fails with it too. (No sql.ini at all keeps the defaults and creates
// the database: DataManagerTest.)
TEST(UstawieniaSql, AFileThatCannotBeReadStopsTheStart)
{
    struct Przypadek
    {
        const char *nazwa;
        void (*przygotuj)(const QString &sqlIni);
        const char *powod; // a word of the reason
    };
    const Przypadek przypadki[] = {
        {"a folder named sql.ini", [](const QString &sqlIni) { ASSERT_TRUE(QDir().mkdir(sqlIni)); }, "katalog"},
        // as when a link to a server's disk outlives its mount
        {"a link to a file that is not there",
         [](const QString &sqlIni) {
             ASSERT_TRUE(QFile::link(trs::test::newTempDir(QStringLiteral("odmontowany")) + QStringLiteral("/sql.ini"),
                                     sqlIni));
         },
         "nie ma"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        qputenv("TRASOMAT_COMMON_APPDATA", trs::test::newTempDir(QStringLiteral("appdata")).toUtf8());
        TAppHelper::UtworzKatalogiDanych();
        const QString sqlIni = TAppHelper::DajSciezkeUstawienSql();
        p.przygotuj(sqlIni);

        // The start: sql.ini is narrowed first, then the first-run creation reads it.
        EXPECT_EQ(TUstawieniaSql::ZabezpieczPlik(), QString());
        TDataManager baza;
        QString tekst;
        try {
            baza.SprawdzUtworzBazeDanych();
            ADD_FAILURE() << "the start went on";
        } catch (const std::exception &e) {
            tekst = QString::fromUtf8(e.what());
        }
        EXPECT_TRUE(tekst.startsWith(QStringLiteral("Nie można odczytać pliku ") + sqlIni)) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(p.powod))) << tekst.toStdString();
        EXPECT_FALSE(QFileInfo::exists(TAppHelper::DajSciezkeBazyDanych()));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(sqlIni).symLinkTarget())) << "nothing written through the link";

        EXPECT_FALSE(baza.PolaczZBaza());
        EXPECT_EQ(baza.OstatniBlad().toStdString(), tekst.toStdString());
    }
}

} // namespace
