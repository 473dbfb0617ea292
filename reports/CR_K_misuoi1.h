#pragma once
// Teachers' pay by lessons, groups and absences, whatever the students have paid. Records: a KM1
// work table of the pay run (kName, SMark, SName, SHmeg, SHmDiagr, SPayMode, SPoson, SHours,
// STotal, SComments, kMonthPay, mMauhma, ID, kKraDRX, kKraPos), in the order it was written.
// Layout and figures: reports/pay_report_layout.h.

#include "reports/pay_report_layout.h"

namespace varto {

std::unique_ptr<platform::report::Report> CR_K_misuoi1Create();
// Works the lessons', groups' and teachers' figures out over the records; before the layout.
void CR_K_misuoi1Bind(platform::report::Report &report, const platform::report::RecordSource &records);
// The fields the figures read.
const PayReportFields &CR_K_misuoi1Fields();

}  // namespace varto
