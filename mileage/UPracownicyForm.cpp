/*
 * Sets up the employee list window, opens new ones for the main window and names the columns its
 * quick filter searches.
 */
#include "mileage/UPracownicyForm.h"

#include "core/UMainForm.h"

TPracownicyForm::TPracownicyForm(TDataManager *ABaza, QWidget *parent) : TListaRejestruForm(ABaza, parent)
{
    setWindowTitle(QStringLiteral("Pracownicy"));
    resize(936, 505);
    // UstawInterfejs reads the list once the title and the size are set.
    UstawInterfejs();
}

TPracownicyForm *TPracownicyForm::Pokaz(QWidget *)
{
    auto *okno = new TPracownicyForm(MainForm->Baza());
    MainForm->DodajOkno(okno);
    return okno;
}

QList<QPair<QString, QString>> TPracownicyForm::KolumnySzybkiegoFiltru() const
{
    return {{QStringLiteral("Wg.Nazwiska"), QStringLiteral("prac_nazwisko")},
            {QStringLiteral("Wg.Imienia"), QStringLiteral("prac_imie")}};
}
