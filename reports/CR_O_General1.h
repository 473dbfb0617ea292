#pragma once
// The general financial picture: per month of the period the income, the expenses and their
// difference, a bar chart of the two by month, and the totals. Records: stored text 58 (EJODA,
// ESODA, DATE), in date order.

#include "platform/report/report.h"

#include <memory>

namespace varto {

// The subtitle (the heading with the period) and the school, set by the print.
inline constexpr char kGeneralSubtitleObject[] = "txtSubtitle";
inline constexpr char kGeneralSchoolObject[] = "txtSchool";
inline constexpr char kGeneralChartObject[] = "grpMonths";

std::unique_ptr<platform::report::Report> CR_O_General1Create();

}  // namespace varto
