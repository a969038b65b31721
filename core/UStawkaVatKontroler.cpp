/*
 * Describes the stawkavat register to the generic TKontrolerRejestru: its table, its key, and the
 * mapping of each column to a TStawkaVat member and a TFiltrStawkaVat text. The description also
 * sets the error texts and the text shown in lists. The constructor hands this description to the
 * base class, and UstawGrida gives the list window its column layout.
 */
#include "core/UStawkaVatKontroler.h"

using namespace Qt::StringLiterals;

namespace {

using S = TStawkaVat;
using Filtr = TFiltrStawkaVat;
constexpr TPorownanie Like = TPorownanie::Like;

TOpisRejestru<TStawkaVat, TFiltrStawkaVat> opisStawki()
{
    TOpisRejestru<TStawkaVat, TFiltrStawkaVat> o;
    o.Tabela = TStawkaVatKontroler::Tabela;
    o.Klucz = u"vat_id"_s;
    o.Id = &S::Id;
    o.FiltrId = &Filtr::Id;
    // Each row ties a column to the record member it fills and the filter text that constrains it;
    // every row uses LIKE, including the number, the dates and the flag.
    o.Kolumny = {
        {u"vat_wartosc"_s, &S::Wartosc, &Filtr::Wartosc, Like},
        {u"vat_nazwa"_s, &S::Nazwa, &Filtr::Nazwa, Like},
        {u"vat_opis"_s, &S::Opis, &Filtr::Opis, Like},
        {u"vat_data_od"_s, &S::DataOd, &Filtr::DataOd, Like},
        {u"vat_data_do"_s, &S::DataDo, &Filtr::DataDo, Like},
        {u"vat_aktywna"_s, &S::Aktywna, &Filtr::Aktywna, Like},
    };
    o.KomunikatBledu = u" "_s;
    o.UstawBledy(TKontroler::BladDodawania);
    o.Tekst = [](const TStawkaVat &s) { return s.Nazwa; };
    return o;
}

} // namespace

TStawkaVatKontroler::TStawkaVatKontroler() : TKontrolerRejestru(opisStawki()) {}

TUkladGrida TStawkaVatKontroler::UstawGrida()
{
    TUkladGrida u;
    u.NumerWiersza = true;
    u.Kolumny = {
        TKolumnaGrida::Nowa(u"vat_id"_s, u"Id"_s, 30),
        TKolumnaGrida::Nowa(u"vat_wartosc"_s, u"Wartosc"_s, 30, u"0.00##"_s), // 0,055 shows every digit it has
        TKolumnaGrida::Nowa(u"vat_nazwa"_s, u"Nazwa"_s, 20),
        TKolumnaGrida::Nowa(u"vat_opis"_s, u"Opis"_s, 50),
        TKolumnaGrida::Nowa(u"vat_data_od"_s, u"DataOd"_s, 30),
        TKolumnaGrida::Nowa(u"vat_data_do"_s, u"DataDo"_s, 30),
        TKolumnaGrida::Nowa(u"vat_aktywna"_s, u"Aktywna"_s, 30),
    };
    return u;
}
