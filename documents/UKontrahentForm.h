#pragma once

#include "core/UFirmaForm.h"
#include "documents/UKontrahentKontroler.h"

// The dialog of one contractor ("Kontrahent"): the own-firm dialog's tabs,
// fields, lengths and checks, saved into table kontrahent. A saved
// contractor always belongs to the firm the user works in and carries the
// kind given by the list (1). No settlement periods are made for it.
// A contractor another station removed meanwhile is said so on saving;
// nothing is added in its place.
class TKontrahentForm : public TFirmaForm
{
    Q_OBJECT
public:
    // AKontrahent: the contractor to edit; none adds a new one.
    TKontrahentForm(TDataManager *ABaza, const TFirma *AKontrahent, const QString &ARodzajFirma,
                    QWidget *parent = nullptr);

protected:
    void PrzepiszWlasne(TFirma &AFirma) override;
    void ZapiszRekord(TFirma &AFirma) override;

private:
    TKontrahentKontroler m_kontrahenci;
};
