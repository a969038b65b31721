/*
 * Describes the bill table to the generic register controller and wraps its reads and writes
 * around the modification stamp. opisRachunku maps each stored column to a record member, a filter
 * member and a comparison, and adds the date-range condition, the select texts and the lookups.
 * Each insert, list read and single read copies DataModyfikacji into WczytanaDataModyfikacji. An
 * update hands that copied stamp back, and after a success takes the new stamp, so the same object
 * can be saved again. UstawGrida gives the list grid its columns, header groups and footer totals.
 */
#include "documents/URachunekKontroler.h"

#include "core/USQLHelper.h"

using namespace Qt::StringLiterals;

namespace {

using R = TRachunek;
using Filtr = TFiltrRachunek;
// Only the id columns (firm, driver, vehicle, period, VAT rate, contractor, unit) filter with
// Rowne; every other column filters with Like.
constexpr TPorownanie Rowne = TPorownanie::Rowne;
constexpr TPorownanie Like = TPorownanie::Like;

// Every column of the bill and the three amounts of the list. The bill
// date comes as a date (bills carry no time of day), so the grid and its
// quick filter see "yyyy-MM-dd".
const QString PolaRachunku = QStringLiteral(
    " SELECT rach_id,rach_firma_id,rach_pracownik_id,rach_pojazd_id,rach_numer_rachunku,rach_opis_rachunku,"
    "CAST(rach_data_rachunku AS DATE) AS rach_data_rachunku,rach_data_utworzenia,rach_data_modyfikacji,"
    "rach_utworzyl,rach_modyfikowal,rach_waluta_kod,rach_waluta_tabela,rach_waluta_data,rach_waluta_kurs,"
    "rach_ilosc,rach_cena_netto,rach_cena_brutto,rach_wartosc_vat,rach_cena_netto_waluta,rach_kwota_rachunku,"
    "rach_kwota_rachunku_pln,rach_okres_id,rach_rodzaj,rach_stawka_vat_wartosc,rach_stawka_vat_nazwa,"
    "rach_stawka_vat_id,rach_stan_licznika,rach_kontrahent_id,rach_jednostka_miary_id,rach_rodzaj_netto_brutto,"
    "rach_jednostka_miary,rach_wartosc_brutto,rach_procent_odliczenia,"
    "(rach_wartosc_brutto - rach_wartosc_vat) AS wartosc_netto,rach_wartosc_brutto AS wartosc_brutto,"
    "rach_wartosc_vat AS wartosc_vat");

// One bill with the texts of its driver, vehicle, period and contractor joined.
const QString SelectRachunku = PolaRachunku + QStringLiteral(
    ",prac.prac_imie,prac.prac_nazwisko,sam.sam_marka,sam.sam_model,okr.okres_nazwa,kth.firma_nazwa,"
    "sam.sam_nr_rejestracyjny"
    " FROM rachunek rach"
    " LEFT JOIN samochod sam ON sam.sam_id = rach.rach_pojazd_id"
    " LEFT JOIN okres okr ON okr.okres_id = rach.rach_okres_id"
    " LEFT JOIN pracownik prac ON prac.prac_id = rach.rach_pracownik_id"
    " LEFT JOIN kontrahent kth ON kth.firma_id = rach.rach_kontrahent_id"
    " WHERE ");

// The list: the same fields, the texts read once per driver, vehicle,
// period and contractor the bills name rather than joined to every bill.
const QString SelectListy = PolaRachunku + QStringLiteral(" FROM rachunek rach WHERE ");

// Each entry gives the bill's column, the table it points at, that table's key and the columns to
// read. The vehicle appears twice, once for make and model and once for the registration number,
// matching the fields SelectRachunku joins.
std::vector<fbdb::Query::Lookup> doczytywaneListy()
{
    return {
        {u"rach_pracownik_id"_s, u"pracownik"_s, u"prac_id"_s, {u"prac_imie"_s, u"prac_nazwisko"_s}, {}},
        {u"rach_pojazd_id"_s, u"samochod"_s, u"sam_id"_s, {u"sam_marka"_s, u"sam_model"_s}, {}},
        {u"rach_okres_id"_s, u"okres"_s, u"okres_id"_s, {u"okres_nazwa"_s}, {}},
        {u"rach_kontrahent_id"_s, u"kontrahent"_s, u"firma_id"_s, {u"firma_nazwa"_s}, {}},
        {u"rach_pojazd_id"_s, u"samochod"_s, u"sam_id"_s, {u"sam_nr_rejestracyjny"_s}, {}},
    };
}

// Built anew on each call; the controller's constructor takes the result.
TOpisRejestru<R, Filtr> opisRachunku()
{
    TOpisRejestru<R, Filtr> o;
    o.Tabela = TRachunekKontroler::Tabela;
    o.Klucz = u"rach_id"_s;
    o.Id = &R::Id;
    o.FiltrId = &Filtr::Id;
    // Each entry is column, record member, filter member, comparison. Only stored columns are
    // listed; the select's computed wartosc_netto, wartosc_vat and wartosc_brutto are not among
    // them.
    o.Kolumny = {
        {u"rach_firma_id"_s, &R::FirmaId, &Filtr::FirmaId, Rowne},
        {u"rach_pracownik_id"_s, &R::PracownikId, &Filtr::PracownikId, Rowne},
        {u"rach_pojazd_id"_s, &R::PojazdId, &Filtr::PojazdId, Rowne},
        {u"rach_numer_rachunku"_s, &R::NumerRachunku, &Filtr::NumerRachunku, Like},
        {u"rach_opis_rachunku"_s, &R::OpisRachunku, &Filtr::OpisRachunku, Like},
        {u"rach_data_rachunku"_s, &R::DataRachunku, &Filtr::DataRachunku, Like},
        {u"rach_data_utworzenia"_s, &R::DataUtworzenia, &Filtr::DataUtworzenia, Like},
        {u"rach_data_modyfikacji"_s, &R::DataModyfikacji, &Filtr::DataModyfikacji, Like},
        {u"rach_utworzyl"_s, &R::Utworzyl, &Filtr::Utworzyl, Like},
        {u"rach_modyfikowal"_s, &R::Modyfikowal, &Filtr::Modyfikowal, Like},
        {u"rach_waluta_kod"_s, &R::WalutaKod, &Filtr::WalutaKod, Like},
        {u"rach_waluta_tabela"_s, &R::WalutaTabela, &Filtr::WalutaTabela, Like},
        {u"rach_waluta_data"_s, &R::WalutaData, &Filtr::WalutaData, Like},
        {u"rach_waluta_kurs"_s, &R::WalutaKurs, &Filtr::WalutaKurs, Like},
        {u"rach_ilosc"_s, &R::Ilosc, &Filtr::Ilosc, Like},
        {u"rach_cena_netto"_s, &R::CenaNetto, &Filtr::CenaNetto, Like},
        {u"rach_cena_brutto"_s, &R::CenaBrutto, &Filtr::CenaBrutto, Like},
        {u"rach_wartosc_vat"_s, &R::WartoscVat, &Filtr::WartoscVat, Like},
        {u"rach_cena_netto_waluta"_s, &R::CenaNettoWaluta, &Filtr::CenaNettoWaluta, Like},
        {u"rach_kwota_rachunku"_s, &R::KwotaRachunku, &Filtr::KwotaRachunku, Like},
        {u"rach_kwota_rachunku_pln"_s, &R::KwotaRachunkuPln, &Filtr::KwotaRachunkuPln, Like},
        {u"rach_okres_id"_s, &R::OkresId, &Filtr::OkresId, Rowne},
        {u"rach_rodzaj"_s, &R::Rodzaj, &Filtr::Rodzaj, Like},
        {u"rach_stawka_vat_wartosc"_s, &R::StawkaVatWartosc, &Filtr::StawkaVatWartosc, Like},
        {u"rach_stawka_vat_nazwa"_s, &R::StawkaVatNazwa, &Filtr::StawkaVatNazwa, Like},
        {u"rach_stawka_vat_id"_s, &R::StawkaVatId, &Filtr::StawkaVatId, Rowne},
        {u"rach_stan_licznika"_s, &R::StanLicznika, &Filtr::StanLicznika, Like},
        {u"rach_kontrahent_id"_s, &R::KontrahentId, &Filtr::KontrahentId, Rowne},
        {u"rach_jednostka_miary_id"_s, &R::JednostkaMiaryId, &Filtr::JednostkaMiaryId, Rowne},
        {u"rach_rodzaj_netto_brutto"_s, &R::RodzajNettoBrutto, &Filtr::RodzajNettoBrutto, Like},
        {u"rach_jednostka_miary"_s, &R::JednostkaMiary, &Filtr::JednostkaMiary, Like},
        {u"rach_procent_odliczenia"_s, &R::ProcentOdliczenia, &Filtr::ProcentOdliczenia, Like},
        {u"rach_wartosc_brutto"_s, &R::WartoscBrutto, &Filtr::WartoscBrutto, Like},
    };
    o.KomunikatBledu = u" "_s;
    o.UstawBledy(TKontroler::BladEdycjiDanych);
    o.FirmaId = &R::FirmaId;
    o.FiltrFirmaId = &Filtr::FirmaId;
    // The record's member for who modified a bill is Modyfikowal; the stamp slot it fills is
    // Zmodyfikowal.
    o.Stemple.DataUtworzenia = &R::DataUtworzenia;
    o.Stemple.Utworzyl = &R::Utworzyl;
    o.Stemple.DataModyfikacji = &R::DataModyfikacji;
    o.Stemple.Zmodyfikowal = &R::Modyfikowal;
    // Whole days from the first to the last, whatever time of day the
    // filter's dates or a stored bill date carry.
    o.WarunkiDodatkowe = [](const Filtr &f, TWarunkiListy &w) {
        // The upper bound is exclusive and set to the day after DataRachunkuDo. A filter from day
        // D to day E thus takes bills from D 00:00 up to, but not including, E+1 00:00, so a bill
        // at 23:59 on E is included.
        const QString zakres = TSQLHelper::ParamDateTimes(
            f.DataRachunkuOd, f.DataRachunkuDo,
            u" AND rach_data_rachunku >= :data_od AND rach_data_rachunku < :data_po"_s);
        // An empty text from ParamDateTimes adds neither the condition nor its parameters.
        if (zakres.isEmpty())
            return;
        w.Dodaj(zakres);
        w.Parametr(u"data_od"_s, QDateTime(f.DataRachunkuOd.date(), QTime(0, 0)));
        w.Parametr(u"data_po"_s, QDateTime(f.DataRachunkuDo.date().addDays(1), QTime(0, 0)));
    };
    // A bill is named by its number wherever the controller needs its text.
    o.Tekst = [](const TRachunek &r) { return r.NumerRachunku; };
    o.SelectBaza = SelectRachunku;
    o.SelectListyBaza = SelectListy;
    o.Doczytywane = doczytywaneListy();
    return o;
}

} // namespace

// The register description is built once here and handed to TKontrolerRejestru.
TRachunekKontroler::TRachunekKontroler() : TKontrolerRejestru(opisRachunku()) {}

// The stamp is copied only when the insert returns a key above 0. A following update of the same
// object is then checked against the stamp just written, not against an empty one.
int TRachunekKontroler::Dodaj(TDataManager *ABaza, TRachunek *ARachunek)
{
    const int id = TKontrolerRejestru::Dodaj(ABaza, ARachunek);
    if (id > 0)
        ARachunek->WczytanaDataModyfikacji = ARachunek->DataModyfikacji;
    return id;
}

// A null bill returns false before anything is sent. The row is written only through
// AktualizujWczytany, which gets rach_data_modyfikacji with the stamp held when the bill was read
// and BladZmienionyRekord to report a refusal.
bool TRachunekKontroler::Aktualizuj(TDataManager *ABaza, TRachunek *ARachunek)
{
    if (!ARachunek || !AktualizujWczytany(ABaza, ARachunek,
                                          {u"rach_data_modyfikacji"_s, ARachunek->WczytanaDataModyfikacji, QString(), 0},
                                          BladZmienionyRekord))
        return false;
    // Without this, a second save of the same object would compare against the pre-update stamp
    // and be refused as changed elsewhere.
    ARachunek->WczytanaDataModyfikacji = ARachunek->DataModyfikacji;
    return true;
}

// With no list of objects asked for, only the base read runs.
bool TRachunekKontroler::PobierzListe(TDataManager *ABaza, const TFiltrRachunek *AFiltr, TListaTekstow *ALista,
                                      QList<TRachunek> *AListaObiektow)
{
    if (!TKontrolerRejestru::PobierzListe(ABaza, AFiltr, ALista, AListaObiektow))
        return false;
    // Every listed bill carries its own loaded stamp, so one opened straight from the list can be
    // updated.
    if (AListaObiektow)
        for (TRachunek &r : *AListaObiektow)
            r.WczytanaDataModyfikacji = r.DataModyfikacji;
    return true;
}

// A failed read leaves WczytanaDataModyfikacji untouched and returns false.
bool TRachunekKontroler::PobierzWybrany(TDataManager *ABaza, const TFiltrRachunek *AFiltr, const QString &AWarunek,
                                        TRachunek *ARachunek)
{
    if (!TKontrolerRejestru::PobierzWybrany(ABaza, AFiltr, AWarunek, ARachunek))
        return false;
    ARachunek->WczytanaDataModyfikacji = ARachunek->DataModyfikacji;
    return true;
}

// Dates and texts take the default format. Quantity, net price and the three amounts use ",0.00".
// Driver columns are not shown; make and registration number sit under the "Pojazd" header.
TUkladGrida TRachunekKontroler::UstawGrida()
{
    using Kol = TKolumnaGrida;
    const Qt::Alignment prawo = Qt::AlignRight | Qt::AlignVCenter;
    // Used for quantity, net unit price and the three amounts of the list.
    const QString kwota = u",0.00"_s;
    // Field, title, width, display format, header group, alignment, total.
    auto kol = [&](const QString &pole, const QString &tytul, int szerokosc, const QString &format = QString(),
                   const QString &grupa = QString(), bool wPrawo = false, bool suma = false) {
        Kol k = Kol::Nowa(pole, tytul, szerokosc, format);
        k.Grupa = grupa;
        if (wPrawo)
            k.Wyrownanie = prawo;
        // Footer totals go on quantity and the net, VAT and gross amounts only. The net unit price
        // is right-aligned but not summed, since a sum of unit prices means nothing.
        if (suma) {
            k.SumaStopki = true;
            k.FormatSumy = u"%12f"_s;
        }
        return k;
    };
    // Header group names: the three amounts share "Wartości", make and registration share
    // "Pojazd".
    const QString wartosci = u"Wartości"_s, pojazd = u"Pojazd"_s;

    TUkladGrida u;
    u.NumerWiersza = true;
    // The amount columns name the select's aliases wartosc_netto, wartosc_vat and wartosc_brutto,
    // so the net shown is always gross minus VAT as read.
    u.Kolumny = {
        kol(u"rach_data_rachunku"_s, u"Data Rachunku"_s, 80),
        kol(u"rach_numer_rachunku"_s, u"Numer Rachunku"_s, 100),
        kol(u"firma_nazwa"_s, u"Kontrahent"_s, 100),
        kol(u"rach_opis_rachunku"_s, u"Opis Rachunku"_s, 100),
        kol(u"rach_ilosc"_s, u"Ilość"_s, 80, kwota, QString(), false, true),
        kol(u"rach_cena_netto"_s, u"Cena netto "_s, 80, kwota, QString(), true),
        kol(u"wartosc_netto"_s, u"Netto"_s, 80, kwota, wartosci, true, true),
        kol(u"wartosc_vat"_s, u"VAT"_s, 80, kwota, wartosci, true, true),
        kol(u"wartosc_brutto"_s, u"Brutto"_s, 80, kwota, wartosci, true, true),
        kol(u"rach_stawka_vat_nazwa"_s, u"Stawka Vat"_s, 20),
        kol(u"sam_marka"_s, u"Marka"_s, 100, QString(), pojazd),
        kol(u"sam_nr_rejestracyjny"_s, u"Nr. rej."_s, 100, QString(), pojazd),
        kol(u"okres_nazwa"_s, u"Okres"_s, 30),
    };
    return u;
}
