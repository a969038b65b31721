#pragma once

#include "core/UGlobalnyHelper.h"
#include "core/UKolumnaGrida.h"
#include "core/UOkresModel.h"
#include "core/URejestr.h"

#include <QDate>
#include <QList>

// The register of settlement periods, table okres. Every database error of
// its reads and writes becomes "Wystąpił błąd podczas dodawania/edycji/
// usuwania wartości : ." (the runner's own texts pass unchanged; a duplicate
// names "Nazwa okresu musi być unikalna"). Lists compare FirmaId with "="
// and every other property with LIKE; they ignore the filter's Id and have
// no "Nie wybrano" line. Text lists hold Nazwa with the period's key.
//
// Windows show a period list in a combo box through WyswietlComboBox…; the
// lookups DajIndexListy… search that same list, so their index is the index
// of the combo box's item.
class TOkresKontroler : public TKontrolerRejestru<TOkres, TFiltrOkres>
{
public:
    TOkresKontroler();

    // The years that have periods, each once, in Kwerenda(); only the filter's
    // FirmaId and Aktywny select ("="). ALista gets each year as text with the
    // year as its key, AListaObiektow one period per year with only Rok set.
    bool PobierzListeLat(TDataManager *ABaza, const TFiltrOkres *AFiltr, TListaTekstow *ALista = nullptr,
                         QList<TOkres> *AListaObiektow = nullptr);

    // Sets the active flag of period AId, or of every period of every firm
    // when AId ≤ 0, in the connection's default transaction (or the shared
    // one when set). A database error becomes "Wystąpił błąd podczas edycji
    // wartości : .".
    bool UstawAktywny(TDataManager *ABaza, int AId, int AStatus);
    // The active flag of several periods (keys above 0), changed together or not at all.
    bool UstawAktywne(TDataManager *ABaza, const QList<int> &AId, int AStatus);

    // Brings the periods of firm AFirmaId up to ADzis: every month from
    // PierwszyRok to the year after ADzis's that the firm has no period for
    // is added, active when its year lies within two of ADzis's year, so a
    // firm never gets a (year, month) twice and periods already there keep
    // their flags. The window of active years moves with ADzis: the year
    // before the firm's last one counts as the year the periods were last
    // brought up to date, and when ADzis lies in a later year, the years that
    // have left the window since are made inactive, once. All or nothing, in
    // one transaction that reserves the table (joining the shared one when
    // set); a failure raises "Generowanie okresu ". False, with nothing done,
    // without a database, connection or firm key.
    bool GenerujOkresyDlaFirmy(TDataManager *ABaza, int AFirmaId, const QDate &ADzis = TGlobalnyHelper::Dzis());
    // The months of one year the firm has no period for; no flag changes.
    bool GenerujOkresyDlaRoku(TDataManager *ABaza, int ARok, int AFirmaId, const QDate &ADzis = TGlobalnyHelper::Dzis());

    // The period of month AMiesiac of ARok as the generation makes it.
    static TOkres NowyOkres(int ARok, int AMiesiac, int AFirmaId, const QDate &ADzis);

    // Combo box items: each period's Nazwa / Rok (as text), in list order,
    // with the period's key / the year as the item's key.
    static void WyswietlComboBoxOkresow(const QList<TOkres> &ALista, TListaTekstow &AComboBox);
    static void WyswietlComboBoxRok(const QList<TOkres> &ALista, TListaTekstow &AComboBox);
    // Index of the first period with AData's year and month; 0 (the first
    // item) when none has them, also for an empty list.
    static int DajIndexListyOkresu(const QDate &AData, const QList<TOkres> &ALista);
    // Index of the first period of AData's year; -1 when none.
    static int DajIndexListyOkresuRok(const QDate &AData, const QList<TOkres> &ALista);
    // Index of the period with key AId; -1 when none.
    static int DajIndexListyOkresu(int AId, const QList<TOkres> &ALista);

    static TUkladGrida UstawGrida();

    // A list of periods the windows keep with the controller.
    QList<TOkres> ListaOkresow;

    static constexpr int PierwszyRok = 2010;
    static inline const QString Tabela = QStringLiteral("okres");
    static inline const QString KomunikatDuplikatu = QStringLiteral("Nazwa okresu musi być unikalna");
    static inline const QString BladGenerowania = QStringLiteral("Generowanie okresu ");

private:
    bool generuj(TDataManager *ABaza, int AFirmaId, int AOdRoku, int ADoRoku, const QDate &ADzis, bool APrzesunOkno);
};
