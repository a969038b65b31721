/*
 * Checks the program's picture lists: their counts, a 16×16 size for each picture, and that no two
 * pictures in a list look alike. It also checks that tag picture 0 is blank and that each list is
 * drawn once and then kept, as the draw counter shows. Further cases cover how ImageList answers
 * out-of-range indexes and scales other sizes, and how ImageComboBox keeps an image index and a
 * value per item.
 */
#include "platform/widgets/ImageComboBox.h"
#include "platform/widgets/ProgramPictures.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Converting to one format lets QImage equality compare pixels whatever format each pixmap holds.
QImage imageOf(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// An image counts as blank only when every pixel has alpha 0, so an empty image is blank too.
bool isBlank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// Every picture 16 × 16 and unlike every other one of its list.
void expectDistinctPictures(const ImageList &list)
{
    QList<QImage> images;
    for (int i = 0; i < list.count(); ++i) {
        const QPixmap p = list.pixmap(i);
        ASSERT_FALSE(p.isNull()) << "picture " << i;
        EXPECT_EQ(p.size(), QSize(16, 16)) << "picture " << i;
        images.append(imageOf(p));
    }
    // This compares every pair once; for the 219 application pictures that is 219·218/2 = 23871
    // comparisons.
    for (int i = 0; i < images.size(); ++i)
        for (int j = i + 1; j < images.size(); ++j)
            EXPECT_NE(images[i], images[j]) << "pictures " << i << " and " << j << " look alike";
}

TEST(ProgramPictures, ListsHaveTheirCountsAndNoTwoPicturesAlike)
{
    struct Case
    {
        const char *name;
        const ImageList &list;
        int count;
    };
    const Case cases[] = {
        {"application", applicationPictures(), 219},
        {"tags", numberedTagPictures(), 21},
        {"active flags", activeFlagPictures(), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.list.count(), c.count);
        expectDistinctPictures(c.list);
    }
}

TEST(ProgramPictures, TagPictureZeroIsEmptyAndEveryNumberHasABadge)
{
    const ImageList &tags = numberedTagPictures();
    EXPECT_TRUE(isBlank(imageOf(tags.pixmap(0))));
    for (int number = 1; number < tags.count(); ++number)
        EXPECT_FALSE(isBlank(imageOf(tags.pixmap(number)))) << "tag " << number;
}

TEST(ProgramPictures, DrawnOnceAndKept)
{
    const auto wszystkie = [] {
        applicationPictures();
        numberedTagPictures();
        activeFlagPictures();
    };
    // The counter covers the whole process, so earlier tests may already have drawn some lists;
    // hence the count is at least 3, rises by no more than 3, and does not rise on repeated calls.
    const int przed = programPictureListsDrawn();
    wszystkie();
    const int narysowane = programPictureListsDrawn();
    EXPECT_GE(narysowane, 3);
    EXPECT_LE(narysowane - przed, 3); // at most each list once, when no test drew it before
    for (int i = 0; i < 3; ++i)
        wszystkie();
    EXPECT_EQ(programPictureListsDrawn(), narysowane);
}

TEST(ImageList, AnswersNullOutsideAndScalesForeignSizes)
{
    ImageList list;
    QPixmap big(32, 32);
    big.fill(Qt::red);
    list.append(big);
    // A 32×32 pixmap comes back at 16×16, and indexes 1 and -1 lie outside the one-item list.
    EXPECT_EQ(list.pixmap(0).size(), QSize(16, 16));
    EXPECT_TRUE(list.pixmap(1).isNull());
    EXPECT_TRUE(list.pixmap(-1).isNull());
    EXPECT_TRUE(list.icon(1).isNull());
}

TEST(ImageComboBox, ItemsCarryPictureTextAndNumber)
{
    const ImageList &tags = numberedTagPictures();
    ImageComboBox combo;
    combo.setImageList(tags);
    // Image index 40 lies beyond the 21 tag pictures, so that item gets no icon but keeps its
    // value 7; row 3 does not exist and answers -1 and 0.
    combo.addImageItem(QString(), 0, 0);
    combo.addImageItem(QStringLiteral("Wyjazd służbowy"), 5, 5);
    combo.addImageItem(QStringLiteral("Bez obrazka"), 40, 7);

    EXPECT_EQ(combo.itemText(1), QStringLiteral("Wyjazd służbowy"));
    EXPECT_EQ(combo.imageIndex(1), 5);
    EXPECT_EQ(combo.value(1), 5);
    EXPECT_EQ(combo.value(2), 7);
    EXPECT_EQ(imageOf(combo.itemIcon(1).pixmap(16, 16)), imageOf(tags.pixmap(5)));
    EXPECT_TRUE(combo.itemIcon(2).isNull());
    EXPECT_EQ(combo.imageIndex(3), -1);
    EXPECT_EQ(combo.value(3), 0);

    // Another list re-pictures the items by their indexes.
    combo.setImageList(activeFlagPictures());
    // With the two-flag list, item 0 takes flag 0, and item 1 with index 5 has no picture.
    EXPECT_EQ(imageOf(combo.itemIcon(0).pixmap(16, 16)), imageOf(activeFlagPictures().pixmap(0)));
    EXPECT_TRUE(combo.itemIcon(1).isNull());
}

} // namespace
