#pragma once

#include <QDialog>

class DataGrid;
class QListWidget;

// The column dialog of a DataGrid ("Kolumny"): one line per column in the
// grid's order, ticked when the column is shown; "W górę" and "W dół" move
// the chosen line. OK applies the ticks and the order to the grid.
class GridColumnsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GridColumnsDialog(DataGrid *grid);

    QListWidget *list() const { return m_list; }
    void accept() override;

private:
    void moveCurrent(int by);

    DataGrid *m_grid;
    QListWidget *m_list;
};
