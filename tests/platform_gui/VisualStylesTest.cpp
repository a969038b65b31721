/*
 * Tests the VisualStyles API by its effect on the application-wide palette and style sheet. The
 * tests cover the ordered list of names, applying styles in any letter case, contrast between
 * paired palette roles, dark versus light window colours, Fusion as the base style, and refusal of
 * unknown names. The fixture saves the global palette and style sheet before each test and puts
 * them back afterwards, so one test's chosen style cannot change another test's results.
 */
#include "platform/widgets/VisualStyles.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Each test leaves the application's palette and style sheet as it found them.
class VisualStylesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_palette = QApplication::palette();
        m_styleSheet = qApp->styleSheet();
    }
    void TearDown() override
    {
        qApp->setStyleSheet(m_styleSheet);
        QApplication::setPalette(m_palette);
    }

private:
    QPalette m_palette;
    QString m_styleSheet;
};

// Contrast is the absolute gap in HSL lightness (0 to 255) between two roles of the current
// application palette. For example, a window at 240 with text at 20 gives 220.
int contrast(QPalette::ColorRole background, QPalette::ColorRole foreground)
{
    const QPalette p = QApplication::palette();
    return std::abs(p.color(background).lightness() - p.color(foreground).lightness());
}

TEST_F(VisualStylesTest, OffersTheProgramsStyleNamesInOrder)
{
    const QStringList expected{
        "Amakrits", "Amakrits Kamri", "Aqua Graphite", "Aqua Light Slate", "Auric", "Smokey Quartz Kamri",
        "Slate Classico", "Light", "Silver", "Luna", "Obsidian", "Metropolis UI Green", "Metropolis UI Blue",
        "Metropolis UI Dark", "Metropolis UI Black", "TabletDark", "Glossy", "Jet", "Diamond", "Sterling", "Coral",
        "Emerald", "Emerald Light Slate", "Lavender Classico", "Radiant", "Sky", "Sapphire Kamri", "Tablet Light",
        "Turquoise Gray", "Glow", "Vapor", "Copper", "Onyx Blue", "Windows10", "Windows10 Blue", "Windows10 Dark",
        "Windows10 Green", "Windows10 Purple", "Windows10 SlateGray"};
    EXPECT_EQ(VisualStyles::names(), expected);
    EXPECT_TRUE(VisualStyles::names().contains(VisualStyles::DefaultName));
}

TEST_F(VisualStylesTest, EveryStyleAppliesInAnyLetterCaseAndStaysReadable)
{
    for (const QString &name : VisualStyles::names()) {
        // Each name is tried as listed, all upper case and all lower case, so name matching must
        // ignore case.
        for (const QString &spelled : {name, name.toUpper(), name.toLower()}) {
            SCOPED_TRACE(spelled.toStdString());
            ASSERT_TRUE(VisualStyles::apply(spelled));
            // Plain text pairs need a lightness gap of at least 100. Links and highlighted text
            // are held to a looser 90.
            EXPECT_GE(contrast(QPalette::Window, QPalette::WindowText), 100);
            EXPECT_GE(contrast(QPalette::Base, QPalette::Text), 100);
            EXPECT_GE(contrast(QPalette::Button, QPalette::ButtonText), 100);
            EXPECT_GE(contrast(QPalette::Window, QPalette::Link), 90);
            EXPECT_GE(contrast(QPalette::Highlight, QPalette::HighlightedText), 90);
            // A palette alone is not enough: every style must also install a non-empty style
            // sheet.
            EXPECT_FALSE(qApp->styleSheet().isEmpty());
        }
    }
}

TEST_F(VisualStylesTest, EveryLookIsFusionUnderneath)
{
    // Two styles are applied in turn, so Fusion must remain the base style after switching between
    // them.
    ASSERT_TRUE(VisualStyles::apply(QStringLiteral("Obsidian")));
    ASSERT_TRUE(VisualStyles::apply(QStringLiteral("Light")));
    qApp->setStyleSheet(QString()); // the sheet hides the style beneath it
    EXPECT_EQ(QApplication::style()->name().toLower().toStdString(), "fusion");
}

TEST_F(VisualStylesTest, DarkNamesAreDarkAndLightNamesLight)
{
    struct Case
    {
        const char *name;
        bool dark;
    };
    const Case cases[] = {
        {"Obsidian", true}, {"Metropolis UI Black", true}, {"Windows10 Dark", true}, {"TabletDark", true},
        {"Light", false},   {"Tablet Light", false},       {"Windows10", false},     {"Silver", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(VisualStyles::apply(QString::fromLatin1(c.name)));
        // A window lightness below 128, the lower half of the range, counts as dark.
        EXPECT_EQ(QApplication::palette().color(QPalette::Window).lightness() < 128, c.dark);
    }
}

TEST_F(VisualStylesTest, UnknownNameChangesNothing)
{
    ASSERT_TRUE(VisualStyles::apply(QStringLiteral("Obsidian")));
    const QPalette before = QApplication::palette();
    const QString sheetBefore = qApp->styleSheet();
    // A leading space or an extra suffix must fail, so apart from case the match is exact. A
    // refused name must leave the palette and sheet from the last successful apply untouched.
    for (const char *name : {"Nieznany", "", " Obsidian", "Obsidian2"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(VisualStyles::apply(QString::fromLatin1(name)));
        EXPECT_EQ(QApplication::palette(), before);
        EXPECT_EQ(qApp->styleSheet(), sheetBefore);
    }
    // The not-found message quotes the requested name inside single quotes.
    EXPECT_EQ(VisualStyles::notFoundText(QStringLiteral("Nieznany")).toStdString(), "Style 'Nieznany' not found");
}

} // namespace
