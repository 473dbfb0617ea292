#pragma once
// The absences log's queries, orders and printed heading, without widgets. The log groups its
// printout by a column of its own query (the teacher or the student as written with the absence,
// or the day as YYYY/MM/DD), so printing writes nothing and two operators printing at once each
// get the grouping they chose.

#include "lib/stored_sql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace platform::report {
class Report;
}

namespace varto {

// The orders of the sort list, in its order.
enum class AbsencesOrder { Teacher = 0, Student = 1, Date = 2 };

// "Κατά διδάσκοντα", "Κατά σπουδαστή", "Κατά ημερομηνία".
QStringList AbsencesOrderTexts();
// The sort list of an order, and the one the window opens with (the teacher order without the
// student).
SqlFragment AbsencesSortList(AbsencesOrder order);
SqlFragment AbsencesOpeningSortList();
// The query column the printout groups by in that order.
QString AbsencesGroupColumn(AbsencesOrder order);
// The absences not deleted from `from` to `to` (both included), in the order of the sort list.
BoundSql AbsencesLogSql(const QDate &from, const QDate &to, const SqlFragment &sortList);
// "Απουσίες από DD/MM/YY μέχρι και DD/MM/YY Ομαδοποίηση: " + the order's text.
QString AbsencesHeading(const QDate &from, const QDate &to, AbsencesOrder order);
// The printed log's report, grouped and headed for that period and order.
std::unique_ptr<platform::report::Report> AbsencesLogReport(const QDate &from, const QDate &to, AbsencesOrder order);
// The printed log in the report viewer over the parent (caption "Κατάλογος απουσιών").
void AbsencesLogPrint(const QDate &from, const QDate &to, AbsencesOrder order, QWidget *parent);

}  // namespace varto
