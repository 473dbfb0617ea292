#pragma once
// Teachers' pay from the charges collected: per charge of a teacher's lesson the net charge, the
// amount paid and the teacher's share. Records: a KM2 work table of the pay run (kName, mMauhma,
// sMark, sName, dAitia, dHmXre, dXre, dPis, dHmPis, dTotal, kMonthPay, kKraDRX, kKraPos), in the
// order it was written. Layout and figures: reports/pay_report_layout.h.

#include "reports/pay_report_layout.h"

namespace varto {

std::unique_ptr<platform::report::Report> CR_K_misuoi2Create();
void CR_K_misuoi2Bind(platform::report::Report &report, const platform::report::RecordSource &records);
const PayReportFields &CR_K_misuoi2Fields();

}  // namespace varto
