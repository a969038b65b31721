/*
 * Renders LedDisplay off screen through grab() and compares the pixels. Every non-space character
 * of the progress texts must light some dots and look unlike every other such character. A long
 * text must still fit a narrow panel. Empty text must match a space, and lower case must match
 * upper case.
 */
#include "platform/widgets/LedDisplay.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const char *const ProgressTexts[] = {"ARCHIWIZUJE", "KOMPRESUJE ARCHIWUM", "KONIEC !!!"};

// Builds a new widget for each call, so an image depends only on the text and the size.
QImage render(const QString &text, QSize size = QSize(400, 30))
{
    LedDisplay led;
    led.resize(size);
    led.setText(text);
    return led.grab().toImage();
}

TEST(LedDisplay, EveryCharacterOfTheProgressTextsHasItsOwnPattern)
{
    QSet<QChar> characters;
    for (const char *text : ProgressTexts)
        for (QChar c : QString::fromLatin1(text))
            characters.insert(c);

    const QImage blank = render(QStringLiteral(" "));
    // Each new image is checked against every earlier one, so any two characters that look alike
    // are reported as a pair.
    QList<QPair<QChar, QImage>> seen;
    for (QChar c : characters) {
        if (c == u' ')
            continue;
        const QImage image = render(QString(c));
        EXPECT_NE(image, blank) << "no dots lit for '" << c.toLatin1() << "'";
        for (const auto &[other, otherImage] : seen)
            EXPECT_NE(image, otherImage) << "'" << c.toLatin1() << "' looks like '" << other.toLatin1() << "'";
        seen.append({c, image});
    }
}

TEST(LedDisplay, ShowsTheWholeTextInANarrowPanel)
{
    // The dots shrink to fit: the last character still changes the picture.
    const QSize narrow(150, 30);
    // The texts differ only in their final M. If the panel clipped the text, both images would be
    // equal.
    EXPECT_NE(render(QStringLiteral("KOMPRESUJE ARCHIWUM"), narrow), render(QStringLiteral("KOMPRESUJE ARCHIWU"), narrow));
    // An empty display lights nothing; small letters show as capitals.
    EXPECT_EQ(render(QString()), render(QStringLiteral(" ")));
    EXPECT_EQ(render(QStringLiteral("koniec !!!")), render(QStringLiteral("KONIEC !!!")));
}

} // namespace
