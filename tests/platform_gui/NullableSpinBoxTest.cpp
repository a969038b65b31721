/*
 * Tests NullableSpinBox, a spin box whose value is an optional int, with empty text standing for
 * no value. The cases drive it through setValue, clear and stepBy, through keys typed into its
 * line edit, and through a focus change between two boxes in a shown window. They check the value,
 * the text and the valueChanged signal.
 */
#include "platform/widgets/NullableSpinBox.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// findChild returns the first QLineEdit under the box, or null if there is none; typing there goes
// through the same path as a user's keystrokes.
QLineEdit *editOf(NullableSpinBox &box)
{
    return box.findChild<QLineEdit *>();
}

TEST(NullableSpinBox, EmptyTextHoldsNoValue)
{
    NullableSpinBox box;
    EXPECT_EQ(box.value(), std::nullopt);
    EXPECT_EQ(box.text().toStdString(), "");

    box.setValue(2018);
    EXPECT_EQ(box.value(), 2018);
    EXPECT_EQ(box.text().toStdString(), "2018");

    box.setValue(std::nullopt);
    EXPECT_EQ(box.value(), std::nullopt);
    EXPECT_EQ(box.text().toStdString(), "");

    box.setValue(5);
    box.clear();
    EXPECT_EQ(box.value(), std::nullopt);
}

TEST(NullableSpinBox, TakesTypedWholeNumbersWithoutRangeCheck)
{
    struct Case
    {
        const char *typed;
        std::optional<int> value;
    };
    // Per this table, typed text is taken without clamping: "1,5" gives 15 and "12x" gives 12,
    // while text without a digit gives no value.
    const Case cases[] = {
        {"4500000", 4500000}, // above the maximum: only the arrows keep to the range
        {"-20", -20},
        {"+7", 7},
        {"12x", 12},
        {"1,5", 15},
        {"abc", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        NullableSpinBox box;
        box.setRange(0, 4000000);
        // keyClicks sends one key event per character, so each keystroke is handled in turn rather
        // than the text being set at once.
        QTest::keyClicks(editOf(box), QString::fromUtf8(c.typed));
        EXPECT_EQ(box.value(), c.value);
    }
}

TEST(NullableSpinBox, ArrowsStartAtTheMinimumAndKeepToTheRange)
{
    struct Case
    {
        std::optional<int> start;
        int steps;
        std::optional<int> after;
    };
    const Case cases[] = {
        {std::nullopt, 1, 1900},
        {std::nullopt, -1, 1900},
        {2000, 1, 2001},
        {2000, -10, 1990},
        {2099, 5, 2100},
        {1901, -5, 1900},
        {2500, 1, 2100}, // a typed number outside the range steps back into it
    };
    for (const auto &c : cases) {
        // value_or(-1) only labels the trace when the start is nullopt.
        SCOPED_TRACE(testing::Message() << c.start.value_or(-1) << " by " << c.steps);
        NullableSpinBox box;
        box.setRange(1900, 2100);
        box.setValue(c.start);
        box.stepBy(c.steps);
        EXPECT_EQ(box.value(), c.after);
    }

    NullableSpinBox box;
    box.setRange(0, 10);
    // Key_Up sent to the box itself starts an empty box at the minimum, 0; a second press steps it
    // to 1.
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(box.value(), 0);
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(box.value(), 1);
}

TEST(NullableSpinBox, ReportsEveryChangeOfTheValue)
{
    NullableSpinBox box;
    std::vector<std::optional<int>> changes;
    // setValue(3) twice records one entry, typing "0" after "3" gives 30, and clearing gives
    // nullopt, so exactly three changes are expected.
    QObject::connect(&box, &NullableSpinBox::valueChanged, [&](std::optional<int> v) { changes.push_back(v); });
    box.setValue(3);
    box.setValue(3);
    QTest::keyClicks(editOf(box), "0");
    editOf(box)->clear();
    const std::vector<std::optional<int>> expected{3, 30, std::nullopt};
    EXPECT_EQ(changes, expected);
}

TEST(NullableSpinBox, LoneSignIsClearedWhenEditingEnds)
{
    // A real window that is shown and active is needed because setFocus moves focus, and so ends
    // the editing, only in an active window.
    QWidget window;
    auto *box = new NullableSpinBox(&window);
    auto *next = new NullableSpinBox(&window);
    next->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QTest::keyClicks(box, "-");
    next->setFocus();
    EXPECT_EQ(box->text().toStdString(), "");
    EXPECT_EQ(box->value(), std::nullopt);
}

} // namespace
