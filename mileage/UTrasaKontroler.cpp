/*
 * Describes the trasa table to the generic register. It maps each column to a TTrasa member and a
 * TFiltrTrasa text, and names the firm column that limits records to one firm. Deletes run in the
 * connection's transaction, and a route's list text is built from Skad and Dokad. The grid shows
 * three of the columns.
 */
#include "mileage/UTrasaKontroler.h"

using namespace Qt::StringLiterals;

namespace {

using T = TTrasa;
using Filtr = TFiltrTrasa;
constexpr TPorownanie Like = TPorownanie::Like;

TOpisRejestru<TTrasa, TFiltrTrasa> opisTrasy()
{
    TOpisRejestru<TTrasa, TFiltrTrasa> o;
    o.Tabela = TTrasaKontroler::Tabela;
    o.Klucz = u"trasa_id"_s;
    o.Id = &T::Id;
    o.FiltrId = &Filtr::Id;
    // Every column except trasa_firma_id is compared with LIKE; the firm key alone is compared for
    // equality.
    o.Kolumny = {
        {u"trasa_opis"_s, &T::Opis, &Filtr::Opis, Like},
        {u"trasa_skad"_s, &T::Skad, &Filtr::Skad, Like},
        {u"trasa_dokad"_s, &T::Dokad, &Filtr::Dokad, Like},
        {u"trasa_kilometry"_s, &T::Kilometry, &Filtr::Kilometry, Like},
        {u"trasa_rodzaj"_s, &T::Rodzaj, &Filtr::Rodzaj, Like},
        {u"trasa_flaga"_s, &T::Flaga, &Filtr::Flaga, Like},
        {u"trasa_grupa"_s, &T::Grupa, &Filtr::Grupa, Like},
        {u"trasa_aktywny"_s, &T::Aktywny, &Filtr::Aktywny, Like},
        {u"trasa_notatka"_s, &T::Notatka, &Filtr::Notatka, Like},
        {u"trasa_ulubiony"_s, &T::Ulubiony, &Filtr::Ulubiony, Like},
        {u"trasa_firma_id"_s, &T::FirmaId, &Filtr::FirmaId, TPorownanie::Rowne},
    };
    o.FirmaId = &T::FirmaId;
    o.FiltrFirmaId = &Filtr::FirmaId;
    o.UsunWTransakcjiPolaczenia = true;
    // Skad and Dokad are joined with a space. The windows leave Dokad empty, so the text is the
    // route text followed by a space.
    o.Tekst = [](const TTrasa &t) { return t.Skad + u' ' + t.Dokad; };
    return o;
}

} // namespace

TTrasaKontroler::TTrasaKontroler() : TKontrolerRejestru(opisTrasy()) {}

// The columns the route list shows, in order: route text, comment, kilometres.
TUkladGrida TTrasaKontroler::UstawGrida()
{
    TUkladGrida u;
    u.Kolumny = {
        TKolumnaGrida::Nowa(u"trasa_skad"_s, u"Trasa (skąd-dokąd)"_s, 400),
        TKolumnaGrida::Nowa(u"trasa_opis"_s, u"Uwagi"_s, 300),
        TKolumnaGrida::Nowa(u"trasa_kilometry"_s, u"Kilometry"_s, 100),
    };
    return u;
}
