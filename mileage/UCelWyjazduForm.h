#pragma once

#include "core/UListaRejestruForm.h"
#include "mileage/UCelWyjazduKontroler.h"

class QTabWidget;

// The edit dialog of one trip purpose of the working firm: its text and the active flag.
class TCelWyjazduForm : public TEdycjaRejestruForm<TCelWyjazduKontroler>
{
    Q_OBJECT
public:
    // ARekord: the purpose to edit; none adds a new one.
    TCelWyjazduForm(TDataManager *ABaza, const TCelWyjazdu *ARekord, QWidget *parent = nullptr);

    QTabWidget *PageControlGlowny;
    QLineEdit *EditOpis;
    QCheckBox *CheckBoxAktywny;

    static inline const QString BrakOpisu = QStringLiteral("Opis musi zostać podany");
};
