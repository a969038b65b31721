/*
 * Tests the settings dialog opened from a logged-in main window: its rates, the INI style entry
 * and how choosing a look changes the application. The fixture saves the application palette and
 * style sheet before the base SetUp and restores them after TearDown, because applying a look
 * changes both globally. otworz queues the handler and triggers the action, failing if the dialog
 * never appeared. wczytaj reads the stored settings row through the controller, and styl reads the
 * INI value, with (brak) standing for a missing entry.
 */
#include "tests/core_gui/ShellFixture.h"

#include "core/UMainForm.h"
#include "core/UOknaRejestrow.h"
#include "core/UUstawieniaForm.h"
#include "core/UUzytkownicyForm.h"

#include "platform/widgets/MoneyEdit.h"
#include "platform/widgets/VisualStyles.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The main window after Admin's login; "Ustawienia" opens the dialog.
class Ustawienia : public trs::test::OknoGlowne
{
protected:
    void SetUp() override
    {
        paleta = QApplication::palette();
        arkusz = qApp->styleSheet();
        OknoGlowne::SetUp();
    }
    void TearDown() override
    {
        OknoGlowne::TearDown();
        QApplication::setPalette(paleta);
        qApp->setStyleSheet(arkusz);
    }

    // Opens the dialog from the main window and runs `krok` in it; leaves it when still open.
    void otworz(std::function<void(TUstawieniaForm *)> krok)
    {
        bool otwarty = false;
        gdyDialog<TUstawieniaForm>([&](TUstawieniaForm *d) {
            otwarty = true;
            krok(d);
            if (d->isVisible())
                d->reject();
        });
        okno->Akcja(QStringLiteral("ActionPokazUstawienia"))->trigger();
        EXPECT_TRUE(otwarty);
    }
    static void wpisz(MoneyEdit *e, const QString &tekst)
    {
        // The edit is cleared, typed into key by key and left with Tab, so the money edit parses
        // the text as it would on real entry.
        e->clear();
        QTest::keyClicks(e, tekst);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    static QString styl()
    {
        return TGlobalnyHelper::ReadAllIniFilePath(TAppHelper::DajSciezkeUstawien(), QStringLiteral("formatki"),
                                                   QStringLiteral("styl"), QStringLiteral("(brak)"));
    }
    TUstawienia wczytaj()
    {
        TUstawienia u;
        EXPECT_TRUE(TUstawieniaKontroler().PobierzUstawieniaProgramu(okno->Baza(), &u));
        return u;
    }

    QPalette paleta;
    QString arkusz;
};

TEST_F(Ustawienia, TheRatesRoundTripAtFourDecimalsAndTheSaveWritesTheStyle)
{
    otworz([this](TUstawieniaForm *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Ustawienia"));
        EXPECT_EQ(d->PageControlGlowny->currentIndex(), 0);
        EXPECT_EQ(d->PageControlGlowny->tabText(0), QStringLiteral("Stawki"));
        EXPECT_EQ(d->PageControlGlowny->tabText(1), QStringLiteral("Wygląd programu"));
        QStringList style;
        for (int i = 0; i < d->ComboBoxStyles->count(); ++i)
            style << d->ComboBoxStyles->itemText(i);
        EXPECT_EQ(style, VisualStyles::names());
        EXPECT_EQ(d->ComboBoxStyles->currentText(), VisualStyles::DefaultName); // nothing in the INI yet
        EXPECT_EQ(styl(), QStringLiteral("(brak)"));
        // More than four decimals are rounded, ties to even.
        wpisz(d->EditStawkaDo900, QStringLiteral("0,61255"));
        wpisz(d->EditStawkaPow900, QStringLiteral("0,83585"));
        wpisz(d->EditStawkaMotocykl, QStringLiteral("0"));
        wpisz(d->EditStawkaMotorower, QStringLiteral("1234,5678"));
        // Ctrl+Insert saves and closes this dialog.
        QTest::keyClick(d, Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
    const TUstawienia u = wczytaj();
    // 0,61255 is 6125.5 ten-thousandths and rounds to the even 6126. 0,83585 is 8358.5 and rounds
    // to the even 8358.
    EXPECT_EQ(u.StawkaSamochodDo900, Money::fromRaw(6126));
    EXPECT_EQ(u.StawkaSamochodOd900, Money::fromRaw(8358));
    EXPECT_EQ(u.StawkaMotocykl, Money());
    EXPECT_EQ(u.StawkaMotorower, Money::fromRaw(12345678));
    // Saving also stores the chosen look and the id of the user it belongs to, and writes the look
    // to the INI.
    EXPECT_EQ(u.NazwaSkorkiBaza, VisualStyles::DefaultName);
    EXPECT_EQ(u.IdUzytkownikaSkorki, DataWspolne->Zalogowany()->Id);
    EXPECT_EQ(styl(), VisualStyles::DefaultName);

    otworz([](TUstawieniaForm *d) {
        // Reopening shows the stored values at four decimals, with a space grouping the thousands.
        EXPECT_EQ(d->EditStawkaDo900->text(), QStringLiteral("0,6126"));
        EXPECT_EQ(d->EditStawkaPow900->text(), QStringLiteral("0,8358"));
        EXPECT_EQ(d->EditStawkaMotocykl->text(), QStringLiteral("0"));
        EXPECT_EQ(d->EditStawkaMotorower->text(), QStringLiteral("1 234,5678"));
        // Leaving saves no rate.
        wpisz(d->EditStawkaDo900, QStringLiteral("9"));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(wczytaj().StawkaSamochodDo900, Money::fromRaw(6126));
}

TEST_F(Ustawienia, AMissingSettingsRowIsAddedUnderItsName)
{
    // Deleting the settings row makes the dialog open on zeros. Saving then inserts a new row with
    // the fixed text id, marked active, with 0,8 stored as the raw value 8000.
    ASSERT_TRUE(TUstawieniaKontroler().Usun(okno->Baza(), wczytaj().Id));
    otworz([](TUstawieniaForm *d) {
        EXPECT_EQ(d->EditStawkaDo900->text(), QStringLiteral("0"));
        wpisz(d->EditStawkaDo900, QStringLiteral("0,8"));
        QTest::mouseClick(d->ButtonZapisz, Qt::LeftButton);
    });
    const TUstawienia u = wczytaj();
    EXPECT_GT(u.Id, 0);
    EXPECT_EQ(u.IdTekstowy, TUstawieniaKontroler::IdUstawienProgramu);
    EXPECT_EQ(u.StawkaSamochodDo900, Money::fromRaw(8000));
    EXPECT_EQ(u.Aktywny, 1);
}

TEST_F(Ustawienia, AChosenStyleIsAppliedAndWrittenAtOnceAndATypedUnknownOneOnlyWritten)
{
    const TUstawienia przed = wczytaj();
    otworz([this](TUstawieniaForm *d) {
        // Page 1 holds the look picker.
        d->PageControlGlowny->setCurrentIndex(1);
        // The next look after "Obsidian" in the list.
        QTest::keyClick(d->ComboBoxStyles, Qt::Key_Down);
        EXPECT_EQ(d->ComboBoxStyles->currentText(), QStringLiteral("Metropolis UI Green"));
        EXPECT_EQ(styl(), QStringLiteral("Metropolis UI Green"));
        // Choosing from the list applies the look at once, which shows in the window colour, and
        // writes it to the INI without any message.
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(QStringLiteral("#f3f3f3")));
        EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();

        d->ComboBoxStyles->lineEdit()->selectAll();
        // An unknown typed name with a trailing space is written to the INI trimmed. It only
        // produces KomunikatSkorki messages, and the palette keeps the last applied look.
        QTest::keyClicks(d->ComboBoxStyles->lineEdit(), QStringLiteral("Xyz "));
        // processEvents lets any queued handling of the edited text run before the checks.
        QCoreApplication::processEvents();
        ASSERT_FALSE(komunikaty.isEmpty());
        EXPECT_EQ(komunikaty.filter(TUstawieniaForm::KomunikatSkorki).size(), komunikaty.size());
        EXPECT_EQ(styl(), QStringLiteral("Xyz"));
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(QStringLiteral("#f3f3f3")));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(styl(), QStringLiteral("Xyz"));
    // After Escape, the database keeps its previous look, while the INI keeps the typed name.
    EXPECT_EQ(wczytaj().NazwaSkorkiBaza, przed.NazwaSkorkiBaza);
}

} // namespace
