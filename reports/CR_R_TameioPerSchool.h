#pragma once
// The list of cash lines by school (records: stored text 147): grouped by school with
// its totals, the grand total and a chart per school. Title and period line set by the caller.

#include "platform/report/report.h"

#include <memory>

namespace varto {

std::unique_ptr<platform::report::Report> CR_R_TameioPerSchoolCreate();

}  // namespace varto
