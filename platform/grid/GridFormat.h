#pragma once

#include "platform/money/Money.h"

#include <QString>

// Texts of numbers in grid cells and totals, with the program's fixed Polish
// separators: a comma before the decimals, a blank between thousands.
// Roundings are to the nearest, ties to even.
namespace GridFormat {

// By a display format of sections "positive;negative;zero" (GridColumn::format):
// "0.00" → "1234,50", ",0;(,0)" → "(1 235)", "###,###,###0.00" → "1 234,50".
// Without a negative section a minus sign leads; a value that rounds to zero
// is not negative. Quoted text ('…' or "…") is literal.
QString number(Money value, const QString &format);
QString number(double value, const QString &format);

// By a printf-like format of one conversion, %[-][width][.precision](d|f)
// with literal text around it, thousands apart as in the cells: "%d" →
// "1 235", "%12f" → "    1 234,50".
// %f has two decimals unless a precision is given; %d rounds to whole units.
// A format without a conversion it knows gives the plain text below.
QString printfLike(Money value, const QString &format);
QString printfLike(double value, const QString &format);

// The default texts: amounts "1 234,56" (two decimals), floating-point numbers
// in their shortest exact form with a decimal comma ("0,1").
QString amount(Money value);
QString plain(double value);

} // namespace GridFormat
