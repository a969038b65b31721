#pragma once

#include "core/UFirmaKontroler.h"
#include "core/UFirmaModel.h"
#include "core/UKolumnaGrida.h"
#include "core/URejestr.h"

// The contractors of the own firms, table kontrahent: firms (TFirma) with
// Rodzaj 1 and FirmaId the own firm they belong to, in the columns of the
// own firms. Lists compare Rodzaj and FirmaId with "=", the other texts
// with LIKE; text lists start with "Nie wybrano" (key 0), then each
// contractor's Nazwa. A contractor is a record of a firm: dialogs stamp it
// with the working firm, list windows list only that firm's contractors.
//
// Inserts and updates pass the runner's texts ("Kod firmy musi być
// unikalny" for a duplicate); an update that finds no row (removed
// meanwhile) raises TKontroler::BladBrakRekordu. The delete runs in the
// connection's transaction, committed at once, and any database error of
// it, a contractor that bills still name included, becomes "Wystąpił błąd
// podczas usuwania wartości : .". Reading errors become "Nastąpił błąd
// edycji danych"; none is read as "no row".
class TKontrahentKontroler : public TKontrolerRejestru<TFirma, TFiltrFirma>
{
public:
    TKontrahentKontroler();

    // The contractor list's columns (the own-firm list's without "Domyslna").
    static TUkladGrida UstawGridaKontrahenci() { return TFirmaKontroler::UstawGridaKontrahenci(); }
    static TUkladGrida UstawGrida() { return UstawGridaKontrahenci(); }

    static inline const QString Tabela = QStringLiteral("kontrahent");
};
