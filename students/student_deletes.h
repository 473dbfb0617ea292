#pragma once
// The card's commands that remove, end or undo something of the shown student: destroying the
// student's card, a special-lesson enrolment or a general-lesson one, ending the attendance of a
// special lesson, switching a general lesson active or inactive, removing the student from a
// group and cancelling the last exam of a special lesson. Nothing is removed from a table: the
// rows are marked (DELETED, ANEGGR, ACTIVE) and the start-up purge removes the deleted ones.
//
// Widget-free: each write takes its keys as values (bound into the statements) and changes the
// main row and every dependent row in one transaction on the branch database. A database that
// another computer is writing gives Busy and nothing is written; an error rolls everything back
// and reaches the caller. The user actions are logged once the transaction has committed.

#include "platform/base/variant.h"

#include <QDate>
#include <QString>

namespace varto {

class StudentsForm;

// Catalogue texts that no other place numbers.
inline constexpr long kMsgStudentHasPaidCharges = 1200;  // a paid, receipted or listed charge
inline constexpr long kMsgExamLineMissing = 1201;  // /&0/ lesson: the last exam's line is gone

// The rights of the commands.
inline constexpr long kOpDestroyStudent = 28;
inline constexpr long kOpCancelExam = 41;
inline constexpr long kOpBookOff = 42;
inline constexpr long kOpDestroyLesson = 43;
inline constexpr long kOpGeneralActive = 48;
inline constexpr long kOpGeneralDestroy = 50;
inline constexpr long kOpGroupRemove = 60;

// What became of a write. Written: the rows were changed and logged. Busy: another computer held
// the database (nothing written). Gone: the row is no longer there (nothing written). Refused:
// the data forbid it; refusal holds the catalogue message (nothing written).
struct DeleteOutcome {
    enum Kind { Written, Busy, Gone, Refused } kind = Written;
    long refusal = 0;
    bool written() const { return kind == Written; }
};

// The refusals asked before the question; 0 when the command may go on.
// The student: setting AllowDeleteStudent not true (a missing setting included) gives 20; a charge
// of the student, not deleted, that holds a payment, a cash line not cancelled, a receipt number
// or is in a money-order list gives 1200.
long StudentDestroyRefusal(double agm);
// A special lesson: stored SQL 27 gives a row (charges paid or still open): 19; a register number
// (AR_MHT_EF, Null as 0) above 0: 129.
long LessonDestroyRefusal(qint64 ethsiaId);
// A general lesson with open charges (INDEBT): 19.
long GeneralLessonDestroyRefusal(qint64 ethsiaId);

// Marks the student's M_MASTER row (by its ID) and all the student's charges, history lines,
// enrolments and schedule rows DELETED. Logs "Student Deleted. ID:<id>" and one "Deleted
// Associated <table>" per table. Checks the paid charges again inside the transaction.
DeleteOutcome StudentDestroy(qint64 id, double agm);

// Marks the enrolment DELETED with ANEGGR "X", removes its untouched related-lesson enrolments,
// marks its charges, history lines and schedule rows DELETED and brings back the related lessons
// of the student's other lessons. Logs "Students Lesson Deleted ".
DeleteOutcome LessonDestroy(qint64 ethsiaId, double agm);

// Ends the attendance: ANEGGR "-" and DMARK the date, a history line 310 "Διαγραφή", the
// registration line refreshed keeping its class, the schedule rows inactive and the related
// lessons removed and rebuilt. Logs "Student Lesson Book_off. ".
DeleteOutcome LessonBookOff(qint64 ethsiaId, double agm, const QDate &withdrawal);

// Marks the general-lesson enrolment DELETED (ANEGGR as it was) and its schedule rows. Logs
// "Lesson Deleted".
DeleteOutcome GeneralLessonDestroy(qint64 ethsiaId);

// Turns ACTIVE of the general-lesson enrolment to its opposite; no user action.
DeleteOutcome GeneralLessonActiveSwitch(qint64 ethsiaId);

// Marks the membership row (M_GROUPLink by ID) DELETED. The user action "Student Removed from
// Group <name>" is logged before the row is marked, so that it shows the membership as it was.
// A membership no longer standing gives Gone.
DeleteOutcome GroupMembershipRemove(qint64 membershipId, const QString &groupName);

// Cancels the enrolment's last exam: the enrolment takes the class of the exam's history line,
// HMEJ Null, LASTISTID and LASTEXAMTYPE 0; the line is marked DELETED. A LASTISTID that names no
// history line is Refused with 1201. Logs "Student Exam Cancelled ".
DeleteOutcome ExamCancel(qint64 ethsiaId);

// The card's menu items of these commands connected to their handlers.
void StudentDeleteCommandsConnect(StudentsForm *form);

}  // namespace varto
