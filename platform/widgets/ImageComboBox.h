#pragma once

#include "platform/widgets/ImageList.h"

#include <QComboBox>

// A list combo whose items show a picture of an image list beside their text
// and carry a whole number (a key, a tag number). The items keep their picture
// index, so a new image list re-pictures them.
class ImageComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ImageComboBox(QWidget *parent = nullptr);

    void setImageList(const ImageList &images);

    // An index outside the image list shows no picture.
    void addImageItem(const QString &text, int imageIndex, int value = 0);

    // -1 and 0 for a row that does not exist.
    int imageIndex(int row) const;
    int value(int row) const;

private:
    ImageList m_images;
};
