#pragma once
// Conversions of the language run time that the system relies on, with the fixed Greek
// convention for numbers and dates ("," decimal mark, "." thousands, dd/mm/yyyy), never the
// machine's locale.

#include "platform/base/variant.h"

#include <QString>
#include <optional>

namespace platform {

// The lenient number reader: the number at the start of the text, blanks ignored anywhere, "."
// as the decimal point, an optional exponent; 0 when no number leads ("12,5" reads 12).
double val(const QString &text);

// The run time's Boolean conversion: "True"/"False" in any case, or a number (0 is False).
// Returns nullopt for anything else.
std::optional<bool> parseBool(const Variant &value);

// The run time's date conversion with day/month/year order: "d/m/yyyy", "d/m/yy", "d-m-yyyy",
// "d.m.yyyy", optionally followed by a time, and ISO "yyyy-mm-dd[ hh:mm[:ss]]". Two-digit years
// 00..29 fall in 2000..2029 and 30..99 in 1930..1999. nullopt when the text is no date.
std::optional<QDateTime> parseDate(const QString &text);

}  // namespace platform
