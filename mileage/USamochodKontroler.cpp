/*
 * Describes the samochod table to the generic register through one TOpisRejestru: columns, key,
 * firm field, stamps, text and the "Nie wybrano" placeholder. Inserts and updates trim and check
 * the registration number before the base writes. zNumerem turns a unique-key refusal during the
 * write into the same message. After a base read succeeds, each vehicle gets its default driver
 * through a TPracownikKontroler; PrzepiszObiekt leaves the target's driver in place.
 */
#include "mileage/USamochodKontroler.h"

#include "core/UOgolnyKontroler.h"
#include "core/UTekstHelper.h"
#include "mileage/UPracownikKontroler.h"

#include "platform/db/DatabaseError.h"

using namespace Qt::StringLiterals;

namespace {

using S = TSamochod;
using Filtr = TFiltrSamochod;

// Each entry ties a column to a TSamochod property and the matching filter text.
TOpisRejestru<TSamochod, TFiltrSamochod> opisSamochodu()
{
    TOpisRejestru<TSamochod, TFiltrSamochod> o;
    o.Tabela = TSamochodKontroler::Tabela;
    o.Klucz = u"sam_id"_s;
    o.Id = &S::Id;
    o.FiltrId = &Filtr::Id;
    o.Kolumny = {
        {u"sam_marka"_s, &S::Marka, &Filtr::Marka},
        {u"sam_model"_s, &S::Model, &Filtr::Model},
        {u"sam_pojemnosc"_s, &S::Pojemnosc, &Filtr::Pojemnosc},
        {u"sam_nr_rejestracyjny"_s, &S::NrRejestracyjny, &Filtr::NrRejestracyjny},
        {u"sam_data_ubezpieczenia"_s, &S::DataUbezpieczenia, &Filtr::DataUbezpieczenia},
        {u"sam_data_przegladu"_s, &S::DataPrzegladu, &Filtr::DataPrzegladu},
        {u"sam_data_utworzenia"_s, &S::DataUtworzenia, &Filtr::DataUtworzenia},
        {u"sam_data_modyfikacji"_s, &S::DataModyfikacji, &Filtr::DataModyfikacji},
        {u"sam_utworzyl"_s, &S::Utworzyl, &Filtr::Utworzyl},
        {u"sam_modyfikowal"_s, &S::Modyfikowal, &Filtr::Modyfikowal},
        {u"sam_firma_id"_s, &S::FirmaId, &Filtr::FirmaId},
        {u"sam_grupa"_s, &S::Grupa, &Filtr::Grupa},
        {u"sam_rodzaj"_s, &S::Rodzaj, &Filtr::Rodzaj},
        {u"sam_flaga"_s, &S::Flaga, &Filtr::Flaga},
        {u"sam_aktywny"_s, &S::Aktywny, &Filtr::Aktywny},
        {u"sam_skrot"_s, &S::Skrot, &Filtr::Skrot},
        {u"sam_rodzaj_stawki"_s, &S::RodzajStawki, &Filtr::RodzajStawki},
        {u"sam_rok_produkcji"_s, &S::RokProdukcji, &Filtr::RokProdukcji},
        {u"sam_data_nabycia_pojazdu"_s, &S::DataNabyciaPojazdu, &Filtr::DataNabyciaPojazdu},
        {u"sam_data_pierwszego_wydatku"_s, &S::DataPierwszegoWydatku, &Filtr::DataPierwszegoWydatku},
        {u"sam_data_zmiany_wyk"_s, &S::DataZmianyWyk, &Filtr::DataZmianyWyk},
        {u"sam_zmiana_wyk"_s, &S::ZmianaWyk, &Filtr::ZmianaWyk},
        {u"sam_prac_id"_s, &S::PracId, &Filtr::PracId},
        {u"sam_licznik_start"_s, &S::LicznikStart, &Filtr::LicznikStart},
        {u"sam_licznik_koniec"_s, &S::LicznikKoniec, &Filtr::LicznikKoniec},
        {u"sam_zakonczono_ewidencje"_s, &S::ZakonczonoEwidencje, &Filtr::ZakonczonoEwidencje},
        {u"sam_data_start"_s, &S::DataStart, &Filtr::DataStart},
        {u"sam_data_stop"_s, &S::DataStop, &Filtr::DataStop},
        {u"sam_odliczenie_paliwo"_s, &S::OdliczeniePaliwo, &Filtr::OdliczeniePaliwo},
        {u"sam_odliczenie_inne"_s, &S::OdliczenieInne, &Filtr::OdliczenieInne},
    };
    // The columns with the computed name right after the rate kind.
    QStringList kolumny{o.Klucz};
    // Builds the select list as the key, then every column. The computed name is placed right
    // after sam_rodzaj_stawki, for example "sam_id,sam_marka,…,sam_rodzaj_stawki,(SAM_MARKA || ' '
    // || SAM_MODEL) as SAM_NAZWA,sam_rok_produkcji,…". UstawGridaSkroconego shows that column as
    // sam_nazwa.
    for (const auto &k : o.Kolumny) {
        kolumny << k.Nazwa;
        if (k.Nazwa == u"sam_rodzaj_stawki")
            kolumny << u"(SAM_MARKA || ' ' || SAM_MODEL) as SAM_NAZWA"_s;
    }
    // The text ends in WHERE, left open for the conditions of each read.
    o.SelectBaza = u" SELECT %1 FROM samochod WHERE "_s.arg(kolumny.join(u','));
    o.KomunikatBledu = u" "_s;
    o.UstawBledy(TKontroler::BladEdycjiDanych);
    o.FirmaId = &S::FirmaId;
    o.FiltrFirmaId = &Filtr::FirmaId;
    o.Stemple = {&S::DataUtworzenia, &S::Utworzyl, &S::DataModyfikacji, &S::Modyfikowal, true};
    o.Tekst = &TSamochodKontroler::Tekst;
    o.NieWybrano = true;
    // The placeholder vehicle keeps key 0 and only Marka set, so its text starts with "Nie
    // wybrano".
    TSamochod nieWybrano;
    nieWybrano.Marka = TListaTekstow::NieWybrano;
    o.ObiektZastepczy = nieWybrano;
    return o;
}

// A registration number another vehicle stored meanwhile, between the check
// and the write: the table's unique key refused it.
template<class Fn>
auto zNumerem(Fn &&f) -> decltype(f())
{
    // Only the unique-key code is reworded, and it keeps the cause and code. Every other error is
    // rethrown unchanged. The decltype return lets the same wrapper serve Dodaj's int and
    // Aktualizuj's bool.
    try {
        return f();
    } catch (const TBlad &e) {
        if (e.Kod() == fbdb::codes::Unique)
            throw TBlad(TSamochodKontroler::KomunikatNrIstnieje, e.Przyczyna(), e.Kod());
        throw;
    }
}

} // namespace

TSamochodKontroler::TSamochodKontroler() : TKontrolerRejestru(opisSamochodu()) {}

QString TSamochodKontroler::Tekst(const TSamochod &ASamochod)
{
    return ASamochod.Marka + u' ' + ASamochod.Model + u' ' + ASamochod.NrRejestracyjny + u' ';
}

void TSamochodKontroler::PrzygotujNumer(TDataManager *ABaza, TSamochod *ASamochod) const
{
    if (!ASamochod)
        return;
    // Trims in the caller's object, so the stored number and the caller's copy match.
    ASamochod->NrRejestracyjny = TTekstHelper::Przytnij(ASamochod->NrRejestracyjny);
    if (SprawdzNrRejestracyjny(ABaza, *ASamochod) > 0)
        throw TBlad(KomunikatNrIstnieje);
}

int TSamochodKontroler::Dodaj(TDataManager *ABaza, TSamochod *ASamochod)
{
    PrzygotujNumer(ABaza, ASamochod);
    // Order matters: check first, then the write inside zNumerem, which covers a number stored by
    // someone else in between.
    return zNumerem([&] { return TKontrolerRejestru::Dodaj(ABaza, ASamochod); });
}

bool TSamochodKontroler::Aktualizuj(TDataManager *ABaza, TSamochod *ASamochod)
{
    PrzygotujNumer(ABaza, ASamochod);
    return zNumerem([&] { return TKontrolerRejestru::Aktualizuj(ABaza, ASamochod); });
}

bool TSamochodKontroler::PobierzListe(TDataManager *ABaza, const TFiltrSamochod *AFiltr, TListaTekstow *ALista,
                                      QList<TSamochod> *AListaObiektow)
{
    // When the base read fails, no drivers are read.
    if (!TKontrolerRejestru::PobierzListe(ABaza, AFiltr, ALista, AListaObiektow))
        return false;
    // Only object lists carry drivers; a text list needs none.
    if (AListaObiektow)
        for (TSamochod &s : *AListaObiektow)
            PobierzPracownika(ABaza, s);
    return true;
}

bool TSamochodKontroler::PobierzWybrany(TDataManager *ABaza, const TFiltrSamochod *AFiltr, const QString &AWarunek,
                                        TSamochod *ASamochod)
{
    if (!TKontrolerRejestru::PobierzWybrany(ABaza, AFiltr, AWarunek, ASamochod))
        return false;
    PobierzPracownika(ABaza, *ASamochod);
    return true;
}

void TSamochodKontroler::PobierzPracownika(TDataManager *ABaza, TSamochod &ASamochod) const
{
    // Cleared first, so a vehicle without a driver never keeps one from an earlier read.
    ASamochod.Pracownik = TPracownik();
    // Key 0, the "Nie wybrano" choice, and negative keys mean no driver, so no read is made.
    if (ASamochod.PracId <= 0)
        return;
    TPracownikKontroler pracownicy;
    TFiltrPracownik filtr;
    filtr.Id = QString::number(ASamochod.PracId);
    pracownicy.PobierzWybrany(ABaza, &filtr, QString(), &ASamochod.Pracownik);
}

bool TSamochodKontroler::PrzepiszObiekt(const TSamochod *AObiektZrodlowy, TSamochod *AObiektDocelowy) const
{
    if (!AObiektZrodlowy || !AObiektDocelowy)
        return false;
    // Saves the target's driver, copies everything, then puts the driver back.
    TPracownik pracownik = AObiektDocelowy->Pracownik;
    *AObiektDocelowy = *AObiektZrodlowy;
    AObiektDocelowy->Pracownik = std::move(pracownik);
    return true;
}

int TSamochodKontroler::SprawdzNrRejestracyjny(TDataManager *ABaza, const TSamochod &ASamochod) const
{
    TFiltrUnikalnyRekord f;
    f.Tabela = u"SAMOCHOD"_s;
    f.NazwaPolaId = u"SAM_ID"_s;
    // The vehicle's own key is passed so its own row is not counted.
    f.WartoscPolaId = QString::number(ASamochod.Id);
    f.NazwaPola1 = u"SAM_NR_REJESTRACYJNY"_s;
    f.WartoscPola1 = TTekstHelper::Przytnij(ASamochod.NrRejestracyjny);
    f.BezOdstepow = true;
    if (f.WartoscPola1.isEmpty())
        return 0; // no number: the dialog asks for one
    return TOgolnyKontroler().SprawdzUnikalnyRekord(ABaza, &f);
}

TUkladGrida TSamochodKontroler::UstawGrida()
{
    TUkladGrida u;
    // Column, title and width of each list-window column.
    u.Kolumny = {
        TKolumnaGrida::Nowa(u"sam_skrot"_s, u"Skrot"_s, 100),
        TKolumnaGrida::Nowa(u"sam_marka"_s, u"Marka"_s, 100),
        TKolumnaGrida::Nowa(u"sam_model"_s, u"Model"_s, 100),
        TKolumnaGrida::Nowa(u"sam_pojemnosc"_s, u"Pojemnosc"_s, 30),
        TKolumnaGrida::Nowa(u"sam_nr_rejestracyjny"_s, u"Nr Rejestracyjny"_s, 50),
        TKolumnaGrida::Nowa(u"sam_data_ubezpieczenia"_s, u"Data Ubezpieczenia"_s, 30),
        TKolumnaGrida::Nowa(u"sam_data_przegladu"_s, u"Data Przegladu"_s, 30),
    };
    return u;
}

TUkladGrida TSamochodKontroler::UstawGridaSkroconego()
{
    TUkladGrida u;
    u.Kolumny = {
        TKolumnaGrida::Nowa(u"sam_nazwa"_s, u"Nazwa"_s, 100),
        TKolumnaGrida::Nowa(u"sam_nr_rejestracyjny"_s, u"Nr. rej."_s, 100),
    };
    // Puts both columns under the heading "Pojazd".
    for (TKolumnaGrida &k : u.Kolumny)
        k.Grupa = u"Pojazd"_s;
    return u;
}
