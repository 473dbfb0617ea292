#pragma once
// What the rest of the program reaches of the student records: the one students' main form.

#include "platform/base/variant.h"

#include <QDate>
#include <QMap>
#include <QString>

class QMdiArea;
class QWidget;

namespace varto {

class StudentsForm;
class StudNewForm;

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

// The current student of the open students' form as the money windows read it: the row of
// Dt_M_Master and the texts of the name, address and student-number labels. present is false
// when no form is open or it shows no student.
struct ShownStudent {
    bool present = false;
    platform::Variant agm, id, surname, name, fatherName, afm;
    QString nameLabel, addressLabel, agmLabel;
};
ShownStudent ShownStudentGet();
// Reads the charges of the open form again (Dt_M_DEBTS) and lays their grid out; nothing
// without an open form.
void DebtsRefresh();

// The current rows of the open students' form, field name -> value: the student shown
// (Dt_M_Master) and the enrolment chosen in the lessons grid (Dt_M_ETHSIA). Empty when no form is
// open or the data source has no current row. A window opened from the card takes them once, as
// values, when it loads.
QMap<QString, platform::Variant> StudentsFormCurrentStudent();
QMap<QString, platform::Variant> StudentsFormCurrentEnrolment();

// The withdrawal date dialog (frmS_HmDiagr) over the parent, opened on the date (today when it is
// none); returns the date picked when OK closes it. The caller writes the date or keeps it.
QDate WithdrawalDateAsk(QWidget *parent, const QDate &date);
// Reads the special and general lessons of the open form again and lays their grids out; nothing
// without an open form.
void LessonsRefresh();

// The new and edit student dialog over the parent, not modal: "NEW", or "EDIT" of the student
// with that ID (bookmark: the ID on which the students' form stood). The program holds one; when
// one is open it is brought to the front instead. Closing it releases it.
StudNewForm *StudNewFormShow(QWidget *parent, const QString &action, qint64 id = 0, qint64 bookmark = 0);
// The open student dialog, or nullptr.
StudNewForm *StudNewFormInstance();

// The presences window (frmS_Presents) over the parent, modally, for the student of that number,
// or for no student ("-1": only all students can be listed).
void PresencesShow(QWidget *parent, const QString &agmParam);
// The presences window as the main window's registry makes it: for no student.
QWidget *PresencesFormCreate(QWidget *parent);

// The current row of the open form's general lessons (Dt_M_YPMAU), field name -> value; empty as
// for the enrolment above.
QMap<QString, platform::Variant> StudentsFormCurrentGeneralLesson();

// The students' list of the open form as a run over its students walks it: how many it holds,
// the place of the current one (from 0; -1 when none), a move to a place (that student becomes
// the current one and the card follows), and a move to the first student of a number (false,
// staying, when the list has none). Without an open form: 0, -1, nothing, false.
int StudentsListCount();
int StudentsListPosition();
void StudentsListMoveTo(int position);
bool StudentsListFindAgm(double agm);

}  // namespace varto
