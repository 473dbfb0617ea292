/*
 * Checks number and date helpers by comparing their answers with worked values. Most tests call a
 * helper directly with small tables of cases; where a helper should fail, errorNumberOf turns the
 * thrown error into a number that can be compared. One test runs through many amounts of money,
 * and the last measures real elapsed time while the wall clock is held still.
 */
#include "lib/numbers_dates.h"

#include "platform/base/error.h"
#include "platform/os/clock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

using namespace varto;
using platform::Error;

namespace {

// Zero means that nothing was thrown. Exceptions of another type are not caught here and go on to
// the test framework.
int errorNumberOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.number();
    }
    return 0;
}

TEST(NumbersDates, TimeUnitsFractionsAndParity)
{
    // The value is a part of a day: 0.5 * 24 gives 12 hours and 0.25 * 1440 gives 360 minutes. A
    // unit that is not known, here D, gives 0.
    EXPECT_DOUBLE_EQ(TimeToUnit(0.5, QStringLiteral("h")), 12);
    EXPECT_DOUBLE_EQ(TimeToUnit(1, QStringLiteral("S")), 86400);
    EXPECT_DOUBLE_EQ(TimeToUnit(0.25, QStringLiteral("m")), 360);
    EXPECT_DOUBLE_EQ(TimeToUnit(1, QStringLiteral("D")), 0);

    // The fraction is measured up from the next lower whole number: -1.25 lies 0.75 above -2.
    EXPECT_DOUBLE_EQ(FractionOf(-1.25), 0.75);
    EXPECT_DOUBLE_EQ(FractionOf(3.5), 0.5);
    struct Odd {
        double x;
        bool odd;
    };
    // 2.5 counts as odd although its whole part is even, so cutting to an integer before the test
    // would change the answer.
    for (const Odd c : {Odd{3, true}, Odd{4, false}, Odd{0, false}, Odd{2.5, true}, Odd{-3, true}, Odd{-4, false}})
        EXPECT_EQ(IsOdd(c.x), c.odd) << c.x;

    EXPECT_EQ(DateToIsoText(QDate(2024, 12, 25)), QStringLiteral("2024-12-25"));
    // Month and day carry no leading zero.
    EXPECT_EQ(DateToIsoText(QDate(2025, 3, 5)), QStringLiteral("2025-3-5"));
}

TEST(NumbersDates, RangesAndLargerSmallerFollowTheRunTimeComparison)
{
    // Both bounds belong to the range. A Null value or a Null bound below does not exclude
    // anything.
    EXPECT_TRUE(ValueIsBetween(5, 5, 7));
    EXPECT_TRUE(ValueIsBetween(7, 5, 7));
    EXPECT_FALSE(ValueIsBetween(4, 5, 7));
    EXPECT_FALSE(ValueIsBetween(7.5, 5, 7));
    EXPECT_TRUE(ValueIsBetween(Variant::null(), 5, 7));
    EXPECT_TRUE(ValueIsBetween(9, 5, Variant::null()));
    const Variant morning(QDateTime(QDate(2024, 9, 1), QTime(9, 0)));
    const Variant evening(QDateTime(QDate(2024, 9, 1), QTime(18, 0)));
    EXPECT_TRUE(ValueIsBetween(Variant(QDateTime(QDate(2024, 9, 1), QTime(12, 0))), morning, evening));
    EXPECT_FALSE(ValueIsBetween(Variant(QDate(2024, 9, 1)), morning, evening));  // midnight is before 9:00

    // equal values and comparisons with Null give the second argument
    EXPECT_EQ(MaxOf(Variant(3), Variant(3.0)).type(), Variant::Type::Double);
    // The values are equal, so only the type of the result shows which argument came back.
    EXPECT_EQ(MinOf(Variant(3), Variant(3.0)).type(), Variant::Type::Double);
    EXPECT_EQ(MaxOf(7, 3), Variant(7));
    EXPECT_EQ(MinOf(7, 3), Variant(3));
    EXPECT_EQ(MaxOf(7, Variant::null()), Variant::null());
    EXPECT_EQ(MinOf(Variant::null(), 3), Variant(3));
    EXPECT_EQ(MaxOf(morning, evening), evening);
}

TEST(NumbersDates, TypedTimes)
{
    struct Case {
        const char *text;
        bool valid;
    };
    // Blanks around the text are accepted but not inside it. Hours end at 23, minutes at 59, and
    // both parts are required.
    const Case cases[] = {{"7:5", true},      {"07:05", true}, {"23:59", true}, {" 9:05 ", true}, {"0:0", true},
                          {"24:00", false},   {"7:60", false}, {"7:", false},   {":30", false},   {"7.30", false},
                          {"7:30:00", false}, {"", false},     {"a:30", false}, {"-1:30", false}, {"7 :30", false}};
    for (const auto &c : cases)
        EXPECT_EQ(TimeTextIsValid(Variant(c.text)), c.valid) << c.text;
    EXPECT_FALSE(TimeTextIsValid(Variant::null()));
}

TEST(NumbersDates, SplitOfGrossAmountRoundsHalfToEven)
{
    struct Case {
        double gross, rate;
        int digits;
        double net, vat;
    };
    // VAT is what is left after the net is rounded: 10 / 1.24 = 8.0645 gives 8.06, leaving 1.94.
    // Rounding the two halves of 0.25 separately would give 0.12 twice and lose a cent.
    const Case cases[] = {
        {124, 24, 2, 100, 24},      {10, 24, 2, 8.06, 1.94},
        {10, 0, 2, 10, 0},          {10.005, 0, 2, 10.0, 0},  // net alone is rounded when there is no VAT
        {0.25, 100, 2, 0.12, 0.13},  // net 0,125: halfway to the even cent
        {0.35, 100, 2, 0.18, 0.17},  // net 0,175
        {-124, 24, 2, -100, -24},   {100, 13, 0, 88, 12},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(NetOfGrossAmount(c.gross, c.rate, c.digits), c.net) << c.gross << " " << c.rate;
        EXPECT_DOUBLE_EQ(VatOfGrossAmount(c.gross, c.rate, c.digits), c.vat) << c.gross << " " << c.rate;
    }
    EXPECT_EQ(errorNumberOf([] { NetOfGrossAmount(10, 24, -1); }), Error::InvalidArgument);
    // A rate of -100 makes the divisor 1 + rate / 100 zero.
    EXPECT_EQ(errorNumberOf([] { VatOfGrossAmount(10, -100, 2); }), Error::DivisionByZero);
}

TEST(NumbersDates, NetAndVatAddBackToEveryGrossAmount)
{
    for (double rate : {6.0, 13.0, 17.0, 24.0, 100.0}) {
        for (qint64 cents = 1; cents <= 20000; ++cents) {
            const Money gross = Money::fromCents(cents);
            const Money net = NetOfGrossAmount(gross, rate);
            const Money vat = VatOfGrossAmount(gross, rate);
            ASSERT_EQ(net + vat, gross) << cents << " at " << rate;
            // the net is the true net to the nearest cent
            const double trueNet = gross.toDouble() / (1 + rate / 100);
            // Half a cent is the largest rounding distance; 1e-9 allows for the inexact double
            // arithmetic.
            ASSERT_LE(std::fabs(net.toDouble() - trueNet), 0.005 + 1e-9) << cents << " at " << rate;
            ASSERT_DOUBLE_EQ(NetOfGrossAmount(gross.toDouble(), rate, 2) + VatOfGrossAmount(gross.toDouble(), rate, 2),
                             gross.toDouble());
        }
    }
}

TEST(NumbersDates, MillimetresToTwips)
{
    // The expected values fit 56.7 twips to the millimetre: 10 * 56.7 = 567, and 577 * 56.7 =
    // 32715.9 becomes 32716. 578 would give 32772.6, above the 16-bit limit of 32767.
    EXPECT_EQ(MmToTwips(10), 567);
    EXPECT_EQ(MmToTwips(0.5), 28);  // 28,35
    EXPECT_EQ(MmToTwips(Variant("10")), 567);
    EXPECT_EQ(MmToTwips(Variant("2,5")), 142);  // 141,75
    EXPECT_EQ(MmToTwips(577), 32716);
    EXPECT_EQ(MmToTwips(-10), -567);
    EXPECT_EQ(errorNumberOf([] { MmToTwips(578); }), Error::Overflow);
    EXPECT_EQ(errorNumberOf([] { MmToTwips(1e300); }), Error::Overflow);
    EXPECT_EQ(errorNumberOf([] { MmToTwips(Variant::null()); }), Error::InvalidUseOfNull);
    EXPECT_EQ(errorNumberOf([] { MmToTwips(Variant("abc")); }), Error::TypeMismatch);
}

TEST(NumbersDates, WaitSecondsLetsTimersRunAndIgnoresTheWallClock)
{
    // the wall clock stands just before midnight and never moves: the wait must still end
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 900)));
    bool ticked = false;
    // This timer can fire only if the wait handles events while it runs.
    QTimer::singleShot(50, [&] { ticked = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    WaitSeconds(0.3);
    // The lower bound leaves 10 ms for timer inaccuracy.
    EXPECT_GE(elapsed.elapsed(), 290);
    EXPECT_LT(elapsed.elapsed(), 3000);
    EXPECT_TRUE(ticked);

    // Zero and negative waits must return at once; both together stay under 50 ms.
    elapsed.restart();
    WaitSeconds(0);
    WaitSeconds(-2);
    EXPECT_LT(elapsed.elapsed(), 50);
}

}  // namespace
