#include "core/UDaneStartowe.h"
#include "core/UBlad.h"
#include "core/UFirmaKontroler.h"
#include "core/UOkresKontroler.h"
#include "core/UStawkaVatKontroler.h"
#include "core/UUstawieniaKontroler.h"
#include "core/UUzytkownikKontroler.h"
#include "core/UZnacznikKontroler.h"

namespace {

Money kwota(const char *tekst)
{
    return *Money::parse(QString::fromLatin1(tekst));
}

// Every seed row must be written: a Dodaj that answers 0 did nothing.
void wymagaj(int id)
{
    if (id <= 0)
        throw TBlad(QStringLiteral("Nie udało się zapisać danych początkowych."));
}

void administrator(TDataManager *b)
{
    TUzytkownik admin;
    admin.Login = QStringLiteral("Admin");
    admin.Haslo = QString(); // logs in with an empty password
    admin.Aktywny = 1;
    TUzytkownikKontroler k;
    wymagaj(k.Dodaj(b, &admin));
}

void znaczniki(TDataManager *b)
{
    TZnacznikKontroler k;
    for (int kategoria = 1; kategoria <= 10; ++kategoria)
        for (int numer = 1; numer <= 20; ++numer) {
            TZnacznik z;
            z.NrZnacznika = numer;
            z.Kategoria = kategoria;
            wymagaj(k.Dodaj(b, &z));
        }
}

void ustawieniaProgramu(TDataManager *b)
{
    TUstawienia u;
    u.IdTekstowy = TUstawieniaKontroler::IdUstawienProgramu;
    u.StawkaSamochodDo900 = kwota("0.5214");
    u.StawkaSamochodOd900 = kwota("0.8358");
    u.StawkaMotocykl = kwota("0.2302");
    u.StawkaMotorower = kwota("0.1382");
    u.Aktywny = 1;
    TUstawieniaKontroler k;
    wymagaj(k.Dodaj(b, &u));
}

void stawkiVat(TDataManager *b)
{
    struct Stawka
    {
        const char *wartosc;
        const char *nazwa;
        const char *opis;
    };
    const Stawka stawki[] = {
        {"0.23", "23%", "Stawka podstawowa"}, {"0.08", "8%", "Stawka zmniejszona"}, {"0", "0%", "Stawka zerowa"},
        {"0", "ZW", "Zwolnione"},             {"0", "NP", "Nie podlega"},
    };
    TStawkaVatKontroler k;
    for (const Stawka &s : stawki) {
        TStawkaVat v;
        v.Wartosc = kwota(s.wartosc);
        v.Nazwa = QString::fromUtf8(s.nazwa);
        v.Opis = QString::fromUtf8(s.opis);
        v.DataOd = QDateTime(QDate(2007, 1, 1), QTime(0, 0));
        v.DataDo = QDateTime(QDate(2100, 1, 1), QTime(0, 0));
        v.Aktywna = 1;
        wymagaj(k.Dodaj(b, &v));
    }
}

void pierwszaFirma(TDataManager *b)
{
    TFirma f;
    f.Skrot = QStringLiteral("Zmień dane firmy");
    f.Nazwa = QStringLiteral("Zmień dane firmy");
    f.Aktywna = 1;
    f.Domyslna = 1;
    f.DataUtworzenia = QDateTime::currentDateTime();
    f.DataModyfikacji = f.DataUtworzenia;
    TFirmaKontroler firmy;
    const int id = firmy.Dodaj(b, &f);
    wymagaj(id);
    TOkresKontroler okresy;
    if (!okresy.GenerujOkresyDlaFirmy(b, id))
        throw TBlad(QStringLiteral("Nie udało się utworzyć okresów rozliczeniowych firmy."));
}

} // namespace

void TDaneStartowe::Zapisz(TDataManager *ABaza, int AKrok)
{
    switch (AKrok) {
    case 12: administrator(ABaza); break;
    case 13: znaczniki(ABaza); break;
    case 15: ustawieniaProgramu(ABaza); break;
    case 16: stawkiVat(ABaza); break;
    case 17: pierwszaFirma(ABaza); break;
    default: break;
    }
}
