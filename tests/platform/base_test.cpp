/*
 * Checks the value types that the rest of the program computes and compares with: Variant, Money
 * and the readers that turn typed text into numbers and dates. The tests need no database or
 * window and share no state, so each stands alone. They fix conventions that are easy to break:
 * text is written with a decimal comma while val reads only a point, Money counts in
 * ten-thousandths, and dates are read day first.
 */
#include "platform/base/conversions.h"
#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <gtest/gtest.h>

using platform::Money;
using platform::Variant;

namespace {

TEST(Variant, EmptyAndNullStayApart)
{
    const Variant e;
    const Variant n = Variant::null();
    EXPECT_TRUE(e.isEmpty());
    EXPECT_FALSE(e.isNull());
    EXPECT_TRUE(n.isNull());
    EXPECT_EQ(e.toString(), QString());
    EXPECT_EQ(e.toDouble(), 0.0);
    EXPECT_NE(e, n);
    EXPECT_EQ(Variant::fromQVariant(n.toQVariant()), n);
    EXPECT_EQ(Variant::fromQVariant(e.toQVariant()), e);
}

TEST(Variant, TextFormsUseTheGreekConvention)
{
    EXPECT_EQ(Variant(12.5).toString(), QStringLiteral("12,5"));
    EXPECT_EQ(Variant(qint64(7)).toString(), QStringLiteral("7"));
    EXPECT_EQ(Variant(true).toString(), QStringLiteral("True"));
    // Amounts are written without a separator for thousands.
    EXPECT_EQ(Variant(Money::fromCents(123456)).toString(), QStringLiteral("1234,56"));
    EXPECT_EQ(Variant(Money::fromCents(-5)).toString(), QStringLiteral("-0,05"));
    EXPECT_EQ(Variant(QDate(2024, 9, 1)).toString(), QStringLiteral("01/09/2024"));
    EXPECT_EQ(Variant(QDateTime(QDate(2024, 9, 1), QTime(8, 5, 0))).toString(), QStringLiteral("01/09/2024 08:05:00"));
}

TEST(Variant, NumbersCompareAcrossKinds)
{
    EXPECT_EQ(Variant(2), Variant(2.0));
    EXPECT_EQ(Variant(Money::fromUnits(2)), Variant(2));
    EXPECT_LT(Variant::compare(Variant(2), Variant(10)), 0);
    EXPECT_GT(Variant::compare(Variant("b"), Variant("a")), 0);
    // B is 66 and a is 97, so capitals sort before small letters.
    EXPECT_LT(Variant::compare(Variant("B"), Variant("a")), 0);  // by character codes
    // An empty value counts as zero against a number and as empty text against text.
    EXPECT_EQ(Variant::compare(Variant(), Variant(0)), 0);
    EXPECT_EQ(Variant::compare(Variant(), Variant("")), 0);
}

TEST(Money, RoundsHalfToEvenWithoutBinaryNoise)
{
    struct Case {
        qint64 raw;
        qint64 expectedCents;
    };
    // Raw values are ten-thousandths: 12350 is 1.2350 and rounds to 1.24, while 12250 is 1.2250
    // and rounds to 1.22, both to the even cent. 12251 is past the half and goes up to 1.23.
    const Case cases[] = {{12345, 123}, {12350, 124}, {12250, 122}, {12251, 123}, {-12350, -124}, {50, 0}, {150, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(Money::fromRaw(c.raw).rounded(2), Money::fromCents(c.expectedCents)) << c.raw;
    EXPECT_EQ(Money::fromDouble(0.1) + Money::fromDouble(0.2), Money::fromDouble(0.3));
    // A double holds 1.005 only approximately, yet the amount must come out exact.
    EXPECT_EQ(Money::fromDouble(1.005).raw(), 10050);
    EXPECT_EQ(Money::fromCents(1000) * Money::fromRaw(2350), Money::fromCents(235));  // 10 × 0,235
    // The quotient is kept to four decimals, 3.3333.
    EXPECT_EQ(Money::fromUnits(10) / Money::fromUnits(3), Money::fromRaw(33333));
}

TEST(Conversions, LenientNumberReader)
{
    struct Case {
        const char *text;
        double value;
    };
    // Reading skips blanks and stops at the first character that cannot belong to the number, so a
    // comma ends it: "12,5" gives 12.
    const Case cases[] = {{"12.5", 12.5}, {"12,5", 12}, {" 1 2 ", 12}, {"abc", 0}, {"-3.5x", -3.5},
                          {"1e3", 1000},  {".5", 0.5},  {"", 0},       {"+7", 7}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(platform::val(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Conversions, DatesDayFirst)
{
    EXPECT_EQ(platform::parseDate(QStringLiteral("1/9/2024"))->date(), QDate(2024, 9, 1));
    // Two-digit years up to 29 belong to this century, and from 30 on to the last one.
    EXPECT_EQ(platform::parseDate(QStringLiteral("31/12/29"))->date(), QDate(2029, 12, 31));
    EXPECT_EQ(platform::parseDate(QStringLiteral("01/01/30"))->date(), QDate(1930, 1, 1));
    EXPECT_EQ(platform::parseDate(QStringLiteral("2024-09-01 10:20:30"))->time(), QTime(10, 20, 30));
    // A day that does not exist gives no date, rather than rolling over into March.
    EXPECT_FALSE(platform::parseDate(QStringLiteral("31/02/2024")));
    EXPECT_FALSE(platform::parseDate(QStringLiteral("x")));
}

}  // namespace
