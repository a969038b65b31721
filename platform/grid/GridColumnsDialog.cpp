/*
 * Builds a checklist of the grid's columns in their current on-screen order, each line remembering
 * its logical column, and lets the user tick and reorder the lines without touching the grid. Only
 * accept() writes back: it moves each header section to its line's position, hides the unticked
 * ones and empties the filter of a column it hides, so Cancel leaves the grid as it was.
 */
#include "platform/grid/GridColumnsDialog.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridHeader.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int LogicalRole = Qt::UserRole + 1;
}

GridColumnsDialog::GridColumnsDialog(DataGrid *grid) : QDialog(grid), m_grid(grid), m_list(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Kolumny"));
    const QHeaderView *header = grid->gridHeader();
    // Walks visual positions so the list starts in the order the user sees; accept() works from
    // the logical index stored with each line, since visual positions shift while sections are
    // moved.
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        QString title = grid->model()->headerData(logical, Qt::Horizontal).toString().trimmed();
        auto *item = new QListWidgetItem(title, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(header->isSectionHidden(logical) ? Qt::Unchecked : Qt::Checked);
        item->setData(LogicalRole, logical);
    }
    // Selects the first line so the move buttons work at once; with no columns nothing becomes
    // current and moveCurrent() returns early.
    m_list->setCurrentRow(0);

    auto *up = new QPushButton(QStringLiteral("W górę"), this);
    auto *down = new QPushButton(QStringLiteral("W dół"), this);
    connect(up, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *moves = new QVBoxLayout;
    moves->addWidget(up);
    moves->addWidget(down);
    moves->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(m_list);
    body->addLayout(moves);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
}

void GridColumnsDialog::moveCurrent(int by)
{
    const int from = m_list->currentRow();
    const int to = from + by;
    // Moving the top line up or the bottom line down does nothing.
    if (from < 0 || to < 0 || to >= m_list->count())
        return;
    m_list->insertItem(to, m_list->takeItem(from));
    m_list->setCurrentRow(to);
}

void GridColumnsDialog::accept()
{
    QHeaderView *header = m_grid->gridHeader();
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem *item = m_list->item(i);
        const int logical = item->data(LogicalRole).toInt();
        // Going from the top, positions 0 to i-1 already hold their columns, so moving this one to
        // i never disturbs them and the final visual order equals the list order.
        header->moveSection(header->visualIndex(logical), i);
        const bool hidden = item->checkState() != Qt::Checked;
        header->setSectionHidden(logical, hidden);
        // A hidden column shows nothing to filter by, and its field in the filter row is gone.
        if (hidden && !m_grid->columnFilter(logical).isEmpty())
            m_grid->setColumnFilter(logical, QString());
    }
    QDialog::accept();
}
