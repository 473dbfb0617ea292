#pragma once
// Numbers and dates as the programs show, read and print them: one fixed Greek convention
// ("," decimal mark, "." thousands mark, dd/mm/yyyy), whatever locale the machine runs under.

#include <QDateTime>
#include <QString>
#include <optional>

namespace platform {

// A decimal number as digits, before it becomes a binary value or an amount.
struct DecimalText {
    bool negative = false;
    QString integerDigits;  // without marks; may be empty (".5")
    QString fractionDigits;  // may be empty
};

// Reads a number the way operators type it and files carry it: an optional sign, digits, and
// "," or "." as the decimal mark. When both marks occur the last one is the decimal mark and the
// other groups thousands ("1.234,56", "1,234.56"); one mark that occurs several times groups
// thousands ("1.234.567"); one mark that occurs once is the decimal mark ("12.5", "12,5").
// Thousands marks stand between groups of three digits. Blanks around the number are allowed,
// anything else (letters, exponents, currency signs) makes the text no number.
std::optional<DecimalText> readDecimalText(const QString &text);

// Rounds the digits to the given number of decimals, halfway to the even neighbour.
void roundDecimalText(DecimalText &number, int decimals);

// Joins digits with the given marks: the integer digits grouped by three with groupMark (none
// when it is null), "0" for no integer digits, and the decimal mark only before fraction digits.
// A value whose digits are all zero is written without a sign.
QString joinDecimalText(const DecimalText &number, QChar decimalMark, QChar groupMark = QChar());

// The decimal digits of a double: the shortest text that reads back to the same double, so that
// 2.675 is taken as 2.675 and not as the binary value just below it.
DecimalText decimalTextOf(double value);

// A number typed or read from a file (see readDecimalText); nullopt when the text is no number.
std::optional<double> parseNumber(const QString &text);

// A double rounded to the given number of decimals (0 or more), halfway to the even neighbour
// as the run time rounds, judged on its decimal value (2.5 gives 2, 0.125 to two places 0.12).
double roundHalfEven(double value, int decimals);

// "#,0.00"-style text: a fixed number of decimals (rounded halfway to even), "," as the decimal
// mark and, when groupThousands, "." between thousands ("1.234,50").
QString formatNumber(double value, int decimals, bool groupThousands = true);

// "dd/mm/yyyy" and "dd/mm/yyyy hh:mm:ss" (24-hour clock), written by hand (platform/base/dates.cpp).
QString formatDate(const QDate &date);
QString formatDateTime(const QDateTime &dateTime);

}  // namespace platform
