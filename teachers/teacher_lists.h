#pragma once
// The prints of the teachers' window: the general list of teachers, the teachers' mailing labels,
// the two teaching-staff lists and the text file of one teacher's students and groups. The lists
// follow the window's choice between all teachers and the active ones.

#include "lib/stored_sql.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;

namespace varto {

class frmK_Main;

// " AND K_MA_ACTIVE " for the active teachers only, else one blank.
SqlFragment TeacherActivePart(bool activeOnly);
// The teacher cards that are not deleted, by surname and name.
BoundSql TeachersGeneralListSql(bool activeOnly);

// The general list (landscape) in the report viewer over the parent.
void TeachersGeneralListPrint(bool activeOnly, QWidget *parent);
// The teachers' mailing labels in the report viewer over the parent.
void TeachersLabelsPrint(bool activeOnly, QWidget *parent);
// A teaching-staff list of the current school: the stored text of that number selects the
// teachers' lessons, the message of that number heads the report and names the viewer.
void MinistryTeacherListPrint(long phrase, long message, bool activeOnly, QWidget *parent);

// The lines of the teacher's students and groups in the school: the teacher, a rule, the students
// with their lessons, the groups with lesson and kind, a rule and the moment right-aligned.
QStringList StudentsGroupsLines(long teachCode, qint32 school, const QDateTime &now);
// Writes the lines into a new numbered file of the scrap folder (STGRnnnnnn.TXT); the path, or
// "" when no file could be made or written (nothing is left behind then).
QString StudentsGroupsTextWrite(long teachCode);
// Writes the file and hands it to the desktop's program for text files (not waited for); a file
// that cannot be made, or no such program, is told to the operator.
void StudentsGroupsTextPrint(long teachCode, QWidget *parent);

// Plugs the prints into the window's print menu and its students-and-groups print button.
void TeacherListsConnect(frmK_Main *form);

}  // namespace varto
