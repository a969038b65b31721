#include "core/UUstawieniaSql.h"
#include "core/UAppHelper.h"
#include "core/UGlobalnyHelper.h"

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
