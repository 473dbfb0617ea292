#pragma once
// The printed absences log (A4 portrait): on every page the title, the heading (period and
// grouping, set by the caller in "txtHeading") and the column headings; the absences grouped by
// the column the caller names (each group under its value, with its number of absences), and the
// number of all absences at the end. Records: the absences query (mOnoma, kOnoma, MAUHMA,
// DATETIME, COMMENTS and the grouping columns).

#include "platform/report/report.h"

#include <QString>
#include <memory>

namespace varto {

inline constexpr char kAbsencesHeading[] = "txtHeading";

std::unique_ptr<platform::report::Report> CR_R_AbsencesCreate(const QString &groupField);

}  // namespace varto
