/*
 * Tests WholeNumberEdit through its public calls, keystrokes and signals: numbers are shown with
 * blanks between thousands and with parentheses for negatives, and typed text is read leniently.
 * Each case builds a fresh widget, so no text, value or signal carries over between cases. Return
 * ends editing and rewrites the text into its shown form, which is why some cases check the text
 * after Return while others check the value before it.
 */
#include "platform/widgets/WholeNumberEdit.h"

#include <QTest>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

TEST(WholeNumberEdit, ShowsThousandsWithBlanksAndNegativesInParentheses)
{
    struct Case
    {
        qint64 value;
        const char *shown;
    };
    // The minimum's magnitude is one above the maximum's, so that case checks the digits come out
    // whole without turning the number positive.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1 000"},
        {-1, "(1)"},
        {-1234, "(1 234)"},
        {1234567, "1 234 567"},
        {-100000, "(100 000)"},
        {std::numeric_limits<qint64>::max(), "9 223 372 036 854 775 807"},
        {std::numeric_limits<qint64>::min(), "(9 223 372 036 854 775 808)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        WholeNumberEdit edit;
        edit.setValue(c.value);
        EXPECT_EQ(edit.text().toStdString(), c.shown);
        // The widget and the static format are checked against each other so they give the same
        // text.
        EXPECT_EQ(WholeNumberEdit::format(c.value).toStdString(), c.shown);
    }
}

TEST(WholeNumberEdit, ReadsWhatTheUserTypes)
{
    struct Case
    {
        const char *typed;
        qint64 value;
        const char *shown; // once editing ends
    };
    const Case cases[] = {
        {"-1234", -1234, "(1 234)"},
        {"(1234)", -1234, "(1 234)"},
        {"(12", -12, "(12)"},
        {"1 234", 1234, "1 234"},
        {"+5", 5, "5"},
        {"0012", 12, "12"},
        {"-", 0, "0"},
        {"(", 0, "0"},
        // refused characters leave the rest in place
        {"12a", 12, "12"},
        {"1,5", 15, "15"},
        {"1.5", 15, "15"},
        {"1)2", 12, "12"},
        {"5-", 5, "5"},
        {"1234567890123456789", 123456789012345678, "123 456 789 012 345 678"}, // 18 digits at most
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        WholeNumberEdit edit;
        // Clearing first lets the keystrokes build the text from nothing.
        edit.clear();
        QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
        // The value is read while typing is still going on, so the text need not be complete or
        // well formed to hold a number.
        EXPECT_EQ(edit.value(), c.value);
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(edit.text().toStdString(), c.shown);
        EXPECT_EQ(edit.value(), c.value);
    }
}

TEST(WholeNumberEdit, ShownNegativeNumberStaysEditable)
{
    WholeNumberEdit edit;
    edit.setValue(-1234);
    std::vector<qint64> edited;
    QObject::connect(&edit, &WholeNumberEdit::valueEdited, [&](qint64 v) { edited.push_back(v); });
    // The cursor goes after the closing parenthesis, so the first Backspace removes only that
    // parenthesis.
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_Backspace); // "(1 234"
    QTest::keyClick(&edit, Qt::Key_Backspace); // "(1 23"
    EXPECT_EQ(edit.value(), -123);
    // One signal only: "(1 234" still reads as -1234, the value the edit already holds, so only
    // the second Backspace changes the value.
    EXPECT_EQ(edited, std::vector<qint64>{-123});
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text().toStdString(), "(123)");
}

TEST(WholeNumberEdit, OnlyTheUserRaisesTheEditedSignal)
{
    WholeNumberEdit edit;
    std::vector<qint64> changed;
    std::vector<qint64> edited;
    QObject::connect(&edit, &WholeNumberEdit::valueChanged, [&](qint64 v) { changed.push_back(v); });
    QObject::connect(&edit, &WholeNumberEdit::valueEdited, [&](qint64 v) { edited.push_back(v); });

    edit.setValue(40210);
    edit.setValue(40210); // the value it holds: nothing happens
    EXPECT_EQ(changed, std::vector<qint64>{40210});
    EXPECT_TRUE(edited.empty());

    changed.clear();
    // Selecting everything lets "3" replace 40210, so each keystroke gives a new value, 3 and then
    // 35, and raises both signals.
    edit.selectAll();
    QTest::keyClicks(&edit, "35");
    EXPECT_EQ(changed, (std::vector<qint64>{3, 35}));
    EXPECT_EQ(edited, (std::vector<qint64>{3, 35}));

    changed.clear();
    edited.clear();
    edit.setText(QStringLiteral("(2 000)")); // from code: read, but not the user's
    EXPECT_EQ(edit.value(), -2000);
    EXPECT_EQ(changed, std::vector<qint64>{-2000});
    EXPECT_TRUE(edited.empty());
}

} // namespace
