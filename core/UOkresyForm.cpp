/*
 * The list window of periods, built on the generic register list form. It hides adding and
 * deleting and turns their overrides into no-ops. It adds an activity combo with a search button
 * above the grid, and a context menu with edit and the two activity changes. UstawFiltr restricts
 * the list to the selected firm and the chosen activity. ZmienAktywnosc takes the selected keys,
 * asks, changes them through the controller in one transaction, and refreshes the list keeping the
 * current row.
 */
#include "core/UOkresyForm.h"
#include "core/UDataWspolne.h"
#include "core/UMainForm.h"
#include "core/UOknaKomunikaty.h"
#include "core/UOkresForm.h"

#include "platform/grid/DataGrid.h"
#include "platform/widgets/ProgramPictures.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

// A QPointer becomes null when the window it points to is destroyed.
QPointer<QWidget> OkresyForm;

TOkresyForm::TOkresyForm(TDataManager *ABaza, QWidget *parent) : TListaRejestruForm(ABaza, parent)
{
    setWindowTitle(QStringLiteral("Okresy"));
    resize(640, 480);
    // Periods come from the generation only.
    ButtonDodaj->hide();
    ButtonUsun->hide();

    ActionSzukaj = new QAction(applicationPictures().icon(ApplicationPicture::Search), QStringLiteral("Wyszukaj"), this);
    ActionSzukaj->setObjectName(QStringLiteral("ActionSzukaj"));
    ActionEdytuj = new QAction(applicationPictures().icon(ApplicationPicture::Edit), QStringLiteral("Edytuj"), this);
    ActionEdytuj->setObjectName(QStringLiteral("ActionEdytuj"));
    ActionZmienAktywnoscAktywny = new QAction(QStringLiteral("Ustaw aktywny"), this);
    ActionZmienAktywnoscAktywny->setObjectName(QStringLiteral("ActionZmienAktywnoscAktywny"));
    ActionZmienAktywnoscNieaktywny = new QAction(QStringLiteral("Ustaw nieaktywny"), this);
    ActionZmienAktywnoscNieaktywny->setObjectName(QStringLiteral("ActionZmienAktywnoscNieaktywny"));
    connect(ActionSzukaj, &QAction::triggered, this, &TOkresyForm::Wyszukaj);
    connect(ActionEdytuj, &QAction::triggered, this, &TOkresyForm::Edytuj);
    // Each lambda fixes the value passed: 1 sets the flag, 0 clears it.
    connect(ActionZmienAktywnoscAktywny, &QAction::triggered, this, [this] { ZmienAktywnosc(1); });
    connect(ActionZmienAktywnoscNieaktywny, &QAction::triggered, this, [this] { ZmienAktywnosc(0); });

    LabelAktywne = new QLabel(QStringLiteral("Pokaż"), this);
    LabelAktywne->setObjectName(QStringLiteral("LabelAktywne"));
    ComboBoxAktywne = new QComboBox(this);
    ComboBoxAktywne->setObjectName(QStringLiteral("ComboBoxAktywne"));
    ComboBoxAktywne->addItems({QStringLiteral("Aktywne"), QStringLiteral("Nieaktywne"), QStringLiteral("Wszystkie")});
    LabelAktywne->setBuddy(ComboBoxAktywne);
    ButtonWyszukaj = new QPushButton(ActionSzukaj->icon(), ActionSzukaj->text(), this);
    ButtonWyszukaj->setObjectName(QStringLiteral("ButtonWyszukaj"));
    ButtonWyszukaj->setAutoDefault(false);
    // The button triggers the action, so both paths run the same search.
    connect(ButtonWyszukaj, &QPushButton::clicked, ActionSzukaj, &QAction::trigger);
    PanelGorny->insertWidget(0, LabelAktywne);
    PanelGorny->insertWidget(1, ComboBoxAktywne);
    PanelGorny->insertWidget(2, ButtonWyszukaj);

    PopupMenuOkresy = new QMenu(this);
    PopupMenuOkresy->setObjectName(QStringLiteral("PopupMenuOkresy"));
    PopupMenuOkresy->addAction(ActionEdytuj);
    PopupMenuOkresy->addAction(ActionZmienAktywnoscAktywny);
    PopupMenuOkresy->addAction(ActionZmienAktywnoscNieaktywny);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point is mapped from the grid's viewport to the screen, where popup expects it.
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenuOkresy->popup(Grid->viewport()->mapToGlobal(p)); });

    // The list is read once when the window opens.
    Wyszukaj();
}

// The owner argument is unused; the window is made without a parent and handed to the main window.
TOkresyForm *TOkresyForm::Pokaz(QWidget *)
{
    auto *okno = new TOkresyForm(MainForm->Baza());
    MainForm->DodajOkno(okno);
    return okno;
}

void TOkresyForm::Wyszukaj()
{
    UstawInterfejs();
}

QList<QPair<QString, QString>> TOkresyForm::KolumnySzybkiegoFiltru() const
{
    // The year is a column the grid does not show.
    return {{QStringLiteral("Nazwa"), QStringLiteral("okres_nazwa")},
            {QStringLiteral("Opis"), QStringLiteral("okres_opis")},
            {QStringLiteral("Rok"), QStringLiteral("okres_rok")}};
}

void TOkresyForm::UstawFiltr(TFiltrOkres &AFiltr)
{
    // The firm condition is always set, so only the selected firm's periods are listed.
    AFiltr.FirmaId = TekstIdFirmy();
    switch (ComboBoxAktywne->currentIndex()) {
    // The combo's order maps to the flag: "Aktywne" 1, "Nieaktywne" 0; "Wszystkie" leaves Aktywny
    // empty, which sets no condition.
    case 0: AFiltr.Aktywny = QStringLiteral("1"); break;
    case 1: AFiltr.Aktywny = QStringLiteral("0"); break;
    default: break; // every period
    }
}

void TOkresyForm::ZmienAktywnosc(int AWartosc)
{
    // With no query or no rows there is nothing to change, and no message is shown.
    if (!Kwerenda().isActive() || Kwerenda().data().recordCount() == 0)
        return;
    const QList<QVariant> klucze = Grid->selectedKeys(); // the last selected first
    if (klucze.isEmpty()) {
        TKomunikat::Ostrzezenie(this, QStringLiteral("Uwaga"), QStringLiteral("Nie wybrano okresów do zmiany aktywności."));
        return;
    }
    if (!TKomunikat::Pytanie(this, QStringLiteral("Czy zmienić aktywność wybranych okresów ?")))
        return;
    // The current key is taken before the change, so Odswiez can put the cursor back on that row.
    const QVariant biezacy = Grid->currentKey();
    QList<int> okresy;
    for (const QVariant &k : klucze)
        okresy.append(k.toInt());
    Bezpiecznie(this, [&] { m_kontroler.UstawAktywne(m_baza, okresy, AWartosc); });
    Odswiez(biezacy);
}
