#pragma once
// The list of cash lines by account (records: stored text 122): grouped by the three levels
// of the account code (KVD1 to KVD3) with their totals, the grand total and a chart per first
// level. Title and period line set by the caller.

#include "platform/report/report.h"

#include <memory>

namespace varto {

std::unique_ptr<platform::report::Report> CR_O_Tameio2Create();

}  // namespace varto
