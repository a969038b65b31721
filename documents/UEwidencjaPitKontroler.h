#pragma once

#include "core/UKolumnaGrida.h"
#include "core/URejestr.h"
#include "documents/UEwidencjaPitModel.h"

#include "platform/report/ReportTable.h"

#include <QList>

// The month table of a vehicle's PIT statement, kept in memory: one row per
// month from January, under the fields the statement grid and the print
// header read (FieldNames). Amounts are exact Money; whole numbers qint64.
// A month without a settlement period of its own shows no period name
// (okres_nazwa null, okres_id 0) and no odometer range (both readings null).
class TDataSetEwidencjaPit : public ReportTable
{
public:
    enum Pole {
        EwidId, Lp, OkresNazwa, SamNazwa, SamNrRejestracyjny, LimitZaOkr, RachZaOkr, LimitBiezRok, RachBiezRok,
        RachOkrPoprz, LimitZaOkrPoprz, WydUjeteOkrPoprz, WydDoUjecia, LicznikStart, LicznikStop, OkresId, SamId,
        LiczbaPol
    };
    static const QStringList &NazwyPol();

    QStringList fieldNames() const override { return NazwyPol(); }
    int rowCount() const override { return int(m_wiersze.size()); }
    QVariant value(int row, int field) const override;
    QVariant value(int row, Pole pole) const { return value(row, int(pole)); }

    // The month of a row as it was computed.
    const TEwidencjaPit &Wiersz(int row) const { return m_wiersze.at(row); }
    const QList<TEwidencjaPit> &Wiersze() const { return m_wiersze; }
    // Replaces every row; the row number follows the list's order, from 1.
    void Ustaw(QList<TEwidencjaPit> AWiersze) { m_wiersze = std::move(AWiersze); }
    void Wyczysc() { m_wiersze.clear(); }

private:
    QList<TEwidencjaPit> m_wiersze;
};

// The PIT register and the statement computation.
//
// The register (table ewidencjapit) follows the register pattern. Lists
// join the vehicle and the period (sam_nazwa, sam_nr_rejestracyjny,
// okres_nazwa); the keys (firm, vehicle, period) and the period's year
// compare exactly, every other text matches anywhere (LIKE); one row is
// read by "=" on every set filter text. Every database error becomes
// "Nastąpił błąd edycji danych".
//
// The statement is computed from the sums of the stored procedure
// P_SUMA_EWIDENCJI_PIT, which puts a trip or a bill into the month of its
// settlement period. Anything that keeps a sum from being read (a closed
// connection, a database error, a call that does not answer exactly one
// row) is raised as a TBlad; no month is ever made of missing sums. Texts
// that are no whole numbers (Rok, Miesiac, PojazdId, FirmaId) raise
// BladLiczby before anything is read.
class TEwidencjaPitKontroler : public TKontrolerRejestru<TEwidencjaPit, TFiltrEwidencjaPit>
{
public:
    TEwidencjaPitKontroler();

    // Copies the column properties (Id through Nazwa); the target keeps its
    // vehicle, period and odometer readings.
    bool PrzepiszObiekt(const TEwidencjaPit *AObiektZrodlowy, TEwidencjaPit *AObiektDocelowy) const;

    void WyswietlComboBoxEwidencjaPit(const QList<TEwidencjaPit> &ALista, TListaTekstow &AComboBox) const
    {
        WyswietlComboBox(ALista, AComboBox);
    }
    int DajIndexListyEwidencjaPit(int AId, const QList<TEwidencjaPit> &ALista) const
    {
        return DajIndexListy(AId, ALista);
    }

    // One call of the procedure for the filter's year, month, vehicle and
    // option, its three sums into AWynik. True when it answered its one row.
    bool ObliczEwidencjeZaOkres(TDataManager *ABaza, const TFiltrEwidencjaPitRaport *AFiltr,
                                TEwidencjaPitRaport *AWynik);

    // One month with options 0, 1 and 2: the month's, the year-to-date and
    // the earlier months' sums, and the amount to include (WydDoUjecia =
    // WydUjeto): the smaller year-to-date total less what the earlier months
    // included. A month outside 1 to 12 raises BladMiesiaca. The filter's
    // Opcja is left at "2".
    bool EwidencjaPitRaport(TDataManager *ABaza, TFiltrEwidencjaPitRaport *AFiltr, TEwidencjaPit *AEwidencjaPit);

    // The month-by-month statement of the vehicle for January to Miesiac of
    // Rok into DataSetEwidencjaPit(). Each month takes the firm's period of
    // its own year and month: its key, its name and the vehicle's odometer
    // range in it; a month without one has none of them. Each month's
    // amount to include is the smaller of its year-to-date limit and
    // expenses less the running sum of the months before. Miesiac 0 gives an
    // empty table; above 12 raises BladMiesiaca. The table is replaced only
    // when every month was computed; on any error it stays as it was. The
    // filter is left with Opcja "2".
    bool EwidencjaPitRaportDataSet(TDataManager *ABaza, TFiltrEwidencjaPitRaport *AFiltr);

    // The rows into a month table (row numbers follow the list).
    static bool UtworzDataSetRaportuPit(const QList<TEwidencjaPit> &AListaObiektow, TDataSetEwidencjaPit &ADataSet);

    TDataSetEwidencjaPit &DataSetEwidencjaPit() { return m_dataSet; }
    const TDataSetEwidencjaPit &DataSetEwidencjaPit() const { return m_dataSet; }

    // The statement grid over the month table: row numbers, the period, the
    // vehicle, the limit, the expenses and the costs (each amount with two
    // decimals; totals of the month columns) and the odometer range.
    static TUkladGrida UstawGrida();

    static inline const QString Tabela = QStringLiteral("ewidencjapit");
    static inline const QString BladBrakPolaczenia =
        QStringLiteral("Nie można obliczyć zestawienia: brak połączenia z bazą danych.");
    static inline const QString BladSum =
        QStringLiteral("Nie można obliczyć zestawienia: baza danych nie podała sum okresu.");
    static inline const QString BladLiczby = QStringLiteral("'%1' nie jest poprawną liczbą całkowitą.");
    static inline const QString BladMiesiaca = QStringLiteral("Miesiąc zestawienia musi być liczbą od 1 do 12.");

private:
    TDataSetEwidencjaPit m_dataSet;
};
