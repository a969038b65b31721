/*
 * Drives the bill edit dialog the way a user would and then checks both what it shows and what it
 * stores. Each test opens a fresh dialog through otworz, fills it with typing, key presses, combo
 * choices and clicks, and then presses "Zapisz". The shared fixture collects every message box
 * text in komunikaty and every box title in tytuly, and it answers questions with odpowiedz. Each
 * stored bill is read back from the database by its id, and bills() counts rows so a test can
 * prove that nothing was stored. Amounts are shown with a decimal comma and compared as stored
 * through kwota on dot strings.
 */
#include "tests/documents_gui/DokumentyOknaFixture.h"

#include "documents/UKontrahenciForm.h"
#include "documents/URachunekForm.h"
#include "mileage/UPracownicyForm.h"
#include "mileage/USamochodyForm.h"

#include "platform/grid/DataGrid.h"
#include "platform/widgets/MoneyEdit.h"
#include "platform/widgets/VisualStyles.h"
#include "platform/widgets/WholeNumberEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

using TRF = TRachunekForm;

// Adds only stateless dialog helpers on top of the base fixture, which supplies the firm, the
// employees kowalski and nowak, and the message capture used by every test below.
class RachunekForm : public trs::test::DwajPracownicy<trs::test::DokumentyOkna>
{
protected:
    // The dialog on the screen, as the list opens it.
    std::unique_ptr<TRF> otworz(const TRachunek *ARachunek = nullptr)
    {
        // A null bill opens the dialog for a new bill, and a given bill opens it for editing. The
        // unique_ptr deletes the dialog when the caller's scope ends, so each loop pass starts
        // with a fresh one.
        auto d = std::make_unique<TRF>(baza(), ARachunek, okno.get());
        // The dialog is shown so that focus, keyboard input, grab() and the isVisible() checks
        // after a save behave as they do on screen.
        d->show();
        return d;
    }
    // The button is clicked rather than a slot called, so the save runs its checks, questions and
    // message boxes exactly as for a user.
    static void zapisz(TRF &d) { QTest::mouseClick(d.ButtonZapisz, Qt::LeftButton); }
    // Net, VAT and gross amounts as the fields show them.
    static QStringList wartosci(const TRF &d)
    {
        // The order net, VAT, gross matches every expected QStringList passed to wartosci below.
        return {d.EditWartoscNetto->text(), d.EditWartoscVat->text(), d.EditWartoscBrutto->text()};
    }
    // "Do odliczenia": VAT and PIT as shown.
    static QStringList odliczenia(const TRF &d) { return {d.EditDoOdliczeniaVat->text(), d.EditDoOdliczeniaPit->text()}; }
    // Counts every bill in the table, whatever its firm. Tests therefore compare the count before
    // and after a save instead of expecting zero.
    int bills() { return ile(u"SELECT COUNT(*) FROM rachunek"_s); }
    // A click on the box of "Paliwo" (the widget is wider than its box and caption).
    static void paliwo(TRF &d) { QTest::mouseClick(d.CheckBoxPaliwo, Qt::LeftButton, {}, QPoint(6, d.CheckBoxPaliwo->height() / 2)); }
};

// For each direction, types a quantity and one unit price and checks the derived amounts, the
// other unit price and the "Licz ceny od" combo. It then saves and checks the stored figures, the
// copied rate and the user names.
TEST_F(RachunekForm, TheRoadsWorkTheAmountsOutAsTheInvoiceFromThePriceTyped)
{
    // A vehicle is chosen so that the save does not refuse the bill for lacking one.
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    struct Przypadek
    {
        // True means the gross unit price is typed and the net one derived; false means the
        // reverse.
        bool odBrutto;
        QString ilosc, cena;
        QStringList pokazane; // net, VAT, gross
        QString drugaCena;    // the other unit price as shown
        const char *cenaNetto, *cenaBrutto; // the unit prices stored, four decimals
        const char *vat, *brutto;           // the amounts stored
    };
    // First case: 79.42 × 4.32 = 343.0944, shown as 343,09. With VAT 78.91 the gross is 422,00,
    // and the gross unit price 4.32 × 1.23 = 5.3136 is shown as 5,31. Second case: 5 / 1.23 =
    // 4.065, stored as 4.065 and shown as 4,07, with net 5 − 0.93 = 4,07.
    const Przypadek przypadki[] = {
        // VAT from the net amount: 343.09 × 0.23 = 78.9107 → 78.91.
        {false, u"79,42"_s, u"4,32"_s, {u"343,09"_s, u"78,91"_s, u"422,00"_s}, u"5,31"_s, "4.32", "5.3136", "78.91", "422"},
        // VAT from the gross amount: 5 × 0.23 / 1.23 = 0.9350 → 0.93.
        {true, u"1"_s, u"5"_s, {u"4,07"_s, u"0,93"_s, u"5,00"_s}, u"4,07"_s, "4.065", "5", "0.93", "5"},
    };
    for (const Przypadek &p : przypadki) {
        // The trace names the case by its typed price, so a failure shows which direction broke.
        SCOPED_TRACE(p.cena.toStdString());
        const auto d = otworz();
        EXPECT_EQ(d->windowTitle(), u"Rachunek"_s);
        // The dialog's size is pinned, so any layout change fails here.
        EXPECT_EQ(d->size(), QSize(581, 566));
        EXPECT_EQ(d->ComboBoxStawkaVAT->currentText(), u"23%"_s);
        wybierzKlawiszami(d->ComboBoxPojazd, skoda);
        wpisz(d->EditNumerRachunku, u"FV 1/2018"_s);
        wpisz(d->EditIlosc, p.ilosc);
        // Only one price is typed; the other unit price and all three amounts come from the
        // dialog, which the next three checks read.
        wpisz(p.odBrutto ? d->EditCenaBrutto : d->EditCenaNetto, p.cena);
        EXPECT_EQ(wartosci(*d), p.pokazane);
        EXPECT_EQ((p.odBrutto ? d->EditCenaNetto : d->EditCenaBrutto)->text(), p.drugaCena);
        // The combo follows whichever price was typed, with no separate choice by the user.
        EXPECT_EQ(d->ComboBoxLiczNettoBrutto->currentText(), p.odBrutto ? u"Brutto"_s : u"Netto"_s);

        zapisz(*d);
        // Stops the case on any message, since Rachunek().Id would not name a stored bill after a
        // refused save.
        ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
        // Rachunek() carries the id the save assigned, and the bill is read back so the stored
        // values are checked rather than the shown ones.
        const TRachunek r = wczytajRachunek(d->Rachunek().Id);
        EXPECT_EQ(r.WartoscVat, kwota(p.vat));
        EXPECT_EQ(r.WartoscBrutto, kwota(p.brutto));
        EXPECT_EQ(r.CenaNetto, kwota(p.cenaNetto));
        EXPECT_EQ(r.CenaBrutto, kwota(p.cenaBrutto));
        // 1 is stored for gross-driven pricing and 0 for net-driven, mirroring the combo checked
        // above.
        EXPECT_EQ(r.RodzajNettoBrutto, p.odBrutto ? 1 : 0);
        EXPECT_EQ(r.StawkaVatNazwa, u"23%"_s);
        EXPECT_EQ(r.StawkaVatWartosc, kwota("0.23"));
        EXPECT_EQ(r.WalutaKod, u"PLN"_s);
        // Both the creator and the modifier are the logged-in user "Admin" on a first save.
        EXPECT_EQ(r.Utworzyl, u"Admin"_s);
        EXPECT_EQ(r.Modyfikowal, u"Admin"_s);
    }
}

// With the gross price typed, a rate change keeps the gross and recomputes net and VAT. Keys that
// only move the cursor leave the direction as it was. Typing a net price switches the direction to
// net, and later rate changes then keep the net.
TEST_F(RachunekForm, ARateChangeKeepsTheGrossOfAGrossPricedBillAndKeysThatChangeNoPriceSwitchNothing)
{
    const auto d = otworz();
    wpisz(d->EditIlosc, u"1"_s);
    wpisz(d->EditCenaBrutto, u"100"_s);
    // Gross 100 at 23 %: net 100 / 1.23 = 81.30 and VAT 100 − 81.30 = 18.70.
    EXPECT_EQ(wartosci(*d), (QStringList{u"81,30"_s, u"18,70"_s, u"100,00"_s}));

    // Arrows and keys in the net price, or in the read-only "PIT", change no price.
    for (const Qt::Key k : {Qt::Key_Left, Qt::Key_End, Qt::Key_Home})
        QTest::keyClick(d->EditCenaNetto, k);
    // The PIT field is read-only, so this key must neither change it nor count as editing a price.
    QTest::keyClick(d->EditDoOdliczeniaPit, Qt::Key_5);
    // Had any of these keys counted as an edit of the net price, the combo would have turned to
    // OdNetto.
    EXPECT_EQ(d->ComboBoxLiczNettoBrutto->currentIndex(), TRF::OdBrutto);

    // 8 %: the gross amount stays, VAT 100 × 0.08 / 1.08 = 7.4074 → 7.41.
    wybierzKlawiszami(d->ComboBoxStawkaVAT, stawka(u"8%"_s));
    EXPECT_EQ(wartosci(*d), (QStringList{u"92,59"_s, u"7,41"_s, u"100,00"_s}));
    // At a quantity of 1 the net unit price equals the net amount, 100 / 1.08 = 92.59.
    EXPECT_EQ(d->EditCenaNetto->text(), u"92,59"_s);
    EXPECT_EQ(d->ComboBoxLiczNettoBrutto->currentIndex(), TRF::OdBrutto);

    // The net price typed drives from now on, and so does the next rate.
    wpisz(d->EditCenaNetto, u"100"_s);
    // Typing into the net price is a real edit, so the direction turns to net.
    EXPECT_EQ(d->ComboBoxLiczNettoBrutto->currentIndex(), TRF::OdNetto);
    // Net 100 at 8 % gives VAT 8,00 and gross 108,00.
    EXPECT_EQ(wartosci(*d), (QStringList{u"100,00"_s, u"8,00"_s, u"108,00"_s}));
    wybierzKlawiszami(d->ComboBoxStawkaVAT, stawka(u"23%"_s));
    // Now driven by the net price, the 23 % rate keeps the net at 100 and gives VAT 23,00 and
    // gross 123,00.
    EXPECT_EQ(wartosci(*d), (QStringList{u"100,00"_s, u"23,00"_s, u"123,00"_s}));
}

TEST_F(RachunekForm, PaliwoTickedAfterTheVehicleLoadsTheVehiclesShareForFuel)
{
    // The vehicle carries a fuel share of "1" and another share of "0.5", as the 100 and 50 read
    // below bear out.
    const int skoda = pojazdZOdliczeniem(u"KR 1"_s, "1", "0.5", kowalski);
    const auto d = otworz();
    wpisz(d->EditIlosc, u"2"_s);
    wpisz(d->EditCenaNetto, u"10"_s);
    // 2 × 10 = 20,00 net, VAT 20 × 0.23 = 4,60, gross 24,60.
    EXPECT_EQ(wartosci(*d), (QStringList{u"20,00"_s, u"4,60"_s, u"24,60"_s}));

    wybierzKlawiszami(d->ComboBoxPojazd, skoda);
    EXPECT_EQ(d->EditProcentOdliczenia->value(), 50);
    // At 50 %, VAT to deduct is 4.60 × 0.5 = 2,30, and the PIT cost is the net plus the VAT not
    // deducted: 20 + 2.30 = 22,30.
    EXPECT_EQ(odliczenia(*d), (QStringList{u"2,30"_s, u"22,30"_s}));
    paliwo(*d);
    EXPECT_EQ(d->EditProcentOdliczenia->value(), 100);
    // Ticking "Paliwo" swaps in the vehicle's fuel share of 100, and clearing it at 414 brings
    // back 50.
    EXPECT_EQ(odliczenia(*d), (QStringList{u"4,60"_s, u"20,00"_s})); // all VAT deducted: the cost is the net
    paliwo(*d);
    EXPECT_EQ(d->EditProcentOdliczenia->value(), 50);
    // The third click leaves "Paliwo" ticked, so the bill below is stored as fuel.
    paliwo(*d);

    // Above 100 % is refused; nothing is stored.
    wpisz(d->EditNumerRachunku, u"FV 7"_s);
    wpisz(d->EditProcentOdliczenia, u"150"_s);
    // A share above 100 clears both deduction figures rather than showing values computed from it.
    EXPECT_EQ(odliczenia(*d), (QStringList{QString(), QString()}));
    zapisz(*d);
    // One error box with one message, under the error title.
    EXPECT_EQ(komunikaty, QStringList{TRachunekHelper::BladProcentuOdliczenia});
    EXPECT_EQ(tytuly, QStringList{TEdycjaForm::TytulBledu});
    EXPECT_EQ(bills(), 0);

    komunikaty.clear();
    // The same dialog accepts the save once the share is back within range, so a refused save
    // leaves the dialog usable.
    wpisz(d->EditProcentOdliczenia, u"100"_s);
    zapisz(*d);
    ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
    const TRachunek r = wczytajRachunek(d->Rachunek().Id);
    // Rodzaj 1 is stored because "Paliwo" is ticked, which test 436 also shows in the other
    // direction.
    EXPECT_EQ(r.Rodzaj, 1);
    // The share is stored as a fraction, so 100 % becomes 1.
    EXPECT_EQ(r.ProcentOdliczenia, kwota("1"));
    // The driver was never picked by hand; the vehicle proposed it.
    EXPECT_EQ(r.PracownikId, kowalski);
}

TEST_F(RachunekForm, AStoredBillReopensAsStoredAndSavedUnchangedStaysAsItWas)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    const int orlen = kontrahent(u"Orlen S.A."_s);
    // A rate since deleted, a period since made inactive, and figures the
    // dialog would not work out so: a quantity and a share finer than shown.
    TStawkaVat siedem;
    siedem.Nazwa = u"7%"_s;
    siedem.Wartosc = kwota("0.07");
    ASSERT_GT(TStawkaVatKontroler().Dodaj(baza(), &siedem), 0);
    // Quantity 1.2345, gross 6.17 and VAT 0.41 for the contractor orlen. These are figures the
    // dialog would not derive itself, since 6.17 at 7 % would give VAT 0.40.
    TRachunek r = rachunek(skoda, QDate(2019, 5, 14), u"FV 12/05"_s, "1.2345", "6.17", "0.41", orlen);
    r.PracownikId = kowalski;
    r.CenaBrutto = kwota("5");
    // 5 / 1.07 = 4.6729, four decimals finer than the dialog shows.
    r.CenaNetto = kwota("4.6729");
    r.StawkaVatId = siedem.Id;
    r.StawkaVatNazwa = siedem.Nazwa;
    r.StawkaVatWartosc = siedem.Wartosc;
    // 1 marks the bill as gross-driven, which the dialog must show as OdBrutto.
    r.RodzajNettoBrutto = 1;
    r.Rodzaj = 1;
    // 0.3333 is a share finer than whole percent, so it is shown as 33.
    r.ProcentOdliczenia = kwota("0.3333");
    r.StanLicznika = 123456;
    r.OpisRachunku = u"Tankowanie"_s;
    r.JednostkaMiary = u"l"_s;
    r.WalutaKurs = kwota("4.2512");
    ASSERT_TRUE(TRachunekKontroler().Aktualizuj(baza(), &r));
    // The rate went before bills' rates were linked.
    sql(u"DELETE FROM powiazanie_stawkavat WHERE pow_tabela = 'RACHUNEK' AND pow_id = %1"_s.arg(r.Id));
    // The bill keeps its own copy of the rate's name and value, and the dialog must show "7%" from
    // that copy even though the rate row is gone.
    ASSERT_TRUE(TStawkaVatKontroler().Usun(baza(), siedem.Id));
    // The bill's period is inactive, yet the dialog still selects it (checked at 469) instead of
    // one of the active periods.
    sql(u"UPDATE okres SET okres_aktywny = 0 WHERE okres_id = %1"_s.arg(r.OkresId));
    // The bill is read back so that the comparison below uses the values as stored, not the
    // in-memory ones set above.
    const TRachunek przed = wczytajRachunek(r.Id);

    const auto d = otworz(&przed);
    EXPECT_EQ(d->ComboBoxStawkaVAT->currentText(), u"7%"_s);
    EXPECT_EQ(d->ComboBoxOkres->currentData().toInt(), r.OkresId);
    EXPECT_EQ(d->ComboBoxFirma->currentData().toInt(), orlen);
    EXPECT_EQ(d->ComboBoxPracownik->currentData().toInt(), kowalski);
    EXPECT_EQ(d->ComboBoxLiczNettoBrutto->currentIndex(), TRF::OdBrutto);
    EXPECT_TRUE(d->CheckBoxPaliwo->isChecked());
    // The quantity 1.2345 is shown to two places as 1,23 but must be stored unrounded.
    EXPECT_EQ(d->EditIlosc->text(), u"1,23"_s);
    EXPECT_EQ(d->EditCenaNetto->text(), u"4,67"_s);
    // The net amount is the gross minus the stored VAT: 6.17 − 0.41 = 5,76.
    EXPECT_EQ(wartosci(*d), (QStringList{u"5,76"_s, u"0,41"_s, u"6,17"_s}));
    EXPECT_EQ(d->EditProcentOdliczenia->value(), 33);
    // The PIT cost is 5.76 + (0.41 − 0.14) = 6,03.
    EXPECT_EQ(odliczenia(*d), (QStringList{u"0,14"_s, u"6,03"_s})); // 0.41 × 0.3333 = 0.1367
    EXPECT_EQ(d->EditStanLicznika->value(), 123456);

    // Unchanged, also after "Paliwo" cleared and ticked again and a key in a price.
    paliwo(*d);
    paliwo(*d);
    QTest::keyClick(d->EditCenaNetto, Qt::Key_Left);
    // One millisecond is subtracted so a save within the same millisecond still passes the
    // EXPECT_GE below.
    const QDateTime chwila = QDateTime::currentDateTime().addMSecs(-1);
    zapisz(*d);
    ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
    TRachunek po = wczytajRachunek(r.Id);
    EXPECT_GE(po.DataModyfikacji, chwila);
    EXPECT_EQ(po.Modyfikowal, u"Admin"_s);
    // The three fields a save is expected to change are copied from przed, so the tie below
    // compares only what must stay as it was.
    po.DataModyfikacji = przed.DataModyfikacji;
    po.WczytanaDataModyfikacji = przed.WczytanaDataModyfikacji;
    po.Modyfikowal = przed.Modyfikowal;
    // Compares every other stored field at once, including the quantity, the four-decimal prices,
    // the removed rate's id, the inactive period and the share, none of which the save may round
    // or replace.
    EXPECT_EQ(std::tie(po.FirmaId, po.PracownikId, po.PojazdId, po.NumerRachunku, po.OpisRachunku, po.DataRachunku,
                       po.DataUtworzenia, po.Utworzyl, po.WalutaKod, po.WalutaKurs, po.Ilosc, po.CenaNetto,
                       po.CenaBrutto, po.WartoscVat, po.WartoscBrutto, po.OkresId, po.Rodzaj, po.StawkaVatWartosc,
                       po.StawkaVatNazwa, po.StawkaVatId, po.StanLicznika, po.KontrahentId, po.RodzajNettoBrutto,
                       po.JednostkaMiary, po.ProcentOdliczenia),
              std::tie(przed.FirmaId, przed.PracownikId, przed.PojazdId, przed.NumerRachunku, przed.OpisRachunku,
                       przed.DataRachunku, przed.DataUtworzenia, przed.Utworzyl, przed.WalutaKod, przed.WalutaKurs,
                       przed.Ilosc, przed.CenaNetto, przed.CenaBrutto, przed.WartoscVat, przed.WartoscBrutto,
                       przed.OkresId, przed.Rodzaj, przed.StawkaVatWartosc, przed.StawkaVatNazwa, przed.StawkaVatId,
                       przed.StanLicznika, przed.KontrahentId, przed.RodzajNettoBrutto, przed.JednostkaMiary,
                       przed.ProcentOdliczenia));

    // A field that drives the amounts works them out again, with the bill's own rate.
    const auto d2 = otworz(&(r = wczytajRachunek(r.Id)));
    wpisz(d2->EditIlosc, u"2"_s);
    // Gross-driven at the stored gross unit price of 5: 2 × 5 = 10,00, and net 10 − 0.65 = 9,35.
    EXPECT_EQ(wartosci(*d2), (QStringList{u"9,35"_s, u"0,65"_s, u"10,00"_s})); // 10 × 0.07 / 1.07 = 0.6542
}

TEST_F(RachunekForm, ASaveWithoutAPeriodOrAVatRateSaysSoAndStoresNothing)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    // Deactivates every period of the working firm, so the period combo has nothing to preselect.
    sql(u"UPDATE okres SET okres_aktywny = 0 WHERE okres_firma_id = %1"_s.arg(firma));
    // Removes the default 23 % rate, so the rate combo starts empty as well.
    sql(u"DELETE FROM stawkavat WHERE vat_nazwa = '23%'"_s);
    const auto d = otworz();
    EXPECT_EQ(d->ComboBoxOkres->currentIndex(), -1);
    EXPECT_EQ(d->ComboBoxStawkaVAT->currentIndex(), -1);
    wybierzKlawiszami(d->ComboBoxPojazd, skoda);
    wpisz(d->EditNumerRachunku, u"FV 1"_s);
    wpisz(d->EditIlosc, u"1"_s);
    wpisz(d->EditCenaNetto, u"10"_s);
    // Without a rate the gross equals the net, and the VAT field stays blank rather than showing
    // 0.
    EXPECT_EQ(wartosci(*d), (QStringList{u"10,00"_s, QString(), u"10,00"_s})); // no rate: no VAT
    zapisz(*d);
    // Both faults appear in one box, period first, as two lines.
    EXPECT_EQ(komunikaty, QStringList{TRF::KomunikatBrakOkresu + u'\n' + TRF::KomunikatBrakStawki});
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(bills(), 0);
}

TEST_F(RachunekForm, ThePickersFillTheirBoxesAndTheVehicleProposesDriverOdometerAndShare)
{
    const int skoda = pojazdZOdliczeniem(u"KR 1"_s, "0.5", "0.5", kowalski);
    const int fiat = pojazdZOdliczeniem(u"KR 2"_s, "0.2", "0.75", nowak);
    // A trip of fiat ending at 12620 is what the vehicle proposes as the odometer reading (checked
    // at 560).
    wpis(fiat, nowak, TGlobalnyHelper::Dzis(), 12500, 12620);
    const int orlen = kontrahent(u"Orlen S.A."_s);
    kontrahent(u"Shell Polska"_s);
    // A contractor of another firm, which the combo must leave out; hence the count of 3.
    kontrahent(u"Obcy kontrahent"_s, innaFirma());
    const auto d = otworz();
    EXPECT_EQ(d->ComboBoxFirma->count(), 3); // "Nie wybrano" and the firm's two
    EXPECT_EQ(d->ComboBoxFirma->currentText(), u"Nie wybrano"_s);
    // Locates the row by its key and presses "Użyj", which closes the picker with that row as the
    // choice.
    auto wybierz = [](TListaForm *APicker, int AKlucz) {
        ASSERT_TRUE(APicker->Grid->locate(AKlucz));
        QTest::mouseClick(APicker->ButtonUzyj, Qt::LeftButton);
    };

    QString tytul;
    // The handler is registered before the click, because the click opens the picker and the
    // choice has to be made inside it.
    gdyDialog<TKontrahenciForm>([&](TKontrahenciForm *p) {
        tytul = p->windowTitle();
        wybierz(p, orlen);
    });
    QTest::mouseClick(d->ButtonPokazKontrahenta, Qt::LeftButton);
    EXPECT_EQ(tytul, u"Kontrahenci"_s);
    EXPECT_EQ(d->ComboBoxFirma->currentData().toInt(), orlen);

    gdyDialog<TSamochodyForm>([&](TSamochodyForm *p) { wybierz(p, fiat); });
    QTest::mouseClick(d->ButtonPokazPojazdy, Qt::LeftButton);
    EXPECT_EQ(d->ComboBoxPojazd->currentData().toInt(), fiat);
    // Choosing fiat proposes its driver nowak, its last odometer reading 12620 and its share 0.75
    // shown as 75.
    EXPECT_EQ(d->ComboBoxPracownik->currentData().toInt(), nowak);
    EXPECT_EQ(d->EditStanLicznika->value(), 12620);
    EXPECT_EQ(d->EditProcentOdliczenia->value(), 75);

    gdyDialog<TPracownicyForm>([&](TPracownicyForm *p) { wybierz(p, kowalski); });
    QTest::mouseClick(d->ButtonPokazOsoby, Qt::LeftButton);
    EXPECT_EQ(d->ComboBoxPracownik->currentData().toInt(), kowalski);

    // The placeholder vehicle: "Nie wybrano", odometer 0, share 50, and no save.
    wybierzKlawiszami(d->ComboBoxPojazd, 0);
    EXPECT_EQ(d->ComboBoxPracownik->currentText(), u"Nie wybrano"_s);
    EXPECT_EQ(d->EditStanLicznika->value(), 0);
    EXPECT_EQ(d->EditProcentOdliczenia->value(), 50);
    wpisz(d->EditNumerRachunku, u"FV 2"_s);
    // Answers No to the save's question, so the bill with three faults is not stored.
    odpowiedz = false;
    zapisz(*d);
    EXPECT_EQ(komunikaty.last(), TRF::KomunikatPojazd + u'\n' + TRF::KomunikatPracownik + u'\n' + TRF::KomunikatZero);
    EXPECT_EQ(bills(), 0);

    komunikaty.clear();
    // Choosing skoda proposes kowalski as driver again and its share 0.5. The contractor picked
    // earlier stays.
    wybierzKlawiszami(d->ComboBoxPojazd, skoda);
    wpisz(d->EditIlosc, u"1"_s);
    wpisz(d->EditCenaBrutto, u"12,30"_s);
    zapisz(*d);
    ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
    const TRachunek r = wczytajRachunek(d->Rachunek().Id);
    EXPECT_EQ(std::tie(r.KontrahentId, r.PojazdId, r.PracownikId), std::tie(orlen, skoda, kowalski));
    EXPECT_EQ(r.ProcentOdliczenia, kwota("0.5"));
    // Gross 12.30 at 23 %: 12.30 × 0.23 / 1.23 = 2,30.
    EXPECT_EQ(r.WartoscVat, kwota("2.30"));
}

TEST_F(RachunekForm, ChoosingTheItemShownAgainInAComboThatRewritesOtherFieldsChangesNothing)
{
    const int skoda = pojazdZOdliczeniem(u"KR 1"_s, "1", "0.5", kowalski);
    // This trip ends at 250, which is the odometer proposal the new-bill case checks at 607.
    wpis(skoda, kowalski, TGlobalnyHelper::Dzis(), 100, 250);
    // A stored bill with the invoice's own VAT, not the one worked out (1,15).
    TRachunek stary = rachunek(skoda, TGlobalnyHelper::Dzis(), u"FV 9"_s, "1", "6.17", "0.41");
    // Member pointers let one loop run the same check on each combo; the names label the trace.
    const std::pair<const char *, QComboBox *TRF::*> comba[] = {
        {"vehicle", &TRF::ComboBoxPojazd}, {"driver", &TRF::ComboBoxPracownik}, {"period", &TRF::ComboBoxOkres},
        {"VAT rate", &TRF::ComboBoxStawkaVAT}, {"Licz ceny od:", &TRF::ComboBoxLiczNettoBrutto}};
    // Each combo is tried on a fresh dialog, both for a new bill and for a stored one.
    for (const bool nowy : {true, false})
        for (const auto &[nazwa, combo] : comba) {
            SCOPED_TRACE(std::string(nowy ? "a new bill: " : "a stored bill: ") + nazwa);
            const auto d = otworz(nowy ? nullptr : &stary);
            if (nowy) {
                // A driver, an odometer and a share other than the
                // vehicle's, and amounts from the gross price.
                wybierzKlawiszami(d->ComboBoxPojazd, skoda);
                EXPECT_EQ(d->EditStanLicznika->value(), 250);
                wybierzKlawiszami(d->ComboBoxPracownik, nowak);
                // The odometer, driver and share are set to values other than the vehicle's
                // proposals, so if re-choosing the vehicle reapplied its proposals, the change
                // would show in the field snapshot.
                wpisz(d->EditStanLicznika, u"300"_s);
                wpisz(d->EditProcentOdliczenia, u"30"_s);
                wpisz(d->EditIlosc, u"3"_s);
                wpisz(d->EditCenaBrutto, u"12,34"_s);
                // Gross 3 × 12.34 = 37,02, net 37.02 / 1.23 = 30.097 shown as 30,10, and VAT 6,92.
                EXPECT_EQ(wartosci(*d), (QStringList{u"30,10"_s, u"6,92"_s, u"37,02"_s}));
            } else {
                // The stored bill shows its own VAT 0.41 and net 6.17 − 0.41 = 5,76.
                EXPECT_EQ(wartosci(*d), (QStringList{u"5,76"_s, u"0,41"_s, u"6,17"_s}));
            }
            const QStringList przed = pola(*d);
            // Re-chooses the item already shown; the snapshot of all fields must come back
            // identical.
            wybierzPonownie((*d).*combo);
            EXPECT_EQ(pola(*d), przed);
        }
}

TEST_F(RachunekForm, TheChecksOfASaveRefuseOrAskAndStoreNothingUnlessTheUserSaysYes)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    const QString zakres = TRF::KomunikatZakresKwot;
    // Questions end with this line and carry the title "Pytanie". Refusals carry TytulBledu, which
    // is how the title is chosen at 693.
    const QString mimoTo = u'\n' + TEdycjaForm::PytanieMimoTo;
    const QDate dzis = TGlobalnyHelper::Dzis();
    // Month 2 when today is January and month 1 otherwise, so this period never contains the
    // bill's date.
    const int innyOkres = okres(dzis.year(), dzis.month() == 1 ? 2 : 1);
    struct Przypadek
    {
        const char *opis;
        std::function<void(TRF &)> zrob;
        QString komunikat;
        bool odpowiedz; // to a question
        // Also selects the outcome: any value means the save stores and closes the dialog, while
        // nullptr means nothing is stored and the dialog stays open.
        const char *brutto; // stored gross amount; none when nothing is stored
    };
    const Przypadek przypadki[] = {
        {"no bill number", [](TRF &d) { wpisz(d.EditNumerRachunku, u" "_s); }, TRF::KomunikatNumer, true, nullptr},
        {"a period not of the date, No",
         [&](TRF &d) { wybierzKlawiszami(d.ComboBoxOkres, innyOkres); },
         TRF::KomunikatOkres + mimoTo, false, nullptr},
        {"a period not of the date, Yes",
         [&](TRF &d) { wybierzKlawiszami(d.ComboBoxOkres, innyOkres); },
         TRF::KomunikatOkres + mimoTo, true, "12.30"},
        {"a zero bill, No", [](TRF &d) { wpisz(d.EditIlosc, QString()); }, TRF::KomunikatZero + mimoTo, false, nullptr},
        {"letters are refused: \"abc-2\" typed is -2, which asks, No",
         [](TRF &d) {
             wpisz(d.EditIlosc, u"abc-2"_s);
             // The letters are dropped as typed, leaving "-2", which the save then asks about.
             EXPECT_EQ(d.EditIlosc->text(), u"-2"_s);
         },
         TRF::KomunikatUjemnaIlosc + mimoTo, false, nullptr},
        {"a negative quantity, Yes", [](TRF &d) { wpisz(d.EditIlosc, u"-2"_s); }, TRF::KomunikatUjemnaIlosc + mimoTo,
         true, "-24.60"},
        {"a negative price, No", [](TRF &d) { wpisz(d.EditCenaNetto, u"-10"_s); }, TRF::KomunikatUjemnaCena + mimoTo,
         false, nullptr},
        {"a net price beyond the bound",
         [](TRF &d) { wpisz(d.EditCenaNetto, u"99999999999999"_s); },
         TRachunekHelper::BladKwoty + u'\n' + zakres.arg(u"Cena netto"_s), true, nullptr},
        {"a quantity beyond the bound, the amounts within",
         [](TRF &d) {
             wpisz(d.EditIlosc, u"1000000000"_s);
             // The quantity 1000000000 is beyond the field's bound, while 1000000000 × 0.01 =
             // 10,000,000 keeps the amounts within, so only the quantity is named.
             wpisz(d.EditCenaNetto, u"0,01"_s);
         },
         zakres.arg(u"Ilość"_s), true, nullptr},
        {"amounts beyond the bound from a quantity and a price within",
         [](TRF &d) { wpisz(d.EditIlosc, u"999999999"_s); }, TRachunekHelper::BladKwoty, true, nullptr},
        {"a gross price at the bound, negative, Yes",
         [](TRF &d) { wpisz(d.EditCenaBrutto, u"-999999999,99"_s); }, TRF::KomunikatUjemnaCena + mimoTo, true,
         "-999999999.99"},
        {"an odometer longer than its bound cannot be typed: its ninth digit is refused",
         [](TRF &d) {
             wpisz(d.EditStanLicznika, u"123456789"_s);
             // The field holds at most eight digits, so the ninth key is ignored.
             EXPECT_EQ(d.EditStanLicznika->value(), 12345678);
             // The quantity is cleared so that the save asks about a zero bill, and No leaves
             // nothing stored.
             wpisz(d.EditIlosc, QString());
         },
         TRF::KomunikatZero + mimoTo, false, nullptr},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        komunikaty.clear();
        tytuly.clear();
        // Counted per case, because the "Yes" cases store a bill and would shift the next case's
        // count.
        const int przed = bills();
        const auto d = otworz();
        // A valid bill of 1 × 10 (gross 12,30) that each case alters in exactly one way.
        wybierzKlawiszami(d->ComboBoxPojazd, skoda);
        wpisz(d->EditNumerRachunku, u"FV 1"_s);
        wpisz(d->EditIlosc, u"1"_s);
        wpisz(d->EditCenaNetto, u"10"_s);
        p.zrob(*d);
        // The answer is set before the save, since the question is asked during it.
        odpowiedz = p.odpowiedz;
        zapisz(*d);
        EXPECT_EQ(komunikaty, QStringList{p.komunikat});
        EXPECT_EQ(tytuly, QStringList{p.komunikat.endsWith(TEdycjaForm::PytanieMimoTo) ? u"Pytanie"_s
                                                                                      : TEdycjaForm::TytulBledu});
        EXPECT_EQ(bills(), przed + (p.brutto ? 1 : 0));
        // A stored bill closes the dialog, while a refused or declined one leaves it open for
        // correction.
        EXPECT_EQ(d->isVisible(), !p.brutto);
        if (p.brutto) {
            EXPECT_EQ(wczytajRachunek(d->Rachunek().Id).WartoscBrutto, kwota(p.brutto));
        }
    }
}

TEST_F(RachunekForm, TheAmountFieldsTakeANumberOnly)
{
    const auto d = otworz();
    for (MoneyEdit *e : {d->EditIlosc, d->EditCenaNetto, d->EditCenaBrutto}) {
        SCOPED_TRACE(e->objectName().toStdString());
        // A valid 7 is typed first, so a rejected input can be seen to leave it untouched.
        wpisz(e, u"7"_s);
        const QStringList przed = pola(*d);
        // Pasted whole, "abc-2" is refused whole; letters typed are refused one by one.
        QApplication::clipboard()->setText(u"abc-2"_s);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        // Select-all and then paste: the whole pasted text is refused, so neither this field nor
        // any derived field changes.
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(pola(*d), przed);
        QTest::keyClick(e, Qt::Key_End);
        // Letters typed after the 7 are dropped one by one, and the value stays 7.
        QTest::keyClicks(e, u"abc"_s);
        EXPECT_EQ(pola(*d), przed);
        EXPECT_EQ(e->value(), Money::fromInt(7));
    }
}

TEST_F(RachunekForm, TheAmountFieldsShowTheLargestFiguresWholeInTheDarkAndTheLightStyle)
{
    for (const QString &styl : {u"Obsidian"_s, u"Light"_s}) {
        SCOPED_TRACE(styl.toStdString());
        // The style is applied before the dialog opens so that it is built in that style.
        ASSERT_TRUE(VisualStyles::apply(styl));
        const auto d = otworz();
        // -1 × 999,999,999.99 gives the widest gross amount the bound allows, shown with its sign
        // and group spaces.
        wpisz(d->EditIlosc, u"-1"_s);
        wpisz(d->EditCenaBrutto, u"999999999,99"_s);
        wpisz(d->EditStanLicznika, u"-99999999"_s);
        wpisz(d->EditProcentOdliczenia, u"100"_s);
        EXPECT_EQ(d->EditWartoscBrutto->text(), u"-999 999 999,99"_s);
        for (NumberEdit *e : d->findChildren<NumberEdit *>()) {
            SCOPED_TRACE(e->objectName().toStdString() + " " + e->text().toStdString());
            // Focus is cleared so that each field is measured as it shows when not being edited.
            e->clearFocus();
            oczekujCalyTekst(e, d.get());
        }
    }
}

// A field out of range is framed in a red that stands out in the dark and
// in the light style, and still shows its whole text.
TEST_F(RachunekForm, AFieldOutOfRangeIsFramedInRedInTheDarkAndTheLightStyle)
{
    // The middle of the field's left edge, as drawn.
    const auto krawedz = [](QWidget *APole) { return APole->grab().toImage().pixelColor(1, APole->height() / 2); };
    // Red means the red channel exceeds both green and blue by at least 100. For example, (200,
    // 60, 40) passes with 140, while grey (128, 128, 128) gives 0.
    const auto czerwona = [](const QColor &AKolor) {
        return AKolor.red() - std::max(AKolor.green(), AKolor.blue()) >= 100;
    };
    for (const QString &styl : {u"Obsidian"_s, u"Light"_s}) {
        SCOPED_TRACE(styl.toStdString());
        ASSERT_TRUE(VisualStyles::apply(styl));
        const auto d = otworz();
        wpisz(d->EditIlosc, u"1000"_s);
        // A quantity within the bound and a net price beyond it, so exactly one field should be
        // framed.
        wpisz(d->EditCenaNetto, u"999999999999"_s);
        ASSERT_TRUE(d->EditCenaNetto->outOfRange());
        ASSERT_FALSE(d->EditIlosc->outOfRange());
        EXPECT_TRUE(czerwona(krawedz(d->EditCenaNetto))) << krawedz(d->EditCenaNetto).name().toStdString();
        EXPECT_FALSE(czerwona(krawedz(d->EditIlosc))) << krawedz(d->EditIlosc).name().toStdString();
        // The frame must not cut off any of the field's text.
        oczekujCalyTekst(d->EditCenaNetto, d.get());
    }
}

// While the user types, an amount out of range interrupts nothing: no
// message, the field keeps exactly what was typed and is framed, and no figure
// worked out from it or from an earlier price stays in view, whatever else
// the user changes. Only the save refuses the bill, with the message it always
// gave, its figures whole on their lines, and stores nothing.
TEST_F(RachunekForm, AnAmountOutOfRangeWhileTypingIsMarkedOnItsFieldAndOnlyTheSaveRefusesIt)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    using Pole = MoneyEdit *TRF::*;
    const QList<Pole> kwoty{&TRF::EditIlosc, &TRF::EditCenaNetto, &TRF::EditCenaBrutto,
                            &TRF::EditWartoscNetto, &TRF::EditWartoscVat, &TRF::EditWartoscBrutto};
    // The figures worked out from a VAT or gross amount, and from a quantity or price.
    const QList<Pole> zKwoty{&TRF::EditWartoscNetto, &TRF::EditDoOdliczeniaVat, &TRF::EditDoOdliczeniaPit};
    // A changed price also makes VAT and the gross amount derived figures, so these are cleared
    // too; a typed VAT or gross amount clears only the net amount and the deductions.
    const QList<Pole> zCeny = zKwoty + QList<Pole>{&TRF::EditWartoscVat, &TRF::EditWartoscBrutto};
    const QString zakres = TRF::KomunikatZakresKwot;
    const QStringList granice{u"-999 999 999,99"_s, u"999 999 999,99"_s}; // as the box reads them
    struct Przypadek
    {
        const char *opis;
        std::pair<Pole, QString> najpierw; // typed before
        Pole pole;                         // then typed key by key
        QString klawisze;
        QList<Pole> oznaczone; // the amount fields framed
        QList<Pole> puste;     // the figures worked out, cleared
        QString komunikat;     // of the save
    };
    const Przypadek przypadki[] = {
        {"the net price beyond the bound from its tenth digit on",
         {&TRF::EditIlosc, u"1"_s}, &TRF::EditCenaNetto, u"99999999"_s + u"999999"_s, {&TRF::EditCenaNetto},
         zCeny + QList<Pole>{&TRF::EditCenaBrutto}, TRachunekHelper::BladKwoty + u'\n' + zakres.arg(u"Cena netto"_s)},
        {"the twelfth digit of the gross price at a quantity of 1000: no amount can be held",
         {&TRF::EditIlosc, u"1000"_s}, &TRF::EditCenaBrutto, u"99999999"_s + u"9999"_s, {&TRF::EditCenaBrutto},
         zCeny + QList<Pole>{&TRF::EditCenaNetto}, TRachunekHelper::BladKwoty + u'\n' + zakres.arg(u"Cena brutto"_s)},
        {"a quantity within the bound whose product with a price within it passes it",
         {&TRF::EditCenaNetto, u"999999999"_s}, &TRF::EditIlosc, u"999999"_s, {&TRF::EditIlosc},
         zCeny + QList<Pole>{&TRF::EditCenaBrutto}, TRachunekHelper::BladKwoty},
        {"a quantity and a gross price both beyond the bound",
         {&TRF::EditIlosc, u"9999999999,99"_s}, &TRF::EditCenaBrutto, u"9999999999,99"_s,
         {&TRF::EditIlosc, &TRF::EditCenaBrutto}, zCeny + QList<Pole>{&TRF::EditCenaNetto},
         TRachunekHelper::BladKwoty + u'\n' + zakres.arg(u"Ilość, Cena brutto"_s)},
        {"the invoice's gross amount beyond the bound",
         {&TRF::EditIlosc, u"2"_s}, &TRF::EditWartoscBrutto, u"5000000000"_s, {&TRF::EditWartoscBrutto}, zKwoty,
         zakres.arg(u"Wartość brutto"_s)},
        {"the invoice's VAT amount beyond the bound, negative",
         {&TRF::EditIlosc, u"2"_s}, &TRF::EditWartoscVat, u"-5000000000"_s, {&TRF::EditWartoscVat}, zKwoty,
         zakres.arg(u"Wartość VAT"_s)},
        {"VAT and gross amounts within the bound whose net amount passes it",
         {&TRF::EditWartoscBrutto, u"999999999"_s}, &TRF::EditWartoscVat, u"-999999999"_s, {&TRF::EditWartoscVat},
         zKwoty, TRachunekHelper::BladKwoty},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        komunikaty.clear();
        tytuly.clear();
        const int przed = bills();
        const auto d = otworz();
        wybierzKlawiszami(d->ComboBoxPojazd, skoda);
        wpisz(d->EditNumerRachunku, u"FV 1"_s);
        // Figures of an earlier price in view, with its deductions at a
        // share of a half, then the amounts typed.
        wpisz(d->EditIlosc, u"2"_s);
        wpisz(d->EditCenaNetto, u"10"_s);
        wpisz(d->EditCenaBrutto, u"12,30"_s);
        wpisz(d->EditProcentOdliczenia, u"50"_s);
        // Net 2 × 10 = 20,00, and the gross price 12,30 typed afterwards yields the same figures,
        // since 10 × 1.23 = 12.30.
        ASSERT_EQ(wartosci(*d), (QStringList{u"20,00"_s, u"4,60"_s, u"24,60"_s}));
        // Half the VAT, 2,30, is deducted, and the PIT cost is 20 + 2.30 = 22,30.
        ASSERT_EQ(odliczenia(*d), (QStringList{u"2,30"_s, u"22,30"_s}));
        MoneyEdit *pole = (*d).*p.pole;
        d->activateWindow();
        // Waits up to ten seconds for the window to become active, since focus and the Tab below
        // only work in the active window.
        ASSERT_TRUE(QTest::qWaitFor([&] { return d->isActiveWindow(); }, 10000));
        wpisz((*d).*p.najpierw.first, p.najpierw.second);
        pole->setFocus();
        ASSERT_TRUE(pole->hasFocus());
        // Every figure listed in puste must read empty; the moment is named for the failure
        // message.
        const auto oczekujPuste = [&](const char *AKiedy) {
            for (const Pole e : p.puste) {
                const MoneyEdit *wynik = (*d).*e;
                EXPECT_EQ(wynik->text().toStdString(), "") << AKiedy << ": " << wynik->objectName().toStdString();
            }
        };
        // Typed key by key, and the field left: no figure worked out stays
        // in view. Then "Paliwo" and the share, which work the deductions out again.
        bezDialogu([&] {
            wpisz(pole, p.klawisze);
            QTest::keyClick(pole, Qt::Key_Tab);
            oczekujPuste("the field left");
            paliwo(*d);
            wpisz(d->EditProcentOdliczenia, u"30"_s);
        });
        EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
        EXPECT_FALSE(pole->hasFocus());
        // The field keeps the keys exactly as typed, neither clamped nor reformatted.
        EXPECT_EQ(pole->text().toStdString(), p.klawisze.toStdString());
        for (const Pole e : kwoty) {
            SCOPED_TRACE(((*d).*e)->objectName().toStdString());
            // Only the fields listed in oznaczone carry the out-of-range frame.
            EXPECT_EQ(((*d).*e)->outOfRange(), p.oznaczone.contains(e));
        }
        // The deductions recomputed by "Paliwo" and the share must still be blank while an amount
        // is out of range.
        oczekujPuste("the share typed");

        zapisz(*d);
        EXPECT_EQ(komunikaty, QStringList{p.komunikat});
        EXPECT_EQ(tytuly, QStringList{TEdycjaForm::TytulBledu});
        // A range message quotes both bounds, each kept whole on its line. The plain amount error
        // quotes none.
        EXPECT_EQ(oczekujLiczbWCalosci(komunikaty.value(0)),
                  p.komunikat == TRachunekHelper::BladKwoty ? QStringList() : granice);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(bills(), przed);
        EXPECT_EQ(pole->text().toStdString(), p.klawisze.toStdString());

        // Back within the range, the amounts are worked out again and no field is framed.
        for (MoneyEdit *e : {(*d).*p.najpierw.first, pole})
            wpisz(e, u"1"_s);
        for (const Pole e : kwoty)
            EXPECT_FALSE(((*d).*e)->outOfRange()) << ((*d).*e)->objectName().toStdString();
        // The gross amount is derived again, proving that computing resumes.
        EXPECT_NE(d->EditWartoscBrutto->text(), QString());
    }

    // A stored bill's gross amount beyond the bound shows as one typed, and
    // the box names its odometer beyond its bound too.
    komunikaty.clear();
    // Quantity 2, gross 5,000,000,000 and VAT 4.60, so the gross unit price 2,500,000,000 is
    // beyond the bound as well.
    TRachunek zapisany = rachunek(skoda, TGlobalnyHelper::Dzis(), u"FV 2"_s, "2", "5000000000", "4.60");
    // One above the odometer's maximum, so the save must name the odometer too.
    zapisany.StanLicznika = TRachunekHelper::MaksStanLicznika + 1;
    ASSERT_TRUE(TRachunekKontroler().Aktualizuj(baza(), &zapisany));
    zapisany = wczytajRachunek(zapisany.Id);
    const auto d = otworz(&zapisany);
    EXPECT_TRUE(d->EditWartoscBrutto->outOfRange());
    // The stored VAT lies within the bound and shows normally, while the figures derived from the
    // gross amount stay blank.
    EXPECT_EQ(d->EditWartoscVat->text(), u"4,60"_s);
    for (const Pole e : zKwoty)
        EXPECT_EQ(((*d).*e)->text(), QString()) << ((*d).*e)->objectName().toStdString();
    zapisz(*d);
    // One box lists the range fault naming all three fields, then the odometer message, then the
    // driver message, in that order.
    EXPECT_EQ(komunikaty, QStringList{zakres.arg(u"Cena netto, Cena brutto, Wartość brutto"_s) + u'\n' +
                                      TRF::KomunikatZakresLicznika + u'\n' + TRF::KomunikatPracownik});
    // Besides the two amount bounds, the message quotes the odometer bound 99 999 999 whole.
    EXPECT_EQ(oczekujLiczbWCalosci(komunikaty.value(0)), granice + QStringList{u"99 999 999"_s});
    EXPECT_TRUE(d->isVisible());
}

} // namespace
