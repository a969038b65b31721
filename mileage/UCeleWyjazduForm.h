#pragma once

#include "mileage/UCelWyjazduForm.h"

// The list of the working firm's trip purposes: add, edit, delete, and,
// shown modally through Wybierz, the purpose picker of the mileage entry dialog:
//
//     TCeleWyjazduForm okno(MainForm->Baza(), this);
//     TCelWyjazdu cel;
//     if (okno.Wybierz(cel) == QDialog::Accepted) ... // cel.Id
//
// A purpose that mileage entries name is not deleted: the database refuses,
// the message says why and the list is read again. Ctrl+Shift+Enter edits
// the current purpose and then, in the picker, takes it.
class TCeleWyjazduForm : public TListaRejestruForm<TCelWyjazduKontroler, TCelWyjazduForm>
{
    Q_OBJECT
public:
    explicit TCeleWyjazduForm(TDataManager *ABaza, QWidget *parent = nullptr);

    // Opens a new list as a child window of the main window.
    static TCeleWyjazduForm *Pokaz(QWidget *AOwner);

protected:
    QString BrakZaznaczenia() const override { return QStringLiteral("Nie wybrano kartotek do usunięcia."); }
    QList<QPair<QString, QString>> KolumnySzybkiegoFiltru() const override;
    void keyPressEvent(QKeyEvent *e) override;
};
