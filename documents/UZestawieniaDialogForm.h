#pragma once

#include "documents/UZestawienieNaglowek.h"
#include "mileage/UPracownikKontroler.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class TDataManager;

// "Parametry zestawień": shows the period and the vehicle of the statement
// header it is handed (not owned) and asks for the driver, the vehicle's
// default driver preselected. "Drukuj" accepts once a driver is chosen,
// "Anuluj" or closing rejects.
class TZestawieniaDialogForm : public QDialog
{
    Q_OBJECT
public:
    explicit TZestawieniaDialogForm(TDataManager *ABaza, QWidget *parent = nullptr);

    void UstawZestawienieNaglowek(TZestawienieNaglowek *ANaglowek) { FZestawienieNaglowek = ANaglowek; }
    TZestawienieNaglowek *ZestawienieNaglowek() const { return FZestawienieNaglowek; }

    // Fills the edits from the header and the driver combo with the working firm's employees.
    void UstawDaneNaglowka();
    // The employee chosen in the combo; nullptr when none.
    const TPracownik *WybranyPracownik() const;

    QTabWidget *PageControl = nullptr;
    QLineEdit *EditOkres = nullptr;
    QLineEdit *EditPojazd = nullptr;
    QComboBox *ComboBoxPracownik = nullptr;
    QPushButton *ButtonDrukuj = nullptr;
    QPushButton *ButtonAnuluj = nullptr;
    QStatusBar *StatusBar = nullptr;

    static inline const QString Tytul = QStringLiteral("Parametry zestawień");
    static inline const QString KomunikatBrakPracownika =
        QStringLiteral("Nie wybrano osoby kierującej. Wybierz ją z listy \"Osoba kierująca\".");

protected:
    void showEvent(QShowEvent *e) override;

private:
    void ButtonDrukujClick();

    TDataManager *m_baza;
    TZestawienieNaglowek *FZestawienieNaglowek = nullptr;
    TPracownikKontroler FPracownikKontroler;
    QList<TPracownik> FListaPracownikow;
    bool m_pokazany = false;
};
