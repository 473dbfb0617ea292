#pragma once
// The charges of a student summed per reason (records: stored text 153): the student and the
// payer, the lessons (kSumLessonsLessons) and the student number (kSumLessonsAgm) set by the
// print, then one line a reason with the charge before discount, the mean discount, the net
// charge, what was paid and the balance, and the totals.

#include "platform/report/report.h"

#include <memory>

namespace varto {

inline constexpr char kSumLessonsLessons[] = "txtLessons";
inline constexpr char kSumLessonsAgm[] = "txtAgm";
// What the lessons text reads until a print sets it.
inline constexpr char kSumLessonsNoLessons[] = "Χωρίς ενεργά μαθήματα";

std::unique_ptr<platform::report::Report> CR_S_DEBTSSumLessonsCreate();

}  // namespace varto
