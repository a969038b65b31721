/*
 * Tests GridModel, and DataGrid over it, on the twelve-row table from GridTestData. Qt's model
 * tester must stay silent through a full sequence of layout, query, sort, filter, refresh and
 * close calls. Cells, headers, roles and flags must follow the GridLayout, and a picture column
 * must swap its text for a pixmap once its ImageList is registered. Totals must be summed exactly
 * over the rows that pass the filter, and filters must match the shown text. Because the layout
 * turns on row numbers, each model column is one past its index in layout().columns: l.columns[2]
 * (kwota) is model column 3.
 */
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridModel.h"
#include "platform/widgets/ImageList.h"
#include "tests/platform_gui/GridTestData.h"

#include <QAbstractItemModelTester>
#include <QPixmap>

namespace {

// Warnings of Qt's model tester, gathered while one is alive.
class ModelTestMessages
{
public:
    // The static pointer is shared, so only one instance may be alive at a time. The destructor
    // restores the previous handler before clearing the pointer, so no message lands in a list
    // that is being destroyed.
    ModelTestMessages() { s_messages = &m_messages; m_previous = qInstallMessageHandler(&handler); }
    ~ModelTestMessages()
    {
        qInstallMessageHandler(m_previous);
        s_messages = nullptr;
    }
    const QStringList &messages() const { return m_messages; }

private:
    // Warnings, criticals and fatals are kept and prefixed with their category; debug and info are
    // dropped, and so is everything once s_messages is null.
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (s_messages && type != QtDebugMsg && type != QtInfoMsg)
            *s_messages << QString::fromUtf8(context.category ? context.category : "") + QStringLiteral(": ") + text;
    }
    // The list is reached through a static pointer because a QtMessageHandler is a plain function
    // pointer and cannot carry this.
    static inline QStringList *s_messages = nullptr;
    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

class GridModelTest : public GridTestData
{
protected:
    // Reads the display role, the text a cell shows.
    QString text(int row, int column) { return model.data(model.index(row, column)).toString(); }
    GridModel model;
};

TEST_F(GridModelTest, PassesQtModelTesterThroughOpenSortFilterRefreshAndClose)
{
    // Declared before the tester, so it is built first and destroyed last, and catches the
    // tester's checks both at construction and at teardown.
    ModelTestMessages log;
    DataGrid grid;
    // Warning mode reports each failure through Qt's logging instead of aborting, so the log
    // gathers them all and the final EXPECT prints every one.
    QAbstractItemModelTester tester(grid.gridModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    grid.setGridLayout(layout());
    grid.setKeyField(QStringLiteral("id"));
    grid.setQuery(&query);
    // Each call below changes rows or columns under the tester: sort, quick and column filters,
    // refresh, reopening the query beneath the grid, and finally an empty layout that removes
    // every column.
    grid.setCurrentRow(3);
    grid.setOrderText(QStringLiteral("NAZWA DESC;ID"));
    grid.setQuickFilter(QStringLiteral("nazwa"), QStringLiteral("a"));
    grid.setColumnFilter(5, QStringLiteral("tak"));
    grid.refresh();
    grid.setQuickFilter(QStringLiteral("nazwa"), QString());
    grid.setOrderText(QStringLiteral("KWOTA"));
    grid.clearFilters();
    query.close();
    query.open();
    grid.setGridLayout(GridLayout());
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(u'\n').toStdString();
}

TEST_F(GridModelTest, CellsShowValuesAsTheLayoutSays)
{
    GridLayout l = layout();
    // ",0;(,0)" gives whole units, with negatives in parentheses.
    l.columns[2].format = QStringLiteral(",0;(,0)"); // kwota
    model.setGridLayout(l);
    model.setQuery(&query);
    // The row is the table's id minus one, because the query orders by id. So row 8 is id 9, whose
    // kwota is null and shows as "", and row 6 is id 7, whose aktywny is null. Row 0 shows
    // 1234.5678 as "1 235" by plain rounding, while row 1's -1234.5 is a tie that goes to the even
    // -1234.
    const struct
    {
        int row, column;
        const char *expected;
    } cases[] = {
        {0, 0, "1"}, {11, 0, "12"},                 // Lp
        {1, 2, "O'Brien"}, {4, 2, "Łukasz"},         // texts as stored
        {0, 3, "1 235"}, {1, 3, "(1 234)"},         // ",0;(,0)", ties to even
        {8, 3, ""},                                  // null
        {0, 4, "10"},
        {0, 5, "TAK"}, {1, 5, "NIE"}, {6, 5, ""},     // texts of values; null shows nothing
        {0, 6, "2024-01-01"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        EXPECT_EQ(text(c.row, c.column).toStdString(), c.expected);
    }
    // With no format, kwota falls back to two decimals: row 2's 0.005 is a tie and goes to the
    // even "0,00".
    model.setGridLayout(layout());
    EXPECT_EQ(text(0, 3).toStdString(), "1 234,57"); // amounts by default
    EXPECT_EQ(text(2, 3).toStdString(), "0,00");

    // The header takes title, titleHint as its tooltip, and group through GroupRole. Alignment
    // comes from the column, and the Lp column is not editable.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString().toStdString(), "Lp");
    EXPECT_EQ(model.headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString().toStdString(), "(sztuki)");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, GridModel::GroupRole).toString().toStdString(), "Podsumowanie");
    EXPECT_EQ(model.data(model.index(0, 3), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(GridModelTest, PictureColumnShowsThePictureOfTheValue)
{
    // Pixmap 0 is red and pixmap 1 is green; each is compared later by cacheKey, which identifies
    // that pixmap.
    ImageList pictures;
    for (Qt::GlobalColor color : {Qt::red, Qt::green}) {
        QPixmap p(16, 16);
        p.fill(color);
        pictures.append(p);
    }
    GridLayout l = layout();
    // l.columns[4] is aktywny, model column 5. It refers to image list slot 2, which is filled
    // later by setImageList.
    l.columns[4].imageList = 2; // aktywny
    model.setGridLayout(l);
    model.setQuery(&query);
    const QModelIndex unset = model.index(0, 5);
    // Until slot 2 is registered, the column falls back to its valueTexts.
    EXPECT_EQ(model.data(unset).toString().toStdString(), "TAK"); // no pictures given yet: the text
    model.setImageList(2, &pictures);
    // Once pictures are set, the display text is gone and the stored value picks the pixmap: 1
    // picks pixmap(1) and 0 picks pixmap(0). A null picks none.
    EXPECT_FALSE(model.data(model.index(0, 5)).isValid());
    EXPECT_EQ(model.data(model.index(0, 5), Qt::DecorationRole).value<QPixmap>().cacheKey(), pictures.pixmap(1).cacheKey());
    EXPECT_EQ(model.data(model.index(1, 5), Qt::DecorationRole).value<QPixmap>().cacheKey(), pictures.pixmap(0).cacheKey());
    EXPECT_FALSE(model.data(model.index(6, 5), Qt::DecorationRole).isValid()); // null
}

TEST_F(GridModelTest, TotalsAreExactAndFollowTheShownRows)
{
    GridLayout l = layout();
    // Two copies of kwota are appended as model columns 7 and 8. One has a four-decimal total; the
    // other has no total format and gets the default amount text.
    GridColumn exact = l.columns[2];
    exact.totalFormat = QStringLiteral("0.0000");
    GridColumn plain = l.columns[2];
    plain.totalFormat.clear();
    l.columns << exact << plain;
    model.setGridLayout(l);
    // With no query yet the sum is zero, still shaped by %12f.
    EXPECT_EQ(model.totalText(3).toStdString(), "        0,00"); // no rows yet
    model.setQuery(&query);
    // The twelve amounts add to exactly 2.675, and that tie rounds to the even 2.68. A binary
    // double sum sits just below 2.675 and would give "2,67".
    EXPECT_EQ(model.totalText(3).toStdString(), "        2,68"); // 2.675, ties to even
    EXPECT_EQ(model.totalText(4).toStdString(), "66");
    EXPECT_EQ(model.totalText(7).toStdString(), "2,6750");
    EXPECT_EQ(model.totalText(8).toStdString(), "2,68");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, GridModel::TotalRole).toString(), model.totalText(3));
    EXPECT_EQ(model.totalText(2).toStdString(), ""); // no total

    // "o'brien" matches ids 2 and 4 but not 7's "OBrien". So kwota totals -1234.5 + 1 = -1233.5,
    // and ile totals 3 + 1 = 4.
    model.setFilter(QStringLiteral("nazwa"), QStringLiteral("o'brien"));
    EXPECT_EQ(model.totalText(3).toStdString(), "   -1 233,50");
    EXPECT_EQ(model.totalText(4).toStdString(), "4");
    model.setFilter(QStringLiteral("nazwa"), QString());
    EXPECT_EQ(model.totalText(4).toStdString(), "66");
}

// Every filter looks at the text the grid shows, not at the stored value.
TEST_F(GridModelTest, FiltersMatchTheShownText)
{
    GridLayout l = layout();
    l.columns[2].format = QStringLiteral("0.0000;(,0.00)"); // kwota: "1234,5678", "(1 234,50)"
    // Dropping dzien leaves the field in the query but out of the columns, so a filter on it reads
    // the dataset's own text.
    l.columns.removeLast();                                 // dzien: not a column
    // With no format set, chwila becomes model column 6.
    GridColumn chwila;                                      // a date and time
    chwila.field = QStringLiteral("chwila");
    l.columns << chwila;
    model.setGridLayout(l);
    model.setQuery(&query);
    // Each case applies one filter to the full table and lists the ids of the rows still shown, in
    // row order. For kwota ",5", the texts "1234,5678", "(1 234,50)", "(1,50)" and "0,5000" match
    // ids 1, 2, 11 and 12. For id "1", the substring matches 1, 10, 11 and 12.
    const struct
    {
        const char *field;
        int column; // -1: the quick filter on `field`
        const char *text;
        QList<int> ids;
    } cases[] = {
        {"aktywny", 5, "tak", {1, 3, 5, 6, 8, 9, 11, 12}}, // "TAK" for 1
        {"aktywny", -1, "Nie", {2, 4, 10}},
        {"aktywny", 5, "1", {}},                              // the stored value is not shown
        {"kwota", 3, "234,56", {1}},                          // not the stored 1234.5678's "1 234,57"
        {"kwota", 3, "(1 234", {2}},
        {"kwota", -1, ",5", {1, 2, 11, 12}},
        {"kwota", 3, "  0,0050 ", {3}},                       // blanks around are not part of the text
        {"nazwa", 2, "ŁU", {5}},                             // Polish letters ignore case both ways
        {"nazwa", -1, "żaK", {8}},
        {"nazwa", 2, "o'b", {2, 4}},                          // literal: no quoting, no wildcards
        {"nazwa", 2, "%", {}},
        {"dzien", -1, "2024-01-1", {10, 11, 12}},             // no column: the dataset's own text
        {"chwila", 6, "11 08:05", {1}},                       // "2026-12-11 08:05:30", not "…T08:05:30"
        {"chwila", 6, "00:00", {}},                           // midnight shows the date alone
        {"chwila", -1, "-11 18:30", {3}},
        {"id", -1, "1", {1, 10, 11, 12}},                     // a hidden column
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.column << " '" << c.text << "'");
        const QString text = QString::fromUtf8(c.text);
        // A negative column uses setFilter on the field name; any other column uses
        // setColumnFilter on that model column index.
        if (c.column < 0)
            model.setFilter(QString::fromLatin1(c.field), text);
        else
            model.setColumnFilter(c.column, text);
        QList<int> ids;
        // Ids are read through model.value, so a hidden column still gives its value for each
        // shown row.
        for (int r = 0; r < model.rowCount(); ++r)
            ids << model.value(r, QStringLiteral("id")).toInt();
        EXPECT_EQ(ids, c.ids);
        // Clearing after each case keeps the filters from stacking; the full count of 12 confirms
        // it.
        model.clearFilters();
        EXPECT_EQ(model.rowCount(), 12);
    }
}

} // namespace
