#pragma once

#include "core/UUzytkownikKontroler.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDataManager;

// The login dialog shown before anything else. Each "Wejdź" connects (and
// brings the schema up to date), publishes the database and the default firm
// in the shared state and checks the login and password; a successful login
// hands the user to the shared state, brings the firm's settlement periods up
// to today and ends the dialog with Accepted.
class TLogowanieForm : public QDialog
{
    Q_OBJECT
public:
    explicit TLogowanieForm(TDataManager *ABaza, QWidget *parent = nullptr);

    QLineEdit *EditNazwaUzytkownika;
    QLineEdit *EditHaslo;
    QPushButton *ButtonLoguj;
    QPushButton *ButtonAnuluj;

    void Zaloguj();

    static inline const QString BladPolaczenia = QStringLiteral("Nie można połączyć się z bazą danych");

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;

private:
    TDataManager *m_baza;
    TUzytkownikKontroler m_kontroler;
};
