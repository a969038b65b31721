/*
 * Keeps pictures in the order they are appended, at one fixed size. A non-null picture of another
 * size is scaled with its aspect kept, so it may end up smaller than imageSize on one side. An
 * index outside the list gives a null pixmap, which icon() turns into an empty icon.
 */
#include "platform/widgets/ImageList.h"

ImageList::ImageList(QSize imageSize)
    : m_imageSize(imageSize)
{
}

void ImageList::append(const QPixmap &pixmap)
{
    if (pixmap.isNull() || pixmap.deviceIndependentSize().toSize() == m_imageSize)
        m_pixmaps.append(pixmap);
    else
        m_pixmaps.append(pixmap.scaled(m_imageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QPixmap ImageList::pixmap(int index) const
{
    return index >= 0 && index < count() ? m_pixmaps[index] : QPixmap();
}

QIcon ImageList::icon(int index) const
{
    const QPixmap p = pixmap(index);
    return p.isNull() ? QIcon() : QIcon(p);
}
