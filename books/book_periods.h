#pragma once
// The periods of a registry book: the school year and semester of the book, the default enrolment
// and promotion periods, the date printed in the book, the enrolment date that a line shows, and
// the two exam lookups of a line (promotion in a period, placement date). No widgets: the book's
// window keeps the chosen values and hands them in.

#include <QDate>
#include <QString>
#include <optional>

namespace varto {

// The semester settings placed in the current school year (SemesterA_LeftLimit, ..._RightLimit,
// ..._FakeDate, or the SemesterB_ ones). A setting that is no day and month raises the
// type-mismatch error.
struct BookSemesterLimits {
    QDate left;
    QDate right;
    QDate fake;
};
BookSemesterLimits BookSemesterLimitsGet(bool semesterA);

// The enrolment date that a line of the book shows: the date itself inside the semester's limits
// (both included), else the semester's fake date.
QDate BookEnrolmentDateGet(const QDate &enrolmentDate, bool semesterA);
QDate BookEnrolmentDateGet(const QDate &enrolmentDate, const BookSemesterLimits &limits);

// What the book's window puts in its period boxes at load and at every option click.
struct BookPeriodDefaults {
    QString schoolYear;  // "2024-2025"
    QString semester;  // "A" or "B"
    int semesterNo = 1;
    QDate enrolledFrom, enrolledTo;
    QDate promotedFrom, promotedTo;
    QDate printDate;
};
// The defaults of a book of the semester for the book's school (0: all schools of the branch).
// The periods run from the school year's start to today; a semester-B book starts the day after
// the enrolment period of the latest main book of the school year in the registry-book database.
// The print date is the semester's right limit inside the school year.
BookPeriodDefaults BookPeriodDefaultsGet(bool semesterA, qint32 bookSchoolId);

// True when the enrolment has a promotion exam dated inside the period (both days included).
bool PromotedInPeriod(qint32 ethsiaId, const QDate &from, const QDate &to);

// The date of the enrolment's placement exam in this school year; nothing when it has none.
std::optional<QDate> PlacementDateGet(qint32 ethsiaId);

}  // namespace varto
