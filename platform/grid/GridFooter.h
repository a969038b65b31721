#pragma once

#include <QWidget>

class GridHeader;

// The footer line of a DataGrid: each column's total under the column,
// following the header's widths, order and horizontal scroll.
class GridFooter : public QWidget
{
    Q_OBJECT
public:
    GridFooter(GridHeader *header, QWidget *parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GridHeader *m_header;
};
