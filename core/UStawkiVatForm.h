#pragma once

#include "core/UStawkaVatForm.h"

#include <QPointer>

// The list window of VAT rates (common to every firm). It has no quick
// filter and no keys of its own, and does nothing on a double click.
class TStawkiVatForm : public TListaRejestruForm<TStawkaVatKontroler, TStawkaVatForm>
{
    Q_OBJECT
public:
    explicit TStawkiVatForm(TDataManager *ABaza, QWidget *parent = nullptr);

    // Opens the list window as a child window of the main window.
    static TStawkiVatForm *Pokaz(QWidget *AOwner);

protected:
    QString BrakZaznaczenia() const override { return QStringLiteral("Nie wybrano kartotek do usunięcia."); }
};

// The one open list window of VAT rates (cleared when it closes).
extern QPointer<QWidget> StawkiVatForm;
