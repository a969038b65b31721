#pragma once

#include "core/UKolumnaGrida.h"
#include "core/URejestr.h"
#include "mileage/UTrasaModel.h"

// The register of routes, table trasa, records of a firm. Lists compare
// FirmaId with "=" and every other set filter text with LIKE, and ignore the
// filter's Id; text lists hold "Skad Dokad" with the route's key and no
// "Nie wybrano" line. A delete runs in the connection's transaction and any
// database error of it, a refused reference included, reads "Wystąpił błąd
// podczas usuwania wartości : .".
class TTrasaKontroler : public TKontrolerRejestru<TTrasa, TFiltrTrasa>
{
public:
    TTrasaKontroler();

    static TUkladGrida UstawGrida();

    static inline const QString Tabela = QStringLiteral("trasa");
};
