/*
 * Drives MoneyEdit with QTest key events and direct calls, and checks the held Money, the shown
 * text and the signals. Money::fromRaw carries four implied decimals: raw 12345600 is 1234.56.
 * Typed input is held as soon as it is typed, rounded once to the edit's decimals with ties to
 * even. On Return or on losing focus the text is rewritten in the display format. setValue,
 * setText and setDecimals update the value and raise valueChanged, while valueEdited comes only
 * from typing.
 */
#include "platform/widgets/MoneyEdit.h"

#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Types into the edit the way a user does, key by key.
void type(MoneyEdit &edit, const char *text)
{
    // Each character arrives as its own key press and release, so the edit checks every
    // intermediate text.
    QTest::keyClicks(&edit, QString::fromUtf8(text));
}

struct TypingCase
{
    int decimals;
    const char *typed;
    std::int64_t raw;  // the value held as soon as the text is typed
    const char *shown; // the text once editing ends
};

TEST(MoneyEdit, HoldsTypedAmountRoundedToItsDecimals)
{
    // "1234,565" is a tie and goes to the even 1234.56. "1,014999" gives 1.01 because it is
    // rounded once from all its digits, not through 1.015. "-0,005" becomes plain zero, and with 0
    // decimals "2,5" goes to the even 2. A refused character is simply dropped: in "12a3" the
    // remaining "123" is held.
    const TypingCase cases[] = {
        {2, "1234,565", 12345600, "1 234,56"}, // a tie goes to the even neighbour
        {2, "1234,575", 12345800, "1 234,58"},
        {2, "0,125", 1200, "0,12"},
        {2, "0,135", 1400, "0,14"},
        {2, "1,014999", 10100, "1,01"}, // rounded once, from all typed digits
        {2, "1,005001", 10100, "1,01"},
        {2, "-12,345", -123400, "-12,34"},
        {2, "-0,005", 0, "0,00"},
        {2, "1 234,5", 12345000, "1 234,50"},
        {2, "1234.5", 12345000, "1 234,50"},
        {2, "12,", 120000, "12,00"},
        {2, ",5", 5000, "0,50"},
        {2, "007", 70000, "7,00"},
        {2, "-", 0, "0,00"},
        {2, "99999999999999,99", 999999999999999900, "99 999 999 999 999,99"},
        {4, "0,12345", 1234, "0,1234"},
        {4, "0,12355", 1236, "0,1236"},
        {4, "0,5214", 5214, "0,5214"},
        {4, "1234,5", 12345000, "1 234,5000"},
        {0, "2,5", 20000, "2"},
        // refused characters leave the rest of the typing in place
        {2, "12a3", 1230000, "123,00"},
        {2, "1e5", 150000, "15,00"},
        {2, "1,2,3", 12300, "1,23"},
        {2, "1,2 3", 12300, "1,23"},
        {2, "--5", -50000, "-5,00"},
        {2, "5-", 50000, "5,00"},
        {2, "12 zl", 120000, "12,00"},
        {2, "999999999999999", 999999999999990000, "99 999 999 999 999,00"}, // 14 whole digits at most
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.decimals << " decimals, typed \"" << c.typed << '"');
        MoneyEdit edit;
        edit.setDecimals(c.decimals);
        // clear() empties the field, so the typing starts from no text.
        edit.clear();
        type(edit, c.typed);
        // The value is read before Return, so it shows what is held while the text is still as
        // typed.
        EXPECT_EQ(edit.value(), Money::fromRaw(c.raw));
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(edit.text().toStdString(), c.shown);
        EXPECT_EQ(edit.value(), Money::fromRaw(c.raw)) << "what is shown is what is held";
    }
}

struct SetCase
{
    int decimals;
    Money::Rounding rounding;
    std::int64_t rawIn;
    std::int64_t rawHeld;
    const char *shown;
};

TEST(MoneyEdit, SetValueRoundsAndShowsInDisplayFormat)
{
    using R = Money::Rounding;
    // 130450 is the tie 13.045. HalfEven takes it to 13.04 and HalfAwayFromZero to 13.05, and the
    // negative tie goes away from zero to -13.05 as well.
    const SetCase cases[] = {
        {2, R::HalfEven, 130450, 130400, "13,04"},
        {2, R::HalfAwayFromZero, 130450, 130500, "13,05"},
        {2, R::HalfEven, 130350, 130400, "13,04"},
        {2, R::HalfAwayFromZero, -130450, -130500, "-13,05"},
        {2, R::HalfEven, -12345678901, -12345678900, "-1 234 567,89"},
        {4, R::HalfEven, 12345, 12345, "1,2345"},
        {4, R::HalfEven, 9999999999, 9999999999, "999 999,9999"},
        {0, R::HalfEven, 25000, 20000, "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << Money::fromRaw(c.rawIn) << " with " << c.decimals << " decimals");
        MoneyEdit edit;
        edit.setDecimals(c.decimals);
        edit.setRounding(c.rounding);
        edit.setValue(Money::fromRaw(c.rawIn));
        EXPECT_EQ(edit.value(), Money::fromRaw(c.rawHeld));
        EXPECT_EQ(edit.text().toStdString(), c.shown);
    }
}

TEST(MoneyEdit, ZeroAndGroupingFollowTheDisplayOptions)
{
    using Z = MoneyEdit::ZeroDisplay;
    struct Case
    {
        int decimals;
        Z zero;
        bool grouping;
        std::int64_t raw;
        const char *shown;
    };
    // Decimals shows zero with every decimal place, Empty shows nothing, and Digit shows a single
    // "0". Grouping off removes only the thousands spaces.
    const Case cases[] = {
        {2, Z::Decimals, true, 0, "0,00"},
        {4, Z::Decimals, true, 0, "0,0000"},
        {2, Z::Empty, true, 0, ""},
        {4, Z::Digit, true, 0, "0"},
        {2, Z::Empty, true, 50000, "5,00"},
        {4, Z::Digit, true, 12345678, "1 234,5678"},
        {2, Z::Decimals, false, 12345678900, "1234567,89"},
        {2, Z::Decimals, false, -12345678900, "-1234567,89"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << Money::fromRaw(c.raw) << " expected \"" << c.shown << '"');
        MoneyEdit edit;
        edit.setDecimals(c.decimals);
        edit.setGrouping(c.grouping);
        edit.setZeroDisplay(c.zero);
        edit.setValue(Money::fromRaw(c.raw));
        EXPECT_EQ(edit.text().toStdString(), c.shown);
    }

    // A typed zero in a field that shows zero as nothing ends up empty, and reads as 0.
    MoneyEdit edit;
    // setValue(3) and selectAll() make sure the typed "0" replaces a nonzero value, rather than
    // typing into an already empty field.
    edit.setZeroDisplay(Z::Empty);
    edit.setValue(Money::fromInt(3));
    edit.selectAll();
    type(edit, "0");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text().toStdString(), "");
    EXPECT_EQ(edit.value(), Money());
}

TEST(MoneyEdit, OnlyTheUserRaisesTheEditedSignal)
{
    MoneyEdit edit;
    std::vector<Money> changed;
    std::vector<Money> edited;
    QObject::connect(&edit, &MoneyEdit::valueChanged, [&](Money v) { changed.push_back(v); });
    QObject::connect(&edit, &MoneyEdit::valueEdited, [&](Money v) { edited.push_back(v); });

    // Two decimals are the default here, so raw 12345 (1.2345) is held as 1.23. valueChanged
    // carries the rounded value, and valueEdited stays silent.
    edit.setValue(Money::fromRaw(12345)); // 1,2345 held as 1,23
    EXPECT_EQ(changed, std::vector<Money>{Money::fromRaw(12300)});
    EXPECT_TRUE(edited.empty());

    changed.clear();
    // 1.234 rounds to the 1.23 already held, so no signal is raised.
    edit.setValue(Money::fromRaw(12340)); // the same once rounded: nothing happens
    EXPECT_TRUE(changed.empty());

    // Clearing from code changes the value to zero, so valueChanged fires while valueEdited does
    // not.
    edit.clear(); // text set from code is read, but it is not the user's
    EXPECT_EQ(changed, std::vector<Money>{Money()});
    EXPECT_TRUE(edited.empty());

    changed.clear();
    type(edit, "4,505");
    // "4", "4,", "4,5", "4,50" (no change), "4,505" (4,50: ties to even, no change)
    const std::vector<Money> expected{Money::fromInt(4), Money::fromRaw(45000)};
    // Every keystroke that changes the value is the user's, so both signals carry the same two
    // values.
    EXPECT_EQ(changed, expected);
    EXPECT_EQ(edited, expected);
}

TEST(MoneyEdit, TextSetFromCodeIsReadWithoutTheEditedSignal)
{
    struct Case
    {
        const char *text;
        std::int64_t raw;
    };
    // "1 234,565" is a tie and goes to 1234.56. Empty text and "abc" both read as zero.
    const Case cases[] = {{"1 234,565", 12345600}, {"-7.5", -75000}, {"", 0}, {"abc", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        MoneyEdit edit;
        edit.setValue(Money::fromInt(1));
        int edited = 0;
        QObject::connect(&edit, &MoneyEdit::valueEdited, [&] { ++edited; });
        edit.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(edit.value(), Money::fromRaw(c.raw));
        EXPECT_EQ(edited, 0);
    }
}

TEST(MoneyEdit, SettingTheHeldValueLeavesTypedTextAlone)
{
    MoneyEdit edit;
    edit.clear();
    type(edit, "1234,5");
    // The value equals what is held, so the text is not rewritten and the caret stays after the
    // sixth character.
    edit.setValue(Money::fromRaw(12345000)); // a reaction writes back what the field holds
    EXPECT_EQ(edit.text().toStdString(), "1234,5");
    EXPECT_EQ(edit.cursorPosition(), 6);
}

TEST(MoneyEdit, FewerDecimalsRoundTheHeldValue)
{
    MoneyEdit edit;
    edit.setDecimals(4);
    edit.setValue(Money::fromRaw(12350));
    std::vector<Money> changed;
    QObject::connect(&edit, &MoneyEdit::valueChanged, [&](Money v) { changed.push_back(v); });
    // Going from 4 to 2 decimals turns 1.235, a tie, into the even 1.24, and valueChanged fires
    // once.
    edit.setDecimals(2);
    EXPECT_EQ(edit.value(), Money::fromRaw(12400));
    EXPECT_EQ(edit.text().toStdString(), "1,24");
    EXPECT_EQ(changed, std::vector<Money>{Money::fromRaw(12400)});
}

TEST(MoneyEdit, LeavingTheFieldRewritesTheText)
{
    QWidget window;
    auto *edit = new MoneyEdit(&window);
    auto *next = new MoneyEdit(&window);
    next->move(0, 40);
    // Focus events reach only an active window, so the window is shown and the test waits for it
    // to become active before moving focus.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    edit->clear();
    type(*edit, "-1234,565");
    // Moving focus away is what triggers the rewrite of the first field's text.
    next->setFocus();
    EXPECT_EQ(edit->text().toStdString(), "-1 234,56");
    EXPECT_EQ(edit->value(), Money::fromRaw(-12345600));
}

TEST(MoneyEdit, KeySignalsComeAfterTheTextChanged)
{
    MoneyEdit edit;
    QStringList textAtPress;
    QStringList textAtRelease;
    // keyPressed and keyReleased come from the NumberEdit base. Each time either one fires, the
    // text already includes that key.
    QObject::connect(&edit, &NumberEdit::keyPressed, [&](int) { textAtPress << edit.text(); });
    QObject::connect(&edit, &NumberEdit::keyReleased, [&](int) { textAtRelease << edit.text(); });
    edit.clear();
    type(edit, "12");
    EXPECT_EQ(textAtPress, (QStringList{"1", "12"}));
    EXPECT_EQ(textAtRelease, (QStringList{"1", "12"}));
}

} // namespace
