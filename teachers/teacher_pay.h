#pragma once
// Teachers' pay for a period, computed into a new work table of the work database, which the pay
// reports print:
//   (a) by lessons, groups and absences, whatever the students have paid (template table KM1):
//       one row per enrolment of a teacher's lesson, per group the teacher leads and per absence
//       or bonus dated in the period;
//   (b) from the charges collected (template table KM2): one row per charge of a teacher's lesson
//       due in the period, the teacher's credit for it taken in the proportion paid.
// A run reads the branch database and writes only the work database. Each run makes a new table
// ("ZQ" and six digits, never dropped here) and writes all its rows on one connection in one
// transaction: a run that fails leaves its table empty. Every amount is Money; every amount
// stored is rounded halfway to even to the cent.
//
// The row texts are padded with blanks (or cut) to the widths the reports print: report (a)'s
// teacher "surname name" cut to 40 and " (code)", padded to 50; its student "surname F.name",
// blanks squeezed, to 35; report (b)'s teacher "surname name / code" to 50 and student to 25.

#include "core/school_calendar.h"
#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace varto {

using platform::Money;
using platform::Variant;

// What the pay tab tells a run besides the period and the teachers.
struct TeacherPayOptions {
    // The tab's month list shows a month: a monthly salary counts whole. Otherwise (dates typed)
    // it counts the days between the two dates × rate / 30.
    bool monthChosen = false;
    // Called after every teacher's lesson, enrolment, teacher, group, absence and charge with the
    // position reached in the run's outer list (1-based) and that list's size: the window moves
    // its progress bar and lets its messages through here. An exception thrown from it ends the
    // run, and the run's table stays empty.
    std::function<void(int value, int maximum)> progress;
};

// Report (a), first pass: a new KM1 work table with the student rows of the teachers' lessons of
// stored text `phraseId` (43 all teachers, 42 one, `teacherCode` 0 for all); returns its name.
// A table that cannot be made, or a template database without KM1, is an error (1043, 1044).
QString TeachersPayLessonsCalc(long phraseId, const QDate &from, const QDate &to, long teacherCode,
                               const TeacherPayOptions &options = {});
// Report (a), second pass: appends to `table` the group rows, then the absence and bonus rows,
// teacher by teacher (all teachers when `teacherCode` is 0).
void TeachersPayGroupsAbsencesCalc(const QDate &from, const QDate &to, const QString &table, long teacherCode,
                                   const TeacherPayOptions &options = {});
// Report (a) whole, as the pay tab runs it: both passes into one new table, in one transaction.
QString TeachersPayLessonsGroupsCalc(long phraseId, const QDate &from, const QDate &to, long teacherCode,
                                     const TeacherPayOptions &options = {});
// Report (b): a new KM2 work table with a row per charge; returns its name. Errors as above.
QString TeachersPayFromDebtsCalc(long phraseId, const QDate &from, const QDate &to, long teacherCode,
                                 const TeacherPayOptions &options = {});

// ---------------------------------------------------------------------------------------------
// The computations inside, without the databases

// The monthly part of a monthly rate for the period: the whole rate with a month chosen, else
// (days from `from` to `to`) × rate / 30 (1 to 30 September gives 29/30 of the rate).
Money MonthPayForPeriod(Money monthlyRate, const QDate &from, const QDate &to, bool monthChosen);

// A weekly slot of a timetable (M_HMERES, G_HMERES): weekday abbreviation and the two times of day.
struct WeeklySlot {
    QString day;
    Variant from;
    Variant to;
};
// The hours of timetable over some days and their pay.
struct HoursPay {
    qint64 minutes = 0;  // Σ slot minutes × the slot's working days
    Money total;  // minutes × rate / 60, rounded once to the cent
    double hours() const { return double(minutes) / 60.0; }
};
// The pay of the timetable from `first` to `last`, both included: each slot counts its whole minutes
// on every working day of its weekday (holidays left out); a slot whose end is not after its
// start counts nothing. A time that is no time of day raises the type-mismatch error.
HoursPay SlotsHoursPay(const QList<WeeklySlot> &timetable, Money rate, const QDate &first, const QDate &last,
                       WorkingDaysCounter &days);

// The teacher's credit of a charge (TEACHER_CREDIT): digits with at most one decimal comma; any
// other text (a decimal point, letters, two commas, nothing) counts 0.
Money TeacherCreditValue(const QString &text);
// A charge as report (b) takes it: the net charge (charge less its discount percent) and the
// teacher's share, credit × paid / net (0 when the net is 0; not capped, so a charge paid beyond
// its net pays more than the credit), each rounded once to the cent.
struct ChargeShare {
    Money net;
    Money share;
};
ChargeShare TeacherShareOfCharge(Money charge, double discountPercent, Money paid, Money credit);

// The row texts (before padding to the field's width).
QString TeacherPayTextA(const QString &surname, const QString &name, qint64 code);
QString TeacherPayTextB(const QString &surname, const QString &name, qint64 code);
QString StudentPayText(const QString &surname, const QString &fathersName, const QString &name, int width);

}  // namespace varto
