#pragma once

#include "core/UKontrolki.h"
#include "core/UListaRejestruForm.h"
#include "mileage/UPracownikKontroler.h"

// The dialog of one employee ("Pracownik"). The first name and the surname
// are required; texts are stored as typed. The properties it does not show
// (the short name among them) keep what the record holds.
class TPracownikForm : public TEdycjaRejestruForm<TPracownikKontroler>, public TKontrolkiKontaktu
{
    Q_OBJECT
public:
    // ARekord: the employee to edit; none adds a new one.
    TPracownikForm(TDataManager *ABaza, const TPracownik *ARekord, QWidget *parent = nullptr);

    // The employee as saved (with its key after an insert).
    const TPracownik &Pracownik() const { return Rekord(); }

    QLineEdit *EditImie;
    QLineEdit *EditNazwisko;
    QLineEdit *EditImie2;
    QLineEdit *EditAdres;
    QLineEdit *EditKodPocztowy;
    QLineEdit *EditMiejscowosc;
    QCheckBox *CheckBoxAktywny;

    static constexpr int DlugoscNotatki = 300; // the column's length
    static inline const QString KomunikatBrakImienia = QStringLiteral("Imie musi zostać podane");
    static inline const QString KomunikatBrakNazwiska = QStringLiteral("Nazwisko musi zostać podane");
};
