#include "core/USQLHelper.h"

namespace {
bool poZeroweDacie(const QDateTime &d)
{
    // Day 0 of the old date-time count is 30 December 1899; later moments are set.
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return d.isValid() && d > zero;
}
} // namespace

QString TSQLHelper::ParamString(const QString &AFilterParam, const QString &AQuery)
{
    return AFilterParam.isEmpty() ? QString() : u' ' + AQuery + u' ';
}

QString TSQLHelper::ParamDateTimes(const QDateTime &AFilterParam, const QDateTime &AFilterParam2, const QString &AQuery)
{
    return poZeroweDacie(AFilterParam) && poZeroweDacie(AFilterParam2) ? u' ' + AQuery + u' ' : QString();
}
