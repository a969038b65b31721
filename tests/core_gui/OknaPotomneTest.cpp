#include "tests/core_gui/ShellFixture.h"

#include "core/UMainForm.h"
#include "core/UOProgramieForm.h"
#include "core/UOknaRejestrow.h"
#include "core/UOknaRejestru.h"
#include "core/UUstawieniaForm.h"

#include "platform/widgets/LinkLabel.h"
#include "platform/widgets/VisualStyles.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QHeaderView>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <functional>

namespace {

// The list windows the main window opens as child windows.
const char *const Listy[] = {"ActionUzytkownicy", "ActionPokazOkresy", "ActionPokazStawkiVat", "ActionPokazFirmyWlasne"};

// The main window after a login, with the registers' windows attached, at a
// size of an ordinary screen.
class OknaPotomne : public trs::test::OknoGlowne
{
protected:
    void SetUp() override
    {
        OknoGlowne::SetUp();
        if (HasFatalFailure())
            return;
        okno->resize(1024, 700);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return okno->size() == QSize(1024, 700); }));
    }

    QMdiArea *obszar() const { return okno->Okna(); }
    // Runs the action and answers the window it opened.
    QPointer<QMdiSubWindow> otworz(const char *akcja) { return otworzOkno(QString::fromLatin1(akcja)); }
};

// "Zamknij" and Esc close the whole child window, its frame too, however
// often the list is opened.
TEST_F(OknaPotomne, AClosedListWindowLeavesNoFrame)
{
    for (const char *akcja : Listy)
        for (const bool esc : {false, true})
            for (int raz = 0; raz < 2; ++raz) {
                SCOPED_TRACE(std::string(akcja) + (esc ? " Esc" : " Zamknij"));
                const QPointer<QMdiSubWindow> ramka = otworz(akcja);
                ASSERT_TRUE(ramka && ramka->widget());
                const QPointer<QWidget> lista = ramka->widget();
                if (esc)
                    QTest::keyClick(lista, Qt::Key_Escape);
                else
                    QTest::mouseClick(lista->findChild<QPushButton *>(QStringLiteral("ButtonZamknij")), Qt::LeftButton);
                EXPECT_TRUE(QTest::qWaitFor([&] { return ramka.isNull(); }));
                EXPECT_TRUE(lista.isNull());
                EXPECT_EQ(obszar()->subWindowList().size(), 0);
            }
}

// An action of a list window called after the window closed, its deletion
// pending (the program itself never calls one so: its input does not reach
// a closed window, and a signal's closing round cancels the open dialog or
// menu before it closes the windows): the event loop of the dialog or menu
// the action opens deletes the window, which takes the dialog with it. Each
// goes once; nothing deletes the dialog a second time or touches the window
// after.
TEST_F(OknaPotomne, AListWindowClosedBeforeItsDialogRunsTakesTheDialogWithItOnce)
{
    // Qt's word for an object deleted a second time, when it gets as far as saying it.
    static QStringList usuniete;
    usuniete.clear();
    static QtMessageHandler poprzedni = nullptr;
    poprzedni = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext &c, const QString &m) {
        if (m.contains(QLatin1String("deleted directly")))
            usuniete << m;
        else if (poprzedni)
            poprzedni(t, c, m);
    });
    struct Przywroc
    {
        ~Przywroc() { qInstallMessageHandler(poprzedni); }
    } przywroc;
    const struct
    {
        const char *nazwa;
        std::function<void(TListaForm *)> dzialanie;
    } przypadki[] = {
        {"Dodaj", [](TListaForm *l) { l->ButtonDodaj->click(); }},
        {"Edytuj", [](TListaForm *l) { l->ButtonEdytuj->click(); }},
        {"the titles' menu",
         [](TListaForm *l) { emit l->Grid->horizontalHeader()->customContextMenuRequested(QPoint(1, 1)); }},
        // The question a deletion asks, in a real message box (the test's stand-in for them set aside).
        {"Usuń",
         [](TListaForm *l) {
             TKomunikat::UstawOdpowiadacza({});
             l->ButtonUsun->click();
         }},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QPointer<QMdiSubWindow> ramka = otworz("ActionPokazStawkiVat");
        ASSERT_TRUE(ramka);
        const QPointer<TListaForm> lista = qobject_cast<TListaForm *>(ramka->widget());
        ASSERT_TRUE(lista);
        ASSERT_GE(lista->Grid->currentRow(), 0);
        okno->ZamknijWszystkieOkna();
        ASSERT_TRUE(lista) << "deleted at its close already";
        // Should the window stay, this ends its dialog or menu: the test then fails instead of waiting.
        QMetaObject::invokeMethod(
            qApp,
            [] {
                if (QWidget *w = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                                    : QApplication::activeModalWidget())
                    w->close();
            },
            Qt::QueuedConnection);
        p.dzialanie(lista);
        EXPECT_TRUE(lista.isNull());
        EXPECT_TRUE(ramka.isNull());
    }
    EXPECT_TRUE(usuniete.isEmpty()) << usuniete.join(u'\n').toStdString();
}

// "Plik › Koniec" ends the program as closing the main window does.
TEST_F(OknaPotomne, FileEndClosesTheMainWindow)
{
    QAction *koniec = okno->findChild<QAction *>(QStringLiteral("MenuKoniec"));
    ASSERT_TRUE(koniec);
    EXPECT_EQ(koniec->text(), QStringLiteral("Koniec"));
    ASSERT_TRUE(okno->isVisible());
    koniec->trigger();
    EXPECT_FALSE(okno->isVisible());
}

// Each new window opens wholly inside the visible area, made smaller when the
// area is, and no scroll bar appears.
TEST_F(OknaPotomne, ANewWindowOpensWhollyInsideTheArea)
{
    for (const QSize rozmiar : {QSize(1024, 700), QSize(800, 600)}) {
        QList<QPointer<QMdiSubWindow>> ramki;
        okno->resize(rozmiar);
        ASSERT_TRUE(QTest::qWaitFor([&] { return okno->size() == rozmiar; }));
        for (const char *akcja : {"ActionUzytkownicy", "ActionPokazFirmyWlasne", "ActionPokazOkresy",
                                  "ActionPokazStawkiVat", "ActionPokazFirmyWlasne"}) {
            SCOPED_TRACE(std::to_string(rozmiar.width()) + " " + akcja);
            const QPointer<QMdiSubWindow> ramka = otworz(akcja);
            ASSERT_TRUE(ramka);
            ramki << ramka;
            QCoreApplication::processEvents();
            EXPECT_TRUE(QRect(QPoint(0, 0), obszar()->viewport()->size()).contains(ramka->geometry()))
                << ramka->geometry().x() << "," << ramka->geometry().y() << " " << ramka->width() << "x"
                << ramka->height() << " in " << obszar()->viewport()->width() << "x" << obszar()->viewport()->height();
            EXPECT_FALSE(obszar()->horizontalScrollBar()->isVisible());
            EXPECT_FALSE(obszar()->verticalScrollBar()->isVisible());
        }
        okno->ZamknijWszystkieOkna();
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::all_of(ramki.cbegin(), ramki.cend(), [](const auto &r) { return r.isNull(); }); }));
    }
}

// A look chosen in the settings repaints the area behind the windows at once.
TEST_F(OknaPotomne, TheAreaBehindTheWindowsTakesTheColoursOfTheChosenLook)
{
    const QPalette paleta = QApplication::palette();
    const QString arkusz = qApp->styleSheet();
    otworz("ActionPokazStawkiVat");
    QColor tlo;
    gdyDialog<TUstawieniaForm>([&](TUstawieniaForm *d) {
        d->PageControlGlowny->setCurrentIndex(1);
        const int jasny = d->ComboBoxStyles->findText(QStringLiteral("Light"));
        ASSERT_GE(jasny, 0);
        d->ComboBoxStyles->setCurrentIndex(jasny - 1);
        QTest::keyClick(d->ComboBoxStyles, Qt::Key_Down); // as the user picks it
        tlo = QApplication::palette().color(QPalette::Dark);
        EXPECT_EQ(obszar()->background().color(), tlo);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    okno->Akcja(QStringLiteral("ActionPokazUstawienia"))->trigger();
    EXPECT_TRUE(tlo.isValid());
    EXPECT_EQ(obszar()->background().color(), tlo);

    QApplication::setPalette(paleta);
    qApp->setStyleSheet(arkusz);
    EXPECT_EQ(obszar()->background().color(), paleta.color(QPalette::Dark));
}

// The side menu's toggle, three lines on the top panel, stands out on that
// panel in every look, also in one chosen while the window is open.
TEST_F(OknaPotomne, TheSideMenusToggleStandsOutOnItsPanelInEveryLook)
{
    const QPalette paleta = QApplication::palette();
    const QString arkusz = qApp->styleSheet();
    const auto *przelacznik = okno->findChild<QToolButton *>(QStringLiteral("ButtonHamburger"));
    ASSERT_NE(przelacznik, nullptr);
    QWidget *panel = przelacznik->parentWidget();
    for (const QString &styl : VisualStyles::names()) {
        SCOPED_TRACE(styl.toStdString());
        ASSERT_TRUE(VisualStyles::apply(styl));
        const QColor tlo = panel->palette().color(panel->backgroundRole());
        // The middle line crosses the toggle's centre: its colour is the one
        // there (within a pixel) that differs most from the panel.
        const QImage obraz = panel->grab().toImage();
        const QPoint srodek = przelacznik->geometry().center();
        int kontrast = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor kolor = obraz.pixelColor(srodek + QPoint(dx, dy));
                kontrast = std::max(kontrast, std::abs(kolor.lightness() - tlo.lightness()));
            }
        EXPECT_GE(kontrast, 100) << "on " << tlo.name().toStdString();
    }
    QApplication::setPalette(paleta);
    qApp->setStyleSheet(arkusz);
}

// A web browser as the desktop offers it: takes the https addresses it is
// asked to open while it lives.
class Przegladarka : public QObject
{
    Q_OBJECT
public:
    Przegladarka() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "otworz"); }
    ~Przegladarka() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> otwarte;

public slots:
    void otworz(const QUrl &adres) { otwarte << adres; }
};

// "Pomoc programu" and the about box's links open the product's pages in the
// browser; with none to open them (here the offscreen platform, which opens
// nothing), a message gives the address instead of nothing on the screen.
TEST_F(OknaPotomne, TheProductsLinksGiveTheirAddressWhenNoBrowserOpensThem)
{
    TOProgramieForm oProgramie(okno.get());
    oProgramie.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&oProgramie));
    auto *pomoc = okno->findChild<LinkLabel *>(QStringLiteral("LabelPomocProgramu"));
    ASSERT_NE(pomoc, nullptr);
    ASSERT_TRUE(pomoc->isVisible());
    struct Link
    {
        QWidget *etykieta;
        const char *adres;
    };
    const Link linki[] = {{pomoc, "https://www.trasomat.pl/pomoc"},
                          {oProgramie.LabelStronaProgramu, "https://www.trasomat.pl"},
                          {oProgramie.LabelFirma, "https://www.tervik.pl"}};
    for (const Link &l : linki) {
        for (const bool przegladarka : {false, true}) {
            SCOPED_TRACE(std::string(l.adres) + (przegladarka ? ", a browser" : ", no browser"));
            komunikaty.clear();
            std::unique_ptr<Przegladarka> p(przegladarka ? new Przegladarka : nullptr);
            // On the text's first letters, which the link (the whole text) covers.
            const QRect tekst = l.etykieta->contentsRect();
            QTest::mouseClick(l.etykieta, Qt::LeftButton, {}, tekst.topLeft() + QPoint(4, tekst.height() / 2));
            if (przegladarka) {
                EXPECT_EQ(p->otwarte, QList<QUrl>{QUrl(QString::fromLatin1(l.adres))});
                EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'\n').toStdString();
            } else {
                EXPECT_EQ(komunikaty, QStringList{QStringLiteral("Nie można otworzyć strony w przeglądarce internetowej.\n"
                                                                 "Adres strony: ")
                                                  + QString::fromLatin1(l.adres)});
            }
        }
    }
}

} // namespace

// A window opened while the active one is maximised opens maximised too, as
// child windows do, and going back to the first shows it maximised again.
TEST_F(OknaPotomne, AWindowOpenedOverAMaximisedOneOpensMaximised)
{
    QPointer<QMdiSubWindow> pierwsze = otworz("ActionPokazStawkiVat");
    ASSERT_TRUE(pierwsze);
    pierwsze->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pierwsze->isMaximized(); }));
    QPointer<QMdiSubWindow> drugie = otworz("ActionPokazFirmyWlasne");
    ASSERT_TRUE(drugie);
    ASSERT_NE(drugie, pierwsze);
    EXPECT_TRUE(drugie->isMaximized());
    EXPECT_EQ(drugie->geometry(), QRect(QPoint(0, 0), obszar()->viewport()->size()));
    obszar()->setActiveSubWindow(pierwsze);
    EXPECT_TRUE(pierwsze->isMaximized());
    EXPECT_EQ(pierwsze->geometry(), QRect(QPoint(0, 0), obszar()->viewport()->size()));
}

#include "OknaPotomneTest.moc"
