#pragma once
// Checks of the identity numbers that person cards take (tax number, social-security number), the
// Luhn check digit of payment codes, the random web access codes of students and a plain test of
// an e-mail address. They keep nothing between calls.

#include "platform/base/variant.h"

#include <QString>

namespace varto {

using platform::Variant;

// Whether afm is a well-formed tax number (8 digits and their check digit), or empty (blanks
// only) and not required.
bool AfmIsValid(const QString &afm, bool required);

// Reads a social-security number (11 digits: birth date ddmmyy, serial, sex digit, Luhn check
// digit). amka is trimmed and what upper-cased in the caller's variables. False for an invalid
// number; for a valid one "ISMALE" gives whether the tenth digit is odd, "BIRTHDATE" the birth
// date as "dd/mm/yyyy" (two-digit years 30..99 in the 1900s, 00..29 in the 2000s), anything else
// True.
Variant AmkaDecode(QString &amka, QString &what);
// The text is 11 characters long and, trimmed, passes LuhnDigitsOk.
bool AmkaChecksumOk(const QString &text);
// Every character a digit and the Luhn sum a multiple of 10 other than 0.
bool LuhnDigitsOk(const QString &text);
// The digits (trimmed, in the caller's variable too) followed by their Luhn check digit; a
// character other than a digit raises the type-mismatch error.
QString LuhnCheckDigitAppend(QString &digits);

// A web access code of length characters drawn from the operating system's secure random source.
QString RandomCode(int length);

// The plain shape test of an address: an "@", a "." at least one character after it, no ".."
// after it, and no "." at the end.
bool EmailIsValid(const QString &address);

}  // namespace varto
