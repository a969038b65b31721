#pragma once

#include "documents/URachunekForm.h"
#include "mileage/UListaPojazduForm.h"

#include <QPointer>

// The bill list ("Rachunki"): the working firm's bills of a settlement
// period or of a date range, narrowed by vehicle and driver when
// "Wyszukaj" reads the list (choosing them alone reads nothing; a change
// of the dates, or a date template, reads once the user pauses). The quick filter looks
// at the bill number, the contractor or the registration number of the rows
// read; the totals of quantity, net, VAT and gross are those of the rows
// shown. Adds, edits and deletes bills through the bill dialog; a bill
// another station deleted meanwhile is said so and the list read again.
// The grid's columns are kept per user. The main window keeps one list.
class TRachunkiForm : public TListaPojazduForm<TRachunekKontroler, TRachunekForm>
{
    Q_OBJECT
public:
    explicit TRachunkiForm(TDataManager *ABaza, QWidget *parent = nullptr);

    // Opens the list, maximised, as a child window of the main window.
    static TRachunkiForm *Pokaz(QWidget *AOwner);

    QMenu *PopupMenuRachunki = nullptr;
    QAction *MenuItemUstawieniaSiatkiDanych = nullptr;
    QAction *MenuItemResetujUstawieniaSiatki = nullptr;

    static inline const QString Tytul = QStringLiteral("Rachunki");
    static inline const QString KomunikatBrakOkresu = QStringLiteral(
        "Nie wybrano okresu rachunku - firma nie ma aktywnych okresów. Wyszukaj według daty rachunku "
        "albo ustaw okres jako aktywny w oknie okresów.");

protected:
    void UstawFiltr(TFiltrRachunek &AFiltr) override;
    QList<QPair<QString, QString>> KolumnySzybkiegoFiltru() const override;

private:
    void ZbudujMenu();
};

// The bill list of the main window (cleared when it closes).
extern QPointer<QWidget> RachunkiForm;
