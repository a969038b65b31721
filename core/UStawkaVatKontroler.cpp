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
    o.Kolumny = {
        {u"vat_wartosc"_s, &S::Wartosc, &Filtr::Wartosc, Like},
        {u"vat_nazwa"_s, &S::Nazwa, &Filtr::Nazwa, Like},
        {u"vat_opis"_s, &S::Opis, &Filtr::Opis, Like},
        {u"vat_data_od"_s, &S::DataOd, &Filtr::DataOd, Like},
        {u"vat_data_do"_s, &S::DataDo, &Filtr::DataDo, Like},
        {u"vat_aktywna"_s, &S::Aktywna, &Filtr::Aktywna, Like},
    };
    o.KomunikatBledu = u" "_s;
    o.BladDodaj = TKontroler::BladDodawania;
    o.BladAktualizuj = TKontroler::BladDodawania;
    o.BladUsun = TKontroler::BladDodawania;
    o.BladPobierz = TKontroler::BladDodawania;
    o.BladListy = TKontroler::BladDodawania;
    o.Tekst = [](const TStawkaVat &s) { return s.Nazwa; };
    return o;
}

} // namespace

TStawkaVatKontroler::TStawkaVatKontroler() : TKontrolerRejestru(opisStawki()) {}

bool TStawkaVatKontroler::PobierzListe(TDataManager *ABaza, const TFiltrStawkaVat *AFiltr, TListaTekstow *ALista,
                                       QList<TStawkaVat> *AListaObiektow)
{
    if (!AFiltr)
        return false;
    TFiltrStawkaVat f = *AFiltr;
    f.Id.clear();
    return TKontrolerRejestru::PobierzListe(ABaza, &f, ALista, AListaObiektow);
}

void TStawkaVatKontroler::WyswietlComboBoxStawkaVat(const QList<TStawkaVat> &ALista, TListaTekstow &AComboBox)
{
    AComboBox.clear();
    for (const TStawkaVat &s : ALista)
        AComboBox.Dodaj(s.Nazwa, s.Id);
}

int TStawkaVatKontroler::DajIndexListyStawkaVat(int AId, const QList<TStawkaVat> &ALista)
{
    for (qsizetype i = 0; i < ALista.size(); ++i)
        if (ALista[i].Id == AId)
            return int(i);
    return -1;
}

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
