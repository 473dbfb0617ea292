#pragma once
// What a student was charged, paid and still owes, charge by charge or per lesson, up to a date;
// entries settled on credit are left out (the window frmS_DebtShowTotals).

#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QDate>
#include <QList>
#include <QStringList>

class QWidget;

namespace varto {

using platform::Variant;

// The header of the table, as the grid's format text gives it.
inline constexpr char16_t kDebtTotalsHeader[] = u"| |Χρεώθηκε|Πλήρωσε|Χρωστάει ";

// The date up to which charges count: today, or the school year's start plus 365 days.
QDate DebtTotalsLimit(bool untilNow, const QDate &today, const QDate &schoolYearStart);

// The table: one line per lesson or per charge (description, then the three amounts as
// "#.##0,00"), and the totals of its columns.
struct DebtTotalsTable {
    QList<QStringList> lines;
    platform::Money charged, paid, owed;
};
// Reads the table of the student in the school from the branch database (stored SQL 17 per
// lesson, 18 per charge).
DebtTotalsTable DebtTotalsRead(bool perLesson, const QDate &limit, const Variant &agm, qint64 schoolId);

// The window for the student shown in the students' form, modal; returns once it has closed.
void DebtShowTotalsShow(QWidget *parent);

}  // namespace varto
