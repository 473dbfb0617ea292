/*
 * Builds the absences log from a period and an order: the order picks the sort list, the grouping
 * column and the heading's text, and the period goes into both the query and the heading.
 * AbsencesLogPrint joins these parts and hands the report with its query to the viewer. Sort list
 * and grouping column must change together, since a group stays in one piece only when its rows
 * arrive next to each other.
 */
#include "teachers/absences_log.h"

#include "lib/form_helpers.h"
#include "platform/ui/pointer.h"
#include "reports/CR_R_Absences.h"
#include "shell/frmCRView.h"

#include <QScopeGuard>

namespace varto {

using platform::Variant;

QStringList AbsencesOrderTexts()
{
    return {QStringLiteral("Κατά διδάσκοντα"), QStringLiteral("Κατά σπουδαστή"), QStringLiteral("Κατά ημερομηνία")};
}

SqlFragment AbsencesSortList(AbsencesOrder order)
{
    // There is no default case, so a compiler can warn when an order is added. The teacher order
    // leaves the switch and takes the list below it.
    switch (order) {
    case AbsencesOrder::Student:
        return SqlFragment("M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA, ABSENCES.DATETIME");
    case AbsencesOrder::Date:
        return SqlFragment("ABSENCES.DATETIME, M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA");
    case AbsencesOrder::Teacher:
        break;
    }
    return SqlFragment("K_MASTER.EPVNYMO_INDEX, K_MASTER.ONOMA,  ABSENCES.DATETIME, M_MASTER.EPVNYMO_INDEX");
}

SqlFragment AbsencesOpeningSortList()
{
    return SqlFragment("K_MASTER.EPVNYMO_INDEX, K_MASTER.ONOMA,  ABSENCES.DATETIME");
}

QString AbsencesGroupColumn(AbsencesOrder order)
{
    switch (order) {
    case AbsencesOrder::Student:
        return QStringLiteral("GROUP_STUDENT");
    case AbsencesOrder::Date:
        return QStringLiteral("GROUP_DATE");
    case AbsencesOrder::Teacher:
        break;
    }
    return QStringLiteral("GROUP_TEACHER");
}

BoundSql AbsencesLogSql(const QDate &from, const QDate &to, const SqlFragment &sortList)
{
    // The sort list goes in as an SQL fragment, not as a Variant like the dates: a bound value in
    // ORDER BY is a constant and would order nothing.
    return GetSQL(119, {Variant(from), Variant(to), sortList});
}

QString AbsencesHeading(const QDate &from, const QDate &to, AbsencesOrder order)
{
    const QString shortDate = QStringLiteral("dd/MM/yy");
    // The order's number is the index into AbsencesOrderTexts, so the enum and that list must keep
    // the same sequence; Date is 2 and takes the third text.
    return QStringLiteral("Απουσίες από ") + from.toString(shortDate) + QStringLiteral(" μέχρι και ") +
           to.toString(shortDate) + QStringLiteral(" Ομαδοποίηση: ") + AbsencesOrderTexts().at(int(order));
}

std::unique_ptr<platform::report::Report> AbsencesLogReport(const QDate &from, const QDate &to, AbsencesOrder order)
{
    auto report = CR_R_AbsencesCreate(AbsencesGroupColumn(order));
    report->object(QString::fromLatin1(kAbsencesHeading))->setText(AbsencesHeading(from, to, order));
    return report;
}

void AbsencesLogPrint(const QDate &from, const QDate &to, AbsencesOrder order, QWidget *parent)
{
    MousePointerSet(platform::ui::kPointerHourglass);
    // The guard puts the pointer back on every way out, also when building or showing the report
    // throws.
    const auto normal = qScopeGuard([] { MousePointerSet(platform::ui::kPointerDefault); });
    auto report = AbsencesLogReport(from, to, order);
    ReportOnSqlShow(*report, QStringLiteral("Κατάλογος απουσιών"), AbsencesLogSql(from, to, AbsencesSortList(order)),
                    parent);
}

}  // namespace varto
