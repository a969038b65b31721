#include "mileage/UTrasyForm.h"

#include "core/UMainForm.h"

#include <QKeyEvent>

TTrasyForm::TTrasyForm(TDataManager *ABaza, QWidget *parent) : TListaRejestruForm(ABaza, parent)
{
    setWindowTitle(QStringLiteral("Trasy"));
    resize(936, 505);
    UstawInterfejs();
}

TTrasyForm *TTrasyForm::Pokaz(QWidget *)
{
    auto *okno = new TTrasyForm(MainForm->Baza());
    MainForm->DodajOkno(okno);
    return okno;
}

QList<QPair<QString, QString>> TTrasyForm::KolumnySzybkiegoFiltru() const
{
    return {{QStringLiteral("Opis"), QStringLiteral("trasa_opis")}};
}

void TTrasyForm::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const auto mod = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (!enter || mod != (Qt::ControlModifier | Qt::ShiftModifier))
        return TListaRejestruForm::keyPressEvent(e);
    Edytuj();
    if (TrybWyboru())
        Uzyj();
    e->accept();
}
