/*
 * Drives the trips list window through its widgets as a user would, and checks which trips each
 * reading lists, the dates the period templates fill in, how tags are put on rows, the column
 * totals under the quick filter, new trips started from the list, column layouts kept per user,
 * the sort order across readings, and the held-back search after date changes. The fixture adds
 * two vehicles to its base's employees. Its helpers open the list from the main window's action,
 * read keys either as a set or in the grid's shown order, click column titles and wait for a
 * held-back search to run. Tests that need fixed dates set the helper clock before adding trips,
 * and the others add trips on `TGlobalnyHelper::Dzis()`.
 */
#include "tests/mileage_gui/KilometrowkaOknaFixture.h"

#include "core/UAppHelper.h"
#include "core/UOkresKontroler.h"
#include "mileage/UKilometrowkaForm.h"
#include "mileage/UKilometrowkiForm.h"
#include "mileage/UZnacznikiForm.h"

#include "platform/db/Query.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridModel.h"
#include "platform/widgets/ImageComboBox.h"
#include "platform/widgets/WholeNumberEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

using trs::test::insertRow;
using trs::test::scalar;

// Gives every test two vehicles of the fixture's own firm, `skoda` built with `kowalski` and
// `fiat` with `nowak`, on top of the employees that the base provides.
class KilometrowkiForm : public trs::test::DwajPracownicy<trs::test::KilometrowkaOkna>
{
protected:
    void SetUp() override
    {
        // The base must build the database first. After a fatal failure there, `pojazd` would run
        // against an incomplete setup, so the method returns.
        DwajPracownicy::SetUp();
        if (HasFatalFailure())
            return;
        skoda = pojazd(u"KR 1001"_s, 0, kowalski);
        fiat = pojazd(u"KR 2002"_s, 0, nowak, 650, 0, u"Fiat"_s);
    }

    // A new list window from the main window's action.
    TKilometrowkiForm *otworz() { return otworzListe<TKilometrowkiForm>(u"ActionPokazKilometrowka"_s); }
    // Tests compare this with keys listed in the order the trips were created, not in the grid's
    // row order. `wKolejnosci` gives the shown order.
    static QList<int> klucze(TKilometrowkiForm *l) { return kluczeListy(l->Grid, u"km_id"_s); }
    static QString suma(TKilometrowkiForm *l, const QString &pole)
    {
        // Compared as text, so the grid's own formatting is checked as well: a space groups
        // thousands ("1 099") and a comma marks decimals ("113,34"). `trimmed` drops any padding
        // around the footer text.
        return l->Grid->gridModel()->totalText(l->Grid->gridModel()->columnOfField(pole)).trimmed();
    }
    // Returns the action in the first tag sub-menu whose tag number is `nr`, or null. Callers
    // trigger the result directly, so a missing number ends the test with a crash rather than a
    // failed expectation.
    static QAction *pozycjaZnacznika(TKilometrowkiForm *l, int nr)
    {
        for (QAction *a : l->Znaczniki1->actions())
            if (TZnacznikiForm::NrZnacznika(a) == nr)
                return a;
        return nullptr;
    }
    // Reads the tag stored in the database, not the grid's copy, so it shows what was really
    // saved.
    int znacznik(int id) { return wczytaj(id).Znacznik; }
    // Today's trips of Nowak, Adamczyk, Kowalski and Zieliński, keys in that
    // order, which is the list's own (by the odometer, descending) and not
    // the surnames'.
    struct CzteryWpisy
    {
        int n, a, k, z;
    };
    CzteryWpisy czteryWpisy()
    {
        const QDate dzis = TGlobalnyHelper::Dzis();
        const int adamczyk = pracownik(u"Ewa"_s, u"Adamczyk"_s), zielinski = pracownik(u"Piotr"_s, u"Zieliński"_s);
        // Stop readings 600, 400, 200 and 20 make the list's order n, a, k, z. Ascending by
        // surname the order would be a (Adamczyk), k (Kowalski), n (Nowak), z (Zieliński), so the
        // two orders tell apart which one the grid uses.
        return {wpis(fiat, nowak, dzis, 500, 600).Id, wpis(skoda, adamczyk, dzis, 300, 400).Id,
                wpis(skoda, kowalski, dzis, 100, 200).Id, wpis(fiat, zielinski, dzis, 10, 20).Id};
    }
    // Switching to date mode enables the date group but reads nothing by itself, as the first test
    // shows.
    static void trybDat(TKilometrowkiForm *l) { QTest::mouseClick(l->RadioButtonDataWyjazdu, Qt::LeftButton); }
    // The keys of the rows as the grid shows them, top to bottom.
    static QList<int> wKolejnosci(TKilometrowkiForm *l)
    {
        QList<int> k;
        // Walks the model the grid shows, so rows dropped by the quick filter are not listed.
        for (int r = 0; r < l->Grid->model()->rowCount(); ++r)
            k << l->Grid->gridModel()->value(r, u"km_id"_s).toInt();
        return k;
    }
    // A click on the title of the column showing `pole`, as the user sorts.
    static void kliknijTytul(TKilometrowkiForm *l, const QString &pole)
    {
        GridHeader *h = l->Grid->gridHeader();
        const int kolumna = l->Grid->gridModel()->columnOfField(pole);
        ASSERT_GE(kolumna, 0) << pole.toStdString();
        // Brings the column into the viewport first. Otherwise its section position could lie
        // off-screen and the click would miss.
        l->Grid->scrollTo(l->Grid->model()->index(0, kolumna));
        // The point is at the middle of the section's width and half a line above the filter row's
        // top edge, which puts it on the title text and not in the filter cell.
        const QPoint w(h->sectionViewportPosition(kolumna) + h->sectionSize(kolumna) / 2,
                       h->filterRowTop() - h->lineHeight() / 2); // the title line, above the filter row
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, w);
    }
    // Waits until a change of the dates that waits for the user's pause has read the list.
    static bool poPrzerwie(TKilometrowkiForm *l)
    {
        // Polls for up to 30 seconds. A timeout returns false, so callers wrap the call in
        // `ASSERT_TRUE` and stop the test instead of checking a stale list.
        return QTest::qWaitFor([l] { return !l->PanelDatyOkresu->SzukanieCzeka(); }, 30000);
    }

    // Vehicle keys, set in `SetUp`; zero before then.
    int skoda = 0, fiat = 0;
};

TEST_F(KilometrowkiForm, OpensOnTodaysPeriodWithTheLastMonthsDatesAndShowsOnlyTheFirmsTrips)
{
    const int rok = QDate::currentDate().year();
    // With today fixed at March 31, the opening period is March and "Ostatni miesiąc" runs back 31
    // days. That is February 28, or February 29 in a leap year.
    TGlobalnyHelper::UstawZegar([rok] { return QDate(rok, 3, 31); });
    const int marzec1 = wpis(skoda, kowalski, QDate(rok, 3, 31), 100, 200).Id;
    const int marzec2 = wpis(fiat, nowak, QDate(rok, 3, 1), 10, 20).Id;
    const QDate odMiesiaca = QDate(rok, 3, 31).addDays(-31);
    // `luty` lies inside the date range but outside the March period, so it appears only once the
    // date mode is searched.
    const int luty = wpis(skoda, kowalski, odMiesiaca, 50, 100).Id;
    // One day before the range's start, so it is outside both the period and the range at every
    // step.
    wpis(skoda, kowalski, odMiesiaca.addDays(-1), 40, 50);
    // Another firm's vehicle, driver and trips are never offered.
    const int inna = insertRow(c(), u"firma"_s, {{u"firma_nazwa"_s, u"Inna"_s}, {u"firma_skrot"_s, u"Inna"_s}});
    // The other firm gets its own periods, so its trip on March 15 falls in a period of its own.
    // Its absence from the list then comes from the firm filter alone.
    TOkresKontroler().GenerujOkresyDlaFirmy(baza(), inna);
    const int obcy = pojazd(u"WA 1"_s, 0, 0, 1598, inna);
    wpis(obcy, pracownik(u"Obcy"_s, u"Kierowca"_s, inna), QDate(rok, 3, 15), 1, 2, u"0.8358"_s, 0, inna);

    TKilometrowkiForm *l = otworz();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->windowTitle(), u"Kilometrówki"_s);
    EXPECT_TRUE(l->parentWidget()->isMaximized());
    EXPECT_TRUE(l->RadioButtonOkresWyjazdu->isChecked());
    EXPECT_TRUE(l->GroupBoxOkresWyjazdu->isEnabled());
    EXPECT_FALSE(l->GroupBoxDataWyjazdu->isEnabled());
    EXPECT_EQ(l->ComboBoxOkres->currentData().toInt(), okres(rok, 3));
    EXPECT_EQ(l->ComboBoxSzablonDaty->currentText(), u"Ostatni miesiąc"_s);
    EXPECT_EQ(l->DateTimePickerStart->date(), odMiesiaca);
    EXPECT_EQ(l->DateTimePickerStop->date(), QDate(rok, 3, 31));
    EXPECT_EQ(klucze(l), (QList<int>{marzec1, marzec2}));
    // Three entries while the firm has two vehicles; `obcy` must not be among them.
    EXPECT_EQ(l->ComboBoxPojazd->count(), 3);
    EXPECT_EQ(l->ComboBoxPojazd->findData(obcy), -1);
    EXPECT_EQ(l->ComboBoxPracownik->count(), 3);
    EXPECT_EQ(l->ComboBoxFiltruj->count(), 5);
    EXPECT_EQ(l->ComboBoxFiltruj->currentText(), u"Nazwisko"_s);

    // The date mode: the switch alone reads nothing, "Wyszukaj" the range with both ends.
    trybDat(l);
    EXPECT_TRUE(l->GroupBoxDataWyjazdu->isEnabled());
    EXPECT_FALSE(l->GroupBoxOkresWyjazdu->isEnabled());
    // The switch kept the previous reading: still only the March period's two trips.
    EXPECT_EQ(klucze(l), (QList<int>{marzec1, marzec2}));
    QTest::mouseClick(l->ButtonWyszukaj, Qt::LeftButton);
    // The range from `odMiesiaca` to March 31 adds `luty`, which shows both ends of the range are
    // included. The trip a day earlier stays out.
    EXPECT_EQ(klucze(l), (QList<int>{marzec1, marzec2, luty}));

    // The vehicle narrows the next reading only.
    wybierzKlawiszami(l->ComboBoxPojazd, fiat);
    // Picking the vehicle does not re-read the list; the three trips remain until "Wyszukaj".
    EXPECT_EQ(klucze(l).size(), 3);
    QTest::mouseClick(l->ButtonWyszukaj, Qt::LeftButton);
    EXPECT_EQ(klucze(l), QList<int>{marzec2});
}

TEST_F(KilometrowkiForm, DateTemplatesFollowTodayInJanuaryAndAtTheEndsOfMonths)
{
    struct Przypadek
    {
        QDate dzis;
        const char *szablon;
        QDate od, do_;
    };
    // Cases cross year ends and short months. Example: on 2019-01-03 "Ostatni tydzień" spans the
    // eight days from 2018-12-27 to 2019-01-03. On 2020-03-31 "Poprzedni miesiąc" ends on the leap
    // day 2020-02-29.
    const Przypadek przypadki[] = {
        {QDate(2019, 1, 15), "Poprzedni miesiąc", QDate(2018, 12, 1), QDate(2018, 12, 31)},
        {QDate(2019, 1, 1), "Wczoraj", QDate(2018, 12, 31), QDate(2018, 12, 31)},
        {QDate(2019, 1, 3), "Ostatni tydzień", QDate(2018, 12, 27), QDate(2019, 1, 3)},
        {QDate(2019, 1, 15), "Poprzedni rok", QDate(2018, 1, 1), QDate(2018, 12, 31)},
        {QDate(2019, 1, 15), "Ten rok", QDate(2019, 1, 1), QDate(2019, 12, 31)},
        {QDate(2019, 3, 31), "Ostatni miesiąc", QDate(2019, 2, 28), QDate(2019, 3, 31)},
        {QDate(2019, 3, 31), "Poprzedni miesiąc", QDate(2019, 2, 1), QDate(2019, 2, 28)},
        {QDate(2020, 3, 31), "Poprzedni miesiąc", QDate(2020, 2, 1), QDate(2020, 2, 29)},
        {QDate(2019, 4, 30), "Ten miesiąc", QDate(2019, 4, 1), QDate(2019, 4, 30)},
        {QDate(2019, 12, 31), "Dzisiaj", QDate(2019, 12, 31), QDate(2019, 12, 31)},
    };
    // A trip on each border day: the range lists those within it, both ends included.
    QMap<QDate, int> wpisy;
    // Puts a trip on each range end and on the day just outside it. The map keeps one trip per
    // date where cases share a border, so the expected keys can be read back from it by date.
    for (const Przypadek &p : przypadki)
        for (const QDate &d : {p.od, p.do_, p.od.addDays(-1), p.do_.addDays(1)})
            if (!wpisy.contains(d))
                wpisy[d] = wpis(skoda, kowalski, d, 1, 2).Id;

    TKilometrowkiForm *l = otworz();
    ASSERT_NE(l, nullptr);
    trybDat(l);
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.dzis.toString(Qt::ISODate).toStdString() + ' ' + p.szablon);
        // The clock must change before the template is chosen, since the template computes its
        // dates from `Dzis()` at the moment it is picked.
        TGlobalnyHelper::UstawZegar([d = p.dzis] { return d; });
        // Chosen as the user does: the template that is not chosen yet, by the keys.
        const int i = l->ComboBoxSzablonDaty->findText(QString::fromUtf8(p.szablon));
        ASSERT_GE(i, 0);
        // If the template is already current, picking it again would not be a change. The keys
        // first move one item away, up or down depending on whether there is an item above.
        if (l->ComboBoxSzablonDaty->currentIndex() == i)
            QTest::keyClick(l->ComboBoxSzablonDaty, i > 0 ? Qt::Key_Up : Qt::Key_Down);
        wybierzPozycjeKlawiszami(l->ComboBoxSzablonDaty, i);
        // Choosing a template starts the held-back search, so the list is checked only after it
        // has run.
        ASSERT_TRUE(poPrzerwie(l));
        EXPECT_EQ(l->DateTimePickerStart->date(), p.od);
        EXPECT_EQ(l->DateTimePickerStop->date(), p.do_);
        QList<int> oczekiwane;
        for (auto it = wpisy.cbegin(); it != wpisy.cend(); ++it)
            if (it.key() >= p.od && it.key() <= p.do_)
                oczekiwane << it.value();
        // The map yields keys by date. Sorting them matches the creation order that `klucze` is
        // compared in.
        std::sort(oczekiwane.begin(), oczekiwane.end());
        EXPECT_EQ(klucze(l), oczekiwane);
    }
}

TEST_F(KilometrowkiForm, TagsGoOnTheSelectedRowsOrTheCurrentOneAndBrakRemovesThem)
{
    const QDate dzis = TGlobalnyHelper::Dzis();
    const int a = wpis(skoda, kowalski, dzis, 300, 400).Id;
    const int b = wpis(skoda, kowalski, dzis, 200, 300).Id;
    const int c = wpis(skoda, kowalski, dzis, 100, 200).Id;
    const QDateTime stempel = wczytaj(a).DataModyfikacji;
    TKilometrowkiForm *l = otworz();
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->Grid->model()->rowCount(), 3);
    // The sub-menu: "Brak" and the twenty tags of the first category.
    ASSERT_EQ(l->Znaczniki1->actions().size(), 21);
    EXPECT_EQ(l->Znaczniki1->actions().front()->text(), u"Brak"_s);

    // Rows a and c selected (the list is ordered by the stop reading, descending).
    l->Grid->setCurrentRow(0);
    l->Grid->selectionModel()->select(l->Grid->model()->index(2, 1),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    pozycjaZnacznika(l, 3)->trigger();
    EXPECT_EQ(znacznik(a), 3);
    EXPECT_EQ(znacznik(b), 0);
    EXPECT_EQ(znacznik(c), 3);
    EXPECT_EQ(wczytaj(a).DataModyfikacji, stempel); // only the tag changes
    // The grid's cell shows the new tag without a new reading.
    EXPECT_EQ(l->Grid->gridModel()->value(l->Grid->gridModel()->findRow(u"km_id"_s, a), u"km_znacznik"_s).toInt(), 3);

    // No selection: the current row only.
    l->Grid->setCurrentRow(1);
    // With nothing selected, the tag goes on the current row, b.
    l->Grid->clearSelection();
    ASSERT_TRUE(l->Grid->selectedKeys().isEmpty());
    pozycjaZnacznika(l, 5)->trigger();
    EXPECT_EQ(znacznik(b), 5);
    EXPECT_EQ(znacznik(a), 3);

    // The tag chooser lists the trips of one tag number at the next reading.
    ASSERT_EQ(l->ComboBoxZnaczniki->count(), 21);
    // Chosen by data, meaning the tag number. `value` confirms that the chooser reports 3.
    l->ComboBoxZnaczniki->setCurrentIndex(l->ComboBoxZnaczniki->findData(3));
    ASSERT_EQ(l->ComboBoxZnaczniki->value(l->ComboBoxZnaczniki->currentIndex()), 3);
    QTest::mouseClick(l->ButtonWyszukaj, Qt::LeftButton);
    EXPECT_EQ(klucze(l), (QList<int>{a, c}));

    // "Brak" on both rows shown.
    l->Grid->setCurrentRow(0);
    l->Grid->selectionModel()->select(l->Grid->model()->index(1, 1),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    pozycjaZnacznika(l, 0)->trigger();
    EXPECT_EQ(znacznik(a), 0);
    EXPECT_EQ(znacznik(c), 0);
    EXPECT_EQ(znacznik(b), 5);
}

// The chooser holds the tags of the first category by number; where some
// numbers are missing a tag's place in it is not its number, and the list
// looks for the number of the tag chosen.
TEST_F(KilometrowkiForm, TheTagChooserFindsTheTripsOfTheChosenTagsNumber)
{
    // Removing tags 1 and 2 shifts the chooser. After "Brak" at place 0, tag 3 sits at place 1 and
    // tag 5 at place 3. The renames let `findText` locate them.
    sql(u"DELETE FROM znacznik WHERE znacz_kategoria = 1 AND znacz_nr_znacznika IN (1, 2)"_s);
    sql(u"UPDATE znacznik SET znacz_opis_znacznika = 'Serwis' WHERE znacz_kategoria = 1 AND znacz_nr_znacznika = 3"_s);
    sql(u"UPDATE znacznik SET znacz_opis_znacznika = 'Delegacja' WHERE znacz_kategoria = 1"
        u" AND znacz_nr_znacznika = 5"_s);
    const QDate dzis = TGlobalnyHelper::Dzis();
    const QString trasa = u"Kraków - Tarnów"_s;
    // The trailing arguments set the route and the tag number, 3 or 5, on these trips.
    const int serwis = wpis(skoda, kowalski, dzis, 100, 200, u"0.8358"_s, 0, 0, trasa, 3).Id;
    const int delegacja = wpis(skoda, kowalski, dzis, 200, 300, u"0.8358"_s, 0, 0, trasa, 5).Id;
    const int bez = wpis(skoda, kowalski, dzis, 300, 400).Id;
    TKilometrowkiForm *l = otworz();
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(klucze(l), (QList<int>{serwis, delegacja, bez}));

    struct Wybor
    {
        QString opis;
        int miejsce;
        QList<int> wpisy;
    };
    // "Delegacja" sits at place 3 but is tag 5. A list that searched by place would find `serwis`
    // (tag 3) instead. "Serwis" sits at place 1, where a search by place would find no trip at
    // all.
    for (const Wybor &w : {Wybor{u"Delegacja"_s, 3, {delegacja}}, Wybor{u"Serwis"_s, 1, {serwis}}}) {
        SCOPED_TRACE(w.opis.toStdString());
        ASSERT_EQ(l->ComboBoxZnaczniki->findText(w.opis), w.miejsce);
        wybierzPozycjeKlawiszami(l->ComboBoxZnaczniki, w.miejsce);
        QTest::mouseClick(l->ButtonWyszukaj, Qt::LeftButton);
        EXPECT_EQ(klucze(l), w.wpisy);
    }
}

TEST_F(KilometrowkiForm, TheTotalsAreThoseOfTheRowsTheQuickFilterLeaves)
{
    const QDate dzis = TGlobalnyHelper::Dzis();
    // 100 + 25 + 20 gives 145 km. The values 83,58 + 13,04 + 16,72 give 113,34, with 25 × 0.5214 =
    // 13.035 rounded to 13,04.
    wpis(skoda, kowalski, dzis, 1000, 1100);              // 100 km, 83,58
    wpis(skoda, kowalski, dzis, 1100, 1125, u"0.5214"_s); // 25 km, 13,04
    wpis(fiat, nowak, dzis, 10, 30);                      // 20 km, 16,72
    TKilometrowkiForm *l = otworz();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(suma(l, u"km_trasa_kilometry"_s), u"145"_s);
    EXPECT_EQ(suma(l, u"km_trasa_wartosc"_s), u"113,34"_s);

    // Upper-case "KOW" still matches Kowalski under the default "Nazwisko" column. This leaves 100
    // + 25 = 125 km and 83,58 + 13,04 = 96,62.
    wpisz(l->EditFiltruj, u"KOW"_s);
    EXPECT_EQ(l->Grid->model()->rowCount(), 2);
    EXPECT_EQ(suma(l, u"km_trasa_kilometry"_s), u"125"_s);
    EXPECT_EQ(suma(l, u"km_trasa_wartosc"_s), u"96,62"_s);

    // A new reading comes already filtered, with its totals.
    QTest::mouseClick(l->ButtonWyszukaj, Qt::LeftButton);
    EXPECT_EQ(l->Grid->model()->rowCount(), 2);
    EXPECT_EQ(suma(l, u"km_trasa_wartosc"_s), u"96,62"_s);

    // "Wyczyść" drops the quick filter, so all three rows and the full totals return.
    QTest::mouseClick(l->ButtonWyczysc, Qt::LeftButton);
    EXPECT_EQ(l->Grid->model()->rowCount(), 3);
    EXPECT_EQ(suma(l, u"km_trasa_kilometry"_s), u"145"_s);
}

TEST_F(KilometrowkiForm, ANewTripTakesTheChosenVehicleAndDriverOnlyWhenAssigned)
{
    const QDate dzis = TGlobalnyHelper::Dzis();
    // The last stop reading of `skoda` before today; a new trip on it starts from here.
    wpis(skoda, kowalski, dzis.addMonths(-1), 40000, 40210);
    TKilometrowkiForm *l = otworz();
    ASSERT_NE(l, nullptr);
    wybierzKlawiszami(l->ComboBoxPojazd, skoda);
    wybierzKlawiszami(l->ComboBoxPracownik, nowak);

    int nowy = 0;
    // The handler is registered before the click because "Dodaj" opens the dialog. The handler
    // runs inside it and saves the trip.
    gdyDialog<TKilometrowkaForm>([&](TKilometrowkaForm *d) {
        EXPECT_EQ(d->ComboBoxPojazd->currentData().toInt(), skoda);
        EXPECT_EQ(d->ComboBoxPracownik->currentData().toInt(), nowak);
        // The start reading is taken from the vehicle's last trip. Entering 35 km makes the stop
        // reading 40210 + 35 = 40245.
        EXPECT_EQ(d->EditTrasaLicznikStart->value(), 40210);
        wpisz(d->EditTrasaKilometry, u"35"_s);
        wpisz(d->ComboBoxTrasaSkad->lineEdit(), u"Kraków - Wieliczka"_s);
        QTest::mouseClick(d->ButtonZapisz, Qt::LeftButton);
        nowy = d->Kilometrowka().Id;
    });
    QTest::mouseClick(l->ButtonDodaj, Qt::LeftButton);
    // On failure, the fixture's captured messages are printed to show why the save was refused.
    ASSERT_GT(nowy, 0) << komunikaty.join(u'|').toStdString();
    EXPECT_EQ(l->BiezacyKlucz(), nowy); // the list shows it and stands on it
    EXPECT_EQ(wczytaj(nowy).TrasaLicznikStop, Money::fromInt(40245));

    // With vehicle assignment off, the dialog opens with no vehicle and no start reading, but it
    // still takes the chosen employee.
    l->CheckBoxPrzypisujPojazd->setChecked(false);
    gdyDialog<TKilometrowkaForm>([&](TKilometrowkaForm *d) {
        EXPECT_EQ(d->ComboBoxPojazd->currentIndex(), 0);
        EXPECT_EQ(d->EditTrasaLicznikStart->value(), 0);
        EXPECT_EQ(d->ComboBoxPracownik->currentData().toInt(), nowak);
    });
    QTest::mouseClick(l->ButtonDodaj, Qt::LeftButton);
}

// On a screen 1600 pixels wide a trip with the longest route and purpose
// leaves the kilometres and the value in view with their totals whole; once
// the trip is gone its columns narrow again.
TEST_F(KilometrowkiForm, LongTextsLeaveTheAmountsAndTheirTotalsInView)
{
    okno->resize(1600, 900);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    QString dlugi;
    // Each numbered segment adds about twenty characters. The loop stops at 290 or more, and
    // `truncate` then caps the text at 300.
    for (int i = 1; dlugi.size() < 290; ++i)
        dlugi += u"Wieliczka Wschód %1 - "_s.arg(i);
    dlugi.truncate(300);
    const QDate dzis = TGlobalnyHelper::Dzis();
    wpis(skoda, kowalski, dzis, 1000, 1100);
    // 99999999 − 99999000 = 999 km, the widest reading. Added to the other trip's 100 km it makes
    // the total 1 099 that is checked below.
    const int id = wpis(skoda, kowalski, dzis, 99999000, 99999999, u"0.8358"_s, 0, 0, dlugi).Id;
    // The purpose column is filled through SQL with the same text, so both long columns compete
    // for width.
    sql(u"UPDATE kilometrowka SET km_cel_wyjazdu_opis = '%1' WHERE km_id = %2"_s.arg(dlugi).arg(id));
    TKilometrowkiForm *l = otworz();
    ASSERT_NE(l, nullptr);
    l->parentWidget()->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return l->parentWidget()->isMaximized(); }));
    QCoreApplication::processEvents();
    const GridModel *m = l->Grid->gridModel();
    const GridHeader *h = l->Grid->gridHeader();
    // The header margin applies on both sides of a section's text, hence the factor of two.
    const int margines = 2 * l->Grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (const QString &pole : {u"km_trasa_kilometry"_s, u"km_trasa_wartosc"_s}) {
        SCOPED_TRACE(pole.toStdString());
        const int k = m->columnOfField(pole);
        // The section's right edge must not pass the viewport, or the column would be scrolled out
        // of view.
        EXPECT_LE(h->sectionPosition(k) + h->sectionSize(k), l->Grid->viewport()->width());
        // Wide enough for the total's text plus both margins, so the total is never cut.
        EXPECT_GE(h->sectionSize(k), QFontMetrics(h->font()).horizontalAdvance(m->totalText(k).trimmed()) + margines);
    }
    EXPECT_EQ(suma(l, u"km_trasa_kilometry"_s), u"1 099"_s);

    const int trasa = m->columnOfField(u"km_trasa_skad"_s);
    // The route column's width while the long route is listed; the re-read must narrow it.
    const int szeroka = l->Grid->columnWidth(trasa);
    sql(u"DELETE FROM kilometrowka WHERE km_id = %1"_s.arg(id));
    QTest::mouseClick(l->ButtonWyszukaj, Qt::LeftButton);
    EXPECT_LT(l->Grid->columnWidth(trasa), szeroka);
}

TEST_F(KilometrowkiForm, TheColumnsAreKeptPerUserUntilReset)
{
    wpis(skoda, kowalski, TGlobalnyHelper::Dzis(), 1, 2);
    TKilometrowkiForm *l = otworz();
    ASSERT_NE(l, nullptr);
    const int okresKol = l->Grid->gridModel()->columnOfField(u"okres_nazwa"_s);
    l->Grid->setColumnHidden(okresKol, true);
    // The layout file's name is taken before closing, when the window still exists. The name
    // carries the user, the window title and the grid.
    const QString plik = l->PlikUkladu();
    QTest::mouseClick(l->ButtonZamknij, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(plik));
    EXPECT_TRUE(plik.contains(u"Admin_Kilometrówki_GridLista"_s));

    l = otworz();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->Grid->isColumnHidden(okresKol));
    // Reset removes the file and shows the column again, while the rows read before stay listed.
    l->MenuItemResetujSiatkeDanych->trigger();
    EXPECT_FALSE(QFile::exists(plik));
    EXPECT_FALSE(l->Grid->isColumnHidden(okresKol));
    EXPECT_EQ(l->Grid->model()->rowCount(), 1);
}

// Closing the main window with the list still open keeps the list's columns
// as its own "Zamknij" would.
TEST_F(KilometrowkiForm, ClosingTheMainWindowKeepsTheColumnsOfAnOpenList)
{
    TKilometrowkiForm *l = otworz();
    ASSERT_NE(l, nullptr);
    const int okresKol = l->Grid->gridModel()->columnOfField(u"okres_nazwa"_s);
    l->Grid->setColumnHidden(okresKol, true);
    const QString plik = l->PlikUkladu();
    // Nothing is saved before closing, so the file that appears afterwards comes from closing the
    // main window.
    ASSERT_FALSE(QFile::exists(plik));
    okno->close();
    ASSERT_TRUE(QFile::exists(plik));

    // The main window is shown again because `otworz` opens the list through its action.
    okno->show();
    l = otworz();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->Grid->isColumnHidden(okresKol));
}

TEST_F(KilometrowkiForm, TheRowsRunAsTheTitlesArrowShowsAfterEverySearchRefreshAndFilter)
{
    const auto [n, a, k, z] = czteryWpisy();
    TKilometrowkiForm *l = otworz();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(wKolejnosci(l), (QList<int>{n, a, k, z}));

    // "Nazwisko" clicked twice: descending by surname, as the arrow says.
    kliknijTytul(l, u"prac_nazwisko"_s);
    kliknijTytul(l, u"prac_nazwisko"_s);
    const QList<int> wgNazwisk{z, n, k, a};
    EXPECT_EQ(wKolejnosci(l), wgNazwisk);
    GridHeader *h = l->Grid->gridHeader();
    EXPECT_EQ(h->sortIndicatorSection(), l->Grid->gridModel()->columnOfField(u"prac_nazwisko"_s));
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);

    QTest::mouseClick(l->ButtonWyszukaj, Qt::LeftButton);
    EXPECT_EQ(wKolejnosci(l), wgNazwisk) << "after Wyszukaj";
    l->Odswiez();
    EXPECT_EQ(wKolejnosci(l), wgNazwisk) << "after a refresh";
    // Surnames containing an "a": Zieliński has none, so only n, k, a remain, still in descending
    // surname order.
    wpisz(l->EditFiltruj, u"a"_s); // Adamczyk, Nowak, Kowalski
    EXPECT_EQ(wKolejnosci(l), (QList<int>{n, k, a})) << "filtered";
    QTest::mouseClick(l->ButtonWyszukaj, Qt::LeftButton);
    EXPECT_EQ(wKolejnosci(l), (QList<int>{n, k, a})) << "filtered, after Wyszukaj";
    // "Wyczyść" drops the filter, so the date change below reads all four trips again.
    QTest::mouseClick(l->ButtonWyczysc, Qt::LeftButton);
    trybDat(l);
    l->DateTimePickerStart->setCurrentSection(QDateTimeEdit::YearSection);
    // Moves the start a year back. The change waits for the user's pause, and `poPrzerwie` waits
    // for that.
    QTest::keyClick(l->DateTimePickerStart, Qt::Key_Down); // a year back
    ASSERT_TRUE(poPrzerwie(l));
    EXPECT_EQ(wKolejnosci(l), wgNazwisk) << "after a change of the dates";
    EXPECT_EQ(h->sortIndicatorSection(), l->Grid->gridModel()->columnOfField(u"prac_nazwisko"_s));
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);
}

// A saved order is the first read's own: the rows are sorted once, as the
// arrow shows, and the rest of the saved layout holds as before.
TEST_F(KilometrowkiForm, ASavedOrderSortsTheFirstReadOnce)
{
    const auto [n, a, k, z] = czteryWpisy();
    TKilometrowkiForm *l = otworz();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(wKolejnosci(l), (QList<int>{n, a, k, z}));
    // Even the first reading without a saved layout runs one sort, the list's own.
    EXPECT_EQ(l->Grid->query()->data().sortsRun(), 1) << "no saved layout: the list's own order";
    const int nazwiskoKol = l->Grid->gridModel()->columnOfField(u"prac_nazwisko"_s);
    const int okresKol = l->Grid->gridModel()->columnOfField(u"okres_nazwa"_s);
    kliknijTytul(l, u"prac_nazwisko"_s);
    kliknijTytul(l, u"prac_nazwisko"_s); // descending
    l->Grid->setColumnHidden(okresKol, true);
    GridHeader *h = l->Grid->gridHeader();
    // A distinct width, checked after reopening to show the widths are kept along with the sort.
    h->resizeSection(nazwiskoKol, 237);
    QTest::mouseClick(l->ButtonZamknij, Qt::LeftButton);

    l = otworz();
    ASSERT_NE(l, nullptr);
    h = l->Grid->gridHeader();
    EXPECT_EQ(wKolejnosci(l), (QList<int>{z, n, k, a}));
    EXPECT_EQ(h->sortIndicatorSection(), nazwiskoKol);
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);
    // The saved order is applied in that single sort, not as a second sort after the default one.
    EXPECT_EQ(l->Grid->query()->data().sortsRun(), 1);
    EXPECT_TRUE(l->Grid->isColumnHidden(okresKol));
    EXPECT_EQ(h->sectionSize(nazwiskoKol), 237);

    l->MenuItemResetujSiatkeDanych->trigger();
    EXPECT_FALSE(l->Grid->isColumnHidden(okresKol));
    // The rows read before stay listed after the reset.
    EXPECT_EQ(l->Grid->model()->rowCount(), 4);
}

TEST_F(KilometrowkiForm, QuickChangesOfTheDatesReadOnceWhenTheUserPausesUnderTheWaitCursor)
{
    const QDate dzis = TGlobalnyHelper::Dzis();
    QList<int> wpisy;
    // One trip per year, from today back five years, so each year step of the start date changes
    // how many trips the range holds.
    for (int lat = 0; lat < 6; ++lat)
        wpisy << wpis(skoda, kowalski, dzis.addYears(-lat), 1, 2).Id;
    TKilometrowkiForm *l = otworz();
    ASSERT_NE(l, nullptr);
    trybDat(l);
    int odczyty = 0;
    QList<Qt::CursorShape> kursory;
    // Records every reading of the grid's query and the override cursor active at that moment, to
    // check both their count and the wait cursor.
    QObject::connect(l->Grid->query(), &fbdb::Query::opened, l, [&] {
        ++odczyty;
        const QCursor *c = QGuiApplication::overrideCursor();
        kursory << (c ? c->shape() : Qt::ArrowCursor);
    });

    // Held back until the test says the user paused: however slow the machine, the changes are quick.
    QTimer *zwloka = l->PanelDatyOkresu->TimerSzukaj;
    EXPECT_LE(zwloka->interval(), 300);
    // 86 400 000 ms, a day. The held-back search then cannot fire during the key presses however
    // slow the run is; the default is at most 300 ms, as the check above shows.
    zwloka->setInterval(24 * 3600 * 1000);
    l->DateTimePickerStart->setFocus();
    l->DateTimePickerStart->setCurrentSection(QDateTimeEdit::YearSection);
    const QDate od = l->DateTimePickerStart->date();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(l->DateTimePickerStart, Qt::Key_Down); // the year, step by step
    EXPECT_EQ(l->DateTimePickerStart->date(), od.addYears(-4));
    // Four changes and no reading yet; the search is still pending.
    EXPECT_EQ(odczyty, 0);
    EXPECT_TRUE(l->PanelDatyOkresu->SzukanieCzeka());

    // A zero interval lets the pending timer fire at once, as a pause would.
    zwloka->setInterval(0); // the user pauses
    ASSERT_TRUE(poPrzerwie(l));
    EXPECT_EQ(odczyty, 1);
    // Exactly one reading for the four changes, taken under the wait cursor, and the override
    // cursor is gone afterwards.
    EXPECT_EQ(kursory, QList<Qt::CursorShape>{Qt::WaitCursor});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QList<int> oczekiwane;
    // Expected trips are those on or after the new start date, with no upper limit tested, sorted
    // into creation order.
    for (int i = 0; i < wpisy.size(); ++i)
        if (dzis.addYears(-i) >= l->DateTimePickerStart->date())
            oczekiwane << wpisy[i];
    std::sort(oczekiwane.begin(), oczekiwane.end());
    EXPECT_EQ(klucze(l), oczekiwane);

    // "Wyszukaj" reads at once, and a change still waiting is covered by it.
    zwloka->setInterval(24 * 3600 * 1000);
    QTest::keyClick(l->DateTimePickerStart, Qt::Key_Down);
    // The click reads at once and cancels the pending change. Its date, a fifth year back, is
    // already covered, so all six trips are listed.
    QTest::mouseClick(l->ButtonWyszukaj, Qt::LeftButton);
    EXPECT_EQ(odczyty, 2);
    EXPECT_FALSE(l->PanelDatyOkresu->SzukanieCzeka());
    EXPECT_EQ(klucze(l).size(), wpisy.size());
}

} // namespace
