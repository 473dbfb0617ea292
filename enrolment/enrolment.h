#pragma once
// What the rest of the program reaches of enrolment: charges made from debt scenarios with their
// integrity marks, history lines, related-lesson enrolments and the rows associated with an
// enrolment or a student; the debt editor and the rules on charges that may no longer change;
// the enrolment dialog and its save; the debt lines editor, a general lesson's charges, the debt
// totals and the charges of earlier school years.

#include "enrolment/add_debt.h"
#include "enrolment/debt_edit.h"
#include "enrolment/debt_lines.h"
#include "enrolment/debt_totals.h"
#include "enrolment/debts_from_template.h"
#include "enrolment/enrolment_write.h"
#include "enrolment/history_lines.h"
#include "enrolment/integrity_marks.h"
#include "enrolment/lesson_enrolment.h"
#include "enrolment/old_years.h"
#include "enrolment/relatives_links.h"
