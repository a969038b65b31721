#pragma once

#include "core/UListaRejestruForm.h"
#include "core/UMainForm.h"

#include <QKeyEvent>

// The list window of a register whose records the mileage entry dialog picks
// (trip purposes, routes): K the controller, D the edit dialog, O the window
// itself. Pokaz opens it as a child window of the main window;
// Ctrl+Shift+Enter edits the current record and then, in the picker, takes it.
template<class K, class D, class O>
class TListaWyboruForm : public TListaRejestruForm<K, D>
{
public:
    using TListaRejestruForm<K, D>::TListaRejestruForm;

    // Opens a new list as a child window of the main window.
    static O *Pokaz(QWidget *)
    {
        auto *okno = new O(MainForm->Baza());
        MainForm->DodajOkno(okno);
        return okno;
    }

protected:
    QString BrakZaznaczenia() const override { return QStringLiteral("Nie wybrano kartotek do usunięcia."); }

    void keyPressEvent(QKeyEvent *e) override
    {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        const auto mod = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        if (!enter || mod != (Qt::ControlModifier | Qt::ShiftModifier))
            return TListaRejestruForm<K, D>::keyPressEvent(e);
        this->Edytuj();
        if (this->TrybWyboru())
            this->Uzyj();
        e->accept();
    }
};
