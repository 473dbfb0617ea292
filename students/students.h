#pragma once
// What the rest of the program reaches of the student records: the one students' main form.

class QMdiArea;
class QWidget;

namespace varto {

class StudentsForm;

// The students' main form of the program: the open one, or (when create is set) a new one that
// loads at its first show; nullptr when none is open and create is not set. Closing the form
// releases it, so the next use makes a fresh one.
StudentsForm *StudentsFormInstance(bool create = true);

// The maker of the main window's students command (which checks operation 1 and puts the form in
// its MDI area): the one form, made when none is open. The form keeps no parent of its own until
// the MDI area takes it.
QWidget *StudentsFormCreate(QWidget *parent);

// The students command of a plain MDI area: checks operation 1 (the refusal message shown), then
// shows the form as a child of the MDI area, made when needed, and brings it to the front, with
// the hourglass meanwhile.
void StudentsFormShow(QMdiArea *area);

// The layouts of the card's grids (special lessons, general lessons, charges, groups) on the rows
// that their data sources of the open students' form hold now: a window that refreshed one of the
// form's data sources lays its grid out again. Without an open form they do nothing.
void LessonsGridLayout();
void ExamsGridLayout();
void DebtsGridLayout();
void GroupsGridLayout();

}  // namespace varto
