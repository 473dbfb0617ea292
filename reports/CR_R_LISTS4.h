#pragma once
// The students examined in the general lessons over a period: one line per student and enrolment
// (the exam date is the enrolment's). The caller sets the title and the period's text (the object
// kExamListPeriodObject).

#include "platform/report/report.h"

#include "reports/CR_R_LISTS3.h"

#include <memory>

namespace varto {

std::unique_ptr<platform::report::Report> CR_R_LISTS4Create();

}  // namespace varto
