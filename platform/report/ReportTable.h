#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// The rows a report prints: named fields and one QVariant per field and row.
// Values are qint64 or int, Money (exact amounts), double, QString, QDate,
// QDateTime or bool; an invalid QVariant is a null. Field names compare
// without regard to case, as the database reports them upper-cased.
class ReportTable
{
public:
    virtual ~ReportTable() = default;
    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int field) const = 0;

    // The position of a field, or -1.
    int fieldIndex(const QString &name) const;
};

// A table kept in memory, filled row by row.
class MemoryTable : public ReportTable
{
public:
    explicit MemoryTable(QStringList fieldNames) : m_fields(std::move(fieldNames)) {}

    // A row of exactly as many values as there are fields (else std::invalid_argument).
    void addRow(QVariantList values);

    QStringList fieldNames() const override { return m_fields; }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, int field) const override { return m_rows.at(row).at(field); }

private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
};
