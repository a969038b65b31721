#pragma once

#include "core/UKolumnaGrida.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QVariant>
#include <functional>

class DataGrid;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
namespace fbdb {
class Query;
}

// Runs `f`; an exception is shown in a message box and the window goes on,
// as the application's handler does for the event loop.
bool Bezpiecznie(QWidget *AOkno, const std::function<void()> &f);

// Lets a window see its keys before its fields do (an edit would take
// Ctrl+Insert as "copy"): the window's keyPressEvent gets every key press of
// its fields that carries Ctrl, and Shift+Enter; keys it does not use go on
// to the field.
void KlawiszeNajpierwDlaOkna(QWidget *AOkno);

// The list window of a register: quick filter over one column, the grid,
// and Dodaj / Edytuj / Usuń / Użyj / Zamknij. It lives as a child window of
// the main window, or is shown modally as a picker (Użyj visible). A
// register's window says what differs: how to load, add, edit and delete.
class TListaForm : public QDialog
{
    Q_OBJECT
public:
    explicit TListaForm(QWidget *parent = nullptr);

    DataGrid *Grid = nullptr;
    QLineEdit *EditFiltruj = nullptr;
    QComboBox *ComboBoxFiltruj = nullptr;
    QPushButton *ButtonWyczysc = nullptr;
    QPushButton *ButtonDodaj = nullptr;
    QPushButton *ButtonEdytuj = nullptr;
    QPushButton *ButtonUsun = nullptr;
    QPushButton *ButtonUzyj = nullptr;
    QPushButton *ButtonZamknij = nullptr;
    QHBoxLayout *PanelGorny = nullptr;   // filters of the register go here
    QHBoxLayout *PanelDolny = nullptr;   // buttons

    // Shown modally as a picker: Użyj closes it with Accepted.
    void UstawTrybWyboru(bool AWybor);
    bool TrybWyboru() const { return m_wybor; }

    // Loads the grid from the register (the first time also lays it out).
    void UstawInterfejs();
    // Reads the grid again, keeping the current row by its key; then moves to AKlucz when given.
    void Odswiez(const QVariant &AKlucz = QVariant());

    void Dodaj();
    void Edytuj();
    void Usun();
    void Uzyj();

    // The key of the current row (0 when none).
    int BiezacyKlucz() const;

    // Keeps the grid's column layout per user, window and grid: loaded when
    // the window opens, saved when it closes (files of the tmp folder).
    void UstawZapisUkladu(const QString &ANazwaOkna);
    QString PlikUkladu() const;

protected:
    // What a register supplies.
    virtual fbdb::Query &Kwerenda() = 0;
    virtual TUkladGrida UkladGrida() const = 0;
    virtual QString PoleKlucza() const = 0;
    // Reads the list with the window's filter into Kwerenda().
    virtual void PobierzListe() = 0;
    // Opens the edit dialog for a new record; the new key, or 0 when nothing was saved.
    virtual int DodajRekord() = 0;
    // Opens the edit dialog for the record; false when the record is no longer there.
    virtual bool EdytujRekord(int AKlucz) = 0;
    virtual void UsunRekord(int AKlucz) = 0;
    // The warning when no row is selected for deletion.
    virtual QString BrakZaznaczenia() const { return QStringLiteral("Nie wybrano pozycji do usunięcia."); }
    // Whether the selected rows may go at all, asked first, before the
    // empty-selection warning and the question (a register that refuses says
    // why itself); the list may be empty.
    virtual bool MoznaUsunacWybrane(const QList<QVariant> &) { return true; }
    // Whether a row may go, asked just before it is deleted (a register may
    // refuse with a message of its own).
    virtual bool MoznaUsunac(int) { return true; }
    // What the quick filter offers: {title, field}; by default every column
    // that shows text, in grid order.
    virtual QList<QPair<QString, QString>> KolumnySzybkiegoFiltru() const;
    // Called before the picker closes with Accepted.
    virtual void PrzedUzyciem() {}
    // A register whose list has no keys of its own (Ctrl+Insert, Ctrl+Enter,
    // Ctrl+Delete, Shift+Enter) and does nothing on a double click.
    void BezSkrotow() { m_skroty = false; }

    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;
    void showEvent(QShowEvent *e) override;

private:
    void UstawFiltr();
    void ZapiszUklad();
    bool m_wybor = false;
    bool m_ulozony = false;
    bool m_skroty = true;
    QString m_nazwaUkladu;
};

// The edit dialog of a register: "Zapisz" (Ctrl+Insert) checks, copies the
// controls into the record and saves it; "Wyjdź" (Esc) leaves without saving.
// An error of the controller leaves the dialog open with what was typed.
class TEdycjaForm : public QDialog
{
    Q_OBJECT
public:
    explicit TEdycjaForm(QWidget *parent = nullptr);

    QPushButton *ButtonZapisz = nullptr;
    QPushButton *ButtonWyjdz = nullptr;
    QVBoxLayout *Pola = nullptr; // the register's controls go here

    // Gathers the messages of the checks: hard ones refuse, soft ones ask.
    struct TKomunikaty
    {
        QString Twarde;
        QString Miekkie;
        void Blad(const QString &k);
        void Ostrzezenie(const QString &k);
    };

    void ZapiszDane();

    static inline const QString TytulBledu = QStringLiteral("Nie można zapisać - błędne dane :");
    static inline const QString PytanieMimoTo = QStringLiteral("Czy mimo to zapisać ?");

protected:
    virtual void SprawdzDane(TKomunikaty &AKomunikaty) = 0;
    // Copies the controls into the record and stores it (Dodaj or Aktualizuj).
    virtual void Zapisz() = 0;
    // Hard messages with the error icon, or with the warning icon.
    virtual bool IkonaBledu() const { return true; }
    // A register whose dialog saves by its button only (no Ctrl+Insert).
    void BezSkrotow() { m_skroty = false; }

    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    bool m_skroty = true;
};
