#pragma once

#include "core/UUzytkownikForm.h"

#include <QPointer>


// The list window of the program's users ("Użytkownicy"), common to every
// firm. The user "Admin" cannot be deleted.
class TUzytkownicyForm : public TListaRejestruForm<TUzytkownikKontroler, TUzytkownikForm>
{
    Q_OBJECT
public:
    // ATrybUzyj non-zero: a picker with "Użyj".
    explicit TUzytkownicyForm(TDataManager *ABaza, int ATrybUzyj = 0, QWidget *parent = nullptr);

    int TrybUzyj() const { return TrybWyboru() ? 1 : 0; }

    // Opens the list window as a child window of the main window; it is
    // never a picker there, whatever ATrybUzyj says.
    static TUzytkownicyForm *Pokaz(QWidget *AOwner, int ATrybUzyj = 0);
    // Shows the list as a modal picker; on OK the chosen user is loaded into
    // AObiekt. Returns the dialog's result.
    static int Pokaz(TUzytkownik &AObiekt, int ATrybUzyj);

    static inline const QString KomunikatAdmin = QStringLiteral("Użytkonik Admin nie może zostać usunięty");

protected:
    QString BrakZaznaczenia() const override { return QStringLiteral("Nie wybrano kartotek do usunięcia."); }
    bool MoznaUsunac(int AKlucz) override;
    QList<QPair<QString, QString>> KolumnySzybkiegoFiltru() const override;
};

// The one open list window of users (cleared when it closes).
extern QPointer<QWidget> UzytkownicyForm;
