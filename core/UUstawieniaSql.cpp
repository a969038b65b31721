#include "core/UUstawieniaSql.h"
#include "core/UAppHelper.h"
#include "core/UBlad.h"

#include "platform/ini/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TUstawieniaSql::TUstawieniaSql()
{
    const QString plik = TAppHelper::DajSciezkeUstawienSql();
    const IniFile ini(plik);
    // Read as no file, it would make a workstation a new single-station
    // installation with an empty database of its own.
    if (!ini.readError().isEmpty())
        throw TBlad(QStringLiteral("Nie można odczytać pliku %1 z ustawieniami połączenia z bazą danych: %2.")
                        .arg(plik, ini.readError()));
    auto czytaj = [&](const char *klucz, const char *domyslna) {
        return ini.value(Sekcja, QString::fromLatin1(klucz), QString::fromLatin1(domyslna));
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
    // A file that cannot be read stops the start where the settings are read.
    const IniFile ini(plik);
    if (!ini.contains(Sekcja, QStringLiteral("haslo")) && !ini.contains(Sekcja, QStringLiteral("haslo_tworzenia")))
        return QString();
    auto odmowa = [&](const QString &powod) {
        return QStringLiteral("Plik %1 zawiera hasło bazy danych, a mogą go czytać inni użytkownicy; "
                              "nie udało się ograniczyć dostępu do właściciela: %2")
            .arg(plik, powod);
    };
    auto opisBledu = [](int blad) { return QString::fromLocal8Bit(std::strerror(blad)); };
    constexpr mode_t dlaInnych = S_IRWXG | S_IRWXO;

    // The file itself, never the one a link names: that one may be shared,
    // and narrowing it would leave its other users reading the defaults.
    const QByteArray sciezka = QFile::encodeName(plik);
    struct Deskryptor
    {
        int fd;
        ~Deskryptor()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } const d{::open(sciezka.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (d.fd < 0) {
        const int blad = errno;
        struct stat cel = {};
        if (blad != ELOOP || ::stat(sciezka.constData(), &cel) != 0)
            return odmowa(opisBledu(blad));
        if ((cel.st_mode & dlaInnych) == 0)
            return QString();
        return odmowa(QStringLiteral("to dowiązanie do pliku %1, którego uprawnienia zostają bez zmian")
                          .arg(QFileInfo(plik).symLinkTarget()));
    }
    struct stat stan = {};
    if (::fstat(d.fd, &stan) != 0)
        return odmowa(opisBledu(errno));
    if ((stan.st_mode & dlaInnych) == 0)
        return QString();
    if (!S_ISREG(stan.st_mode))
        return odmowa(QStringLiteral("to nie jest zwykły plik"));
    if (stan.st_uid != ::geteuid())
        return odmowa(QStringLiteral("plik należy do innego użytkownika"));
    if (::fchmod(d.fd, S_IRUSR | S_IWUSR) != 0)
        return odmowa(opisBledu(errno));
    return QString();
}
