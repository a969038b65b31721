/*
 * Describes the trip purpose register for the generic register controller. It names the table and
 * key column, and maps each stored column to the record field and the filter text it is compared
 * with. It marks the firm columns and the text a purpose shows in lists. It also gives the grid
 * layout of the purpose list.
 */
#include "mileage/UCelWyjazduKontroler.h"

using namespace Qt::StringLiterals;

namespace {

using C = TCelWyjazdu;
using Filtr = TFiltrCelWyjazdu;
// The comparison every filter text uses except the firm key.
constexpr TPorownanie Like = TPorownanie::Like;

TOpisRejestru<TCelWyjazdu, TFiltrCelWyjazdu> opisCelu()
{
    TOpisRejestru<TCelWyjazdu, TFiltrCelWyjazdu> o;
    o.Tabela = TCelWyjazduKontroler::Tabela;
    o.Klucz = u"celwyjazdu_id"_s;
    o.Id = &C::Id;
    o.FiltrId = &Filtr::Id;
    // Each entry is column, record field, filter field and comparison; the filter's Id has no
    // entry here, so it sets no condition.
    o.Kolumny = {
        {u"celwyjazdu_opis"_s, &C::Opis, &Filtr::Opis, Like},
        {u"celwyjazdu_flaga"_s, &C::Flaga, &Filtr::Flaga, Like},
        {u"celwyjazdu_rodzaj"_s, &C::Rodzaj, &Filtr::Rodzaj, Like},
        {u"celwyjazdu_grupa"_s, &C::Grupa, &Filtr::Grupa, Like},
        {u"celwyjazdu_aktywny"_s, &C::Aktywny, &Filtr::Aktywny, Like},
        {u"celwyjazdu_ulubiony"_s, &C::Ulubiony, &Filtr::Ulubiony, Like},
        {u"celwyjazdu_firma_id"_s, &C::FirmaId, &Filtr::FirmaId, TPorownanie::Rowne},
    };
    // The firm fields the controller uses to keep lists to one firm's purposes.
    o.FirmaId = &C::FirmaId;
    o.FiltrFirmaId = &Filtr::FirmaId;
    // The purpose text is what lists and combo boxes show for a purpose.
    o.Tekst = [](const TCelWyjazdu &c) { return c.Opis; };
    // Puts the "Nie wybrano" item, key 0, before the purposes in text lists.
    o.NieWybrano = true;
    return o;
}

} // namespace

TCelWyjazduKontroler::TCelWyjazduKontroler() : TKontrolerRejestru(opisCelu()) {}

TUkladGrida TCelWyjazduKontroler::UstawGrida()
{
    TUkladGrida u;
    // The key column stays in the layout, 30 wide, but hidden.
    TKolumnaGrida id = TKolumnaGrida::Nowa(u"celwyjazdu_id"_s, u"Id"_s, 30);
    id.Widoczna = false;
    u.Kolumny = {id, TKolumnaGrida::Nowa(u"celwyjazdu_opis"_s, u"Opis"_s, 300)};
    return u;
}
