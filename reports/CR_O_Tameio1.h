#pragma once
// The list of cash lines by date (records: stored text 57): grouped by date and by document,
// with the totals of each and the grand total, a chart per date, and a myDATA section under each
// document (kCashListMyData, shown on request). Title and period line set by the caller.

#include "platform/report/report.h"

#include <memory>

namespace varto {

std::unique_ptr<platform::report::Report> CR_O_Tameio1Create();

}  // namespace varto
