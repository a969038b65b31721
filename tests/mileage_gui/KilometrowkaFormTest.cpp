/*
 * Drives the mileage-entry dialog TKilometrowkaForm as a user would, by typing, choosing items
 * with keys, using picker dialogs and clicking save, then reads the stored entry back from the
 * database. The fixture provides two employees, kowalski and nowak, adds vehicles, entries and
 * purposes through helpers, and records every message box title and text in tytuly and komunikaty,
 * with odpowiedz as the answer to questions. The cases cover the proposed odometer, rate and
 * driver, the kilometre and value arithmetic, periods, purposes, stamps, edits by another station,
 * warnings about readings, the wrapping of those warnings, and number field widths in two visual
 * styles.
 */
#include "tests/mileage_gui/KilometrowkaOknaFixture.h"

#include "mileage/UCeleWyjazduForm.h"
#include "mileage/UKilometrowkaForm.h"
#include "mileage/UPracownicyForm.h"
#include "mileage/USamochodyForm.h"
#include "mileage/UTrasyForm.h"

#include "platform/grid/DataGrid.h"

#include "platform/widgets/MoneyEdit.h"
#include "platform/widgets/VisualStyles.h"
#include "platform/widgets/WholeNumberEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {

using TKF = TKilometrowkaForm;

class KilometrowkaForm : public trs::test::DwajPracownicy<trs::test::KilometrowkaOkna>
{
protected:
    // The dialog on the screen, as the list opens it.
    std::unique_ptr<TKF> otworz(const TKilometrowka *AWpis, int APojazd = TKF::BrakWyboru,
                                int APracownik = TKF::BrakWyboru)
    {
        // Opens the dialog on the given entry, or on nullptr for a new one, with an optional
        // preset vehicle and driver, where BrakWyboru means none preset; the dialog is shown so
        // that key and mouse events reach its widgets.
        auto d = std::make_unique<TKF>(baza(), AWpis, okno.get(), APojazd, APracownik);
        d->show();
        return d;
    }
    // Reads the stored entry into the member wczytany and hands the dialog its address, so the
    // entry lives as long as the fixture does.
    std::unique_ptr<TKF> otworz(int AId) { return otworz(&(wczytany = wczytaj(AId))); }

    // Money from a literal written with a dot, such as "0.8358".
    static Money kwota(const char *t) { return *Money::parse(QString::fromLatin1(t)); }
    static void zapisz(TKF &d) { QTest::mouseClick(d.ButtonZapisz, Qt::LeftButton); }
    // The readings and kilometres as the three fields hold them.
    static std::tuple<qint64, qint64, qint64> liczniki(const TKF &d)
    {
        return {d.EditTrasaLicznikStart->value(), d.EditTrasaLicznikStop->value(), d.EditTrasaKilometry->value()};
    }

    // Holds the entry that otworz(int) passes to the dialog.
    TKilometrowka wczytany;
};

TEST_F(KilometrowkaForm, ANewTripOfAPresetVehicleStartsAtItsOdometerWithNoDriverUntilTheUserChoosesTheVehicle)
{
    const int skoda = pojazd(u"KR 12500"_s, 12500, kowalski);
    const int fiat = pojazd(u"KR 126"_s, 0, nowak, 650);
    const QDate dzis = trs::test::DzienTestu::InnyNizDzis();
    const trs::test::DzienTestu dzien(dzis);
    // The second argument of pojazd is the vehicle's odometer, so skoda starts at 12500; skoda is
    // preset and no driver is.
    const auto d = otworz(nullptr, skoda);

    EXPECT_EQ(d->windowTitle(), u"Kilometrówka"_s);
    EXPECT_EQ(d->size(), QSize(604, 434));
    EXPECT_EQ(d->ComboBoxPojazd->currentData().toInt(), skoda);
    EXPECT_EQ(liczniki(*d), std::make_tuple(12500, 12500, 0));
    // skoda gets the same car rate, 0,8358, as a car above 900 in the settings test, and the edit
    // shows it with a comma.
    EXPECT_EQ(d->EditStawka->value(), kwota("0.8358"));
    EXPECT_EQ(d->EditStawka->text(), u"0,8358"_s);
    EXPECT_EQ(d->EditWartosc->value(), Money());
    // A preset vehicle without a preset driver: "Nie wybrano", not the vehicle's driver.
    EXPECT_EQ(d->ComboBoxPracownik->currentText(), u"Nie wybrano"_s);
    EXPECT_EQ(d->DateTimePickerDataWyjazdu->date(), dzis);
    EXPECT_EQ(d->ComboBoxOkres->currentData().toInt(), okres(dzis.year(), dzis.month()));

    // A save with no driver, no kilometres and no route shows one error box listing the three
    // messages in that order, and the dialog stays open.
    zapisz(*d);
    ASSERT_EQ(tytuly.size(), 1);
    EXPECT_EQ(tytuly.last(), TEdycjaForm::TytulBledu);
    EXPECT_EQ(komunikaty.last(), TKF::KomunikatPracownik + u'\n' + TKF::KomunikatKilometry + u'\n' + TKF::KomunikatTrasa);
    EXPECT_TRUE(d->isVisible());

    // The user's choice of a vehicle proposes its rate, odometer and driver.
    wybierzKlawiszami(d->ComboBoxPojazd, fiat);
    EXPECT_EQ(d->EditStawka->value(), kwota("0.5214"));
    EXPECT_EQ(d->ComboBoxPracownik->currentData().toInt(), nowak);
    EXPECT_EQ(liczniki(*d), std::make_tuple(0, 0, 0));
    wybierzKlawiszami(d->ComboBoxPojazd, skoda);
    EXPECT_EQ(d->ComboBoxPracownik->currentData().toInt(), kowalski);
    EXPECT_EQ(liczniki(*d), std::make_tuple(12500, 12500, 0));

    // 120 km at 0,8358 = 100,296 → 100,30, stored as shown.
    wpisz(d->EditTrasaLicznikStop, u"12620"_s);
    EXPECT_EQ(liczniki(*d), std::make_tuple(12500, 12620, 120));
    EXPECT_EQ(d->EditWartosc->text(), u"100,30"_s);
    wpisz(d->ComboBoxTrasaSkad->lineEdit(), u"Kraków - Tarnów"_s);
    komunikaty.clear();
    // Lower bound for the creation stamp checked below.
    const QDateTime przed = QDateTime::currentDateTime().addMSecs(-1);
    zapisz(*d);
    ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
    EXPECT_FALSE(d->isVisible());

    // Kilometrowka() gives the entry as saved, including its new key.
    const TKilometrowka k = wczytaj(d->Kilometrowka().Id);
    EXPECT_EQ(k.FirmaId, firma);
    EXPECT_EQ(k.PojazdId, skoda);
    EXPECT_EQ(k.PracownikId, kowalski);
    EXPECT_EQ(k.OkresId, okres(dzis.year(), dzis.month()));
    // The trip date is stored with a midnight time.
    EXPECT_EQ(k.DataWyjazdu, QDateTime(dzis, QTime(0, 0)));
    EXPECT_EQ(k.TrasaLicznikStart, Money::fromInt(12500));
    EXPECT_EQ(k.TrasaLicznikStop, Money::fromInt(12620));
    EXPECT_EQ(k.TrasaKilometry, Money::fromInt(120));
    EXPECT_EQ(k.TrasaStawka, kwota("0.8358"));
    EXPECT_EQ(k.TrasaWartosc, kwota("100.30"));
    EXPECT_EQ(k.TrasaSkad, u"Kraków - Tarnów"_s);
    EXPECT_EQ(k.CelWyjazduId, 0);
    EXPECT_TRUE(k.CelWyjazduOpis.isEmpty());
    // The stamps of a new trip: both, now, by the logged-in user.
    EXPECT_EQ(k.Utworzyl, u"Admin"_s);
    EXPECT_EQ(k.Modyfikowal, u"Admin"_s);
    EXPECT_GE(k.DataUtworzenia, przed);
    EXPECT_LE(k.DataUtworzenia, QDateTime::currentDateTime());
    // A new trip gets the same stamp for creation and modification.
    EXPECT_EQ(k.DataModyfikacji, k.DataUtworzenia);
}

TEST_F(KilometrowkaForm, TheOdometerContinuesFromTheLastTripAndEveryEditOfTheKilometresMovesTheStop)
{
    const int skoda = pojazd(u"KR 40210"_s, 1000, kowalski);
    const QDate dawno = TGlobalnyHelper::Dzis().addMonths(-2);
    // A trip two months back that ends at 40210; the new trip starts from that reading even though
    // its period is another one.
    wpis(skoda, kowalski, dawno, 40000, 40210);
    const auto d = otworz(nullptr, skoda, nowak);
    EXPECT_EQ(liczniki(*d), std::make_tuple(40210, 40210, 0)); // whatever the current period
    EXPECT_EQ(d->ComboBoxPracownik->currentData().toInt(), nowak); // the preset driver wins

    // Typing kilometres moves the stop to start plus kilometres, 40210 + 35 = 40245, and the value
    // to 35 × 0,8358 = 29,253, shown as 29,25.
    wpisz(d->EditTrasaKilometry, u"35"_s);
    EXPECT_EQ(liczniki(*d), std::make_tuple(40210, 40245, 35));
    EXPECT_EQ(d->EditWartosc->text(), u"29,25"_s); // 29,253

    // Pasting is an edit too.
    QApplication::clipboard()->setText(u"50"_s);
    // Ctrl+A and then Ctrl+V replace the field's text with the clipboard's 50, and the stop
    // follows to 40260.
    QTest::keyClick(d->EditTrasaKilometry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(d->EditTrasaKilometry, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(liczniki(*d), std::make_tuple(40210, 40260, 50));

    // A stop below the start: negative kilometres in parentheses, and no save.
    wpisz(d->EditTrasaLicznikStop, u"40200"_s);
    // A stop of 40200 against a start of 40210 gives -10 km, which the field shows as (10).
    EXPECT_EQ(liczniki(*d), std::make_tuple(40210, 40200, -10));
    EXPECT_EQ(d->EditTrasaKilometry->text(), u"(10)"_s);
    zapisz(*d);
    // The driver message is missing because nowak was preset; the kilometre and route messages
    // refuse the save, and nothing is stored, so the key stays 0.
    EXPECT_EQ(komunikaty.last(), TKF::KomunikatKilometry + u'\n' + TKF::KomunikatTrasa);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->Kilometrowka().Id, 0);
}

TEST_F(KilometrowkaForm, AStoredTripIsShownAsStoredAndAVehicleChangeMovesOnlyRateAndValue)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    const int fiat = pojazd(u"KR 2"_s, 0, nowak, 650);
    const QDate dzis = TGlobalnyHelper::Dzis();
    // Stored as 12500 to 12620 at the car rate, 120 km at 0,8358, giving 100,30.
    const int id = wpis(skoda, kowalski, dzis, 12500, 12620).Id;
    // The settings' rates change after the trip was stored.
    sql(u"UPDATE ustawienia SET ustaw_stawka_samochod_od900 = 0.9, ustaw_stawka_samochod_do900 = 0.6"_s);

    {
        const auto d = otworz(id);
        // On reopening, the stored rate and value are shown, not a rate worked out again from the
        // settings' new 0,9; saving untouched keeps them too.
        EXPECT_EQ(d->EditStawka->value(), kwota("0.8358"));
        EXPECT_EQ(d->EditWartosc->value(), kwota("100.30"));
        EXPECT_EQ(liczniki(*d), std::make_tuple(12500, 12620, 120));
        EXPECT_EQ(d->ComboBoxPracownik->currentData().toInt(), kowalski);
        zapisz(*d);
        ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
        const TKilometrowka k = wczytaj(id);
        EXPECT_EQ(k.TrasaStawka, kwota("0.8358"));
        EXPECT_EQ(k.TrasaWartosc, kwota("100.30"));
    }

    const auto d = otworz(id);
    // Changing the vehicle works the rate out again from the current settings, fiat's capacity 650
    // giving the new 0,6, so 120 × 0,6 = 72; the readings and the stored driver stay as they were.
    wybierzKlawiszami(d->ComboBoxPojazd, fiat);
    EXPECT_EQ(d->EditStawka->value(), kwota("0.6"));
    EXPECT_EQ(d->EditWartosc->value(), kwota("72"));
    EXPECT_EQ(liczniki(*d), std::make_tuple(12500, 12620, 120));
    EXPECT_EQ(d->ComboBoxPracownik->currentData().toInt(), kowalski);
    zapisz(*d);
    const TKilometrowka k = wczytaj(id);
    EXPECT_EQ(k.PojazdId, fiat);
    EXPECT_EQ(k.PracownikId, kowalski);
    EXPECT_EQ(k.TrasaLicznikStart, Money::fromInt(12500));
    EXPECT_EQ(k.TrasaWartosc, kwota("72"));
}

TEST_F(KilometrowkaForm, ADateChangeKeepsTheStoredTripsPeriodAndAsks)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    const QDate styczen(TGlobalnyHelper::Dzis().year(), 1, 10);
    const int id = wpis(skoda, kowalski, styczen, 100, 150).Id;
    const auto d = otworz(id);
    // Moving the date into February leaves the period combo at January for a stored trip.
    d->DateTimePickerDataWyjazdu->setDate(styczen.addMonths(1));
    EXPECT_EQ(d->ComboBoxOkres->currentData().toInt(), okres(styczen.year(), 1));

    // odpowiedz answers the question box; false keeps the dialog open and the stored date
    // unchanged.
    odpowiedz = false;
    zapisz(*d);
    EXPECT_EQ(tytuly.last(), u"Pytanie"_s);
    EXPECT_EQ(komunikaty.last(), TKF::KomunikatOkres + u'\n' + TEdycjaForm::PytanieMimoTo);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(wczytaj(id).DataWyjazdu.date(), styczen);

    // With true the new date is stored, but the period stays January.
    odpowiedz = true;
    zapisz(*d);
    EXPECT_FALSE(d->isVisible());
    const TKilometrowka k = wczytaj(id);
    EXPECT_EQ(k.DataWyjazdu.date(), styczen.addMonths(1));
    EXPECT_EQ(k.OkresId, okres(styczen.year(), 1));
}

TEST_F(KilometrowkaForm, AStoredTripInAnInactivePeriodIsCorrectedAndStaysThere)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    const QDate data(TGlobalnyHelper::Dzis().year(), 2, 3);
    const int luty = okres(data.year(), 2);
    const int id = wpis(skoda, kowalski, data, 100, 150).Id;
    // Marks February's period inactive after the trip was stored in it.
    sql(u"UPDATE okres SET okres_aktywny = 0 WHERE okres_id = %1"_s.arg(luty));

    const auto d = otworz(id);
    EXPECT_EQ(d->ComboBoxOkres->currentData().toInt(), luty);
    // The inactive period is still selected and shown, with its name, for the trip already stored
    // in it.
    EXPECT_FALSE(d->ComboBoxOkres->currentText().isEmpty());
    wpisz(d->EditTrasaLicznikStop, u"160"_s);
    zapisz(*d);
    ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
    const TKilometrowka k = wczytaj(id);
    EXPECT_EQ(k.OkresId, luty);
    // 160 - 100 = 60 km, saved into the inactive period without any question.
    EXPECT_EQ(k.TrasaKilometry, Money::fromInt(60));

    // A new trip is never offered the inactive period.
    const auto nowy = otworz(nullptr);
    EXPECT_EQ(nowy->ComboBoxOkres->findData(luty), -1);
}

TEST_F(KilometrowkaForm, AnEditStampsTheChangeAndKeepsTheCreationAndTheTag)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    // The checks below show that this helper call stores the creator "Jan" and the tag (Znacznik)
    // 4.
    const TKilometrowka stary = wpis(skoda, kowalski, TGlobalnyHelper::Dzis(), 100, 150, u"0.8358"_s, 0, 0,
                                     u"Kraków - Tarnów"_s, 4);
    const auto d = otworz(stary.Id);
    wpisz(d->EditOpis, u"Spotkanie"_s);
    const QDateTime przed = QDateTime::currentDateTime().addMSecs(-1);
    zapisz(*d);
    ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
    const TKilometrowka k = wczytaj(stary.Id);
    EXPECT_EQ(k.TrasaOpis, u"Spotkanie"_s);
    EXPECT_EQ(k.Modyfikowal, u"Admin"_s);
    EXPECT_GE(k.DataModyfikacji, przed);
    EXPECT_EQ(k.Utworzyl, u"Jan"_s);
    // The creation stamp must equal the one read before the edit.
    EXPECT_EQ(k.DataUtworzenia, stary.DataUtworzenia);
    EXPECT_EQ(k.Znacznik, 4);
}

TEST_F(KilometrowkaForm, ThePurposeIsAnItemOrTheTripsOwnTextAndComesBackOnReopening)
{
    const int skoda = pojazd(u"KR 1"_s, 100, kowalski);
    const int delegacja = cel(u"Delegacja"_s);
    struct Przypadek
    {
        const char *jak;
        std::function<void(TKF &)> zrob;
        int klucz;
        QString tekst;
        bool ostrzezenie;
    };
    // Five ways to leave the purpose. An item chosen stores its key. New text is stored as the
    // trip's own text. An item's text typed with other case and blanks becomes that item's key.
    // Left at the placeholder, the trip stores neither a key nor text. A cleared box also stores
    // neither, but only it asks, with KomunikatCelWyjazdu.
    const Przypadek przypadki[] = {
        {"item chosen", [&](TKF &d) { wybierzKlawiszami(d.ComboBoxCelWyjazdu, delegacja); }, delegacja, {}, false},
        {"new text", [](TKF &d) { wpisz(d.ComboBoxCelWyjazdu->lineEdit(), u"Wizyta u klienta"_s); }, 0,
         u"Wizyta u klienta"_s, false},
        {"an item's text", [](TKF &d) { wpisz(d.ComboBoxCelWyjazdu->lineEdit(), u"  DELEGACJA "_s); }, delegacja, {},
         false},
        {"left at the placeholder", [](TKF &) {}, 0, {}, false},
        {"cleared", [](TKF &d) { wpisz(d.ComboBoxCelWyjazdu->lineEdit(), QString()); }, 0, {}, true},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.jak);
        komunikaty.clear();
        const auto d = otworz(nullptr, skoda, kowalski);
        // Kilometres and a route are filled in, so the purpose is the only point the save can
        // question.
        wpisz(d->EditTrasaKilometry, u"10"_s);
        wpisz(d->ComboBoxTrasaSkad->lineEdit(), u"Kraków"_s);
        p.zrob(*d);
        zapisz(*d);
        EXPECT_EQ(komunikaty, p.ostrzezenie ? QStringList{TKF::KomunikatCelWyjazdu + u'\n' + TEdycjaForm::PytanieMimoTo}
                                            : QStringList{});
        const TKilometrowka k = wczytaj(d->Kilometrowka().Id);
        EXPECT_EQ(k.CelWyjazduId, p.klucz);
        EXPECT_EQ(k.CelWyjazduOpis, p.tekst);

        // Reopened and saved untouched, the trip keeps its purpose and shows it.
        const auto znowu = otworz(k.Id);
        // When reopened, the box shows the item's text for a key, the trip's own text otherwise,
        // and Nie wybrano when neither is set.
        EXPECT_EQ(znowu->ComboBoxCelWyjazdu->currentText(),
                  p.klucz ? u"Delegacja"_s : p.tekst.isEmpty() ? u"Nie wybrano"_s : p.tekst);
        zapisz(*znowu);
        EXPECT_EQ(wczytaj(k.Id).CelWyjazduId, p.klucz);
        EXPECT_EQ(wczytaj(k.Id).CelWyjazduOpis, p.tekst);
    }
}

TEST_F(KilometrowkaForm, AMissingSettingsRowIsSaidWhenTheDialogOpens)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    sql(u"DELETE FROM ustawienia"_s);
    const auto d = otworz(nullptr, skoda);
    EXPECT_FALSE(d->SaUstawienia());
    // The message comes through the event loop after the dialog opens, so the test waits for it
    // instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !komunikaty.isEmpty(); }));
    EXPECT_EQ(komunikaty, QStringList{TKF::KomunikatBrakUstawien});
    // Without a settings row the rate stays empty.
    EXPECT_EQ(d->EditStawka->value(), Money());
}

TEST_F(KilometrowkaForm, AnEntryChangedByAnotherStationIsNotOverwritten)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    const int id = wpis(skoda, kowalski, TGlobalnyHelper::Dzis(), 100, 150).Id;
    const auto d = otworz(id);
    // Another station changes the row after the dialog read it, with a new modification stamp; the
    // save is then refused with BladZmienionyRekord, and the dialog stays open.
    sql(u"UPDATE kilometrowka SET km_trasa_opis = 'inne stanowisko', km_data_modyfikacji = CURRENT_TIMESTAMP"
        " WHERE km_id = %1"_s.arg(id));
    wpisz(d->EditOpis, u"moja zmiana"_s);
    zapisz(*d);
    EXPECT_EQ(komunikaty, QStringList{TKilometrowkaKontroler::BladZmienionyRekord});
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(wczytaj(id).TrasaOpis, u"inne stanowisko"_s);
}

TEST_F(KilometrowkaForm, ThePickersFillTheirBoxesAndTheVehiclePickerLeavesAStoredTripWithoutDriver)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    const int fiat = pojazd(u"KR 2"_s, 0, nowak, 650);
    const int delegacja = cel(u"Delegacja"_s);
    // A route added straight to the table, active and belonging to the working firm, so the route
    // picker offers it.
    const int trasa = trs::test::insertRow(c(), u"trasa"_s,
                                           {{u"trasa_skad"_s, u"Kraków - Bochnia"_s}, {u"trasa_firma_id"_s, firma},
                                            {u"trasa_aktywny"_s, 1}});
    const int id = wpis(skoda, kowalski, TGlobalnyHelper::Dzis(), 100, 150).Id;
    const auto d = otworz(id);
    // Picks the row with the key and takes it.
    auto wybierz = [](TListaForm *APicker, int AKlucz) {
        ASSERT_TRUE(APicker->Grid->locate(AKlucz));
        QTest::mouseClick(APicker->ButtonUzyj, Qt::LeftButton);
    };

    // gdyDialog sets the step to run in the next dialog of that type; the button then opens the
    // picker, and the step chooses and takes the row.
    gdyDialog<TSamochodyForm>([&](TSamochodyForm *p) { wybierz(p, fiat); });
    QTest::mouseClick(d->ButtonPokazPojazdy, Qt::LeftButton);
    EXPECT_EQ(d->ComboBoxPojazd->currentData().toInt(), fiat);
    // A vehicle taken from the picker leaves a stored trip with no driver (index -1) instead of
    // proposing the vehicle's driver; the readings 100 to 150 stay, so 50 km at fiat's rate.
    EXPECT_EQ(d->ComboBoxPracownik->currentIndex(), -1);
    EXPECT_EQ(d->EditStawka->value(), kwota("0.5214"));
    EXPECT_EQ(liczniki(*d), std::make_tuple(100, 150, 50));
    zapisz(*d);
    // Without a driver the save is refused with KomunikatPracownik alone, and the entry still
    // names skoda.
    EXPECT_EQ(komunikaty.last(), TKF::KomunikatPracownik);
    EXPECT_EQ(wczytaj(id).PojazdId, skoda);

    gdyDialog<TPracownicyForm>([&](TPracownicyForm *p) { wybierz(p, nowak); });
    QTest::mouseClick(d->ButtonPokazOsoby, Qt::LeftButton);
    EXPECT_EQ(d->ComboBoxPracownik->currentData().toInt(), nowak);
    gdyDialog<TCeleWyjazduForm>([&](TCeleWyjazduForm *p) { wybierz(p, delegacja); });
    QTest::mouseClick(d->ButtonPokazCeleWyjazdu, Qt::LeftButton);
    EXPECT_EQ(d->ComboBoxCelWyjazdu->currentText(), u"Delegacja"_s);
    gdyDialog<TTrasyForm>([&](TTrasyForm *p) { wybierz(p, trasa); });
    QTest::mouseClick(d->ButtonPokazTrasy, Qt::LeftButton);
    EXPECT_EQ(d->ComboBoxTrasaSkad->currentText(), u"Kraków - Bochnia"_s);

    komunikaty.clear();
    zapisz(*d);
    ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
    const TKilometrowka k = wczytaj(id);
    EXPECT_EQ(k.PojazdId, fiat);
    EXPECT_EQ(k.PracownikId, nowak);
    EXPECT_EQ(k.CelWyjazduId, delegacja);
    EXPECT_EQ(k.TrasaSkad, u"Kraków - Bochnia"_s);
    EXPECT_EQ(k.TrasaWartosc, kwota("26.07")); // 50 km at 0,5214
}

TEST_F(KilometrowkaForm, ChoosingTheVehicleDriverOrPeriodShownAgainChangesNothing)
{
    const int skoda = pojazd(u"KR 1"_s, 100, kowalski);
    const int id = wpis(skoda, kowalski, TGlobalnyHelper::Dzis(), 200, 250).Id;
    // The settings' rates changed since the trip was stored: the vehicle's
    // rate worked out again would differ from the stored one.
    sql(u"UPDATE ustawienia SET ustaw_stawka_samochod_od900 = 0.9"_s);
    // Member pointers to the three combos, so the same steps choose each one again in turn, for a
    // new trip and for a stored one.
    const std::pair<const char *, QComboBox *TKF::*> comba[] = {
        {"vehicle", &TKF::ComboBoxPojazd}, {"driver", &TKF::ComboBoxPracownik}, {"period", &TKF::ComboBoxOkres}};
    for (const bool nowy : {true, false})
        for (const auto &[nazwa, combo] : comba) {
            SCOPED_TRACE(std::string(nowy ? "a new trip: " : "a stored trip: ") + nazwa);
            const auto d = nowy ? otworz(nullptr) : otworz(id);
            if (nowy) {
                // 250/285/35 driven by Nowak, not by the vehicle's driver.
                wybierzKlawiszami(d->ComboBoxPojazd, skoda);
                wpisz(d->EditTrasaLicznikStop, u"285"_s);
                wybierzKlawiszami(d->ComboBoxPracownik, nowak);
                EXPECT_EQ(liczniki(*d), std::make_tuple(250, 285, 35));
            }
            // pola captures every field shown; choosing the shown item again must leave them all
            // as they were, the rate included, although the rate worked out again from the
            // settings would now differ.
            const QStringList przed = pola(*d);
            wybierzPonownie((*d).*combo);
            EXPECT_EQ(pola(*d), przed);
        }
}

TEST_F(KilometrowkaForm, ReadingsThatDoNotFitTheVehiclesOtherTripsAskBeforeTheSave)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    const int rok = TGlobalnyHelper::Dzis().year();
    // Five trips of one vehicle in date order, each starting where the previous one ended: 0-120,
    // 120-420, 420-475, 475-885 and 885-975.
    const qint64 liczniki_[] = {0, 120, 420, 475, 885, 975};
    const QDate daty[] = {QDate(rok, 1, 5), QDate(rok, 1, 20), QDate(rok, 2, 10), QDate(rok, 2, 25), QDate(rok, 3, 20)};
    int wpisy[5];
    for (int i = 0; i < 5; ++i)
        wpisy[i] = wpis(skoda, kowalski, daty[i], liczniki_[i], liczniki_[i + 1]).Id;
    const int przed = trs::test::scalar(c(), u"SELECT COUNT(*) FROM kilometrowka"_s).toInt();
    // The save asks one question, the readings' warning, answered AOdpowiedz.
    const auto zapiszPytany = [&](TKF &d, bool AOdpowiedz, const QString &AOstrzezenie) {
        komunikaty.clear();
        tytuly.clear();
        odpowiedz = AOdpowiedz;
        zapisz(d);
        EXPECT_EQ(tytuly, QStringList{u"Pytanie"_s});
        EXPECT_EQ(komunikaty, QStringList{AOstrzezenie + u'\n' + TEdycjaForm::PytanieMimoTo});
        // A yes closes the dialog and a no leaves it open.
        EXPECT_EQ(d.isVisible(), !AOdpowiedz);
    };

    // 500-600 inside 475-885: "No" stores nothing.
    {
        const auto d = otworz(nullptr, skoda, kowalski);
        d->DateTimePickerDataWyjazdu->setDate(QDate(rok, 3, 1));
        wpisz(d->EditTrasaLicznikStart, u"500"_s);
        wpisz(d->EditTrasaLicznikStop, u"600"_s);
        wpisz(d->ComboBoxTrasaSkad->lineEdit(), u"Kraków"_s);
        // Readings 500 to 600 lie inside the fourth trip's 475 to 885, so KomunikatNakladanie
        // names that trip's date and readings, and the count of entries is unchanged.
        zapiszPytany(*d, false, TKF::KomunikatNakladanie.arg(u"%1-02-25"_s.arg(rok), u"475"_s, u"885"_s));
        EXPECT_EQ(trs::test::scalar(c(), u"SELECT COUNT(*) FROM kilometrowka"_s).toInt(), przed);
    }

    // The stored trip of 10 February raised to 1000-1100: the trip after it
    // by date starts below it. Asked as for a new trip; "No" keeps it as stored.
    {
        const auto d = otworz(wpisy[2]);
        wpisz(d->EditTrasaLicznikStop, u"1100"_s);
        wpisz(d->EditTrasaLicznikStart, u"1000"_s);
        // The next trip by date starts at 475, below the new 1000 to 1100, so the warning is
        // KomunikatCofanie naming that trip.
        zapiszPytany(*d, false, TKF::KomunikatCofanie.arg(u"%1-02-25"_s.arg(rok), u"475"_s, u"885"_s));
        EXPECT_EQ(wczytaj(wpisy[2]).TrasaLicznikStart, Money::fromInt(420));
    }

    // Back-dated to 12 January: the highest reading is proposed, the trips
    // after it by date start below it; "Yes" stores it as typed.
    const auto d = otworz(nullptr, skoda, kowalski);
    d->DateTimePickerDataWyjazdu->setDate(QDate(rok, 1, 12));
    // The proposal is the highest stop, 975, whatever date is typed.
    EXPECT_EQ(liczniki(*d), std::make_tuple(975, 975, 0));
    wpisz(d->EditTrasaKilometry, u"25"_s);
    wpisz(d->ComboBoxTrasaSkad->lineEdit(), u"Kraków"_s);
    // The first trip dated after the new one is the second trip, 120 to 420, which starts below
    // 975.
    zapiszPytany(*d, true, TKF::KomunikatCofanie.arg(u"%1-01-20"_s.arg(rok), u"120"_s, u"420"_s));
    const TKilometrowka k = wczytaj(d->Kilometrowka().Id);
    EXPECT_EQ(k.TrasaLicznikStart, Money::fromInt(975));
    // 975 + 25 = 1000.
    EXPECT_EQ(k.TrasaLicznikStop, Money::fromInt(1000));
}

// A message box wraps its text to its width. Wrapped at any width that can
// hold it, the readings' range of a warning, "(licznik 10 475 - 10 885)",
// stays whole on one line.
TEST_F(KilometrowkaForm, TheReadingsWarningsKeepTheRangeOfReadingsOnOneLine)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    const int rok = TGlobalnyHelper::Dzis().year();
    // The same layout as the earlier test shifted by 10000, so the readings are shown with a
    // thousands separator, such as "10 475".
    const qint64 liczniki_[] = {10000, 10120, 10420, 10475, 10885, 10975};
    const QDate daty[] = {QDate(rok, 1, 5), QDate(rok, 1, 20), QDate(rok, 2, 10), QDate(rok, 2, 25), QDate(rok, 3, 20)};
    for (int i = 0; i < 5; ++i)
        wpis(skoda, kowalski, daty[i], liczniki_[i], liczniki_[i + 1]);
    struct Przypadek
    {
        const char *opis;
        QDate data;
        QString start, stop;
        const QString &komunikat;
        QDate innego;    // the other trip's date
        QString od, ido; // and its readings as shown
    };
    const Przypadek przypadki[] = {
        {"overlapping", QDate(rok, 3, 1), u"10500"_s, u"10600"_s, TKF::KomunikatNakladanie, daty[3], u"10 475"_s,
         u"10 885"_s},
        {"back-dated", QDate(rok, 1, 12), u"10975"_s, u"11000"_s, TKF::KomunikatCofanie, daty[1], u"10 120"_s,
         u"10 420"_s},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        komunikaty.clear();
        const auto d = otworz(nullptr, skoda, kowalski);
        d->DateTimePickerDataWyjazdu->setDate(p.data);
        wpisz(d->EditTrasaLicznikStart, p.start);
        wpisz(d->EditTrasaLicznikStop, p.stop);
        wpisz(d->ComboBoxTrasaSkad->lineEdit(), u"Kraków"_s);
        odpowiedz = false;
        zapisz(*d);
        ASSERT_EQ(komunikaty.size(), 1);
        const QString tekst = komunikaty.first();
        const QString ostrzezenie = tekst.section(u'\n', 0, 0);
        // Read as the user reads it, the text is the warning.
        const auto odczytany = [](QString t) { return t.replace(QChar::Nbsp, u' ').remove(QChar(0x2060)); };
        EXPECT_EQ(odczytany(ostrzezenie).toStdString(),
                  odczytany(p.komunikat.arg(p.innego.toString(u"yyyy-MM-dd"), p.od, p.ido)).toStdString());
        EXPECT_EQ(tekst.section(u'\n', 1), TEdycjaForm::PytanieMimoTo);

        // The text wrapped in the font of the box's label, at every width
        // from the range's own up to the whole line's.
        const qsizetype poczatek = ostrzezenie.indexOf(u"(licznik"_s);
        const qsizetype koniec = ostrzezenie.indexOf(u')', poczatek);
        ASSERT_GT(poczatek, 0);
        ASSERT_GT(koniec, poczatek);
        // przelamanie gives -1 when no tested width breaks the line inside the range, and
        // otherwise the first width that does, with the line it produced.
        const auto [szerokosc, linia] = przelamanie(ostrzezenie, czcionkaKomunikatu(), poczatek, koniec);
        EXPECT_EQ(szerokosc, -1) << "at " << szerokosc << " px the range breaks: \"" << linia.toStdString() << '"';
    }
}

TEST_F(KilometrowkaForm, APickedPurposeIsSavedAlsoWhenItReadsAsTheTextShown)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    // Two items with the same text, and a third whose text equals the second trip's own text.
    const int pierwsza = cel(u"Delegacja"_s), druga = cel(u"Delegacja"_s);
    const int szkolenie = cel(u"Szkolenie"_s);
    TKilometrowka zPierwsza = wpis(skoda, kowalski, TGlobalnyHelper::Dzis(), 100, 150);
    zPierwsza.CelWyjazduId = pierwsza;
    TKilometrowka zTekstem = wpis(skoda, kowalski, TGlobalnyHelper::Dzis(), 150, 200);
    zTekstem.CelWyjazduOpis = u"Szkolenie"_s;
    // Stores a purpose key on the first trip and its own text on the second through the
    // controller, each with its modification stamp moved one second later.
    for (TKilometrowka *k : {&zPierwsza, &zTekstem}) {
        k->DataModyfikacji = k->DataModyfikacji.addSecs(1);
        ASSERT_TRUE(TKilometrowkaKontroler().Aktualizuj(baza(), k));
    }
    // Takes the purpose with the given key through the picker dialog instead of the combo box.
    auto zPickera = [&](TKF &d, int AKlucz) {
        gdyDialog<TCeleWyjazduForm>([&](TCeleWyjazduForm *p) {
            ASSERT_TRUE(p->Grid->locate(AKlucz));
            QTest::mouseClick(p->ButtonUzyj, Qt::LeftButton);
        });
        QTest::mouseClick(d.ButtonPokazCeleWyjazdu, Qt::LeftButton);
    };
    struct Przypadek
    {
        const char *jak;
        int id;
        std::function<void(TKF &, int)> wybierz;
        int klucz;
    };
    const Przypadek przypadki[] = {
        {"the other of two same-named items, from the list", zPierwsza.Id,
         [](TKF &d, int k) { wybierzKlawiszami(d.ComboBoxCelWyjazdu, k); }, druga},
        {"the other of two same-named items, from the picker", zPierwsza.Id, zPickera, druga},
        {"the item that reads as the trip's own text, from the list", zTekstem.Id,
         [](TKF &d, int k) { wybierzKlawiszami(d.ComboBoxCelWyjazdu, k); }, szkolenie},
        {"the item that reads as the trip's own text, from the picker", zTekstem.Id, zPickera, szkolenie},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.jak);
        const TKilometrowka stary = wczytaj(p.id);
        const auto d = otworz(&stary);
        const QString pokazany = d->ComboBoxCelWyjazdu->currentText();
        p.wybierz(*d, p.klucz);
        // The shown text cannot change, since the items read the same; the save must still store
        // the chosen key and clear the trip's own text.
        EXPECT_EQ(d->ComboBoxCelWyjazdu->currentText(), pokazany);
        zapisz(*d);
        ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
        const TKilometrowka k = wczytaj(p.id);
        EXPECT_EQ(k.CelWyjazduId, p.klucz);
        EXPECT_TRUE(k.CelWyjazduOpis.isEmpty());
        // Back as it was for the next case.
        TKilometrowka cofnij = k;
        cofnij.CelWyjazduId = stary.CelWyjazduId;
        cofnij.CelWyjazduOpis = stary.CelWyjazduOpis;
        // The restore moves the stamp on again, as the setup above did.
        cofnij.DataModyfikacji = cofnij.DataModyfikacji.addSecs(1);
        ASSERT_TRUE(TKilometrowkaKontroler().Aktualizuj(baza(), &cofnij));
    }
}

TEST_F(KilometrowkaForm, TheNumberFieldsShowTheirLargestValuesWholeInTheDarkAndTheLightStyle)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    for (const QString &styl : {u"Obsidian"_s, u"Light"_s}) {
        SCOPED_TRACE(styl.toStdString());
        ASSERT_TRUE(VisualStyles::apply(styl));
        const auto d = otworz(nullptr, skoda, kowalski);
        const QList<NumberEdit *> pola{d->EditTrasaLicznikStart, d->EditTrasaLicznikStop, d->EditTrasaKilometry,
                                       d->EditStawka, d->EditWartosc};
        // The largest readings both ways: kilometres (99 999 999) and 99 999 999.
        for (const auto &[start, stop] : {std::pair{u"99999999"_s, u"0"_s}, std::pair{u"0"_s, u"99999999"_s}}) {
            wpisz(d->EditTrasaLicznikStart, start);
            wpisz(d->EditTrasaLicznikStop, stop);
            for (NumberEdit *e : pola) {
                SCOPED_TRACE(e->objectName().toStdString() + " " + e->text().toStdString());
                e->clearFocus();
                // oczekujCalyTekst checks that the field, once unfocused, shows its whole text
                // within the dialog.
                oczekujCalyTekst(e, d.get());
            }
        }
        EXPECT_EQ(d->EditTrasaKilometry->text(), u"99 999 999"_s);
        // 99 999 999 km × 0,8358 = 83 579 999,1642, shown as 83 579 999,16.
        EXPECT_EQ(d->EditWartosc->text(), u"83 579 999,16"_s);
    }
}

TEST_F(KilometrowkaForm, ReadingsAndKilometresBeyondTheirBoundAreRefused)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    const auto d = otworz(nullptr, skoda, kowalski);
    wpisz(d->ComboBoxTrasaSkad->lineEdit(), u"Kraków"_s);
    // A reading longer than the bound cannot be typed: its ninth digit is refused.
    for (WholeNumberEdit *e : {d->EditTrasaLicznikStart, d->EditTrasaLicznikStop, d->EditTrasaKilometry}) {
        SCOPED_TRACE(e->objectName().toStdString());
        // Nine digits typed into each reading and the kilometres.
        wpisz(e, u"123456789"_s);
        EXPECT_EQ(e->value(), 12345678);
    }
    // Readings within it can still give kilometres beyond it.
    wpisz(d->EditTrasaLicznikStart, u"-99999999"_s);
    wpisz(d->EditTrasaLicznikStop, u"99999999"_s);
    zapisz(*d);
    // Start -99 999 999 and stop 99 999 999 give 199 999 998 km, beyond the bound, so the save is
    // refused with KomunikatZakresLicznika; the only number in that message, 99 999 999, is shown
    // whole.
    EXPECT_EQ(komunikaty, QStringList{TKF::KomunikatZakresLicznika});
    EXPECT_EQ(oczekujLiczbWCalosci(komunikaty.value(0)), QStringList{u"99 999 999"_s});
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(trs::test::scalar(c(), u"SELECT COUNT(*) FROM kilometrowka"_s).toInt(), 0);

    // At the bound the trip is stored.
    komunikaty.clear();
    wpisz(d->EditTrasaLicznikStart, u"0"_s);
    wpisz(d->EditTrasaLicznikStop, u"99999999"_s);
    zapisz(*d);
    ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
    // 0 to 99 999 999 is exactly the bound, stored as 99999999 km.
    EXPECT_EQ(wczytaj(d->Kilometrowka().Id).TrasaKilometry, Money::fromInt(99999999));
}

} // namespace
