#include "documents/URachunkiForm.h"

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

#include "platform/grid/DataGrid.h"
#include "platform/widgets/ProgramPictures.h"

#include <QAction>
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

QPointer<QWidget> RachunkiForm;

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

TRachunkiForm::TRachunkiForm(TDataManager *ABaza, QWidget *parent) : TListaRejestruForm(ABaza, parent)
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

TRachunkiForm *TRachunkiForm::Pokaz(QWidget *)
{
    auto *okno = new TRachunkiForm(MainForm->Baza());
    MainForm->DodajOkno(okno)->showMaximized();
    RachunkiForm = okno;
    return okno;
}

void TRachunkiForm::ZbudujPanel()
{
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
    ComboBoxPojazd = lista("ComboBoxPojazd");
    ButtonPokazPojazdy = przycisk(this, QStringLiteral("..."), "ButtonPokazPojazdy");
    ComboBoxPracownik = lista("ComboBoxPracownik");
    ButtonPokazOsoby = przycisk(this, QStringLiteral("..."), "ButtonPokazOsoby");
    for (QPushButton *b : {ButtonPokazPojazdy, ButtonPokazOsoby})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    osoby->addWidget(etykieta(QStringLiteral("Pojazd"), ComboBoxPojazd));
    osoby->addWidget(ComboBoxPojazd, 1);
    osoby->addWidget(ButtonPokazPojazdy);
    osoby->addSpacing(16);
    osoby->addWidget(etykieta(QStringLiteral("Osoba kierująca"), ComboBoxPracownik));
    osoby->addWidget(ComboBoxPracownik, 1);
    osoby->addWidget(ButtonPokazOsoby);

    // Third line: the date range or the period, and "Wyszukaj".
    PanelDatyOkresu = new TPanelDatyOkresu(QStringLiteral("Data rachunku"), QStringLiteral("Okres rachunku"), this);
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

    connect(PanelDatyOkresu, &TPanelDatyOkresu::Szukaj, this, &TRachunkiForm::Wyszukaj);
    connect(ButtonPokazPojazdy, &QPushButton::clicked, this, &TRachunkiForm::ButtonPokazPojazdyClick);
    connect(ButtonPokazOsoby, &QPushButton::clicked, this, &TRachunkiForm::ButtonPokazOsobyClick);
}

void TRachunkiForm::ZbudujMenu()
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
    MenuItemUstawieniaSiatkiDanych =
        akcja(QStringLiteral("Ustawienia siatki danych"), "MenuItemUstawieniaSiatkiDanych", -1, {});
    MenuItemResetujUstawieniaSiatki =
        akcja(QStringLiteral("Resetuj ustawienia siatki danych"), "MenuItemResetujUstawieniaSiatki", -1, {});
    connect(ActionDodaj, &QAction::triggered, this, &TRachunkiForm::Dodaj);
    connect(ActionEdytuj, &QAction::triggered, this, &TRachunkiForm::Edytuj);
    connect(ActionUsun, &QAction::triggered, this, &TRachunkiForm::Usun);
    connect(MenuItemUstawieniaSiatkiDanych, &QAction::triggered, this, [this] { Grid->showColumnsDialog(); });
    connect(MenuItemResetujUstawieniaSiatki, &QAction::triggered, this, &TRachunkiForm::ResetujUkladGrida);

    PopupMenuRachunki = new QMenu(this);
    PopupMenuRachunki->setObjectName(QStringLiteral("PopupMenuRachunki"));
    PopupMenuRachunki->addAction(ActionDodaj);
    PopupMenuRachunki->addAction(ActionEdytuj);
    PopupMenuRachunki->addAction(ActionUsun);
    PopupMenuRachunki->addSeparator();
    PopupMenuRachunki->addAction(MenuItemUstawieniaSiatkiDanych);
    PopupMenuRachunki->addAction(MenuItemResetujUstawieniaSiatki);
}

void TRachunkiForm::contextMenuEvent(QContextMenuEvent *e)
{
    PopupMenuRachunki->popup(e->globalPos());
    e->accept();
}

// --- the filter controls ---

void TRachunkiForm::UstawInterfejsFiltrow()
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
    });
}

void TRachunkiForm::WczytajPojazdy()
{
    TFiltrSamochod filtr;
    filtr.FirmaId = tekstFirmy();
    TListaTekstow pozycje;
    TSamochodKontroler().PobierzListe(m_baza, &filtr, &pozycje);
    wypelnij(ComboBoxPojazd, pozycje);
    ComboBoxPojazd->setCurrentIndex(0);
}

void TRachunkiForm::WczytajPracownikow()
{
    TFiltrPracownik filtr;
    filtr.FirmaId = tekstFirmy();
    TListaTekstow pozycje;
    TPracownikKontroler().PobierzListe(m_baza, &filtr, &pozycje);
    wypelnij(ComboBoxPracownik, pozycje);
    ComboBoxPracownik->setCurrentIndex(0);
}

// --- reading the list ---

void TRachunkiForm::Wyszukaj()
{
    UstawInterfejs();
}

void TRachunkiForm::UstawFiltr(TFiltrRachunek &AFiltr)
{
    if (ComboBoxPojazd->currentIndex() > 0)
        AFiltr.PojazdId = QString::number(ComboBoxPojazd->currentData().toInt());
    if (ComboBoxPracownik->currentIndex() > 0)
        AFiltr.PracownikId = QString::number(ComboBoxPracownik->currentData().toInt());
    if (PanelDatyOkresu->WgDaty()) {
        AFiltr.DataRachunkuOd = QDateTime(DateTimePickerStart->date(), QTime(0, 0));
        AFiltr.DataRachunkuDo = QDateTime(DateTimePickerStop->date(), QTime(0, 0));
    } else {
        const int i = ComboBoxOkres->currentIndex();
        if (i < 0 || i >= ListaOkresow.size())
            throw TBlad(KomunikatBrakOkresu);
        AFiltr.OkresId = QString::number(ListaOkresow[i].Id);
    }
}

QList<QPair<QString, QString>> TRachunkiForm::KolumnySzybkiegoFiltru() const
{
    return {{QStringLiteral("Wg. Nr. rachunku."), QStringLiteral("rach_numer_rachunku")},
            {QStringLiteral("Wg. kontrahenta"), QStringLiteral("firma_nazwa")},
            {QStringLiteral("Wg. nr rej."), QStringLiteral("sam_nr_rejestracyjny")}};
}

// --- pickers ---

void TRachunkiForm::ButtonPokazPojazdyClick()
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

void TRachunkiForm::ButtonPokazOsobyClick()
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

void TRachunkiForm::ResetujUkladGrida()
{
    TAppHelper::KasujPlikUstawienGrida(windowTitle());
    Grid->setEnabled(false);
    Grid->setGridLayout(UkladGrida().DoGrida());
    Grid->setQuickFilter(ComboBoxFiltruj->currentData().toString(), EditFiltruj->text().trimmed());
    Grid->setEnabled(true);
}
