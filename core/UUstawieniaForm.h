#pragma once

#include "core/UListaRejestruForm.h"
#include "core/UUstawieniaKontroler.h"

class QLabel;
class QTabWidget;

// The settings dialog ("Ustawienia"): the four per-kilometre rates, with four
// decimals, and the program's look. Choosing a look applies it and writes it
// to ust_trasomat.ini at once, also when the dialog is then left; the rates
// are saved only by "Zapisz".
class TUstawieniaForm : public TEdycjaRejestruForm<TUstawieniaKontroler>
{
    Q_OBJECT
public:
    // AUstawienia: the settings row as loaded (Id 0 when there is none yet).
    TUstawieniaForm(TDataManager *ABaza, const TUstawienia &AUstawienia, QWidget *parent = nullptr);

    // Shows the dialog over the main window, modally, for the settings row;
    // Accepted after a save.
    static int Pokaz(const TUstawienia &AObiekt);

    const TUstawienia &Ustawienia() const { return Rekord(); }

    // The combo's text was chosen or typed: write it and apply the look.
    void ZmianaSkorki();

    QTabWidget *PageControlGlowny;
    QLabel *LabelSamochodDo900;
    MoneyEdit *EditStawkaDo900;
    QLabel *LabelSamochodOsobowyPonad900;
    MoneyEdit *EditStawkaPow900;
    QLabel *LabelStawkaMotocykl;
    MoneyEdit *EditStawkaMotocykl;
    QLabel *LabelMotorower;
    MoneyEdit *EditStawkaMotorower;
    QLabel *LabelStyl;
    QComboBox *ComboBoxStyles;

    static inline const QString KomunikatSkorki = QStringLiteral("Skórka została zmieniona");

protected:
    void PrzepiszWlasne(TUstawienia &AUstawienia) override;
};
