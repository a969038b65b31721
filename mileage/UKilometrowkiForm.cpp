/*
 * Builds the mileage list window on top of the shared vehicle-list base. The first line gets a tag
 * chooser and its button, ZbudujWybor adds the vehicle, driver and date lines, and the context
 * menu gets a tag sub-menu. The constructor needs this order: the panel and the menu must exist
 * before WczytajWybor and WczytajZnaczniki fill their combo boxes and the sub-menu. Otworz reads
 * the list last, once UstawFiltr can read every chooser. Tagging goes through the controller's
 * AktualizujZnaczniki and ends with a fresh read that returns to the current row.
 */
#include "mileage/UKilometrowkiForm.h"

#include "core/UMainForm.h"
#include "mileage/UZnacznikiForm.h"

#include "platform/widgets/ImageComboBox.h"
#include "platform/widgets/ProgramPictures.h"
#include "platform/widgets/WaitCursor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

TKilometrowkiForm::TKilometrowkiForm(TDataManager *ABaza, QWidget *parent) : TListaPojazduForm(ABaza, Tytul, parent)
{
    ZbudujPanel();
    ZbudujMenu();
    // Both loads run in one Bezpiecznie call, so if WczytajWybor throws, WczytajZnaczniki is
    // skipped as well.
    Bezpiecznie(this, [this] {
        WczytajWybor(m_baza);
        WczytajZnaczniki();
    });
    Otworz();
}

// The window takes the main window's database; the sub-window that DodajOkno returns is what gets
// maximised.
TKilometrowkiForm *TKilometrowkiForm::Pokaz(QWidget *)
{
    auto *okno = new TKilometrowkiForm(MainForm->Baza());
    MainForm->DodajOkno(okno)->showMaximized();
    return okno;
}

void TKilometrowkiForm::ZbudujPanel()
{
    // First line (the base's): the quick filter, then the tag chooser.
    ComboBoxZnaczniki = new ImageComboBox(this);
    ComboBoxZnaczniki->setObjectName(QStringLiteral("ComboBoxZnaczniki"));
    ComboBoxZnaczniki->setImageList(numberedTagPictures());
    ComboBoxZnaczniki->setMinimumContentsLength(12);
    ComboBoxZnaczniki->setToolTip(QStringLiteral("Znacznik"));
    ButtonZnaczniki = new QPushButton(applicationPictures().icon(ApplicationPicture::Tags), QString(), this);
    ButtonZnaczniki->setObjectName(QStringLiteral("ButtonZnaczniki"));
    ButtonZnaczniki->setToolTip(QStringLiteral("Znaczniki"));
    ButtonZnaczniki->setAutoDefault(false);
    // The spacing sets the tag controls apart from the base's quick filter, which shares this
    // line.
    PanelGorny->addSpacing(16);
    PanelGorny->addWidget(ComboBoxZnaczniki);
    PanelGorny->addWidget(ButtonZnaczniki);

    // Second line: vehicle and driver, each to start new trips with when
    // ticked; third line: the date range or the period, and "Wyszukaj".
    auto przypisuj = [this](const char *ANazwa) {
        auto *c = new QCheckBox(QStringLiteral("Przypisuj do nowych"), this);
        c->setObjectName(QString::fromLatin1(ANazwa));
        c->setChecked(true);
        c->setFocusPolicy(Qt::ClickFocus); // not a tab stop
        return c;
    };
    CheckBoxPrzypisujPojazd = przypisuj("CheckBoxPrzypisujPojazd");
    CheckBoxPrzypisujPracownika = przypisuj("CheckBoxPrzypisujPracownika");
    // The two check boxes are placed after the vehicle's and the driver's "..." buttons.
    ZbudujWybor(this, m_baza, QStringLiteral("Data wyjazdu"), QStringLiteral("Okres wyjazdu"), CheckBoxPrzypisujPojazd,
                CheckBoxPrzypisujPracownika);

    connect(ButtonZnaczniki, &QPushButton::clicked, this, &TKilometrowkiForm::PokazZnaczniki);
}

void TKilometrowkiForm::ZbudujMenu()
{
    // The base menu already holds Dodaj, Edytuj, Usuń and a separator; the entries added below
    // follow them.
    PopupMenuKilometrowka = ZbudujMenuPodreczne(this, "PopupMenuKilometrowka");
    ActionPokazZnaczniki =
        NowaAkcja(this, QStringLiteral("Znaczniki"), "ActionPokazZnaczniki", ApplicationPicture::Tags);
    // A picture number of -1 leaves the action without an icon, since NowaAkcja sets one only for
    // 0 or more.
    ActionUstawGrida = NowaAkcja(this, QStringLiteral("Ustawienia siatki danych"), "ActionUstawGrida", -1);
    MenuItemResetujSiatkeDanych =
        NowaAkcja(this, QStringLiteral("Resetuj Ustawienia siatki danych"), "MenuItemResetujSiatkeDanych", -1);
    connect(ActionPokazZnaczniki, &QAction::triggered, this, &TKilometrowkiForm::PokazZnaczniki);
    connect(ActionUstawGrida, &QAction::triggered, this, [this] { Grid->showColumnsDialog(); });
    connect(MenuItemResetujSiatkeDanych, &QAction::triggered, this, &TKilometrowkiForm::ResetujUkladGrida);

    // The sub-menu starts empty; WczytajZnaczniki fills it.
    Znaczniki1 = PopupMenuKilometrowka->addMenu(QStringLiteral("Znaczniki"));
    Znaczniki1->setObjectName(QStringLiteral("Znaczniki1"));
    Znaczniki1->setIcon(applicationPictures().icon(ApplicationPicture::Tags));
    PopupMenuKilometrowka->addAction(ActionUstawGrida);
    PopupMenuKilometrowka->addAction(MenuItemResetujSiatkeDanych);
    // Any item of the sub-menu tags the rows with the number that TZnacznikiForm::NrZnacznika
    // reads from that item.
    connect(Znaczniki1, &QMenu::triggered, this,
            [this](QAction *APozycja) { UstawZnacznik(TZnacznikiForm::NrZnacznika(APozycja)); });
}

void TKilometrowkiForm::WczytajZnaczniki()
{
    TFiltrZnacznik filtr;
    // Only tags of category "1" are loaded, the same category PokazZnaczniki opens the tag window
    // with.
    filtr.Kategoria = QStringLiteral("1");
    // One call fills both the chooser and the sub-menu.
    TZnacznikiForm::LadujImageComboBox(m_baza, &filtr, nullptr, ComboBoxZnaczniki, Znaczniki1);
}

// --- reading the list ---

void TKilometrowkiForm::UstawFiltr(TFiltrKilometrowka &AFiltr)
{
    // Vehicle, driver and the date range or period come from the shared choices; with no period to
    // choose, this throws KomunikatBrakOkresu and the read stops.
    UstawFiltrWyboru(AFiltr.PojazdId, AFiltr.PracownikId, AFiltr.DataWyjazduOd, AFiltr.DataWyjazduDo, AFiltr.OkresId,
                     KomunikatBrakOkresu);
    // The tag by its number, which the chooser's items carry.
    const int znacznik = ComboBoxZnaczniki->value(ComboBoxZnaczniki->currentIndex());
    // A value of 0 or less leaves AFiltr.Znacznik untouched, so the tag does not narrow the list.
    if (znacznik > 0)
        AFiltr.Znacznik = QString::number(znacznik);
}

QList<QPair<QString, QString>> TKilometrowkiForm::KolumnySzybkiegoFiltru() const
{
    // Each pair is the caption shown in the quick-filter box and the column it searches.
    return {{QStringLiteral("Nazwisko"), QStringLiteral("prac_nazwisko")},
            {QStringLiteral("Nr rej."), QStringLiteral("sam_nr_rejestracyjny")},
            {QStringLiteral("Marka"), QStringLiteral("sam_marka")},
            {QStringLiteral("Trasa"), QStringLiteral("km_trasa_skad")},
            {QStringLiteral("Cel wyjazdu"), QStringLiteral("celwyjazdu_opis")}};
}

// --- adding, editing ---

std::unique_ptr<TKilometrowkaForm> TKilometrowkiForm::NowyDialog(const TKilometrowka *ARekord)
{
    // An existing record is edited as it stands; the check boxes only matter for new trips.
    if (ARekord)
        return std::make_unique<TKilometrowkaForm>(m_baza, ARekord, this);
    // BrakWyboru stays when a box is unticked or item 0 ("Nie wybrano") is current. For example,
    // when the vehicle box is ticked and item 3 is current, that item's data becomes the vehicle
    // key.
    int pojazd = TKilometrowkaForm::BrakWyboru, pracownik = TKilometrowkaForm::BrakWyboru;
    if (CheckBoxPrzypisujPojazd->isChecked() && ComboBoxPojazd->currentIndex() > 0)
        pojazd = ComboBoxPojazd->currentData().toInt();
    if (CheckBoxPrzypisujPracownika->isChecked() && ComboBoxPracownik->currentIndex() > 0)
        pracownik = ComboBoxPracownik->currentData().toInt();
    return std::make_unique<TKilometrowkaForm>(m_baza, nullptr, this, pojazd, pracownik);
}

// --- tags ---

void TKilometrowkiForm::UstawZnacznik(int ANumer)
{
    // Nothing is tagged when the query is not active or holds no rows.
    if (!Kwerenda().isActive() || Kwerenda().data().recordCount() == 0)
        return;
    QList<int> wpisy;
    // Selected rows take precedence; the current row is used only when none is selected, and with
    // no current row the list stays empty.
    for (const QVariant &k : Grid->selectedKeys())
        wpisy.append(k.toInt());
    if (wpisy.isEmpty() && Grid->currentRow() >= 0)
        wpisy.append(BiezacyKlucz());
    // The current key is taken before the update so the refreshed list can return to that row.
    const QVariant biezacy = Grid->currentKey();
    Bezpiecznie(this, [&] { m_kontroler.AktualizujZnaczniki(m_baza, ANumer, wpisy); });
    // Whatever was tagged before an error is shown.
    const WaitCursor czekaj;
    // The refresh runs under the wait cursor and goes back to the row saved in biezacy.
    Odswiez(biezacy);
}

void TKilometrowkiForm::PokazZnaczniki()
{
    // An empty tag is passed with category 1; only an accepted dialog reloads the chooser and the
    // sub-menu.
    TZnacznik znacznik;
    if (TZnacznikiForm::Pokaz(znacznik, 1) == QDialog::Accepted)
        Bezpiecznie(this, [this] { WczytajZnaczniki(); });
}
