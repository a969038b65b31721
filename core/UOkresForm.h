#pragma once

#include "core/UOknaRejestru.h"
#include "core/UOkresKontroler.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class TDataManager;

// The dialog of one settlement period. The name, the description and the
// dates are the generation's and are only shown; the user changes the
// active flag.
class TOkresForm : public TEdycjaForm
{
    Q_OBJECT
public:
    // ARekord: the period to edit; none makes a new one.
    TOkresForm(TDataManager *ABaza, const TOkres *ARekord, QWidget *parent = nullptr);

    const TOkres &Okres() const { return m_okres; }

    QLineEdit *EditNazwa;
    QLineEdit *EditOpis;
    QDateEdit *DateTimePickerDataOd;
    QDateEdit *DateTimePickerDataDo;
    QCheckBox *CheckBoxAktywny;

protected:
    void SprawdzDane(TKomunikaty &k) override;
    void Zapisz() override;
    bool IkonaBledu() const override { return false; }

private:
    TDataManager *m_baza;
    TOkres m_okres;
    TOkresKontroler m_kontroler;
};
