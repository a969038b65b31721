/*
 * Tests the route picker `TTrasyForm` and the route dialog `TTrasaForm`. Routes are added through
 * `TTrasaKontroler`, with kilometres parsed by `Money::parse`. The picker is run through `Wybierz`
 * or `wybierzWPickerze`, with the user's steps applied in `gdyDialog` callbacks, while the dialog
 * is built directly and saved with `ZapiszDane`. Stored routes are read back to check what the
 * save wrote.
 */
#include "tests/mileage_gui/KilometrowkaOknaFixture.h"

#include "core/UMainForm.h"
#include "mileage/UOknaKilometrowki.h"
#include "mileage/UTrasaForm.h"
#include "mileage/UTrasyForm.h"

#include "platform/grid/DataGrid.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class Trasy : public trs::test::KilometrowkaOkna
{
protected:
    // `km` must parse, since the optional is dereferenced unchecked. The firm is given explicitly
    // so a route of another firm can be made; the returned id is the controller's new key.
    int nowa(const QString &skad, const QString &km, int firmaId, const QString &uwagi = QString())
    {
        TTrasa t;
        t.Skad = skad;
        t.Opis = uwagi;
        t.Kilometry = *Money::parse(km);
        t.FirmaId = firmaId;
        return TTrasaKontroler().Dodaj(okno->Baza(), &t);
    }
    TTrasa wczytaj(int id) { return trs::test::readRecord<TTrasaKontroler>(baza(), id); }
};

TEST_F(Trasy, ThePickerGivesTheChosenRouteOfTheWorkingFirmAndCancellingGivesNothing)
{
    { // With no route, "Użyj" takes nothing and the picker stays open.
        // With no routes, clicking `ButtonUzyj` shows no message and keeps the picker open.
        // `Wybierz` then returns Rejected with `t`'s Id still 0.
        TTrasyForm picker(okno->Baza(), okno.get());
        TTrasa t;
        gdyDialog<TTrasyForm>([this](TTrasyForm *d) {
            QTest::mouseClick(d->ButtonUzyj, Qt::LeftButton);
            EXPECT_TRUE(d->isVisible());
            EXPECT_TRUE(komunikaty.isEmpty());
        });
        EXPECT_EQ(picker.Wybierz(t), QDialog::Rejected);
        EXPECT_EQ(t.Id, 0);
    }

    nowa(u"Kraków - Tarnów"_s, u"80"_s, firma);
    const int druga = nowa(u"Kraków - Wieliczka"_s, u"14,5"_s, firma, u"przez Bieżanów"_s);
    // `firma + 1` is a firm other than the working one, so its route must not be offered.
    nowa(u"Trasa innej firmy"_s, u"5"_s, firma + 1);

    struct Przypadek
    {
        const char *jak;
        std::function<void(TTrasyForm *)> krok;
        int wynik;
        QString uwagi; // of the route chosen
    };
    // `druga`'s description as stored, which a plain pick returns.
    const QString stare = u"przez Bieżanów"_s;
    const Przypadek przypadki[] = {
        {"Shift+Enter", [](TTrasyForm *d) { QTest::keyClick(d->Grid, Qt::Key_Return, Qt::ShiftModifier); },
         QDialog::Accepted, stare},
        {"Użyj", [](TTrasyForm *d) { QTest::mouseClick(d->ButtonUzyj, Qt::LeftButton); }, QDialog::Accepted, stare},
        {"Esc", [](TTrasyForm *d) { QTest::keyClick(d->Grid, Qt::Key_Escape); }, QDialog::Rejected, {}},
        {"Zamknij", [](TTrasyForm *d) { QTest::mouseClick(d->ButtonZamknij, Qt::LeftButton); }, QDialog::Rejected, {}},
        // Edits the route, then takes it as saved.
        {"Ctrl+Shift+Enter",
         [](TTrasyForm *d) {
             // Ctrl+Shift+Enter opens the route's edit dialog; after a save the picker hands back
             // the edited route, not the one it listed.
             gdyDialog<TTrasaForm>([](TTrasaForm *e) {
                 e->EditOpis->setText(u"przez Wieliczkę"_s);
                 QTest::mouseClick(e->ButtonZapisz, Qt::LeftButton);
             });
             QTest::keyClick(d->Grid, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
         },
         QDialog::Accepted, u"przez Wieliczkę"_s},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.jak);
        TTrasa t;
        // Preset so a rejected pick can be seen to leave `t` untouched.
        t.Skad = u"bez zmian"_s;
        // Starts at -1 so a helper that never sets the row count fails the check.
        int wiersze = -1;
        EXPECT_EQ(wybierzWPickerze(t, druga, p.krok, wiersze), p.wynik);
        EXPECT_EQ(wiersze, 2); // the other firm's route is not offered
        if (p.wynik == QDialog::Accepted) {
            EXPECT_EQ(t.Id, druga);
            EXPECT_EQ(t.Skad, u"Kraków - Wieliczka"_s);
            EXPECT_EQ(t.Opis, p.uwagi);
            // The decimal comma reads as 14.5 and is kept whole.
            EXPECT_EQ(t.Kilometry, *Money::parse(u"14,5"_s));
        } else {
            EXPECT_EQ(t.Id, 0);
            EXPECT_EQ(t.Skad, u"bez zmian"_s);
        }
    }
}

// What the dialog saves from its fields: the route text is required, the
// kilometres must read as a number and keep every decimal they had.
TEST_F(Trasy, TheDialogSavesTheKilometresAsTheyReadAndRefusesWhatIsNoRoute)
{
    const int stara = nowa(u"Stara trasa"_s, u"12,5"_s, firma);
    struct Przypadek
    {
        int id;           // 0: a new route
        QString skad;     // null: as shown
        QString km;       // typed over the field; null: as shown
        QString blad;     // the refusal, empty when it saves
        QString zapisane; // kilometres stored
    };
    // Cases cover a blank route text, then empty, mixed, and overflowing kilometres. The untouched
    // default of 0 saves as "0", and an existing route saved without edits keeps 12,5.
    const Przypadek przypadki[] = {
        {0, u"  "_s, u"10"_s, TTrasaForm::BrakTrasy, {}},
        {0, u"A - B"_s, u""_s, TTrasaForm::ZleKilometry, {}},
        {0, u"A - B"_s, u"1 2x"_s, TTrasaForm::ZleKilometry, {}},
        {0, u"A - B"_s, u"99999999999999999999"_s, TTrasaForm::ZleKilometry, {}},
        {0, u"A - B"_s, QString(), {}, u"0"_s},
        {0, u"A - B"_s, u"12"_s, {}, u"12"_s},
        {stara, QString(), QString(), {}, u"12,5"_s},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE((p.skad + u'|' + p.km).toStdString());
        komunikaty.clear();
        std::optional<TTrasa> rekord;
        if (p.id)
            rekord = wczytaj(p.id);
        TTrasaForm d(okno->Baza(), rekord ? &*rekord : nullptr, okno.get());
        // A stored route shows its kilometres with a decimal comma, and a new one shows 0.
        EXPECT_EQ(d.EditKilometry->text(), p.id ? u"12,5"_s : u"0"_s);
        if (!p.skad.isNull())
            d.EditSkad->setText(p.skad);
        if (!p.km.isNull())
            d.EditKilometry->setText(p.km); // as pasted: typing takes digits only
        d.ZapiszDane();
        if (!p.blad.isEmpty()) {
            EXPECT_EQ(komunikaty, QStringList{p.blad});
            // The refusal's title comes from `TEdycjaForm`, shared with other edit dialogs.
            EXPECT_EQ(tytuly.last(), TEdycjaForm::TytulBledu);
            EXPECT_NE(d.result(), QDialog::Accepted);
            continue;
        }
        EXPECT_TRUE(komunikaty.isEmpty());
        ASSERT_GT(d.Rekord().Id, 0);
        const TTrasa zapisana = wczytaj(d.Rekord().Id);
        // `TekstKilometrow` formats the stored value the way the field shows it, so "12,5" proves
        // the decimal survived.
        EXPECT_EQ(TTrasaForm::TekstKilometrow(zapisana.Kilometry), p.zapisane);
        EXPECT_EQ(zapisana.FirmaId, firma);
        EXPECT_EQ(zapisana.Dokad, QString());
        if (p.id) {
            // Editing updates the same record rather than adding one.
            EXPECT_EQ(zapisana.Id, p.id);
        }
    }

    TTrasaForm d(okno->Baza(), nullptr, okno.get());
    d.EditKilometry->clear();
    // Typed keys pass digits only, so letters, the comma and the minus drop and "1a2,5-" becomes
    // 125.
    QTest::keyClicks(d.EditKilometry, u"1a2,5-"_s);
    EXPECT_EQ(d.EditKilometry->text(), u"125"_s);
}

} // namespace
