#pragma once
// The school year's calendar: the name of the school year that holds a date ("2024-2025"), its
// start date, day/month texts placed inside the current school year, the branch's holiday periods
// (rows of AS_Holidays, "dd/mm" without a year, repeated every school year) and the count of one
// weekday's working days. Dates are worked out with QDate, never through the machine's locale.

#include "platform/base/variant.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace varto {

using platform::Variant;

// The school year that holds the date: a month before the month of the setting
// SchoolYearStartDate gives "<year - 1>-<year>", else "<year>-<year + 1>".
QString SchoolYearOfDate(const QDate &date);

// 1 September of the year of the setting SchoolYearStartDate (its day and month play no part).
QDate SchoolYearStartDateGet();

// The day and month ("dd/mm") inside the school year that starts on the working state's
// SchoolYearStart: in the start's calendar year, or in the next when that would be earlier than
// the start. A text that is no day and month of that year raises the type-mismatch error.
QDate DayMonthToSchoolDate(const QString &dayMonth);

// The school-year name shifted by whole years ("2024-2025" and -1 give "2023-2024"). An empty name
// means the current school year, and the caller's variable receives it. A name whose first or last
// four characters are no number raises the type-mismatch error.
QString SchoolYearAdd(QString &schoolYear, int years);

// True when the date (a date, a date with a time, or a date text) falls in one of the branch's
// holiday periods, both ends included; a period whose end falls before its start once placed in
// the school year holds no date. The periods are read afresh at each call.
bool DateIsHoliday(const Variant &date);

// The days from `from` to `to`, both included, that fall on the weekday ("ΚΥ", "ΔΕ", "ΤΡ", "ΤΕ",
// "ΠΕ", "ΠΑ" or "ΣΑ", in any letter case; anything else counts Sundays) and are no holidays.
int WorkingDaysCount(const Variant &from, const Variant &to, const QString &weekday);

// WorkingDaysCount for many questions in a row (a pay run asks one for every weekly slot): the
// holiday periods are read once, at the first question that needs them, each placed in the school
// year when first walked, and every answer is kept, so a range and weekday asked again costs
// nothing. The answers are WorkingDaysCount's as long as the holidays and the school year stay.
class WorkingDaysCounter {
public:
    int count(const Variant &from, const Variant &to, const QString &weekday);

private:
    bool isHoliday(qint64 day);

    struct Place {
        qint64 from = 0;
        qint64 to = 0;
    };
    std::optional<QList<std::pair<Variant, Variant>>> periods_;
    QList<std::optional<Place>> placed_;
    QHash<QString, int> answers_;
};

// The starting semester of an enrolment that starts on the date: 1 for May to October, else 2.
int SchoolMonthNumber(const QDate &date);

}  // namespace varto
