#pragma once

#include "mileage/UPracownikForm.h"

// The list of the working firm's employees: add, edit, delete, and, shown
// modally (Wybierz), the picker of every driver box's "..." button. Each
// use of the main window's action opens another list window.
class TPracownicyForm : public TListaRejestruForm<TPracownikKontroler, TPracownikForm>
{
    Q_OBJECT
public:
    explicit TPracownicyForm(TDataManager *ABaza, QWidget *parent = nullptr);

    // Opens a new list window as a child window of the main window.
    static TPracownicyForm *Pokaz(QWidget *AOwner);

protected:
    QList<QPair<QString, QString>> KolumnySzybkiegoFiltru() const override;
    QString BrakZaznaczenia() const override { return QStringLiteral("Nie wybrano dokumentów do usunięcia."); }
};
