/*
 * Tests the window of PIT statements, reached through the main window's action, together with its
 * parameters dialog and the print dialog it hands a header to. Each test opens the window with
 * `otworz`, moves the vehicle grid with `wybierzPojazd`, and then presses the window's buttons.
 * The results are read from the PIT and VAT grids, from the footer, or from the dialogs caught by
 * `gdyDialog`. The trips in `SetUp` give March 170 km, February 150 km and January 100 km. At
 * 0,8358 per kilometre, these distances produce every limit the tests expect.
 */
#include "tests/documents_gui/DokumentyOknaFixture.h"

#include "documents/UDrukujForm.h"
#include "documents/UEwidencjePitForm.h"
#include "documents/UZestawieniaDialogForm.h"

#include "platform/grid/DataGrid.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace trs::test {
namespace {

// The statement window on 15 March 2018, the firm's periods of 2017 and 2018
// active: vehicle A (driver Jan Nowak) with trips in January, February and
// March, vehicle B (no driver) with none.
class EwidencjePit : public DokumentyOkna
{
protected:
    void SetUp() override
    {
        DokumentyOkna::SetUp();
        if (HasFatalFailure())
            return;
        // With the clock on 15 March 2018, the window opens on year 2018 and period March. It also
        // makes "today" fall outside 2017 when the year is switched.
        TGlobalnyHelper::UstawZegar([] { return QDate(2018, 3, 15); });
        // Both years are activated, so switching the year to 2017 can expect its 12 periods in the
        // period combo.
        sql(QStringLiteral("UPDATE okres SET okres_aktywny = 1 WHERE okres_rok IN (2017, 2018)"));
        kierowca = pracownik(QStringLiteral("Jan"), QStringLiteral("Nowak"));
        // This second employee makes the parameters dialog's employee combo hold two entries. That
        // count is checked for both vehicles.
        pracownik(QStringLiteral("Anna"), QStringLiteral("Kowalska"));
        pojazdA = pojazd(QStringLiteral("KR 1000A"), 1000, kierowca);
        // Vehicle B has no default driver and no trips. It serves the cases where the combo stays
        // unselected and where printing is refused for want of a driver.
        pojazdB = pojazd(QStringLiteral("KR 2000B"), 5000);
        // The odometer readings chain: 1000→1100 in January is 100 km, and 1100→1250 in February
        // is 150 km.
        wpis(pojazdA, kierowca, QDate(2018, 1, 10), 1000, 1100);
        wpis(pojazdA, kierowca, QDate(2018, 2, 10), 1100, 1250);
        // Two March trips, 50 km and 120 km, give March 170 km. They also give the VAT list its
        // two rows and the odometer range 1250–1420.
        wpis(pojazdA, kierowca, QDate(2018, 3, 10), 1250, 1300);
        wpis(pojazdA, kierowca, QDate(2018, 3, 12), 1300, 1420);
    }

    // Triggers the main window's action and returns the form it shows. A second call returns the
    // same form, as the first test checks. When the form cannot be found, the call records a
    // failure and returns null.
    TEwidencjePitForm *otworz()
    {
        okno->Akcja(QStringLiteral("ActionPokazEwidencjePit"))->trigger();
        auto *f = qobject_cast<TEwidencjePitForm *>(EwidencjePitForm.data());
        EXPECT_NE(f, nullptr);
        return f;
    }
    // Puts the vehicle grid's current row on the vehicle, by the arrow keys.
    static void wybierzPojazd(TEwidencjePitForm *f, int id)
    {
        // The step count is capped at 10. A vehicle the grid never reaches then ends in the
        // assertion below instead of looping forever.
        for (int krok = 0; f->SamId() != id && krok < 10; ++krok)
            QTest::keyClick(f->GridPojazdy, Qt::Key_Down);
        ASSERT_EQ(f->SamId(), id);
    }
    static int wierszePit(TEwidencjePitForm *f) { return f->GridLista->model()->rowCount(); }
    static int wierszeVat(TEwidencjePitForm *f) { return f->GridListaVat->model()->rowCount(); }

    // These keys are filled in by `SetUp`. Tests compare grid and header contents against them.
    int kierowca = 0, pojazdA = 0, pojazdB = 0;
};

TEST_F(EwidencjePit, OneWindowOpensOnTodaysYearAndPeriod)
{
    TEwidencjePitForm *f = otworz();
    ASSERT_TRUE(f);
    EXPECT_EQ(otworz(), f); // the action only brings it forward
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Ewidencje PIT"));
    EXPECT_EQ(f->ComboBoxRok->currentText(), QStringLiteral("2018"));
    EXPECT_EQ(f->ComboBoxOkres->currentData().toInt(), okres(2018, 3));
    EXPECT_EQ(f->GridPojazdy->model()->rowCount(), 2);
    // The PIT grid stays empty until the statement is generated with `ButtonZestawienie`.
    EXPECT_EQ(wierszePit(f), 0);
}

TEST_F(EwidencjePit, MarchGivesThreeMonthsAndAnotherYearEmptiesThem)
{
    TEwidencjePitForm *f = otworz();
    ASSERT_TRUE(f);
    wybierzPojazd(f, pojazdA);
    // Generating for March lists each month of the year up to the chosen period: January, February
    // and March. Row m-1 holds month m.
    QTest::mouseClick(f->ButtonZestawienie, Qt::LeftButton);
    ASSERT_EQ(wierszePit(f), 3) << komunikaty.join(u'\n').toStdString();
    const TDataSetEwidencjaPit &d = f->EwidencjaPitKontroler().DataSetEwidencjaPit();
    for (int m = 1; m <= 3; ++m) {
        EXPECT_EQ(d.Wiersz(m - 1).OkrId, okres(2018, m)) << m;
        EXPECT_EQ(d.Wiersz(m - 1).PojazdId, pojazdA) << m;
    }
    // 100, 150 and 170 km at 0,8358: the month's limits and their total in the footer.
    EXPECT_EQ(d.Wiersz(2).LimitZaOkr, kwota("142.09"));
    // Footer column 4 sums the monthly limits: 83,58 + 125,37 + 142,09 = 351,04. The text uses the
    // Polish decimal comma.
    EXPECT_EQ(f->GridListaStopka->model()->index(0, 4).data().toString(), QStringLiteral("351,04"));

    // Another period leaves the months; another year reloads the periods and empties them.
    wybierzPozycjeKlawiszami(f->ComboBoxOkres, 0);
    EXPECT_EQ(wierszePit(f), 3);
    // Changing the year reloads the period list from that year and clears the generated months.
    // Changing only the period, as just above, keeps them.
    wybierzKlawiszami(f->ComboBoxRok, 2017);
    EXPECT_EQ(wierszePit(f), 0);
    ASSERT_EQ(f->ComboBoxOkres->count(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(f->ListaOkresow()[i].Rok, 2017) << i;
    // No 2017 period contains today, 15 March 2018, so the period combo has no current item.
    EXPECT_EQ(f->ComboBoxOkres->currentIndex(), -1); // today lies in another year
    EXPECT_TRUE(f->GridLista->model()->rowCount() == 0 && f->GridListaStopka->model()->index(0, 4).data().toString() == QStringLiteral("0,00"));
}

TEST_F(EwidencjePit, AnotherVehicleEmptiesThePitMonthsOnly)
{
    TEwidencjePitForm *f = otworz();
    ASSERT_TRUE(f);
    wybierzPojazd(f, pojazdA);
    QTest::mouseClick(f->ButtonZestawienie, Qt::LeftButton);
    // The VAT list for March holds one row per trip, two here. It is kept apart from the PIT
    // months.
    QTest::mouseClick(f->ButtonRaportVat, Qt::LeftButton);
    ASSERT_EQ(wierszePit(f), 3);
    ASSERT_EQ(wierszeVat(f), 2); // the two trips of March
    // Switching to vehicle B clears only the PIT months. The VAT rows from vehicle A stay.
    wybierzPojazd(f, pojazdB);
    EXPECT_EQ(wierszePit(f), 0);
    EXPECT_EQ(wierszeVat(f), 2);
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'\n').toStdString();
}

TEST_F(EwidencjePit, ParametersDialogPreselectsTheDefaultDriver)
{
    TEwidencjePitForm *f = otworz();
    ASSERT_TRUE(f);
    struct Przypadek
    {
        int pojazd;
        // Vehicle A's driver is preselected in the dialog. Vehicle B has none, so the combo's
        // current index stays -1.
        int kierowca; // expected in the combo; 0: none selected
        QString tekstPojazdu;
    } przypadki[] = {{pojazdA, kierowca, QStringLiteral("Skoda Octavia KR 1000A")},
                     {pojazdB, 0, QStringLiteral("Skoda Octavia KR 2000B")}};
    for (const Przypadek &p : przypadki) {
        wybierzPojazd(f, p.pojazd);
        bool pokazany = false;
        // VAT print without a VAT generation: the chosen vehicle and period.
        gdyDialog<TZestawieniaDialogForm>([&](TZestawieniaDialogForm *d) {
            pokazany = true;
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Parametry zestawień"));
            EXPECT_EQ(d->EditOkres->text(), f->ComboBoxOkres->currentText());
            EXPECT_EQ(d->EditPojazd->text(), p.tekstPojazdu);
            EXPECT_EQ(d->ComboBoxPracownik->count(), 2);
            if (p.kierowca)
                EXPECT_EQ(d->ComboBoxPracownik->currentData().toInt(), p.kierowca);
            else
                EXPECT_EQ(d->ComboBoxPracownik->currentIndex(), -1);
            QTest::mouseClick(d->ButtonAnuluj, Qt::LeftButton);
        });
        // The handler is registered before this click because the parameters dialog opens during
        // the click. Each case checks `pokazany` so that a dialog that never opened does not pass
        // silently.
        QTest::mouseClick(f->ButtonDrukujVat, Qt::LeftButton);
        EXPECT_TRUE(pokazany) << p.pojazd;
    }
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'\n').toStdString();
}

// "Drukuj" in the parameters dialog hands the header to the print dialog.
TEST_F(EwidencjePit, PrintDialogGetsTheHeader)
{
    TEwidencjePitForm *f = otworz();
    ASSERT_TRUE(f);
    wybierzPojazd(f, pojazdA);
    struct Wydruk
    {
        int rodzaj = -1;
        TZestawienieNaglowek naglowek;
    };
    // Opens the parameters dialog with the given button, presses its "Drukuj", and captures the
    // print dialog's report kind and a copy of its header. It then closes the print dialog with
    // Esc. `rodzaj` stays -1 if the print dialog never opened.
    auto drukuj = [&](QPushButton *APrzycisk) {
        Wydruk w;
        gdyDialog<TZestawieniaDialogForm>([&](TZestawieniaDialogForm *d) {
            gdyDialog<TDrukujForm>([&](TDrukujForm *p) {
                w.rodzaj = p->RodzajRaportu();
                if (p->ZestawienieNaglowek())
                    w.naglowek = *p->ZestawienieNaglowek();
                QTest::keyClick(p, Qt::Key_Escape);
            });
            QTest::mouseClick(d->ButtonDrukuj, Qt::LeftButton);
        });
        QTest::mouseClick(APrzycisk, Qt::LeftButton);
        return w;
    };

    // VAT without a VAT generation: the odometer range of March.
    const Wydruk vat = drukuj(f->ButtonDrukujVat);
    EXPECT_EQ(vat.rodzaj, int(TDrukujForm::RaportKilometrowka));
    EXPECT_EQ(vat.naglowek.Pojazd.Id, pojazdA);
    EXPECT_EQ(vat.naglowek.Okres.Id, okres(2018, 3));
    EXPECT_EQ(vat.naglowek.Pracownik.Id, kierowca);
    EXPECT_EQ(vat.naglowek.Firma.Id, firma);
    // For a VAT print without a generated VAT list, the header's odometer range is taken from
    // March's trips: the start of the first (1250) and the end of the last (1420).
    EXPECT_EQ(vat.naglowek.LicznikStart, 1250);
    EXPECT_EQ(vat.naglowek.LicznikStop, 1420);

    // PIT straight after generating, no row chosen: the chosen month, March.
    QTest::mouseClick(f->ButtonZestawienie, Qt::LeftButton);
    ASSERT_EQ(wierszePit(f), 3);
    const Wydruk marzec = drukuj(f->ButtonDrukujPit);
    EXPECT_EQ(marzec.naglowek.Okres.Id, okres(2018, 3));
    // With no grid row chosen, the header takes the combo's month. That gives 170 km × 0,8358 =
    // 142,086, rounded to 142,09.
    EXPECT_EQ(marzec.naglowek.EwidencjaPit.LimitZaOkr, kwota("142.09")); // 170 km

    // PIT: the month of the current row, February.
    f->GridLista->setCurrentIndex(f->GridLista->model()->index(1, 0));
    const Wydruk pit = drukuj(f->ButtonDrukujPit);
    EXPECT_EQ(pit.rodzaj, int(TDrukujForm::RaportyPit));
    EXPECT_EQ(pit.naglowek.Okres.Id, okres(2018, 2));
    EXPECT_EQ(pit.naglowek.Pojazd.Id, pojazdA);
    EXPECT_EQ(pit.naglowek.Pracownik.Id, kierowca);
    EXPECT_EQ(pit.naglowek.EwidencjaPit.LimitZaOkr, kwota("125.37"));   // 150 km
    // The year-to-date limit covers January and February together: (100 + 150) km × 0,8358 =
    // 208,95.
    EXPECT_EQ(pit.naglowek.EwidencjaPit.LimitBiezRok, kwota("208.95")); // 250 km
    EXPECT_EQ(pit.naglowek.EwidencjaPit.LicznikStart, Money::fromInt(1100));
    EXPECT_EQ(pit.naglowek.EwidencjaPit.LicznikStop, Money::fromInt(1250));
    // A PIT print carries its odometer readings in `EwidencjaPit`, as `Money`. The header's plain
    // counter fields stay at 0.
    EXPECT_EQ(pit.naglowek.LicznikStart, 0);
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'\n').toStdString();
}

// Esc closes the window, frame and all, from the statement grid as from the window.
TEST_F(EwidencjePit, EscClosesTheWindow)
{
    for (const bool zSiatki : {true, false}) {
        TEwidencjePitForm *f = otworz();
        ASSERT_TRUE(f);
        // A `QPointer` becomes null once the frame is destroyed. This lets the test wait for the
        // frame without touching a freed widget.
        const QPointer<QWidget> ramka = f->parentWidget();
        QTest::keyClick(zSiatki ? static_cast<QWidget *>(f->GridLista) : f, Qt::Key_Escape);
        // Closing may finish only after deferred deletion, so the test waits until both the form
        // pointer and the frame are gone.
        EXPECT_TRUE(QTest::qWaitFor([&] { return EwidencjePitForm.isNull() && ramka.isNull(); })) << zSiatki;
    }
}

TEST_F(EwidencjePit, DrukujWithoutADriverSaysSoAndStaysOpen)
{
    TEwidencjePitForm *f = otworz();
    ASSERT_TRUE(f);
    wybierzPojazd(f, pojazdB);
    bool otwarty = false;
    gdyDialog<TZestawieniaDialogForm>([&](TZestawieniaDialogForm *d) {
        QTest::mouseClick(d->ButtonDrukuj, Qt::LeftButton);
        otwarty = d->isVisible();
    });
    QTest::mouseClick(f->ButtonDrukujVat, Qt::LeftButton);
    EXPECT_TRUE(otwarty);
    // The refused "Drukuj" leaves the parameters dialog visible and gives exactly the
    // missing-employee message.
    EXPECT_EQ(komunikaty, QStringList{TZestawieniaDialogForm::KomunikatBrakPracownika});
}

// Each refusal: what the user did and the one message it gives; no dialog opens.
TEST_F(EwidencjePit, RefusalsSayWhy)
{
    struct Przypadek
    {
        const char *opis;
        std::function<void(TEwidencjePitForm *)> przygotuj;
        // This is a pointer to a member, so each case names the button on whichever fresh form
        // `otworz` returns.
        QPushButton *TEwidencjePitForm::*przycisk;
        QString komunikat;
    } przypadki[] = {
        {"PIT print before a statement", [](TEwidencjePitForm *) {}, &TEwidencjePitForm::ButtonDrukujPit,
         TEwidencjePitForm::KomunikatBrakZestawienia},
        {"PIT print after the statement was emptied",
         [this](TEwidencjePitForm *f) {
             // Generates the statement for vehicle A, then switches to B. This empties the months,
             // so the PIT print below has nothing to print.
             QTest::mouseClick(f->ButtonZestawienie, Qt::LeftButton);
             ASSERT_EQ(wierszePit(f), 3);
             wybierzPojazd(f, pojazdB);
         },
         &TEwidencjePitForm::ButtonDrukujPit, TEwidencjePitForm::KomunikatBrakZestawienia},
        {"PIT statement without a period",
         [](TEwidencjePitForm *f) { f->ComboBoxOkres->setCurrentIndex(-1); }, &TEwidencjePitForm::ButtonZestawienie,
         TEwidencjePitForm::KomunikatBrakOkresu},
        {"VAT list without a period", [](TEwidencjePitForm *f) { f->ComboBoxOkres->setCurrentIndex(-1); },
         &TEwidencjePitForm::ButtonRaportVat, TEwidencjePitForm::KomunikatBrakOkresu},
        {"VAT print without a period", [](TEwidencjePitForm *f) { f->ComboBoxOkres->setCurrentIndex(-1); },
         &TEwidencjePitForm::ButtonDrukujVat, TEwidencjePitForm::KomunikatBrakOkresu},
        {"PIT statement without a year", [](TEwidencjePitForm *f) { f->ComboBoxRok->setCurrentIndex(-1); },
         &TEwidencjePitForm::ButtonZestawienie, TEwidencjePitForm::KomunikatBrakRoku},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        TEwidencjePitForm *f = otworz();
        ASSERT_TRUE(f);
        wybierzPojazd(f, pojazdA);
        p.przygotuj(f);
        komunikaty.clear();
        // In `Kazdy` mode the observer fails the test on every dialog that appears during the
        // click. It is deleted right after, so later dialogs are not caught.
        auto *obserwator = new ObserwatorDialogow([](QDialog *) { return true; },
                                                  [p](QDialog *d) { ADD_FAILURE() << "a dialog opened: " << p.opis << ' '
                                                                                  << d->windowTitle().toStdString(); },
                                                  ObserwatorDialogow::Tryb::Kazdy);
        QTest::mouseClick(f->*p.przycisk, Qt::LeftButton);
        delete obserwator;
        EXPECT_EQ(komunikaty, QStringList{p.komunikat});
        // Deleting the frame and flushing deferred deletes clears `EwidencjePitForm`. `otworz`
        // then builds a new window with its default year and period, instead of reusing the
        // changed one.
        delete f->parentWidget(); // the next case opens a new window
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(EwidencjePitForm.isNull());
    }
}

TEST_F(EwidencjePit, AMonthWithoutAPeriodOfItsOwnIsNotPrinted)
{
    // February without its trip and its period.
    sql(QStringLiteral("DELETE FROM kilometrowka WHERE km_pojazd_id = %1 AND km_okres_id = %2").arg(pojazdA).arg(okres(2018, 2)));
    sql(QStringLiteral("DELETE FROM okres WHERE okres_id = %1").arg(okres(2018, 2)));
    TEwidencjePitForm *f = otworz();
    ASSERT_TRUE(f);
    wybierzPojazd(f, pojazdA);
    QTest::mouseClick(f->ButtonZestawienie, Qt::LeftButton);
    ASSERT_EQ(wierszePit(f), 3) << komunikaty.join(u'\n').toStdString();
    f->GridLista->setCurrentIndex(f->GridLista->model()->index(1, 0)); // February
    QTest::mouseClick(f->ButtonDrukujPit, Qt::LeftButton);
    // The refusal names the month by its number, 2, taken from the chosen row.
    EXPECT_EQ(komunikaty, QStringList{TEwidencjePitForm::KomunikatMiesiacBezOkresu.arg(2)});

    // March has its own period: the dialog shows it.
    komunikaty.clear();
    f->GridLista->setCurrentIndex(f->GridLista->model()->index(2, 0));
    QString okresDialogu;
    gdyDialog<TZestawieniaDialogForm>([&](TZestawieniaDialogForm *d) {
        okresDialogu = d->EditOkres->text();
        QTest::mouseClick(d->ButtonAnuluj, Qt::LeftButton);
    });
    QTest::mouseClick(f->ButtonDrukujPit, Qt::LeftButton);
    // March keeps its period, so the dialog shows the same period text as the combo.
    EXPECT_EQ(okresDialogu, f->ComboBoxOkres->currentText()); // March, today's
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'\n').toStdString();
}

} // namespace
} // namespace trs::test
