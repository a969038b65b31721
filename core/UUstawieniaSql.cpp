#include "core/UUstawieniaSql.h"
#include "core/UAppHelper.h"
#include "core/UGlobalnyHelper.h"

#include "platform/ini/IniFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

TUstawieniaSql::TUstawieniaSql()
{
    const QString plik = TAppHelper::DajSciezkeUstawienSql();
    auto czytaj = [&](const char *klucz, const char *domyslna) {
        return TGlobalnyHelper::ReadAllIniFilePath(plik, Sekcja, QString::fromLatin1(klucz), QString::fromLatin1(domyslna));
    };
    RodzajSerwera = czytaj("rodzaj_serwera", "0");
    WymuszajKlienta32 = czytaj("wymuszaj_klienta_32", "0");
    Uzytkownik = czytaj("uzytkownik", "SYSDBA");
    Haslo = czytaj("haslo", "QUILTBORN");
    Port = czytaj("port", "3050");
    AdresSerwera = czytaj("adres", "");
    Pierwsze = czytaj("pierwsze", "1");
    UzytkownikTworzenia = czytaj("uzytkownik_tworzenia", "sysdba");
    HasloTworzenia = czytaj("haslo_tworzenia", "quiltborn");
    SciezkaBazyDanych = TAppHelper::DajSciezkeBazyDanych();
}

QString TUstawieniaSql::ZabezpieczPlik()
{
    const QString plik = TAppHelper::DajSciezkeUstawienSql();
    const IniFile ini(plik);
    if (!ini.contains(Sekcja, QStringLiteral("haslo")) && !ini.contains(Sekcja, QStringLiteral("haslo_tworzenia")))
        return QString();
    const QByteArray sciezka = QFile::encodeName(plik);
    struct stat stan = {};
    if (::stat(sciezka.constData(), &stan) != 0 || (stan.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return QString();
    if (::chmod(sciezka.constData(), S_IRUSR | S_IWUSR) == 0)
        return QString();
    return QStringLiteral("Plik %1 zawiera hasło bazy danych, a mogą go czytać inni użytkownicy; "
                          "nie udało się ograniczyć dostępu do właściciela: %2")
        .arg(plik, QString::fromLocal8Bit(std::strerror(errno)));
}
