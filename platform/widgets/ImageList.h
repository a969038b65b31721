#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>

// A numbered list of pictures of one size, as menus, buttons, combo boxes and
// grid columns pick them by index. Copies share the pictures.
class ImageList
{
public:
    explicit ImageList(QSize imageSize = QSize(16, 16));

    QSize imageSize() const { return m_imageSize; }
    int count() const { return static_cast<int>(m_pixmaps.size()); }

    // A picture of another size is scaled to the list's size.
    void append(const QPixmap &pixmap);

    // A null pixmap or icon for an index outside the list.
    QPixmap pixmap(int index) const;
    QIcon icon(int index) const;

private:
    QSize m_imageSize;
    QList<QPixmap> m_pixmaps;
};
