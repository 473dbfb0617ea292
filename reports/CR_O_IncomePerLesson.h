#pragma once
// The receipts per lesson from the charges (records: stored text 151): grouped by lesson
// with its totals and the grand total. Title and period line set by the caller.

#include "platform/report/report.h"

#include <memory>

namespace varto {

std::unique_ptr<platform::report::Report> CR_O_IncomePerLessonCreate();

}  // namespace varto
