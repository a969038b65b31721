#include "tests/mileage_gui/KilometrowkaOknaFixture.h"

#include "core/UDsManager.h"
#include "core/UMainForm.h"
#include "mileage/UCeleWyjazduForm.h"
#include "mileage/UOknaKilometrowki.h"
#include "mileage/UPracownikKontroler.h"
#include "mileage/USamochodKontroler.h"

#include "platform/grid/DataGrid.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class CeleWyjazdu : public trs::test::KilometrowkaOkna
{
protected:
    int nowy(const QString &opis, int firmaId)
    {
        TCelWyjazdu c;
        c.Opis = opis;
        c.FirmaId = firmaId;
        return TCelWyjazduKontroler().Dodaj(okno->Baza(), &c);
    }
    bool istnieje(int id)
    {
        return trs::test::scalar(okno->Baza()->Polaczenie(), u"SELECT COUNT(*) FROM celwyjazdu WHERE celwyjazdu_id = %1"_s.arg(id))
                   .toInt()
               == 1;
    }
};

TEST_F(CeleWyjazdu, ThePickerGivesTheChosenPurposeOfTheWorkingFirmAndCancellingGivesNothing)
{
    nowy(u"Spotkanie z klientem"_s, firma);
    const int drugi = nowy(u"Zakup materiałów"_s, firma);
    nowy(u"Cel innej firmy"_s, firma + 1);

    struct Przypadek
    {
        const char *jak;
        std::function<void(TCeleWyjazduForm *)> krok;
        int wynik;
    };
    const Przypadek przypadki[] = {
        {"Shift+Enter", [](TCeleWyjazduForm *d) { QTest::keyClick(d->Grid, Qt::Key_Return, Qt::ShiftModifier); },
         QDialog::Accepted},
        {"Esc", [](TCeleWyjazduForm *d) { QTest::keyClick(d->Grid, Qt::Key_Escape); }, QDialog::Rejected},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.jak);
        TCelWyjazdu c;
        int wiersze = -1;
        EXPECT_EQ(wybierzWPickerze(c, drugi, p.krok, wiersze), p.wynik);
        EXPECT_EQ(wiersze, 2); // the other firm's purpose is not offered
        EXPECT_EQ(c.Id, p.wynik == QDialog::Accepted ? drugi : 0);
        EXPECT_EQ(c.Opis, p.wynik == QDialog::Accepted ? u"Zakup materiałów"_s : QString());
    }
}

// A purpose that a trip names stays, with the database's reason; the trip
// keeps its purpose and the list shows what the database holds now.
TEST_F(CeleWyjazdu, APurposeThatATripNamesIsNotDeleted)
{
    TPracownik kierowca;
    kierowca.Nazwisko = u"Kowalski"_s;
    kierowca.FirmaId = firma;
    TSamochod pojazd;
    pojazd.NrRejestracyjny = u"KR 12345"_s;
    pojazd.FirmaId = firma;
    ASSERT_GT(TPracownikKontroler().Dodaj(okno->Baza(), &kierowca), 0);
    ASSERT_GT(TSamochodKontroler().Dodaj(okno->Baza(), &pojazd), 0);
    const int uzywany = nowy(u"Spotkanie z klientem"_s, firma);
    fbdb::Connection &c = okno->Baza()->Polaczenie();
    const int wpis = trs::test::insertRow(c, u"kilometrowka"_s,
                                          {{u"km_firma_id"_s, firma},
                                           {u"km_pracownik_id"_s, kierowca.Id},
                                           {u"km_pojazd_id"_s, pojazd.Id},
                                           {u"km_cel_wyjazdu_id"_s, uzywany}});

    okno->Akcja(u"ActionPokazCeleWyjazdu"_s)->trigger();
    ASSERT_EQ(okno->Okna()->subWindowList().size(), 1);
    auto *lista = qobject_cast<TCeleWyjazduForm *>(okno->Okna()->subWindowList().first()->widget());
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(lista->Grid->locate(uzywany));
    nowy(u"Dodany na innym stanowisku"_s, firma);

    QTest::mouseClick(lista->ButtonUsun, Qt::LeftButton);

    const QString powod = TDsManager::SzablonBleduZapisu.arg(QString()) + u"\n\r"_s + TDsManager::DrugaLiniaKluczObcy;
    EXPECT_EQ(komunikaty, (QStringList{u"Czy na pewno chcesz usunąć wybraną pozycję?"_s, powod}));
    EXPECT_TRUE(istnieje(uzywany));
    EXPECT_EQ(trs::test::scalar(c, u"SELECT km_cel_wyjazdu_id FROM kilometrowka WHERE km_id = %1"_s.arg(wpis)).toInt(),
              uzywany);
    EXPECT_EQ(lista->Grid->model()->rowCount(), 2); // read again
    EXPECT_EQ(lista->BiezacyKlucz(), uzywany);
}

TEST_F(CeleWyjazdu, EachChoiceOfTheMenuOpensANewList)
{
    QList<TCeleWyjazduForm *> listy;
    ASSERT_NO_FATAL_FAILURE(otworzDwieListy(u"ActionPokazCeleWyjazdu"_s, listy));
    for (TCeleWyjazduForm *lista : listy)
        EXPECT_EQ(lista->windowTitle(), u"Cele wyjazdu"_s);
}

} // namespace
