#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumnsDialog.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridModel.h"
#include "tests/fixtures/ChildLimits.h"
#include "tests/fixtures/Files.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/platform_gui/GridTestData.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <functional>
#include <sys/wait.h>

namespace {

class DataGridTest : public GridTestData
{
protected:
    void SetUp() override
    {
        GridTestData::SetUp();
        grid.setGridLayout(layout());
        grid.setKeyField(QStringLiteral("id"));
        grid.setQuery(&query);
        grid.resize(700, 400);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    GridModel &model() { return *grid.gridModel(); }
    QList<int> keys(const QList<QVariant> &values)
    {
        QList<int> ids;
        for (const QVariant &v : values)
            ids << v.toInt();
        return ids;
    }
    QList<int> shownIds()
    {
        QList<int> ids;
        for (int r = 0; r < model().rowCount(); ++r)
            ids << model().value(r, QStringLiteral("id")).toInt();
        return ids;
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        const QRect cell = grid.visualRect(model().index(row, 2));
        ASSERT_TRUE(grid.viewport()->rect().contains(cell.center()));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    void clickTitle(int column, Qt::KeyboardModifiers modifiers = {})
    {
        GridHeader *h = grid.gridHeader();
        const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2,
                        h->filterRowTop() - h->lineHeight() / 2); // the title line, above the filter row
        QTest::mouseClick(h->viewport(), Qt::LeftButton, modifiers, at);
    }
    QLineEdit *filterEditor(int column) { return grid.gridHeader()->filterEditor(column); }
    // Types `text` into a field key by key, Polish letters too.
    static void type(QWidget *field, const QString &text)
    {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // Renames a row, committed.
    void rename(int id, const QString &name)
    {
        fbdb::Transaction tr(conn);
        fbdb::Statement s(conn, QStringLiteral("UPDATE pozycja SET nazwa = :nazwa WHERE id = :id"));
        s.setText(u"nazwa", name);
        s.setInt(u"id", id);
        s.execute(tr);
        tr.commit();
    }
    // The rows of the column whose text the view would have to cut to fit.
    static QList<int> cutRows(DataGrid &g, int column)
    {
        QList<int> rows;
        for (int r = 0; r < g.model()->rowCount(); ++r)
            if (g.sizeHintForIndex(g.model()->index(r, column)).width() > g.columnWidth(column) - 1) // the grid line
                rows << r;
        return rows;
    }
    // Fields of the saved state that carry a width.
    static QStringList savedWidths(const DataGrid &g)
    {
        QStringList fields;
        for (const QJsonValue &c : QJsonDocument::fromJson(g.saveState()).object().value(QStringLiteral("columns")).toArray())
            if (c.toObject().contains(QStringLiteral("width")))
                fields << c.toObject().value(QStringLiteral("field")).toString();
        return fields;
    }

    DataGrid grid;
};

TEST_F(DataGridTest, SelectedRowsWalkFromTheLastSelected)
{
    clickRow(5);
    clickRow(2, Qt::ControlModifier);
    clickRow(9, Qt::ControlModifier);
    EXPECT_EQ(keys(grid.selectedKeys()), (QList<int>{10, 3, 6}));
    EXPECT_EQ(grid.selectedRows(), (QList<int>{9, 2, 5}));

    // Sorting moves the rows, not the selection or its order.
    grid.setOrderText(QStringLiteral("NAZWA"));
    EXPECT_EQ(keys(grid.selectedKeys()), (QList<int>{10, 3, 6}));
    EXPECT_EQ(grid.currentKey().toInt(), 10);

    clickRow(model().findRow(QStringLiteral("id"), 3), Qt::ControlModifier); // deselects
    EXPECT_EQ(keys(grid.selectedKeys()), (QList<int>{10, 6}));
    clickRow(0);
    EXPECT_EQ(keys(grid.selectedKeys()), (QList<int>{model().value(0, QStringLiteral("id")).toInt()}));
}

// The rows the view shows selected, and the current one, stay the same rows
// through title clicks: two or three of them, and a range of most of them.
TEST_F(DataGridTest, TitleClickKeepsTheSelectedAndTheCurrentRows)
{
    const auto selectedIds = [this] {
        QList<int> ids;
        for (const QModelIndex &i : grid.selectionModel()->selectedRows())
            ids << model().value(i.row(), QStringLiteral("id")).toInt();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    const struct
    {
        int first, last; // the rows clicked, the last with shift
        QList<int> ids;
        int current;
    } cases[] = {{4, 4, {5}, 5}, {1, 10, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 11}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ids.size());
        grid.setOrderText(QString());
        clickRow(c.first);
        clickRow(c.last, Qt::ShiftModifier);
        ASSERT_EQ(selectedIds(), c.ids);
        for (const int column : {2, 2, 3}) { // Nazwa, Nazwa DESC, Kwota
            clickTitle(column);
            EXPECT_EQ(selectedIds(), c.ids);
            EXPECT_EQ(grid.currentKey().toInt(), c.current);
        }
    }
}

// A change of the rows' order does not reach the grid's vertical header, which
// would walk every row before each sort. The header's connection is removed
// by the name Qt gives it: when a Qt release names or connects it otherwise,
// a plain view's header no longer has that connection to remove either, and
// this test fails instead of the sort quietly walking every row again.
TEST_F(DataGridTest, TheVerticalHeaderDoesNotFollowEachChangeOfTheRowsOrder)
{
    const char *signal = SIGNAL(layoutAboutToBeChanged(QList<QPersistentModelIndex>,QAbstractItemModel::LayoutChangeHint));
    const char *slot = SLOT(_q_sectionsAboutToBeChanged(QList<QPersistentModelIndex>,QAbstractItemModel::LayoutChangeHint));
    QTableView plain;
    plain.setModel(grid.model());
    EXPECT_TRUE(QObject::disconnect(grid.model(), signal, plain.verticalHeader(), slot))
        << "a plain view's vertical header follows the rows' order by another connection";
    EXPECT_FALSE(QObject::disconnect(grid.model(), signal, grid.verticalHeader(), slot))
        << "the grid's vertical header still follows each change of the rows' order";
}

TEST_F(DataGridTest, TitleClickSortsAndReportsTheOrder)
{
    QSignalSpy orders(&grid, &DataGrid::orderChanged);
    clickTitle(2); // Nazwa
    clickTitle(2);
    clickTitle(3, Qt::ShiftModifier); // Kwota as a second key
    clickTitle(0);                    // Lp does not sort
    GridHeader *h = grid.gridHeader();
    for (int column : {0, 2}) // nor does a press on the filter row beside its fields
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column + 1) - 1, h->filterRowTop() + 2));
    ASSERT_EQ(orders.size(), 3);
    EXPECT_EQ(orders[0][0].toString().toStdString(), "NAZWA");
    EXPECT_EQ(orders[1][0].toString().toStdString(), "NAZWA DESC");
    EXPECT_EQ(orders[2][0].toString().toStdString(), "NAZWA DESC;KWOTA");
    EXPECT_TRUE(grid.gridHeader()->isSortIndicatorShown());
    EXPECT_EQ(grid.gridHeader()->sortIndicatorSection(), 2);
    EXPECT_EQ(grid.gridHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Polish order, ignoring case, the other way round.
    const QList<int> descending{8, 10, 7, 4, 2, 3, 5, 6, 1, 12, 11, 9};
    EXPECT_EQ(shownIds(), descending);
    EXPECT_EQ(model().data(model().index(0, 0)).toString().toStdString(), "1"); // Lp counts rows as shown

    grid.refresh(); // a re-read keeps the order
    EXPECT_EQ(shownIds(), descending);
    grid.setOrderText(QString()); // back to the order of the query
    EXPECT_EQ(shownIds(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(DataGridTest, QuickFilterIsLiteralText)
{
    grid.locate(4);
    grid.setQuickFilter(QStringLiteral("nazwa"), QStringLiteral("O'Brien"));
    EXPECT_EQ(shownIds(), (QList<int>{2, 4}));
    EXPECT_EQ(grid.currentKey().toInt(), 4); // still shown: still current
    EXPECT_EQ(model().totalText(4).toStdString(), "4");
    for (const char *literal : {"%", "*", "_", "' OR 1=1 --"}) {
        grid.setQuickFilter(QStringLiteral("nazwa"), QString::fromUtf8(literal));
        EXPECT_EQ(model().rowCount(), 0) << literal;
    }
    grid.setQuickFilter(QStringLiteral("nazwa"), QStringLiteral("ŁUK"));
    EXPECT_EQ(shownIds(), (QList<int>{5}));
    grid.setQuickFilter(QStringLiteral("nazwa"), QString());
    EXPECT_EQ(model().rowCount(), 12);
    EXPECT_THROW(grid.setQuickFilter(QStringLiteral("brak"), QStringLiteral("x")), std::logic_error);
}

// What is typed into the filter row keeps the rows whose cells show it;
// the cells of several columns and the quick filter must all match.
TEST_F(DataGridTest, FilterRowKeepsTheRowsShowingEveryTypedText)
{
    rename(6, QStringLiteral("Łódź"));
    grid.refresh();
    type(filterEditor(2), QStringLiteral("łÓ"));
    EXPECT_EQ(shownIds(), QList<int>{6});
    QTest::keyClick(filterEditor(2), Qt::Key_Backspace);
    QTest::keyClick(filterEditor(2), Qt::Key_Backspace);
    EXPECT_EQ(model().rowCount(), 12);

    grid.setOrderText(QStringLiteral("NAZWA DESC"));
    grid.locate(4);
    type(filterEditor(2), QStringLiteral("o"));
    EXPECT_EQ(shownIds(), (QList<int>{7, 4, 2, 3, 1})); // still in the order chosen
    type(filterEditor(5), QStringLiteral("nie"));        // "NIE" for 0
    EXPECT_EQ(shownIds(), (QList<int>{4, 2}));
    EXPECT_EQ(grid.currentKey().toInt(), 4);
    EXPECT_EQ(grid.columnFilter(2).toStdString(), "o");
    // The totals in the header and in the footer are those of the rows shown.
    EXPECT_EQ(model().headerData(3, Qt::Horizontal, GridModel::TotalRole).toString().toStdString(), "   -1 233,50");
    EXPECT_EQ(model().totalText(4).toStdString(), "4");

    grid.setQuickFilter(QStringLiteral("nazwa"), QStringLiteral("JR"));
    EXPECT_EQ(shownIds(), QList<int>{4});
    EXPECT_EQ(model().totalText(4).toStdString(), "1");
    grid.refresh(); // a re-read keeps every filter
    EXPECT_EQ(shownIds(), QList<int>{4});

    grid.clearFilters();
    EXPECT_EQ(model().rowCount(), 12);
    EXPECT_EQ(model().totalText(4).toStdString(), "66");
    EXPECT_EQ(model().filterText().toStdString(), "");
    for (int column : {2, 5})
        EXPECT_EQ(filterEditor(column)->text().toStdString(), "") << column;
    EXPECT_EQ(grid.currentKey().toInt(), 4);
    EXPECT_EQ(grid.orderText().toStdString(), "NAZWA DESC");

    // Hiding a column in the column dialog drops what its field held.
    type(filterEditor(3), QStringLiteral("1 234"));
    EXPECT_EQ(model().rowCount(), 2);
    GridColumnsDialog dialog(&grid);
    for (int i = 0; i < dialog.list()->count(); ++i)
        if (dialog.list()->item(i)->text() == QStringLiteral("Kwota"))
            dialog.list()->item(i)->setCheckState(Qt::Unchecked);
    dialog.accept();
    EXPECT_TRUE(grid.isColumnHidden(3));
    EXPECT_EQ(model().rowCount(), 12);
    EXPECT_EQ(filterEditor(3)->text().toStdString(), "");
}

// Each field of the filter row lies under its column, whatever the user does
// with the columns; the row numbers have none.
TEST_F(DataGridTest, FilterRowFollowsTheColumns)
{
    GridHeader *h = grid.gridHeader();
    EXPECT_EQ(filterEditor(0), nullptr);
    // The fields that are not where their columns are.
    const auto misplaced = [&] {
        QStringList wrong;
        for (int l = 1; l < h->count(); ++l) {
            const QLineEdit *e = filterEditor(l);
            const QRect cell(h->sectionViewportPosition(l), h->filterRowTop(), h->sectionSize(l), h->lineHeight());
            const QRect g = e ? e->geometry() : QRect();
            // Inside the cell, a few pixels from each edge.
            const bool inside = g.left() > cell.left() && g.right() < cell.right() && g.left() - cell.left() < 4
                                && cell.right() - g.right() < 5 && g.top() > cell.top() && g.bottom() < cell.bottom();
            if (!e || e->isVisibleTo(h) == h->isSectionHidden(l) || (e->isVisibleTo(h) && !inside))
                wrong << QString::number(l);
        }
        return wrong.join(u' ').toStdString();
    };
    const struct
    {
        const char *step;
        std::function<void()> act;
    } steps[] = {
        {"as laid out", [] {}},
        {"resized", [&] { h->resizeSection(2, 150); }},
        {"moved", [&] { h->moveSection(h->visualIndex(4), 1); }},
        {"hidden", [&] { h->setSectionHidden(3, true); }},
        {"shown", [&] { h->setSectionHidden(1, false); }},
        {"scrolled", [&] {
             grid.resize(260, 400);
             QCoreApplication::processEvents();
             grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
         }},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_TRUE(QTest::qWaitFor([&] { return misplaced().empty(); })) << misplaced();
    }
    const int scrolled = grid.horizontalScrollBar()->value();
    EXPECT_GT(scrolled, 0);
    EXPECT_LT(h->sectionViewportPosition(2), 0);
    // Typing under a column scrolled into view leaves it there.
    type(filterEditor(6), QStringLiteral("2024-01-1"));
    EXPECT_EQ(shownIds(), (QList<int>{10, 11, 12}));
    EXPECT_EQ(grid.horizontalScrollBar()->value(), scrolled);
}

TEST_F(DataGridTest, RefreshKeepsThePositionOnTheKey)
{
    // One after the other on the same table.
    const struct
    {
        QList<int> deleted;
        int current, expected;
    } steps[] = {
        {{}, 10, 10},
        {{1, 2, 3}, 10, 10}, // rows before it are gone
        {{10}, 10, 11},      // the row itself is gone: the one now at its place
        {{11, 12}, 12, 9},   // the last rows are gone: the new last row
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.current);
        ASSERT_TRUE(grid.locate(s.current));
        deleteRows(s.deleted);
        grid.refresh();
        EXPECT_EQ(grid.currentKey().toInt(), s.expected);
        EXPECT_EQ(keys(grid.selectedKeys()), QList<int>{s.expected});
    }
    EXPECT_FALSE(grid.locate(999));
    EXPECT_EQ(grid.currentKey().toInt(), 9);
}

TEST_F(DataGridTest, LayoutRoundTripsThroughAFile)
{
    GridHeader *h = grid.gridHeader();
    h->resizeSection(2, 177);
    h->setSectionHidden(6, true);
    h->setSectionHidden(1, false);
    h->moveSection(h->visualIndex(4), 1);
    grid.setOrderText(QStringLiteral("KWOTA DESC"));
    const QString file = trs::test::newTempDir() + QStringLiteral("/jan_Kilometrowki_GridLista.tmp");
    ASSERT_TRUE(grid.saveLayout(file));

    DataGrid other;
    other.setGridLayout(layout());
    other.setQuery(&query);
    ASSERT_TRUE(other.loadLayout(file));
    GridHeader *o = other.gridHeader();
    EXPECT_EQ(o->sectionSize(2), 177);
    EXPECT_TRUE(o->isSectionHidden(6));
    EXPECT_FALSE(o->isSectionHidden(1));
    EXPECT_EQ(o->visualIndex(4), 1);
    EXPECT_EQ(other.orderText().toStdString(), "KWOTA DESC");
    EXPECT_EQ(other.saveState(), grid.saveState());

    // A missing or unreadable file changes nothing.
    const QByteArray before = other.saveState();
    QFile corrupt(file);
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write("{\"columns\": [{\"field\": \"nazwa\", \"width\": 5");
    corrupt.close();
    EXPECT_FALSE(other.loadLayout(file));
    EXPECT_FALSE(other.loadLayout(file + QStringLiteral(".missing")));
    EXPECT_EQ(other.saveState(), before);
    // Columns the layout does not have are passed over.
    EXPECT_TRUE(other.restoreState(R"({"columns": [{"field": "usunieta", "width": 50}, {"field": "#", "width": 44}]})"));
    EXPECT_EQ(o->sectionSize(0), 44);
}

// A layout that cannot be written whole (a full disk, met only when the
// written text leaves its buffer) is not saved: the file that was there
// stays as it was, never emptied.
TEST_F(DataGridTest, ALayoutThatCannotBeWrittenLeavesTheFileThatWasThere)
{
    const QString dir = trs::test::newTempDir();
    const QString file = dir + QStringLiteral("/jan_Kilometrowki_GridLista.tmp");
    grid.gridHeader()->resizeSection(2, 177);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = trs::test::startChild([&] {
        const QString why = trs::test::mountSmallDisk(dir, 16);
        if (!why.isEmpty()) {
            std::fprintf(stderr, "no disk of the test's own: %s\n", why.toUtf8().constData());
            return trs::test::ChildSkips;
        }
        QFile before(file);
        if (!before.open(QIODevice::WriteOnly) || before.write("{\"columns\": []}") != 15 || !before.flush())
            return 2;
        before.close();
        trs::test::fillDisk(dir);
        if (grid.saveLayout(file))
            return 3;
        QFile after(file);
        if (!after.open(QIODevice::ReadOnly) || after.readAll() != "{\"columns\": []}")
            return 4;
        return QDir(dir).entryList(QDir::Files) == QStringList{QStringLiteral("fill"), QStringLiteral("jan_Kilometrowki_GridLista.tmp")} ? 0 : 5;
    });
    if (trs::test::childSkipped(child))
        GTEST_SKIP() << "no disk of the test's own (mount namespace)";
}

TEST_F(DataGridTest, ColumnDialogShowsHidesAndOrdersColumns)
{
    for (bool accept : {false, true}) {
        GridColumnsDialog dialog(&grid);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QListWidget *list = dialog.list();
        ASSERT_EQ(list->count(), 7);
        EXPECT_EQ(list->item(1)->text().toStdString(), "Id");
        EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
        list->item(1)->setCheckState(Qt::Checked);
        list->item(2)->setCheckState(Qt::Unchecked); // Nazwa
        list->setCurrentRow(4);                      // Ilość up, before Kwota
        QPushButton *up = nullptr;
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("W górę"))
                up = b;
        ASSERT_TRUE(up);
        QTest::mouseClick(up, Qt::LeftButton);
        const auto *buttons = dialog.findChild<QDialogButtonBox *>();
        QPushButton *close = buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        EXPECT_EQ(close->text().toStdString(), accept ? "OK" : "Anuluj");
        QTest::mouseClick(close, Qt::LeftButton);

        GridHeader *h = grid.gridHeader();
        EXPECT_EQ(h->isSectionHidden(1), !accept);
        EXPECT_EQ(h->isSectionHidden(2), accept);
        EXPECT_EQ(h->visualIndex(4), accept ? 3 : 4);
    }
}

TEST_F(DataGridTest, TypedValueOfAnEditableColumnIsReported)
{
    GridLayout l = layout();
    l.columns[1].editable = true; // nazwa
    grid.setGridLayout(l);
    QSignalSpy edits(&grid, &DataGrid::cellEdited);
    grid.setCurrentIndex(model().index(3, 3)); // kwota: read-only
    QTest::keyClick(&grid, Qt::Key_F2);
    EXPECT_FALSE(grid.viewport()->findChild<QLineEdit *>());
    grid.setCurrentIndex(model().index(3, 2));
    QTest::keyClick(&grid, Qt::Key_F2);
    auto *editor = grid.viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral(" sr"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits in a queued call
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0][0].toInt(), 3);
    EXPECT_EQ(edits[0][1].toString().toStdString(), "nazwa");
    EXPECT_EQ(edits[0][2].toString().toStdString(), "o'brien jr sr");
}

// The widths of a layout are minimums: a column is as wide as its title and
// its texts, up to a limit; a wider declared width stays.
TEST_F(DataGridTest, ColumnsGrowToTheirTitlesAndTextsUpToALimit)
{
    fbdb::Query q;
    q.setConnection(&conn);
    q.setSql(QStringLiteral("SELECT p.*, CAST(LPAD('', 300, 'W') AS VARCHAR(300)) AS dlugi FROM pozycja p ORDER BY id"));
    q.open();
    GridLayout l = layout();
    l.rowNumberWidth = 4;
    for (GridColumn &c : l.columns)
        c.width = 4;
    l.columns[2].width = 250; // kwota
    GridColumn dlugi;
    dlugi.field = QStringLiteral("dlugi");
    dlugi.title = QStringLiteral("Długi");
    l.columns << dlugi;

    DataGrid g;
    g.setGridLayout(l);
    g.setQuery(&q);
    const QFontMetrics titles(g.gridHeader()->font());
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        if (c == 1) { // id: hidden
            EXPECT_TRUE(g.isColumnHidden(c));
            continue;
        }
        EXPECT_EQ(cutRows(g, c), QList<int>{});
        EXPECT_LT(titles.horizontalAdvance(model().headerData(c, Qt::Horizontal).toString()), g.columnWidth(c));
    }
    EXPECT_EQ(g.columnWidth(3), 250);
    EXPECT_EQ(g.columnWidth(7), DataGrid::MaxFittedWidth);
    // A hidden column shown later fits too.
    g.setColumnHidden(1, false);
    EXPECT_EQ(cutRows(g, 1), QList<int>{});
}

// A longer text read later widens its column; a width the user set stays,
// and only such widths are saved.
TEST_F(DataGridTest, ReadingAgainWidensColumnsButNotOneTheUserSized)
{
    const QString longer = QStringLiteral("Przybyszewska-Wierzbicka");
    rename(3, longer);
    grid.refresh();
    EXPECT_EQ(cutRows(grid, 2), QList<int>{});
    EXPECT_EQ(savedWidths(grid), QStringList{});

    grid.gridHeader()->resizeSection(2, 50); // the user's choice
    rename(4, longer + QStringLiteral(" i synowie"));
    grid.refresh();
    EXPECT_EQ(grid.columnWidth(2), 50);
    EXPECT_EQ(savedWidths(grid), QStringList{QStringLiteral("nazwa")});

    // A saved layout wins over the texts as well.
    DataGrid other;
    other.setGridLayout(layout());
    other.setQuery(&query);
    ASSERT_TRUE(other.restoreState(grid.saveState()));
    other.refresh();
    EXPECT_EQ(other.columnWidth(2), 50);
    EXPECT_GT(other.columnWidth(3), 0);
}

// A column a long row widened narrows again once the row is gone; one the
// user sized stays as he left it.
TEST_F(DataGridTest, AColumnWidenedByARowThatIsGoneNarrowsAgain)
{
    const int before = grid.columnWidth(2);
    rename(3, QString(40, u'W'));
    grid.refresh();
    EXPECT_EQ(grid.columnWidth(2), DataGrid::MaxFittedWidth);
    rename(3, QStringLiteral("Nowak"));
    grid.refresh();
    EXPECT_EQ(grid.columnWidth(2), before);

    grid.gridHeader()->resizeSection(2, 170); // the user's choice
    rename(3, QString(40, u'W'));
    grid.refresh();
    rename(3, QStringLiteral("Nowak"));
    grid.refresh();
    EXPECT_EQ(grid.columnWidth(2), 170);
}

// Totals are grouped as the cells are and shown whole in the header and the
// footer, however long.
TEST_F(DataGridTest, TotalsAreGroupedAsTheCellsAndNeverCut)
{
    // Twelve rows: the total is wider than any cell.
    {
        fbdb::Transaction tr(conn);
        fbdb::Statement(conn, QStringLiteral("UPDATE pozycja SET kwota = -9999999999999.99")).execute(tr);
        tr.commit();
    }
    grid.refresh();
    const QString total = model().totalText(3).trimmed();
    EXPECT_EQ(total.toStdString(), "-119 999 999 999 999,88");
    EXPECT_EQ(model().data(model().index(0, 3)).toString().toStdString(), "-9 999 999 999 999,99");
    const int margins = 2 * grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid.gridHeader());
    for (const QFont &f : {grid.gridHeader()->font(), grid.font()})
        EXPECT_GE(grid.columnWidth(3), QFontMetrics(f).horizontalAdvance(total) + margins);
    EXPECT_EQ(cutRows(grid, 3), QList<int>{});
}

TEST_F(DataGridTest, TheLastColumnTakesTheWidthLeft)
{
    GridHeader *h = grid.gridHeader();
    const auto rightEdge = [&](int column) { return h->sectionViewportPosition(column) + h->sectionSize(column); };
    EXPECT_EQ(rightEdge(6), grid.viewport()->width());
    h->setSectionHidden(6, true);
    EXPECT_EQ(rightEdge(5), grid.viewport()->width());
    grid.resize(900, 400);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rightEdge(5) == grid.viewport()->width(); }));
    EXPECT_EQ(savedWidths(grid), QStringList{});
}

} // namespace
