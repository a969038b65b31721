/*
 * Drives LinkLabel with synthetic mouse events and reads its font, cursor, palette role and text
 * format. Only a left press and release both inside the label count as a click. Each style flag
 * maps to one font attribute, while the pointing-hand cursor and the Link role hold for any flags.
 * Text is shown as plain text, so markup characters appear as written.
 */
#include "platform/widgets/LinkLabel.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(LinkLabel, LeftClickInsideEmitsClicked)
{
    struct Case
    {
        const char *what;
        Qt::MouseButton button;
        QPoint pressAt;
        QPoint releaseAt;
        int clicks;
    };
    // The label is 200 pixels wide, so a release at x = 500 falls outside it and the press does
    // not become a click.
    const Case cases[] = {
        {"left click", Qt::LeftButton, {5, 5}, {5, 5}, 1},
        {"right click", Qt::RightButton, {5, 5}, {5, 5}, 0},
        {"released outside", Qt::LeftButton, {5, 5}, {500, 5}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LinkLabel label(QStringLiteral("Pomoc programu"));
        label.resize(200, 20);
        int clicks = 0;
        // The counter is captured by reference and is new for each case, so clicks cannot carry
        // from one case to the next.
        QObject::connect(&label, &LinkLabel::clicked, [&] { ++clicks; });
        QTest::mousePress(&label, c.button, {}, c.pressAt);
        QTest::mouseRelease(&label, c.button, {}, c.releaseAt);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST(LinkLabel, LooksLikeALink)
{
    struct Case
    {
        LinkLabel::FontStyles styles;
        bool underline, bold, italic;
    };
    // The empty-styles case shows that the cursor and the Link role do not depend on the flags.
    const Case cases[] = {
        {LinkLabel::Underlined, true, false, false},
        {LinkLabel::Underlined | LinkLabel::Bold, true, true, false},
        {LinkLabel::Underlined | LinkLabel::Italic, true, false, true},
        {{}, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.styles.toInt());
        LinkLabel label(QStringLiteral("x"), c.styles);
        EXPECT_EQ(label.font().underline(), c.underline);
        EXPECT_EQ(label.font().bold(), c.bold);
        EXPECT_EQ(label.font().italic(), c.italic);
        EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(label.foregroundRole(), QPalette::Link);
    }

    // A name with markup characters shows as written.
    LinkLabel label(QStringLiteral("<b>Firma</b>"));
    // Plain text keeps "<b>" from being read as bold markup.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

} // namespace
