#pragma once

#include "core/UKolumnaGrida.h"
#include "core/URejestr.h"
#include "core/UStawkaVatModel.h"

// The register of VAT rates, table stawkavat. Every database error of its
// reads and writes becomes "Wystąpił błąd podczas dodawania/edycji/usuwania
// wartości : ." (the runner's own texts pass unchanged; its duplicate text is
// a single blank). Lists compare every property with LIKE and ignore the
// filter's Id; text lists hold Nazwa with the rate's key, with no
// "Nie wybrano" line.
class TStawkaVatKontroler : public TKontrolerRejestru<TStawkaVat, TFiltrStawkaVat>
{
public:
    TStawkaVatKontroler();

    bool PobierzListe(TDataManager *ABaza, const TFiltrStawkaVat *AFiltr, TListaTekstow *ALista = nullptr,
                      QList<TStawkaVat> *AListaObiektow = nullptr);

    // Combo box items: each rate's Nazwa with its key, in list order.
    static void WyswietlComboBoxStawkaVat(const QList<TStawkaVat> &ALista, TListaTekstow &AComboBox);
    // Index in ALista (the combo box's items) of the rate with key AId; -1 when none.
    static int DajIndexListyStawkaVat(int AId, const QList<TStawkaVat> &ALista);

    static TUkladGrida UstawGrida();

    static inline const QString Tabela = QStringLiteral("stawkavat");
};
