/*
 * Drives the main window, login dialog, archiving dialog and about box through the ShellTest
 * fixture, checking what the user sees and what ends up in the database and INI files. Each test
 * builds its windows on the stack and queues a handler for the next modal dialog (gdyDialog,
 * gdyLogowanie or gdyOknoModalne) before the call that shows it. Expected message boxes are
 * compared with the fixture's komunikaty and tytuly lists, and odpowiedz sets the answer to yes/no
 * questions. Tests that swap a global hook, such as the clock or the notification callback,
 * restore it in a destructor, so later tests start with the hook cleared.
 */
#include "tests/core_gui/ShellFixture.h"

#include "core/UArchiwizacjaForm.h"
#include "core/UDataManager.h"
#include "core/ULogowanieForm.h"
#include "core/UMainForm.h"
#include "core/UOProgramieForm.h"
#include "core/UOkresKontroler.h"
#include "core/UWersjaBazyHelper.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/widgets/LinkLabel.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

using trs::test::ShellTest;

// On a fresh database with no INI, pressing Return in the empty password field logs in as Admin.
// Uruchom then returns true and shows the main window with no firm chosen yet, so the placeholder
// text appears in both the status label and the link label.
TEST_F(ShellTest, AdminLogsInWithAnEmptyPasswordOnANewDatabase)
{
    TMainForm okno;
    gdyDialog<TLogowanieForm>([](TLogowanieForm *d) {
        EXPECT_EQ(d->EditNazwaUzytkownika->text(), QStringLiteral("Admin")); // no INI yet
        EXPECT_EQ(d->EditHaslo->echoMode(), QLineEdit::Password);
        QTest::keyClick(d->EditHaslo, Qt::Key_Return);
    });
    ASSERT_TRUE(okno.Uruchom());
    EXPECT_TRUE(okno.isVisible());
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Trasomat 2018"));
    EXPECT_EQ(okno.StatusWybranaFirma->text(), QStringLiteral("Zmień dane firmy"));
    EXPECT_EQ(okno.LabelZmianaFirmy->text(), QStringLiteral("Zmień dane firmy"));
    EXPECT_EQ(okno.StatusZalogowany->text(), QStringLiteral("Admin"));
    EXPECT_EQ(okno.StatusWersja->text(), TGlobalnyHelper::GetAppVersionStr());
    // The shared data module must now hold the logged-in user and use the same database object
    // that the main window opened.
    ASSERT_NE(DataWspolne->Zalogowany(), nullptr);
    EXPECT_EQ(DataWspolne->Baza(), okno.Baza());
    // Any message box during a clean login fails the test, and the failure output shows the texts
    // joined by '|'.
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
}

TEST_F(ShellTest, AWrongPasswordKeepsTheDialogAndCancellingEndsBeforeTheMainWindow)
{
    TMainForm okno;
    gdyDialog<TLogowanieForm>([this](TLogowanieForm *d) {
        // The spaces around the login check that it is trimmed, both for the password check and
        // for the name saved to the INI afterwards.
        d->EditNazwaUzytkownika->setText(QStringLiteral("  Admin  "));
        d->EditHaslo->setText(QStringLiteral("zle"));
        QTest::mouseClick(d->ButtonLoguj, Qt::LeftButton);
        // A wrong password shows exactly one message and leaves the dialog open so the user can
        // retry. Escape then rejects the dialog.
        EXPECT_EQ(komunikaty, QStringList{QStringLiteral("Złe hasło lub login")});
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // A rejected login makes Uruchom return false without showing the main window or setting a
    // logged-in user.
    EXPECT_FALSE(okno.Uruchom());
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(DataWspolne->Zalogowany(), nullptr);
    // The login typed, trimmed, is proposed at the next start.
    EXPECT_EQ(TGlobalnyHelper::ReadAllIniFilePath(TAppHelper::DajSciezkeUstawien(), QStringLiteral("formatki"),
                                                  QStringLiteral("logowanieuser"), QString()),
              QStringLiteral("Admin"));
}

TEST_F(ShellTest, ADatabaseThatCannotBeReachedIsReportedAndTheDialogStays)
{
    // Deleting the database file makes the connection fail. The click must then give the
    // connection error under the title Ostrzeżenie, not the wrong-password text.
    QFile::remove(TAppHelper::DajSciezkeBazyDanych());
    TMainForm okno;
    gdyDialog<TLogowanieForm>([this](TLogowanieForm *d) {
        QTest::mouseClick(d->ButtonLoguj, Qt::LeftButton);
        EXPECT_EQ(komunikaty, QStringList{TLogowanieForm::BladPolaczenia});
        EXPECT_EQ(tytuly, QStringList{QStringLiteral("Ostrzeżenie")});
        d->reject();
    });
    EXPECT_FALSE(okno.Uruchom());
}

TEST_F(ShellTest, TheFirmSwitchClosesChildWindowsOnlyWhenTheUserAgrees)
{
    TMainForm okno;
    gdyLogowanie();
    ASSERT_TRUE(okno.Uruchom());
    int wybory = 0;
    // The stub replaces the firm picker. It counts its calls and fills in firm 77, and returning
    // true means the pick is accepted.
    okno.UstawWyborFirmy([&](TFirma &f) {
        ++wybory;
        f.Id = 77;
        f.Nazwa = QStringLiteral("Inna firma");
        return true;
    });
    // Two MDI children force the confirmation question before any pick can happen.
    okno.DodajOkno(new QLabel(QStringLiteral("okno")));
    okno.DodajOkno(new QLabel(QStringLiteral("drugie")));

    // Answering no leaves the child windows, the firm and the picker untouched, with the picker
    // never called.
    odpowiedz = false;
    okno.ZmianaWybranejFirmy();
    EXPECT_EQ(komunikaty, QStringList{QStringLiteral("Aby zmienić firmę należy zamknąć wszystkie okna - uczynić to ?")});
    EXPECT_EQ(wybory, 0);
    EXPECT_EQ(okno.Okna()->subWindowList().size(), 2);
    EXPECT_EQ(DataWspolne->Firma().Nazwa, QStringLiteral("Zmień dane firmy"));

    odpowiedz = true;
    // Clicking the firm label takes the same path as ZmianaWybranejFirmy. With a yes answer the
    // children are closed first, then the picker runs, and its firm is stored and shown in both
    // labels.
    QTest::mouseClick(okno.LabelZmianaFirmy, Qt::LeftButton);
    EXPECT_EQ(wybory, 1);
    EXPECT_TRUE(okno.Okna()->subWindowList().isEmpty());
    EXPECT_EQ(DataWspolne->Firma().Id, 77);
    EXPECT_EQ(okno.StatusWybranaFirma->text(), QStringLiteral("Inna firma"));
    EXPECT_EQ(okno.LabelZmianaFirmy->text(), QStringLiteral("Inna firma"));

    // No window open: straight to the picker; a cancelled pick changes nothing.
    komunikaty.clear();
    okno.UstawWyborFirmy([](TFirma &) { return false; });
    okno.ZmianaWybranejFirmy();
    EXPECT_TRUE(komunikaty.isEmpty());
    EXPECT_EQ(DataWspolne->Firma().Id, 77);
}

TEST_F(ShellTest, ArchivingMakesAZipAndRemembersTheChoices)
{
    // A fresh directory ensures that the file listing below sees only the new archive.
    const QString katalog = trs::test::newTempDir(QStringLiteral("kopie"));
    {
        TArchiwizacjaForm okno;
        okno.show();
        EXPECT_TRUE(okno.CheckBoxPakuj->isChecked()); // the default
        // An empty target directory is refused with BrakKatalogu, and no archiving starts.
        okno.EditArchiwizacja->setText(QString());
        QTest::mouseClick(okno.ButtonArchiwizuj, Qt::LeftButton);
        EXPECT_EQ(komunikaty, QStringList{TArchiwizacjaForm::BrakKatalogu});

        okno.EditArchiwizacja->setText(katalog); // no final "/": one is added
        // The proposed archive name follows the edited directory at once.
        EXPECT_TRUE(okno.LabelNazwaArchiwum->text().startsWith(katalog + u'/'));
        // Archiving runs in the background: the button is disabled while it works, and Zakonczono
        // carries the success flag. For that reason the test waits up to 30 s on the spy instead
        // of checking right after the click.
        QSignalSpy koniec(&okno, &TArchiwizacjaForm::Zakonczono);
        QTest::mouseClick(okno.ButtonArchiwizuj, Qt::LeftButton);
        EXPECT_FALSE(okno.ButtonArchiwizuj->isEnabled());
        ASSERT_TRUE(koniec.wait(30000));
        EXPECT_TRUE(koniec.front().front().toBool()) << komunikaty.join(u'|').toStdString();
        // With packing on, the directory holds exactly one file: the label's name with .zip
        // appended.
        EXPECT_EQ(QDir(katalog).entryList(QDir::Files),
                  QStringList{QFileInfo(okno.LabelNazwaArchiwum->text()).fileName() + QStringLiteral(".zip")});
        // The unchecked box and the directory must be stored by the time the dialog is rejected
        // and destroyed, because the second instance reads them back.
        okno.CheckBoxPakuj->setChecked(false);
        okno.reject();
    }
    TArchiwizacjaForm ponownie;
    ponownie.show();
    EXPECT_EQ(ponownie.EditArchiwizacja->text(), katalog);
    EXPECT_FALSE(ponownie.CheckBoxPakuj->isChecked());
}

TEST_F(ShellTest, TheAboutBoxNamesTheInstallationKind)
{
    struct Case
    {
        const char *rodzaj;
        const char *tekst;
    };
    // A null kind writes nothing, so the first case shows the text for a missing INI entry. It
    // must come first, because each later case leaves its value in the SQL settings file. The
    // remaining cases cover both known codes and two unknown ones, which are echoed in
    // parentheses.
    const Case cases[] = {{nullptr, "Jednostanowiskowy-embded"},
                          {"1", "Wielostanowiskowy-serwer"},
                          {"2", "Wielostanowiskowy-stacja robocza"},
                          {"7", "nieznany (7)"},
                          {"x", "nieznany (x)"}};
    for (const Case &c : cases) {
        if (c.rodzaj)
            TGlobalnyHelper::WriteAllIniFilePath(TAppHelper::DajSciezkeUstawienSql(), QStringLiteral("Konfiguracja"),
                                                 QStringLiteral("rodzaj_serwera"), QString::fromLatin1(c.rodzaj));
        // Each case builds a new form after writing the INI, so the label reflects the value just
        // written.
        TOProgramieForm okno;
        EXPECT_EQ(okno.LabelRodzajInstalacji->text(), QStringLiteral("Rodzaj instalacji: ") + QString::fromUtf8(c.tekst));
        EXPECT_EQ(okno.LabelWersja->text(), QStringLiteral("Wersja: ") + TGlobalnyHelper::GetAppVersionStr());
    }
}

// "Today" for the program's calendar work while the object lives.
struct DzisTestu
{
    // UstawZegar takes a function that returns today's date, and the destructor hands it an empty
    // function. Copying is deleted so that only one object resets the clock.
    explicit DzisTestu(QDate dzis) { TGlobalnyHelper::UstawZegar([dzis] { return dzis; }); }
    ~DzisTestu() { TGlobalnyHelper::UstawZegar({}); }
    DzisTestu(const DzisTestu &) = delete;
    DzisTestu &operator=(const DzisTestu &) = delete;
};

// Years later, the working firm has the periods of the new year and the next,
// active around the new today, and each month still once.
TEST_F(ShellTest, TheLoginBringsTheFirmsPeriodsUpToToday)
{
    const DzisTestu dzis(QDate(2040, 6, 15));
    TMainForm okno;
    // Any modal window here is taken to be the login dialog, and Return logs in with the empty
    // password.
    gdyOknoModalne([](QWidget *w) { QTest::keyClick(qobject_cast<TLogowanieForm *>(w)->EditHaslo, Qt::Key_Return); });
    ASSERT_TRUE(okno.Uruchom());
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();

    TFiltrOkres filtr;
    filtr.FirmaId = QString::number(DataWspolne->Firma().Id);
    QList<TOkres> okresy;
    // Periods are read only for the logged-in firm, whose id is passed to the filter as a string.
    ASSERT_TRUE(TOkresKontroler().PobierzListe(okno.Baza(), &filtr, nullptr, &okresy));
    QMap<int, int> miesiace, aktywne; // year → months, active months
    QSet<int> jeden;
    for (const TOkres &o : okresy) {
        // The key year*100+month, e.g. 2040*100+6 = 204006, is unique for each month, so any
        // duplicate period is caught.
        EXPECT_FALSE(jeden.contains(o.Rok * 100 + o.Miesiac)) << o.Nazwa.toStdString() << " twice";
        jeden << o.Rok * 100 + o.Miesiac;
        ++miesiace[o.Rok];
        aktywne[o.Rok] += o.Aktywny;
    }
    // The periods must run from PierwszyRok to 2041, the year after the clock's 2040. Together
    // with the duplicate check, a count of (2041 - PierwszyRok + 1) * 12 rows means each year has
    // its twelve months.
    EXPECT_EQ(miesiace.firstKey(), TOkresKontroler::PierwszyRok);
    EXPECT_EQ(miesiace.lastKey(), 2041);
    EXPECT_EQ(okresy.size(), (2041 - TOkresKontroler::PierwszyRok + 1) * 12);
    QList<int> lataAktywne;
    for (auto it = aktywne.cbegin(); it != aktywne.cend(); ++it)
        if (it.value() > 0)
            lataAktywne << it.key();
    // Only the years 2038 to 2041 may hold active months, and 2040, the clock's year, must have
    // all twelve active.
    EXPECT_EQ(lataAktywne, (QList<int>{2038, 2039, 2040, 2041}));
    EXPECT_EQ(aktywne.value(2040), 12);
}

TEST_F(ShellTest, AnUpgradeThatStopsShowsItsReasonAndTheDialogStays)
{
    {
        // A second version row: which one holds the version cannot be told.
        fbdb::Connection c;
        // The extra row is written straight into the embedded database through its own connection
        // and committed before the program logs in.
        c.open(trs::test::embeddedSettings(TAppHelper::DajSciezkeBazyDanych()));
        fbdb::Transaction tr(c);
        fbdb::Statement(c, QStringLiteral("INSERT INTO wersjabazy (wer_numer_aktualny, wer_numer_dopuszczalny, wer_flaga)"
                                          " VALUES (3, 1, 1)"))
            .execute(tr);
        tr.commit();
    }
    // As the program does: the connection's message in a box.
    TDataManager::UstawPowiadomienie([](const QString &tekst) { TKomunikat::Informacja(nullptr, tekst); });
    // Przywroc clears the notification hook when the scope ends, even when an assertion returns
    // early.
    struct Przywroc
    {
        ~Przywroc() { TDataManager::UstawPowiadomienie({}); }
    } przywroc;

    TMainForm okno;
    bool zalogowany = true;
    gdyOknoModalne([&](QWidget *w) {
        auto *d = qobject_cast<TLogowanieForm *>(w);
        QTest::mouseClick(d->ButtonLoguj, Qt::LeftButton);
        // A single click must produce two messages: first the connection's notice with the
        // version-read error, then the login dialog's own BladPolaczenia.
        EXPECT_EQ(komunikaty, (QStringList{QStringLiteral("Nie udało się nawiązać połączenia\n") + TWersjaBazyHelper::BladOdczytuWersji,
                                           TLogowanieForm::BladPolaczenia}));
        // The dialog must still be visible after the failed upgrade. zalogowany records the
        // opposite so that it can be checked outside the handler.
        zalogowany = !d->isVisible();
        d->reject();
    });
    EXPECT_FALSE(okno.Uruchom());
    EXPECT_FALSE(zalogowany);
}

} // namespace

TEST_F(ShellTest, ATableOfWindowsOpensEachWindowOnceWhereAskedAndRefusesAnUnknownAction)
{
    TMainForm okno;
    QPointer<QWidget> jedno;
    int utworzone = 0;
    // Each entry maps an action name to a factory. An optional third member, a QPointer, makes the
    // action open its window only once while the pointer is set.
    okno.UstawAkcje({
        {QStringLiteral("ActionPokazStawkiVat"),
         [&]() -> QWidget * {
             ++utworzone;
             okno.DodajOkno(new QLabel(QStringLiteral("raz")));
             // This factory adds its window itself and returns nullptr, so nothing is tracked and
             // every trigger makes a new window.
             return nullptr;
         }},
        {QStringLiteral("ActionPokazOkresy"),
         [&]() -> QWidget * {
             auto *w = new QLabel(QStringLiteral("jedno"));
             okno.DodajOkno(w);
             return w;
         },
         &jedno},
    });
    okno.Akcja(QStringLiteral("ActionPokazStawkiVat"))->trigger();
    okno.Akcja(QStringLiteral("ActionPokazStawkiVat"))->trigger();
    EXPECT_EQ(utworzone, 2); // a new window at each use
    okno.Akcja(QStringLiteral("ActionPokazOkresy"))->trigger();
    okno.Akcja(QStringLiteral("ActionPokazOkresy"))->trigger();
    // Three subwindows are expected: two from the first action and one from the second.
    EXPECT_EQ(okno.Okna()->subWindowList().size(), 3); // the single one only once
    EXPECT_TRUE(okno.Akcja(QStringLiteral("ActionPokazOkresy"))->isEnabled());

    // An action name the main window does not know raises std::logic_error instead of being
    // ignored.
    EXPECT_THROW(okno.UstawAkcje({{QStringLiteral("ActionNieMaTakiej"), [] { return static_cast<QWidget *>(nullptr); }}}),
                 std::logic_error);
}
