#pragma once

#include "core/UFirmaModel.h"
#include "core/UKolumnaGrida.h"
#include "core/URejestr.h"

// The register of own firms, table firma. Inserts and updates run in the
// statement runner's transaction ("Kod firmy musi być unikalny" names a
// duplicate); the deletion and the default flag run in the connection's
// default transaction, or in the shared one when a larger change has set it,
// and a database error there becomes the register's generic text. Reading
// errors become "Nastąpił błąd edycji danych"; none is read as "no row".
// Text lists start with "Nie wybrano" (key 0), then each firm's Nazwa.
class TFirmaKontroler : public TKontrolerRejestru<TFirma, TFiltrFirma>
{
public:
    TFirmaKontroler();

    // The firm's columns on `ATabela`: "firma" for own firms, "kontrahent"
    // for the contractors, which keep the same columns. Lists compare Rodzaj
    // and FirmaId with "=", every other property with LIKE; the key always "=".
    static Opis OpisFirmy(const QString &ATabela);

    // Updates every column of the firm but the default flag, which only
    // UstawDomyslna moves: a firm saved from a copy read before another
    // station moved the default keeps the flag the database holds.
    bool Aktualizuj(TDataManager *ABaza, const TFirma *AFirma);

    // Stores the firm: a new one is added, a stored one updated. An own firm
    // (AWlasna) is saved together with its settlement periods in one
    // transaction that keeps the period table reserved, so that no other
    // station adds the same months: a new firm gets its periods, and a stored
    // one that has none gets them too. Nothing is stored when any step fails.
    void Zapisz(TDataManager *ABaza, TFirma &AFirma, bool AWlasna);

    // Deletes the firm `AId` with its settlement periods (nothing for a key
    // of 0 or less). A firm that still has employees, vehicles, routes, trip
    // purposes, contractors, mileage entries, bills or PIT register rows is
    // not deleted: TBlad FirmaMaDane, nothing changes. The registers stay
    // reserved from the check to the commit, so no station can add a row for
    // the firm in between. Any database error, a firm still in use
    // otherwise included, becomes "Wystąpił błąd podczas usuwania wartości : .".
    bool Usun(TDataManager *ABaza, int AId);

    // The default flag. AStatus 0 clears it on firm AId, or on every firm
    // when AId ≤ 0. Any other AStatus makes firm AId (> 0) the one default
    // firm: every other firm loses the flag in the same transaction, so
    // exactly one firm is the default afterwards. A firm that is not there
    // raises TKontroler::BladBrakRekordu and changes nothing; a database error
    // becomes "Wystąpił błąd podczas edycji wartości : .". A non-zero AStatus
    // with AId ≤ 0 is a misuse (std::invalid_argument).
    bool UstawDomyslna(TDataManager *ABaza, int AId, int AStatus);

    // Loads into AFirma the one firm flagged as the default; with no such
    // firm or several AFirma keeps what it held. True when it was loaded.
    static bool UstawFirmeDomyslna(TDataManager *ABaza, TFirma *AFirma);

    // The own-firm list (with the default column, "NIE"/"TAK") and the
    // contractor list (without it).
    static TUkladGrida UstawGrida();
    static TUkladGrida UstawGridaKontrahenci();

    static inline const QString Tabela = QStringLiteral("firma");
    static inline const QString KomunikatDuplikatu = QStringLiteral("Kod firmy musi być unikalny");
    static inline const QString FirmaMaDane = QStringLiteral(
        "Nie można usunąć firmy, która ma zapisane dane (pracowników, pojazdy, trasy, cele wyjazdów, kontrahentów, "
        "wpisy kilometrówki, rachunki lub ewidencję PIT).");

private:
    // The update's columns: those of the register without the default flag.
    TKontrolerRejestru<TFirma, TFiltrFirma> m_aktualizacja;
};
