/*
 * Checks the date rules built on the school year: naming the year of a date, placing a day and
 * month in it, holidays, working days and semesters. Two sources feed them: the start date setting
 * in the common database, which decides the year's name, and SchoolYearStart in the working state,
 * which the set-up fixes at 1 September 2025. Holidays are stored as day and month without a year,
 * so a period is first placed in the current school year and then compared with the date; the
 * count of working days leaves those days out.
 */
#include "core/school_calendar.h"

#include "core/working_state.h"
#include "core_state_fixture.h"
#include "platform/base/error.h"
#include "platform/os/clock.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;

namespace {

class SchoolCalendar : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        // Set after the base set-up. Days and months are placed in the twelve months from this
        // date, so the expected years in the tests below depend on it.
        State().SchoolYearStart = Variant(QDate(2025, 9, 1));
    }
    void startSetting(const QString &value)
    {
        // An update only, so it has no effect once the setting's line has been deleted.
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = 'SchoolYearStartDate'"),
             {Variant(value)});
    }
    void holiday(const QString &from, const QString &to)
    {
        exec(branch_, QStringLiteral("INSERT INTO AS_Holidays (HoFROM, HoTO, HoReason) VALUES (?, ?, 'Αργία')"),
             {Variant(from), Variant(to)});
    }
};

TEST_F(SchoolCalendar, TheSchoolYearOfADateFollowsTheMonthOfTheSetting)
{
    // With start month 9, March 2025 comes before it and belongs to the year begun in 2024, while
    // 1 September already opens 2025-2026. With start month 1 every day of 2025 falls in
    // 2025-2026.
    const struct {
        const char *setting;
        QDate date;
        const char *year;
    } cases[] = {
        {"01/09/2026", QDate(2025, 3, 15), "2024-2025"}, {"01/09/2026", QDate(2025, 9, 1), "2025-2026"},
        {"15/09/2000", QDate(2025, 8, 31), "2024-2025"},  // only the month counts
        {"01/01/2020", QDate(2025, 1, 1), "2025-2026"},  {"01/01/2020", QDate(2025, 12, 31), "2025-2026"},
    };
    for (const auto &c : cases) {
        // The setting changes on every pass, so the function has to read it anew at each call.
        startSetting(QString::fromUtf8(c.setting));
        EXPECT_EQ(SchoolYearOfDate(c.date), QString::fromUtf8(c.year))
            << c.setting << " " << c.date.toString(Qt::ISODate).toStdString();
    }
    startSetting(QStringLiteral("15/08/2024"));
    // Only the year of the setting is used here; the result is 1 September even though the setting
    // says 15 August.
    EXPECT_EQ(SchoolYearStartDateGet(), QDate(2024, 9, 1));

    // without the setting the date of an unset value stands in: start month 12, year 1899
    exec(common_, QStringLiteral("DELETE FROM SYSTEM_ZQ WHERE LINE_NAME = 'SchoolYearStartDate'"));
    EXPECT_EQ(SchoolYearOfDate(QDate(2025, 11, 30)), QStringLiteral("2024-2025"));
    EXPECT_EQ(SchoolYearOfDate(QDate(2025, 12, 1)), QStringLiteral("2025-2026"));
    EXPECT_EQ(SchoolYearStartDateGet(), QDate(1899, 9, 1));
}

TEST_F(SchoolCalendar, ADayAndMonthIsPlacedInsideTheCurrentSchoolYear)
{
    // A day before 1 September cannot lie in 2025 and moves to the next year: 31/08 becomes the
    // last day of the school year, in 2026. Leading zeros are optional.
    const struct {
        const char *dayMonth;
        QDate date;
    } cases[] = {{"01/09", QDate(2025, 9, 1)},
                 {"31/08", QDate(2026, 8, 31)},
                 {"24/12", QDate(2025, 12, 24)},
                 {"07/01", QDate(2026, 1, 7)},
                 {"7/1", QDate(2026, 1, 7)}};
    for (const auto &c : cases)
        EXPECT_EQ(DayMonthToSchoolDate(QString::fromUtf8(c.dayMonth)), c.date) << c.dayMonth;

    // a day that the year tried lacks, or no day and month at all
    for (const char *bad : {"29/02", "31/09", "", "Χριστούγεννα", "12"})
        EXPECT_EQ(testsupport::errorOf([&] { DayMonthToSchoolDate(QString::fromUtf8(bad)); }),
                  platform::Error::TypeMismatch)
            << bad;
}

TEST_F(SchoolCalendar, SchoolYearsShiftByWholeYearsAndAnEmptyNameBecomesTheCurrentOne)
{
    // Fixes today's date, so that the current school year does not depend on when the test runs.
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    QString year;
    EXPECT_EQ(SchoolYearAdd(year, 0), QStringLiteral("2025-2026"));
    // The empty name is filled in for the caller; a name that is given stays unchanged, as the
    // check after the shifts shows.
    EXPECT_EQ(year, QStringLiteral("2025-2026"));
    year = QStringLiteral("2024-2025");
    EXPECT_EQ(SchoolYearAdd(year, -1), QStringLiteral("2023-2024"));
    EXPECT_EQ(SchoolYearAdd(year, 2), QStringLiteral("2026-2027"));
    EXPECT_EQ(year, QStringLiteral("2024-2025"));
    // The part before the dash must be a number; a valid second part does not make up for it.
    year = QStringLiteral("ΣΧΟΛ-2025");
    EXPECT_EQ(testsupport::errorOf([&] { SchoolYearAdd(year, 1); }), platform::Error::TypeMismatch);
}

TEST_F(SchoolCalendar, HolidayPeriodsHoldTheirDaysBothEndsIncluded)
{
    EXPECT_FALSE(DateIsHoliday(Variant(QDate(2025, 12, 25))));

    holiday(QStringLiteral("08/09"), QStringLiteral("08/09"));
    holiday(QStringLiteral("24/12"), QStringLiteral("06/01"));
    // 25/08 is placed in 2026 and 05/09 in 2025, so the start comes after the end. That is why
    // neither 2 September 2025 nor 28 August 2026 is a holiday below.
    holiday(QStringLiteral("25/08"), QStringLiteral("05/09"));  // crosses the start day: holds nothing
    // The last day ends at its midnight, so 10:00 on 8 September is already outside, while 18:00
    // on 31 December is well within a longer period. The text date is read day first: 2 January is
    // a holiday, 1 February would not be.
    const struct {
        Variant date;
        bool holiday;
    } cases[] = {
        {Variant(QDate(2025, 9, 8)), true},
        {Variant(QDateTime(QDate(2025, 9, 8), QTime(10, 0))), false},  // after midnight of the last day
        {Variant(QDate(2025, 9, 7)), false},
        {Variant(QDate(2025, 9, 9)), false},
        {Variant(QDate(2025, 12, 24)), true},
        {Variant(QDateTime(QDate(2025, 12, 31), QTime(18, 0))), true},
        {Variant(QDate(2026, 1, 6)), true},
        {Variant(QDate(2026, 1, 7)), false},
        {Variant(QStringLiteral("02/01/2026")), true},
        {Variant(QDate(2025, 9, 2)), false},
        {Variant(QDate(2026, 8, 28)), false},
        {Variant(QDate(2024, 12, 25)), false},  // another school year
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateIsHoliday(c.date), c.holiday) << c.date.toString().toStdString();

    // each call reads the table afresh; a period that is no day and month is an error
    holiday(QStringLiteral("01/05"), QStringLiteral("01/05"));
    EXPECT_TRUE(DateIsHoliday(Variant(QDate(2026, 5, 1))));
    // One unreadable period makes the call fail even though the date asked for has nothing to do
    // with it.
    holiday(QStringLiteral("Πάσχα"), QStringLiteral("01/05"));
    EXPECT_EQ(testsupport::errorOf([] { DateIsHoliday(Variant(QDate(2026, 5, 2))); }), platform::Error::TypeMismatch);
}

TEST_F(SchoolCalendar, WorkingDaysCountOneWeekdayLessTheHolidays)
{
    // Exactly two full weeks, so each weekday occurs twice and any other result points to a wrong
    // day or a lost end.
    const Variant from(QDate(2025, 9, 1)), to(QDate(2025, 9, 14));  // Monday 1 to Sunday 14 September
    EXPECT_EQ(WorkingDaysCount(from, to, QStringLiteral("ΔΕ")), 2);
    EXPECT_EQ(WorkingDaysCount(from, to, QStringLiteral("δε")), 2);
    EXPECT_EQ(WorkingDaysCount(from, to, QStringLiteral("ΣΑ")), 2);
    EXPECT_EQ(WorkingDaysCount(from, to, QStringLiteral("ΚΥ")), 2);
    EXPECT_EQ(WorkingDaysCount(from, to, QStringLiteral("??")), 2);  // unknown: Sundays 7 and 14
    EXPECT_EQ(WorkingDaysCount(from, Variant(QDate(2025, 9, 7)), QStringLiteral("ΤΡ")), 1);
    EXPECT_EQ(WorkingDaysCount(to, from, QStringLiteral("ΔΕ")), 0);
    // dates with a time of day count as the nearest day
    EXPECT_EQ(WorkingDaysCount(Variant(QDateTime(QDate(2025, 8, 31), QTime(13, 0))), to, QStringLiteral("ΔΕ")), 2);
    EXPECT_EQ(WorkingDaysCount(Variant(QDateTime(QDate(2025, 9, 1), QTime(13, 0))), to, QStringLiteral("ΔΕ")), 1);

    holiday(QStringLiteral("08/09"), QStringLiteral("08/09"));
    // Monday the 8th is now a holiday, 2 - 1 = 1; the Tuesdays, 2 and 9, are not affected.
    EXPECT_EQ(WorkingDaysCount(from, to, QStringLiteral("ΔΕ")), 1);
    EXPECT_EQ(WorkingDaysCount(from, to, QStringLiteral("ΤΡ")), 2);
}

TEST_F(SchoolCalendar, TheStartingSemesterFollowsTheMonth)
{
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(SchoolMonthNumber(QDate(2025, month, 15)), month >= 5 && month <= 10 ? 1 : 2) << month;
    EXPECT_EQ(SchoolMonthNumber(QDate(2025, 10, 31)), 1);
    EXPECT_EQ(SchoolMonthNumber(QDate(2025, 11, 1)), 2);
}

}  // namespace
