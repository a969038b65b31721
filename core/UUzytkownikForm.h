#pragma once

#include "core/UListaRejestruForm.h"
#include "core/UListaTekstow.h"
#include "core/UUzytkownikKontroler.h"

#include <functional>

// The edit dialog of one user ("Użytkownik"). The login is required, stored
// trimmed and unique in any letter case; the login of "Admin" cannot be
// changed. A new password is set through "Ustaw Hasło" and reaches the
// database only when the user is saved.
class TUzytkownikForm : public TEdycjaRejestruForm<TUzytkownikKontroler>
{
    Q_OBJECT
public:
    // AUzytkownik: the user to edit as loaded; none adds a new one.
    TUzytkownikForm(TDataManager *ABaza, const TUzytkownik *AUzytkownik, QWidget *parent = nullptr);

    // The user as saved (its key after an insert).
    const TUzytkownik &Uzytkownik() const { return Rekord(); }

    // "Ustaw Hasło": the password dialog; on OK the new password waits in the user for the save.
    void UstawHaslo();

    // The employees of a firm for ComboBoxPracownik: "Nie wybrano" (0) first,
    // then each employee's name with its key. The employee register supplies
    // it; without one the box offers "Nie wybrano" alone.
    using TListaPracownikow = std::function<TListaTekstow(TDataManager *ABaza, int AFirmaId)>;
    static void UstawListePracownikow(TListaPracownikow AFunkcja);

    QPushButton *btnUstawHaslo;
    QLineEdit *EditLogin;
    QLineEdit *EditImie;
    QLineEdit *EditNazwisko;
    QLineEdit *EditEmail;
    QComboBox *ComboBoxPracownik;
    QCheckBox *CheckBoxAktywny;

    static inline const QString KomunikatBrakLoginu = QStringLiteral("Login musi być podany");
    static inline const QString KomunikatDuplikat = QStringLiteral("Użytkownik o tym loginie już istnieje");

protected:
    void SprawdzWlasne(TKomunikaty &k) override;
    void PrzepiszWlasne(TUzytkownik &u) override;
    bool IkonaBledu() const override { return false; }
};
