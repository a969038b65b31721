#pragma once

#include "core/UOknaRejestru.h"
#include "core/UStawkaVatKontroler.h"

class MoneyEdit;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class TDataManager;

// The edit dialog of one VAT rate.
class TStawkaVatForm : public TEdycjaForm
{
    Q_OBJECT
public:
    // ARekord: the rate to edit; none adds a new one.
    TStawkaVatForm(TDataManager *ABaza, const TStawkaVat *ARekord, QWidget *parent = nullptr);

    const TStawkaVat &StawkaVat() const { return m_stawka; }

    QLineEdit *EditNazwa;
    QLineEdit *EditOpis;
    MoneyEdit *EditWartosc;
    QCheckBox *CheckBoxAktywny;
    QDateEdit *DateTimePickerDataOd;
    QDateEdit *DateTimePickerDataDo;

protected:
    void SprawdzDane(TKomunikaty &k) override;
    void Zapisz() override;
    bool IkonaBledu() const override { return false; }

private:
    TDataManager *m_baza;
    TStawkaVat m_stawka;
    TStawkaVatKontroler m_kontroler;
};
