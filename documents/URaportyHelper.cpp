/*
 * Prepares the three vehicle reports of a settlement period. Each public operation first checks
 * for a report, then przygotuj loads its template, reruns the caller's query with the header's
 * vehicle and period keys and binds a copy of the rows under the dataset name. After that the memo
 * helpers fill the firm, period and vehicle fields, the mileage reports add the driver, and each
 * report sets its own sums. A failing template load stops before the query is touched.
 */
#include "documents/URaportyHelper.h"

#include "core/UAppHelper.h"
#include "core/UDataManager.h"
#include "core/UDsManager.h"
#include "core/UGlobalnyHelper.h"

#include "platform/db/Query.h"
#include "platform/report/Report.h"

using namespace Qt::StringLiterals;

// The purpose is the linked purpose's text, or the trip's own when none is
// linked, as the mileage list shows it.
const QString TRaportyHelper::SqlVatKilometrowka = QStringLiteral(
    "SELECT CAST(km.km_data_wyjazdu AS DATE) AS km_data_wyjazdu, km.km_trasa_skad,"
    " COALESCE(cel.celwyjazdu_opis, km.km_cel_wyjazdu_opis) AS celwyjazdu_opis,"
    " km.km_trasa_licznik_start, km.km_trasa_kilometry, km.km_trasa_licznik_stop,"
    " (prac.prac_imie || ' ' || prac.prac_nazwisko) AS pracownik_nazwa"
    " FROM kilometrowka km"
    " LEFT JOIN celwyjazdu cel ON cel.celwyjazdu_id = km.km_cel_wyjazdu_id"
    " LEFT JOIN pracownik prac ON prac.prac_id = km.km_pracownik_id"
    " WHERE km.km_id <> 0 AND km.km_pojazd_id = :pojazd_id AND km.km_okres_id = :okres_id"
    " ORDER BY km.km_data_wyjazdu, km.km_trasa_licznik_start, km.km_id");

// Unlike the VAT log it leaves out the odometer readings and the driver and adds each trip's rate,
// value and note, in the same row order.
const QString TRaportyHelper::SqlPitKilometrowka = QStringLiteral(
    "SELECT CAST(km.km_data_wyjazdu AS DATE) AS km_data_wyjazdu, km.km_trasa_skad,"
    " COALESCE(cel.celwyjazdu_opis, km.km_cel_wyjazdu_opis) AS celwyjazdu_opis,"
    " km.km_trasa_kilometry, km.km_trasa_stawka, km.km_trasa_wartosc, km.km_notatka"
    " FROM kilometrowka km"
    " LEFT JOIN celwyjazdu cel ON cel.celwyjazdu_id = km.km_cel_wyjazdu_id"
    " WHERE km.km_id <> 0 AND km.km_pojazd_id = :pojazd_id AND km.km_okres_id = :okres_id"
    " ORDER BY km.km_data_wyjazdu, km.km_trasa_licznik_start, km.km_id");

// The cost is the expression P_SUMA_EWIDENCJI_PIT sums, so the rows add up
// to the statement's expenses of the period.
const QString TRaportyHelper::SqlPitZestawienieWydatkow = QStringLiteral(
    "SELECT rach.rach_numer_rachunku, CAST(rach.rach_data_rachunku AS DATE) AS rach_data_rachunku,"
    " fir.firma_nazwa, rach.rach_opis_rachunku,"
    " (rach.rach_wartosc_brutto - rach.rach_wartosc_vat) AS wartosc_netto, rach.rach_wartosc_brutto,"
    " (rach.rach_wartosc_brutto"
    " - CAST(ROUND(rach.rach_wartosc_vat * rach.rach_procent_odliczenia, 2) AS DECIMAL(18,4))) AS do_odliczenia,"
    " rach.rach_wartosc_vat"
    " FROM rachunek rach"
    " LEFT JOIN kontrahent fir ON fir.firma_id = rach.rach_kontrahent_id"
    " WHERE rach.rach_id <> 0 AND rach.rach_pojazd_id = :pojazd_id AND rach.rach_okres_id = :okres_id"
    " ORDER BY rach.rach_data_rachunku, rach.rach_numer_rachunku, rach.rach_id");

namespace {

// Loads the template, reads the rows of the header's vehicle and period
// into the query and binds them under the dataset's name.
void przygotuj(Report &ARaport, const QString &AKatalog, const QString &ASzablon, const QString &AZbior,
               const QString &ASql, const TZestawienieNaglowek &AN, TDataManager *ABaza, fbdb::Query &AKwerenda)
{
    // An empty AKatalog falls back to the program's rpt/ path; otherwise the file name is appended
    // as is, so the folder must end with "/".
    ARaport.loadTemplate(AKatalog.isEmpty() ? TAppHelper::DajSciezkeRaportow(ASzablon) : AKatalog + ASzablon);
    // The caller's query may still hold an earlier report's rows; closing it first lets one query
    // serve each report in turn.
    AKwerenda.close();
    TDsManager ds(ABaza->Polaczenie());
    ds.ZapytanieSQL(ASql, false, &AKwerenda);
    // The parameters are bound after ZapytanieSQL sets the statement and before open, which runs
    // it with them.
    AKwerenda.params().setInt(u"pojazd_id", AN.Pojazd.Id);
    AKwerenda.params().setInt(u"okres_id", AN.Okres.Id);
    AKwerenda.open();
    // TTabelaKwerendy keeps its own copy of the fetched rows, so closing or reopening AKwerenda
    // later leaves this report's data as it is.
    ARaport.setDataset(AZbior, std::make_shared<TTabelaKwerendy>(AKwerenda.data()));
}

void memyWspolne(Report &R, const TZestawienieNaglowek &AN)
{
    R.setMemo(u"MemoFirmaNazwa"_s, AN.Firma.Nazwa);
    R.setMemo(u"MemoFirmaAdres1"_s, AN.Firma.Adres);
    // With both the postal code and the town empty, this memo holds a single space.
    R.setMemo(u"MemoFirmaAdres2"_s, AN.Firma.KodPocztowy + u' ' + AN.Firma.Miejscowosc);
    R.setMemo(u"MemoFirmaNIP"_s, AN.Firma.Nip);
    R.setMemo(u"MemoZaOkres"_s, u"Za okres: "_s + AN.Okres.Nazwa);
    R.setMemo(u"MemoPojazdMarka"_s, AN.Pojazd.Marka + u' ' + AN.Pojazd.Model);
    R.setMemo(u"MemoPojazdNrRejestracyjny"_s, AN.Pojazd.NrRejestracyjny);
}

void memyKilometrowki(Report &R, const TZestawienieNaglowek &AN)
{
    // The engine capacity is printed as a plain number; MemoWykonano is cleared rather than left
    // as the template has it.
    R.setMemo(u"MemoPojemnosc"_s, QString::number(AN.Pojazd.Pojemnosc));
    R.setMemo(u"MemoWykonano"_s, QString());
    R.setMemo(u"MemoPracownikImieNazwisko"_s, AN.Pracownik.Imie + u' ' + AN.Pracownik.Nazwisko);
    R.setMemo(u"MemoPracownikAdres"_s,
              AN.Pracownik.Adres + u' ' + AN.Pracownik.KodPocztowy + u' ' + AN.Pracownik.Miejscowosc);
}

} // namespace

bool TRaportyHelper::RaportKilometrowkaVAT(Report *ARaport, const TZestawienieNaglowek &AN, TDataManager *ABaza,
                                           fbdb::Query &AKwerenda)
{
    // Without a report nothing is loaded or read and the query is left as it was.
    if (!ARaport)
        return false;
    przygotuj(*ARaport, KatalogSzablonow, SzablonVatKilometrowka, ZbiorVatKilometrowka, SqlVatKilometrowka, AN, ABaza,
              AKwerenda);
    memyWspolne(*ARaport, AN);
    memyKilometrowki(*ARaport, AN);
    Report &R = *ARaport;
    const TSamochod &p = AN.Pojazd;
    // Only a value of exactly 1 counts as an ended register; with 0, for instance, the stop
    // reading and the stop date both print "-".
    const bool zakonczona = p.ZakonczonoEwidencje == 1;
    // The first pair is the period's readings from the header, the next the register's own start
    // reading and date from the vehicle record.
    R.setMemo(u"MemoSumaLicznikOkresStart"_s, QString::number(AN.LicznikStart));
    R.setMemo(u"MemoSumaLicznikOkresStop"_s, QString::number(AN.LicznikStop));
    R.setMemo(u"MemoSumaEwidLicznikStart"_s, QString::number(p.LicznikStart));
    R.setMemo(u"MemoSumaEwidDataStart"_s, p.DataStart.toString(u"yyyy-MM-dd"_s));
    R.setMemo(u"MemoSumaEwidLicznikStop"_s, zakonczona ? QString::number(p.LicznikKoniec) : u"-"_s);
    R.setMemo(u"MemoSumaEwidDataStop"_s, zakonczona ? p.DataStop.toString(u"yyyy-MM-dd"_s) : u"-"_s);
    return true;
}

bool TRaportyHelper::RaportKilometrowkaPit(Report *ARaport, const TZestawienieNaglowek &AN, TDataManager *ABaza,
                                           fbdb::Query &AKwerenda)
{
    if (!ARaport)
        return false;
    // The PIT log uses the same header memos as the VAT log but sets no readings or register
    // dates.
    przygotuj(*ARaport, KatalogSzablonow, SzablonPitKilometrowka, ZbiorPitKilometrowka, SqlPitKilometrowka, AN, ABaza,
              AKwerenda);
    memyWspolne(*ARaport, AN);
    memyKilometrowki(*ARaport, AN);
    return true;
}

bool TRaportyHelper::RaportEwidencjaPit(Report *ARaport, const TZestawienieNaglowek &AN, TDataManager *ABaza,
                                        fbdb::Query &AKwerenda)
{
    if (!ARaport)
        return false;
    przygotuj(*ARaport, KatalogSzablonow, SzablonPitZestawienieWydatkow, ZbiorPitZestawienieWydatkow,
              SqlPitZestawienieWydatkow, AN, ABaza, AKwerenda);
    memyWspolne(*ARaport, AN);
    Report &R = *ARaport;
    const TEwidencjaPit &e = AN.EwidencjaPit;
    // Every amount goes through FormatKwota, so all memos share one money format.
    auto kwota = [&](const QString &AMemo, Money AKwota) { R.setMemo(AMemo, TGlobalnyHelper::FormatKwota(AKwota)); };
    kwota(u"MemoRachunkiTenOkres"_s, e.RachZaOkr);
    kwota(u"MemoRachunkiBiezacyRok"_s, e.RachBiezRok);
    kwota(u"MemoRachunkiPoprzMiesiace"_s, e.RachOkrPoprz);
    kwota(u"MemoLimitTenOkres"_s, e.LimitZaOkr);
    kwota(u"MemoLimitBiezacyRok"_s, e.LimitBiezRok);
    kwota(u"MemoLimitPoprzMiesiace"_s, e.LimitZaOkrPoprz);
    kwota(u"MemoKwotaDoUjeciaTenOkres"_s, e.WydDoUjecia);
    // With 1200.00 included in earlier months and 300.00 to include now, the year memo below shows
    // 1500.00.
    kwota(u"MemoKwotaDoUjeciaPoprzMiesiace"_s, e.WydUjeteOkrPoprz);
    // Included in costs from the start of the year: the earlier months and this period.
    kwota(u"MemoKwotaDoUjeciaBiezacyRok"_s, e.WydUjeteOkrPoprz + e.WydDoUjecia);
    // The total counted in this statement is this period's included amount, the same value as
    // MemoKwotaDoUjeciaTenOkres.
    kwota(u"MemoSumaKwotaZaliczona"_s, e.WydDoUjecia);
    return true;
}
