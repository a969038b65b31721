#include "mileage/UCeleWyjazduForm.h"

#include "core/UMainForm.h"

#include <QKeyEvent>

TCeleWyjazduForm::TCeleWyjazduForm(TDataManager *ABaza, QWidget *parent) : TListaRejestruForm(ABaza, parent)
{
    setWindowTitle(QStringLiteral("Cele wyjazdu"));
    resize(936, 505);
    UstawInterfejs();
}

TCeleWyjazduForm *TCeleWyjazduForm::Pokaz(QWidget *)
{
    auto *okno = new TCeleWyjazduForm(MainForm->Baza());
    MainForm->DodajOkno(okno);
    return okno;
}

QList<QPair<QString, QString>> TCeleWyjazduForm::KolumnySzybkiegoFiltru() const
{
    return {{QStringLiteral("Wg.Opisu"), QStringLiteral("celwyjazdu_opis")}};
}

void TCeleWyjazduForm::keyPressEvent(QKeyEvent *e)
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
