#pragma once
// Small number, date and time procedures: time units, ranges, the message-pumping wait, typed
// times, larger and smaller of two values, parity, the split of a VAT-inclusive amount and
// millimetres to twips. They keep nothing between calls.

#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QDate>
#include <QString>

namespace varto {

using platform::Money;
using platform::Variant;

// A duration held as days, in hours ("H"), minutes ("M") or seconds ("S"), any case; 0 for any
// other unit.
double TimeToUnit(double days, const QString &unit);

// Whether low <= value <= high by the run time's comparison (dates and numbers by value). A
// comparison with Null does not count as outside.
bool ValueIsBetween(const Variant &value, const Variant &low, const Variant &high);

// Returns once the seconds have passed, while the program's windows go on handling their
// messages and timers (events may run inside the wait). 0 or less returns at once.
void WaitSeconds(double seconds);

// Whether the trimmed text is "h:m": digits on both sides of one ":", hours 0..23, minutes 0..59.
bool TimeTextIsValid(const Variant &text);

// a when a > b (a < b for MinOf), else b: equal values and comparisons with Null give b.
Variant MaxOf(const Variant &a, const Variant &b);
Variant MinOf(const Variant &a, const Variant &b);

// x less its whole part rounded down: in [0, 1) also for negative x (-1.25 gives 0.75).
double FractionOf(double x);
// True unless x is an even whole number (so 2.5 is odd).
bool IsOdd(double x);

// The net amount and the VAT inside a VAT-inclusive amount, vatRate in percent, each rounded to
// digits places halfway to even. The VAT is the amount less the rounded net, so the two always add
// back to an amount that has no more than digits decimals. Computed in exact decimals; digits
// from 0 to 9 (4 at most for Money). A negative digits raises the invalid-argument error, a rate
// of -100 the division-by-zero error.
double NetOfGrossAmount(double amount, double vatRate, int digits);
double VatOfGrossAmount(double amount, double vatRate, int digits);
Money NetOfGrossAmount(Money amount, double vatRate, int digits = 2);

// What is still owed on a charge: the charge less its discount (in percent), rounded to cents
// halfway to even, less what was paid. Worked out exactly; the SQL function DebtBalance of every
// connection gives the same (a field without a value counts as 0).
Money DebtBalance(Money charge, Money discountPercent, Money paid);
Money VatOfGrossAmount(Money amount, double vatRate, int digits = 2);

// Millimetres in the twips of printed layouts (56.7 to the millimetre), rounded halfway to even.
// Raises the overflow error beyond the 16-bit range (about 578 mm), the invalid-use-of-Null
// error for Null and the type-mismatch error for a text that is no number.
int MmToTwips(const Variant &mm);

// "2025-9-1": year, month and day without leading zeros, the date form handed to saved queries.
QString DateToIsoText(const QDate &date);

}  // namespace varto
