#pragma once

#include "core/UListaRejestruForm.h"
#include "core/UStawkaVatKontroler.h"

// The edit dialog of one VAT rate. It saves by its button only.
class TStawkaVatForm : public TEdycjaRejestruForm<TStawkaVatKontroler>
{
    Q_OBJECT
public:
    // ARekord: the rate to edit; none adds a new one.
    TStawkaVatForm(TDataManager *ABaza, const TStawkaVat *ARekord, QWidget *parent = nullptr);

    QLineEdit *EditNazwa;
    QLineEdit *EditOpis;
    MoneyEdit *EditWartosc;
    QCheckBox *CheckBoxAktywny;
    QDateEdit *DateTimePickerDataOd;
    QDateEdit *DateTimePickerDataDo;

protected:
    bool IkonaBledu() const override { return false; }
};
