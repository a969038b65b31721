#include "tests/core_gui/ShellFixture.h"

#include "core/UDsManager.h"
#include "core/UMainForm.h"
#include "core/UOknaRejestrow.h"
#include "core/UUzytkownicyForm.h"
#include "core/UUzytkownikForm.h"
#include "core/UUzytkownikZmianaHaslaForm.h"

#include "platform/db/Query.h"
#include "platform/grid/DataGrid.h"
#include "platform/widgets/VisualStyles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

namespace {

using trs::test::ShellTest;

// The employees the user dialog offers: firm 1 has two, any other firm one.
TListaTekstow pracownicy(TDataManager *, int AFirmaId)
{
    TListaTekstow l;
    // Index 0 is the 'not chosen' entry with id 0, so picking it stores PracownikId 0, as the
    // third edit in AddAndEditAUserWithItsPasswordAndEmployee shows.
    l.Dodaj(TListaTekstow::NieWybrano, 0);
    // Firm 1 offers ids 5 and 7 and any other firm only 9. With firm 2, a user linked to 7 has no
    // entry, so the combo shows index -1.
    if (AFirmaId == 1) {
        l.Dodaj(QStringLiteral("Jan Kowalski"), 5);
        l.Dodaj(QStringLiteral("Anna Nowak"), 7);
    } else {
        l.Dodaj(QStringLiteral("Piotr Zieliński"), 9);
    }
    return l;
}

// The main window after Admin's login, with the user list open.
class Uzytkownicy : public trs::test::OknoGlowne
{
protected:
    void SetUp() override
    {
        // This is class-level state shared by every TUzytkownikForm. It is installed before the
        // base SetUp and reset in TearDown so no other test sees this list.
        TUzytkownikForm::UstawListePracownikow(pracownicy);
        OknoGlowne::SetUp();
        // A fatal failure in the base SetUp leaves no usable window. After this check, the loop
        // inserts a pracownik row for each id and renumbers it to 5, 7 or 9 so the database ids
        // match the list.
        if (HasFatalFailure())
            return;
        // The employees offered above exist: a user may name only those.
        for (int id : {5, 7, 9})
            trs::test::runScript(*okno->Baza(), QStringLiteral("UPDATE pracownik SET prac_id = %1 WHERE prac_id = %2;")
                                                    .arg(id)
                                                    .arg(trs::test::insertRow(okno->Baza()->Polaczenie(), QStringLiteral("pracownik"))));
        // Firm 1 makes the dialog offer employees 5 and 7. Tests that switch to firm 2 see only 9.
        DataWspolne->Firma().Id = 1;
        okno->Akcja(QStringLiteral("ActionUzytkownicy"))->trigger();
        // The action stores the window it opened in the shared UzytkownicyForm pointer. The first
        // test expects a second trigger to return this same window.
        lista = qobject_cast<TUzytkownicyForm *>(UzytkownicyForm.data());
        ASSERT_NE(lista, nullptr);
    }
    void TearDown() override
    {
        OknoGlowne::TearDown();
        TUzytkownikForm::UstawListePracownikow({});
    }

    QStringList loginy()
    {
        QStringList l;
        // Reads logins from the grid query's dataset and sorts them, so comparisons ignore the
        // grid's row order.
        const fbdb::Dataset &d = lista->Grid->query()->data();
        for (int r = 0; r < d.recordCount(); ++r)
            l << d.asString(r, u"uz_login");
        l.sort();
        return l;
    }
    TUzytkownik wczytaj(const QString &ALogin)
    {
        TFiltrUzytkownik f;
        f.Login = ALogin;
        TUzytkownik u;
        // A non-fatal check: if no user has the login, the failure is recorded and a default
        // TUzytkownik comes back.
        EXPECT_TRUE(TUzytkownikKontroler().PobierzWybrany(okno->Baza(), &f, QString(), &u)) << ALogin.toStdString();
        return u;
    }
    int dodaj(const QString &ALogin)
    {
        TUzytkownik u;
        u.Login = ALogin;
        // Adds a user that has only a login, through the controller and not the dialog. The open
        // list is not refreshed, so callers call Odswiez. The Admin test uses the returned value
        // as the row's uz_id.
        return TUzytkownikKontroler().Dodaj(okno->Baza(), &u);
    }
    // The password dialog of the user dialog: fills it, saves and answers whether it closed.
    static void ustawHaslo(TUzytkownikForm *d, const QString &stare, const QString &nowe, const QString &powtorz)
    {
        gdyDialog<TUzytkownikZmianaHaslaForm>([=](TUzytkownikZmianaHaslaForm *h) {
            EXPECT_EQ(h->windowTitle(), QStringLiteral("Zmiana hasła"));
            QTest::keyClicks(h->EditStareHaslo, stare);
            QTest::keyClicks(h->EditNoweHaslo, nowe);
            QTest::keyClicks(h->EditNoweHasloPowtorz, powtorz);
            QTest::mouseClick(h->ButtonZapisz, Qt::LeftButton);
            // A refused save leaves the dialog open with its message. Rejecting it lets the
            // opening click return and the test go on.
            if (h->isVisible())
                h->reject();
        });
        QTest::mouseClick(d->btnUstawHaslo, Qt::LeftButton);
    }
    void edytuj(const QString &ALogin, std::function<void(TUzytkownikForm *)> krok)
    {
        // Makes the user's row current, found by the id read from the database. Ctrl+Return then
        // opens the edit dialog on that row.
        ASSERT_TRUE(lista->Grid->locate(wczytaj(ALogin).Id));
        gdyDialog<TUzytkownikForm>([krok](TUzytkownikForm *d) {
            krok(d);
            // Closes a dialog the step left open, for example after a refused save.
            if (d->isVisible())
                d->reject();
        });
        QTest::keyClick(lista, Qt::Key_Return, Qt::ControlModifier);
    }

    TUzytkownicyForm *lista = nullptr;
};

TEST_F(Uzytkownicy, TheListIsASingleWindowWithItsQuickFilter)
{
    // A second trigger must not open another window: the subwindow count stays 1 and the pointer
    // is unchanged.
    okno->Akcja(QStringLiteral("ActionUzytkownicy"))->trigger();
    EXPECT_EQ(okno->Okna()->subWindowList().size(), 1);
    EXPECT_EQ(UzytkownicyForm.data(), lista);
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("Użytkownicy"));
    EXPECT_FALSE(lista->ButtonUzyj->isVisible());

    QStringList kolumny;
    for (int i = 0; i < lista->ComboBoxFiltruj->count(); ++i)
        kolumny << lista->ComboBoxFiltruj->itemText(i);
    EXPECT_EQ(kolumny, (QStringList{QStringLiteral("Login"), QStringLiteral("Nazwisko"), QStringLiteral("Imie")}));
    TUzytkownik u;
    u.Login = QStringLiteral("jnowak");
    u.Nazwisko = QStringLiteral("Nowak");
    TUzytkownikKontroler().Dodaj(okno->Baza(), &u);
    lista->Odswiez();
    // Index 1 is the surname column. The lowercase 'nowa' still finds 'Nowak', leaving jnowak as
    // the only row.
    lista->ComboBoxFiltruj->setCurrentIndex(1);
    QTest::keyClicks(lista->EditFiltruj, QStringLiteral("nowa"));
    ASSERT_EQ(lista->Grid->model()->rowCount(), 1);
    EXPECT_EQ(lista->Grid->currentValue(QStringLiteral("uz_login")).toString(), QStringLiteral("jnowak"));

    lista->close();
    // Deleting the closed window happens through deferred delete. The guarded pointer only turns
    // null once these posted events are processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(UzytkownicyForm.isNull());
}

TEST_F(Uzytkownicy, AddAndEditAUserWithItsPasswordAndEmployee)
{
    gdyDialog<TUzytkownikForm>([this](TUzytkownikForm *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Użytkownik"));
        EXPECT_EQ(d->EditLogin->maxLength(), 40);
        EXPECT_EQ(d->EditEmail->maxLength(), 100);
        EXPECT_FALSE(d->EditLogin->isReadOnly());
        EXPECT_EQ(d->ComboBoxPracownik->currentText(), QStringLiteral("Nie wybrano"));
        // A new user has the empty password: the old one must be left empty.
        ustawHaslo(d, QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("a"));
        EXPECT_EQ(komunikaty, QStringList{TUzytkownikZmianaHaslaForm::KomunikatStareHaslo});
        // The repetition may differ in letter case; the password is kept as typed in "Nowe hasło".
        ustawHaslo(d, QString(), QStringLiteral(" Tajne1 "), QStringLiteral("TAJNE1"));
        // The spaces around the login are trimmed: the saved row shows 'jkowalski'.
        QTest::keyClicks(d->EditLogin, QStringLiteral("  jkowalski "));
        QTest::keyClicks(d->EditImie, QStringLiteral("Jan"));
        QTest::keyClicks(d->EditNazwisko, QStringLiteral("Kowalski"));
        QTest::keyClicks(d->EditEmail, QStringLiteral("jan@firma.pl"));
        d->ComboBoxPracownik->setCurrentIndex(d->ComboBoxPracownik->findText(QStringLiteral("Anna Nowak")));
        // Ctrl+Insert saves the dialog, like ButtonZapisz in the later steps.
        QTest::keyClick(d, Qt::Key_Insert, Qt::ControlModifier);
    });
    QTest::mouseClick(lista->ButtonDodaj, Qt::LeftButton);
    // The only message is the refused old password from the first ustawHaslo, so saving added
    // none.
    EXPECT_EQ(komunikaty.size(), 1) << komunikaty.join(u'|').toStdString();
    EXPECT_EQ(lista->Grid->currentValue(QStringLiteral("uz_login")).toString(), QStringLiteral("jkowalski"));
    TUzytkownik u = wczytaj(QStringLiteral("jkowalski"));
    EXPECT_EQ(u.Imie, QStringLiteral("Jan"));
    EXPECT_EQ(u.Email, QStringLiteral("jan@firma.pl"));
    EXPECT_EQ(u.PracownikId, 7);
    EXPECT_EQ(u.Aktywny, 1);
    // What is stored is a hash, not the typed text.
    EXPECT_TRUE(TUzytkownikKontroler::CzyHash(u.HasloZapisane));
    EXPECT_TRUE(TUzytkownikKontroler::ZgodneHaslo(u.HasloZapisane, QStringLiteral("tajne1")));

    // With another firm selected the employee is not listed, and the link stays.
    DataWspolne->Firma().Id = 2;
    edytuj(QStringLiteral("jkowalski"), [](TUzytkownikForm *d) {
        // The linked employee 7 is not offered for firm 2, so nothing is selected. Saving still
        // keeps PracownikId 7.
        EXPECT_EQ(d->ComboBoxPracownik->currentIndex(), -1);
        d->CheckBoxAktywny->setChecked(false);
        QTest::mouseClick(d->ButtonZapisz, Qt::LeftButton);
    });
    u = wczytaj(QStringLiteral("jkowalski"));
    EXPECT_EQ(u.PracownikId, 7);
    EXPECT_EQ(u.Aktywny, 0);
    EXPECT_TRUE(TUzytkownikKontroler::ZgodneHaslo(u.HasloZapisane, QStringLiteral("TAJNE1")));

    // A password set and then left unsaved changes nothing; "Nie wybrano" unlinks.
    DataWspolne->Firma().Id = 1;
    edytuj(QStringLiteral("jkowalski"), [](TUzytkownikForm *d) {
        EXPECT_EQ(d->ComboBoxPracownik->currentText(), QStringLiteral("Anna Nowak"));
        // 'tajne1' matches the stored hash, so the change is accepted, but Escape then drops the
        // whole edit and the hash stays as it was.
        ustawHaslo(d, QStringLiteral("tajne1"), QStringLiteral("inne"), QStringLiteral("inne"));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    edytuj(QStringLiteral("jkowalski"), [](TUzytkownikForm *d) {
        // Index 0 is the 'not chosen' entry, which stores PracownikId 0.
        d->ComboBoxPracownik->setCurrentIndex(0);
        d->EditNazwisko->setText(QStringLiteral("Kowalski-Nowak"));
        QTest::keyClick(d, Qt::Key_Insert, Qt::ControlModifier);
    });
    u = wczytaj(QStringLiteral("jkowalski"));
    EXPECT_EQ(u.PracownikId, 0);
    EXPECT_EQ(u.Nazwisko, QStringLiteral("Kowalski-Nowak"));
    EXPECT_TRUE(TUzytkownikKontroler::ZgodneHaslo(u.HasloZapisane, QStringLiteral("tajne1")));
    // Still only the first message: none of the later edits showed one.
    EXPECT_EQ(komunikaty.size(), 1) << komunikaty.join(u'|').toStdString();
}

TEST_F(Uzytkownicy, TheLoginIsRequiredAndUniqueInAnyLetterCase)
{
    dodaj(QStringLiteral("kierowca"));
    lista->Odswiez();
    const QStringList przed = loginy();
    struct Przypadek
    {
        QString login;
        QString komunikat;
    };
    // ' Kierowca ' clashes with the existing 'kierowca' once trimmed and case is ignored. 'ADMIN'
    // clashes with 'Admin' in the same way.
    for (const Przypadek &p : {Przypadek{QStringLiteral("   "), TUzytkownikForm::KomunikatBrakLoginu},
                               Przypadek{QStringLiteral("ADMIN"), TUzytkownikForm::KomunikatDuplikat},
                               Przypadek{QStringLiteral(" Kierowca "), TUzytkownikForm::KomunikatDuplikat}}) {
        komunikaty.clear();
        bool otwarty = false;
        gdyDialog<TUzytkownikForm>([&](TUzytkownikForm *d) {
            d->EditLogin->setText(p.login);
            QTest::mouseClick(d->ButtonZapisz, Qt::LeftButton);
            // A refused save keeps the dialog open. It is read before reject() closes it.
            otwarty = d->isVisible();
            d->reject();
        });
        QTest::mouseClick(lista->ButtonDodaj, Qt::LeftButton);
        EXPECT_TRUE(otwarty) << p.login.toStdString();
        EXPECT_EQ(komunikaty, QStringList{p.komunikat}) << p.login.toStdString();
        EXPECT_EQ(tytuly, QStringList{TEdycjaForm::TytulBledu});
        // Titles are cleared for each case, as komunikaty is at its start.
        tytuly.clear();
    }
    EXPECT_EQ(loginy(), przed);
}

TEST_F(Uzytkownicy, AdminKeepsItsLoginAndIsNeverDeleted)
{
    edytuj(QStringLiteral("Admin"), [](TUzytkownikForm *d) {
        // Admin's login cannot be edited, but its other fields can.
        EXPECT_TRUE(d->EditLogin->isReadOnly());
        QTest::keyClicks(d->EditImie, QStringLiteral("Administrator"));
        QTest::keyClick(d, Qt::Key_Insert, Qt::ControlModifier);
    });
    EXPECT_EQ(wczytaj(QStringLiteral("Admin")).Imie, QStringLiteral("Administrator"));
    // No message at all: saving Admin's other fields raises no warning.
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();

    // Admin among the selected rows: the others go, Admin stays with its message.
    const int a = dodaj(QStringLiteral("a"));
    const int b = dodaj(QStringLiteral("b"));
    lista->Odswiez();
    // Clears the selection so only the three rows chosen below are deleted.
    lista->Grid->clearSelection();
    for (int klucz : {a, wczytaj(QStringLiteral("Admin")).Id, b}) {
        // Finds each key's row in the query's dataset and selects that whole row.
        const int wiersz = lista->Grid->query()->data().locate(lista->Grid->query()->data().field(u"uz_id"), klucz);
        lista->Grid->selectionModel()->select(lista->Grid->model()->index(wiersz, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QTest::keyClick(lista, Qt::Key_Delete, Qt::ControlModifier);
    // One confirmation for the selection, then KomunikatAdmin. Rows a and b are still deleted.
    EXPECT_EQ(komunikaty, (QStringList{QStringLiteral("Czy na pewno chcesz usunąć wybraną pozycję?"),
                                      TUzytkownicyForm::KomunikatAdmin}));
    EXPECT_EQ(tytuly.last(), QStringLiteral("Uwaga !!!"));
    EXPECT_EQ(loginy(), QStringList{QStringLiteral("Admin")});
}

TEST_F(Uzytkownicy, ChangesOfAnotherStationAreShownAfterARefusedDeleteOrAMissingUser)
{
    dodaj(QStringLiteral("zablokowany"));
    const int usuniety = dodaj(QStringLiteral("usuniety"));
    lista->Odswiez();
    TDsManager ds(okno->Baza()->Polaczenie());
    // The trigger raises E_TEST_UZ when 'zablokowany' is deleted. SET TERM is needed because the
    // trigger body contains semicolons.
    ds.WykonajSkryptSQL({QStringLiteral("CREATE EXCEPTION E_TEST_UZ 'nie wolno';"), QStringLiteral("SET TERM ^ ;"),
                         QStringLiteral("CREATE TRIGGER T_TEST_UZ FOR uzytkownik BEFORE DELETE AS BEGIN "
                                        "IF (OLD.uz_login = 'zablokowany') THEN EXCEPTION E_TEST_UZ; END^"),
                         QStringLiteral("SET TERM ; ^")});

    // Another station removes one user and adds another.
    TUzytkownikKontroler().Usun(okno->Baza(), usuniety);
    dodaj(QStringLiteral("nowy"));

    ASSERT_TRUE(lista->Grid->locate(wczytaj(QStringLiteral("zablokowany")).Id));
    QTest::mouseClick(lista->ButtonUsun, Qt::LeftButton);
    EXPECT_EQ(komunikaty.last(), TKontroler::BladUsuwania);
    // After the refused delete the list is reloaded: 'usuniety' is gone and 'nowy' is shown.
    EXPECT_EQ(loginy(), (QStringList{QStringLiteral("Admin"), QStringLiteral("nowy"), QStringLiteral("zablokowany")}));

    // Editing a user removed meanwhile opens no dialog that would add it again.
    dodaj(QStringLiteral("usuniety2"));
    lista->Odswiez();
    const TUzytkownik u = wczytaj(QStringLiteral("usuniety2"));
    ASSERT_TRUE(lista->Grid->locate(u.Id));
    TUzytkownikKontroler().Usun(okno->Baza(), u.Id);
    komunikaty.clear();
    // The row is still current in the grid, but its user no longer exists. One message appears, no
    // dialog opens, and the reloaded list lacks the user.
    QTest::mouseClick(lista->ButtonEdytuj, Qt::LeftButton);
    EXPECT_EQ(komunikaty.size(), 1);
    EXPECT_EQ(loginy(), (QStringList{QStringLiteral("Admin"), QStringLiteral("nowy"), QStringLiteral("zablokowany")}));

    lista->Grid->clearSelection();
    komunikaty.clear();
    // With no row selected, delete asks nothing and only reports that nothing was chosen.
    QTest::mouseClick(lista->ButtonUsun, Qt::LeftButton);
    EXPECT_EQ(komunikaty, QStringList{QStringLiteral("Nie wybrano kartotek do usunięcia.")});
}

// In each look: the user dialog leaves every field room for its text beside
// the long label of the employee list, and the password dialog shows each
// typed character as "*".
TEST_F(Uzytkownicy, EveryFieldIsUsableAndPasswordsShowStarsInEachLook)
{
    // VisualStyles::apply changes the palette and style sheet for the whole application. Both are
    // saved here and restored at the end for the other tests.
    const QPalette paleta = QApplication::palette();
    const QString arkusz = qApp->styleSheet();
    for (const QString &wyglad : {VisualStyles::DefaultName, QStringLiteral("Light")}) {
        SCOPED_TRACE(wyglad.toStdString());
        ASSERT_TRUE(VisualStyles::apply(wyglad));
        gdyDialog<TUzytkownikForm>([](TUzytkownikForm *d) {
            // The minimum width is room for 25 average characters in the dialog's font.
            const int miejsce = 25 * d->fontMetrics().averageCharWidth();
            for (QWidget *pole : std::initializer_list<QWidget *>{d->EditLogin, d->EditImie, d->EditNazwisko,
                                                                  d->EditEmail, d->ComboBoxPracownik})
                EXPECT_GE(pole->width(), miejsce) << pole->objectName().toStdString();
            for (QLabel *l : d->findChildren<QLabel *>())
                EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
            // Registered inside the user dialog's handler, before the click that opens the
            // password dialog.
            gdyDialog<TUzytkownikZmianaHaslaForm>([](TUzytkownikZmianaHaslaForm *h) {
                for (QLineEdit *e : {h->EditStareHaslo, h->EditNoweHaslo, h->EditNoweHasloPowtorz}) {
                    QTest::keyClicks(e, QStringLiteral("Ab1"));
                    EXPECT_EQ(e->displayText(), QStringLiteral("***")) << e->objectName().toStdString();
                }
                h->reject();
            });
            QTest::mouseClick(d->btnUstawHaslo, Qt::LeftButton);
            d->reject();
        });
        QTest::mouseClick(lista->ButtonDodaj, Qt::LeftButton);
    }
    QApplication::setPalette(paleta);
    qApp->setStyleSheet(arkusz);
}

// The password dialog alone: its two checks, by the user's stored or pending password.
TEST_F(ShellTest, ThePasswordChangeChecksTheOldPasswordAndTheRepetition)
{
    TUzytkownik zapisany;
    // zapisany has only a stored hash of 'Sekret'. oczekujacy also has a pending password 'Nowe1'.
    // nowy has neither.
    zapisany.HasloZapisane = TUzytkownikKontroler::HashujHaslo(QStringLiteral("Sekret"));
    TUzytkownik oczekujacy = zapisany;
    oczekujacy.Haslo = QStringLiteral("Nowe1");
    const TUzytkownik nowy;
    const QString stare = TUzytkownikZmianaHaslaForm::KomunikatStareHaslo;
    const QString nowe = TUzytkownikZmianaHaslaForm::KomunikatNoweHasla;
    struct Przypadek
    {
        const TUzytkownik *uzytkownik;
        QString stare, nowe, powtorz;
        QString komunikat; // empty: accepted
    };
    // From the accepted and refused cases: the old password is trimmed, and a stored hash is
    // matched ignoring case (' sekret ' passes). A pending password must match exactly ('nowe1'
    // and 'Sekret' fail). The trimmed new password is compared with the repetition as typed,
    // ignoring case: '  abc  ' against 'abc' passes, 'abc' against 'abc ' fails. Two failures come
    // as one message joined by a newline.
    const Przypadek przypadki[] = {
        {&nowy, QString(), QStringLiteral("abc"), QStringLiteral("ABC"), QString()},
        {&nowy, QStringLiteral(" "), QStringLiteral("  abc  "), QStringLiteral("abc"), QString()},
        {&nowy, QStringLiteral("x"), QStringLiteral("abc"), QStringLiteral("abc"), stare},
        {&zapisany, QStringLiteral(" sekret "), QStringLiteral("abc"), QStringLiteral("abc"), QString()},
        {&zapisany, QString(), QStringLiteral("abc"), QStringLiteral("abc"), stare},
        {&zapisany, QStringLiteral("Sekret"), QStringLiteral("abc"), QStringLiteral("abc "), nowe},
        {&zapisany, QStringLiteral("zle"), QStringLiteral("abc"), QStringLiteral("abd"), stare + u'\n' + nowe},
        {&oczekujacy, QStringLiteral("Nowe1"), QStringLiteral("x"), QStringLiteral("x"), QString()},
        {&oczekujacy, QStringLiteral("nowe1"), QStringLiteral("x"), QStringLiteral("x"), stare},
        {&oczekujacy, QStringLiteral("Sekret"), QStringLiteral("x"), QStringLiteral("x"), stare},
    };
    for (const Przypadek &p : przypadki) {
        const std::string opis = (p.stare + u'|' + p.nowe + u'|' + p.powtorz).toStdString();
        komunikaty.clear();
        tytuly.clear();
        // The dialog is built straight from the user, without the user dialog around it.
        TUzytkownikZmianaHaslaForm d(*p.uzytkownik);
        d.show();
        for (QLineEdit *e : {d.EditStareHaslo, d.EditNoweHaslo, d.EditNoweHasloPowtorz})
            EXPECT_EQ(e->echoMode(), QLineEdit::Password);
        d.EditStareHaslo->setText(p.stare);
        d.EditNoweHaslo->setText(p.nowe);
        d.EditNoweHasloPowtorz->setText(p.powtorz);
        QTest::mouseClick(d.ButtonZapisz, Qt::LeftButton);
        if (p.komunikat.isEmpty()) {
            EXPECT_EQ(d.result(), QDialog::Accepted) << opis;
            EXPECT_TRUE(komunikaty.isEmpty()) << opis;
            // The accepted new password is returned trimmed.
            EXPECT_EQ(d.NoweHaslo(), p.nowe.trimmed()) << opis;
        } else {
            EXPECT_TRUE(d.isVisible()) << opis;
            EXPECT_EQ(komunikaty, QStringList{p.komunikat}) << opis;
            EXPECT_EQ(tytuly, QStringList{TUzytkownikZmianaHaslaForm::TytulBledu}) << opis;
        }
    }
}

} // namespace
