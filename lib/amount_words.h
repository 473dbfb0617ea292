#pragma once
// Greek-language texts of printed documents: an amount in words as receipts, credit notes and
// income-expense documents print it, and the genitive of a first name for certificates.

#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QString>

namespace varto {

using platform::Money;
using platform::Variant;

// The amount in Greek words followed by its cents: "χίλια διακόσια πενήντα ευρώ και 75/100",
// "μείον " in front of a negative amount. Defined for whole parts below 10^15; anything else gives
// "#Error#". The caller's variable holds the absolute value afterwards.
QString AmountInWordsGreek(double &amount);
QString AmountInWordsGreek(Money &amount);

// The genitive of a trimmed Greek first name ("Γιώργος" → "Γιώργου", "Κώστας" → "Κώστα",
// "Πλάτων" → "Πλάτωνος"), capitals kept; " " for Null or a name shorter than 3 characters.
Variant GreekNameGenitive(const Variant &name);

}  // namespace varto
