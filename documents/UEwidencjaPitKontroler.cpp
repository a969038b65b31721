/*
 * Keeps the PIT vehicle expense register (table ewidencjapit) and computes its monthly figures.
 * The stored procedure p_suma_ewidencji_pit returns the mileage limit, expense and included sums
 * for a year, month, vehicle and option. Two methods combine several such calls into one record or
 * into a month-by-month list. The list goes into TDataSetEwidencjaPit, which serves the report's
 * fields by index, and UstawGrida lays out the matching grid. Filter texts are parsed into whole
 * numbers first, and database errors are rethrown under the register's editing message.
 */
#include "documents/UEwidencjaPitKontroler.h"

#include "core/UOkresKontroler.h"
#include "mileage/UKilometrowkaKontroler.h"
#include "mileage/USamochodKontroler.h"

using namespace Qt::StringLiterals;

namespace {

using E = TEwidencjaPit;
using Filtr = TFiltrEwidencjaPit;
constexpr TPorownanie Rowne = TPorownanie::Rowne;
constexpr TPorownanie Like = TPorownanie::Like;

// The register's columns with the vehicle's and the period's texts.
const QString SelectListy = QStringLiteral(
    " SELECT ewid_id,ewid_firma_id,ewid_pojazd_id,ewid_okr_id,ewid_limit_za_okr,ewid_limit_za_okr_poprz,"
    "ewid_limit_biez_rok,ewid_rach_za_okr,ewid_rach_okr_poprz,ewid_rach_biez_rok,ewid_wyd_ujete_okr_poprz,"
    "ewid_wyd_ujete_biez_rok,ewid_wyd_do_ujecia,ewid_wyd_ujeto,ewid_status,ewid_utworzyl,ewid_modyfilowal,"
    "ewid_data_utworzenia,ewid_data_modyfikacji,ewid_znacznik,ewid_opis,ewid_zapas1,ewid_zapas2,ewid_nazwa,"
    "okr.okres_nazwa,sam.sam_nr_rejestracyjny,(sam.sam_marka || ' ' || sam.sam_model) AS sam_nazwa"
    " FROM ewidencjapit ew"
    " LEFT JOIN samochod sam ON sam.sam_id = ew.ewid_pojazd_id"
    " LEFT JOIN okres okr ON okr.okres_id = ew.ewid_okr_id"
    " WHERE ");

// Option 0's sums are stored as the period's figures, option 1's as the year's and option 2's as
// the earlier periods'; each call must yield one row of three sums.
const QString SqlProcedury = QStringLiteral(
    "SELECT kilometrowka_suma, rachunki_suma, ewidencja_suma"
    " FROM p_suma_ewidencji_pit(:rok, :miesiac, :pojazdid, :opcja)");

TOpisRejestru<E, Filtr> opisEwidencji()
{
    TOpisRejestru<E, Filtr> o;
    o.Tabela = TEwidencjaPitKontroler::Tabela;
    o.Klucz = u"ewid_id"_s;
    o.Id = &E::Id;
    o.FiltrId = &Filtr::Id;
    // The three keys are compared with "=", every other column with LIKE.
    o.Kolumny = {
        {u"ewid_firma_id"_s, &E::FirmaId, &Filtr::FirmaId, Rowne},
        {u"ewid_pojazd_id"_s, &E::PojazdId, &Filtr::PojazdId, Rowne},
        {u"ewid_okr_id"_s, &E::OkrId, &Filtr::OkrId, Rowne},
        {u"ewid_limit_za_okr"_s, &E::LimitZaOkr, &Filtr::LimitZaOkr, Like},
        {u"ewid_limit_za_okr_poprz"_s, &E::LimitZaOkrPoprz, &Filtr::LimitZaOkrPoprz, Like},
        {u"ewid_limit_biez_rok"_s, &E::LimitBiezRok, &Filtr::LimitBiezRok, Like},
        {u"ewid_rach_za_okr"_s, &E::RachZaOkr, &Filtr::RachZaOkr, Like},
        {u"ewid_rach_okr_poprz"_s, &E::RachOkrPoprz, &Filtr::RachOkrPoprz, Like},
        {u"ewid_rach_biez_rok"_s, &E::RachBiezRok, &Filtr::RachBiezRok, Like},
        {u"ewid_wyd_ujete_okr_poprz"_s, &E::WydUjeteOkrPoprz, &Filtr::WydUjeteOkrPoprz, Like},
        {u"ewid_wyd_ujete_biez_rok"_s, &E::WydUjeteBiezRok, &Filtr::WydUjeteBiezRok, Like},
        {u"ewid_wyd_do_ujecia"_s, &E::WydDoUjecia, &Filtr::WydDoUjecia, Like},
        {u"ewid_wyd_ujeto"_s, &E::WydUjeto, &Filtr::WydUjeto, Like},
        {u"ewid_status"_s, &E::Status, &Filtr::Status, Like},
        {u"ewid_utworzyl"_s, &E::Utworzyl, &Filtr::Utworzyl, Like},
        {u"ewid_modyfilowal"_s, &E::Modyfilowal, &Filtr::Modyfilowal, Like},
        {u"ewid_data_utworzenia"_s, &E::DataUtworzenia, &Filtr::DataUtworzenia, Like},
        {u"ewid_data_modyfikacji"_s, &E::DataModyfikacji, &Filtr::DataModyfikacji, Like},
        {u"ewid_znacznik"_s, &E::Znacznik, &Filtr::Znacznik, Like},
        {u"ewid_opis"_s, &E::Opis, &Filtr::Opis, Like},
        {u"ewid_zapas1"_s, &E::Zapas1, &Filtr::Zapas1, Like},
        {u"ewid_zapas2"_s, &E::Zapas2, &Filtr::Zapas2, Like},
        {u"ewid_nazwa"_s, &E::Nazwa, &Filtr::Nazwa, Like},
    };
    o.KomunikatBledu = u" "_s;
    o.UstawBledy(TKontroler::BladEdycjiDanych);
    // Rok is not a register column: a non-empty year adds a condition on the joined period's
    // okres_rok, bound as a parameter, so it relies on SelectListy's okr alias.
    o.WarunkiDodatkowe = [](const Filtr &f, TWarunkiListy &w) {
        if (f.Rok.isEmpty())
            return;
        w.Dodaj(u" AND okr.okres_rok = :okres_rok"_s);
        w.Parametr(u"okres_rok"_s, f.Rok);
    };
    o.Tekst = [](const TEwidencjaPit &e) { return e.Nazwa; };
    o.SelectBaza = SelectListy;
    return o;
}

// The whole number a filter text holds; anything else raises BladLiczby.
int liczba(const QString &ATekst)
{
    bool ok = false;
    // The text is trimmed first, so " 7 " parses; empty, "7.5" or "abc" throw BladLiczby naming
    // the text.
    const int n = ATekst.trimmed().toInt(&ok);
    if (!ok)
        throw TBlad(TEwidencjaPitKontroler::BladLiczby.arg(ATekst));
    return n;
}

void sprawdzPolaczenie(TDataManager *ABaza)
{
    if (!ABaza->Polaczenie().isOpen())
        throw TBlad(TEwidencjaPitKontroler::BladBrakPolaczenia);
}

// Runs `f`; an error that came from the database becomes the register's text.
template<class Fn>
auto zTekstem(Fn &&f) -> decltype(f())
{
    try {
        return f();
    } catch (const fbdb::DatabaseError &e) {
        // A database error keeps its message and code under BladEdycjiDanych; a TBlad with code 0
        // passes unchanged, while one with a code is rewrapped the same way.
        throw TBlad(TKontroler::BladEdycjiDanych, e.message(), e.code());
    } catch (const TBlad &e) {
        if (e.Kod() == 0)
            throw;
        throw TBlad(TKontroler::BladEdycjiDanych, e.Przyczyna(), e.Kod());
    }
}

// The smaller of the year-to-date limit and expenses.
Money mniejsza(Money ALimit, Money ARachunki)
{
    // Equal values give the expenses; e.g. limit 1000 and expenses 1200 give 1000.
    return ALimit >= ARachunki ? ARachunki : ALimit;
}

qint64 calkowita(Money m)
{
    // Rounds half to even to whole units, then divides the raw value by Money::One; e.g. 12345.50
    // gives 12346, and 12344.50 gives 12344.
    return m.round(0, Money::Rounding::HalfEven).raw() / Money::One;
}

} // namespace

const QStringList &TDataSetEwidencjaPit::NazwyPol()
{
    // lp and the meter readings are not register columns; value() computes them for each row.
    static const QStringList nazwy = {
        u"ewid_id"_s, u"lp"_s, u"okres_nazwa"_s, u"sam_nazwa"_s, u"sam_nr_rejestracyjny"_s,
        u"ewid_limit_za_okr"_s, u"ewid_rach_za_okr"_s, u"ewid_limit_biez_rok"_s, u"ewid_rach_biez_rok"_s,
        u"ewid_rach_okr_poprz"_s, u"ewid_limit_za_okr_poprz"_s, u"ewid_wyd_ujete_okr_poprz"_s,
        u"ewid_wyd_do_ujecia"_s, u"ewid_licznik_start"_s, u"ewid_licznik_stop"_s, u"okres_id"_s, u"sam_id"_s,
    };
    return nazwy;
}

QVariant TDataSetEwidencjaPit::value(int row, int field) const
{
    const TEwidencjaPit &w = m_wiersze.at(row);
    const bool maOkres = w.OkrId != 0;
    auto kwota = [](Money m) { return QVariant::fromValue(m); };
    switch (Pole(field)) {
    // EwidId falls through to Lp: both give the row's number counted from 1, not the stored key.
    case EwidId:
    case Lp: return QVariant::fromValue<qint64>(row + 1);
    // A row without a period (OkrId 0) leaves the period name and the meter readings null; the
    // period's name is kept in Opis.
    case OkresNazwa: return maOkres ? QVariant(w.Opis) : QVariant();
    // Make and model are joined by a space, as sam_nazwa is in SelectListy.
    case SamNazwa: return w.Pojazd.Marka + u' ' + w.Pojazd.Model;
    case SamNrRejestracyjny: return w.Pojazd.NrRejestracyjny;
    case LimitZaOkr: return kwota(w.LimitZaOkr);
    case RachZaOkr: return kwota(w.RachZaOkr);
    case LimitBiezRok: return kwota(w.LimitBiezRok);
    case RachBiezRok: return kwota(w.RachBiezRok);
    case RachOkrPoprz: return kwota(w.RachOkrPoprz);
    case LimitZaOkrPoprz: return kwota(w.LimitZaOkrPoprz);
    case WydUjeteOkrPoprz: return kwota(w.WydUjeteOkrPoprz);
    case WydDoUjecia: return kwota(w.WydDoUjecia);
    case LicznikStart: return maOkres ? QVariant::fromValue(calkowita(w.LicznikStart)) : QVariant();
    case LicznikStop: return maOkres ? QVariant::fromValue(calkowita(w.LicznikStop)) : QVariant();
    case OkresId: return QVariant::fromValue<qint64>(w.OkrId);
    case SamId: return QVariant::fromValue<qint64>(w.Pojazd.Id);
    case LiczbaPol: break;
    }
    return QVariant();
}

TEwidencjaPitKontroler::TEwidencjaPitKontroler() : TKontrolerRejestru(opisEwidencji()) {}

bool TEwidencjaPitKontroler::PrzepiszObiekt(const TEwidencjaPit *AObiektZrodlowy, TEwidencjaPit *AObiektDocelowy) const
{
    if (!AObiektZrodlowy || !AObiektDocelowy)
        return false;
    // Takes the source's values but keeps the target's vehicle, period and meter readings, so
    // those loaded fields survive the copy.
    TEwidencjaPit kopia = *AObiektZrodlowy;
    kopia.Pojazd = std::move(AObiektDocelowy->Pojazd);
    kopia.Okres = std::move(AObiektDocelowy->Okres);
    kopia.LicznikStart = AObiektDocelowy->LicznikStart;
    kopia.LicznikStop = AObiektDocelowy->LicznikStop;
    *AObiektDocelowy = std::move(kopia);
    return true;
}

bool TEwidencjaPitKontroler::ObliczEwidencjeZaOkres(TDataManager *ABaza, const TFiltrEwidencjaPitRaport *AFiltr,
                                                    TEwidencjaPitRaport *AWynik)
{
    if (!ABaza || !AFiltr || !AWynik)
        return false;
    // All four texts are parsed before the connection is checked, so a bad number raises
    // BladLiczby even without a connection.
    const int rok = liczba(AFiltr->Rok);
    const int miesiac = liczba(AFiltr->Miesiac);
    const int pojazd = liczba(AFiltr->PojazdId);
    const int opcja = liczba(AFiltr->Opcja);
    sprawdzPolaczenie(ABaza);
    TDsManager ds(ABaza->Polaczenie());
    ds.KomunikatBledu = OpisRejestru().KomunikatBledu;
    zTekstem([&] {
        ds.ZapytanieSQL(SqlProcedury);
        fbdb::Statement &p = ds.Parametry();
        p.setInt(u"rok", rok);
        p.setInt(u"miesiac", miesiac);
        p.setInt(u"pojazdid", pojazd);
        p.setInt(u"opcja", opcja);
        ds.Open();
    });
    const fbdb::Dataset &d = ds.Kwerenda().data();
    // Anything but a single row of three non-null sums raises BladSum naming the call's arguments
    // and the row count; e.g. a call that returns nothing reports "0 wierszy".
    if (d.recordCount() != 1 || d.isNull(0, 0) || d.isNull(0, 1) || d.isNull(0, 2))
        throw TBlad(BladSum, u"P_SUMA_EWIDENCJI_PIT(%1, %2, %3, %4): %5 wierszy"_s.arg(rok).arg(miesiac).arg(pojazd)
                                 .arg(opcja).arg(d.recordCount()));
    AWynik->KilometrowkaSuma = d.asMoney(0, 0);
    AWynik->RachunkiSuma = d.asMoney(0, 1);
    AWynik->EwidencjaSuma = d.asMoney(0, 2);
    return true;
}

bool TEwidencjaPitKontroler::EwidencjaPitRaport(TDataManager *ABaza, TFiltrEwidencjaPitRaport *AFiltr,
                                                TEwidencjaPit *AEwidencjaPit)
{
    if (!ABaza || !AFiltr || !AEwidencjaPit)
        return false;
    const int miesiac = liczba(AFiltr->Miesiac);
    if (miesiac < 1 || miesiac > 12)
        throw TBlad(BladMiesiaca);
    TEwidencjaPitRaport wynik;
    // Opcja in the caller's filter is overwritten for each call and stays "2" afterwards.
    AFiltr->Opcja = u"0"_s;
    ObliczEwidencjeZaOkres(ABaza, AFiltr, &wynik);
    TEwidencjaPit &e = *AEwidencjaPit;
    e.RachZaOkr = wynik.RachunkiSuma;
    e.LimitZaOkr = wynik.KilometrowkaSuma;
    e.WydUjeto = wynik.EwidencjaSuma;

    AFiltr->Opcja = u"1"_s;
    ObliczEwidencjeZaOkres(ABaza, AFiltr, &wynik);
    e.RachBiezRok = wynik.RachunkiSuma;
    e.LimitBiezRok = wynik.KilometrowkaSuma;
    e.WydUjeteBiezRok = wynik.EwidencjaSuma;

    AFiltr->Opcja = u"2"_s;
    ObliczEwidencjeZaOkres(ABaza, AFiltr, &wynik);
    e.RachOkrPoprz = wynik.RachunkiSuma;
    e.LimitZaOkrPoprz = wynik.KilometrowkaSuma;
    e.WydUjeteOkrPoprz = wynik.EwidencjaSuma;

    // What this period may include is the smaller of the year's limit and expenses, less what
    // earlier periods included; e.g. limit 5000, expenses 4200 and earlier 3000 give 1200.
    // WydUjeto, set from option 0 above, is replaced by this value.
    const Money x = mniejsza(e.LimitBiezRok, e.RachBiezRok) - e.WydUjeteOkrPoprz;
    e.WydDoUjecia = x;
    e.WydUjeto = x;
    return true;
}

bool TEwidencjaPitKontroler::EwidencjaPitRaportDataSet(TDataManager *ABaza, TFiltrEwidencjaPitRaport *AFiltr)
{
    if (!ABaza || !AFiltr)
        return false;
    // n is the last month: the list gets months 1 to n; n below 1 gives an empty list, and n above
    // 12 throws.
    const int n = liczba(AFiltr->Miesiac);
    const int rok = liczba(AFiltr->Rok);
    const int pojazdId = liczba(AFiltr->PojazdId);
    const int firmaId = liczba(AFiltr->FirmaId);
    if (n > 12)
        throw TBlad(BladMiesiaca);
    sprawdzPolaczenie(ABaza);

    QList<TEwidencjaPit> wiersze;
    zTekstem([&] {
        // The vehicle is the same every month; a key that names none leaves it empty.
        TSamochod pojazd;
        TFiltrSamochod filtrPojazdu;
        filtrPojazdu.Id = QString::number(pojazdId);
        TSamochodKontroler().PobierzWybrany(ABaza, &filtrPojazdu, QString(), &pojazd);

        TOkresKontroler okresy;
        TKilometrowkaKontroler kilometrowka;
        TEwidencjaPitRaport wynik;
        Money ujete; // the running sum of what the months before included
        for (int m = 1; m <= n; ++m) {
            TEwidencjaPit w;
            w.FirmaId = firmaId;
            w.PojazdId = pojazdId;
            w.Pojazd = pojazd;
            // ObliczEwidencjeZaOkres reads the month from the filter, so the month is set for each
            // turn; afterwards it is set back to n.
            AFiltr->Miesiac = QString::number(m);

            // The month's own period, when the firm has exactly one for it.
            TFiltrOkres filtrOkresu;
            filtrOkresu.Rok = QString::number(rok);
            filtrOkresu.Miesiac = QString::number(m);
            filtrOkresu.FirmaId = QString::number(firmaId);
            TOkres okres;
            // Only a found period with a nonzero key sets the period, its name and the vehicle's
            // lowest and highest meter readings in it; otherwise these stay empty and value()
            // shows them as null.
            if (okresy.PobierzWybrany(ABaza, &filtrOkresu, QString(), &okres) && okres.Id != 0) {
                w.OkrId = okres.Id;
                w.Opis = okres.Nazwa;
                w.LicznikStart = kilometrowka.PobierzMinLicznika(ABaza, pojazdId, okres.Id);
                w.LicznikStop = kilometrowka.PobierzMaxLicznika(ABaza, pojazdId, okres.Id);
            }

            // Only options 0 and 2 are asked for; the year's figures are built as their sums
            // rather than taken from option 1.
            AFiltr->Opcja = u"0"_s;
            ObliczEwidencjeZaOkres(ABaza, AFiltr, &wynik);
            w.RachZaOkr = wynik.RachunkiSuma;
            w.LimitZaOkr = wynik.KilometrowkaSuma;
            AFiltr->Opcja = u"2"_s;
            ObliczEwidencjeZaOkres(ABaza, AFiltr, &wynik);
            w.RachOkrPoprz = wynik.RachunkiSuma;
            w.LimitZaOkrPoprz = wynik.KilometrowkaSuma;

            w.RachBiezRok = w.RachZaOkr + w.RachOkrPoprz;
            w.LimitBiezRok = w.LimitZaOkr + w.LimitZaOkrPoprz;
            // e.g. month 1 with year limit 1000 and expenses 800 includes 800; month 2 with year
            // limit 1500 and expenses 1700 includes 1500 − 800 = 700, and ujete becomes 1500.
            const Money x = mniejsza(w.LimitBiezRok, w.RachBiezRok) - ujete;
            w.WydDoUjecia = x;
            w.WydUjeto = x;
            w.WydUjeteOkrPoprz = ujete;
            ujete += x;
            wiersze.append(std::move(w));
        }
    });
    // The filter is left at the last month and option 2 for the caller.
    AFiltr->Miesiac = QString::number(n);
    AFiltr->Opcja = u"2"_s;
    // The rows replace the contents of m_dataSet through Ustaw.
    return UtworzDataSetRaportuPit(wiersze, m_dataSet);
}

bool TEwidencjaPitKontroler::UtworzDataSetRaportuPit(const QList<TEwidencjaPit> &AListaObiektow,
                                                     TDataSetEwidencjaPit &ADataSet)
{
    ADataSet.Ustaw(AListaObiektow);
    return true;
}

TUkladGrida TEwidencjaPitKontroler::UstawGrida()
{
    using Kol = TKolumnaGrida;
    const Qt::Alignment prawo = Qt::AlignRight | Qt::AlignVCenter;
    // Field, title, width, header group; amounts right with two decimals,
    // the month's amounts with their totals.
    auto tekst = [](const QString &pole, const QString &tytul, int szerokosc, const QString &grupa = QString()) {
        Kol k = Kol::Nowa(pole, tytul, szerokosc);
        k.Grupa = grupa;
        return k;
    };
    auto kwota = [&](const QString &pole, const QString &tytul, int szerokosc, const QString &grupa,
                     bool suma = false) {
        // The ",0.00" format groups thousands and shows two decimals. Only the three "Ten okres"
        // columns get a footer total; summing the running-year columns over the months would count
        // earlier months again.
        Kol k = Kol::Nowa(pole, tytul, szerokosc, u",0.00"_s);
        k.Grupa = grupa;
        k.Wyrownanie = prawo;
        if (suma) {
            k.SumaStopki = true;
            k.FormatSumy = u"%12f"_s;
        }
        return k;
    };
    auto licznik = [&](const QString &pole, const QString &tytul) {
        Kol k = Kol::Nowa(pole, tytul, 50, u",0"_s);
        k.Wyrownanie = prawo;
        return k;
    };
    const QString pojazd = u"Pojazd"_s, limit = u"Limit (kilometrówka)"_s, wydatki = u"Wydatki (rachunki)"_s,
                  koszty = u"Koszty uzyskania"_s;

    TUkladGrida u;
    u.NumerWiersza = true;
    u.SzerokoscNumeru = 80;
    // Columns that share a Grupa text (Pojazd, limit, expenses, costs) go under one header group.
    u.Kolumny = {
        tekst(u"okres_nazwa"_s, u"Okres"_s, 100),
        tekst(u"sam_nazwa"_s, u"Nazwa"_s, 100, pojazd),
        tekst(u"sam_nr_rejestracyjny"_s, u"Nr. Rej"_s, 100, pojazd),
        kwota(u"ewid_limit_za_okr"_s, u"Ten okres"_s, 100, limit, true),
        kwota(u"ewid_limit_biez_rok"_s, u"Bieżący rok narast."_s, 100, limit),
        kwota(u"ewid_limit_za_okr_poprz"_s, u"Poprz. okresy."_s, 100, limit),
        kwota(u"ewid_rach_za_okr"_s, u"Ten okres"_s, 100, wydatki, true),
        kwota(u"ewid_rach_biez_rok"_s, u"Bieżący rok narast."_s, 100, wydatki),
        kwota(u"ewid_rach_okr_poprz"_s, u"Poprz. okresy."_s, 100, wydatki),
        kwota(u"ewid_wyd_ujete_okr_poprz"_s, u"Poprz.okresy."_s, 80, koszty),
        kwota(u"ewid_wyd_do_ujecia"_s, u"Ten okres"_s, 80, koszty, true),
        licznik(u"ewid_licznik_start"_s, u"Licznik start"_s),
        licznik(u"ewid_licznik_stop"_s, u"Licznik stop"_s),
    };
    return u;
}
