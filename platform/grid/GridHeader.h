#pragma once

#include <QHeaderView>

class GridModel;

// Column titles of a DataGrid in up to three lines: the group band (a caption
// over visually adjacent columns of the same group, only when some column has
// a group), the titles, and the totals (only when some column has a total).
// A column without a group lets its title fill the band line too.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridHeader(QWidget *parent = nullptr);

    // Height of one line of the header and of the footer.
    int lineHeight() const;
    // Modifier keys held when a title was last pressed (shift adds a sort key).
    Qt::KeyboardModifiers pressModifiers() const { return m_pressModifiers; }

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    GridModel *gridModel() const;
    QString groupOf(int logicalIndex) const;
    // Viewport x range of the visible sections around `logicalIndex` that share its group.
    QPair<int, int> groupSpan(int logicalIndex, const QString &group) const;
    void paintBox(QPainter *painter, const QRect &box, const QRect &clip, const QString &text,
                  Qt::Alignment alignment) const;

    Qt::KeyboardModifiers m_pressModifiers;
};
