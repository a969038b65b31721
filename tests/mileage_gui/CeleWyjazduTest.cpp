/*
 * Tests the trip-purpose picker on the mileage window fixture. Two purposes of the working firm
 * and one of another firm are added through the controller. The picker opens with the second
 * purpose preset, and a key step on its grid either accepts with Shift+Enter or rejects with Esc.
 * The helper wybierzWPickerze returns the dialog's result, fills in the number of grid rows and
 * gives back the chosen purpose.
 */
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
    // Adds a purpose through the controller on the window's own database; returns its key.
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
        // Starts at -1 so that a picker which never reports its rows fails the check below.
        int wiersze = -1;
        EXPECT_EQ(wybierzWPickerze(c, drugi, p.krok, wiersze), p.wynik);
        EXPECT_EQ(wiersze, 2); // the other firm's purpose is not offered
        // A rejected picker gives nothing: the record keeps key 0 and no text.
        EXPECT_EQ(c.Id, p.wynik == QDialog::Accepted ? drugi : 0);
        EXPECT_EQ(c.Opis, p.wynik == QDialog::Accepted ? u"Zakup materiałów"_s : QString());
    }
}

} // namespace
