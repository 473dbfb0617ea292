#pragma once
// The pay run of the teachers' window, without the window: the period of a chosen month, the rule
// of a date changed by hand, the heading text of the two pay reports, the teachers a run covers,
// and the run itself (the work table made and filled, or why not) with the dropping of its table
// once it has been shown.

#include "teachers/teacher_pay.h"

#include <QDate>
#include <QString>
#include <functional>

namespace varto {

struct PayPeriod {
    QDate from;
    QDate to;
};

// The whole calendar month `month` (1 to 12) that lies inside the school year starting on
// `schoolYearStart`: months from the start's month on belong to the start's calendar year, the
// earlier ones to the next. The start's day plays no part (a year starting on 15 September still
// has all of September).
PayPeriod PayMonthPeriod(int month, const QDate &schoolYearStart);

// The period after the operator changed a date by hand: a "from" later than "to" takes "to" with it.
PayPeriod PayPeriodAfterHandChange(const PayPeriod &period);

// The heading text of a pay report: "from-to / <pay way> / <teachers> / ", the dates in the short
// date form.
QString PayRunHeading(const PayPeriod &period, const QString &payWayCaption, const QString &teachersCaption);

// What the pay tab asks of a run.
struct PayRunRequest {
    PayPeriod period;
    bool monthChosen = false;  // a month is shown: monthly salaries count whole
    bool fromCollected = false;  // report (b): from the charges collected; else report (a)
    bool oneTeacher = false;  // only the teacher of `teacherCode`; else all teachers
    qint32 teacherCode = 0;
};

// The stored list of lessons a run starts from (43 all teachers, 42 one) and the teacher code it
// takes (0 for all).
struct PayRunTeachers {
    long phraseId = 43;
    long teacherCode = 0;
};
PayRunTeachers PayRunTeachersOf(const PayRunRequest &request);

// The outcome of a run: the filled work table, or the Greek text of why there is none.
struct PayRunOutcome {
    QString table;
    QString failure;
    bool ok() const { return failure.isEmpty(); }
};

// Makes and fills the run's work table (report (a) in its two passes, or report (b)). A table
// that cannot be made or written gives the failure text; the work database then keeps no filled
// table of the run. `progress` is called as the computations move on.
PayRunOutcome PayRunTableMake(const PayRunRequest &request,
                              const std::function<void(int value, int maximum)> &progress = {});

// Drops a work table of a run from the work database; a table already gone is no fault.
void PayRunTableDrop(const QString &table);

}  // namespace varto
