/*
 * Describes the settings table to the generic register controller: its key, its columns with their
 * row and filter fields, its error messages and the text shown in lists. The program's own row is
 * found through the filter on the text key alone. The grid layout lists every column under its
 * field name.
 */
#include "core/UUstawieniaKontroler.h"

using namespace Qt::StringLiterals;

namespace {

TOpisRejestru<TUstawienia, TFiltrUstawienia> opisUstawien()
{
    using U = TUstawienia;
    using F = TFiltrUstawienia;
    TOpisRejestru<U, F> o;
    o.Tabela = u"ustawienia"_s;
    o.Klucz = u"ustaw_id"_s;
    o.Id = &U::Id;
    o.FiltrId = &F::Id;
    // Each entry ties a column to a row field and a filter field; a filter text that is not empty
    // is compared with LIKE.
    o.Kolumny = {
        {u"ustaw_nazwa_skorki_baza"_s, &U::NazwaSkorkiBaza, &F::NazwaSkorkiBaza, TPorownanie::Like},
        {u"ustaw_nazwa_skorki"_s, &U::NazwaSkorki, &F::NazwaSkorki, TPorownanie::Like},
        {u"ustaw_id_uzytkownika_skorki"_s, &U::IdUzytkownikaSkorki, &F::IdUzytkownikaSkorki, TPorownanie::Like},
        {u"ustaw_stawka_samochod_do900"_s, &U::StawkaSamochodDo900, &F::StawkaSamochodDo900, TPorownanie::Like},
        {u"ustaw_stawka_samochod_od900"_s, &U::StawkaSamochodOd900, &F::StawkaSamochodOd900, TPorownanie::Like},
        {u"ustaw_stawka_motocykl"_s, &U::StawkaMotocykl, &F::StawkaMotocykl, TPorownanie::Like},
        {u"ustaw_stawka_motorower"_s, &U::StawkaMotorower, &F::StawkaMotorower, TPorownanie::Like},
        {u"ustaw_firma_id"_s, &U::FirmaId, &F::FirmaId, TPorownanie::Like},
        {u"ustaw_aktywny"_s, &U::Aktywny, &F::Aktywny, TPorownanie::Like},
        {u"ustaw_id_tekstowy"_s, &U::IdTekstowy, &F::IdTekstowy, TPorownanie::Like},
    };
    o.KomunikatBledu = u" "_s;
    o.BladAktualizuj = TKontroler::BladDodawania;
    o.BladPobierz = TKontroler::BladDodawania;
    o.Tekst = [](const U &u) { return u.IdTekstowy; };
    return o;
}

} // namespace

TUstawieniaKontroler::TUstawieniaKontroler() : TKontrolerRejestru(opisUstawien()) {}

bool TUstawieniaKontroler::PobierzUstawieniaProgramu(TDataManager *ABaza, TUstawienia *AUstawienia)
{
    TFiltrUstawienia filtr;
    filtr.IdTekstowy = IdUstawienProgramu;
    // The extra condition is empty, so the text key is the only restriction on the search.
    return PobierzWybrany(ABaza, &filtr, QString(), AUstawienia);
}

TUkladGrida TUstawieniaKontroler::UstawGrida() const
{
    TUkladGrida g;
    g.NumerWiersza = true;
    // Pairs of column name and title; the titles are the field names, not display captions.
    const std::pair<const char16_t *, const char16_t *> kolumny[] = {
        {u"ustaw_id", u"Id"},
        {u"ustaw_nazwa_skorki_baza", u"NazwaSkorkiBaza"},
        {u"ustaw_nazwa_skorki", u"NazwaSkorki"},
        {u"ustaw_id_uzytkownika_skorki", u"IdUzytkownikaSkorki"},
        {u"ustaw_stawka_samochod_do900", u"StawkaSamochodDo900"},
        {u"ustaw_stawka_samochod_od900", u"StawkaSamochodOd900"},
        {u"ustaw_stawka_motocykl", u"StawkaMotocykl"},
        {u"ustaw_stawka_motorower", u"StawkaMotorower"},
        {u"ustaw_firma_id", u"FirmaId"},
        {u"ustaw_aktywny", u"Aktywny"},
        {u"ustaw_id_tekstowy", u"IdTekstowy"},
    };
    // Columns appear in this order, after the row-number column switched on above.
    for (const auto &[pole, tytul] : kolumny)
        g.Kolumny << TKolumnaGrida::Nowa(QString::fromUtf16(pole), QString::fromUtf16(tytul));
    return g;
}
