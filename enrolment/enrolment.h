#pragma once
// What the rest of the program reaches of enrolment: charges made from debt scenarios with their
// integrity marks, history lines, related-lesson enrolments and the rows associated with an
// enrolment or a student; the debt editor and the rules on charges that may no longer change;
// the enrolment dialog and its save.

#include "enrolment/debt_edit.h"
#include "enrolment/debts_from_template.h"
#include "enrolment/enrolment_write.h"
#include "enrolment/history_lines.h"
#include "enrolment/integrity_marks.h"
#include "enrolment/lesson_enrolment.h"
#include "enrolment/relatives_links.h"
