#pragma once

#include "core/UListaRejestruForm.h"
#include "core/UOkresKontroler.h"

// The dialog of one settlement period. The name, the description and the
// dates are the generation's and are only shown; the user changes the
// active flag.
class TOkresForm : public TEdycjaRejestruForm<TOkresKontroler>
{
    Q_OBJECT
public:
    // ARekord: the period to edit; none makes a new one.
    TOkresForm(TDataManager *ABaza, const TOkres *ARekord, QWidget *parent = nullptr);

    const TOkres &Okres() const { return Rekord(); }

    QLineEdit *EditNazwa;
    QLineEdit *EditOpis;
    QDateEdit *DateTimePickerDataOd;
    QDateEdit *DateTimePickerDataDo;
    QCheckBox *CheckBoxAktywny;

protected:
    void PrzepiszWlasne(TOkres &AOkres) override;
    bool IkonaBledu() const override { return false; }
};
