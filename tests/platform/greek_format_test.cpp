/*
 * Checks how amounts, numbers and dates are turned into Greek text and back, mostly with tables of
 * cases that name the failing input. Money is tested through its raw integer, which counts
 * ten-thousandths, so no floating-point tolerance is involved. Plain doubles follow the same
 * half-to-even rounding, and the last test covers comparing dates with numbers.
 */
#include "platform/base/greek_format.h"
#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <gtest/gtest.h>

using platform::Money;
using platform::Variant;

namespace {

TEST(MoneyText, ReadsEitherDecimalMarkAndThousandsMarks)
{
    struct Case {
        const char *text;
        // Ten-thousandths of a unit: 12,5 is 125000.
        qint64 raw;
    };
    // When both marks occur, the last one is the decimal mark. A single mark is decimal even
    // before three digits, so 12.345 is twelve and a fraction, while a repeated mark separates
    // thousands. Digits beyond the fourth decimal round half to even: 0,00005 is half a raw unit
    // and gives 0, 0,00015 is one and a half and gives 2.
    const Case cases[] = {
        {"1.234,56", 12345600},
        {"1,234.56", 12345600},
        {"1234.56", 12345600},
        {"1234,56", 12345600},
        {"12,5", 125000},
        {"12.345", 123450},
        {"1.234.567", 12345670000},
        {"1,234,567", 12345670000},
        {"-0,5", -5000},
        {"+7", 70000},
        {" 3,1 ", 31000},
        {".5", 5000},
        {"5.", 50000},
        {"-1.234,5", -12345000},
        {"0,00005", 0},
        {"0,00015", 2},  // beyond four decimals: halfway to even
        {"922.337.203.685.477", 9223372036854770000},  // the largest amount
    };
    for (const auto &c : cases) {
        const std::optional<Money> m = Money::fromText(QString::fromUtf8(c.text));
        // ASSERT, because the optional is dereferenced next.
        ASSERT_TRUE(m) << c.text;
        EXPECT_EQ(m->raw(), c.raw) << c.text;
    }
    // Thousands groups must have three digits, so 1.23.4 fails. Spaces are accepted around a
    // number but not inside it. 922337203685478 is one above the largest whole amount: times 10000
    // it no longer fits in 64 bits.
    const char *const bad[] = {"",      " ",      "abc",       "-",         ",",     "1e3", "12€",
                               "1 234", "1.23.4", "1.234,5,6", "12,34.5.6", "1,2,3", "--1", "922337203685478",
                               "0x10"};
    for (const char *b : bad)
        EXPECT_FALSE(Money::fromText(QString::fromUtf8(b))) << b;
}

TEST(MoneyText, WritesGreekAndSqlForms)
{
    struct Case {
        qint64 raw;
        const char *greek, *sql;
    };
    // The Greek form rounds to cents, the SQL form keeps all four decimals without trailing zeros.
    // 12350 is 123.5 cents and goes to 124, 12250 is 122.5 and goes to 122. In 9999950 the
    // rounding carries through to a new thousands group.
    const Case cases[] = {
        {12345600, "1.234,56", "1234.56"},
        {-5000, "-0,50", "-0.5"},
        {0, "0,00", "0"},
        {12345678900000, "1.234.567.890,00", "1234567890"},
        {12345, "1,23", "1.2345"},  // 1,2345 to cents: below half
        {12350, "1,24", "1.235"},  // 1,235: halfway goes to the even cent
        {12250, "1,22", "1.225"},
        {-49, "0,00", "-0.0049"},  // rounds to zero: no sign
        {9999950, "1.000,00", "999.995"},
    };
    for (const auto &c : cases) {
        const Money m = Money::fromRaw(c.raw);
        EXPECT_EQ(m.toGreekText(), QString::fromUtf8(c.greek)) << c.raw;
        EXPECT_EQ(m.toSqlText(), QString::fromUtf8(c.sql)) << c.raw;
        // Only the SQL form can be read back to the same amount, as the Greek one may have lost
        // decimals.
        EXPECT_EQ(Money::fromText(m.toSqlText()), m) << c.raw;
    }
    // The arguments are decimals, decimal mark and an optional thousands mark: 1234.5678 rounds to
    // 1235 and is grouped. Without the third argument, below, there is no grouping.
    EXPECT_EQ(Money::fromRaw(12345678).toText(0, QLatin1Char(','), QLatin1Char('.')), QStringLiteral("1.235"));
    EXPECT_EQ(Money::fromRaw(12345678).toText(4, QLatin1Char('.')), QStringLiteral("1234.5678"));
    EXPECT_EQ(Variant(QStringLiteral("1.234,56")).toMoney(), Money::fromCents(123456));
}

TEST(GreekFormat, NumbersRoundHalfEvenOnTheirDecimalValue)
{
    struct Case {
        double value;
        int decimals;
        bool group;
        const char *text;
    };
    // Halves are judged on the number as written in decimal, not on its binary value: 2.675 is
    // stored slightly below the half, yet gives 2,68, the even neighbour. A negative value that
    // rounds to zero loses its sign.
    const Case cases[] = {
        {1234.5, 2, true, "1.234,50"},
        {1234.5, 2, false, "1234,50"},
        {2.675, 2, true, "2,68"},
        {0.125, 2, true, "0,12"},
        {0.135, 2, true, "0,14"},
        {2.5, 0, true, "2"},
        {3.5, 0, true, "4"},
        {-2.5, 0, true, "-2"},
        {999.995, 2, true, "1.000,00"},
        {-1234567.891, 2, true, "-1.234.567,89"},
        {1e-7, 2, true, "0,00"},
        {-0.001, 2, true, "0,00"},
        {123456789012.0, 0, true, "123.456.789.012"},
        {0.1 + 0.2, 2, true, "0,30"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::formatNumber(c.value, c.decimals, c.group), QString::fromUtf8(c.text)) << c.value;

    EXPECT_DOUBLE_EQ(platform::roundHalfEven(2.675, 2), 2.68);
    // Halfway again, and this time the even neighbour is the lower one, 1.00.
    EXPECT_DOUBLE_EQ(platform::roundHalfEven(1.005, 2), 1.0);
    EXPECT_DOUBLE_EQ(platform::roundHalfEven(-3.5, 0), -4.0);
    EXPECT_DOUBLE_EQ(platform::roundHalfEven(8.064516129, 2), 8.06);

    EXPECT_DOUBLE_EQ(*platform::parseNumber(QStringLiteral("1.234,5")), 1234.5);
    EXPECT_DOUBLE_EQ(*platform::parseNumber(QStringLiteral("-0.25")), -0.25);
    // One stray character refuses the whole text; the leading digits are not taken on their own.
    EXPECT_FALSE(platform::parseNumber(QStringLiteral("12a")));
}

TEST(GreekFormat, DatesDayFirstWhateverTheLocale)
{
    // A day and a month that are both below 13, so a swapped order would show.
    EXPECT_EQ(platform::formatDate(QDate(2025, 3, 5)), QStringLiteral("05/03/2025"));
    EXPECT_EQ(platform::formatDateTime(QDateTime(QDate(2024, 12, 25), QTime(18, 7, 9))),
              QStringLiteral("25/12/2024 18:07:09"));
}

TEST(Variant, DatesCompareWithNumbersByDayCount)
{
    const Variant day2(QDate(1900, 1, 1));  // day 2 of the run time's count
    EXPECT_EQ(Variant::compare(day2, Variant(2)), 0);
    EXPECT_GT(Variant::compare(day2, Variant(1.5)), 0);
    // The same pair the other way round must give the opposite sign.
    EXPECT_LT(Variant::compare(Variant(1.5), day2), 0);
    // The plain date counts as midnight, so ten in the morning of that day is later.
    EXPECT_GT(Variant::compare(Variant(QDateTime(QDate(2024, 1, 1), QTime(10, 0))), Variant(QDate(2024, 1, 1))), 0);
}

}  // namespace
