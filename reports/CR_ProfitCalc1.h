#pragma once
// The gross profit per teacher: grouped by teacher and lesson, one line per charge (student,
// reason, charge, teacher's fee, profit, pay method and remark); the sums of each lesson
// (LessonSectionSum) and teacher (TeacherSectionSum), which the print may leave out, and the
// report's sums and averages (ReportSectionSumAndAvg). Records: the rows of stored text 143 with
// their fee and profit.

#include "platform/report/report.h"

#include <memory>

namespace varto {

std::unique_ptr<platform::report::Report> CR_ProfitCalc1Create();

}  // namespace varto
