#include "platform/base/money.h"

#include "platform/base/greek_format.h"

#include <cmath>
#include <limits>

namespace platform {

qint64 divRoundHalfEven(__int128 n, __int128 d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) {  // make the remainder non-negative: floor division
        q -= 1;
        r += d;
    }
    const __int128 twice = 2 * r;
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += 1;
    return qint64(q);
}

Money Money::fromDouble(double value)
{
    // The nearest ten-thousandth: a value stored with two decimals (1.005 held as 1.00499999...)
    // lands on its decimal value, since the error of the double is far below half a unit here.
    // Values beyond the range of the type saturate rather than wrap.
    const double scaled = std::nearbyint(value * double(kScale));
    constexpr double limit = 9.2e18;
    if (std::isnan(scaled))
        return Money();
    if (scaled >= limit)
        return Money(std::numeric_limits<qint64>::max());
    if (scaled <= -limit)
        return Money(std::numeric_limits<qint64>::min());
    return Money(qint64(scaled));
}

std::optional<Money> Money::fromText(const QString &text)
{
    std::optional<DecimalText> d = readDecimalText(text);
    if (!d)
        return std::nullopt;
    roundDecimalText(*d, 4);
    const QString digits = d->integerDigits + d->fractionDigits.leftJustified(4, QLatin1Char('0'));
    // toLongLong refuses what does not fit: about 15 whole digits with the 4 decimals
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Money(d->negative ? -v : v);
}

QString Money::toText(int decimals, QChar decimalMark, QChar groupMark) const
{
    const qint64 raw = decimals < 0 ? v_ : rounded(decimals).v_;
    DecimalText d;
    d.negative = raw < 0;
    // through unsigned, so that the most negative amount has a magnitude too
    const quint64 magnitude = raw < 0 ? 0 - quint64(raw) : quint64(raw);
    d.integerDigits = QString::number(magnitude / kScale);
    d.fractionDigits = QString::number(magnitude % kScale).rightJustified(4, QLatin1Char('0'));
    if (decimals < 0) {
        while (d.fractionDigits.endsWith(QLatin1Char('0')))
            d.fractionDigits.chop(1);
    } else {
        d.fractionDigits.truncate(qMin(decimals, 4));
    }
    return joinDecimalText(d, decimalMark, groupMark);
}

static qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    const qint64 unit = pow10(4 - decimals);
    return Money(divRoundHalfEven(v_, unit) * unit);
}

Money Money::roundedHalfUp(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    const qint64 unit = pow10(4 - decimals);
    const qint64 a = v_ < 0 ? -v_ : v_;
    const qint64 q = (a + unit / 2) / unit * unit;
    return Money(v_ < 0 ? -q : q);
}

Money Money::operator*(Money o) const
{
    return Money(divRoundHalfEven(__int128(v_) * o.v_, kScale));
}

Money Money::operator/(Money o) const
{
    return Money(divRoundHalfEven(__int128(v_) * kScale, o.v_));
}

Money Money::mulRatio(qint64 numerator, qint64 denominator) const
{
    return Money(divRoundHalfEven(__int128(v_) * numerator, denominator));
}

}  // namespace platform
