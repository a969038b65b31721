/*
 * Implements the mileage register on top of TKontrolerRejestru. The constructor builds one
 * description (statements, column-to-member mapping, filter comparisons, stamps, the date-range
 * condition, looked-up texts), and that description drives the generic insert, update, list and
 * one-entry reads. After each successful read or write, the row's modification stamp and tag are
 * copied into the entry's Wczytana/Wczytany fields. The next Aktualizuj checks those fields
 * against the database row. Tag writes, odometer reads and the collision check run their own
 * statements through TDsManager, and mapujBlad turns their failures into a TBlad with the
 * register's text.
 */
#include "mileage/UKilometrowkaKontroler.h"

#include "core/USQLHelper.h"

using namespace Qt::StringLiterals;

namespace {

using K = TKilometrowka;
using Filtr = TFiltrKilometrowka;
// Rowne columns compare exactly, and Like columns match the filter text anywhere in the value.
constexpr TPorownanie Rowne = TPorownanie::Rowne;
constexpr TPorownanie Like = TPorownanie::Like;

// The trip's own fields. The trip date comes as a date (trip dates carry no
// time of day), so the grid and its quick filter see "yyyy-MM-dd".
const QString PolaWpisu = QStringLiteral(
    " SELECT km_id,km_firma_id,km_pracownik_id,km_pojazd_id,km_okres_id,"
    "CAST(km_data_wyjazdu AS DATE) AS km_data_wyjazdu,km_trasa_id,km_trasa_skad,km_trasa_dokad,km_trasa_opis,"
    "km_trasa_key,km_cel_wyjazdu_id,km_cel_wyjazdu_opis,km_cel_wyjazdu_key,km_trasa_kilometry,km_trasa_stawka,"
    "km_trasa_wartosc,km_notatka,km_data_utworzenia,km_data_modyfikacji,km_utworzyl,km_modyfikowal,km_znacznik,"
    "km_trasa_licznik_start,km_trasa_licznik_stop");

// One trip with the texts of its purpose, driver, vehicle and period joined.
const QString SelectWpisu = PolaWpisu + QStringLiteral(
    ",COALESCE(cw.celwyjazdu_opis, km.km_cel_wyjazdu_opis) AS celwyjazdu_opis,"
    "prac.prac_imie,prac.prac_nazwisko,sam.sam_marka,sam.sam_model,okr.okres_nazwa,sam.sam_nr_rejestracyjny"
    " FROM kilometrowka km"
    " LEFT JOIN celwyjazdu cw ON cw.celwyjazdu_id = km.km_cel_wyjazdu_id"
    " LEFT JOIN samochod sam ON sam.sam_id = km.km_pojazd_id"
    " LEFT JOIN okres okr ON okr.okres_id = km.km_okres_id"
    " LEFT JOIN pracownik prac ON prac.prac_id = km.km_pracownik_id"
    " WHERE ");

// The list: the same fields, the texts read once per purpose, driver,
// vehicle and period the trips name rather than joined to every trip.
const QString SelectListy = PolaWpisu + QStringLiteral(" FROM kilometrowka km WHERE ");

// Each lookup names the trip's key column, the table, that table's key and the texts fetched for
// the list. The purpose lookup also names km_cel_wyjazdu_opis, the column SelectWpisu's COALESCE
// falls back to. The vehicle table appears twice: once for make and model, once for the
// registration number.
std::vector<fbdb::Query::Lookup> doczytywaneListy()
{
    return {
        {u"km_cel_wyjazdu_id"_s, u"celwyjazdu"_s, u"celwyjazdu_id"_s, {u"celwyjazdu_opis"_s}, u"km_cel_wyjazdu_opis"_s},
        {u"km_pracownik_id"_s, u"pracownik"_s, u"prac_id"_s, {u"prac_imie"_s, u"prac_nazwisko"_s}, {}},
        {u"km_pojazd_id"_s, u"samochod"_s, u"sam_id"_s, {u"sam_marka"_s, u"sam_model"_s}, {}},
        {u"km_okres_id"_s, u"okres"_s, u"okres_id"_s, {u"okres_nazwa"_s}, {}},
        {u"km_pojazd_id"_s, u"samochod"_s, u"sam_id"_s, {u"sam_nr_rejestracyjny"_s}, {}},
    };
}

TOpisRejestru<K, Filtr> opisKilometrowki()
{
    TOpisRejestru<K, Filtr> o;
    o.Tabela = TKilometrowkaKontroler::Tabela;
    o.Klucz = u"km_id"_s;
    o.Id = &K::Id;
    o.FiltrId = &Filtr::Id;
    // Each entry ties a table column to the record member it is read into and to the filter text
    // it is compared with, using the comparison given last.
    o.Kolumny = {
        {u"km_firma_id"_s, &K::FirmaId, &Filtr::FirmaId, Rowne},
        {u"km_pracownik_id"_s, &K::PracownikId, &Filtr::PracownikId, Rowne},
        {u"km_pojazd_id"_s, &K::PojazdId, &Filtr::PojazdId, Rowne},
        {u"km_okres_id"_s, &K::OkresId, &Filtr::OkresId, Rowne},
        {u"km_data_wyjazdu"_s, &K::DataWyjazdu, &Filtr::DataWyjazdu, Rowne},
        {u"km_trasa_id"_s, &K::TrasaId, &Filtr::TrasaId, Rowne},
        {u"km_trasa_skad"_s, &K::TrasaSkad, &Filtr::TrasaSkad, Like},
        {u"km_trasa_dokad"_s, &K::TrasaDokad, &Filtr::TrasaDokad, Like},
        {u"km_trasa_opis"_s, &K::TrasaOpis, &Filtr::TrasaOpis, Like},
        {u"km_trasa_key"_s, &K::TrasaKey, &Filtr::TrasaKey, Rowne},
        {u"km_cel_wyjazdu_id"_s, &K::CelWyjazduId, &Filtr::CelWyjazduId, Rowne},
        {u"km_cel_wyjazdu_opis"_s, &K::CelWyjazduOpis, &Filtr::CelWyjazduOpis, Like},
        {u"km_cel_wyjazdu_key"_s, &K::CelWyjazduKey, &Filtr::CelWyjazduKey, Like},
        {u"km_trasa_kilometry"_s, &K::TrasaKilometry, &Filtr::TrasaKilometry, Like},
        {u"km_trasa_stawka"_s, &K::TrasaStawka, &Filtr::TrasaStawka, Like},
        {u"km_trasa_wartosc"_s, &K::TrasaWartosc, &Filtr::TrasaWartosc, Like},
        {u"km_notatka"_s, &K::Notatka, &Filtr::Notatka, Like},
        {u"km_data_utworzenia"_s, &K::DataUtworzenia, &Filtr::DataUtworzenia, Like},
        {u"km_data_modyfikacji"_s, &K::DataModyfikacji, &Filtr::DataModyfikacji, Like},
        {u"km_utworzyl"_s, &K::Utworzyl, &Filtr::Utworzyl, Like},
        {u"km_modyfikowal"_s, &K::Modyfikowal, &Filtr::Modyfikowal, Like},
        {u"km_znacznik"_s, &K::Znacznik, &Filtr::Znacznik, Rowne},
        {u"km_trasa_licznik_start"_s, &K::TrasaLicznikStart, &Filtr::TrasaLicznikStart, Like},
        {u"km_trasa_licznik_stop"_s, &K::TrasaLicznikStop, &Filtr::TrasaLicznikStop, Like},
    };
    o.FirmaId = &K::FirmaId;
    o.FiltrFirmaId = &Filtr::FirmaId;
    o.Stemple.DataUtworzenia = &K::DataUtworzenia;
    o.Stemple.Utworzyl = &K::Utworzyl;
    o.Stemple.DataModyfikacji = &K::DataModyfikacji;
    o.Stemple.Zmodyfikowal = &K::Modyfikowal;
    // Whole days from the first to the last, whatever time of day the
    // filter's dates or a stored trip date carry.
    o.WarunkiDodatkowe = [](const Filtr &f, TWarunkiListy &w) {
        // An empty result means no range applies, so no parameters are bound. For a range from day
        // D to day E, rows match from D 00:00 up to but excluding (E+1) 00:00, so a trip stored at
        // 18:30 on E still counts.
        const QString zakres = TSQLHelper::ParamDateTimes(
            f.DataWyjazduOd, f.DataWyjazduDo, u" AND km_data_wyjazdu >= :data_od AND km_data_wyjazdu < :data_po"_s);
        if (zakres.isEmpty())
            return;
        w.Dodaj(zakres);
        w.Parametr(u"data_od"_s, QDateTime(f.DataWyjazduOd.date(), QTime(0, 0)));
        w.Parametr(u"data_po"_s, QDateTime(f.DataWyjazduDo.date().addDays(1), QTime(0, 0)));
    };
    // Single-entry reads use the joined statement; lists use the plain one plus the lookups.
    o.SelectBaza = SelectWpisu;
    o.SelectListyBaza = SelectListy;
    o.Doczytywane = doczytywaneListy();
    return o;
}

// The row as it now stands in the database becomes the one the entry was read as.
void zapamietajWczytany(TKilometrowka &k)
{
    k.WczytanaDataModyfikacji = k.DataModyfikacji;
    k.WczytanyZnacznik = k.Znacznik;
}

} // namespace

TKilometrowkaKontroler::TKilometrowkaKontroler() : TKontrolerRejestru(opisKilometrowki()) {}

// Only a positive key counts as success. The new row's stamp and tag then become the reference for
// the entry's next update.
int TKilometrowkaKontroler::Dodaj(TDataManager *ABaza, TKilometrowka *AKilometrowka)
{
    const int id = TKontrolerRejestru::Dodaj(ABaza, AKilometrowka);
    if (id > 0)
        zapamietajWczytany(*AKilometrowka);
    return id;
}

bool TKilometrowkaKontroler::Aktualizuj(TDataManager *ABaza, TKilometrowka *AKilometrowka)
{
    // The read stamp and tag go in as extra conditions on the row, so the update matches nothing
    // once another station has changed either one. A null entry returns false before anything is
    // dereferenced.
    if (!AKilometrowka || !AktualizujWczytany(ABaza, AKilometrowka,
                                              {u"km_data_modyfikacji"_s, AKilometrowka->WczytanaDataModyfikacji,
                                               u"km_znacznik"_s, AKilometrowka->WczytanyZnacznik},
                                              BladZmienionyRekord))
        return false;
    // The stamp the caller wrote and the unchanged tag become the new reference, so a second save
    // from the same open entry passes the check again.
    zapamietajWczytany(*AKilometrowka);
    return true;
}

// The tag is part of Aktualizuj's check, so an entry read before this tag change can no longer be
// saved until it is read again.
bool TKilometrowkaKontroler::AktualizujZnacznik(TDataManager *ABaza, int AZnacznik, int AId)
{
    // With no connection, this answers false instead of raising.
    if (!ABaza || !ABaza->Polaczenie().isOpen())
        return false;
    TDsManager ds(ABaza->Polaczenie());
    return mapujBlad(OpisRejestru().BladAktualizuj, [&] {
        ds.ZapytanieSQL(u"UPDATE kilometrowka SET km_znacznik = :km_znacznik WHERE km_id = :km_id"_s);
        ds.Parametry().setInt(u"km_znacznik", AZnacznik);
        ds.Parametry().setInt(u"km_id", AId);
        ds.ExecSql();
        // Zero affected rows means the key no longer exists. This is raised as an error rather
        // than returned as false.
        if (ds.Parametry().affectedRows() == 0)
            throw TBlad(TKontroler::BladBrakRekordu);
        return true;
    });
}

int TKilometrowkaKontroler::AktualizujZnaczniki(TDataManager *ABaza, int AZnacznik, const QList<int> &AIds)
{
    int oznaczone = 0;
    // An exception leaves the loop, so entries before it stay tagged and later ones are untouched.
    // A false answer, as with no connection, is simply not counted.
    for (int id : AIds)
        if (AktualizujZnacznik(ABaza, AZnacznik, id))
            ++oznaczone;
    return oznaczone;
}

bool TKilometrowkaKontroler::PobierzListe(TDataManager *ABaza, const TFiltrKilometrowka *AFiltr,
                                          QList<TKilometrowka> *AListaObiektow)
{
    // The list's own order, unless the grid that shows it has the user's.
    Kwerenda().setDefaultOrder(Porzadek);
    if (!TKontrolerRejestru::PobierzListe(ABaza, AFiltr))
        return false;
    const fbdb::Dataset &d = Kwerenda().data();
    if (AListaObiektow) {
        AListaObiektow->clear();
        AListaObiektow->reserve(d.recordCount());
        // Column positions are resolved once by name, not looked up again for each row.
        const Kolumny k = indeksy(d);
        for (int r = 0; r < d.recordCount(); ++r) {
            TKilometrowka obiekt;
            Wypelnij(d, r, k, obiekt);
            // Every listed entry carries the stamp and tag it was read with, so it can be passed
            // straight to Aktualizuj.
            zapamietajWczytany(obiekt);
            AListaObiektow->append(std::move(obiekt));
        }
    }
    return true;
}

bool TKilometrowkaKontroler::PobierzWybrany(TDataManager *ABaza, const TFiltrKilometrowka *AFiltr,
                                            const QString &AWarunek, TKilometrowka *AKilometrowka)
{
    if (!TKontrolerRejestru::PobierzWybrany(ABaza, AFiltr, AWarunek, AKilometrowka))
        return false;
    // Reached only on success, so a failed read leaves the entry's reference untouched.
    zapamietajWczytany(*AKilometrowka);
    return true;
}

namespace {

// One odometer reading: the first column of the statement's single row,
// exact; a NULL (no entry) or no row is 0. Any failure is raised.
Money odczytLicznika(TDataManager *ABaza, const QString &sql, int ASamId, std::optional<int> AOkresId)
{
    // Unlike the writes, a missing connection raises here, so it can never pass for a reading of
    // 0.
    if (!ABaza || !ABaza->Polaczenie().isOpen())
        throw TBlad(TKontroler::BladPobierania);
    TDsManager ds(ABaza->Polaczenie());
    return TKilometrowkaKontroler::mapujBlad(TKontroler::BladPobierania, [&] {
        ds.ZapytanieSQL(sql);
        ds.Parametry().setInt(u"km_pojazd_id", ASamId);
        // Only the per-period statements name :km_okres_id; the all-periods statement gets no such
        // parameter.
        if (AOkresId)
            ds.Parametry().setInt(u"km_okres_id", *AOkresId);
        ds.Open();
        const fbdb::Dataset &d = ds.Kwerenda().data();
        // MAX or MIN over no matching trips yields one row holding NULL, which reads as 0. A row
        // count other than one also gives 0.
        return d.recordCount() == 1 && !d.isNull(0, 0) ? d.asMoney(0, 0) : Money();
    });
}

} // namespace

Money TKilometrowkaKontroler::PobierzMaxLicznika(TDataManager *ABaza, int ASamId)
{
    return odczytLicznika(ABaza,
                          u"SELECT MAX(km_trasa_licznik_stop) AS max_licznika FROM kilometrowka"
                          " WHERE km_pojazd_id = :km_pojazd_id"_s,
                          ASamId, std::nullopt);
}

Money TKilometrowkaKontroler::PobierzMaxLicznika(TDataManager *ABaza, int ASamId, int AOkresId)
{
    return odczytLicznika(ABaza,
                          u"SELECT MAX(km_trasa_licznik_stop) AS max_licznika FROM kilometrowka"
                          " WHERE km_pojazd_id = :km_pojazd_id AND km_okres_id = :km_okres_id"_s,
                          ASamId, AOkresId);
}

Money TKilometrowkaKontroler::PobierzMinLicznika(TDataManager *ABaza, int ASamId, int AOkresId)
{
    return odczytLicznika(ABaza,
                          u"SELECT MIN(km_trasa_licznik_start) AS min_licznika FROM kilometrowka"
                          " WHERE km_pojazd_id = :km_pojazd_id AND km_okres_id = :km_okres_id"_s,
                          ASamId, AOkresId);
}

Money TKilometrowkaKontroler::PobierzLicznikStartowy(TDataManager *ABaza, int ASamId)
{
    if (!ABaza || !ABaza->Polaczenie().isOpen())
        throw TBlad(TKontroler::BladPobierania);
    if (ASamId <= 0)
        return Money();
    TDsManager ds(ABaza->Polaczenie());
    return TKilometrowkaKontroler::mapujBlad(TKontroler::BladPobierania, [&] {
        // One row holds both values: the subquery's highest stop reading of the vehicle's trips,
        // and the vehicle's own initial odometer.
        ds.ZapytanieSQL(u"SELECT (SELECT MAX(km_trasa_licznik_stop) FROM kilometrowka WHERE km_pojazd_id = sam_id),"
                        " sam_licznik_start FROM samochod WHERE sam_id = :km_pojazd_id"_s);
        ds.Parametry().setInt(u"km_pojazd_id", ASamId);
        ds.Open();
        const fbdb::Dataset &d = ds.Kwerenda().data();
        if (d.recordCount() != 1)
            return Money();
        const Money max = d.isNull(0, 0) ? Money() : d.asMoney(0, 0);
        // A maximum of 0 counts as no trips. With no trips and an initial odometer of 45000, the
        // result is 45000; with trips ending at most at 52310, it is 52310.
        return max.isZero() ? Money::fromInt(d.asInt64(0, 1)) : max;
    });
}

std::optional<TKolizjaLicznika> TKilometrowkaKontroler::PobierzKolizjeLicznika(TDataManager *ABaza, int AId,
                                                                                 int ASamId, const QDate &AData,
                                                                                 Money AStart, Money AStop)
{
    if (!ABaza || !ABaza->Polaczenie().isOpen())
        throw TBlad(TKontroler::BladPobierania);
    // Both reads go through the vehicle's index; the first trip by date,
    // start and key is named.
    const QString wybor = u"SELECT FIRST 1 km_id, km_data_wyjazdu, km_trasa_licznik_start, km_trasa_licznik_stop"
                          " FROM kilometrowka WHERE km_pojazd_id = :km_pojazd_id AND km_id <> :km_id AND "_s;
    const QString porzadek = u" ORDER BY km_data_wyjazdu, km_trasa_licznik_start, km_id"_s;
    // Example of overlap: a stored 100→150 against a new 150→200 gives 100 < 200 but not 150 >
    // 150, so touching ends pass. Example of running backwards: a stored 300→350 dated earlier
    // against this 100→150 fails the overlap test (300 < 150 is false) but meets the first
    // backwards arm, since 350 > 100.
    const std::pair<TKolizjaLicznika::Rodzaj, QString> warunki[] = {
        // Shares more than an end: each starts before the other stops.
        {TKolizjaLicznika::Nakladanie,
         u"km_trasa_licznik_start < :licznik_stop AND km_trasa_licznik_stop > :licznik_start"_s},
        // An earlier trip ends past this one's start, or a later one starts before this one's stop.
        {TKolizjaLicznika::Cofanie, u"((km_data_wyjazdu < :dzien AND km_trasa_licznik_stop > :licznik_start)"
                                    " OR (km_data_wyjazdu >= :nastepny AND km_trasa_licznik_start < :licznik_stop))"_s},
    };
    return TKilometrowkaKontroler::mapujBlad(TKontroler::BladPobierania, [&]() -> std::optional<TKolizjaLicznika> {
        // Overlap is tried first, so a trip that both overlaps and runs backwards is reported as
        // Nakladanie.
        for (const auto &[rodzaj, warunek] : warunki) {
            // Each statement gets its own dataset and parameters, because only the backwards
            // statement names :dzien and :nastepny.
            TDsManager ds(ABaza->Polaczenie());
            ds.ZapytanieSQL(wybor + warunek + porzadek);
            ds.Parametry().setInt(u"km_pojazd_id", ASamId);
            ds.Parametry().setInt(u"km_id", AId);
            ds.Parametry().setMoney(u"licznik_start", AStart);
            ds.Parametry().setMoney(u"licznik_stop", AStop);
            if (rodzaj == TKolizjaLicznika::Cofanie) {
                // Whole days, whatever time of day a stored trip date carries.
                ds.Parametry().setDateTime(u"dzien", QDateTime(AData, QTime(0, 0)));
                // A stored trip dated AData at any hour is neither below :dzien nor at or past
                // :nastepny, so neither date arm can flag it.
                ds.Parametry().setDateTime(u"nastepny", QDateTime(AData.addDays(1), QTime(0, 0)));
            }
            ds.Open();
            const fbdb::Dataset &d = ds.Kwerenda().data();
            if (d.recordCount() > 0)
                return TKolizjaLicznika{rodzaj, d.asInt(0, 0), d.asDateTime(0, 1).date(), d.asMoney(0, 2),
                                        d.asMoney(0, 3)};
        }
        return std::nullopt;
    });
}

TUkladGrida TKilometrowkaKontroler::UstawGrida()
{
    using Kol = TKolumnaGrida;
    const Qt::Alignment prawo = Qt::AlignRight | Qt::AlignVCenter;
    // Field, title, width, display format, header group.
    auto kol = [](const QString &pole, const QString &tytul, int szerokosc, const QString &format = QString(),
                  const QString &grupa = QString()) {
        Kol k = Kol::Nowa(pole, tytul, szerokosc, format);
        k.Grupa = grupa;
        return k;
    };
    // Group titles shared by adjacent columns, which places them under one header.
    const QString osoba = u"Osoba kierująca"_s, pojazd = u"Pojazd"_s, licznik = u"Licznik"_s,
                  podsumowanie = u"Podsumowanie"_s;

    TUkladGrida u;
    u.NumerWiersza = true;
    Kol znacznik = kol(u"km_znacznik"_s, u"Z"_s, 30);
    znacznik.ListaObrazkow = Kol::Obrazki::Liczby;
    // The route column shows only km_trasa_skad, the field that holds the whole "skąd - dokąd"
    // text.
    Kol trasa = kol(u"km_trasa_skad"_s, u"Skąd - dokąd"_s, 80, QString(), u"Trasa"_s);
    trasa.WyrownanieTytulu = Qt::AlignHCenter | Qt::AlignVCenter;
    Kol start = kol(u"km_trasa_licznik_start"_s, u"Początek"_s, 80, u",0"_s, licznik);
    start.Wyrownanie = prawo;
    Kol stop = kol(u"km_trasa_licznik_stop"_s, u"Koniec"_s, 80, u",0"_s, licznik);
    stop.Wyrownanie = prawo;
    Kol kilometry = kol(u"km_trasa_kilometry"_s, u"Ilość KM"_s, 80, u",0"_s, podsumowanie);
    // Kilometres and value get footer sums, and the kilometre sum uses an integer format.
    kilometry.SumaStopki = true;
    kilometry.FormatSumy = u"%d"_s;
    Kol wartosc = kol(u"km_trasa_wartosc"_s, u"Wartosc"_s, 80, u",0.00"_s, podsumowanie);
    wartosc.PodpowiedzTytulu = u"(Ilość KM X Stawka)"_s;
    wartosc.SumaStopki = true;
    wartosc.FormatSumy = u"%12f"_s;
    u.Kolumny = {
        znacznik,
        kol(u"km_data_wyjazdu"_s, u"Data"_s, 100),
        kol(u"prac_imie"_s, u"Imię"_s, 100, QString(), osoba),
        kol(u"prac_nazwisko"_s, u"Nazwisko"_s, 100, QString(), osoba),
        kol(u"sam_marka"_s, u"Marka"_s, 100, QString(), pojazd),
        kol(u"sam_nr_rejestracyjny"_s, u"Nr rej."_s, 80, QString(), pojazd),
        kol(u"celwyjazdu_opis"_s, u"Cel wyjazdu"_s, 80),
        trasa,
        start,
        stop,
        kilometry,
        kol(u"km_trasa_stawka"_s, u"Stawka/ km"_s, 80, u"0.0000"_s, podsumowanie),
        wartosc,
        kol(u"okres_nazwa"_s, u"Okres"_s, 80),
    };
    return u;
}
