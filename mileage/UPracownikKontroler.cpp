/*
 * Describes the employee register for the generic register controller. The description names the
 * table and the key, and ties every column to its record property and its filter property. It also
 * gives the duplicate and list error messages, the firm properties and the stamp properties. Each
 * TPracownikKontroler builds this description in its constructor. UstawGrida separately supplies
 * the grid's default columns.
 */
#include "mileage/UPracownikKontroler.h"

using namespace Qt::StringLiterals;

namespace {

using P = TPracownik;
using Filtr = TFiltrPracownik;

TOpisRejestru<TPracownik, TFiltrPracownik> opisPracownika()
{
    TOpisRejestru<TPracownik, TFiltrPracownik> o;
    o.Tabela = TPracownikKontroler::Tabela;
    // The key column and the Id properties are given here, apart from the Kolumny list.
    o.Klucz = u"prac_id"_s;
    o.Id = &P::Id;
    o.FiltrId = &Filtr::Id;
    // Each entry ties one column to the record property and the filter property of the same name.
    o.Kolumny = {
        {u"prac_skrot"_s, &P::Skrot, &Filtr::Skrot},
        {u"prac_imie"_s, &P::Imie, &Filtr::Imie},
        {u"prac_imie2"_s, &P::Imie2, &Filtr::Imie2},
        {u"prac_nazwisko"_s, &P::Nazwisko, &Filtr::Nazwisko},
        {u"prac_miejscowosc"_s, &P::Miejscowosc, &Filtr::Miejscowosc},
        {u"prac_kod_pocztowy"_s, &P::KodPocztowy, &Filtr::KodPocztowy},
        {u"prac_adres"_s, &P::Adres, &Filtr::Adres},
        {u"prac_status"_s, &P::Status, &Filtr::Status},
        {u"prac_stan_id"_s, &P::StanId, &Filtr::StanId},
        {u"prac_firma_id"_s, &P::FirmaId, &Filtr::FirmaId},
        {u"prac_bank1"_s, &P::Bank1, &Filtr::Bank1},
        {u"prac_konto1"_s, &P::Konto1, &Filtr::Konto1},
        {u"prac_bank2"_s, &P::Bank2, &Filtr::Bank2},
        {u"prac_konto2"_s, &P::Konto2, &Filtr::Konto2},
        {u"prac_konto_domyslne"_s, &P::KontoDomyslne, &Filtr::KontoDomyslne},
        {u"prac_grupa"_s, &P::Grupa, &Filtr::Grupa},
        {u"prac_telefon1"_s, &P::Telefon1, &Filtr::Telefon1},
        {u"prac_telefon2"_s, &P::Telefon2, &Filtr::Telefon2},
        {u"prac_email"_s, &P::Email, &Filtr::Email},
        {u"prac_uzyt_id"_s, &P::UzytId, &Filtr::UzytId},
        {u"prac_znacznik"_s, &P::Znacznik, &Filtr::Znacznik},
        {u"prac_katalog_importu"_s, &P::KatalogImportu, &Filtr::KatalogImportu},
        {u"prac_sam_id"_s, &P::SamId, &Filtr::SamId},
        {u"prac_www"_s, &P::Www, &Filtr::Www},
        {u"prac_profil_fb"_s, &P::ProfilFb, &Filtr::ProfilFb},
        {u"prac_notatka"_s, &P::Notatka, &Filtr::Notatka},
        {u"prac_data_utworzenia"_s, &P::DataUtworzenia, &Filtr::DataUtworzenia},
        {u"prac_data_modyfikacji"_s, &P::DataModyfikacji, &Filtr::DataModyfikacji},
        {u"prac_utworzyl"_s, &P::Utworzyl, &Filtr::Utworzyl},
        {u"prac_zmodyfikowal"_s, &P::Zmodyfikowal, &Filtr::Zmodyfikowal},
    };
    // KomunikatDuplikatu is the message given for a duplicate; the list's error is the
    // controller's general editing message.
    o.KomunikatBledu = TPracownikKontroler::KomunikatDuplikatu;
    o.BladListy = TKontroler::BladEdycjiDanych;
    // The firm properties on the record and on the filter tie both to a firm.
    o.FirmaId = &P::FirmaId;
    o.FiltrFirmaId = &Filtr::FirmaId;
    // The stamps in order are the creation date, the creator, the modification date and the
    // modifier.
    o.Stemple = {&P::DataUtworzenia, &P::Utworzyl, &P::DataModyfikacji, &P::Zmodyfikowal, true};
    o.Tekst = &TPracownikKontroler::Tekst;
    o.NieWybrano = true;
    return o;
}

} // namespace

// Every controller builds its own description through opisPracownika.
TPracownikKontroler::TPracownikKontroler() : TKontrolerRejestru(opisPracownika()) {}

TUkladGrida TPracownikKontroler::UstawGrida()
{
    TUkladGrida u;
    // The default layout shows eight of the described columns, each with its width.
    u.Kolumny = {
        TKolumnaGrida::Nowa(u"prac_skrot"_s, u"Skrot"_s, 40),
        TKolumnaGrida::Nowa(u"prac_imie"_s, u"Imie"_s, 100),
        TKolumnaGrida::Nowa(u"prac_nazwisko"_s, u"Nazwisko"_s, 150),
        TKolumnaGrida::Nowa(u"prac_miejscowosc"_s, u"Miejscowosc"_s, 100),
        TKolumnaGrida::Nowa(u"prac_kod_pocztowy"_s, u"Kod Poczt"_s, 20),
        TKolumnaGrida::Nowa(u"prac_adres"_s, u"Adres"_s, 150),
        TKolumnaGrida::Nowa(u"prac_telefon1"_s, u"Telefon1"_s, 50),
        TKolumnaGrida::Nowa(u"prac_email"_s, u"Email"_s, 150),
    };
    return u;
}
