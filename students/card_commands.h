#pragma once
// The student card's commands that open another dialog on the student, the chosen enrolment or
// the chosen charge: each checks its right first, prepares what the dialog reads and, once the
// dialog has closed, refreshes the card or checks its menus again.

#include "platform/base/variant.h"

#include <QString>

namespace varto {

class StudentsForm;

// The special lessons of the school that the enrolment dialog can offer (stored SQL 4).
int SchoolLessonsCount(qint64 schoolId);

// The tip on a lesson of another school: "Το μάθημα ανήκει στη σχολή: " and the school's name
// ("%ERROR%" after the not-found message when the school is missing).
QString OtherSchoolLessonTip(const platform::Variant &schoolId);

// The enrolment dialog in its mode ("NEW", "EDIT" or "RENEW" of the card's chosen enrolment), with
// the hourglass meanwhile; the card is read again once it has closed.
void LessonFormOpen(StudentsForm &form, const QString &action);

// Connects the card's menu items to their commands.
void CardCommandsConnect(StudentsForm *form);

}  // namespace varto
