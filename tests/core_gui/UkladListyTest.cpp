/*
 * Checks that a list window writes its grid's column widths and hidden columns to a per-user file
 * in the temp directory when closed, and that a new instance using the same key restores them. The
 * file name joins the user, the key passed to UstawZapisUkladu and the grid name.
 */
#include "tests/core_gui/ShellFixture.h"

#include "core/UMainForm.h"
#include "core/UStawkiVatForm.h"

#include "platform/grid/DataGrid.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace {

using UkladListy = trs::test::ShellTest;

// A list window keeps its column layout per user, window and grid.
TEST_F(UkladListy, AListKeepsItsColumnLayoutPerUser)
{
    TMainForm okno;
    gdyLogowanie();
    ASSERT_TRUE(okno.Uruchom());
    QString plik;
    int szerokosc = 0;
    {
        TStawkiVatForm lista(okno.Baza());
        lista.UstawZapisUkladu(QStringLiteral("TStawkiVatForm"));
        plik = lista.PlikUkladu();
        EXPECT_EQ(QFileInfo(plik).fileName(), QStringLiteral("Admin_TStawkiVatForm_GridLista.tmp"));
        EXPECT_EQ(QFileInfo(plik).absolutePath() + u'/', TAppHelper::DajSciezkeTmp());
        QHeaderView *h = lista.Grid->horizontalHeader();
        // Widening column 3 by 57 gives a width that differs from the default, so a successful
        // restore is visible.
        szerokosc = h->sectionSize(3) + 57;
        h->resizeSection(3, szerokosc);
        h->setSectionHidden(4, true);
        lista.reject();
    }
    ASSERT_TRUE(QFileInfo::exists(plik));
    TStawkiVatForm ponownie(okno.Baza());
    ponownie.UstawZapisUkladu(QStringLiteral("TStawkiVatForm"));
    EXPECT_EQ(ponownie.Grid->horizontalHeader()->sectionSize(3), szerokosc);
    EXPECT_TRUE(ponownie.Grid->horizontalHeader()->isSectionHidden(4));
}

} // namespace
