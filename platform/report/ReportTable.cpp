/*
 * Finds a field's position by a case-insensitive scan of its names, and keeps every in-memory row
 * exactly as wide as its field list.
 */
#include "platform/report/ReportTable.h"

#include <stdexcept>

int ReportTable::fieldIndex(const QString &name) const
{
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void MemoryTable::addRow(QVariantList values)
{
    if (values.size() != m_fields.size())
        throw std::invalid_argument("MemoryTable: a row needs one value per field");
    m_rows.push_back(std::move(values));
}
