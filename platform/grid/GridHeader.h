#pragma once

#include <QHeaderView>
#include <vector>

class GridModel;
class QLineEdit;

// Column titles of a DataGrid in up to four lines: the group band (a caption
// over visually adjacent columns of the same group, only when some column has
// a group), the titles, the filter row, and the totals (only when some column
// has a total). A column without a group lets its title fill the band line too.
//
// The filter row holds a framed text field under each column but the row
// numbers, on the face of the header; the fields follow the columns' widths,
// order, visibility and the horizontal scroll. A press on the line between
// them does not sort or move a column.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridHeader(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

    // Height of one line of the header and of the footer.
    int lineHeight() const;
    // Modifier keys held when a title was last pressed (shift adds a sort key).
    Qt::KeyboardModifiers pressModifiers() const { return m_pressModifiers; }

    // The field of the filter row under a column; null for the row numbers.
    QLineEdit *filterEditor(int logicalIndex) const;
    // Top of the filter row in the viewport.
    int filterRowTop() const;
    // Puts the fields under their columns again.
    void placeFilterEditors();

    QSize sizeHint() const override;

signals:
    // The user changed the text of the filter row under a column.
    void filterEdited(int logicalIndex, const QString &text);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    GridModel *gridModel() const;
    QString groupOf(int logicalIndex) const;
    // Viewport x range of the visible sections around `logicalIndex` that share its group.
    QPair<int, int> groupSpan(int logicalIndex, const QString &group) const;
    void paintBox(QPainter *painter, const QRect &box, const QRect &clip, const QString &text,
                  Qt::Alignment alignment) const;
    void paintFilterCell(QPainter *painter, const QRect &cell, int logicalIndex) const;
    // The framed field inside a column's cell of the filter row; the editor fills it within the frame.
    static QRect filterField(const QRect &cell) { return cell.adjusted(1, 1, -2, -2); }
    bool eventFilter(QObject *watched, QEvent *event) override;
    // One field per column but the row numbers, with the texts the model holds.
    void syncFilterEditors();
    // A press on the filter row that is not on a column's edge.
    bool isFilterRowPress(const QMouseEvent *event) const;

    Qt::KeyboardModifiers m_pressModifiers;
    std::vector<QLineEdit *> m_filterEditors; // by logical index; children of the viewport
    bool m_pressOnFilterRow = false;
};
