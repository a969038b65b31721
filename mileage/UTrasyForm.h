#pragma once

#include "mileage/UTrasaForm.h"

// The list of the working firm's routes: add, edit, delete, and, shown
// modally through Wybierz, the route picker of the mileage entry dialog:
//
//     TTrasyForm okno(MainForm->Baza(), this);
//     TTrasa trasa;
//     if (okno.Wybierz(trasa) == QDialog::Accepted) ... // trasa.Skad
//
// The quick filter looks in the comment. Ctrl+Shift+Enter edits the current
// route and then, in the picker, takes it.
class TTrasyForm : public TListaRejestruForm<TTrasaKontroler, TTrasaForm>
{
    Q_OBJECT
public:
    explicit TTrasyForm(TDataManager *ABaza, QWidget *parent = nullptr);

    // Opens a new list as a child window of the main window.
    static TTrasyForm *Pokaz(QWidget *AOwner);

protected:
    QString BrakZaznaczenia() const override { return QStringLiteral("Nie wybrano kartotek do usunięcia."); }
    QList<QPair<QString, QString>> KolumnySzybkiegoFiltru() const override;
    void keyPressEvent(QKeyEvent *e) override;
};
