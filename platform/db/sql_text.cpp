/*
 * Turns values, names and search text into pieces of SQL, and cuts a script into statements.
 * sqlQuote picks the literal's form by the type the value holds and goes through sqlDateText for
 * dates, so a quoted date has the same text as a stored one. The functions keep no state and run
 * no SQL; splitSqlStatements follows quotes and comments but checks no syntax.
 */
#include "platform/db/sql_text.h"

#include "platform/base/dates.h"

#include <QLocale>
#include <cmath>

namespace platform::db {

QString sqlDateText(const QDateTime &date)
{
    return isoDateTimeText(date);
}

QString sqlQuote(const Variant &value)
{
    using T = Variant::Type;
    switch (value.type()) {
    case T::Empty:
    case T::Null: return QStringLiteral("NULL");
    case T::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case T::Int: return QString::number(value.toInt());
    case T::Double: {
        const double d = value.toDouble();
        // Infinity and NaN have no SQL literal; their text would be read as a name.
        if (!std::isfinite(d))
            return QStringLiteral("NULL");
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case T::Money:
        // A decimal comma would split the number in two inside a list of values: 12,5 becomes
        // 12.5.
        return value.toString().replace(QLatin1Char(','), QLatin1Char('.'));  // its text has no thousands mark
    case T::Date: return QLatin1Char('\'') + sqlDateText(value.toDateTime()) + QLatin1Char('\'');
    case T::Bytes: return QStringLiteral("X'") + QString::fromLatin1(value.toBytes().toHex()) + QLatin1Char('\'');
    case T::String: break;
    }
    // A NUL would end the statement's text there; it goes in as char(0), so the text is kept
    // whole and finds what a bound value stored.
    QStringList parts = value.toString().split(QChar(0));
    // The text it's gives 'it''s'; a NUL between a and b gives ('a' || char(0) || 'b'), in
    // parentheses so that it stands as one operand.
    for (QString &part : parts)
        part = QLatin1Char('\'') + part.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    if (parts.size() == 1)
        return parts.first();
    return QLatin1Char('(') + parts.join(QStringLiteral(" || char(0) || ")) + QLatin1Char(')');
}

QString sqlIdentifier(const QString &name)
{
    // Brackets have no escape for "]", so a name that holds one goes in double quotes instead,
    // with its own quotes doubled.
    if (!name.contains(QLatin1Char(']')))
        return QLatin1Char('[') + name + QLatin1Char(']');
    QString s = name;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString sqlLikeEscape(const QString &text, QChar escape)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == escape)
            out += escape;
        out += c;
    }
    return out;
}

QStringList splitSqlStatements(const QString &script)
{
    QStringList out;
    QString current;
    const qsizetype n = script.size();
    auto flush = [&] {
        const QString t = current.trimmed();
        if (!t.isEmpty())
            out << t;
        current.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            // Stops on the newline, which the outer loop then steps over; the one added below
            // keeps the words on both sides apart.
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
            current += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            current += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            current += c;
            for (++i; i < n; ++i) {
                current += script.at(i);
                if (script.at(i) == close) {
                    if (close != QLatin1Char(']') && i + 1 < n && script.at(i + 1) == close) {
                        current += script.at(++i);  // a doubled quote stands for itself
                        continue;
                    }
                    break;
                }
            }
            continue;
        }
        if (c == QLatin1Char(';')) {
            flush();
            continue;
        }
        current += c;
    }
    flush();
    return out;
}

}  // namespace platform::db
