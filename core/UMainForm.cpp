/*
 * Builds the program's main window and hands child windows their place in it. A fixed table of
 * actions is created first, all disabled. The top panel, the side menu's buttons and the menu bar
 * then look these actions up by object name, so they share one trigger and one enabled state.
 * Subsystems later bind window-opening functions through UstawAkcje, which enables each action,
 * and they place windows with DodajOkno and PokazJedno. Uruchom must follow construction: it
 * creates the database manager, runs the login and, once the login is accepted, starts the version
 * check whose signal reveals the two links in the top panel.
 */
#include "core/UMainForm.h"
#include "core/UArchiwizacjaForm.h"
#include "core/UDataManager.h"
#include "core/UDataWspolne.h"
#include "core/UGlobalnyHelper.h"
#include "core/ULogowanieForm.h"
#include "core/UNowaWersja.h"
#include "core/UOProgramieForm.h"
#include "core/UOknaKomunikaty.h"
#include "core/UOknaObrazy.h"

#include "platform/widgets/LinkLabel.h"
#include "platform/widgets/ProgramPictures.h"

#include <QAction>
#include <QCloseEvent>
#include <stdexcept>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

// Set by the constructor. The destructor clears it only while it still points at that instance.
TMainForm *MainForm = nullptr;

namespace {

// One row of the action table: the object name Akcja finds it by, the caption as UTF-8 and the
// picture index.
struct OpisAkcji
{
    const char *nazwa;
    const char *podpis;
    int obraz; // index in the application pictures, -1 none
};

// Every action of the window, all in the category "Glowne".
const OpisAkcji akcje[] = {
    {"ActionPokazKilometrowka", "Kilometrówka", ApplicationPicture::Mileage},
    {"ActionPokazRachunki", "Rachunki", ApplicationPicture::Bills},
    {"ActionPokazEwidencjePit", "Zestawienia PIT, VAT", ApplicationPicture::Statements},
    {"ActionPokazCeleWyjazdu", "Cele wyjazdu", ApplicationPicture::TripPurposes},
    {"ActionPokazPracownikow", "Pracownicy", ApplicationPicture::Employees},
    {"ActionPokazSamochody", "Pojazdy", ApplicationPicture::Vehicles},
    {"ActionPokazTrasy", "Trasy", ApplicationPicture::Routes},
    {"ActionPokazUstawienia", "Ustawienia", ApplicationPicture::Settings},
    {"ActionPokazOkresy", "Okresy", ApplicationPicture::Periods},
    {"ActionUzytkownicy", "Użytkownicy", -1},
    {"ActionPokazFirmyWlasne", "Firmy Własne", -1},
    {"ActionPokazKontrahenta", "Kontrahenci", -1},
    {"ActionPokazStawkiVat", "Stawki VAT", -1},
    {"ActionZamknijWszystkieOkna", "Zamknij wszystkie okna", -1},
    {"ActionZmianaWybranejFirmy", "", -1},
};

// One heading of the side menu: its caption, its background colour and the names of the actions
// listed as buttons under it.
struct Kategoria
{
    const char *podpis;
    QColor kolor;
    QList<const char *> przyciski;
};

// setDefaultAction gives the button the action's caption, icon, enabled state and trigger, so
// enabling the action in UstawAkcje enables the button as well.
QToolButton *przyciskKategorii(QWidget *rodzic, QAction *a)
{
    auto *b = new QToolButton(rodzic);
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setFixedHeight(40);
    b->setAutoRaise(true);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    b->setStyleSheet(QStringLiteral("QToolButton { background: white; color: black; text-align: left; padding-left: 8px; }"
                                    "QToolButton:hover, QToolButton:checked { background: rgb(230, 230, 230); }"
                                    "QToolButton:disabled { color: gray; }"));
    return b;
}

} // namespace

TMainForm::TMainForm()
{
    MainForm = this;
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Trasomat 2018"));
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    setWindowIcon(QIcon(TOknaObrazy::ObrazProgramu(64)));
    // Must run before the panel, side menu and menu bar are built, since all of them fetch actions
    // by name.
    UtworzAkcje();

    auto *srodek = new QWidget(this);
    auto *pion = new QVBoxLayout(srodek);
    pion->setContentsMargins(0, 0, 0, 0);
    pion->setSpacing(0);
    setCentralWidget(srodek);
    // The panel is parented to the window here and taken back by its object name further down, to
    // put it above the splitter.
    UtworzGornyPanel();
    auto *podzial = new QSplitter(Qt::Horizontal, srodek);
    UtworzMenuBoczne();
    // Reparented into the splitter; the addWidget calls below fix it as the first pane.
    m_menuBoczne->setParent(podzial);
    m_okna = new QMdiArea(podzial);
    m_okna->setObjectName(QStringLiteral("Okna"));
    m_okna->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_okna->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The area takes its background from the palette once; a new look must repaint it.
    m_okna->installEventFilter(this);
    podzial->addWidget(m_menuBoczne);
    podzial->addWidget(m_okna);
    // Only the area grows when the window is resized; the side menu keeps its width. The initial
    // split is 200 to 1000.
    podzial->setStretchFactor(1, 1);
    podzial->setSizes({200, 1000});
    pion->addWidget(findChild<QWidget *>(QStringLiteral("PanelGorny")));
    pion->addWidget(podzial, 1);
    UtworzMenu();
    UtworzPasekStanu();

    // Created after the top panel so the lambda's labels exist. The lambda only shows them;
    // Uruchom hides them again before each new check.
    m_wersja = new TSprawdzanieWersji(this);
    connect(m_wersja, &TSprawdzanieWersji::NowaWersja, this, [this] {
        LabelNowaWersja->setText(QStringLiteral("Pojawiła się nowa wersja - pobierz"));
        LabelCoNowego->setText(QStringLiteral("Zobacz zmiany w nowej wersji"));
        LabelNowaWersja->show();
        LabelCoNowego->show();
    });
}

TMainForm::~TMainForm()
{
    // Child windows go before the database they read.
    if (m_okna)
        m_okna->closeAllSubWindows();
    // DataWspolne is given no database before m_baza destroys the manager on the next line.
    if (DataWspolne)
        DataWspolne->UstawBaze(nullptr);
    m_baza.reset();
    // Clears the global only if no other instance has taken it over.
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::UtworzAkcje()
{
    for (const OpisAkcji &o : akcje) {
        auto *a = new QAction(QString::fromUtf8(o.podpis), this);
        a->setObjectName(QString::fromLatin1(o.nazwa));
        a->setProperty("kategoria", QStringLiteral("Glowne"));
        if (o.obraz >= 0)
            a->setIcon(applicationPictures().icon(o.obraz));
        // The windows of the registers are attached by UstawAkcje; until then an action opens nothing.
        a->setEnabled(false);
    }
    Akcja(QStringLiteral("ActionPokazOkresy"))->setToolTip(QStringLiteral("Okresy rozliczeniowe"));
    // Only these two actions are bound here; every other action stays disabled until a subsystem
    // binds it.
    UstawAkcje(QStringLiteral("ActionZamknijWszystkieOkna"), [this] { ZamknijWszystkieOkna(); });
    UstawAkcje(QStringLiteral("ActionZmianaWybranejFirmy"), [this] { ZmianaWybranejFirmy(); });
}

QAction *TMainForm::Akcja(const QString &ANazwaAkcji) const
{
    // Searches direct children only, which is where UtworzAkcje puts every action. An unknown name
    // gives null.
    return findChild<QAction *>(ANazwaAkcji, Qt::FindDirectChildrenOnly);
}

void TMainForm::UstawAkcje(const QString &ANazwaAkcji, const std::function<void()> &AOtworz)
{
    // An unknown name throws instead of silently leaving an action unbound.
    QAction *a = Akcja(ANazwaAkcji);
    if (!a)
        throw std::logic_error("UstawAkcje: the main window has no action " + ANazwaAkcji.toStdString());
    // Drops earlier handlers of triggered, so binding the same action again replaces its handler
    // instead of adding a second one.
    disconnect(a, &QAction::triggered, nullptr, nullptr);
    // AOtworz is copied into the lambda, so the caller's function object need not outlive this
    // call.
    connect(a, &QAction::triggered, this, [AOtworz] { AOtworz(); });
    a->setEnabled(true);
}

void TMainForm::UstawAkcje(const QList<TAkcjaOkna> &ATabela)
{
    for (const TAkcjaOkna &a : ATabela) {
        // With Jedno set, the window is kept in the QPointer it points to and is reused while
        // open; that QPointer must live as long as the action can fire. Without it, every trigger
        // calls Utworz again and its result is discarded.
        if (a.Jedno)
            UstawAkcje(a.Akcja, [this, a] { PokazJedno(*a.Jedno, a.Utworz); });
        else
            UstawAkcje(a.Akcja, [a] { a.Utworz(); });
    }
}

void TMainForm::UtworzGornyPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelGorny"));
    panel->setFixedHeight(61);
    auto *uklad = new QHBoxLayout(panel);
    m_przelacznikMenu = new QToolButton(panel);
    m_przelacznikMenu->setObjectName(QStringLiteral("ButtonHamburger"));
    m_przelacznikMenu->setIconSize(QSize(24, 24));
    m_przelacznikMenu->setAutoRaise(true);
    RysujPrzelacznikMenu();
    // Drawn again in the colours of a look chosen later.
    m_przelacznikMenu->installEventFilter(this);
    connect(m_przelacznikMenu, &QToolButton::clicked, this,
            [this] { m_menuBoczne->setVisible(!m_menuBoczne->isVisible()); });
    uklad->addWidget(m_przelacznikMenu);
    uklad->addWidget(new QLabel(QStringLiteral("Wybrana firma: "), panel));
    LabelZmianaFirmy = new LinkLabel(QString(), LinkLabel::Underlined | LinkLabel::Bold, panel);
    LabelZmianaFirmy->setObjectName(QStringLiteral("LabelZmianaFirmy"));
    // Clicking the firm's name fires ActionZmianaWybranejFirmy, which UtworzAkcje has already
    // bound.
    connect(LabelZmianaFirmy, &LinkLabel::clicked, Akcja(QStringLiteral("ActionZmianaWybranejFirmy")), &QAction::trigger);
    uklad->addWidget(LabelZmianaFirmy);
    uklad->addStretch();

    auto *prawa = new QVBoxLayout;
    auto *linki = new QHBoxLayout;
    linki->addStretch();
    LabelNowaWersja = new LinkLabel(QString(), LinkLabel::Underlined | LinkLabel::Italic, panel);
    LabelNowaWersja->setObjectName(QStringLiteral("LabelNowaWersja"));
    LabelCoNowego = new LinkLabel(QString(), LinkLabel::Underlined | LinkLabel::Italic, panel);
    LabelCoNowego->setObjectName(QStringLiteral("LabelCoNowego"));
    // Stay hidden until TSprawdzanieWersji emits NowaWersja.
    LabelNowaWersja->hide();
    LabelCoNowego->hide();
    // These paths are appended by OtworzStrone to the program page's address.
    connect(LabelNowaWersja, &LinkLabel::clicked, this, [this] { OtworzStrone(QStringLiteral("/pobieranie")); });
    connect(LabelCoNowego, &LinkLabel::clicked, this, [this] { OtworzStrone(QStringLiteral("/historia-wersji")); });
    linki->addWidget(LabelNowaWersja);
    linki->addWidget(LabelCoNowego);
    prawa->addLayout(linki);
    auto *tytul = new QLabel(QStringLiteral("Trasomat 2018"), panel);
    tytul->setObjectName(QStringLiteral("LabelNazwa"));
    tytul->setFont(QFont(QStringLiteral("Arial Black"), 14, QFont::Bold));
    tytul->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    prawa->addWidget(tytul);
    uklad->addLayout(prawa);
    auto *obraz = new QLabel(panel);
    obraz->setPixmap(TOknaObrazy::ObrazProgramu(44));
    uklad->addWidget(obraz);
}

void TMainForm::RysujPrzelacznikMenu()
{
    // Its lines in the text colour of the panel it stands on, as the panel's
    // captions: they stand out in the dark and in the light looks alike.
    const QPalette &p = m_przelacznikMenu->palette();
    m_przelacznikMenu->setIcon(QIcon(TOknaObrazy::Hamburger(24, p.color(QPalette::WindowText))));
}

void TMainForm::UtworzMenuBoczne()
{
    m_menuBoczne = new QWidget(this);
    m_menuBoczne->setObjectName(QStringLiteral("MenuBoczne"));
    m_menuBoczne->setMinimumWidth(120);
    m_menuBoczne->resize(200, m_menuBoczne->height());
    auto *uklad = new QVBoxLayout(m_menuBoczne);
    uklad->setContentsMargins(0, 0, 0, 8);
    uklad->setSpacing(0);
    const Kategoria kategorie[] = {
        {"Kilometrówka, Rachunki", QColor(255, 234, 255),
         {"ActionPokazKilometrowka", "ActionPokazRachunki", "ActionPokazEwidencjePit"}},
        {"Kartoteki", QColor(244, 244, 244),
         {"ActionPokazCeleWyjazdu", "ActionPokazPracownikow", "ActionPokazSamochody", "ActionPokazTrasy"}},
        {"Ustawienia", QColor(255, 235, 234), {"ActionPokazUstawienia", "ActionPokazOkresy"}},
    };
    for (const Kategoria &k : kategorie) {
        auto *naglowek = new QLabel(QString::fromUtf8(k.podpis), m_menuBoczne);
        // name() gives the colour as "#rrggbb", e.g. QColor(244, 244, 244) becomes "#f4f4f4" in
        // the style sheet.
        naglowek->setStyleSheet(QStringLiteral("background: %1; color: black; font-weight: bold; padding: 6px;").arg(k.kolor.name()));
        uklad->addWidget(naglowek);
        // Each name listed here has to be one from the akcje table.
        for (const char *nazwa : k.przyciski)
            uklad->addWidget(przyciskKategorii(m_menuBoczne, Akcja(QString::fromLatin1(nazwa))));
    }
    uklad->addStretch();
    auto *pomoc = new LinkLabel(QStringLiteral("Pomoc programu"), LinkLabel::Underlined | LinkLabel::Bold, m_menuBoczne);
    pomoc->setObjectName(QStringLiteral("LabelPomocProgramu"));
    pomoc->setContentsMargins(8, 0, 0, 0);
    connect(pomoc, &LinkLabel::clicked, this, [this] { OtworzStrone(QStringLiteral("/pomoc")); });
    uklad->addWidget(pomoc);
}

void TMainForm::UtworzMenu()
{
    QMenu *plik = menuBar()->addMenu(QStringLiteral("Plik"));
    // Ends the program as closing the main window does.
    QAction *koniec = plik->addAction(QStringLiteral("Koniec"));
    koniec->setObjectName(QStringLiteral("MenuKoniec"));
    // close() goes through closeEvent, so the child windows are closed first.
    connect(koniec, &QAction::triggered, this, &QWidget::close);
    QMenu *kartoteki = menuBar()->addMenu(QStringLiteral("Kartoteki"));
    for (const char *n : {"ActionPokazPracownikow", "ActionPokazTrasy", "ActionPokazCeleWyjazdu", "ActionPokazKilometrowka"})
        kartoteki->addAction(Akcja(QString::fromLatin1(n)));
    // The vehicles' menu item has a caption of its own; it runs the same action.
    QAction *samochody = kartoteki->addAction(QStringLiteral("Samochody"));
    QAction *pojazdy = Akcja(QStringLiteral("ActionPokazSamochody"));
    // Copies the current state and then follows every change, so the extra item is enabled exactly
    // when the vehicles' action is.
    samochody->setEnabled(pojazdy->isEnabled());
    connect(pojazdy, &QAction::enabledChanged, samochody, &QAction::setEnabled);
    connect(samochody, &QAction::triggered, pojazdy, &QAction::trigger);
    for (const char *n : {"ActionUzytkownicy", "ActionPokazRachunki", "ActionPokazFirmyWlasne", "ActionPokazKontrahenta"})
        kartoteki->addAction(Akcja(QString::fromLatin1(n)));
    menuBar()->addMenu(QStringLiteral("Słowniki"))->addAction(Akcja(QStringLiteral("ActionPokazStawkiVat")));
    menuBar()->addMenu(QStringLiteral("Ustawienia"))->addAction(Akcja(QStringLiteral("ActionPokazUstawienia")));
    QMenu *okna = menuBar()->addMenu(QStringLiteral("Okna"));
    okna->addAction(QStringLiteral("Ustaw horyzontalnie"), this, [this] {
        // One row of windows above the other, each the full width.
        const auto lista = m_okna->subWindowList();
        if (lista.isEmpty())
            return;
        // Integer division: a viewport 600 high with 4 windows gives h = 150 and tops at 0, 150,
        // 300 and 450. At 601 high the last pixel row stays unused.
        const int h = m_okna->viewport()->height() / int(lista.size());
        int y = 0;
        for (QMdiSubWindow *w : lista) {
            // Restores maximised or minimised windows before they are given the computed geometry.
            w->showNormal();
            w->setGeometry(0, y, m_okna->viewport()->width(), h);
            y += h;
        }
    });
    okna->addAction(QStringLiteral("Ustaw wertykalnie"), this, [this] {
        const auto lista = m_okna->subWindowList();
        if (lista.isEmpty())
            return;
        // Same as the horizontal layout, but in columns: the width is split evenly and any
        // remainder is left at the right edge.
        const int w = m_okna->viewport()->width() / int(lista.size());
        int x = 0;
        for (QMdiSubWindow *o : lista) {
            o->showNormal();
            o->setGeometry(x, 0, w, m_okna->viewport()->height());
            x += w;
        }
    });
    // Qt's own cascading; no restoring or sizing is done here.
    okna->addAction(QStringLiteral("Ustaw kaskadowo"), m_okna, &QMdiArea::cascadeSubWindows);
    okna->addAction(Akcja(QStringLiteral("ActionZamknijWszystkieOkna")));
    QMenu *archiwizacja = menuBar()->addMenu(QStringLiteral("Archiwizacja"));
    archiwizacja->addAction(QStringLiteral("Archiwizuj"), this, [this] {
        // A modal dialog on the stack: it runs in exec and is destroyed as the lambda returns.
        TArchiwizacjaForm okno(this);
        okno.exec();
    });
    QAction *oProgramie = menuBar()->addAction(QStringLiteral("O programie"));
    connect(oProgramie, &QAction::triggered, this, [this] {
        TOProgramieForm okno(this);
        okno.exec();
    });
}

void TMainForm::UtworzPasekStanu()
{
    // The label is created inside the lambda and stored through the wartosc reference, which is
    // how the three status members get set.
    auto pole = [this](const QString &etykieta, QLabel *&wartosc, const QString &nazwa) {
        auto *w = new QWidget(this);
        auto *u = new QHBoxLayout(w);
        u->setContentsMargins(4, 0, 12, 0);
        u->addWidget(new QLabel(etykieta, w));
        wartosc = new QLabel(w);
        wartosc->setObjectName(nazwa);
        u->addWidget(wartosc);
        statusBar()->addWidget(w);
    };
    pole(QStringLiteral("Wybrana firma:"), StatusWybranaFirma, QStringLiteral("StatusWybranaFirma"));
    pole(QStringLiteral("Zalogowany:"), StatusZalogowany, QStringLiteral("StatusZalogowany"));
    // The object name differs from the member's name; a lookup by name must use
    // "RzStatusPanelWersja".
    pole(QStringLiteral("Wersja:"), StatusWersja, QStringLiteral("RzStatusPanelWersja"));
}

bool TMainForm::Uruchom()
{
    LabelNowaWersja->clear();
    LabelCoNowego->clear();
    LabelNowaWersja->hide();
    LabelCoNowego->hide();
    // Each call creates a new manager and frees any earlier one. The notices of a previous check
    // were hidden above, so they cannot linger.
    m_baza = std::make_unique<TDataManager>();
    // The database is checked, and created if needed, before the login dialog gets the manager.
    m_baza->SprawdzUtworzBazeDanych();
    TLogowanieForm logowanie(m_baza.get(), this);
    const bool ok = logowanie.exec() == QDialog::Accepted;
    if (ok) {
        // Version text and version check only after an accepted login; on cancel the status field
        // keeps its previous text.
        StatusWersja->setText(TGlobalnyHelper::GetAppVersionStr());
        SprawdzNowaWersje();
    }
    return ok;
}

void TMainForm::SprawdzNowaWersje()
{
    // Returns at once; the answer arrives later through NowaWersja, connected in the constructor.
    m_wersja->Sprawdz(TAdresyInternetowe::Wczytaj().SerwerAktualizacji, TGlobalnyHelper::GetAppVersionStr());
}

void TMainForm::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    setWindowTitle(QStringLiteral("Trasomat 2018"));
    PokazFirme();
    // Refreshed on every show. It is empty when DataWspolne is null or no one is logged in.
    StatusZalogowany->setText(DataWspolne && DataWspolne->Zalogowany() ? DataWspolne->Zalogowany()->Login : QString());
}

void TMainForm::closeEvent(QCloseEvent *e)
{
    ZamknijWszystkieOkna();
    QMainWindow::closeEvent(e);
}

bool TMainForm::eventFilter(QObject *AObiekt, QEvent *AZdarzenie)
{
    // The area's background follows the Dark brush of its current palette.
    if (AObiekt == m_okna && AZdarzenie->type() == QEvent::PaletteChange)
        m_okna->setBackground(m_okna->palette().brush(QPalette::Dark));
    if (AObiekt == m_przelacznikMenu && AZdarzenie->type() == QEvent::PaletteChange)
        RysujPrzelacznikMenu();
    // Always passes the event on, so neither watched object loses its palette change.
    return QMainWindow::eventFilter(AObiekt, AZdarzenie);
}

void TMainForm::PokazFirme()
{
    // With no DataWspolne, both fields are cleared.
    const QString nazwa = DataWspolne ? DataWspolne->Firma().Nazwa : QString();
    StatusWybranaFirma->setText(nazwa);
    LabelZmianaFirmy->setText(nazwa);
}

QMdiSubWindow *TMainForm::DodajOkno(QWidget *AOkno)
{
    // Taken before addSubWindow, because wrapping the widget in a frame can change its size.
    AOkno->setAttribute(Qt::WA_DeleteOnClose);
    const QSize rozmiar = AOkno->size(); // the window's own size, its frame added below
    QMdiSubWindow *okno = m_okna->addSubWindow(AOkno);
    okno->setAttribute(Qt::WA_DeleteOnClose);
    // A window that closes itself ("Zamknij", Esc) takes its frame with it. Queued:
    // the frame may be the one being destroyed.
    connect(AOkno, &QObject::destroyed, okno, &QWidget::close, Qt::QueuedConnection);
    okno->show();
    // Over a maximised window the new one opens maximised, as child windows
    // do; sizing it would bring both back to their normal size.
    if (!okno->isMaximized()) {
        // Frame size minus inner size is the frame's border. E.g. a widget of 400×300 whose frame
        // is 410×330 around an inner 380×280 gets 400+30 by 300+50, so the inner part returns to
        // 400×300.
        okno->resize(rozmiar + okno->size() - AOkno->size());
        UmiescWObszarze(okno);
    }
    return okno;
}

void TMainForm::UmiescWObszarze(QMdiSubWindow *AOkno)
{
    // The area as it is without scroll bars; they show only while a window reaches outside.
    const QRect obszar(QPoint(0, 0), m_okna->contentsRect().size());
    // An area with no size yet, e.g. before the window is first laid out, leaves the window where
    // Qt put it.
    if (obszar.isEmpty())
        return;
    // Example: area 800×600, window 900×400 at (100, 300). It is shrunk to 800×400, then x =
    // clamp(100, 0, 0) = 0 and y = clamp(300, 0, 200) = 200.
    AOkno->resize(AOkno->size().boundedTo(obszar.size()));
    const QRect r = AOkno->geometry();
    // max(0, …) keeps the upper bound of clamp at or above its lower bound.
    AOkno->move(std::clamp(r.x(), 0, std::max(0, obszar.width() - r.width())),
                std::clamp(r.y(), 0, std::max(0, obszar.height() - r.height())));
}

void TMainForm::PokazJedno(QPointer<QWidget> &AOkno, const std::function<QWidget *()> &AUtworz)
{
    // QPointer becomes null when the window is destroyed, so a closed window is created again on
    // the next call.
    if (AOkno) {
        for (QMdiSubWindow *w : m_okna->subWindowList())
            if (w->widget() == AOkno) {
                w->showNormal();
                m_okna->setActiveSubWindow(w);
                return;
            }
        // An open widget that is in no subwindow is a window of its own; it is raised as a
        // top-level window.
        AOkno->show();
        AOkno->raise();
        AOkno->activateWindow();
        return;
    }
    // AUtworz may return null, e.g. for a modal dialog it has already run; AOkno then stays empty
    // and the next call creates it again.
    AOkno = AUtworz();
}

void TMainForm::ZamknijWszystkieOkna()
{
    // Closed newest first, in reverse creation order.
    const auto lista = m_okna->subWindowList(QMdiArea::CreationOrder);
    for (auto it = lista.rbegin(); it != lista.rend(); ++it)
        (*it)->close();
}

void TMainForm::ZmianaWybranejFirmy()
{
    // The user is asked only when child windows are open; answering no leaves firm and windows
    // unchanged.
    if (!m_okna->subWindowList().isEmpty()) {
        if (!TKomunikat::Pytanie(this, QStringLiteral("Aby zmienić firmę należy zamknąć wszystkie okna - uczynić to ?")))
            return;
        ZamknijWszystkieOkna();
    }
    // With no picker set, the windows are already closed but the firm stays as it was.
    if (!m_wyborFirmy)
        return;
    TFirma firma;
    // The firm is stored, the labels are refreshed and then the firm's periods are filled; a
    // cancelled picker changes nothing.
    if (m_wyborFirmy(firma)) {
        DataWspolne->UstawObiektFirmy(firma);
        PokazFirme();
        DataWspolne->UzupelnijOkresyFirmy();
    }
}

void TMainForm::OtworzStrone(const QString &ASciezka)
{
    QString adres = TAdresyInternetowe::Wczytaj().StronaProgramu.trimmed();
    // Trailing slashes are trimmed, so "/pomoc" joins with exactly one: an address ending in "//"
    // loses both before the path is appended.
    while (adres.endsWith(u'/'))
        adres.chop(1);
    TKomunikat::OtworzAdres(this, QUrl(adres + ASciezka));
}
