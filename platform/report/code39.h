#pragma once
// Code 39 bar codes, drawn as bars rather than through a bar-code font, so that a card prints the
// same on every computer.

#include <QString>
#include <vector>

namespace platform::report {

// The text as it is encoded: "*" start and stop marks around it (kept when the text already
// has them); letters of lower case and the other ASCII characters that Code 39 lacks are written
// with its full-ASCII pairs ("a" becomes "+A"); characters outside ASCII are left out.
QString code39Text(const QString &text);

// The nine elements of one character, bars and spaces alternating from a bar: 'n' narrow, 'w'
// wide. Empty for a character that Code 39 has no pattern for.
QString code39Pattern(QChar c);

// The widths of every element of an encoded text in narrow units (wide = 3), bars and spaces
// alternating from a bar, with a narrow space between characters.
std::vector<int> code39Elements(const QString &encoded);

}  // namespace platform::report
