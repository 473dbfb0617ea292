#pragma once
// The students examined in the special lessons over a period: one line per student, enrolment and
// history line (the exam date is the history line's). The caller sets the title and the period's
// text (the object kExamListPeriodObject).

#include "platform/report/report.h"

#include <memory>

namespace varto {

// The text object under the title that shows the period, in both lists of examined students.
inline constexpr char kExamListPeriodObject[] = "txtPeriod";

std::unique_ptr<platform::report::Report> CR_R_LISTS3Create();

}  // namespace varto
