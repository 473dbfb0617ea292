#pragma once
// The gross profit per teacher: for every regular fee charge of a period of the teachers'
// students, the charge after its discount, the teacher's fee for it and the difference. The
// rows come from stored text 143; the fee and the profit are worked out here in Money, the
// teacher's amount written on a charge read by the same number rule as the teachers' pay.

#include "lib/stored_sql.h"
#include "platform/base/money.h"
#include "platform/report/record_source.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QStringList>
#include <memory>

class QWidget;

namespace platform::report {
class Report;
}

namespace varto {

using platform::Money;

inline constexpr char kProfitCaption[] = "Υπολογισμός μικτού κέρδους ανά διδάσκοντα";

// The 13 columns of the rows, in the order the grid and the report show them.
QStringList ProfitColumns();
enum ProfitColumn {
    kProfitTeacher = 0,
    kProfitStudent = 1,
    kProfitLesson = 2,
    kProfitReason = 3,
    kProfitCharge = 4,
    kProfitFee = 5,
    kProfitProfit = 6,
    kProfitMethod = 7,
    kProfitRemark = 8,
    kProfitTeacherCard = 9,
    kProfitStudentCard = 10,
    kProfitChargeCard = 11,
    kProfitPayWay = 12,
};

// The charges that count: all (0), those not before the first day of the enrolment's month (1),
// and of these the ones that are not zero (2).
SqlFragment ProfitChargesCondition(int option);
// Only enrolments marked "+" or still in debt (ticked), else one blank.
SqlFragment ProfitEnrolledCondition(bool enrolledOnly);
// Stored text 143 with the period and the two conditions.
BoundSql ProfitSql(const QDate &from, const QDate &to, bool enrolledOnly, int chargesOption);

// The teacher's fee for one charge: paid per student (way 1) the enrolment's own amount when it
// says so, else the amount written on the charge when there is one, else the card's rate; any
// other way pays nothing here.
Money ProfitTeacherFee(bool calcFromHere, Money enrolmentAmount, const QString &chargeAmountText, Money cardRate,
                       int payWay);

// The rows of the statement, each with its fee and profit filled in.
std::unique_ptr<platform::report::MemorySource> ProfitRowsRead(const BoundSql &sql);

// The first and last day of the month of `day`.
QPair<QDate, QDate> ProfitPeriodOf(const QDate &day);

// A run of equal cells of the first three columns that shows as one cell.
struct ProfitSpan {
    int row = 0;
    int column = 0;
    int rows = 1;
};
// The runs of two or more rows: a cell joins the one above only when its value is the same and
// the cells to its left join theirs too.
QList<ProfitSpan> ProfitGridSpans(const platform::report::RecordSource &rows);

// CR_ProfitCalc1 with the teacher's and the lesson's sums shown as asked; one instance for the run.
platform::report::Report &ProfitReport(bool teacherSums, bool lessonSums);
// The viewer over parent with the report on the rows, portrait.
void ProfitPrint(const platform::report::RecordSource &rows, bool teacherSums, bool lessonSums, QWidget *parent);

}  // namespace varto
