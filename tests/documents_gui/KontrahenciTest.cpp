/*
 * Tests the contractor list opened by the main window's action. The list shows only the current
 * firm's contractors, and the one added through the `TKontrahentForm` dialog is stored with that
 * firm's key, kind 1, and its correspondence address. The NIP quick filter narrows the rows by the
 * digits typed. Deleting a contractor named by a bill is refused with the controller's deletion
 * error, while an unused contractor is removed.
 */
#include "tests/documents_gui/DokumentyOknaFixture.h"

#include "documents/UKontrahenciForm.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridModel.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

class KontrahenciOkno : public trs::test::DokumentyOkna
{
protected:
    // A new list from the main window's action.
    TKontrahenciForm *otworz() { return otworzListe<TKontrahenciForm>(u"ActionPokazKontrahenta"_s); }
    // Returns the `firma_id` keys in the grid's row order. This lets the tests compare both
    // membership and order.
    static QList<int> klucze(TKontrahenciForm *l) { return kluczeListy(l->Grid, u"firma_id"_s); }
};

TEST_F(KontrahenciOkno, TheListHoldsTheFirmsContractorsAndSavesNewOnesAsItsOwn)
{
    const int orlen = kontrahent(u"Orlen S.A."_s, 0, u"7740001454"_s);
    // A contractor of another firm is added so the test can show the list leaves it out.
    kontrahent(u"Obcy kontrahent"_s, innaFirma());

    TKontrahenciForm *l = otworz();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->windowTitle(), u"Kontrahenci"_s);
    EXPECT_EQ(l->RodzajFirma, u"1"_s);
    EXPECT_EQ(klucze(l), QList<int>{orlen});
    EXPECT_FALSE(l->ButtonUzyj->isVisible());
    EXPECT_EQ(l->findChild<QPushButton *>(u"ButtonUstawDomyslna"_s), nullptr);
    EXPECT_EQ(l->ComboBoxFiltruj->count(), 2);
    EXPECT_EQ(l->ComboBoxFiltruj->currentText(), u"Wg.Nazwy"_s);

    // A new contractor: the firm's own, kind 1, its correspondence address too.
    QString tytul, podpis;
    gdyDialog<TKontrahentForm>([&](TKontrahentForm *d) {
        tytul = d->windowTitle();
        podpis = d->CheckBoxAktywny->text();
        wpisz(d->EditSkrot, u"Shell"_s);
        wpisz(d->EditNazwa, u"Shell Polska sp. z o.o."_s);
        wpisz(d->EditAdresKoresp, u"ul. Bokserska 66"_s);
        // Ctrl+Insert in the dialog saves the contractor. The list then puts its grid on the new
        // key.
        QTest::keyClick(d->EditNazwa, Qt::Key_Insert, Qt::ControlModifier);
    });
    QTest::mouseClick(l->ButtonDodaj, Qt::LeftButton);
    ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
    EXPECT_EQ(tytul, u"Kontrahent"_s);
    EXPECT_EQ(podpis, u"Aktywny"_s);
    const int shell = ile(u"SELECT firma_id FROM kontrahent WHERE firma_skrot = 'Shell'"_s);
    ASSERT_GT(shell, 0);
    EXPECT_EQ(l->Grid->currentKey().toInt(), shell);
    EXPECT_EQ(klucze(l), (QList<int>{orlen, shell}));
    // The stored kind is 1, the same value as the list's `RodzajFirma`.
    EXPECT_EQ(ile(u"SELECT firma_rodzaj FROM kontrahent WHERE firma_id = %1"_s.arg(shell)), 1);
    EXPECT_EQ(ile(u"SELECT firma_firma_id FROM kontrahent WHERE firma_id = %1"_s.arg(shell)), firma);
    EXPECT_EQ(trs::test::scalar(c(), u"SELECT firma_adres_koresp FROM kontrahent WHERE firma_id = %1"_s.arg(shell)).toString(),
              u"ul. Bokserska 66"_s);

    // The quick filter by NIP.
    l->ComboBoxFiltruj->setCurrentIndex(1);
    wpisz(l->EditFiltruj, u"7740"_s);
    EXPECT_EQ(klucze(l), QList<int>{orlen});
    QTest::mouseClick(l->ButtonWyczysc, Qt::LeftButton);

    // A contractor a bill names stays, said so; the other one, the last left, goes.
    rachunek(pojazd(u"KR 1"_s), TGlobalnyHelper::Dzis(), u"FV 1"_s, "1", "123.00", "23.00", orlen);
    ASSERT_TRUE(l->Grid->locate(orlen));
    QTest::mouseClick(l->ButtonUsun, Qt::LeftButton);
    EXPECT_EQ(komunikaty.last(), TKontroler::BladUsuwania);
    EXPECT_EQ(klucze(l), (QList<int>{orlen, shell}));
    ASSERT_TRUE(l->Grid->locate(shell));
    // Shell is named by no bill, so it is deleted, leaving Orlen alone in the list.
    QTest::mouseClick(l->ButtonUsun, Qt::LeftButton);
    EXPECT_EQ(klucze(l), QList<int>{orlen});
}

} // namespace
