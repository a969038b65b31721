/*
 * Saves one contractor through the shared firm dialog. The base copies the own-firm fields, then
 * the record is stamped with the working firm and stored through the contractor controller.
 */
#include "documents/UKontrahentForm.h"

#include "core/UBlad.h"
#include "core/UDataWspolne.h"

#include <QCheckBox>

TKontrahentForm::TKontrahentForm(TDataManager *ABaza, const TFirma *AKontrahent, const QString &ARodzajFirma,
                                 QWidget *parent)
    : TFirmaForm(ABaza, AKontrahent, ARodzajFirma, parent)
{
    setWindowTitle(QStringLiteral("Kontrahent"));
    CheckBoxAktywny->setText(QStringLiteral("Aktywny"));
}

void TKontrahentForm::PrzepiszWlasne(TFirma &AFirma)
{
    TFirmaForm::PrzepiszWlasne(AFirma); // the kind
    AFirma.FirmaId = IdFirmy();
}

void TKontrahentForm::ZapiszRekord(TFirma &AFirma)
{
    // A record with an Id is updated; one without is added, and an add that gives no positive key
    // raises the register's add error.
    if (AFirma.Id != 0)
        m_kontrahenci.Aktualizuj(m_baza, &AFirma);
    else if (m_kontrahenci.Dodaj(m_baza, &AFirma) <= 0)
        throw TBlad(m_kontrahenci.OpisRejestru().BladDodaj);
}
