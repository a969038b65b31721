#pragma once

#include <QDateTime>
#include <QString>

// Optional pieces of WHERE clauses: the fragment framed by blanks when the
// filter value is set, else the empty text.
class TSQLHelper
{
public:
    TSQLHelper() = delete;

    // Set means not empty: a value of blanks still returns the fragment.
    static QString ParamString(const QString &AFilterParam, const QString &AQuery);
    // Set means both dates valid and after 30 December 1899.
    static QString ParamDateTimes(const QDateTime &AFilterParam, const QDateTime &AFilterParam2, const QString &AQuery);
};
