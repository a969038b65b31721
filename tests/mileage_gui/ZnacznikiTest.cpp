#include "tests/core_gui/ShellFixture.h"

#include "core/UDsManager.h"
#include "core/UMainForm.h"
#include "mileage/UZnacznikiForm.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridModel.h"
#include "platform/widgets/ImageComboBox.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The main window after a login; the tags are those a new database seeds.
class Znaczniki : public trs::test::OknoGlowne
{
protected:
    void podlacz(TMainForm &) override {} // no list windows: the tests open the tags' window themselves
    QString opis(int nr, int kategoria = 1)
    {
        return trs::test::scalar(okno->Baza()->Polaczenie(),
                                 u"SELECT znacz_opis_znacznika FROM znacznik WHERE znacz_nr_znacznika = %1 AND znacz_kategoria = %2"_s
                                     .arg(nr)
                                     .arg(kategoria))
            .toString();
    }
    // Opens the description cell of tag `nr` for typing and types `tekst`.
    static QLineEdit *wpisz(TZnacznikiForm *d, int nr, const QString &tekst)
    {
        DataGrid *g = d->GridLista;
        const int wiersz = g->gridModel()->findRow(u"znacz_nr_znacznika"_s, nr);
        const QModelIndex komorka = g->model()->index(wiersz, g->gridModel()->columnOfField(u"znacz_opis_znacznika"_s));
        g->setCurrentIndex(komorka);
        g->edit(komorka);
        auto *edytor = qobject_cast<QLineEdit *>(g->indexWidget(komorka));
        if (!edytor) {
            ADD_FAILURE() << "the description cell does not open";
            return nullptr;
        }
        edytor->selectAll();
        for (QChar znak : tekst) // typed as keys that carry the letter (keyClicks knows ASCII only)
            QTest::sendKeyEvent(QTest::Click, edytor, Qt::Key_unknown, QString(znak), Qt::NoModifier);
        EXPECT_EQ(edytor->text(), tekst);
        return edytor;
    }
    // Clicks the row of tag `nr` (the user moves to another row).
    static void kliknij(TZnacznikiForm *d, int nr)
    {
        DataGrid *g = d->GridLista;
        const QModelIndex k = g->model()->index(g->gridModel()->findRow(u"znacz_nr_znacznika"_s, nr), 1);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(k).center());
    }
};

TEST_F(Znaczniki, TheLoaderOffersTheTagsOfACategoryByNumber)
{
    struct Przypadek
    {
        int kategoria;
        int znaczniki;
    };
    for (const Przypadek p : {Przypadek{1, 20}, Przypadek{11, 0}}) {
        SCOPED_TRACE(p.kategoria);
        ImageComboBox wybor;
        int zmiany = 0;
        QObject::connect(&wybor, &QComboBox::currentIndexChanged, [&] { ++zmiany; });
        QMenu menu;
        menu.addAction(u"stara pozycja"_s);
        TFiltrZnacznik filtr;
        filtr.Kategoria = QString::number(p.kategoria);
        ASSERT_TRUE(TZnacznikiForm::LadujImageComboBox(okno->Baza(), &filtr, nullptr, &wybor, &menu));
        ASSERT_EQ(wybor.count(), p.znaczniki + 1);
        ASSERT_EQ(menu.actions().size(), p.znaczniki + 1);
        EXPECT_EQ(menu.actions().first()->text(), u"Brak"_s);
        for (int i = 0; i <= p.znaczniki; ++i) {
            EXPECT_EQ(wybor.value(i), i); // the tag number, the picture's too
            EXPECT_EQ(wybor.imageIndex(i), i);
            EXPECT_EQ(wybor.itemText(i), QString());
            EXPECT_EQ(TZnacznikiForm::NrZnacznika(menu.actions().at(i)), i);
        }
        EXPECT_EQ(zmiany, 0); // filling the chooser sets nothing off
    }
    EXPECT_FALSE(TZnacznikiForm::LadujImageComboBox(okno->Baza(), nullptr, nullptr, nullptr, nullptr));
}

TEST_F(Znaczniki, ADescriptionTypedInTheWindowReachesTheSubMenu)
{
    TZnacznik wybrany;
    gdyDialog<TZnacznikiForm>([this](TZnacznikiForm *d) {
        EXPECT_EQ(d->GridLista->model()->rowCount(), 20);
        wpisz(d, 3, u"Wyjazd służbowy"_s);
        kliknij(d, 5);
        EXPECT_EQ(opis(3), u"Wyjazd służbowy"_s); // leaving the row wrote it
        const int wiersz3 = d->GridLista->gridModel()->findRow(u"znacz_nr_znacznika"_s, 3);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return d->GridLista->gridModel()->value(wiersz3, u"znacz_opis_znacznika"_s).toString() == u"Wyjazd służbowy"_s;
        }));
        for (QChar znak : u"Serwis"_s) // typing on the row edits its description
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(znak), Qt::NoModifier);
        QTest::mouseClick(d->ButtonZamknij, Qt::LeftButton);
    });
    EXPECT_EQ(TZnacznikiForm::Pokaz(wybrany, 1), QDialog::Accepted);
    EXPECT_EQ(wybrany.NrZnacznika, 5); // the tag of the current row
    EXPECT_EQ(wybrany.Kategoria, 1);
    EXPECT_EQ(wybrany.OpisZnacznika, u"Serwis"_s);

    QMenu menu;
    ImageComboBox wybor;
    TFiltrZnacznik filtr;
    filtr.Kategoria = u"1"_s;
    ASSERT_TRUE(TZnacznikiForm::LadujImageComboBox(okno->Baza(), &filtr, nullptr, &wybor, &menu));
    ASSERT_EQ(menu.actions().size(), 21);
    EXPECT_EQ(menu.actions().at(3)->text(), u"Wyjazd służbowy"_s);
    EXPECT_EQ(TZnacznikiForm::NrZnacznika(menu.actions().at(3)), 3);
    EXPECT_EQ(wybor.itemText(3), u"Wyjazd służbowy"_s);
    EXPECT_EQ(menu.actions().at(4)->text(), QString());
    EXPECT_EQ(opis(3, 2), QString()); // another category's tag 3 is another tag
}

// A description still in its cell is written however the window closes.
TEST_F(Znaczniki, TheDescriptionBeingTypedIsWrittenWhenTheWindowCloses)
{
    struct Przypadek
    {
        const char *jak;
        std::function<void(TZnacznikiForm *)> zamknij;
        int wynik;
    };
    const Przypadek przypadki[] = {
        {"Zamknij", [](TZnacznikiForm *d) { QTest::mouseClick(d->ButtonZamknij, Qt::LeftButton); }, QDialog::Accepted},
        {"title bar", [](TZnacznikiForm *d) { d->close(); }, QDialog::Rejected},
    };
    int nr = 7;
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.jak);
        const QString tekst = u"Opis %1"_s.arg(nr);
        bool zamkniete = false;
        gdyDialog<TZnacznikiForm>([&](TZnacznikiForm *d) {
            wpisz(d, nr, tekst);
            p.zamknij(d);
            zamkniete = !d->isVisible();
        });
        TZnacznik z;
        EXPECT_EQ(TZnacznikiForm::Pokaz(z, 1), p.wynik);
        EXPECT_TRUE(zamkniete);
        EXPECT_EQ(opis(nr), tekst);
        ++nr;
    }
}

// A description the database cannot take is said, and stays in its cell
// until the user drops it.
TEST_F(Znaczniki, AnErrorWritingADescriptionIsShownAndTheTextKept)
{
    gdyDialog<TZnacznikiForm>([this](TZnacznikiForm *d) {
        QLineEdit *edytor = wpisz(d, 2, u"Жук"_s);
        ASSERT_NE(edytor, nullptr);
        QTest::mouseClick(d->ButtonZamknij, Qt::LeftButton);
        ASSERT_EQ(komunikaty.size(), 1);
        EXPECT_TRUE(komunikaty.first().contains(TDsManager::DrugaLiniaZnak)) << komunikaty.first().toStdString();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(edytor->text(), u"Жук"_s);
        QTest::keyClick(edytor, Qt::Key_Escape); // drops the text
        QTest::mouseClick(d->ButtonZamknij, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    TZnacznik z;
    EXPECT_EQ(TZnacznikiForm::Pokaz(z, 1), QDialog::Accepted);
    EXPECT_EQ(opis(2), QString());
    EXPECT_EQ(komunikaty.size(), 1);
}

} // namespace
