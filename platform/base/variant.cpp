#include "platform/base/variant.h"

#include "platform/base/greek_format.h"

#include <cmath>

namespace platform {

QString formatDoubleGreek(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as "0,3".
    QString s = QString::number(d, 'g', 15);
    if (s.contains(QLatin1Char('e'))) {
        // the run time writes large and tiny values in E notation as well: "1E+20"
        s.replace(QLatin1String("e+"), QLatin1String("E+"));
        s.replace(QLatin1String("e-"), QLatin1String("E-"));
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// Dates, Empty and texts that look like numbers don't count here; compare makes its own allowance
// for Empty and dates.
bool Variant::isNumeric() const
{
    switch (type()) {
    case Type::Bool:
    case Type::Int:
    case Type::Double:
    case Type::Money: return true;
    default: return false;
    }
}

QString Variant::toString() const
{
    switch (type()) {
    case Type::Empty:
    case Type::Null: return QString();
    case Type::Bool: return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Int: return QString::number(std::get<qint64>(v_));
    case Type::Double: return formatDoubleGreek(std::get<double>(v_));
    case Type::Money: return std::get<Money>(v_).toText(-1, QLatin1Char(','));
    case Type::Date: {
        const QDateTime &d = std::get<QDateTime>(v_);
        return d.time() == QTime(0, 0) ? formatDate(d.date()) : formatDateTime(d);
    }
    case Type::String: return std::get<QString>(v_);
    case Type::Bytes: return QString::fromLatin1(std::get<QByteArray>(v_));
    }
    return QString();
}

// Reads a whole text as a number: "," or "." as the decimal mark, surrounding blanks allowed.
static bool parseNumberText(const QString &text, double *out)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Thousands marks don't survive this: "12,5" becomes "12.5", but "1.234,56" becomes "1.234.56"
    // and is refused. Exponents pass, unlike in readDecimalText.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok)
        *out = d;
    return ok;
}

double Variant::toDouble(bool *ok) const
{
    bool good = true;
    double r = 0;
    switch (type()) {
    case Type::Empty:
    // Both count as zero and leave ok true, so a caller that must tell them from a stored 0 has to
    // look at the type.
    case Type::Null: break;
    case Type::Bool:
        r = std::get<bool>(v_) ? -1 : 0;  // the run time's True is -1
        break;
    case Type::Int: r = double(std::get<qint64>(v_)); break;
    case Type::Double: r = std::get<double>(v_); break;
    case Type::Money: r = std::get<Money>(v_).toDouble(); break;
    case Type::Date: {
        // days since 30/12/1899, as the run time counts dates
        const QDateTime &d = std::get<QDateTime>(v_);
        // 1/1/1900 at noon gives 2.5. Before the base day the fraction still counts forward:
        // 29/12/1899 at noon is -0.5, which the floor in toDateTime turns back into the same
        // moment.
        const qint64 days = QDate(1899, 12, 30).daysTo(d.date());
        r = double(days) + d.time().msecsSinceStartOfDay() / 86400000.0;
        break;
    }
    case Type::String: good = parseNumberText(std::get<QString>(v_), &r); break;
    case Type::Bytes: good = false; break;
    }
    if (ok)
        *ok = good;
    return r;
}

qint64 Variant::toInt(bool *ok) const
{
    // Past 2^53 a double no longer holds every integer, so an Int is returned without passing
    // through one.
    if (type() == Type::Int) {
        if (ok)
            *ok = true;
        return std::get<qint64>(v_);
    }
    if (type() == Type::Money) {
        if (ok)
            *ok = true;
        return divRoundHalfEven(std::get<Money>(v_).raw(), Money::kScale);
    }
    const double d = toDouble(ok);
    return qint64(std::nearbyint(d));
}

Money Variant::toMoney(bool *ok) const
{
    switch (type()) {
    case Type::Money:
        if (ok)
            *ok = true;
        return std::get<Money>(v_);
    case Type::Int:
        if (ok)
            *ok = true;
        return Money::fromUnits(std::get<qint64>(v_));
    case Type::String:
        // exact from the digits, so that "0,285" is not first made binary
        if (const std::optional<Money> m = Money::fromText(std::get<QString>(v_))) {
            if (ok)
                *ok = true;
            return *m;
        }
        return Money::fromDouble(toDouble(ok));
    default: return Money::fromDouble(toDouble(ok));
    }
}

bool Variant::toBool(bool *ok) const
{
    if (type() == Type::String) {
        const QString t = std::get<QString>(v_).trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            if (ok)
                *ok = true;
            return true;
        }
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            if (ok)
                *ok = true;
            return false;
        }
    }
    if (type() == Type::Bool) {
        if (ok)
            *ok = true;
        return std::get<bool>(v_);
    }
    return toDouble(ok) != 0;
}

QDateTime Variant::toDateTime(bool *ok) const
{
    bool good = true;
    QDateTime r;
    switch (type()) {
    case Type::Date: r = std::get<QDateTime>(v_); break;
    case Type::String: {
        const QString t = std::get<QString>(v_).trimmed();
        std::optional<QDateTime> d = readIsoDateTime(t);
        if (!d)
            d = readDayMonthYear(t);
        if (d)
            r = *d;
        good = d.has_value();
        break;
    }
    case Type::Int:
    case Type::Double:
    case Type::Money: {
        const double d = toDouble();
        // floor keeps the time part from going negative: 2.25 is day 2, 1/1/1900, plus a quarter
        // of a day, 06:00.
        const double days = std::floor(d);
        const QDate date = QDate(1899, 12, 30).addDays(qint64(days));
        r = wallDateTime(date).addMSecs(qint64(std::llround((d - days) * 86400000.0)));
        break;
    }
    default: good = false;
    }
    if (ok)
        *ok = good;
    return r;
}

QByteArray Variant::toBytes() const
{
    if (type() == Type::Bytes)
        return std::get<QByteArray>(v_);
    return toString().toUtf8();
}

bool Variant::operator==(const Variant &o) const
{
    if (type() == Type::Int && o.type() == Type::Int)
        return std::get<qint64>(v_) == std::get<qint64>(o.v_);
    if (isNumeric() && o.isNumeric()) {
        if (type() == Type::Double || o.type() == Type::Double)
            return toDouble() == o.toDouble();
        // Money, Int and Bool meet as Money, so an amount isn't made binary here; True equals an
        // Int of -1.
        return toMoney() == o.toMoney();
    }
    // The types must match here: a date doesn't equal its day count and Empty doesn't equal "",
    // though compare gives 0 for both pairs.
    return v_ == o.v_;
}

int Variant::compare(const Variant &a, const Variant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    // Empty stands for zero, except against a text, where it is compared as "".
    const bool an = a.isNumeric() || (a.isEmpty() && !b.isString());
    const bool bn = b.isNumeric() || (b.isEmpty() && !a.isString());
    // A date compares with a number by its day count, as the run time keeps dates.
    if ((a.isDate() || an) && (b.isDate() || bn) && (a.isDate() || b.isDate())) {
        if (a.isDate() && b.isDate()) {
            const QDateTime &x = std::get<QDateTime>(a.v_), &y = std::get<QDateTime>(b.v_);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.type() == Type::Int && b.type() == Type::Int) {
        const qint64 x = std::get<qint64>(a.v_), y = std::get<qint64>(b.v_);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (an && bn) {
        if (a.type() == Type::Double || b.type() == Type::Double) {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const Money x = a.toMoney(), y = b.toMoney();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Numeric text isn't converted: the number 5 sorts before the text "3". What remains is
    // compared as text, so a date against a text goes by its "dd/mm/yyyy" characters.
    if (an != bn && !(a.isEmpty() || b.isEmpty()))
        return an ? -1 : 1;  // numbers sort before texts
    const QString x = a.toString(), y = b.toString();
    // By code units, not by the machine's locale: "Z" comes before "a".
    const int c = QString::compare(x, y, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QVariant Variant::toQVariant() const
{
    switch (type()) {
    case Type::Empty: return QVariant();
    // A typed null is valid but null, which fromQVariant turns back into Null; Empty travels as
    // the invalid QVariant.
    case Type::Null: return QVariant(QMetaType::fromType<QString>());
    case Type::Bool: return std::get<bool>(v_);
    case Type::Int: return std::get<qint64>(v_);
    case Type::Double: return std::get<double>(v_);
    // The amount leaves as a plain double, so fromQVariant brings it back as a Double, not as
    // Money.
    case Type::Money: return std::get<Money>(v_).toDouble();
    case Type::Date: {
        // Qt's editors work in local time (a UTC value would be shifted by the zone's offset)
        const QDateTime &d = std::get<QDateTime>(v_);
        return QDateTime(d.date(), d.time());
    }
    case Type::String: return std::get<QString>(v_);
    case Type::Bytes: return std::get<QByteArray>(v_);
    }
    return QVariant();
}

Variant Variant::fromQVariant(const QVariant &v)
{
    // An invalid QVariant is also null, so testing it second would turn Empty into Null.
    if (!v.isValid())
        return Variant();
    if (v.isNull())
        return Variant::null();
    switch (v.typeId()) {
    case QMetaType::Bool: return Variant(v.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long: return Variant(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return Variant(v.toDouble());
    case QMetaType::QDate: return Variant(v.toDate());
    case QMetaType::QDateTime: return Variant(v.toDateTime());
    case QMetaType::QByteArray: return Variant(v.toByteArray());
    default: return Variant(v.toString());
    }
}

QString Variant::typeName() const
{
    // Indexed by v_.index(), so the order must follow the alternatives of v_, and a new
    // alternative needs its name here.
    static const char *const names[] = {"Empty",    "Null", "Boolean", "Long", "Double",
                                        "Currency", "Date", "String",  "Bytes"};
    return QString::fromLatin1(names[v_.index()]);
}

}  // namespace platform
