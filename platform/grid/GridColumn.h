#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <Qt>

// One column of a DataGrid, as plain data. Only Qt Core is needed, so the
// code that declares layouts builds without widgets.
struct GridColumn
{
    QString field;          // field of the query; a missing field shows empty cells
    QString title;
    int width = 64;         // pixels
    bool visible = true;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString titleHint;      // tool tip of the title
    // Display format of numbers: sections "positive;negative;zero" of '0'
    // (digit), '#' (optional digit), ',' (group thousands), '.' (decimal
    // point) and literal text around them: ",0;(,0)", "###,###,###0.00".
    // Empty: amounts "1 234,56", whole numbers as they are.
    QString format;
    QString group;          // caption of the header band over adjacent columns with the same group
    int imageList = -1;     // id given to DataGrid::setImageList; the field's value picks the picture
    bool total = false;     // sum of the column over the shown rows, in the header and the footer
    QString totalFormat;    // "%d", "%12f" (printf-like); empty: as the cells show amounts
    QMap<int, QString> valueTexts; // text shown for an integer value (0 → "NIE")
    bool editable = false;  // the user may type a new value; DataGrid::cellEdited reports it
};

// The columns of one grid. With rowNumbers the grid starts with the
// read-only row-number column "Lp".
struct GridLayout
{
    bool rowNumbers = false;
    int rowNumberWidth = 30;
    QList<GridColumn> columns;
};
