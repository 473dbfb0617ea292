/*
 * Turns number texts and doubles into strings of decimal digits, rounds them there and joins them
 * back into text. DecimalText is the form that links the steps: readDecimalText or decimalTextOf
 * fills it, roundDecimalText changes it in place, and joinDecimalText writes it out. Rounding on
 * digits rather than on the binary value lets halfway cases be judged exactly. parseNumber,
 * roundHalfEven and formatNumber are short chains of these steps, the last two setting infinities
 * and NaN aside first.
 */
#include "platform/base/greek_format.h"

#include <charconv>
#include <cmath>

namespace platform {

// QChar::isDigit would also accept digits of other scripts, which the arithmetic on '0' in
// roundDecimalText can't handle.
static bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Integer digits that may carry thousands marks: the first group has one to three digits, every
// other group exactly three.
static std::optional<QString> ungroup(const QString &digits, QChar groupMark)
{
    if (groupMark.isNull() || !digits.contains(groupMark))
        return digits;
    const QStringList groups = digits.split(groupMark);
    QString r;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const qsizetype n = groups.at(i).size();
        // "1.234.567" passes and becomes "1234567"; "1234.567.890" does not, nor does a leading
        // mark, which leaves an empty first group.
        if (i == 0 ? (n < 1 || n > 3) : n != 3)
            return std::nullopt;
        r += groups.at(i);
    }
    return r;
}

std::optional<DecimalText> readDecimalText(const QString &text)
{
    QString t = text.trimmed();
    DecimalText r;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        r.negative = t.at(0) == QLatin1Char('-');
        t.remove(0, 1);
    }
    qsizetype commas = 0, dots = 0, digits = 0;
    for (QChar c : t) {
        if (c == QLatin1Char(','))
            ++commas;
        else if (c == QLatin1Char('.'))
            ++dots;
        else if (isAsciiDigit(c))
            ++digits;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;

    QChar decimalMark, groupMark;
    if (commas > 0 && dots > 0) {
        const bool commaLast = t.lastIndexOf(QLatin1Char(',')) > t.lastIndexOf(QLatin1Char('.'));
        decimalMark = commaLast ? QLatin1Char(',') : QLatin1Char('.');
        groupMark = commaLast ? QLatin1Char('.') : QLatin1Char(',');
        if ((commaLast ? commas : dots) != 1)
            return std::nullopt;
    } else if (commas == 1 || dots == 1) {
        // A lone mark is the decimal mark even before three digits, so "1.234" is a little over
        // one, not over a thousand.
        decimalMark = commas == 1 ? QLatin1Char(',') : QLatin1Char('.');
    } else if (commas > 1 || dots > 1) {
        groupMark = commas > 1 ? QLatin1Char(',') : QLatin1Char('.');
    }

    QString integerPart = t;
    if (!decimalMark.isNull()) {
        // With both marks present the decimal mark comes last, so the thousands marks all fall in
        // the integer part and the fraction holds digits only.
        const qsizetype p = t.indexOf(decimalMark);
        integerPart = t.left(p);
        r.fractionDigits = t.mid(p + 1);
    }
    const std::optional<QString> whole = ungroup(integerPart, groupMark);
    if (!whole)
        return std::nullopt;
    r.integerDigits = *whole;
    return r;
}

void roundDecimalText(DecimalText &number, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    QString &frac = number.fractionDigits;
    if (frac.size() <= decimals)
        return;
    const QString rest = frac.mid(decimals);
    frac.truncate(decimals);
    // Integer and fraction digits are rounded as one string so that a carry can cross the decimal
    // point: 9.995 to two decimals keeps "999", becomes "1000" and splits into "10" and "00".
    QString kept = number.integerDigits + frac;
    bool up = rest.at(0) > QLatin1Char('5');
    if (rest.at(0) == QLatin1Char('5')) {
        bool beyondHalf = false;
        for (qsizetype i = 1; i < rest.size(); ++i)
            beyondHalf = beyondHalf || rest.at(i) != QLatin1Char('0');
        // With nothing kept, as for ".5" to no decimals, the missing digit counts as an even 0 and
        // the half is dropped.
        const bool lastOdd = !kept.isEmpty() && (kept.back().unicode() - '0') % 2 == 1;
        up = beyondHalf || lastOdd;
    }
    if (up) {
        qsizetype i = kept.size() - 1;
        while (i >= 0 && kept.at(i) == QLatin1Char('9'))
            kept[i--] = QLatin1Char('0');
        if (i >= 0)
            kept[i] = QChar(kept.at(i).unicode() + 1);
        else
            kept.prepend(QLatin1Char('1'));
    }
    number.integerDigits = kept.left(kept.size() - decimals);
    frac = kept.right(decimals);
}

QString joinDecimalText(const DecimalText &number, QChar decimalMark, QChar groupMark)
{
    QString whole = number.integerDigits;
    while (whole.size() > 1 && whole.at(0) == QLatin1Char('0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // A value rounded away, such as -0.004 to two places, must show "0,00" and not "-0,00".
    bool allZero = true;
    for (QChar c : whole + number.fractionDigits)
        allZero = allZero && c == QLatin1Char('0');
    QString r;
    if (number.negative && !allZero)
        r += QLatin1Char('-');
    if (groupMark.isNull()) {
        r += whole;
    } else {
        // The first group takes the leftover digits, "1" of "1234567", or a full three, so the
        // text can't start with a mark.
        const qsizetype lead = whole.size() % 3 == 0 ? 3 : whole.size() % 3;
        r += whole.left(lead);
        for (qsizetype i = lead; i < whole.size(); i += 3)
            r += groupMark + whole.mid(i, 3);
    }
    if (!number.fractionDigits.isEmpty())
        r += decimalMark + number.fractionDigits;
    return r;
}

DecimalText decimalTextOf(double value)
{
    DecimalText r;
    // Zero, infinities and NaN all come back without digits, so callers that must tell them apart
    // test first.
    if (!std::isfinite(value) || value == 0)
        return r;
    r.negative = value < 0;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const QString s = QString::fromLatin1(buf, res.ptr - buf);  // "d.ddde+XX"
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    QString mantissa = s.left(e);
    mantissa.remove(QLatin1Char('.'));
    const int exponent = s.mid(e + 1).toInt();
    if (exponent >= 0) {
        // 1.5e+03 has mantissa "15" and exponent 3: two zeros are added to give "1500" with no
        // fraction.
        if (mantissa.size() <= exponent + 1)
            mantissa += QString(exponent + 1 - mantissa.size(), QLatin1Char('0'));
        r.integerDigits = mantissa.left(exponent + 1);
        r.fractionDigits = mantissa.mid(exponent + 1);
    } else {
        r.fractionDigits = QString(-exponent - 1, QLatin1Char('0')) + mantissa;
    }
    return r;
}

static double toDouble(const DecimalText &number)
{
    return joinDecimalText(number, QLatin1Char('.')).toDouble();
}

std::optional<double> parseNumber(const QString &text)
{
    const std::optional<DecimalText> d = readDecimalText(text);
    if (!d)
        return std::nullopt;
    return toDouble(*d);
}

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    DecimalText d = decimalTextOf(value);
    roundDecimalText(d, decimals);
    return toDouble(d);
}

QString formatNumber(double value, int decimals, bool groupThousands)
{
    if (!std::isfinite(value))
        return QString::number(value);
    DecimalText d = decimalTextOf(value);
    roundDecimalText(d, decimals);
    // roundDecimalText only shortens, so missing places are filled here: 1234.5 to two decimals
    // gets "50".
    if (d.fractionDigits.size() < decimals)
        d.fractionDigits += QString(decimals - d.fractionDigits.size(), QLatin1Char('0'));
    return joinDecimalText(d, QLatin1Char(','), groupThousands ? QLatin1Char('.') : QChar());
}

}  // namespace platform
