/*
 * Builds the route list window, sized like the vehicle list; its quick filter searches only the
 * comment column trasa_opis.
 */
#include "mileage/UTrasyForm.h"

TTrasyForm::TTrasyForm(TDataManager *ABaza, QWidget *parent) : TListaWyboruForm(ABaza, parent)
{
    setWindowTitle(QStringLiteral("Trasy"));
    resize(936, 505);
    UstawInterfejs();
}

QList<QPair<QString, QString>> TTrasyForm::KolumnySzybkiegoFiltru() const
{
    return {{QStringLiteral("Opis"), QStringLiteral("trasa_opis")}};
}
