#pragma once

#include "core/UOkresForm.h"

#include <QPointer>

class QAction;
class QLabel;
class QMenu;

// The list window of the selected own firm's settlement periods. Periods are
// made by the generation, never added or deleted by hand: the window only
// switches them between active and inactive, for the selected rows at once
// or one at a time in the period dialog.
class TOkresyForm : public TListaRejestruForm<TOkresKontroler, TOkresForm>
{
    Q_OBJECT
public:
    explicit TOkresyForm(TDataManager *ABaza, QWidget *parent = nullptr);

    // Opens the list window as a child window of the main window.
    static TOkresyForm *Pokaz(QWidget *AOwner);

    // Reads the list with the activity chosen in ComboBoxAktywne.
    void Wyszukaj();
    // Sets the active flag (1) or clears it (0) on every selected period, after a question.
    void ZmienAktywnosc(int AWartosc);

    QLabel *LabelAktywne = nullptr;
    QComboBox *ComboBoxAktywne = nullptr;   // "Aktywne", "Nieaktywne", "Wszystkie"
    QPushButton *ButtonWyszukaj = nullptr;
    QMenu *PopupMenuOkresy = nullptr;
    QAction *ActionSzukaj = nullptr;
    QAction *ActionEdytuj = nullptr;
    QAction *ActionZmienAktywnoscAktywny = nullptr;
    QAction *ActionZmienAktywnoscNieaktywny = nullptr;

protected:
    void UstawFiltr(TFiltrOkres &AFiltr) override;
    QList<QPair<QString, QString>> KolumnySzybkiegoFiltru() const override;
    int DodajRekord() override { return 0; }
    void UsunRekord(int) override {}
};

// The one open list window of periods (cleared when it closes).
extern QPointer<QWidget> OkresyForm;
