#pragma once
// What the two debts lists share: the school and period texts over the frame, the columns of a
// charge line (date, reason, net charge, paid, balance) and the rows of sums under a group or at
// the end. Used by CR_O_Ofeiles and CR_O_OfeilesAnaKauhghth only.

#include "platform/report/report.h"

#include <QString>

namespace varto {

// The text objects that the print fills: the period and the current school.
inline constexpr char kDebtsPeriodObject[] = "txtPeriod";
inline constexpr char kDebtsSchoolObject[] = "txtSchool";

struct DebtColumns {
    int date = 0, reason = 0, reasonWidth = 0, charge = 0, paid = 0, balance = 0, amountWidth = 0, width = 0;
};

// A4 portrait; the frame with the period under the title, the school in the report header
// (named `reportHeaderName`) and the page footer (named `pageFooterName`).
DebtColumns DebtsListFrameAdd(platform::report::Report &report, const QString &reportHeaderName,
                              const QString &pageHeaderName, const QString &pageFooterName);
// The details: the charge line (due date, reason, net charge, paid, balance) named `lineName`
// and a thin rule under it named `ruleName`; the line's section.
platform::report::Section &DebtLinesAdd(platform::report::Report &report, const QString &lineName, const QString &ruleName,
                                        const DebtColumns &c);
// The sums of net charge, paid and balance in the section, headed by `caption` (a formula's name
// when `captionIsFormula`); `prefix` names the summary objects.
void DebtSumsAdd(platform::report::Section &section, const DebtColumns &c, const QString &prefix, const QString &caption,
                 bool captionIsFormula, bool bold);

}  // namespace varto
