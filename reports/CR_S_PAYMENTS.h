#pragma once
// The payments history of a student: every income document with its lines (records: stored text
// 142), grouped by year and by document; the student's name line under the title
// (kPaymentsStudent), set by the print.

#include "platform/report/report.h"

#include <memory>

namespace varto {

inline constexpr char kPaymentsStudent[] = "txtStudent";

std::unique_ptr<platform::report::Report> CR_S_PAYMENTSCreate();

}  // namespace varto
