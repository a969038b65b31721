/*
 * Turns a cell value into the text a report object prints, and adds values up for report sums.
 * text chooses by the object's format: numbers grouped with a set count of decimals, dates as
 * year-month-day, and otherwise a plain form for each type. display swaps in the object's empty
 * text for a zero or blank value and fills the object's pattern. ReportSum keeps a running total
 * that moves from whole numbers to amounts to doubles as values of those kinds arrive, and never
 * moves back.
 */
#include "platform/report/ReportFormat.h"

#include "platform/grid/GridFormat.h"
#include "platform/money/Money.h"
#include "platform/report/ReportError.h"

#include <QDate>
#include <QDateTime>
#include <stdexcept>

namespace {

// Counts integer types of either sign as whole; char and bool are not counted.
bool isWhole(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant &v)
{
    return v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float;
}

bool isMoney(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Money>();
}

QString dateText(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString grouped(Money amount, int decimals)
{
    return amount.toDisplayString(decimals, true);
}

// Money and whole numbers go through Money, so they share the grouping and decimals of amounts. A
// double uses a grid pattern instead. A string that parses as an amount is shown as one. Anything
// else, and any value too large for Money, prints through toString.
QString numberText(const QVariant &value, int decimals)
{
    try {
        if (isMoney(value))
            return grouped(value.value<Money>(), decimals);
        if (isWhole(value))
            return grouped(Money::fromInt(value.toLongLong()), decimals);
        if (isFloating(value)) {
            QString pattern = QStringLiteral(",0");
            // With decimals 2 the pattern becomes ",0.00"; with 0 or less it stays ",0".
            if (decimals > 0)
                pattern += u'.' + QString(decimals, u'0');
            return GridFormat::number(value.toDouble(), pattern);
        }
        if (value.metaType().id() == QMetaType::QString) {
            if (const std::optional<Money> m = Money::parse(value.toString()))
                return grouped(*m, decimals);
        }
    } catch (const std::overflow_error &) {
        // Too large for an amount: shown as it is below.
    }
    return value.toString();
}

} // namespace

namespace ReportFormat {

QString text(const QVariant &value, const ReportObject &object)
{
    // An invalid or null value prints nothing, whatever the format.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (object.format) {
    case ValueFormat::Number:
        return numberText(value, object.decimals);
    case ValueFormat::Date:
        // The date format applies only to date types; any other value prints as it stands.
        if (value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime)
            return dateText(value);
        return value.toString();
    case ValueFormat::Plain:
        break;
    }
    if (isMoney(value))
        return value.value<Money>().toDisplayString();
    if (value.metaType().id() == QMetaType::QDate)
        return dateText(value);
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        // A date-time at exactly midnight prints as a bare date.
        return dt.time() == QTime(0, 0) ? dateText(value) : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (isFloating(value))
        return GridFormat::plain(value.toDouble());
    return value.toString();
}

// No value, a zero of any number kind, or a blank string counts as empty. Other types, such as
// dates, are never empty.
bool isEmpty(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (isMoney(value))
        return value.value<Money>().isZero();
    if (isWhole(value))
        return value.toLongLong() == 0;
    if (isFloating(value))
        return value.toDouble() == 0;
    if (value.metaType().id() == QMetaType::QString)
        return value.toString().trimmed().isEmpty();
    return false;
}

QString display(const QVariant &value, const ReportObject &object)
{
    // The empty text is returned before the pattern is applied, so the pattern never wraps it.
    if (object.emptyText && isEmpty(value))
        return *object.emptyText;
    const QString t = text(value, object);
    if (object.pattern.isEmpty())
        return t;
    QString result = object.pattern;
    // Every "%1" in the pattern receives the text; a pattern without "%1" prints unchanged.
    return result.replace(QStringLiteral("%1"), t);
}

} // namespace ReportFormat

// A null value is skipped and leaves the kind as it was. An amount arriving on a whole total first
// turns that total into an amount, and a whole value on an amount total is added as an amount. A
// value that is neither a number nor a double raises ReportError naming the field.
void ReportSum::add(const QVariant &value, const QString &field)
{
    if (!value.isValid() || value.isNull())
        return;
    try {
        if (isMoney(value)) {
            if (m_kind == Kind::Integer) {
                m_amountRaw = (Money::fromInt(m_integer)).raw();
                m_kind = Kind::Amount;
            }
            if (m_kind == Kind::Amount) {
                m_amountRaw = (Money::fromRaw(m_amountRaw) + value.value<Money>()).raw();
                return;
            }
        } else if (isWhole(value)) {
            if (m_kind == Kind::Integer) {
                m_integer += value.toLongLong();
                return;
            }
            if (m_kind == Kind::Amount) {
                m_amountRaw = (Money::fromRaw(m_amountRaw) + Money::fromInt(value.toLongLong())).raw();
                return;
            }
        } else if (!isFloating(value)) {
            throw ReportError(QStringLiteral("Pole %1 nie jest liczbą i nie może być sumowane.").arg(field));
        }
    } catch (const std::overflow_error &) {
        // Money arithmetic signals overflow by throwing; here it becomes a ReportError naming the
        // field.
        throw ReportError(QStringLiteral("Suma pola %1 jest zbyt duża.").arg(field));
    }
    // A double, or an amount or a whole number added to doubles.
    if (m_kind == Kind::Integer)
        m_double = double(m_integer);
    else if (m_kind == Kind::Amount)
        m_double = double(m_amountRaw) / Money::One;
    // From here on the total stays a double; an amount is converted as its raw value divided by
    // Money::One.
    m_kind = Kind::Double;
    m_double += isMoney(value) ? double(value.value<Money>().raw()) / Money::One : value.toDouble();
}

// Answers in the kind the total reached: qint64, Money or double.
QVariant ReportSum::value() const
{
    switch (m_kind) {
    case Kind::Integer:
        return QVariant::fromValue<qint64>(m_integer);
    case Kind::Amount:
        return QVariant::fromValue(Money::fromRaw(m_amountRaw));
    case Kind::Double:
        return m_double;
    }
    return {};
}
