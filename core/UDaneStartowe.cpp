/*
 * Writes the seed rows of a new database, one group per upgrade step. Zapisz picks the helper for
 * the step. Each helper first looks up what is already there, by a parameterised existence query
 * or by reading existing keys, and adds only the missing rows through the matching controller.
 * wymagaj turns any Dodaj that returns a non-positive id into a TBlad, which stops the step.
 */
#include "core/UDaneStartowe.h"
#include "core/UBlad.h"
#include "core/UDsManager.h"
#include "core/UFirmaKontroler.h"
#include "core/UOkresKontroler.h"
#include "core/UStawkaVatKontroler.h"
#include "core/UUstawieniaKontroler.h"
#include "core/UUzytkownikKontroler.h"
#include "core/UZnacznikKontroler.h"

#include <QSet>

namespace {

// Reads a fixed decimal literal written with a dot, such as "0.23", into Money.
Money kwota(const char *tekst)
{
    return *Money::parse(QString::fromLatin1(tekst));
}

// Whether the query finds a row; each value is bound to the parameter of its name.
bool istnieje(TDataManager *b, const QString &sql, const QList<std::pair<QString, QVariant>> &parametry = {})
{
    // Each check opens its own dataset on the manager's connection.
    TDsManager ds(b->Polaczenie());
    ds.ZapytanieSQL(sql);
    for (const auto &[nazwa, wartosc] : parametry)
        ds.Parametry().setValue(nazwa, wartosc);
    ds.Open();
    // The queries select a constant, so only whether any row came back matters.
    return ds.Kwerenda().data().recordCount() > 0;
}

// Every seed row must be written: a Dodaj that answers 0 did nothing.
void wymagaj(int id)
{
    if (id <= 0)
        throw TBlad(QStringLiteral("Nie udało się zapisać danych początkowych."));
}

// A step that runs again (its version was lost) writes only the seed rows
// that are not there.
void administrator(TDataManager *b)
{
    // Any user with the login "Admin" counts as present, whatever its other fields say; that user
    // is left unchanged.
    if (istnieje(b, QStringLiteral("SELECT 1 FROM uzytkownik WHERE uz_login = :uz_login"),
                 {{QStringLiteral("uz_login"), QStringLiteral("Admin")}}))
        return;
    TUzytkownik admin;
    admin.Login = QStringLiteral("Admin");
    admin.Haslo = QString(); // logs in with an empty password
    admin.Aktywny = 1;
    TUzytkownikKontroler k;
    wymagaj(k.Dodaj(b, &admin));
}

void znaczniki(TDataManager *b)
{
    TDsManager ds(b->Polaczenie());
    ds.ZapytanieSQL(QStringLiteral("SELECT znacz_kategoria, znacz_nr_znacznika FROM znacznik"));
    ds.Open();
    // Collects the existing (category, number) pairs. The grid below has 10 × 20 = 200 tags; if
    // numbers 1 to 5 of category 3 already exist, only 6 to 20 are added for that category.
    QSet<std::pair<int, int>> sa;
    const fbdb::Dataset &d = ds.Kwerenda().data();
    for (int r = 0; r < d.recordCount(); ++r)
        sa.insert({d.asInt(r, 0), d.asInt(r, 1)});
    TZnacznikKontroler k;
    for (int kategoria = 1; kategoria <= 10; ++kategoria)
        for (int numer = 1; numer <= 20; ++numer) {
            if (sa.contains({kategoria, numer}))
                continue;
            TZnacznik z;
            z.NrZnacznika = numer;
            z.Kategoria = kategoria;
            wymagaj(k.Dodaj(b, &z));
        }
}

void ustawieniaProgramu(TDataManager *b)
{
    // The settings row is found by its text id, not by its numeric id.
    if (istnieje(b, QStringLiteral("SELECT 1 FROM ustawienia WHERE ustaw_id_tekstowy = :ustaw_id_tekstowy"),
                 {{QStringLiteral("ustaw_id_tekstowy"), TUstawieniaKontroler::IdUstawienProgramu}}))
        return;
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
    // Presence is decided by the rate's name, not its value. "0%", "ZW" and "NP" all have the
    // value 0, yet each one is added on its own.
    const Stawka stawki[] = {
        {"0.23", "23%", "Stawka podstawowa"}, {"0.08", "8%", "Stawka zmniejszona"}, {"0", "0%", "Stawka zerowa"},
        {"0", "ZW", "Zwolnione"},             {"0", "NP", "Nie podlega"},
    };
    TStawkaVatKontroler k;
    for (const Stawka &s : stawki) {
        if (istnieje(b, QStringLiteral("SELECT 1 FROM stawkavat WHERE vat_nazwa = :vat_nazwa"),
                     {{QStringLiteral("vat_nazwa"), QString::fromUtf8(s.nazwa)}}))
            continue;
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

// The first own firm with its periods, when the database has no own firm.
void pierwszaFirma(TDataManager *b)
{
    // Any row in firma at all skips this step, not only a default or active one.
    if (istnieje(b, QStringLiteral("SELECT FIRST 1 1 FROM firma")))
        return;
    TFirma f;
    f.Skrot = QStringLiteral("Zmień dane firmy");
    f.Nazwa = QStringLiteral("Zmień dane firmy");
    f.Aktywna = 1;
    f.Domyslna = 1;
    f.DataUtworzenia = QDateTime::currentDateTime();
    f.DataModyfikacji = f.DataUtworzenia;
    TFirmaKontroler firmy;
    // The new id is needed to attach the settlement periods to this firm.
    const int id = firmy.Dodaj(b, &f);
    wymagaj(id);
    TOkresKontroler okresy;
    if (!okresy.GenerujOkresyDlaFirmy(b, id))
        throw TBlad(QStringLiteral("Nie udało się utworzyć okresów rozliczeniowych firmy."));
}

} // namespace

void TDaneStartowe::Zapisz(TDataManager *ABaza, int AKrok)
{
    // Steps without a case here write no seed rows; an unknown step is not an error.
    switch (AKrok) {
    case 12: administrator(ABaza); break;
    case 13: znaczniki(ABaza); break;
    case 15: ustawieniaProgramu(ABaza); break;
    case 16: stawkiVat(ABaza); break;
    case 17: pierwszaFirma(ABaza); break;
    default: break;
    }
}
