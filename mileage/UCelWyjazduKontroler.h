#pragma once

#include "core/UKolumnaGrida.h"
#include "core/URejestr.h"
#include "mileage/UCelWyjazduModel.h"

// The register of trip purposes, table celwyjazdu, records of a firm. Lists
// compare FirmaId with "=" and every other set filter text with LIKE, and
// ignore the filter's Id; text lists start with "Nie wybrano" (key 0), then
// each purpose's text with its key. A purpose that mileage entries still
// name cannot be deleted (the runner's message for a referenced object).
class TCelWyjazduKontroler : public TKontrolerRejestru<TCelWyjazdu, TFiltrCelWyjazdu>
{
public:
    TCelWyjazduKontroler();

    // The key column, shown hidden, and the purpose text.
    static TUkladGrida UstawGrida();

    static inline const QString Tabela = QStringLiteral("celwyjazdu");
};
