#pragma once
// The decimal money type: a whole number of ten-thousandths, as the original currency type kept it.
// Amounts never pass through binary floating point when they are added, compared or rounded.

#include <QString>
#include <QtGlobal>
#include <compare>
#include <cstdint>
#include <optional>

namespace platform {

class Money {
public:
    static constexpr qint64 kScale = 10000;  // ten-thousandths per unit

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromCents(qint64 cents) { return Money(cents * 100); }
    static constexpr Money fromUnits(qint64 units) { return Money(units * kScale); }
    // The nearest ten-thousandth of a double (halfway goes to even); for values read from REAL
    // columns, which hold at most two decimals.
    static Money fromDouble(double value);
    // An amount typed or read from a file: "," or "." as the decimal mark, thousands marks
    // allowed ("1.234,56", "1234.56", "-0,5"; the rules of readDecimalText). Digits beyond the
    // fourth decimal are rounded halfway to even. nullopt for a text that is no number or an
    // amount out of range.
    static std::optional<Money> fromText(const QString &text);

    constexpr qint64 raw() const { return v_; }
    double toDouble() const { return double(v_) / double(kScale); }
    constexpr bool isZero() const { return v_ == 0; }

    // The amount as text with the given marks: decimals fixed places (0..4, rounded halfway to
    // even), or -1 for as many as the amount needs (none for a whole amount); groupMark, when not
    // null, between thousands.
    QString toText(int decimals, QChar decimalMark, QChar groupMark = QChar()) const;
    // "#,0.00" of the Greek convention, as amounts are shown and printed: "1.234,56", "-0,50".
    QString toGreekText() const { return toText(2, QLatin1Char(','), QLatin1Char('.')); }
    // "." as the decimal mark, no grouping, no trailing zeros ("1234.5"): SQL text and export files.
    QString toSqlText() const { return toText(-1, QLatin1Char('.')); }

    // Rounded to the given number of decimals (0..4), halfway to the even neighbour.
    Money rounded(int decimals = 2) const;
    // Rounded to the given number of decimals, halfway away from zero (for the few places that
    // round as printed arithmetic does).
    Money roundedHalfUp(int decimals = 2) const;

    constexpr Money operator-() const { return Money(-v_); }
    constexpr Money operator+(Money o) const { return Money(v_ + o.v_); }
    constexpr Money operator-(Money o) const { return Money(v_ - o.v_); }
    Money &operator+=(Money o)
    {
        v_ += o.v_;
        return *this;
    }
    Money &operator-=(Money o)
    {
        v_ -= o.v_;
        return *this;
    }
    constexpr Money operator*(qint64 n) const { return Money(v_ * n); }
    // Products and quotients keep four decimals, the last rounded halfway to even.
    Money operator*(Money o) const;
    Money operator/(Money o) const;
    Money mulRatio(qint64 numerator, qint64 denominator) const;

    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(qint64 v) : v_(v) {}
    qint64 v_ = 0;
};

// Divides with rounding of the quotient halfway to even.
qint64 divRoundHalfEven(__int128 numerator, __int128 denominator);

}  // namespace platform
