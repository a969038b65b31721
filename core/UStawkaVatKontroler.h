#pragma once

#include "core/UKolumnaGrida.h"
#include "core/URejestr.h"
#include "core/UStawkaVatModel.h"

// The register of VAT rates, table stawkavat, common to every firm. Every
// database error of its reads and writes becomes "Wystąpił błąd podczas
// dodawania/edycji/usuwania wartości : ." (the runner's own texts pass
// unchanged; its duplicate text is a single blank). Lists compare every
// property with LIKE; text lists hold Nazwa with the rate's key, with no
// "Nie wybrano" line.
class TStawkaVatKontroler : public TKontrolerRejestru<TStawkaVat, TFiltrStawkaVat>
{
public:
    TStawkaVatKontroler();

    void WyswietlComboBoxStawkaVat(const QList<TStawkaVat> &ALista, TListaTekstow &AComboBox) const
    {
        WyswietlComboBox(ALista, AComboBox);
    }
    int DajIndexListyStawkaVat(int AId, const QList<TStawkaVat> &ALista) const { return DajIndexListy(AId, ALista); }

    static TUkladGrida UstawGrida();

    static inline const QString Tabela = QStringLiteral("stawkavat");
};
