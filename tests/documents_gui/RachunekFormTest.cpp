#include "tests/documents_gui/DokumentyOknaFixture.h"

#include "documents/UKontrahenciForm.h"
#include "documents/URachunekForm.h"
#include "mileage/UPracownicyForm.h"
#include "mileage/USamochodyForm.h"

#include "platform/grid/DataGrid.h"
#include "platform/widgets/MoneyEdit.h"
#include "platform/widgets/WholeNumberEdit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

using TRF = TRachunekForm;

class RachunekForm : public trs::test::DwajPracownicy<trs::test::DokumentyOkna>
{
protected:
    // The dialog on the screen, as the list opens it.
    std::unique_ptr<TRF> otworz(const TRachunek *ARachunek = nullptr)
    {
        auto d = std::make_unique<TRF>(baza(), ARachunek, okno.get());
        d->show();
        return d;
    }
    static void zapisz(TRF &d) { QTest::mouseClick(d.ButtonZapisz, Qt::LeftButton); }
    // Net, VAT and gross amounts as the fields show them.
    static QStringList wartosci(const TRF &d)
    {
        return {d.EditWartoscNetto->text(), d.EditWartoscVat->text(), d.EditWartoscBrutto->text()};
    }
    // "Do odliczenia": VAT and PIT as shown.
    static QStringList odliczenia(const TRF &d) { return {d.EditDoOdliczeniaVat->text(), d.EditDoOdliczeniaPit->text()}; }
    int bills() { return ile(u"SELECT COUNT(*) FROM rachunek"_s); }
    // A click on the box of "Paliwo" (the widget is wider than its box and caption).
    static void paliwo(TRF &d) { QTest::mouseClick(d.CheckBoxPaliwo, Qt::LeftButton, {}, QPoint(6, d.CheckBoxPaliwo->height() / 2)); }
};

TEST_F(RachunekForm, TheRoadsWorkTheAmountsOutAsTheInvoiceFromThePriceTyped)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    struct Przypadek
    {
        bool odBrutto;
        QString ilosc, cena;
        QStringList pokazane; // net, VAT, gross
        QString drugaCena;    // the other unit price as shown
        const char *cenaNetto, *cenaBrutto; // the unit prices stored, four decimals
        const char *vat, *brutto;           // the amounts stored
    };
    const Przypadek przypadki[] = {
        // VAT from the net amount: 343.09 × 0.23 = 78.9107 → 78.91.
        {false, u"79,42"_s, u"4,32"_s, {u"343,09"_s, u"78,91"_s, u"422,00"_s}, u"5,31"_s, "4.32", "5.3136", "78.91", "422"},
        // VAT from the gross amount: 5 × 0.23 / 1.23 = 0.9350 → 0.93.
        {true, u"1"_s, u"5"_s, {u"4,07"_s, u"0,93"_s, u"5,00"_s}, u"4,07"_s, "4.065", "5", "0.93", "5"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.cena.toStdString());
        const auto d = otworz();
        EXPECT_EQ(d->windowTitle(), u"Rachunek"_s);
        EXPECT_EQ(d->size(), QSize(581, 566));
        EXPECT_EQ(d->ComboBoxStawkaVAT->currentText(), u"23%"_s);
        wybierzKlawiszami(d->ComboBoxPojazd, skoda);
        wpisz(d->EditNumerRachunku, u"FV 1/2018"_s);
        wpisz(d->EditIlosc, p.ilosc);
        wpisz(p.odBrutto ? d->EditCenaBrutto : d->EditCenaNetto, p.cena);
        EXPECT_EQ(wartosci(*d), p.pokazane);
        EXPECT_EQ((p.odBrutto ? d->EditCenaNetto : d->EditCenaBrutto)->text(), p.drugaCena);
        EXPECT_EQ(d->ComboBoxLiczNettoBrutto->currentText(), p.odBrutto ? u"Brutto"_s : u"Netto"_s);

        zapisz(*d);
        ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
        const TRachunek r = wczytajRachunek(d->Rachunek().Id);
        EXPECT_EQ(r.WartoscVat, kwota(p.vat));
        EXPECT_EQ(r.WartoscBrutto, kwota(p.brutto));
        EXPECT_EQ(r.CenaNetto, kwota(p.cenaNetto));
        EXPECT_EQ(r.CenaBrutto, kwota(p.cenaBrutto));
        EXPECT_EQ(r.RodzajNettoBrutto, p.odBrutto ? 1 : 0);
        EXPECT_EQ(r.StawkaVatNazwa, u"23%"_s);
        EXPECT_EQ(r.StawkaVatWartosc, kwota("0.23"));
        EXPECT_EQ(r.WalutaKod, u"PLN"_s);
        EXPECT_EQ(r.Utworzyl, u"Admin"_s);
        EXPECT_EQ(r.Modyfikowal, u"Admin"_s);
    }
}

TEST_F(RachunekForm, ARateChangeKeepsTheGrossOfAGrossPricedBillAndKeysThatChangeNoPriceSwitchNothing)
{
    const auto d = otworz();
    wpisz(d->EditIlosc, u"1"_s);
    wpisz(d->EditCenaBrutto, u"100"_s);
    EXPECT_EQ(wartosci(*d), (QStringList{u"81,30"_s, u"18,70"_s, u"100,00"_s}));

    // Arrows and keys in the net price, or in the read-only "PIT", change no price.
    for (const Qt::Key k : {Qt::Key_Left, Qt::Key_End, Qt::Key_Home})
        QTest::keyClick(d->EditCenaNetto, k);
    QTest::keyClick(d->EditDoOdliczeniaPit, Qt::Key_5);
    EXPECT_EQ(d->ComboBoxLiczNettoBrutto->currentIndex(), TRF::OdBrutto);

    // 8 %: the gross amount stays, VAT 100 × 0.08 / 1.08 = 7.4074 → 7.41.
    wybierzKlawiszami(d->ComboBoxStawkaVAT, stawka(u"8%"_s));
    EXPECT_EQ(wartosci(*d), (QStringList{u"92,59"_s, u"7,41"_s, u"100,00"_s}));
    EXPECT_EQ(d->EditCenaNetto->text(), u"92,59"_s);
    EXPECT_EQ(d->ComboBoxLiczNettoBrutto->currentIndex(), TRF::OdBrutto);

    // The net price typed drives from now on, and so does the next rate.
    wpisz(d->EditCenaNetto, u"100"_s);
    EXPECT_EQ(d->ComboBoxLiczNettoBrutto->currentIndex(), TRF::OdNetto);
    EXPECT_EQ(wartosci(*d), (QStringList{u"100,00"_s, u"8,00"_s, u"108,00"_s}));
    wybierzKlawiszami(d->ComboBoxStawkaVAT, stawka(u"23%"_s));
    EXPECT_EQ(wartosci(*d), (QStringList{u"100,00"_s, u"23,00"_s, u"123,00"_s}));
}

TEST_F(RachunekForm, PaliwoTickedAfterTheVehicleLoadsTheVehiclesShareForFuel)
{
    const int skoda = pojazdZOdliczeniem(u"KR 1"_s, "1", "0.5", kowalski);
    const auto d = otworz();
    wpisz(d->EditIlosc, u"2"_s);
    wpisz(d->EditCenaNetto, u"10"_s);
    EXPECT_EQ(wartosci(*d), (QStringList{u"20,00"_s, u"4,60"_s, u"24,60"_s}));

    wybierzKlawiszami(d->ComboBoxPojazd, skoda);
    EXPECT_EQ(d->EditProcentOdliczenia->value(), 50);
    EXPECT_EQ(odliczenia(*d), (QStringList{u"2,30"_s, u"22,30"_s}));
    paliwo(*d);
    EXPECT_EQ(d->EditProcentOdliczenia->value(), 100);
    EXPECT_EQ(odliczenia(*d), (QStringList{u"4,60"_s, u"20,00"_s})); // all VAT deducted: the cost is the net
    paliwo(*d);
    EXPECT_EQ(d->EditProcentOdliczenia->value(), 50);
    paliwo(*d);

    // Above 100 % is refused; nothing is stored.
    wpisz(d->EditNumerRachunku, u"FV 7"_s);
    wpisz(d->EditProcentOdliczenia, u"150"_s);
    EXPECT_EQ(odliczenia(*d), (QStringList{QString(), QString()}));
    zapisz(*d);
    EXPECT_EQ(komunikaty, QStringList{TRachunekHelper::BladProcentuOdliczenia});
    EXPECT_EQ(tytuly, QStringList{TEdycjaForm::TytulBledu});
    EXPECT_EQ(bills(), 0);

    komunikaty.clear();
    wpisz(d->EditProcentOdliczenia, u"100"_s);
    zapisz(*d);
    ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
    const TRachunek r = wczytajRachunek(d->Rachunek().Id);
    EXPECT_EQ(r.Rodzaj, 1);
    EXPECT_EQ(r.ProcentOdliczenia, kwota("1"));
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
    TRachunek r = rachunek(skoda, QDate(2019, 5, 14), u"FV 12/05"_s, "1.2345", "6.17", "0.41", orlen);
    r.PracownikId = kowalski;
    r.CenaBrutto = kwota("5");
    r.CenaNetto = kwota("4.6729");
    r.StawkaVatId = siedem.Id;
    r.StawkaVatNazwa = siedem.Nazwa;
    r.StawkaVatWartosc = siedem.Wartosc;
    r.RodzajNettoBrutto = 1;
    r.Rodzaj = 1;
    r.ProcentOdliczenia = kwota("0.3333");
    r.StanLicznika = 123456;
    r.OpisRachunku = u"Tankowanie"_s;
    r.JednostkaMiary = u"l"_s;
    r.WalutaKurs = kwota("4.2512");
    ASSERT_TRUE(TRachunekKontroler().Aktualizuj(baza(), &r));
    // The rate went before bills' rates were linked.
    sql(u"DELETE FROM powiazanie_stawkavat WHERE pow_tabela = 'RACHUNEK' AND pow_id = %1"_s.arg(r.Id));
    ASSERT_TRUE(TStawkaVatKontroler().Usun(baza(), siedem.Id));
    sql(u"UPDATE okres SET okres_aktywny = 0 WHERE okres_id = %1"_s.arg(r.OkresId));
    const TRachunek przed = wczytajRachunek(r.Id);

    const auto d = otworz(&przed);
    EXPECT_EQ(d->ComboBoxStawkaVAT->currentText(), u"7%"_s);
    EXPECT_EQ(d->ComboBoxOkres->currentData().toInt(), r.OkresId);
    EXPECT_EQ(d->ComboBoxFirma->currentData().toInt(), orlen);
    EXPECT_EQ(d->ComboBoxPracownik->currentData().toInt(), kowalski);
    EXPECT_EQ(d->ComboBoxLiczNettoBrutto->currentIndex(), TRF::OdBrutto);
    EXPECT_TRUE(d->CheckBoxPaliwo->isChecked());
    EXPECT_EQ(d->EditIlosc->text(), u"1,23"_s);
    EXPECT_EQ(d->EditCenaNetto->text(), u"4,67"_s);
    EXPECT_EQ(wartosci(*d), (QStringList{u"5,76"_s, u"0,41"_s, u"6,17"_s}));
    EXPECT_EQ(d->EditProcentOdliczenia->value(), 33);
    EXPECT_EQ(odliczenia(*d), (QStringList{u"0,14"_s, u"6,03"_s})); // 0.41 × 0.3333 = 0.1367
    EXPECT_EQ(d->EditStanLicznika->value(), 123456);

    // Unchanged, also after "Paliwo" cleared and ticked again and a key in a price.
    paliwo(*d);
    paliwo(*d);
    QTest::keyClick(d->EditCenaNetto, Qt::Key_Left);
    const QDateTime chwila = QDateTime::currentDateTime().addMSecs(-1);
    zapisz(*d);
    ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
    TRachunek po = wczytajRachunek(r.Id);
    EXPECT_GE(po.DataModyfikacji, chwila);
    EXPECT_EQ(po.Modyfikowal, u"Admin"_s);
    po.DataModyfikacji = przed.DataModyfikacji;
    po.WczytanaDataModyfikacji = przed.WczytanaDataModyfikacji;
    po.Modyfikowal = przed.Modyfikowal;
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
    EXPECT_EQ(wartosci(*d2), (QStringList{u"9,35"_s, u"0,65"_s, u"10,00"_s})); // 10 × 0.07 / 1.07 = 0.6542
}

TEST_F(RachunekForm, ASaveWithoutAPeriodOrAVatRateSaysSoAndStoresNothing)
{
    const int skoda = pojazd(u"KR 1"_s, 0, kowalski);
    sql(u"UPDATE okres SET okres_aktywny = 0 WHERE okres_firma_id = %1"_s.arg(firma));
    sql(u"DELETE FROM stawkavat WHERE vat_nazwa = '23%'"_s);
    const auto d = otworz();
    EXPECT_EQ(d->ComboBoxOkres->currentIndex(), -1);
    EXPECT_EQ(d->ComboBoxStawkaVAT->currentIndex(), -1);
    wybierzKlawiszami(d->ComboBoxPojazd, skoda);
    wpisz(d->EditNumerRachunku, u"FV 1"_s);
    wpisz(d->EditIlosc, u"1"_s);
    wpisz(d->EditCenaNetto, u"10"_s);
    EXPECT_EQ(wartosci(*d), (QStringList{u"10,00"_s, QString(), u"10,00"_s})); // no rate: no VAT
    zapisz(*d);
    EXPECT_EQ(komunikaty, QStringList{TRF::KomunikatBrakOkresu + u'\n' + TRF::KomunikatBrakStawki});
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(bills(), 0);
}

TEST_F(RachunekForm, ThePickersFillTheirBoxesAndTheVehicleProposesDriverOdometerAndShare)
{
    const int skoda = pojazdZOdliczeniem(u"KR 1"_s, "0.5", "0.5", kowalski);
    const int fiat = pojazdZOdliczeniem(u"KR 2"_s, "0.2", "0.75", nowak);
    wpis(fiat, nowak, TGlobalnyHelper::Dzis(), 12500, 12620);
    const int orlen = kontrahent(u"Orlen S.A."_s);
    kontrahent(u"Shell Polska"_s);
    kontrahent(u"Obcy kontrahent"_s, innaFirma());
    const auto d = otworz();
    EXPECT_EQ(d->ComboBoxFirma->count(), 3); // "Nie wybrano" and the firm's two
    EXPECT_EQ(d->ComboBoxFirma->currentText(), u"Nie wybrano"_s);
    auto wybierz = [](TListaForm *APicker, int AKlucz) {
        ASSERT_TRUE(APicker->Grid->locate(AKlucz));
        QTest::mouseClick(APicker->ButtonUzyj, Qt::LeftButton);
    };

    QString tytul;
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
    odpowiedz = false;
    zapisz(*d);
    EXPECT_EQ(komunikaty.last(), TRF::KomunikatPojazd + u'\n' + TRF::KomunikatPracownik + u'\n' + TRF::KomunikatZero);
    EXPECT_EQ(bills(), 0);

    komunikaty.clear();
    wybierzKlawiszami(d->ComboBoxPojazd, skoda);
    wpisz(d->EditIlosc, u"1"_s);
    wpisz(d->EditCenaBrutto, u"12,30"_s);
    zapisz(*d);
    ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
    const TRachunek r = wczytajRachunek(d->Rachunek().Id);
    EXPECT_EQ(std::tie(r.KontrahentId, r.PojazdId, r.PracownikId), std::tie(orlen, skoda, kowalski));
    EXPECT_EQ(r.ProcentOdliczenia, kwota("0.5"));
    EXPECT_EQ(r.WartoscVat, kwota("2.30"));
}

} // namespace
