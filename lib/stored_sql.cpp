/*
 * Fetches numbered SQL texts from the common database and puts arguments in place of their
 * placeholders. GetSQL reads the text and passes it to SqlPlaceholdersBind, which shares the
 * single-pass walker fillOnce with PlaceholdersFill; each gives the walker its own rule for what
 * replaces a placeholder. The database path is one value shared by the whole program and must be
 * set before GetSQL is called.
 */
#include "lib/stored_sql.h"

#include "lib/db_access.h"
#include "lib/fatal_error.h"
#include "platform/base/error.h"
#include "platform/db/sql_text.h"

#include <functional>

namespace varto {

namespace {

QString &storedSqlDatabase()
{
    static QString path;
    return path;
}

platform::Error nullUse(const QString &source)
{
    return platform::Error(platform::Error::InvalidUseOfNull, QStringLiteral("Invalid use of Null"), source);
}

// The placeholder at `at` ("/&/" or "/&<digits>/"): its number and length, or -1.
int placeholderAt(const QString &text, qsizetype at, qsizetype *length)
{
    if (text.mid(at, 2) != QLatin1String("/&"))
        return -1;
    // For "/&12/" at 0 the scan starts at 2 and stops at 4, giving length 5 and number 12. The
    // test for codes below 128 is needed because isDigit also accepts the digits of other scripts.
    qsizetype i = at + 2;
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    // Six digits at most keep the number well within an int. The length is set only on success.
    if (i >= text.size() || text.at(i) != QLatin1Char('/') || i - (at + 2) > 6)
        return -1;
    *length = i + 1 - at;
    return i == at + 2 ? 0 : text.mid(at + 2, i - (at + 2)).toInt();
}

// Walks the text once, handing each placeholder to `fill` (which appends what takes its place, or
// returns false to keep it); quoted runs are copied as they are when `skipQuotes` is set.
QString fillOnce(const QString &text, bool skipQuotes, const std::function<bool(int, QString &)> &fill)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (skipQuotes && (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('['))) {
            // A doubled quote needs no special case: 'it''s' is read as two runs side by side and
            // copied unchanged. A run that is not closed reaches to the end of the text.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype end = text.indexOf(close, i + 1);
            end = end < 0 ? text.size() : end + 1;
            out += QStringView(text).mid(i, end - i);
            i = end;
            continue;
        }
        qsizetype length = 0;
        const int n = c == QLatin1Char('/') ? placeholderAt(text, i, &length) : -1;
        if (n >= 0 && fill(n, out)) {
            i += length;
            continue;
        }
        // A refused placeholder is copied whole, so its closing slash cannot begin another one.
        if (n >= 0) {
            out += QStringView(text).mid(i, length);
            i += length;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace

SqlFragment SqlFragment::number(qint64 n)
{
    SqlFragment f;
    f.text_ = QString::number(n);
    return f;
}

SqlFragment SqlFragment::identifier(const QString &name)
{
    SqlFragment f;
    f.text_ = platform::db::sqlIdentifier(name);
    return f;
}

// The texts are joined with no blank between them, so the parts must bring their own.
SqlFragment SqlFragment::operator+(const SqlFragment &other) const
{
    SqlFragment f;
    f.text_ = text_ + other.text_;
    return f;
}

void SetStoredSqlDatabase(const QString &commonDbPath)
{
    storedSqlDatabase() = commonDbPath;
}

QString StoredSqlDatabase()
{
    return storedSqlDatabase();
}

QString PlaceholdersFill(const QString &text, const QList<Variant> &params)
{
    QStringList values;
    values.reserve(params.size());
    // Nulls are refused before any filling, even for a value that no placeholder uses.
    for (const Variant &p : params) {
        if (p.isNull())
            throw nullUse(QStringLiteral("GetSQL"));
        values.append(p.toString());
    }
    return fillOnce(text, false, [&](int n, QString &out) {
        if (n >= values.size() || values.at(n).isEmpty())
            return false;
        out += values.at(n);
        return true;
    });
}

// Values are listed in the order their placeholders appear, and once for each appearance, because
// the engine matches each "?" by position. With arguments 5 and 7, "A = /&1/ AND B = /&0/ OR C =
// /&1/" gets the parameters 7, 5, 7.
BoundSql SqlPlaceholdersBind(const QString &text, const QList<SqlArg> &args)
{
    for (const SqlArg &a : args)
        if (!a.isFragment() && a.value().isNull())
            throw nullUse(QStringLiteral("GetSQL"));
    BoundSql bound;
    bound.sql = fillOnce(text, true, [&](int n, QString &out) {
        if (n >= args.size())
            return false;
        const SqlArg &a = args.at(n);
        if (a.isFragment()) {
            out += a.fragment();
        } else {
            out += QLatin1Char('?');
            bound.params.append(a.value());
        }
        return true;
    });
    return bound;
}

BoundSql GetSQL(long number, const QList<SqlArg> &args)
{
    platform::db::Database db = OpenDB(StoredSqlDatabase(), false, false);
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("SELECT PHRASE FROM PHRASES WHERE ID = ?"),
                                                  platform::db::RecordsetType::ForwardOnly, {Variant(qint64(number))});
    if (rs.eof())
        FatalError(QStringLiteral("GetSQL-Seek"));
    const Variant phrase = rs.value(QStringLiteral("PHRASE"));
    if (phrase.isNull())
        throw nullUse(QStringLiteral("GetSQL"));
    // Line breaks are replaced before the arguments go in, so a line break within an argument is
    // kept.
    return SqlPlaceholdersBind(phrase.toString().replace(QStringLiteral("\r\n"), QStringLiteral(" ")), args);
}

}  // namespace varto
