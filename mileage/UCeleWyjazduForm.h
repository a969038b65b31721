#pragma once

#include "mileage/UCelWyjazduForm.h"
#include "mileage/UListaWyboruForm.h"

// The list of the working firm's trip purposes: add, edit, delete, and,
// shown modally through Wybierz, the purpose picker of the mileage entry dialog:
//
//     TCeleWyjazduForm okno(MainForm->Baza(), this);
//     TCelWyjazdu cel;
//     if (okno.Wybierz(cel) == QDialog::Accepted) ... // cel.Id
//
// A purpose that mileage entries name is not deleted: the database refuses,
// the message says why and the list is read again.
class TCeleWyjazduForm : public TListaWyboruForm<TCelWyjazduKontroler, TCelWyjazduForm, TCeleWyjazduForm>
{
    Q_OBJECT
public:
    explicit TCeleWyjazduForm(TDataManager *ABaza, QWidget *parent = nullptr);

protected:
    QList<QPair<QString, QString>> KolumnySzybkiegoFiltru() const override;
};
