/*
 * Builds the vehicle list window and offers two ways to show it. One is a non-modal child of the
 * main window, remembered in SamochodyForm. The other is a modal picker run through Wybierz. The
 * quick filter searches the registration number, the model or the make.
 */
#include "mileage/USamochodyForm.h"

#include "core/UMainForm.h"

QPointer<QWidget> SamochodyForm;

TSamochodyForm::TSamochodyForm(TDataManager *ABaza, QWidget *parent) : TListaRejestruForm(ABaza, parent)
{
    setWindowTitle(QStringLiteral("Pojazdy"));
    resize(936, 505);
    UstawInterfejs();
}

TSamochodyForm *TSamochodyForm::Pokaz(QWidget *)
{
    auto *okno = new TSamochodyForm(MainForm->Baza());
    MainForm->DodajOkno(okno);
    SamochodyForm = okno;
    return okno;
}

int TSamochodyForm::Pokaz(TSamochod &AObiekt)
{
    // The window lives on the stack, so it is destroyed as soon as the choice returns.
    TSamochodyForm okno(MainForm->Baza(), MainForm);
    return okno.Wybierz(AObiekt);
}

QList<QPair<QString, QString>> TSamochodyForm::KolumnySzybkiegoFiltru() const
{
    return {{QStringLiteral("Wg.Nr. Rejestr."), QStringLiteral("sam_nr_rejestracyjny")},
            {QStringLiteral("Wg.Modelu"), QStringLiteral("sam_model")},
            {QStringLiteral("Wg.Marki"), QStringLiteral("sam_marka")}};
}
