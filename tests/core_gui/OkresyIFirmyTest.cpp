/*
 * Drives the periods list, the own-firms list and the firm switch of the main window after a
 * login, checking each outcome against the database. OknaTest adds helpers that query through the
 * window's own connection, read grid cells by field name and select grid rows. Okresy and Firmy
 * open their list window in SetUp and keep it in lista. Dialogs are handled by callbacks
 * registered with gdyOknoModalne before the click or key that opens them. Message texts and titles
 * are collected in komunikaty and tytuly, and odpowiedz sets the answer given to questions.
 */
#include "tests/core_gui/ShellFixture.h"

#include "core/UFirmaForm.h"
#include "core/UFirmyForm.h"
#include "core/UMainForm.h"
#include "core/UOknaRejestrow.h"
#include "core/UOkresForm.h"
#include "core/UOkresyForm.h"

#include "platform/db/Query.h"
#include "platform/db/Script.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridModel.h"
#include "platform/widgets/LinkLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using trs::test::insertRow;
using trs::test::scalar;

// The main window after a login, with the period and own-firm windows attached.
class OknaTest : public trs::test::OknoGlowne
{
protected:
    void SetUp() override
    {
        OknoGlowne::SetUp();
        // A fatal failure in the base setup leaves no usable window, so the rest of the setup is
        // skipped.
        if (HasFatalFailure())
            return;
        // Later tests compare rows with this logged-in firm, so it must have a key.
        ASSERT_GT(firma(), 0);
    }

    // Queries go through the window's own connection, so they see what the window wrote.
    fbdb::Connection &c() { return okno->Baza()->Polaczenie(); }
    // The key comes from the program's shared DataWspolne and not from the database, so it stays
    // on the logged-in firm until a switch.
    int firma() const { return DataWspolne->Firma().Id; }
    // Reads the first value of the query's result as an int, which suits the COUNT, MAX and
    // column-length queries used here.
    int liczba(const QString &sql) { return scalar(c(), sql).toInt(); }
    // A firm stored by "another station", without periods.
    int nowaFirma(const QString &nazwa)
    {
        // Only the name and the short name are stored, with no periods generated; the key that
        // insertRow returns is passed on.
        return insertRow(c(), QStringLiteral("firma"), {{QStringLiteral("firma_nazwa"), nazwa}, {QStringLiteral("firma_skrot"), nazwa}});
    }
    // Reads a cell by field name through the grid model, so it does not depend on column order or
    // visibility.
    static QVariant wartosc(DataGrid *g, int wiersz, const QString &pole) { return g->gridModel()->value(wiersz, pole); }
    static QList<QVariant> kolumna(DataGrid *g, const QString &pole)
    {
        QList<QVariant> w;
        // Walks the model's current rows, so it sees only what the filter left in the grid.
        for (int r = 0; r < g->model()->rowCount(); ++r)
            w << wartosc(g, r, pole);
        return w;
    }
    // Adds the rows to the grid's selection as a Ctrl+click does.
    static void zaznacz(DataGrid *g, const QList<int> &wiersze)
    {
        // The first row becomes current and selected; the others are added with Select | Rows, so
        // the earlier selection stays, and a cell in column 1 selects its whole row.
        g->setCurrentRow(wiersze.front());
        for (int r : wiersze.mid(1))
            g->selectionModel()->select(g->model()->index(r, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

// --- periods ---

class Okresy : public OknaTest
{
protected:
    void SetUp() override
    {
        OknaTest::SetUp();
        if (HasFatalFailure())
            return;
        // Another firm's periods never show in the selected firm's list.
        inna = nowaFirma(QStringLiteral("Inna"));
        // Gives another firm periods, so the firm condition of the list is actually tested.
        TOkresKontroler().GenerujOkresyDlaFirmy(okno->Baza(), inna);
        okno->Akcja(QStringLiteral("ActionPokazOkresy"))->trigger();
        // OkresyForm is the registry's pointer to the opened list; the cast gives null if the
        // action opened nothing of that type.
        lista = qobject_cast<TOkresyForm *>(OkresyForm.data());
        ASSERT_NE(lista, nullptr);
    }
    int wiersze() { return lista->Grid->model()->rowCount(); }
    int aktywnych(const QString &warunek)
    {
        // The condition goes into the SQL unchanged; for example, "1 = 1" counts all the selected
        // firm's periods.
        return liczba(QStringLiteral("SELECT COUNT(*) FROM okres WHERE okres_firma_id = %1 AND %2").arg(firma()).arg(warunek));
    }

    int inna = 0;
    TOkresyForm *lista = nullptr;
};

TEST_F(Okresy, TheListIsOneWindowOfTheSelectedFirmFilteredByActivityOnSearchOnly)
{
    // Triggering the action again reuses the open list, so there is still one child window.
    okno->Akcja(QStringLiteral("ActionPokazOkresy"))->trigger();
    EXPECT_EQ(okno->Okna()->subWindowList().size(), 1);
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("Okresy"));
    // Periods are not added or removed from this list, so those buttons stay hidden.
    EXPECT_FALSE(lista->ButtonDodaj->isVisible());
    EXPECT_FALSE(lista->ButtonUsun->isVisible());

    struct Przypadek
    {
        int pozycja;
        QString warunek;
    };
    // Combo positions 0, 1 and 2 stand for active, inactive and all periods, each paired with the
    // matching SQL condition.
    for (const Przypadek &p : {Przypadek{0, QStringLiteral("okres_aktywny = 1")}, Przypadek{1, QStringLiteral("okres_aktywny = 0")},
                               Przypadek{2, QStringLiteral("1 = 1")}}) {
        SCOPED_TRACE(p.pozycja);
        const int przed = wiersze();
        lista->ComboBoxAktywne->setCurrentIndex(p.pozycja);
        EXPECT_EQ(wiersze(), przed); // the choice alone reads nothing
        QTest::mouseClick(lista->ButtonWyszukaj, Qt::LeftButton);
        // Only the search reads, and it must return exactly as many rows as the database holds for
        // that choice.
        ASSERT_EQ(wiersze(), aktywnych(p.warunek));
        ASSERT_GT(wiersze(), 0);
        // No row of the other firm appears.
        for (const QVariant &f : kolumna(lista->Grid, QStringLiteral("okres_firma_id")))
            EXPECT_EQ(f.toInt(), firma());
    }

    // The quick filter by year keeps the twelve months of that year.
    const int rok = wartosc(lista->Grid, 0, QStringLiteral("okres_rok")).toInt();
    // Item 2 filters by year, and typing alone filters, with no search click.
    ASSERT_EQ(lista->ComboBoxFiltruj->itemText(2), QStringLiteral("Rok"));
    lista->ComboBoxFiltruj->setCurrentIndex(2);
    QTest::keyClicks(lista->EditFiltruj, QString::number(rok));
    // A year holds twelve month periods.
    EXPECT_EQ(wiersze(), 12);
    for (const QVariant &r : kolumna(lista->Grid, QStringLiteral("okres_rok")))
        EXPECT_EQ(r.toInt(), rok);
    // Clearing the quick filter returns to the last search, which covered all periods.
    QTest::mouseClick(lista->ButtonWyczysc, Qt::LeftButton);
    EXPECT_EQ(wiersze(), aktywnych(QStringLiteral("1 = 1")));

    lista->close();
    // close defers the deletion; flushing DeferredDelete events lets the QPointer OkresyForm
    // become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(OkresyForm.isNull());
}

TEST_F(Okresy, SelectedRowsChangeTheirActivityTogetherAfterOneQuestion)
{
    // Rows 0, 2 and 3 are used below.
    ASSERT_GE(wiersze(), 4);
    QList<int> klucze;
    for (int r : {0, 2, 3})
        klucze << wartosc(lista->Grid, r, QStringLiteral("okres_id")).toInt();
    // The condition restricts counts to the three chosen keys.
    const QString wybrane = QStringLiteral("okres_id IN (%1, %2, %3)").arg(klucze[0]).arg(klucze[1]).arg(klucze[2]);
    const int aktywne = aktywnych(QStringLiteral("okres_aktywny = 1"));
    // The other firm's active count must not change when this firm's rows change.
    const QString innej = QStringLiteral("SELECT COUNT(*) FROM okres WHERE okres_firma_id = %1 AND okres_aktywny = 1").arg(inna);
    const int aktywneInnej = liczba(innej);
    zaznacz(lista->Grid, {0, 2, 3});

    // Answering no shows the question once and leaves all three rows active.
    odpowiedz = false;
    lista->ActionZmienAktywnoscNieaktywny->trigger();
    EXPECT_EQ(komunikaty, QStringList{QStringLiteral("Czy zmienić aktywność wybranych okresów ?")});
    EXPECT_EQ(aktywnych(wybrane + QStringLiteral(" AND okres_aktywny = 1")), 3);

    odpowiedz = true;
    komunikaty.clear();
    lista->ActionZmienAktywnoscNieaktywny->trigger();
    EXPECT_EQ(komunikaty.size(), 1); // one question for all the rows
    EXPECT_EQ(aktywnych(wybrane + QStringLiteral(" AND okres_aktywny = 0")), 3);
    // Exactly the three chosen rows lost the flag, and no others did.
    EXPECT_EQ(aktywnych(QStringLiteral("okres_aktywny = 1")), aktywne - 3);
    EXPECT_EQ(liczba(innej), aktywneInnej);
    for (int k : klucze)
        EXPECT_FALSE(lista->Grid->locate(k)); // read again: no longer among the active ones

    // And back, from the list of inactive periods.
    lista->ComboBoxAktywne->setCurrentIndex(1);
    // The search is needed because changing the combo alone reads nothing.
    lista->ActionSzukaj->trigger();
    QList<int> wiersz;
    for (int k : klucze)
        wiersz << lista->Grid->gridModel()->findRow(QStringLiteral("okres_id"), k);
    // findRow gives -1 for a key that is not in the grid.
    ASSERT_FALSE(wiersz.contains(-1));
    zaznacz(lista->Grid, wiersz);
    // Setting them active again restores the starting count.
    lista->ActionZmienAktywnoscAktywny->trigger();
    EXPECT_EQ(aktywnych(QStringLiteral("okres_aktywny = 1")), aktywne);

    lista->Grid->clearSelection();
    komunikaty.clear();
    // With no selection there is a warning titled "Uwaga", and no change is made.
    lista->ActionZmienAktywnoscNieaktywny->trigger();
    EXPECT_EQ(komunikaty, QStringList{QStringLiteral("Nie wybrano okresów do zmiany aktywności.")});
    EXPECT_EQ(tytuly.last(), QStringLiteral("Uwaga"));
    EXPECT_EQ(aktywnych(QStringLiteral("okres_aktywny = 1")), aktywne);
}

TEST_F(Okresy, TheDialogChangesOnlyTheActiveFlag)
{
    const int id = lista->BiezacyKlucz();
    // Joins every stored field except the flag, so one comparison shows that the dialog changed
    // nothing else.
    const QString opis = QStringLiteral("SELECT okres_nazwa || '|' || okres_opis || '|' || okres_data_od || '|' || okres_data_do"
                                        " || '|' || okres_firma_id FROM okres WHERE okres_id = %1")
                             .arg(id);
    const QString przed = scalar(c(), opis).toString();
    const QString aktywny = QStringLiteral("SELECT okres_aktywny FROM okres WHERE okres_id = %1").arg(id);

    // Esc leaves without saving.
    gdyOknoModalne([](QWidget *w) {
        // Esc discards the unchecked box, so the flag stays 1.
        qobject_cast<TOkresForm *>(w)->CheckBoxAktywny->setChecked(false);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::mouseClick(lista->ButtonEdytuj, Qt::LeftButton);
    EXPECT_EQ(liczba(aktywny), 1);

    bool sprawdzony = false;
    gdyOknoModalne([&](QWidget *w) {
        auto *d = qobject_cast<TOkresForm *>(w);
        ASSERT_NE(d, nullptr);
        sprawdzony = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Okres"));
        EXPECT_TRUE(d->EditNazwa->isReadOnly());
        EXPECT_TRUE(d->EditOpis->isReadOnly());
        EXPECT_FALSE(d->DateTimePickerDataOd->isEnabled());
        EXPECT_FALSE(d->DateTimePickerDataDo->isEnabled());
        // The checkbox is left out of Tab focus.
        EXPECT_EQ(d->CheckBoxAktywny->focusPolicy() & Qt::TabFocus, 0);
        EXPECT_TRUE(d->CheckBoxAktywny->isChecked());
        d->CheckBoxAktywny->setChecked(false);
        // Ctrl+Insert saves the dialog.
        QTest::keyClick(d, Qt::Key_Insert, Qt::ControlModifier);
    });
    // Ctrl+Return on the list opens the same edit dialog as the Edytuj button.
    QTest::keyClick(lista, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(sprawdzony);
    EXPECT_EQ(liczba(aktywny), 0);
    // Every field other than the flag is as before.
    EXPECT_EQ(scalar(c(), opis).toString(), przed);
    EXPECT_FALSE(lista->Grid->locate(id)); // read again: no longer active
}

// --- own firms ---

class Firmy : public OknaTest
{
protected:
    void SetUp() override
    {
        OknaTest::SetUp();
        if (HasFatalFailure())
            return;
        okno->Akcja(QStringLiteral("ActionPokazFirmyWlasne"))->trigger();
        lista = qobject_cast<TFirmyForm *>(FirmyForm.data());
        ASSERT_NE(lista, nullptr);
    }
    int wiersze() { return lista->Grid->model()->rowCount(); }
    int okresow(int id) { return liczba(QStringLiteral("SELECT COUNT(*) FROM okres WHERE okres_firma_id = %1").arg(id)); }
    // MAX returns a single key even if several firms were flagged; domyslnych counts them.
    int domyslna() { return liczba(QStringLiteral("SELECT MAX(firma_id) FROM firma WHERE firma_domyslna = 1")); }
    int domyslnych() { return liczba(QStringLiteral("SELECT COUNT(*) FROM firma WHERE firma_domyslna = 1")); }
    bool jest(int id) { return liczba(QStringLiteral("SELECT COUNT(*) FROM firma WHERE firma_id = %1").arg(id)) == 1; }
    // Fills and saves the next firm dialog; `krok` types into it.
    void wypelnij(std::function<void(TFirmaForm *)> krok)
    {
        // If the save was refused, the dialog is still open; rejecting it ends its modal loop so
        // the click that opened it returns.
        gdyOknoModalne([krok](QWidget *w) {
            auto *d = qobject_cast<TFirmaForm *>(w);
            ASSERT_NE(d, nullptr);
            krok(d);
            QTest::keyClick(d, Qt::Key_Insert, Qt::ControlModifier);
            if (d->isVisible())
                d->reject();
        });
    }
    void wybierz(int id)
    {
        // Rows inserted straight into the database appear only after Odswiez, so the grid is read
        // again before locating.
        lista->Odswiez();
        ASSERT_TRUE(lista->Grid->locate(id));
    }

    TFirmyForm *lista = nullptr;
};

TEST_F(Firmy, TheQuickFilterOffersTheNameAndTheNip)
{
    EXPECT_EQ(lista->ComboBoxFiltruj->itemText(0), QStringLiteral("Wg.Nazwy"));
    EXPECT_EQ(lista->ComboBoxFiltruj->itemText(1), QStringLiteral("Wg.Nipu"));
}

// What is typed is a literal text, searched in any letter case; choosing
// another column alone filters nothing until the text changes again.
TEST_F(Firmy, TheQuickFilterTakesTextLiterallyAndTheColumnAtTheNextChange)
{
    // The quote and the percent sign test that the filter text is used literally.
    insertRow(c(), QStringLiteral("firma"), {{QStringLiteral("firma_nazwa"), QStringLiteral("O'Brien 100%")},
                                             {QStringLiteral("firma_skrot"), QStringLiteral("OB")},
                                             {QStringLiteral("firma_nip"), QStringLiteral("123-45")}});
    insertRow(c(), QStringLiteral("firma"), {{QStringLiteral("firma_nazwa"), QStringLiteral("Kowalski")},
                                             {QStringLiteral("firma_skrot"), QStringLiteral("K")},
                                             {QStringLiteral("firma_nip"), QStringLiteral("9123")}});
    lista->Odswiez();
    // The list holds three rows: the logged-in firm and the two rows above.
    ASSERT_EQ(wiersze(), 3);
    struct Przypadek
    {
        int kolumna; // the item of ComboBoxFiltruj chosen before the text
        QString tekst;
        QStringList nazwy;
    };
    // For example, NIP "123" is found inside "123-45" and "9123", while "_" matches nothing, so it
    // is not a wildcard.
    const Przypadek przypadki[] = {
        {0, QStringLiteral("o'b"), {QStringLiteral("O'Brien 100%")}},
        {0, QStringLiteral("%"), {QStringLiteral("O'Brien 100%")}},
        {0, QStringLiteral("KOWAL"), {QStringLiteral("Kowalski")}},
        {1, QStringLiteral("123"), {QStringLiteral("Kowalski"), QStringLiteral("O'Brien 100%")}},
        {1, QStringLiteral("_"), {}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.tekst.toStdString());
        const int przed = wiersze();
        // Changing the column alone must not refilter.
        lista->ComboBoxFiltruj->setCurrentIndex(p.kolumna);
        EXPECT_EQ(wiersze(), przed);
        lista->EditFiltruj->setText(p.tekst);
        QStringList nazwy;
        for (const QVariant &n : kolumna(lista->Grid, QStringLiteral("firma_nazwa")))
            nazwy << n.toString();
        // Sorted because the grid's row order is not under test.
        nazwy.sort();
        EXPECT_EQ(nazwy, p.nazwy);
    }
    QTest::mouseClick(lista->ButtonWyczysc, Qt::LeftButton);
    EXPECT_EQ(wiersze(), 3);
}

// The window sees its keys before its fields: Ctrl+Insert in the filter
// field adds, and Ctrl+Insert in a field of the dialog saves.
TEST_F(Firmy, CtrlInsertInAFieldAddsAndSaves)
{
    bool otwarty = false;
    gdyOknoModalne([&otwarty](QWidget *w) {
        auto *d = qobject_cast<TFirmaForm *>(w);
        ASSERT_NE(d, nullptr);
        otwarty = true;
        d->EditSkrot->setText(QStringLiteral("Nowa"));
        d->EditNazwa->setText(QStringLiteral("Nowa firma"));
        d->EditNazwa->setFocus();
        QTest::keyClick(d->EditNazwa, Qt::Key_Insert, Qt::ControlModifier);
    });
    // Ctrl+Insert pressed in the filter field opens the add dialog registered above.
    QTest::keyClick(lista->EditFiltruj, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_TRUE(otwarty);
    // A second row shows that the dialog's own Ctrl+Insert saved the firm.
    EXPECT_EQ(wiersze(), 2) << komunikaty.join(u'|').toStdString();
}

TEST_F(Firmy, ANewFirmIsSavedWithItsPeriodsAndAnEditAddsNone)
{
    // wzor is the period count of the logged-in firm, which a new firm must match.
    const int wzor = okresow(firma());
    ASSERT_GT(wzor, 0);
    wypelnij([](TFirmaForm *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Firma własna"));
        EXPECT_TRUE(d->CheckBoxAktywny->isChecked());
        QTest::keyClicks(d->EditSkrot, QStringLiteral("ABC"));
        d->EditNazwa->setText(QStringLiteral("  ABC Spółka"));
        d->EditNip->setText(QStringLiteral("1234567890"));
        d->MemoNotatka->setPlainText(QStringLiteral("notatka"));
    });
    QTest::mouseClick(lista->ButtonDodaj, Qt::LeftButton);
    ASSERT_EQ(wiersze(), 2) << komunikaty.join(u'|').toStdString();
    const int id = lista->BiezacyKlucz();
    ASSERT_NE(id, firma());
    // The leading spaces typed into the name are stored as they were.
    EXPECT_EQ(lista->Grid->currentValue(QStringLiteral("firma_nazwa")).toString(), QStringLiteral("  ABC Spółka"));
    // A new firm is stored with rodzaj 0 and is not the default.
    EXPECT_EQ(lista->Grid->currentValue(QStringLiteral("firma_rodzaj")).toInt(), 0);
    EXPECT_EQ(lista->Grid->currentValue(QStringLiteral("firma_domyslna")).toInt(), 0);
    EXPECT_EQ(okresow(id), wzor);

    // An edit keeps what the dialog does not show and adds no period.
    wypelnij([](TFirmaForm *d) {
        // The dialog loads the NIP and the note from the stored row.
        EXPECT_EQ(d->EditNip->text(), QStringLiteral("1234567890"));
        EXPECT_EQ(d->MemoNotatka->toPlainText(), QStringLiteral("notatka"));
        d->EditNip->setText(QStringLiteral("999"));
        d->CheckBoxAktywny->setChecked(false);
    });
    QTest::mouseClick(lista->ButtonEdytuj, Qt::LeftButton);
    EXPECT_EQ(lista->Grid->currentValue(QStringLiteral("firma_nip")).toString(), QStringLiteral("999"));
    // The unchecked box stores 0.
    EXPECT_EQ(lista->Grid->currentValue(QStringLiteral("firma_aktywna")).toInt(), 0);
    EXPECT_EQ(okresow(id), wzor);

    // A firm stored without periods gets them at its next save.
    const int bez = nowaFirma(QStringLiteral("Bez okresów"));
    wybierz(bez);
    // Saving without changes is enough to give the firm its missing periods.
    wypelnij([](TFirmaForm *) {});
    QTest::mouseClick(lista->ButtonEdytuj, Qt::LeftButton);
    EXPECT_EQ(okresow(bez), wzor);
}

TEST_F(Firmy, AFirmWhosePeriodsCannotBeMadeIsNotStoredAndTheDialogStays)
{
    // December periods cannot be stored for now.
    fbdb::ScriptRunner(c()).run(QStringLiteral("CREATE TRIGGER TEST_BEZ_GRUDNIA FOR okres BEFORE INSERT AS BEGIN"
                                               " IF (NEW.okres_miesiac = 12) THEN NEW.okres_nazwa = NULL; END"));
    c().clearStatementCache();
    const QString firm = QStringLiteral("SELECT COUNT(*) FROM firma");
    const QString okresowWszystkich = QStringLiteral("SELECT COUNT(*) FROM okres");
    const int firmPrzed = liczba(firm);
    const int okresowPrzed = liczba(okresowWszystkich);
    bool zostal = false;
    gdyOknoModalne([&](QWidget *w) {
        auto *d = qobject_cast<TFirmaForm *>(w);
        ASSERT_NE(d, nullptr);
        d->EditSkrot->setText(QStringLiteral("Nowa"));
        d->EditNazwa->setText(QStringLiteral("Nowa firma"));
        QTest::keyClick(d, Qt::Key_Insert, Qt::ControlModifier);
        // The refused save keeps the dialog open.
        zostal = d->isVisible();
        // Neither the firm nor any period was stored, so the firm's insert did not outlive its
        // failed periods.
        EXPECT_EQ(liczba(firm), firmPrzed);
        EXPECT_EQ(liczba(okresowWszystkich), okresowPrzed);
        // Once the periods can be made, saving again stores the firm with them.
        c().clearStatementCache();
        // The trigger is dropped while the dialog is still open, so the second save runs in the
        // same dialog.
        fbdb::ScriptRunner(c()).run(QStringLiteral("DROP TRIGGER TEST_BEZ_GRUDNIA"));
        c().clearStatementCache();
        QTest::keyClick(d, Qt::Key_Insert, Qt::ControlModifier);
        if (d->isVisible())
            d->reject();
    });
    QTest::mouseClick(lista->ButtonDodaj, Qt::LeftButton);
    EXPECT_TRUE(zostal);
    ASSERT_FALSE(komunikaty.isEmpty());
    // The first message is the period-generation error.
    EXPECT_EQ(komunikaty.front(), TOkresKontroler::BladGenerowania);
    ASSERT_EQ(wiersze(), 2);
    EXPECT_EQ(lista->Grid->currentValue(QStringLiteral("firma_nazwa")).toString(), QStringLiteral("Nowa firma"));
    // The saved firm now has as many periods as the logged-in firm.
    EXPECT_EQ(okresow(lista->BiezacyKlucz()), okresow(firma()));
}

TEST_F(Firmy, BadInputIsRefusedAndNoTextExceedsItsColumn)
{
    struct Przypadek
    {
        QString skrot, nazwa, komunikat;
    };
    // A blank short name and a blank name are each refused, and both blank give both messages,
    // joined by a newline.
    for (const Przypadek &p : {Przypadek{QStringLiteral("   "), QStringLiteral("Nazwa"), QStringLiteral("Skrót musi zostać podany")},
                               Przypadek{QStringLiteral("S"), QStringLiteral(" "), QStringLiteral("Nazwa musi zostać podana")},
                               Przypadek{QString(), QString(), QStringLiteral("Skrót musi zostać podany\nNazwa musi zostać podana")}}) {
        SCOPED_TRACE(p.komunikat.toStdString());
        komunikaty.clear();
        tytuly.clear();
        wypelnij([&p](TFirmaForm *d) {
            d->EditSkrot->setText(p.skrot);
            d->EditNazwa->setText(p.nazwa);
        });
        QTest::mouseClick(lista->ButtonDodaj, Qt::LeftButton);
        EXPECT_EQ(wiersze(), 1);
        ASSERT_EQ(komunikaty.size(), 1);
        // The message is compared after trimming.
        EXPECT_EQ(komunikaty.front().trimmed(), p.komunikat);
        EXPECT_EQ(tytuly.front(), TEdycjaForm::TytulBledu);
    }

    // Every edit takes no more than its column holds.
    gdyOknoModalne([this](QWidget *w) {
        for (QLineEdit *e : w->findChildren<QLineEdit *>()) {
            if (!e->objectName().startsWith(QStringLiteral("Edit")))
                continue;
            // Derives the column from the edit's name: the "Edit" prefix is dropped, each capital
            // letter becomes "_" followed by its lowercase form, and "firma" goes in front. For
            // example, EditNazwa gives firma_nazwa.
            QString kolumna = QStringLiteral("firma");
            for (QChar ch : e->objectName().mid(4)) {
                if (ch.isUpper())
                    kolumna += u'_';
                kolumna += ch.toLower();
            }
            SCOPED_TRACE(kolumna.toStdString());
            // Reads the column's character length from the Firebird system tables; TRIM and UPPER
            // match the padded, upper-case names stored there.
            const int dlugosc = liczba(QStringLiteral("SELECT f.rdb$character_length FROM rdb$relation_fields rf JOIN rdb$fields f"
                                                      " ON f.rdb$field_name = rf.rdb$field_source WHERE rf.rdb$relation_name = 'FIRMA'"
                                                      " AND TRIM(rf.rdb$field_name) = UPPER('%1')")
                                           .arg(kolumna));
            EXPECT_GT(dlugosc, 0);
            EXPECT_LE(e->maxLength(), dlugosc);
        }
        auto *d = qobject_cast<TFirmaForm *>(w);
        // 400 characters are cut to DlugoscNotatki.
        d->MemoNotatka->setPlainText(QString(400, u'x'));
        EXPECT_EQ(d->MemoNotatka->toPlainText().size(), TFirmaForm::DlugoscNotatki);
        // Rejecting the dialog adds nothing, so the list still has one row.
        d->reject();
    });
    QTest::mouseClick(lista->ButtonDodaj, Qt::LeftButton);
    EXPECT_EQ(wiersze(), 1);
}

TEST_F(Firmy, TheDefaultFlagMovesSoThatExactlyOneFirmIsTheDefault)
{
    const int druga = nowaFirma(QStringLiteral("Druga"));
    wybierz(druga);
    // Answering no leaves the logged-in firm as the default.
    odpowiedz = false;
    QTest::mouseClick(lista->ButtonUstawDomyslna, Qt::LeftButton);
    EXPECT_EQ(komunikaty, QStringList{QStringLiteral("Czy na pewno chcesz ustawić firmę domyślną ?")});
    EXPECT_EQ(domyslna(), firma());

    odpowiedz = true;
    QTest::mouseClick(lista->ButtonUstawDomyslna, Qt::LeftButton);
    EXPECT_EQ(domyslnych(), 1);
    EXPECT_EQ(domyslna(), druga);
    EXPECT_EQ(DataWspolne->Firma().Id, firma()); // the running program keeps its firm
    const int kolumnaDomyslnej = lista->Grid->gridModel()->columnOfField(QStringLiteral("firma_domyslna"));
    for (int r = 0; r < wiersze(); ++r) {
        const bool ta = wartosc(lista->Grid, r, QStringLiteral("firma_id")).toInt() == druga;
        // The default column shows "TAK" only on the new default and "NIE" on every other row.
        EXPECT_EQ(lista->Grid->model()->index(r, kolumnaDomyslnej).data().toString(), ta ? QStringLiteral("TAK") : QStringLiteral("NIE"));
    }
}

TEST_F(Firmy, DeletingSparesTheFirmInUseTheDefaultAndTheLastFirm)
{
    // The only firm, selected or not: the last firm is refused before the empty selection.
    for (const bool zaznaczona : {true, false}) {
        if (zaznaczona)
            wybierz(firma());
        else
            lista->Grid->clearSelection();
        komunikaty.clear();
        QTest::mouseClick(lista->ButtonUsun, Qt::LeftButton);
        EXPECT_EQ(komunikaty, QStringList{TFirmyForm::JednaFirma}) << zaznaczona;
        EXPECT_TRUE(jest(firma()));
    }

    const int druga = nowaFirma(QStringLiteral("Druga"));
    const int trzecia = nowaFirma(QStringLiteral("Trzecia"));
    TOkresKontroler().GenerujOkresyDlaFirmy(okno->Baza(), trzecia);
    // Makes the second firm the default directly in the database.
    TFirmaKontroler().UstawDomyslna(okno->Baza(), druga, 1);
    struct Przypadek
    {
        int id;
        QString komunikat;
    };
    // The logged-in firm is refused as in use, and the default firm as the default.
    for (const Przypadek &p : {Przypadek{firma(), TFirmyForm::FirmaWUzyciu}, Przypadek{druga, TFirmyForm::FirmaDomyslna}}) {
        wybierz(p.id);
        komunikaty.clear();
        // Ctrl+Delete on the list acts as the delete button.
        QTest::keyClick(lista, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(komunikaty, QStringList{p.komunikat});
        EXPECT_TRUE(jest(p.id));
    }
    // Selecting every firm.
    lista->Grid->selectAll();
    komunikaty.clear();
    QTest::mouseClick(lista->ButtonUsun, Qt::LeftButton);
    // Deleting every firm would leave none, so the JednaFirma refusal is given.
    EXPECT_EQ(komunikaty, QStringList{TFirmyForm::JednaFirma});

    // Made the default by another station after the list was read.
    wybierz(trzecia);
    // The third firm becomes the default only in the database, after the list was read, so the
    // grid still shows it as ordinary.
    TFirmaKontroler().UstawDomyslna(okno->Baza(), trzecia, 1);
    komunikaty.clear();
    QTest::mouseClick(lista->ButtonUsun, Qt::LeftButton);
    // Of the two messages, the last is the default refusal, and the firm stays.
    ASSERT_EQ(komunikaty.size(), 2);
    EXPECT_EQ(komunikaty.back(), TFirmyForm::FirmaDomyslna);
    EXPECT_TRUE(jest(trzecia));

    // Nothing selected.
    lista->Grid->clearSelection();
    komunikaty.clear();
    QTest::mouseClick(lista->ButtonUsun, Qt::LeftButton);
    EXPECT_EQ(komunikaty, QStringList{QStringLiteral("Nie wybrano kartotek do usunięcia.")});

    // An ordinary firm goes after the question, with its periods.
    TFirmaKontroler().UstawDomyslna(okno->Baza(), druga, 1);
    // The default moves back to the second firm, so the third can be deleted.
    wybierz(trzecia);
    odpowiedz = false;
    QTest::mouseClick(lista->ButtonUsun, Qt::LeftButton);
    EXPECT_TRUE(jest(trzecia));
    odpowiedz = true;
    QTest::mouseClick(lista->ButtonUsun, Qt::LeftButton);
    EXPECT_FALSE(jest(trzecia));
    // The firm's periods are deleted along with it.
    EXPECT_EQ(okresow(trzecia), 0);
    EXPECT_FALSE(lista->Grid->locate(trzecia));
}

// --- the firm switch ---

TEST_F(OknaTest, TheFirmSwitchTakesTheChosenFirmAndRefusesAnEmptyChoice)
{
    const int druga = nowaFirma(QStringLiteral("Druga firma"));
    // This firm is deleted later, while the picker still lists it.
    const int usunieta = nowaFirma(QStringLiteral("Usunięta"));
    const int pierwsza = firma();

    // Cancelled: nothing changes.
    gdyOknoModalne([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    // The label opens the firm picker; the Esc callback above cancels it.
    QTest::mouseClick(okno->LabelZmianaFirmy, Qt::LeftButton);
    EXPECT_EQ(firma(), pierwsza);

    bool sprawdzony = false;
    gdyOknoModalne([&](QWidget *w) {
        auto *p = qobject_cast<TFirmyForm *>(w);
        ASSERT_NE(p, nullptr);
        sprawdzony = true;
        komunikaty.clear();
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Nasze firmy"));
        EXPECT_TRUE(p->ButtonUzyj->isVisible());
        // No row to choose: the picker says so and stays.
        p->EditFiltruj->setText(QStringLiteral("nie ma takiej"));
        // The filter text matches no firm, so the grid is empty.
        ASSERT_EQ(p->Grid->model()->rowCount(), 0);
        QTest::mouseClick(p->ButtonUzyj, Qt::LeftButton);
        EXPECT_EQ(komunikaty, QStringList{TFirmyForm::KomunikatBrakWyboru});
        EXPECT_TRUE(p->isVisible());
        // A firm removed meanwhile: said, and the list is read again.
        QTest::mouseClick(p->ButtonWyczysc, Qt::LeftButton);
        ASSERT_TRUE(p->Grid->locate(usunieta));
        // The firm is deleted directly in the database while the picker still shows it.
        TFirmaKontroler().Usun(okno->Baza(), usunieta);
        // Shift+Return chooses the current row; the deleted firm is reported with RekordUsuniety,
        // and the list is read again.
        QTest::keyClick(p, Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(komunikaty.last(), TFirmyForm::RekordUsuniety);
        EXPECT_TRUE(p->isVisible());
        EXPECT_FALSE(p->Grid->locate(usunieta));
        ASSERT_TRUE(p->Grid->locate(druga));
        QTest::mouseClick(p->ButtonUzyj, Qt::LeftButton);
    });
    QTest::mouseClick(okno->LabelZmianaFirmy, Qt::LeftButton);
    ASSERT_TRUE(sprawdzony);
    // The chosen firm becomes the program's firm, and its name appears in the status bar.
    EXPECT_EQ(firma(), druga);
    EXPECT_EQ(DataWspolne->Firma().Nazwa, QStringLiteral("Druga firma"));
    EXPECT_EQ(okno->StatusWybranaFirma->text(), QStringLiteral("Druga firma"));
}

// A firm stored by another station has no periods yet; once chosen, it has
// those up to the year after today, active around today.
TEST_F(OknaTest, TheFirmSwitchBringsTheChosenFirmsPeriodsUpToToday)
{
    const int druga = nowaFirma(QStringLiteral("Druga firma"));
    const int pierwsza = firma();
    const QString okresy = QStringLiteral("SELECT COUNT(*) FROM okres WHERE okres_firma_id = %1");
    const int okresyPierwszej = liczba(okresy.arg(pierwsza));
    ASSERT_EQ(liczba(okresy.arg(druga)), 0);

    // The clock is fixed at 2040-06-15; Przywroc restores it at scope end, even when an assertion
    // returns early.
    TGlobalnyHelper::UstawZegar([] { return QDate(2040, 6, 15); });
    struct Przywroc
    {
        ~Przywroc() { TGlobalnyHelper::UstawZegar({}); }
    } przywroc;
    // The picker dialog is replaced by a callback that loads the second firm.
    okno->UstawWyborFirmy([&](TFirma &f) {
        TFiltrFirma filtr;
        filtr.Id = QString::number(druga);
        return TFirmaKontroler().PobierzWybrany(okno->Baza(), &filtr, QString(), &f);
    });
    okno->ZmianaWybranejFirmy();
    ASSERT_EQ(firma(), druga);
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
    // The firm gets 12 periods for each year from PierwszyRok through 2041, the year after the
    // fixed date.
    EXPECT_EQ(liczba(okresy.arg(druga)), (2041 - TOkresKontroler::PierwszyRok + 1) * 12);
    // For example, June 2040 gives 204006; a distinct count equal to the row count means no month
    // is stored twice.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(DISTINCT okres_rok * 100 + okres_miesiac) FROM okres WHERE okres_firma_id = %1").arg(druga)),
              liczba(okresy.arg(druga)));
    const QString aktywne = QStringLiteral("SELECT %2 FROM okres WHERE okres_firma_id = %1 AND okres_aktywny = 1");
    // 48 active periods mean four years of twelve months, the earliest of them in 2038.
    EXPECT_EQ(liczba(aktywne.arg(druga).arg(QStringLiteral("COUNT(*)"))), 4 * 12);
    EXPECT_EQ(liczba(aktywne.arg(druga).arg(QStringLiteral("MIN(okres_rok)"))), 2038);
    EXPECT_EQ(liczba(okresy.arg(pierwsza)), okresyPierwszej); // the firm left behind is not touched

    // Choosing it again adds nothing.
    okno->ZmianaWybranejFirmy();
    // Choosing the firm again keeps the same count, so the generation adds only missing periods.
    EXPECT_EQ(liczba(okresy.arg(druga)), (2041 - TOkresKontroler::PierwszyRok + 1) * 12);
}

} // namespace
