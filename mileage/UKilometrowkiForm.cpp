#include "mileage/UKilometrowkiForm.h"

#include "core/UAppHelper.h"
#include "core/UDataWspolne.h"
#include "core/UGlobalnyHelper.h"
#include "core/UMainForm.h"
#include "core/UOkresKontroler.h"
#include "core/UPanelDatyOkresu.h"
#include "mileage/UPracownicyForm.h"
#include "mileage/UPracownikKontroler.h"
#include "mileage/USamochodKontroler.h"
#include "mileage/USamochodyForm.h"
#include "mileage/UZnacznikiForm.h"

#include "platform/grid/DataGrid.h"
#include "platform/widgets/ImageComboBox.h"
#include "platform/widgets/ProgramPictures.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

QString tekstFirmy()
{
    return QString::number(DataWspolne ? DataWspolne->Firma().Id : 0);
}

void wypelnij(QComboBox *ACombo, const TListaTekstow &ALista)
{
    const QSignalBlocker blokada(ACombo);
    ACombo->clear();
    for (const TElementListy &e : ALista)
        ACombo->addItem(e.Tekst.trimmed(), e.Id);
}

QPushButton *przycisk(QWidget *ARodzic, const QString &APodpis, const char *ANazwa)
{
    auto *b = new QPushButton(APodpis, ARodzic);
    b->setObjectName(QString::fromLatin1(ANazwa));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TKilometrowkiForm::TKilometrowkiForm(TDataManager *ABaza, QWidget *parent) : TListaRejestruForm(ABaza, parent)
{
    setWindowTitle(Tytul);
    resize(1100, 620);
    ZbudujPanel();
    ZbudujMenu();
    UstawInterfejsFiltrow();

    UstawZapisUkladu(Tytul);
    Wyszukaj();
    Grid->setFocus();
}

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
    PanelGorny->addSpacing(16);
    PanelGorny->addWidget(ComboBoxZnaczniki);
    PanelGorny->addWidget(ButtonZnaczniki);

    // Second line: vehicle and driver.
    auto *osoby = new QHBoxLayout;
    auto etykieta = [this](const QString &ATekst, QWidget *APole) {
        auto *l = new QLabel(ATekst, this);
        l->setBuddy(APole);
        return l;
    };
    auto lista = [this](const char *ANazwa) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(ANazwa));
        c->setMinimumContentsLength(18);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return c;
    };
    auto przypisuj = [this](const char *ANazwa) {
        auto *c = new QCheckBox(QStringLiteral("Przypisuj do nowych"), this);
        c->setObjectName(QString::fromLatin1(ANazwa));
        c->setChecked(true);
        c->setFocusPolicy(Qt::ClickFocus); // not a tab stop
        return c;
    };
    ComboBoxPojazd = lista("ComboBoxPojazd");
    ButtonPokazPojazdy = przycisk(this, QStringLiteral("..."), "ButtonPokazPojazdy");
    CheckBoxPrzypisujPojazd = przypisuj("CheckBoxPrzypisujPojazd");
    ComboBoxPracownik = lista("ComboBoxPracownik");
    ButtonPokazOsoby = przycisk(this, QStringLiteral("..."), "ButtonPokazOsoby");
    CheckBoxPrzypisujPracownika = przypisuj("CheckBoxPrzypisujPracownika");
    for (QPushButton *b : {ButtonPokazPojazdy, ButtonPokazOsoby})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    osoby->addWidget(etykieta(QStringLiteral("Pojazd"), ComboBoxPojazd));
    osoby->addWidget(ComboBoxPojazd, 1);
    osoby->addWidget(ButtonPokazPojazdy);
    osoby->addWidget(CheckBoxPrzypisujPojazd);
    osoby->addSpacing(16);
    osoby->addWidget(etykieta(QStringLiteral("Osoba kierująca"), ComboBoxPracownik));
    osoby->addWidget(ComboBoxPracownik, 1);
    osoby->addWidget(ButtonPokazOsoby);
    osoby->addWidget(CheckBoxPrzypisujPracownika);

    // Third line: the date range or the period, and "Wyszukaj".
    PanelDatyOkresu = new TPanelDatyOkresu(QStringLiteral("Data wyjazdu"), QStringLiteral("Okres wyjazdu"), this);
    RadioButtonDataWyjazdu = PanelDatyOkresu->RadioButtonDataWyjazdu;
    GroupBoxDataWyjazdu = PanelDatyOkresu->GroupBoxDataWyjazdu;
    ComboBoxSzablonDaty = PanelDatyOkresu->ComboBoxSzablonDaty;
    DateTimePickerStart = PanelDatyOkresu->DateTimePickerStart;
    DateTimePickerStop = PanelDatyOkresu->DateTimePickerStop;
    RadioButtonOkresWyjazdu = PanelDatyOkresu->RadioButtonOkresWyjazdu;
    GroupBoxOkresWyjazdu = PanelDatyOkresu->GroupBoxOkresWyjazdu;
    ComboBoxOkres = PanelDatyOkresu->ComboBoxOkres;
    ButtonWyszukaj = PanelDatyOkresu->ButtonWyszukaj;
    ActionSzukaj = PanelDatyOkresu->ActionSzukaj;

    auto *uklad = qobject_cast<QVBoxLayout *>(layout());
    uklad->insertLayout(1, osoby);
    uklad->insertWidget(2, PanelDatyOkresu);

    connect(PanelDatyOkresu, &TPanelDatyOkresu::Szukaj, this, &TKilometrowkiForm::Wyszukaj);
    connect(ButtonZnaczniki, &QPushButton::clicked, this, &TKilometrowkiForm::PokazZnaczniki);
    connect(ButtonPokazPojazdy, &QPushButton::clicked, this, &TKilometrowkiForm::ButtonPokazPojazdyClick);
    connect(ButtonPokazOsoby, &QPushButton::clicked, this, &TKilometrowkiForm::ButtonPokazOsobyClick);
}

void TKilometrowkiForm::ZbudujMenu()
{
    auto akcja = [this](const QString &APodpis, const char *ANazwa, int AObraz, const QKeySequence &AKlawisze) {
        auto *a = new QAction(APodpis, this);
        a->setObjectName(QString::fromLatin1(ANazwa));
        if (AObraz >= 0)
            a->setIcon(applicationPictures().icon(AObraz));
        // Shown in the menu; the window itself handles the keys.
        a->setShortcut(AKlawisze);
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    ActionDodaj = akcja(QStringLiteral("Dodaj"), "ActionDodaj", ApplicationPicture::Add, QKeySequence(Qt::CTRL | Qt::Key_Insert));
    ActionEdytuj = akcja(QStringLiteral("Edytuj"), "ActionEdytuj", ApplicationPicture::Edit, QKeySequence(Qt::CTRL | Qt::Key_Return));
    ActionUsun = akcja(QStringLiteral("Usuń"), "ActionUsun", ApplicationPicture::Delete, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    ActionPokazZnaczniki = akcja(QStringLiteral("Znaczniki"), "ActionPokazZnaczniki", ApplicationPicture::Tags, {});
    ActionUstawGrida = akcja(QStringLiteral("Ustawienia siatki danych"), "ActionUstawGrida", -1, {});
    MenuItemResetujSiatkeDanych = akcja(QStringLiteral("Resetuj Ustawienia siatki danych"), "MenuItemResetujSiatkeDanych", -1, {});
    connect(ActionDodaj, &QAction::triggered, this, &TKilometrowkiForm::Dodaj);
    connect(ActionEdytuj, &QAction::triggered, this, &TKilometrowkiForm::Edytuj);
    connect(ActionUsun, &QAction::triggered, this, &TKilometrowkiForm::Usun);
    connect(ActionPokazZnaczniki, &QAction::triggered, this, &TKilometrowkiForm::PokazZnaczniki);
    connect(ActionUstawGrida, &QAction::triggered, this, [this] { Grid->showColumnsDialog(); });
    connect(MenuItemResetujSiatkeDanych, &QAction::triggered, this, &TKilometrowkiForm::ResetujUkladGrida);

    PopupMenuKilometrowka = new QMenu(this);
    PopupMenuKilometrowka->setObjectName(QStringLiteral("PopupMenuKilometrowka"));
    PopupMenuKilometrowka->addAction(ActionDodaj);
    PopupMenuKilometrowka->addAction(ActionEdytuj);
    PopupMenuKilometrowka->addAction(ActionUsun);
    PopupMenuKilometrowka->addSeparator();
    Znaczniki1 = PopupMenuKilometrowka->addMenu(QStringLiteral("Znaczniki"));
    Znaczniki1->setObjectName(QStringLiteral("Znaczniki1"));
    Znaczniki1->setIcon(applicationPictures().icon(ApplicationPicture::Tags));
    PopupMenuKilometrowka->addAction(ActionUstawGrida);
    PopupMenuKilometrowka->addAction(MenuItemResetujSiatkeDanych);
    connect(Znaczniki1, &QMenu::triggered, this,
            [this](QAction *APozycja) { UstawZnacznik(TZnacznikiForm::NrZnacznika(APozycja)); });
}

void TKilometrowkiForm::contextMenuEvent(QContextMenuEvent *e)
{
    PopupMenuKilometrowka->popup(e->globalPos());
    e->accept();
}

// --- the filter controls ---

void TKilometrowkiForm::UstawInterfejsFiltrow()
{
    Bezpiecznie(this, [this] {
        WczytajPojazdy();
        WczytajPracownikow();
        TFiltrOkres filtr;
        filtr.FirmaId = tekstFirmy();
        filtr.Aktywny = QStringLiteral("1");
        TOkresKontroler().PobierzListe(m_baza, &filtr, nullptr, &ListaOkresow);
        TListaTekstow okresy;
        TOkresKontroler::WyswietlComboBoxOkresow(ListaOkresow, okresy);
        wypelnij(ComboBoxOkres, okresy);
        ComboBoxOkres->setCurrentIndex(TOkresKontroler::DajIndexListyOkresu(TGlobalnyHelper::Dzis(), ListaOkresow));
        WczytajZnaczniki();
    });
}

void TKilometrowkiForm::WczytajPojazdy()
{
    TFiltrSamochod filtr;
    filtr.FirmaId = tekstFirmy();
    TListaTekstow pozycje;
    TSamochodKontroler().PobierzListe(m_baza, &filtr, &pozycje);
    wypelnij(ComboBoxPojazd, pozycje);
    ComboBoxPojazd->setCurrentIndex(0);
}

void TKilometrowkiForm::WczytajPracownikow()
{
    TFiltrPracownik filtr;
    filtr.FirmaId = tekstFirmy();
    TListaTekstow pozycje;
    TPracownikKontroler().PobierzListe(m_baza, &filtr, &pozycje);
    wypelnij(ComboBoxPracownik, pozycje);
    ComboBoxPracownik->setCurrentIndex(0);
}

void TKilometrowkiForm::WczytajZnaczniki()
{
    TFiltrZnacznik filtr;
    filtr.Kategoria = QStringLiteral("1");
    TZnacznikiForm::LadujImageComboBox(m_baza, &filtr, nullptr, ComboBoxZnaczniki, Znaczniki1);
}

// --- reading the list ---

void TKilometrowkiForm::Wyszukaj()
{
    UstawInterfejs();
}

void TKilometrowkiForm::UstawFiltr(TFiltrKilometrowka &AFiltr)
{
    if (ComboBoxPojazd->currentIndex() > 0)
        AFiltr.PojazdId = QString::number(ComboBoxPojazd->currentData().toInt());
    if (ComboBoxPracownik->currentIndex() > 0)
        AFiltr.PracownikId = QString::number(ComboBoxPracownik->currentData().toInt());
    if (PanelDatyOkresu->WgDaty()) {
        AFiltr.DataWyjazduOd = QDateTime(DateTimePickerStart->date(), QTime(0, 0));
        AFiltr.DataWyjazduDo = QDateTime(DateTimePickerStop->date(), QTime(0, 0));
    } else {
        const int i = ComboBoxOkres->currentIndex();
        if (i < 0 || i >= ListaOkresow.size())
            throw TBlad(KomunikatBrakOkresu);
        AFiltr.OkresId = QString::number(ListaOkresow[i].Id);
    }
    // The tag by its number, which the chooser's items carry.
    const int znacznik = ComboBoxZnaczniki->value(ComboBoxZnaczniki->currentIndex());
    if (znacznik > 0)
        AFiltr.Znacznik = QString::number(znacznik);
}

QList<QPair<QString, QString>> TKilometrowkiForm::KolumnySzybkiegoFiltru() const
{
    return {{QStringLiteral("Nazwisko"), QStringLiteral("prac_nazwisko")},
            {QStringLiteral("Nr rej."), QStringLiteral("sam_nr_rejestracyjny")},
            {QStringLiteral("Marka"), QStringLiteral("sam_marka")},
            {QStringLiteral("Trasa"), QStringLiteral("km_trasa_skad")},
            {QStringLiteral("Cel wyjazdu"), QStringLiteral("celwyjazdu_opis")}};
}

// --- adding, editing ---

std::unique_ptr<TKilometrowkaForm> TKilometrowkiForm::NowyDialog(const TKilometrowka *ARekord)
{
    if (ARekord)
        return std::make_unique<TKilometrowkaForm>(m_baza, ARekord, this);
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
    if (!Kwerenda().isActive() || Kwerenda().data().recordCount() == 0)
        return;
    QList<int> wpisy;
    for (const QVariant &k : Grid->selectedKeys())
        wpisy.append(k.toInt());
    if (wpisy.isEmpty() && Grid->currentRow() >= 0)
        wpisy.append(BiezacyKlucz());
    const QVariant biezacy = Grid->currentKey();
    Bezpiecznie(this, [&] { m_kontroler.AktualizujZnaczniki(m_baza, ANumer, wpisy); });
    // Whatever was tagged before an error is shown.
    Odswiez(biezacy);
}

void TKilometrowkiForm::PokazZnaczniki()
{
    TZnacznik znacznik;
    if (TZnacznikiForm::Pokaz(znacznik, 1) == QDialog::Accepted)
        Bezpiecznie(this, [this] { WczytajZnaczniki(); });
}

// --- pickers ---

void TKilometrowkiForm::ButtonPokazPojazdyClick()
{
    Bezpiecznie(this, [this] {
        TSamochodyForm okno(m_baza, this);
        TSamochod wybrany;
        if (okno.Wybierz(wybrany) != QDialog::Accepted)
            return;
        WczytajPojazdy();
        ComboBoxPojazd->setCurrentIndex(ComboBoxPojazd->findData(wybrany.Id));
    });
}

void TKilometrowkiForm::ButtonPokazOsobyClick()
{
    Bezpiecznie(this, [this] {
        TPracownicyForm okno(m_baza, this);
        TPracownik wybrany;
        if (okno.Wybierz(wybrany) != QDialog::Accepted)
            return;
        WczytajPracownikow();
        ComboBoxPracownik->setCurrentIndex(ComboBoxPracownik->findData(wybrany.Id));
    });
}

// --- grid layout ---

void TKilometrowkiForm::ResetujUkladGrida()
{
    TAppHelper::KasujPlikUstawienGrida(windowTitle());
    Grid->setEnabled(false);
    Bezpiecznie(this, [this] {
        Grid->setGridLayout(UkladGrida().DoGrida());
        Grid->setQuickFilter(ComboBoxFiltruj->currentData().toString(), EditFiltruj->text().trimmed());
    });
    Grid->setEnabled(true);
}
