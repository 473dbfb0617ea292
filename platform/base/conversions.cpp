/*
 * Reads numbers, yes/no values and dates out of loosely written text. The three functions are
 * independent and keep no state beyond the compiled date patterns. They differ in how they report
 * failure: val falls back to 0, while parseBool and parseDate return nullopt, so their callers can
 * tell bad input from a real value.
 */
#include "platform/base/conversions.h"

#include <QRegularExpression>
#include <cmath>

namespace platform {

// Reads the longest number at the start and ignores what follows: "12abc" gives 12 and "1 234"
// gives 1234. A comma ends the number, so "3,5" gives 3.
double val(const QString &text)
{
    // Blanks, tabs and line feeds are skipped wherever they stand.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s.append(c);
    int i = 0;
    const int n = int(s.size());
    QString num;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        num.append(s[i++]);
    bool digits = false;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps to 0 through 9.
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        num.append(s[i++]);
        digits = true;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        num.append(s[i++]);
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            num.append(s[i++]);
            digits = true;
        }
    }
    // A lone sign or point has no digits and counts as 0, while ".5" and "5." pass.
    if (!digits)
        return 0;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') || s[i] == QLatin1Char('d') ||
                  s[i] == QLatin1Char('D'))) {
        // The exponent is read ahead with its own index and joined only if it has digits: "2D3"
        // becomes 2e3, or 2000, and "5e" stays 5.
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
            exp.append(s[j++]);
        bool expDigits = false;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
            exp.append(s[j++]);
            expDigits = true;
        }
        if (expDigits)
            num.append(exp);
    }
    bool ok = false;
    const double d = num.toDouble(&ok);
    // A number too large for a double fails the conversion, so "1e999" gives 0 and not infinity.
    return ok ? d : 0;
}

// Texts are tried as the words True and False first and then as numbers, where anything but zero
// is true; "yes" gives nullopt.
std::optional<bool> parseBool(const Variant &value)
{
    if (value.type() == Variant::Type::Bool)
        return value.toBool();
    if (value.isNumeric() || value.isEmpty())
        return value.toDouble() != 0;
    if (value.isString()) {
        const QString t = value.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (ok)
            return d != 0;
    }
    return std::nullopt;
}

std::optional<QDateTime> parseDate(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression dmy(QStringLiteral(
        "^(\\d{1,2})[/.\\-](\\d{1,2})[/.\\-](\\d{2}|\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    // The year-first form is tried first, but no text fits both patterns, since one needs four
    // leading digits and the other takes at most two.
    QRegularExpressionMatch match = iso.match(t);
    if (match.hasMatch()) {
        y = match.captured(1).toInt();
        m = match.captured(2).toInt();
        d = match.captured(3).toInt();
    } else {
        match = dmy.match(t);
        if (!match.hasMatch())
            return std::nullopt;
        d = match.captured(1).toInt();
        m = match.captured(2).toInt();
        y = match.captured(3).toInt();
        // Two-digit years split at 30: 29 becomes 2029 and 30 becomes 1930.
        if (match.captured(3).size() == 2)
            y += y < 30 ? 2000 : 1900;
    }
    // Without a time part the result is midnight; seconds may be left out and count as 0.
    if (!match.captured(4).isEmpty()) {
        hh = match.captured(4).toInt();
        mm = match.captured(5).toInt();
        ss = match.captured(6).isEmpty() ? 0 : match.captured(6).toInt();
    }
    const QDate date(y, m, d);
    const QTime time(hh, mm, ss);
    // The patterns check just the shape, so 31/2/2024 or an hour of 25 is turned away here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return wallDateTime(date, time);
}

}  // namespace platform
