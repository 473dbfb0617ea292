#pragma once
// The list of debts by teacher: per teacher (Section4) and student (Section6) the charges still
// owed, the student's sums (SectionStudentFooter), the teacher's sums of the balance (Section10)
// and the totals of the list (Section11). Records: stored text 150.

#include "reports/debts_list_layout.h"

#include <QStringList>
#include <memory>

namespace varto {

std::unique_ptr<platform::report::Report> CR_O_OfeilesAnaKauhghthCreate();
// The sections that a list without its lines leaves out: the charge lines and the rule under
// each; the student's sums then stand for the student.
QStringList CR_O_OfeilesAnaKauhghthLineSections();

}  // namespace varto
