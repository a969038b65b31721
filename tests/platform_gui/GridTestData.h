#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/GridColumn.h"

#include <QString>
#include <gtest/gtest.h>

// A small table of twelve rows in a fresh copy of a template database, its
// query open, for the grid tests.
//
//  id nazwa        kwota      ile aktywny dzien       chwila
//   1 Kowalski     1234.5678   10  1      2024-01-01  2026-12-11 08:05:30
//   2 O'Brien     -1234.5       3  0      2024-01-02  2026-12-11 00:00:00
//   3 Nowak          0.005      7  1      2024-01-03  2026-12-11 18:30:15
//   4 o'brien jr     1          1  0      ...         null from here on
//   5 Łukasz         0.67       2  1
//   6 Lis            2          5  1
//   7 OBrien        -0.0678     4  null
//   8 Żak            0          0  1
//   9 Adamski        null       8  1
//  10 Zieliński      0          6  0
//  11 Bąk           -1.5        9  1
//  12 Ćwik           0.5       11  1      2024-01-12
// kwota sums to 2.675, ile to 66.
class GridTestData : public ::testing::Test
{
protected:
    void SetUp() override;

    // Deletes rows by key, committed.
    void deleteRows(const QList<int> &ids);
    // The default layout: Lp, id (hidden), nazwa, kwota (total %12f), ile (total %d), aktywny, dzien.
    static GridLayout layout();

    QString path;
    fbdb::Connection conn;
    fbdb::Query query;
};
