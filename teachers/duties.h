#pragma once
// The yearly duties of the office (DUTIES of the common database): the date rules that roll a
// duty into this or the next year, the captions of the reminder window by the days left, and the
// answers of the reminder (done, remind again). No widgets here; today comes from the program's
// clock.
//
// A duty falls on the day and month of NEXTDUTYDATE every year; its reminder shows from
// NEXTWARNDATE on. Every running program rolls the dates at load and from its duty timer, so two
// programs may meet on one row: each row is rolled in its own short write, and a row that another
// program is writing is left for the next pass.

#include "platform/base/variant.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace varto {

using platform::Variant;

// The warning lead in whole days from a number of minutes: only whole days count (10080 gives 7,
// 1439 gives 0). A value that is missing, no number or below zero gives 0: the reminder starts on
// the duty's day itself.
int DutyWarnLeadDays(const Variant &minutes);
// The same from the setting DutiesDefaultWarnBeforeMinutes.
int DutyWarnLeadDays();

// The duty's day and month in the given year; 29 February falls on 28 February in a year without
// it.
QDate DutyDayInYear(const QDate &dutyDate, int year);

// The dates of a row that the roll and the answers look at.
struct DutyDates {
    Variant nextDuty;  // NEXTDUTYDATE (Null: the row is neither rolled nor shown)
    Variant nextWarn;  // NEXTWARNDATE (Null: never shown)
    bool delayed = false;
    // LASTSHOWN: the moment of the last answer. The roll leaves it alone; the answers compare it
    // too, so that any answer given elsewhere since the window showed the row is noticed.
    Variant lastShown;
    bool operator==(const DutyDates &o) const;
};

// What the roll makes of a row on the given day with the lead w: the reminder put off past the
// duty's date marks it delayed and moves nothing; otherwise a day of this year that has passed
// moves the duty to next year, a row of an earlier year whose day is still to come moves to this
// year's day (the reminder w days before), and a row of an earlier year whose day is today gets
// today for both dates. Nothing when the row stays as it is.
std::optional<DutyDates> DutyRoll(const DutyDates &row, const QDate &today, int w);

// Whether the reminder shows on the given day: its date is that day or earlier.
bool DutyIsDue(const Variant &nextWarn, const QDate &today);

// The catalogue message of the remind-again button for a date so many days ahead: 162 today (or
// earlier), 163 tomorrow, 164 in two days, 165 later.
int DutyPostponeCaption(qint64 daysAhead);

// The file of a duty's explanatory text: the stored name in the reports folder, when that name is
// a plain file name (no folder part, no "..", no drive) and the file is there; "" otherwise.
QString DutyTextFilePath(const Variant &relativeTextFile, const QString &reportsFolder);

// The keys of every duty, in key order.
QList<qint64> DutyIdsAll(const QString &commonPath);
// Whether the duty's reminder shows today, as its row stands now (a row answered meanwhile on
// another computer is not shown again).
bool DutyIsDueNow(const QString &commonPath, qint64 dutyId, const QDate &today);

// The answers of the reminder window. Each is one short write that reads the row again and
// writes only when the row still holds the dates the window showed.
enum class DutyAnswerResult {
    Saved,
    AnsweredElsewhere,  // the row changed since it was shown: nothing written
    Gone,  // the row is no longer there
    Busy,  // the write lock did not come: nothing written
};
// Done: the duty moves one calendar year on (29 February to 28 February), the reminder w days
// before it; SHOWN set, LASTSHOWN now, DELAYED cleared.
DutyAnswerResult DutyDone(const QString &commonPath, qint64 dutyId, const DutyDates &shown, int w);
// Remind again on the given date: NEXTWARNDATE takes it; SHOWN set, LASTSHOWN now; the duty's
// date and the delayed mark stay.
DutyAnswerResult DutyPostpone(const QString &commonPath, qint64 dutyId, const DutyDates &shown, const QDate &remindOn);

// How long an answer waits for another program's write lock before it gives up.
inline constexpr int kDutyAnswerLockWaitMs = 2000;

}  // namespace varto
