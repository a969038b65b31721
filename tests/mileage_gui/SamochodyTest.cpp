/*
 * Tests the vehicle list window and the vehicle dialog against a database holding two own firms,
 * `firma` and `inna`, where rows of `inna` must never reach the lists. Vehicles and employees are
 * written straight into their tables by `pojazd` and `pracownik`, bypassing the dialog's checks.
 * The list opens through the main window's action. Dialogs opened by a click are driven in
 * callbacks handed to `gdyDialog` before that click, while others are built directly and saved
 * with `ZapiszDane`. Shown messages collect in `komunikaty` and `tytuly`, and stored values are
 * checked by reading records back through `TSamochodKontroler` or by counting rows with SQL.
 */
#include "tests/mileage_gui/KilometrowkaOknaFixture.h"

#include "core/UDsManager.h"
#include "core/UMainForm.h"
#include "core/UOknaRejestrow.h"
#include "core/UUzytkownikForm.h"
#include "mileage/UOknaKilometrowki.h"
#include "mileage/UPracownicyForm.h"
#include "mileage/USamochodForm.h"
#include "mileage/USamochodyForm.h"

#include "platform/db/Query.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridModel.h"
#include "platform/widgets/NullableSpinBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {

using trs::test::insertRow;
using trs::test::scalar;
using F = TSamochodForm;

// The mileage log's windows with a second own firm whose rows must never show.
class Samochody : public trs::test::DwieFirmy
{
protected:
    // `toInt` turns a null or non-numeric result into 0.
    int liczba(const QString &sql) { return scalar(c(), sql).toInt(); }
    // A vehicle stored by another station, as it wrote it (in place of the fixture's pojazd).
    int pojazd(const QString &nr, int wFirmie, int pracId = 0)
    {
        // Goes past the dialog and controller, so values they would refuse or change, such as a
        // number with blanks, can be stored. The returned id is the key the grids and pickers
        // locate, and `pracId` 0 leaves the vehicle without a driver.
        return insertRow(c(), QStringLiteral("samochod"),
                         {{QStringLiteral("sam_nr_rejestracyjny"), nr},
                          {QStringLiteral("sam_marka"), QStringLiteral("Skoda")},
                          {QStringLiteral("sam_pojemnosc"), 1200},
                          {QStringLiteral("sam_firma_id"), wFirmie},
                          {QStringLiteral("sam_prac_id"), pracId},
                          {QStringLiteral("sam_odliczenie_paliwo"), 0.5},
                          {QStringLiteral("sam_odliczenie_inne"), 0.5}});
    }
    // An employee stored by another station, as it wrote it (in place of the fixture's pracownik).
    int pracownik(const QString &imie, const QString &nazwisko, int wFirmie)
    {
        // The returned id is what the driver box holds as item data and what the employee picker
        // locates.
        return insertRow(c(), QStringLiteral("pracownik"), {{QStringLiteral("prac_imie"), imie},
                                                            {QStringLiteral("prac_nazwisko"), nazwisko},
                                                            {QStringLiteral("prac_firma_id"), wFirmie}});
    }
    // Reads what was stored rather than what the dialog still holds.
    TSamochod wczytaj(int id) { return trs::test::readRecord<TSamochodKontroler>(baza(), id); }
    // A new vehicle's dialog holding what a save needs.
    std::unique_ptr<F> nowy(const QString &nr)
    {
        // A null record makes it a new vehicle. Only make, model, capacity and number are filled,
        // so each case can break a single field and expect a single message.
        auto d = std::make_unique<F>(okno->Baza(), nullptr);
        d->EditMarka->setText(QStringLiteral("Skoda"));
        d->EditModel->setText(QStringLiteral("Fabia"));
        d->EditPojemnosc->setText(QStringLiteral("1200"));
        d->EditNrRejestracyjny->setText(nr);
        return d;
    }
    // Puts text into a spin field as a paste would, past its validator.
    static void wpisz(NullableSpinBox *s, const QString &tekst) { s->findChild<QLineEdit *>()->setText(tekst); }
    // Saves; the messages it showed.
    QStringList zapisz(F &d)
    {
        // Cleared first so the list holds only this save's messages.
        komunikaty.clear();
        d.ZapiszDane();
        return komunikaty;
    }
    TSamochodyForm *otworz()
    {
        // Triggering again must bring back the same window rather than open a second one.
        // `qobject_cast` yields null if no vehicle list is open.
        okno->Akcja(QStringLiteral("ActionPokazSamochody"))->trigger();
        return qobject_cast<TSamochodyForm *>(SamochodyForm.data());
    }
};

TEST_F(Samochody, TheListIsOneWindowOfTheSelectedFirmsVehicles)
{
    const int moj = pojazd(QStringLiteral("WA 1"), firma);
    pojazd(QStringLiteral("KR 2"), inna);
    TSamochodyForm *lista = otworz();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(otworz(), lista);
    EXPECT_EQ(okno->Okna()->subWindowList().size(), 1);
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("Pojazdy"));
    // Only `moj` is listed; `inna`'s vehicle is filtered out.
    ASSERT_EQ(lista->Grid->model()->rowCount(), 1);
    EXPECT_EQ(lista->BiezacyKlucz(), moj);
    QStringList kolumny;
    for (int i = 0; i < lista->ComboBoxFiltruj->count(); ++i)
        kolumny << lista->ComboBoxFiltruj->itemText(i);
    EXPECT_EQ(kolumny, (QStringList{QStringLiteral("Wg.Nr. Rejestr."), QStringLiteral("Wg.Modelu"), QStringLiteral("Wg.Marki")}));
}

TEST_F(Samochody, ANewVehicleShowsItsDefaultsAndAnUntouchedOneIsRefusedWithEveryReason)
{
    // A day other than the system date, so defaults equal to `dzis` prove the dialog takes the
    // test's day and not the clock while `dzien` lives.
    const QDate dzis = trs::test::DzienTestu::InnyNizDzis();
    const trs::test::DzienTestu dzien(dzis);
    TSamochodyForm *lista = otworz();
    ASSERT_NE(lista, nullptr);
    // Registered before the click on `ButtonDodaj`, which opens the dialog.
    gdyDialog<F>([this, dzis](F *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Pojazd"));
        EXPECT_EQ(QApplication::focusWidget(), d->EditSkrot);
        EXPECT_EQ(d->EditPojemnosc->text(), QStringLiteral("0"));
        EXPECT_EQ(d->ComboBoxRodzajStawki->currentText(), QStringLiteral("Samochód"));
        EXPECT_EQ(d->ComboBoxPracownik->currentText(), QStringLiteral("Nie wybrano"));
        // Shares are shown as percentages and stored as fractions, so 50 here matches
        // `Money::fromRaw(5000)`.
        EXPECT_EQ(d->EditOdliczeniePaliwo->text(), QStringLiteral("50"));
        EXPECT_EQ(d->EditOdliczenieInne->text(), QStringLiteral("50"));
        EXPECT_EQ(d->DateTimePickerDataUbezpieczenia->date(), dzis);
        EXPECT_EQ(d->DateTimePickerDataStart->date(), dzis);
        EXPECT_FALSE(d->GroupBoxLicznikKoniec->isEnabled());
        // Clicked at x 6, on the box itself rather than its text; ticking it enables the end
        // reading group.
        QTest::mouseClick(d->CheckBoxZakonczonoEwidencje, Qt::LeftButton, {}, QPoint(6, d->CheckBoxZakonczonoEwidencje->height() / 2));
        EXPECT_TRUE(d->GroupBoxLicznikKoniec->isEnabled());
        // Ctrl+Insert saves. The untouched dialog lacks make, capacity and number, and all three
        // reasons come in one box, joined by newlines with no trailing one.
        QTest::keyClick(d->EditSkrot, Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_EQ(komunikaty, QStringList{F::KomunikatBrakMarki + u'\n' + F::KomunikatBrakPojemnosci + u'\n'
                                          + F::KomunikatBrakNumeru});
        EXPECT_EQ(tytuly, QStringList{TEdycjaForm::TytulBledu});
        // A refused save leaves the dialog open for corrections.
        EXPECT_TRUE(d->isVisible());
    });
    QTest::mouseClick(lista->ButtonDodaj, Qt::LeftButton);
    // Counts every row but the one with `sam_id` 0, so any stored vehicle would show.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM samochod WHERE sam_id <> 0")), 0);
}

TEST_F(Samochody, NumbersThatAreNotWholeOrOutsideTheirRangeAreRefused)
{
    struct Przypadek
    {
        const char *opis;
        std::function<void(F *)> wpisz;
        QString komunikat;
    };
    // Empty or zero capacity gives the missing-capacity message, while malformed, negative or
    // overflowing text gives `KomunikatPojemnosc`. Readings accept up to 4000000, so 4000001
    // fails. An empty share is refused, unlike an empty reading.
    const QList<Przypadek> przypadki{
        {"capacity empty", [](F *d) { d->EditPojemnosc->clear(); }, F::KomunikatBrakPojemnosci},
        {"capacity 0", [](F *d) { d->EditPojemnosc->setText(QStringLiteral("0")); }, F::KomunikatBrakPojemnosci},
        {"capacity with letters", [](F *d) { d->EditPojemnosc->setText(QStringLiteral("12a")); }, F::KomunikatPojemnosc},
        {"capacity negative", [](F *d) { d->EditPojemnosc->setText(QStringLiteral("-900")); }, F::KomunikatPojemnosc},
        {"capacity beyond an integer", [](F *d) { d->EditPojemnosc->setText(QStringLiteral("99999999999")); }, F::KomunikatPojemnosc},
        {"start reading letters", [](F *d) { wpisz(d->EditLicznikStart, QStringLiteral("abc")); }, F::KomunikatLicznikStart},
        {"start reading above", [](F *d) { wpisz(d->EditLicznikStart, QStringLiteral("4000001")); }, F::KomunikatLicznikStart},
        {"start reading negative", [](F *d) { wpisz(d->EditLicznikStart, QStringLiteral("-1")); }, F::KomunikatLicznikStart},
        {"end reading decimal", [](F *d) { wpisz(d->EditLicznikStop, QStringLiteral("12,5")); }, F::KomunikatLicznikKoniec},
        {"year above", [](F *d) { wpisz(d->EditRokProdukcji, QStringLiteral("2101")); }, F::KomunikatRokProdukcji},
        {"year letters", [](F *d) { wpisz(d->EditRokProdukcji, QStringLiteral("rok")); }, F::KomunikatRokProdukcji},
        {"fuel share 101 %", [](F *d) { wpisz(d->EditOdliczeniePaliwo, QStringLiteral("101")); }, F::KomunikatOdliczeniePaliwo},
        {"fuel share empty", [](F *d) { wpisz(d->EditOdliczeniePaliwo, QString()); }, F::KomunikatOdliczeniePaliwo},
        {"other share negative", [](F *d) { wpisz(d->EditOdliczenieInne, QStringLiteral("-1")); }, F::KomunikatOdliczenieInne},
        {"other share letters", [](F *d) { wpisz(d->EditOdliczenieInne, QStringLiteral("5O")); }, F::KomunikatOdliczenieInne},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // A fresh dialog per case, so one case's bad field cannot carry into the next.
        auto d = nowy(QStringLiteral("WA 100"));
        p.wpisz(d.get());
        EXPECT_EQ(zapisz(*d), QStringList{p.komunikat});
        // Id stays 0 because nothing was stored.
        EXPECT_EQ(d->Samochod().Id, 0);
    }
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM samochod WHERE sam_id <> 0")), 0);

    // Readings and the year may stay empty; shares are stored as fractions.
    struct Dobry
    {
        QString start, koniec, rok, paliwo, inne;
        int licznikStart, licznikKoniec, rokProdukcji;
        Money odliczeniePaliwo, odliczenieInne;
    };
    // Empty readings and year are stored as 0. Shares divide by 100, so "100" gives 1, "7" gives
    // raw 700 and "0" gives a zero `Money`. The second case also saves 4000000, the highest start
    // reading, with an end reading of 0.
    const QList<Dobry> dobre{
        {QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("100"), 0, 0, 0, Money(), Money::fromInt(1)},
        {QStringLiteral("4000000"), QStringLiteral("0"), QStringLiteral("2018"), QStringLiteral("7"), QStringLiteral("50"),
         4000000, 0, 2018, Money::fromRaw(700), Money::fromRaw(5000)},
    };
    int n = 0;
    for (const Dobry &p : dobre) {
        SCOPED_TRACE(p.licznikStart);
        // Numbers GD 1, GD 2 keep the second save clear of the duplicate check.
        auto d = nowy(QStringLiteral("GD %1").arg(++n));
        wpisz(d->EditLicznikStart, p.start);
        wpisz(d->EditLicznikStop, p.koniec);
        wpisz(d->EditRokProdukcji, p.rok);
        wpisz(d->EditOdliczeniePaliwo, p.paliwo);
        wpisz(d->EditOdliczenieInne, p.inne);
        EXPECT_EQ(zapisz(*d), QStringList());
        ASSERT_GT(d->Samochod().Id, 0);
        const TSamochod s = wczytaj(d->Samochod().Id);
        EXPECT_EQ(s.Pojemnosc, 1200);
        EXPECT_EQ(s.LicznikStart, p.licznikStart);
        EXPECT_EQ(s.LicznikKoniec, p.licznikKoniec);
        EXPECT_EQ(s.RokProdukcji, p.rokProdukcji);
        EXPECT_EQ(s.OdliczeniePaliwo, p.odliczeniePaliwo);
        EXPECT_EQ(s.OdliczenieInne, p.odliczenieInne);
        // The firm comes from the working firm, not from any field.
        EXPECT_EQ(s.FirmaId, firma);
    }
}

TEST_F(Samochody, ARegistrationNumberAnotherVehicleHoldsIsRefusedBeforeTheSave)
{
    const int wlasny = pojazd(QStringLiteral("WA 12345"), firma);
    pojazd(QStringLiteral("KR 1"), inna);
    pojazd(QStringLiteral(" PO 777 "), firma); // blanks stored by an older version
    struct Przypadek
    {
        QString nr;
        QString komunikat;
    };
    // The duplicate check ignores letter case and surrounding blanks on both the typed and the
    // stored number, and it spans firms, since KR 1 belongs to `inna`. A number of blanks only is
    // trimmed to nothing and reported as missing.
    for (const Przypadek &p : {Przypadek{QStringLiteral(" wa 12345 "), TSamochodKontroler::KomunikatNrIstnieje},
                               Przypadek{QStringLiteral("kr 1"), TSamochodKontroler::KomunikatNrIstnieje},
                               Przypadek{QStringLiteral("po 777"), TSamochodKontroler::KomunikatNrIstnieje},
                               Przypadek{QStringLiteral("   "), F::KomunikatBrakNumeru}}) {
        SCOPED_TRACE(p.nr.toStdString());
        auto d = nowy(p.nr);
        EXPECT_EQ(zapisz(*d), QStringList{p.komunikat});
    }
    // Among the other hard errors, in one box.
    auto d = nowy(QStringLiteral("KR 1"));
    d->EditMarka->clear();
    // The duplicate message follows the field messages in the same box.
    EXPECT_EQ(zapisz(*d), QStringList{F::KomunikatBrakMarki + u'\n' + TSamochodKontroler::KomunikatNrIstnieje});
    // Only the three vehicles stored above exist; no refused save added a row.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM samochod WHERE sam_id <> 0")), 3);

    // A new number is stored trimmed; a vehicle keeps its own number in another letter case.
    d = nowy(QStringLiteral("  GD 5  "));
    EXPECT_EQ(zapisz(*d), QStringList());
    EXPECT_EQ(wczytaj(d->Samochod().Id).NrRejestracyjny, QStringLiteral("GD 5"));
    const TSamochod s = wczytaj(wlasny);
    // Passing the stored record makes this an edit, so its own number in another case is no
    // duplicate and is kept as typed.
    F edycja(okno->Baza(), &s);
    edycja.EditNrRejestracyjny->setText(QStringLiteral("wa 12345"));
    EXPECT_EQ(zapisz(edycja), QStringList());
    EXPECT_EQ(wczytaj(wlasny).NrRejestracyjny, QStringLiteral("wa 12345"));
}

TEST_F(Samochody, TheDriverIsOneOfTheFirmsEmployeesChosenInTheBoxOrThePicker)
{
    const int jan = pracownik(QStringLiteral("Jan"), QStringLiteral("Kowalski"), firma);
    const int anna = pracownik(QStringLiteral("Anna"), QStringLiteral("Nowak"), firma);
    pracownik(QStringLiteral("Piotr"), QStringLiteral("Zieliński"), inna);
    TSamochodyForm *lista = otworz();
    ASSERT_NE(lista, nullptr);
    // `[=]` copies `jan` and `anna` into the callback.
    gdyDialog<F>([=](F *d) {
        QMap<int, QString> pozycje;
        // Keyed by item data, so the map shows exactly the firm's two employees plus 0 for no
        // driver; `inna`'s employee is absent.
        for (int i = 0; i < d->ComboBoxPracownik->count(); ++i)
            pozycje.insert(d->ComboBoxPracownik->itemData(i).toInt(), d->ComboBoxPracownik->itemText(i));
        EXPECT_EQ(pozycje, (QMap<int, QString>{{0, QStringLiteral("Nie wybrano")},
                                               {jan, QStringLiteral("Jan Kowalski")},
                                               {anna, QStringLiteral("Anna Nowak")}}));
        // The map loses order, so the first position is checked separately.
        EXPECT_EQ(d->ComboBoxPracownik->itemText(0), QStringLiteral("Nie wybrano"));
        // "...": the chosen employee becomes the driver; cancelled, nothing changes.
        for (const Qt::KeyboardModifiers m : {Qt::ShiftModifier, Qt::NoModifier}) {
            gdyDialog<TPracownicyForm>([=](TPracownicyForm *p) {
                EXPECT_TRUE(p->ButtonUzyj->isVisible());
                // Shift runs first, so Shift+Return takes `anna`. The Escape that follows cancels
                // with `jan` current, and the driver must stay `anna`.
                ASSERT_TRUE(p->Grid->locate(m == Qt::ShiftModifier ? anna : jan));
                QTest::keyClick(p, m == Qt::ShiftModifier ? Qt::Key_Return : Qt::Key_Escape, m);
            });
            QTest::mouseClick(d->ButtonPokazOsoby, Qt::LeftButton);
            EXPECT_EQ(d->ComboBoxPracownik->currentData().toInt(), anna);
        }
        d->EditMarka->setText(QStringLiteral("Skoda"));
        d->EditPojemnosc->setText(QStringLiteral("1200"));
        d->EditNrRejestracyjny->setText(QStringLiteral("WA 7"));
        // Ctrl+Insert saves the new vehicle, after which the list's current key is that vehicle's.
        QTest::keyClick(d, Qt::Key_Insert, Qt::ControlModifier);
    });
    QTest::mouseClick(lista->ButtonDodaj, Qt::LeftButton);
    // On failure the messages are printed joined by '|'.
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
    const TSamochod s = wczytaj(lista->BiezacyKlucz());
    EXPECT_EQ(s.NrRejestracyjny, QStringLiteral("WA 7"));
    EXPECT_EQ(s.PracId, anna);
    // The driver's name is read together with the vehicle.
    EXPECT_EQ(s.Pracownik.Imie, QStringLiteral("Anna"));

    // A driver removed since is no driver.
    const int usuniety = pracownik(QStringLiteral("Usunięty"), QStringLiteral("Kierowca"), firma);
    // A vehicle still pointing at an employee the controller then deletes.
    const int stary = pojazd(QStringLiteral("WA 8"), firma, usuniety);
    TPracownikKontroler().Usun(okno->Baza(), usuniety);
    const TSamochod zapisany = wczytaj(stary);
    F d(okno->Baza(), &zapisany);
    // No position matches the deleted driver, not even the no-driver one, and saving then stores
    // `PracId` 0.
    EXPECT_EQ(d.ComboBoxPracownik->currentIndex(), -1);
    EXPECT_EQ(zapisz(d), QStringList());
    EXPECT_EQ(wczytaj(stary).PracId, 0);
}

TEST_F(Samochody, ThePickerReturnsTheChosenVehicleWithItsDriverOrNothing)
{
    const int anna = pracownik(QStringLiteral("Anna"), QStringLiteral("Nowak"), firma);
    pojazd(QStringLiteral("WA 1"), firma);
    const int drugi = pojazd(QStringLiteral("WA 2"), firma, anna);
    const int obcy = pojazd(QStringLiteral("KR 3"), inna);
    struct Przypadek
    {
        Qt::Key klawisz;
        Qt::KeyboardModifiers modyfikatory;
        int wynik;
        int klucz; // of the record after the picker
        QString kierowca;
    };
    // Shift+Return accepts the current row `drugi` and fills its driver. Escape rejects and leaves
    // `wybrany` as constructed, Id 0 with no driver name.
    for (const Przypadek &p : {Przypadek{Qt::Key_Return, Qt::ShiftModifier, QDialog::Accepted, drugi, QStringLiteral("Anna")},
                               Przypadek{Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected, 0, QString()}}) {
        SCOPED_TRACE(p.wynik);
        // Fresh each pass, so the rejected case cannot see the accepted case's result.
        TSamochod wybrany;
        gdyDialog<TSamochodyForm>([&](TSamochodyForm *d) {
            EXPECT_TRUE(d->ButtonUzyj->isVisible());
            // `inna`'s vehicle cannot be located because the picker does not list it.
            EXPECT_FALSE(d->Grid->locate(obcy));
            ASSERT_TRUE(d->Grid->locate(drugi));
            QTest::keyClick(d, p.klawisz, p.modyfikatory);
        });
        EXPECT_EQ(TSamochodyForm::Pokaz(wybrany), p.wynik);
        EXPECT_EQ(wybrany.Id, p.klucz);
        EXPECT_EQ(wybrany.Pracownik.Imie, p.kierowca);
    }
}

} // namespace
