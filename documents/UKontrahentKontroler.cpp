/*
 * Describes the contractor register as the own-firm one, plus the owning-firm field, its filter
 * and a delete run in the connection's transaction.
 */
#include "documents/UKontrahentKontroler.h"

namespace {

TKontrahentKontroler::Opis opisKontrahenta()
{
    TKontrahentKontroler::Opis o = TFirmaKontroler::OpisFirmy(TKontrahentKontroler::Tabela);
    o.FirmaId = &TFirma::FirmaId;
    o.FiltrFirmaId = &TFiltrFirma::FirmaId;
    o.UsunWTransakcjiPolaczenia = true;
    return o;
}

} // namespace

TKontrahentKontroler::TKontrahentKontroler() : TKontrolerRejestru(opisKontrahenta()) {}
