/*
 * Converts Firebird dates and times to Qt types and back. An ISC_DATE of 0 becomes Julian day
 * 2400001. An ISC_TIME of 10000 ticks is one second, 1000 ms. Dividing by 10 drops the
 * sub-millisecond tick.
 */
#pragma once

#include <QDate>
#include <QTime>
#include <firebird/Interface.h>

namespace fbdb {

// Firebird dates count days from 17 November 1858; times count 1/10000 s.
constexpr qint64 IscDateEpochJulianDay = 2400001;

inline QDate iscToDate(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + IscDateEpochJulianDay); }
inline QTime iscToTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }
inline ISC_DATE dateToIsc(const QDate &d) { return ISC_DATE(d.toJulianDay() - IscDateEpochJulianDay); }
inline ISC_TIME timeToIsc(const QTime &t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }

} // namespace fbdb
