#pragma once

#include "mileage/USamochodForm.h"

#include <QPointer>

// The list of the working firm's vehicles: add, edit, delete, and, shown
// modally (Wybierz), the picker of every vehicle box's "..." button. The
// main window keeps one list window open at a time.
class TSamochodyForm : public TListaRejestruForm<TSamochodKontroler, TSamochodForm>
{
    Q_OBJECT
public:
    explicit TSamochodyForm(TDataManager *ABaza, QWidget *parent = nullptr);

    // Opens the list window as a child window of the main window.
    static TSamochodyForm *Pokaz(QWidget *AOwner);
    // Shows the list modally as a picker. On Accepted AObiekt holds the
    // chosen vehicle, read again with its default driver; otherwise it is unchanged.
    static int Pokaz(TSamochod &AObiekt);

protected:
    QList<QPair<QString, QString>> KolumnySzybkiegoFiltru() const override;
    QString BrakZaznaczenia() const override { return QStringLiteral("Nie wybrano kartotek do usunięcia."); }
};

// The vehicle list opened from the main window (cleared when it closes).
extern QPointer<QWidget> SamochodyForm;
