#include "lib/numbers_dates.h"

#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/os/clock.h"

#include <climits>
#include <cmath>

using platform::Error;

namespace varto {

double TimeToUnit(double days, const QString &unit)
{
    const QString u = TextUpper(unit);
    if (u == QLatin1String("H"))
        return days * 24;
    if (u == QLatin1String("M"))
        return days * 1440;
    if (u == QLatin1String("S"))
        return days * 86400;
    return 0;
}

// The run time's "a > b" and "a < b", which are never true when either side is Null.
static bool greater(const Variant &a, const Variant &b)
{
    return !a.isNull() && !b.isNull() && Variant::compare(a, b) > 0;
}

bool ValueIsBetween(const Variant &value, const Variant &low, const Variant &high)
{
    return !greater(value, high) && !greater(low, value);
}

void WaitSeconds(double seconds)
{
    if (!(seconds > 0))
        return;
    // A monotonic timer inside an event loop: a wait across midnight or a clock change still ends
    // after the given time, and timers and clicks are handled meanwhile.
    const double ms = std::min(seconds * 1000.0, double(INT_MAX));
    platform::os::waitMs(int(std::llround(ms)));
}

bool TimeTextIsValid(const Variant &text)
{
    if (text.isNull())
        return false;
    const QString t = TextTrim(text.toString());
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    const QString hours = t.left(colon);
    const QString minutes = t.mid(colon + 1);
    if (!TextIsDigits(hours, false) || !TextIsDigits(minutes, false))
        return false;
    bool okH = false, okM = false;
    const qlonglong h = hours.toLongLong(&okH);
    const qlonglong m = minutes.toLongLong(&okM);
    return okH && okM && h <= 23 && m <= 59;
}

Variant MaxOf(const Variant &a, const Variant &b)
{
    return greater(a, b) ? a : b;
}

Variant MinOf(const Variant &a, const Variant &b)
{
    return greater(b, a) ? a : b;
}

double FractionOf(double x)
{
    return x - std::floor(x);
}

bool IsOdd(double x)
{
    return FractionOf(x / 2) > 0;
}

// Amounts and rates held in ten-thousandths, so that the split is exact decimal arithmetic.
static qint64 tenThousandthsOf(double value, const char *source)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9e14)
        throw Error::overflow(QString::fromLatin1(source));
    return Money::fromDouble(value).raw();
}

static qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The net amount of a gross amount A at a rate R (both in ten-thousandths), in units of
// 10^-digits: A × 100 / (1 000 000 + R), the gross divided by 1 + rate / 100.
static qint64 netScaled(qint64 amount, qint64 rate, int digits, const char *source)
{
    if (digits < 0)
        throw Error::invalidArgument(QString::fromLatin1(source));
    const __int128 divisor = __int128(1000000) + rate;
    if (divisor == 0)
        throw Error(Error::DivisionByZero, QStringLiteral("Division by zero"), QString::fromLatin1(source));
    return platform::divRoundHalfEven(__int128(amount) * 100 * pow10(digits), divisor);
}

// The VAT in units of 10^-digits: the gross less the rounded net.
static qint64 vatScaled(qint64 amount, qint64 net, int digits)
{
    return platform::divRoundHalfEven(__int128(amount) * pow10(digits) - __int128(net) * Money::kScale, Money::kScale);
}

double NetOfGrossAmount(double amount, double vatRate, int digits)
{
    digits = std::min(digits, 9);
    const qint64 net = netScaled(tenThousandthsOf(amount, "NetOfGrossAmount"),
                                 tenThousandthsOf(vatRate, "NetOfGrossAmount"), digits, "NetOfGrossAmount");
    return double(net) / double(pow10(digits));
}

double VatOfGrossAmount(double amount, double vatRate, int digits)
{
    digits = std::min(digits, 9);
    if (vatRate == 0)
        return 0;
    const qint64 a = tenThousandthsOf(amount, "VatOfGrossAmount");
    const qint64 net = netScaled(a, tenThousandthsOf(vatRate, "VatOfGrossAmount"), digits, "VatOfGrossAmount");
    return double(vatScaled(a, net, digits)) / double(pow10(digits));
}

Money NetOfGrossAmount(Money amount, double vatRate, int digits)
{
    digits = std::min(digits, 4);
    const qint64 net =
        netScaled(amount.raw(), tenThousandthsOf(vatRate, "NetOfGrossAmount"), digits, "NetOfGrossAmount");
    return Money::fromRaw(net * pow10(4 - digits));
}

Money VatOfGrossAmount(Money amount, double vatRate, int digits)
{
    digits = std::min(digits, 4);
    if (vatRate == 0)
        return Money();
    const qint64 net =
        netScaled(amount.raw(), tenThousandthsOf(vatRate, "VatOfGrossAmount"), digits, "VatOfGrossAmount");
    return Money::fromRaw(vatScaled(amount.raw(), net, digits) * pow10(4 - digits));
}

int MmToTwips(const Variant &mm)
{
    if (mm.isNull())
        throw Error::invalidUseOfNull(QStringLiteral("MmToTwips"));
    bool ok = false;
    const double v = mm.toDouble(&ok);
    if (!ok)
        throw Error::typeMismatch(QStringLiteral("MmToTwips"));
    if (!std::isfinite(v) || std::fabs(v) > 1e6)
        throw Error::overflow(QStringLiteral("MmToTwips"));
    const Money twips = Money::fromDouble(v) * Money::fromRaw(567000);  // × 56.7
    const qint64 whole = platform::divRoundHalfEven(twips.raw(), Money::kScale);
    if (whole < -32768 || whole > 32767)
        throw Error::overflow(QStringLiteral("MmToTwips"));
    return int(whole);
}

QString DateToIsoText(const QDate &date)
{
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

Money DebtBalance(Money charge, Money discountPercent, Money paid)
{
    // In ten-thousandths c and d: the discounted charge is (c * 10^6 - c * d) / 10^10 units.
    constexpr qint64 kMillion = 1000000;
    const __int128 exact = __int128(charge.raw()) * kMillion - __int128(charge.raw()) * discountPercent.raw();
    return Money::fromCents(platform::divRoundHalfEven(exact, __int128(kMillion) * 100)) - paid;
}

}  // namespace varto
