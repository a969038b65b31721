#pragma once

#include "core/UListaRejestruForm.h"
#include "mileage/UTrasaKontroler.h"

class QTabWidget;

// The edit dialog of one route of the working firm: the route text, its
// usual kilometres, a comment and the active flag.
//
// The kilometres are typed as digits; a value stored with decimals shows
// them with a comma ("12,5") and is saved back unchanged. Text that is no
// number (pasted, or an emptied field) is refused before anything is written.
class TTrasaForm : public TEdycjaRejestruForm<TTrasaKontroler>
{
    Q_OBJECT
public:
    // ARekord: the route to edit; none adds a new one.
    TTrasaForm(TDataManager *ABaza, const TTrasa *ARekord, QWidget *parent = nullptr);

    QTabWidget *PageControlGlowny;
    QLineEdit *EditSkad;
    QLineEdit *EditKilometry;
    QLineEdit *EditOpis;
    QCheckBox *CheckBoxAktywny;

    // The kilometres as the dialog shows them: the shortest decimal form with a comma ("12", "12,5").
    static QString TekstKilometrow(Money AKilometry);

    static inline const QString BrakTrasy = QStringLiteral("Trasa musi zostać podana");
    static inline const QString ZleKilometry = QStringLiteral("Kilometry muszą być podane liczbą");

protected:
    void PrzepiszWlasne(TTrasa &ARekord) override;
};
