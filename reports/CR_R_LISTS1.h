#pragma once
// The printed student list (A4 landscape): the criteria as its title, the lines grouped by the
// sort text with a count per group and in all, per line its running number, the student, lesson,
// teacher, the criteria signs and the student's total debt, and a bar chart of the lines per group.
// Records: stored text 72 (the fields STUDENT, AGM, MAUHMA, TEACHER, SIGN, SORTTEXT, DEBT, RUNKEY).

#include "platform/base/variant.h"
#include "platform/report/report.h"

#include <functional>
#include <memory>

namespace varto {

// The objects that a print sets.
inline constexpr char kLists1Title[] = "txtTitle";  // the criteria description
inline constexpr char kLists1TotalDebt[] = "fldDebt";  // the student's total debt
inline constexpr char kLists1TotalDebtHeading[] = "hdrDebt";
inline constexpr char kLists1Line[] = "Section5";  // the two sections of the individual lines
inline constexpr char kLists1LineRule[] = "Section6";
inline constexpr char kLists1Graph[] = "grpLines";
inline constexpr char kLists1RunningNumber[] = "txtAA";
inline constexpr char kLists1StudentLink[] = "fldStudentLink";
// The field whose value gives a line its running number.
inline constexpr char kLists1KeyField[] = "RUNKEY";

std::unique_ptr<platform::report::Report> CR_R_LISTS1Create();

// The running number of every line: the count that `countBefore` gives for the line's key value,
// plus one, followed by "°".
void CR_R_LISTS1RunningNumberSet(platform::report::Report &report,
                                 std::function<long(const platform::Variant &key)> countBefore);

}  // namespace varto
