#pragma once

#include "mileage/UListaWyboruForm.h"
#include "mileage/UTrasaForm.h"

// The list of the working firm's routes: add, edit, delete, and, shown
// modally through Wybierz, the route picker of the mileage entry dialog:
//
//     TTrasyForm okno(MainForm->Baza(), this);
//     TTrasa trasa;
//     if (okno.Wybierz(trasa) == QDialog::Accepted) ... // trasa.Skad
//
// The quick filter looks in the comment.
class TTrasyForm : public TListaWyboruForm<TTrasaKontroler, TTrasaForm, TTrasyForm>
{
    Q_OBJECT
public:
    explicit TTrasyForm(TDataManager *ABaza, QWidget *parent = nullptr);

protected:
    QList<QPair<QString, QString>> KolumnySzybkiegoFiltru() const override;
};
