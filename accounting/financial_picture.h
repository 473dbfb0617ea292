#pragma once
// The general financial picture of a period: income and expenses of the documents of the cash
// book (neither deleted nor cancelled), by month in a chart and in total, through CR_O_General1.
// Documents issued on credit count only when the setting IncludeOnCreditInCash says so.

#include "lib/stored_sql.h"

#include <QDate>
#include <QString>

class QWidget;

namespace platform::report {
class Report;
}

namespace varto {

inline constexpr char kFinancialPictureCaption[] = "Γενική οικονομική εικόνα";

// Stored text 58 with the two dates and the on-credit condition (documents on credit counted or
// left out).
BoundSql FinancialPictureSql(const QDate &from, const QDate &to, bool includeOnCredit);
// "Γενική Οικονομική Εικόνα dd/mm/yyyy - dd/mm/yyyy".
QString FinancialPictureHeading(const QDate &from, const QDate &to);
// The report with the heading in its subtitle; one instance for the run.
platform::report::Report &FinancialPictureReport(const QString &heading);
// The whole print: the setting, the records, the viewer over parent; closed after the viewer.
void FinancialPicturePrint(const QDate &from, const QDate &to, QWidget *parent);

}  // namespace varto
