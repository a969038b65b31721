/*
 * Sets up the trip purpose list window and builds its interface. The quick filter offers a single
 * choice, by purpose text.
 */
#include "mileage/UCeleWyjazduForm.h"

TCeleWyjazduForm::TCeleWyjazduForm(TDataManager *ABaza, QWidget *parent) : TListaWyboruForm(ABaza, parent)
{
    setWindowTitle(QStringLiteral("Cele wyjazdu"));
    resize(936, 505);
    UstawInterfejs();
}

QList<QPair<QString, QString>> TCeleWyjazduForm::KolumnySzybkiegoFiltru() const
{
    // The pair is the choice's caption, then the column it filters.
    return {{QStringLiteral("Wg.Opisu"), QStringLiteral("celwyjazdu_opis")}};
}
