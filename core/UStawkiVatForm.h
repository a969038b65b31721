#pragma once

#include "core/UOknaRejestru.h"
#include "core/UStawkaVatKontroler.h"

#include <QPointer>

class TDataManager;

// The list window of VAT rates (common to every firm).
class TStawkiVatForm : public TListaForm
{
    Q_OBJECT
public:
    explicit TStawkiVatForm(TDataManager *ABaza, QWidget *parent = nullptr);

    // Opens the list window as a child window of the main window.
    static TStawkiVatForm *Pokaz(QWidget *AOwner);

protected:
    fbdb::Query &Kwerenda() override { return m_kontroler.Kwerenda(); }
    TUkladGrida UkladGrida() const override { return TStawkaVatKontroler::UstawGrida(); }
    QString PoleKlucza() const override { return QStringLiteral("vat_id"); }
    void PobierzListe() override;
    int DodajRekord() override;
    bool EdytujRekord(int AKlucz) override;
    void UsunRekord(int AKlucz) override;
    QString BrakZaznaczenia() const override { return QStringLiteral("Nie wybrano kartotek do usunięcia."); }

private:
    TDataManager *m_baza;
    TStawkaVatKontroler m_kontroler;
};

// The one open list window of VAT rates (cleared when it closes).
extern QPointer<QWidget> StawkiVatForm;
