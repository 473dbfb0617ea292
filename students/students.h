#pragma once
// What the rest of the program reaches of the student records: the one students' main form.

class QMdiArea;

namespace varto {

class StudentsForm;

// The students' main form of the program: the open one, or (when create is set) a new one that
// loads at its first show; nullptr when none is open and create is not set. Closing the form
// releases it, so the next use makes a fresh one.
StudentsForm *StudentsFormInstance(bool create = true);

// The students command of the main window: checks operation 1 (the refusal message shown), then
// shows the form as a child of the MDI area, made when needed, and brings it to the front, with
// the hourglass meanwhile.
void StudentsFormShow(QMdiArea *area);

}  // namespace varto
