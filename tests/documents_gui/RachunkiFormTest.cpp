#include "tests/documents_gui/DokumentyOknaFixture.h"

#include "documents/URachunekForm.h"
#include "documents/URachunkiForm.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridModel.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

class RachunkiOkno : public trs::test::DokumentyOkna
{
protected:
    // The list from the main window's action.
    TRachunkiForm *otworz() { return otworzListe<TRachunkiForm>(u"ActionPokazRachunki"_s); }
    static QList<int> klucze(TRachunkiForm *l) { return kluczeListy(l->Grid, u"rach_id"_s); }
    // The totals of quantity, net, VAT and gross as the grid shows them.
    static QStringList sumy(TRachunkiForm *l)
    {
        QStringList s;
        for (const QString &pole : {u"rach_ilosc"_s, u"wartosc_netto"_s, u"wartosc_vat"_s, u"wartosc_brutto"_s})
            s << l->Grid->gridModel()->totalText(l->Grid->gridModel()->columnOfField(pole)).trimmed();
        return s;
    }
};

TEST_F(RachunkiOkno, OpensOnTodaysPeriodWithTheFirmsBillsAndTotalsTheRowsShown)
{
    const int rok = QDate::currentDate().year();
    TGlobalnyHelper::UstawZegar([rok] { return QDate(rok, 3, 31); });
    const int skoda = pojazd(u"KR 1001"_s);
    const int fiat = pojazd(u"KR 2002"_s, 0, 0, 650, 0, u"Fiat"_s);
    const int orlen = kontrahent(u"Orlen S.A."_s);
    const int a = rachunek(skoda, QDate(rok, 3, 31), u"FV 12/03"_s, "40.5", "246.00", "46.00", orlen).Id;
    const int b = rachunek(fiat, QDate(rok, 3, 1), u"FV 7/03"_s, "1", "1230.00", "230.00").Id;
    const int luty = rachunek(skoda, QDate(rok, 2, 28), u"FV 3/02"_s).Id;
    // Another firm's vehicle and bill in the same month are never listed.
    const int inna = innaFirma();
    const int obcy = pojazd(u"WA 1"_s, 0, 0, 1598, inna);
    rachunek(obcy, QDate(rok, 3, 15), u"FV 12/03"_s, "1", "99.00", "9.00", 0, inna);

    TRachunkiForm *l = otworz();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->windowTitle(), u"Rachunki"_s);
    EXPECT_TRUE(l->parentWidget()->isMaximized());
    EXPECT_TRUE(l->RadioButtonOkresWyjazdu->isChecked());
    EXPECT_FALSE(l->GroupBoxDataWyjazdu->isEnabled());
    EXPECT_EQ(l->ComboBoxOkres->currentData().toInt(), okres(rok, 3));
    EXPECT_EQ(l->ComboBoxSzablonDaty->currentText(), u"Ostatni miesiąc"_s);
    EXPECT_EQ(l->ComboBoxPojazd->findData(obcy), -1);
    EXPECT_EQ(klucze(l), (QList<int>{a, b}));
    EXPECT_EQ(sumy(l), (QStringList{u"41,50"_s, u"1 200,00"_s, u"276,00"_s, u"1 476,00"_s}));

    // The quick filter by contractor: the totals of the rows left.
    l->ComboBoxFiltruj->setCurrentIndex(l->ComboBoxFiltruj->findText(u"Wg. kontrahenta"_s));
    wpisz(l->EditFiltruj, u"orl"_s);
    EXPECT_EQ(klucze(l), QList<int>{a});
    EXPECT_EQ(sumy(l), (QStringList{u"40,50"_s, u"200,00"_s, u"46,00"_s, u"246,00"_s}));
    QTest::mouseClick(l->ButtonWyczysc, Qt::LeftButton);

    // The date mode reads the template's range; the vehicle narrows the next reading.
    QTest::mouseClick(l->RadioButtonDataWyjazdu, Qt::LeftButton);
    QTest::mouseClick(l->ButtonWyszukaj, Qt::LeftButton);
    EXPECT_EQ(klucze(l), (QList<int>{a, b, luty}));
    wybierzKlawiszami(l->ComboBoxPojazd, skoda);
    QTest::mouseClick(l->ButtonWyszukaj, Qt::LeftButton);
    EXPECT_EQ(klucze(l), (QList<int>{a, luty}));

    // One list: the action brings it forward.
    EXPECT_EQ(otworz(), l);
    EXPECT_EQ(okno->Okna()->subWindowList().size(), 1);
}

} // namespace
