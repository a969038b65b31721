/*
 * Renders a DataGrid and a plain QTableView into PNG files for a person to look at; the only
 * checks are that each window gets shown.
 */
#include "platform/grid/DataGrid.h"
#include "tests/platform_gui/GridTestData.h"
#include <QTest>
#include <QApplication>
#include <QStyle>
#include "platform/grid/GridHeader.h"
#include <QScrollBar>
namespace {
class Scratch : public GridTestData {};
TEST_F(Scratch, Shot)
{
    DataGrid grid;
    GridLayout l = layout();
    // Gives the sixth column of the test layout a group label before the layout goes to the grid.
    l.columns[5].group = QStringLiteral("Podsumowanie");
    grid.setGridLayout(l);
    grid.setKeyField(QStringLiteral("id"));
    grid.setQuery(&query);
    grid.resize(560, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setOrderText(QStringLiteral("NAZWA DESC"));
    grid.grab().save(QStringLiteral("/tmp/grid1.png"));
    // Crops the top-left 160 by 65 corner, where the header is, and scales it up four times.
    grid.grab().copy(QRect(0, 0, 160, 65)).scaled(640, 260).save(QStringLiteral("/tmp/crop.png"));
    qWarning() << grid.gridHeader()->sortIndicatorSection() << QApplication::style()->name();
    grid.resize(300, 200);
    QCoreApplication::processEvents();
    // After the grid is shrunk to 300 by 200, it scrolls sideways by 100 so the second picture
    // shows the header scrolled.
    grid.horizontalScrollBar()->setValue(100);
    QCoreApplication::processEvents();
    grid.grab().save(QStringLiteral("/tmp/grid2.png"));
}
}
#include <QStandardItemModel>
#include <QTableView>
#include <QHeaderView>
TEST(Scratch2, PlainHeader)
{
    QStandardItemModel m(3, 2);
    m.setHorizontalHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("B")});
    QTableView v;
    v.setModel(&m);
    v.horizontalHeader()->setSortIndicatorShown(true);
    // A stock header with a descending sort mark on its first column, to compare with the grid's
    // own header.
    v.horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    v.resize(300, 150);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    v.grab().copy(QRect(0, 0, 160, 40)).scaled(640, 160).save(QStringLiteral("/tmp/plain.png"));
}
