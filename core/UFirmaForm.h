#pragma once

#include "core/UFirmaKontroler.h"
#include "core/UKontrolki.h"
#include "core/UListaRejestruForm.h"

// The dialog of one own firm ("Firma własna"). The properties it does not
// show keep what the record holds. An own firm is saved together with its
// settlement periods: a new firm and its periods are stored in one
// transaction, and a stored firm that has no periods gets them when it is
// saved again.
class TFirmaForm : public TEdycjaRejestruForm<TFirmaKontroler>, public TKontrolkiKontaktu
{
    Q_OBJECT
public:
    // ARekord: the firm to edit; none adds a new one. ARodzajFirma: the kind
    // saved into the firm, as text ("0": own firm).
    TFirmaForm(TDataManager *ABaza, const TFirma *ARekord, const QString &ARodzajFirma, QWidget *parent = nullptr);

    const TFirma &Firma() const { return Rekord(); }
    const QString RodzajFirma;

    QCheckBox *CheckBoxAktywny;
    QLineEdit *EditSkrot;
    QLineEdit *EditNazwa;
    QLineEdit *EditAdres;
    QLineEdit *EditKodPocztowy;
    QLineEdit *EditMiejscowosc;
    QLineEdit *EditAdresKoresp;
    QLineEdit *EditKodPocztowyKoresp;
    QLineEdit *EditMiejscowoscKoresp;
    QLineEdit *EditNip;
    QLineEdit *EditPesel;
    QLineEdit *EditRegon;
    QLineEdit *EditImieNazwiskoOsoba1;
    QLineEdit *EditTelefonOsoba1;
    QLineEdit *EditEmailOsoba1;
    QLineEdit *EditImieNazwiskoOsoba2;
    QLineEdit *EditTelefonOsoba2;
    QLineEdit *EditEmailOsoba2;

    static constexpr int DlugoscNotatki = 300; // the column's length

protected:
    void PrzepiszWlasne(TFirma &AFirma) override { AFirma.Rodzaj = RodzajFirma.toInt(); }
    void ZapiszRekord(TFirma &AFirma) override;
};
