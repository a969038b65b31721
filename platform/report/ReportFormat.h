#pragma once

#include "platform/report/ReportTemplate.h"

#include <QString>
#include <QVariant>

namespace ReportFormat {

// The text of a value as the object's format says, before its pattern and its
// empty text: Number with grouped thousands and a decimal comma ("1 234,56"),
// Date "yyyy-MM-dd". Amounts are never passed through a double.
QString text(const QVariant &value, const ReportObject &object);

// A null, an empty text or a zero number.
bool isEmpty(const QVariant &value);

// What the object prints for the value: the formatted value placed in the
// pattern, or the object's empty text for an empty value.
QString display(const QVariant &value, const ReportObject &object);

} // namespace ReportFormat

// The sum of a field: whole numbers stay whole, amounts are exact Money (a whole
// number added to amounts joins them as Money), doubles sum as doubles.
class ReportSum
{
public:
    // Adds one value; a null adds nothing. Throws ReportError for a value that
    // is no number; `field` names it in the message.
    void add(const QVariant &value, const QString &field);
    QVariant value() const;

private:
    enum class Kind { Integer, Amount, Double };
    Kind m_kind = Kind::Integer;
    qint64 m_integer = 0;
    qint64 m_amountRaw = 0;
    double m_double = 0;
};
