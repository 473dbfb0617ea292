#pragma once
// The list of debts: per student (Section3) and enrolment (Section8: lesson and teacher) the
// charges still owed with their sums, and the totals of the list. Records: stored text 60. The
// teacher text of Section8 is the enrolment's teacher (KAUHGHTHS), set as the section is laid out.

#include "reports/debts_list_layout.h"

#include <QStringList>
#include <memory>

namespace varto {

inline constexpr char kDebtsTeacherObject[] = "txtTeacher";

std::unique_ptr<platform::report::Report> CR_O_OfeilesCreate();
// The sections that a list without its lines leaves out: the enrolment's heading, its charge
// lines with their rule, and the enrolment's sums; the student's sums stay.
QStringList CR_O_OfeilesLineSections();

}  // namespace varto
