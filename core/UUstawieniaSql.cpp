#include "core/UUstawieniaSql.h"
#include "core/UAppHelper.h"
#include "core/UBlad.h"

#include "platform/ini/IniFile.h"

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
    // Narrowing the file a link names would leave that shared file's other
    // users reading the defaults: only the file itself is changed.
    const QString powod = IniFile::closeToOthers(plik);
    if (powod.isEmpty())
        return QString();
    return QStringLiteral("Plik %1 zawiera hasło bazy danych, a mogą go czytać inni użytkownicy; "
                          "nie udało się ograniczyć dostępu do właściciela i grupy pliku: %2")
        .arg(plik, powod);
}
