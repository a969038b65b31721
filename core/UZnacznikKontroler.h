#pragma once

#include "core/UKolumnaGrida.h"
#include "core/URejestr.h"
#include "core/UZnacznikModel.h"

// One item of the tag chooser or of the tag sub-menu: its text, the index of
// its picture among the numbered tag pictures, and the tag's key (0 for the
// leading item that stands for "no tag").
struct TPozycjaZnacznika
{
    QString Tekst;
    int NrObrazka = 0;
    int Id = 0;
};

// The tag register (table znacznik). Lists compare the category with "="
// and the other set filter texts with LIKE; the list never selects by key.
// Writes join the connection's shared transaction when one is set.
class TZnacznikKontroler : public TKontrolerRejestru<TZnacznik, TFiltrZnacznik>
{
public:
    TZnacznikKontroler();

    // PobierzListe: the filtered tags into Kwerenda(), in the order read;
    // ALista gets each description with its key (no "Nie wybrano").

    // The filtered tags ordered by number, for the tag chooser and sub-menu
    // of the mileage list: ALista gets "Nie wybrano" (0) then each
    // description with its key; AComboBox an item with no text and picture 0
    // then one per tag (description, picture = number); AMenu "Brak" with
    // picture 0 then one per tag. False when the filter is missing.
    bool LadujImageComboBox(TDataManager *ABaza, const TFiltrZnacznik *AFiltr, TListaTekstow *ALista,
                            QList<TPozycjaZnacznika> *AComboBox = nullptr, QList<TPozycjaZnacznika> *AMenu = nullptr);

    // The tag grid: the hidden key, the number as its picture, the description.
    TUkladGrida UstawGrida() const;

    static inline const QString KomunikatBledu = QStringLiteral("Wartość znacznika musi byc unikalna");
    static inline const QString Brak = QStringLiteral("Brak");

private:
    TKontrolerRejestru<TZnacznik, TFiltrZnacznik> m_wgNumeru; // the same register ordered by number
};
