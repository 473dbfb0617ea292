#pragma once
// The layout that the two lists of examined students share (special and general lessons): one
// line per student and lesson with the exam date, under a title and the period the caller sets
// in the text object kExamListPeriodObject. Used by the report definitions of this folder only.

#include "platform/report/report.h"

#include <memory>

namespace varto {

std::unique_ptr<platform::report::Report> ExamListReportCreate(const QString &name);

}  // namespace varto
