/*
 * Checks the employee windows through their widgets: the list and its quick filter, the employee
 * dialog's required names and its saved fields, the list used as a picker, and the employee
 * chooser in the user dialog. The fixture has two own firms, `firma` and `inna`. Each test adds
 * employees to both and expects only `firma`'s to appear. Saved values are read back from the
 * database through the controller rather than from the dialog, and messages the dialogs raise are
 * captured by the fixture in `komunikaty` and `tytuly`.
 */
#include "tests/mileage_gui/KilometrowkaOknaFixture.h"

#include "core/UDsManager.h"
#include "core/UMainForm.h"
#include "core/UOknaRejestrow.h"
#include "core/UUzytkownikForm.h"
#include "mileage/UOknaKilometrowki.h"
#include "mileage/UPracownicyForm.h"
#include "mileage/UPracownikForm.h"

#include "platform/db/Query.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {

using trs::test::insertRow;
using trs::test::scalar;

// The mileage log's windows with a second own firm whose rows must never show.
class Pracownicy : public trs::test::DwieFirmy
{
protected:
    // Reads the stored record through the controller, so checks see what was saved and not the
    // dialog's copy.
    TPracownik wczytaj(int id) { return trs::test::readRecord<TPracownikKontroler>(baza(), id); }
    // Opens the list from the main menu.
    TPracownicyForm *otworz() { return otworzListe<TPracownicyForm>(QStringLiteral("ActionPokazPracownikow")); }
    // Takes any `TListaForm` and returns the keys of its `prac_id` column.
    static QList<int> klucze(TListaForm *lista) { return kluczeListy(lista->Grid, QStringLiteral("prac_id")); }
};

TEST_F(Pracownicy, TheListHoldsTheSelectedFirmsEmployeesAndFiltersThem)
{
    const int jan = pracownik(QStringLiteral("Jan"), QStringLiteral("Kowalski"), firma);
    const int anna = pracownik(QStringLiteral("Anna"), QStringLiteral("Kowalska"), firma);
    // An employee of the other firm with a similar surname; no list, filter or chooser may show
    // it.
    pracownik(QStringLiteral("Piotr"), QStringLiteral("Kowalczyk"), inna);

    TPracownicyForm *lista = otworz();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(klucze(lista), (QList<int>{jan, anna}));

    QStringList kolumny;
    for (int i = 0; i < lista->ComboBoxFiltruj->count(); ++i)
        kolumny << lista->ComboBoxFiltruj->itemText(i);
    EXPECT_EQ(kolumny, (QStringList{QStringLiteral("Wg.Nazwiska"), QStringLiteral("Wg.Imienia")}));
    // Upper-case "KOWALSKA" finds Anna Kowalska but not Kowalski.
    QTest::keyClicks(lista->EditFiltruj, QStringLiteral("KOWALSKA"));
    EXPECT_EQ(klucze(lista), QList<int>{anna});
    lista->ComboBoxFiltruj->setCurrentIndex(1);
    // "an" finds "Jan" from its second letter and "Anna" despite the capital, so the first-name
    // filter matches text anywhere in the name and ignores case.
    lista->EditFiltruj->setText(QStringLiteral("an"));
    EXPECT_EQ(klucze(lista), (QList<int>{jan, anna}));
}

TEST_F(Pracownicy, TheFirstNameAndTheSurnameAreRequired)
{
    struct Przypadek
    {
        QString imie;
        QString nazwisko;
        QString komunikat;
    };
    // When both names are missing, one message holds both lines joined by a newline.
    const QString oba = TPracownikForm::KomunikatBrakImienia + u'\n' + TPracownikForm::KomunikatBrakNazwiska;
    // A name of spaces counts as missing, the same as an empty one.
    for (const Przypadek &p : {Przypadek{QStringLiteral("   "), QStringLiteral("Nowak"), TPracownikForm::KomunikatBrakImienia},
                               Przypadek{QStringLiteral("Jan"), QString(), TPracownikForm::KomunikatBrakNazwiska},
                               Przypadek{QString(), QStringLiteral(" "), oba}}) {
        SCOPED_TRACE(p.komunikat.toStdString());
        TPracownikForm d(okno->Baza(), nullptr);
        d.EditImie->setText(p.imie);
        d.EditNazwisko->setText(p.nazwisko);
        komunikaty.clear();
        tytuly.clear();
        // Saves directly, without showing the dialog. The refusal is read from the captured
        // messages and titles, which are cleared first so each case sees only its own.
        d.ZapiszDane();
        EXPECT_EQ(komunikaty, QStringList{p.komunikat});
        EXPECT_EQ(tytuly, QStringList{TEdycjaForm::TytulBledu});
        EXPECT_EQ(d.Pracownik().Id, 0);
    }
    // None of the three refused saves left a row behind.
    EXPECT_EQ(scalar(c(), QStringLiteral("SELECT COUNT(*) FROM pracownik WHERE prac_id <> 0")).toInt(), 0);
}

TEST_F(Pracownicy, AnEmployeeIsAddedAsTypedAndEditedKeepingWhatTheDialogDoesNotShow)
{
    TPracownicyForm *lista = otworz();
    ASSERT_NE(lista, nullptr);
    gdyDialog<TPracownikForm>([](TPracownikForm *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Pracownik"));
        EXPECT_EQ(QApplication::focusWidget(), d->EditImie);
        EXPECT_TRUE(d->CheckBoxAktywny->isChecked());
        EXPECT_EQ(d->CheckBoxAktywny->focusPolicy() & Qt::TabFocus, 0);
        EXPECT_EQ(d->EditKonto1->maxLength(), 40);
        EXPECT_EQ(d->EditKonto2->maxLength(), 40);
        // The leading space is kept on save. Only a name that is entirely blank is refused.
        QTest::keyClicks(d->EditImie, QStringLiteral(" Jan"));
        QTest::keyClicks(d->EditNazwisko, QStringLiteral("Kowalski"));
        d->EditMiejscowosc->setText(QStringLiteral("Łódź"));
        QTest::keyClicks(d->EditKonto1, QStringLiteral("12 3456"));
        // The copy shortcut leaves the field's text as typed.
        QTest::keyClick(d->EditKonto1, Qt::Key_Insert, Qt::ControlModifier);
    });
    // The two dates bracket the save, so a run that crosses midnight still matches either day.
    const QDate przed = QDate::currentDate();
    QTest::mouseClick(lista->ButtonDodaj, Qt::LeftButton);
    const QDate po = QDate::currentDate();
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
    const int id = lista->BiezacyKlucz();
    ASSERT_GT(id, 0);
    TPracownik p = wczytaj(id);
    EXPECT_EQ(p.Imie, QStringLiteral(" Jan"));
    EXPECT_EQ(p.Miejscowosc, QStringLiteral("Łódź"));
    EXPECT_EQ(p.Konto1, QStringLiteral("12 3456"));
    EXPECT_EQ(p.Status, 1);
    EXPECT_EQ(p.FirmaId, firma);
    EXPECT_EQ(p.Utworzyl, QStringLiteral("Admin"));
    // Stamped with the day of the save, without the time of day.
    EXPECT_TRUE(p.DataUtworzenia == QDateTime(przed, QTime(0, 0)) || p.DataUtworzenia == QDateTime(po, QTime(0, 0)))
        << p.DataUtworzenia.toString(Qt::ISODateWithMs).toStdString();

    // Sets a field the dialog never shows, to check that an edit keeps it rather than clearing it.
    trs::test::runScript(*okno->Baza(), QStringLiteral("UPDATE pracownik SET prac_skrot = 'JK' WHERE prac_id = %1;").arg(id));
    gdyDialog<TPracownikForm>([](TPracownikForm *d) {
        EXPECT_EQ(d->EditImie->text(), QStringLiteral(" Jan"));
        EXPECT_EQ(d->EditKonto1->text(), QStringLiteral("12 3456"));
        // The click at x = 6 lands on the box itself and clears "Aktywny", which is saved as
        // status 0.
        QTest::mouseClick(d->CheckBoxAktywny, Qt::LeftButton, {}, QPoint(6, d->CheckBoxAktywny->height() / 2));
        d->EditNazwisko->setText(QStringLiteral("Nowak"));
        QTest::mouseClick(d->ButtonZapisz, Qt::LeftButton);
    });
    // Ctrl+Return on the list opens the current employee for editing; the handler above saves the
    // change.
    QTest::keyClick(lista, Qt::Key_Return, Qt::ControlModifier);
    p = wczytaj(id);
    EXPECT_EQ(p.Nazwisko, QStringLiteral("Nowak"));
    EXPECT_EQ(p.Status, 0);
    EXPECT_EQ(p.Skrot, QStringLiteral("JK"));
    EXPECT_EQ(p.Zmodyfikowal, QStringLiteral("Admin"));
    // The list's current row shows the new surname without a manual refresh.
    EXPECT_EQ(lista->Grid->currentValue(QStringLiteral("prac_nazwisko")).toString(), QStringLiteral("Nowak"));
}

TEST_F(Pracownicy, ThePickerReturnsTheChosenEmployeeOrNothing)
{
    pracownik(QStringLiteral("Jan"), QStringLiteral("Kowalski"), firma);
    const int anna = pracownik(QStringLiteral("Anna"), QStringLiteral("Nowak"), firma);
    const int obcy = pracownik(QStringLiteral("Piotr"), QStringLiteral("Zieliński"), inna);
    struct Przypadek
    {
        Qt::Key klawisz;
        Qt::KeyboardModifiers modyfikatory;
        int wynik;
        int klucz; // of the record after the picker
        QString imie;
    };
    // Shift+Return accepts the located row and fills the record. Escape rejects and leaves the
    // record as it was, with key 0 and the marker first name.
    for (const Przypadek &p : {Przypadek{Qt::Key_Return, Qt::ShiftModifier, QDialog::Accepted, anna, QStringLiteral("Anna")},
                               Przypadek{Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected, 0, QStringLiteral("bez zmian")}}) {
        SCOPED_TRACE(p.wynik);
        TPracownicyForm wybor(okno->Baza(), okno.get());
        TPracownik wybrany;
        wybrany.Imie = QStringLiteral("bez zmian");
        gdyDialog<TPracownicyForm>([&](TPracownicyForm *d) {
            EXPECT_TRUE(d->ButtonUzyj->isVisible());
            // The other firm's employee cannot be located in the picker, while the firm's own one
            // can.
            EXPECT_FALSE(d->Grid->locate(obcy));
            ASSERT_TRUE(d->Grid->locate(anna));
            QTest::keyClick(d, p.klawisz, p.modyfikatory);
        });
        EXPECT_EQ(wybor.Wybierz(wybrany), p.wynik);
        EXPECT_EQ(wybrany.Id, p.klucz);
        EXPECT_EQ(wybrany.Imie, p.imie);
    }
}

TEST_F(Pracownicy, TheUserDialogOffersTheSelectedFirmsEmployees)
{
    const int jan = pracownik(QStringLiteral("Jan"), QStringLiteral("Kowalski"), firma);
    const int anna = pracownik(QStringLiteral("Anna"), QStringLiteral("Nowak"), firma);
    pracownik(QStringLiteral("Piotr"), QStringLiteral("Zieliński"), inna);
    TUzytkownikForm d(okno->Baza(), nullptr);
    QMap<int, QString> pozycje;
    // Starts at 1 to skip the "Nie wybrano" entry, which is checked on its own below.
    for (int i = 1; i < d.ComboBoxPracownik->count(); ++i)
        pozycje.insert(d.ComboBoxPracownik->itemData(i).toInt(), d.ComboBoxPracownik->itemText(i));
    ASSERT_GT(d.ComboBoxPracownik->count(), 0);
    EXPECT_EQ(d.ComboBoxPracownik->itemText(0), QStringLiteral("Nie wybrano"));
    EXPECT_EQ(d.ComboBoxPracownik->itemData(0).toInt(), 0);
    // Entries read "first name surname" and are keyed by employee; the other firm's employee is
    // absent.
    EXPECT_EQ(pozycje, (QMap<int, QString>{{jan, QStringLiteral("Jan Kowalski")}, {anna, QStringLiteral("Anna Nowak")}}));
}

} // namespace
