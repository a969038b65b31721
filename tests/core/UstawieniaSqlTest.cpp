#include "core/UAppHelper.h"
#include "core/UUstawieniaSql.h"

#include "tests/fixtures/TestDatabase.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// At start a sql.ini that holds a password and that others may read is made
// readable and writable by its owner only; other files are left as they are.
TEST(UstawieniaSql, AFileHoldingAPasswordIsMadeOwnerOnly)
{
    const QFileDevice::Permissions wszyscy = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFileDevice::Permissions wlasciciel = QFile::ReadOwner | QFile::WriteOwner;
    struct Przypadek
    {
        const char *tresc; // nullptr: no file
        QFileDevice::Permissions przed;
        QFileDevice::Permissions po;
    };
    const Przypadek przypadki[] = {
        {"[Konfiguracja]\nadres=serwer\nhaslo=tajne\n", wszyscy, wlasciciel},
        {"[Konfiguracja]\nhaslo_tworzenia=tajne\n", wszyscy | QFile::WriteGroup | QFile::WriteOther, wlasciciel},
        {"[konfiguracja]\nHASLO=\n", wszyscy, wlasciciel}, // names in any case, an empty password too
        {"[Konfiguracja]\nadres=serwer\n", wszyscy, wszyscy},
        {"[Inna]\nhaslo=tajne\n", wszyscy, wszyscy},
        {"[Konfiguracja]\nhaslo=tajne\n", wlasciciel, wlasciciel},
        {nullptr, {}, {}},
    };
    for (const Przypadek &p : przypadki) {
        qputenv("TRASOMAT_COMMON_APPDATA", trs::test::newTempDir(QStringLiteral("appdata")).toUtf8());
        TAppHelper::UtworzKatalogiDanych();
        QFile plik(TAppHelper::DajSciezkeUstawienSql());
        if (p.tresc) {
            ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
            plik.write(p.tresc);
            plik.close();
            ASSERT_TRUE(plik.setPermissions(p.przed));
        }
        EXPECT_EQ(TUstawieniaSql::ZabezpieczPlik(), QString()) << (p.tresc ? p.tresc : "no file");
        if (p.tresc)
            EXPECT_EQ(plik.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), p.po) << p.tresc;
        else
            EXPECT_FALSE(plik.exists());
    }
}

} // namespace
