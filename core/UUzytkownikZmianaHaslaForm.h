#pragma once

#include "core/UUzytkownikModel.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Zmiana hasła": the old password, the new one and its repetition, all
// masked. "Zapisz" accepts only when the old password is the user's current
// one and the repetition matches; the caller then takes NoweHaslo(). Nothing
// is written to the database here.
class TUzytkownikZmianaHaslaForm : public QDialog
{
    Q_OBJECT
public:
    // AUzytkownik: the user whose password changes (read only, not kept beyond the dialog).
    explicit TUzytkownikZmianaHaslaForm(const TUzytkownik &AUzytkownik, QWidget *parent = nullptr);

    // The new password as it is to be set: the typed text trimmed, letter case kept.
    QString NoweHaslo() const;

    void Zapisz();

    QLineEdit *EditStareHaslo;
    QLineEdit *EditNoweHaslo;
    QLineEdit *EditNoweHasloPowtorz;
    QPushButton *ButtonZapisz;
    QPushButton *ButtonWyjdz;

    static inline const QString TytulBledu = QStringLiteral("Błędne dane :");
    static inline const QString KomunikatStareHaslo = QStringLiteral("Stare hasło błędne");
    static inline const QString KomunikatNoweHasla = QStringLiteral("Nowe hasła nie zgadzają się");

private:
    bool ZgodneStareHaslo() const;

    const TUzytkownik &m_uzytkownik;
};
