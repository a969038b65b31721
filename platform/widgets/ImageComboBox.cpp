/*
 * Items keep their image-list index in a private item-data role, apart from the value in the
 * default user role. Because of that, setImageList re-reads each row's index and replaces its
 * icon, and an index the new list lacks shows no icon.
 */
#include "platform/widgets/ImageComboBox.h"

namespace {
constexpr int ImageIndexRole = Qt::UserRole + 1;
}

ImageComboBox::ImageComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setIconSize(m_images.imageSize());
}

void ImageComboBox::setImageList(const ImageList &images)
{
    m_images = images;
    setIconSize(m_images.imageSize());
    for (int row = 0; row < count(); ++row)
        setItemIcon(row, m_images.icon(imageIndex(row)));
}

void ImageComboBox::addImageItem(const QString &text, int imageIndex, int value)
{
    addItem(m_images.icon(imageIndex), text, value);
    // The new item is always the last row, so count() - 1 addresses it.
    setItemData(count() - 1, imageIndex, ImageIndexRole);
}

int ImageComboBox::imageIndex(int row) const
{
    const QVariant v = itemData(row, ImageIndexRole);
    return v.isValid() ? v.toInt() : -1;
}

int ImageComboBox::value(int row) const
{
    return itemData(row).toInt();
}
