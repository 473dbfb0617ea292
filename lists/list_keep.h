#pragma once
// The outputs of a student list that keep the selection rather than print it: a category of
// students (GROUPS with M_GROUPLink members), a student set (M_SET with M_SETLink members), the
// operator's SMS recipients, and the operators' own list types run over the listed students.

#include "lists/list_criteria.h"

#include <QList>
#include <QString>

class QWidget;

namespace platform::db {
class Database;
}

namespace varto {

// One listed enrolment: its id and its student.
struct ListEnrolment {
    qint64 enrolment = 0;
    qint64 agm = 0;
};

// Asks for the name of a category and adds the listed students (each once) to a new category, or
// to the category or group not deleted that already has that name in any letter case (when the
// operator answers Yes; No asks again). The new row and its members are one transaction on the
// branch database: a failure stores nothing and is reported. Reports how many were added.
void ListCategoryCreate(platform::db::Database &db, const QList<qint64> &students, const QString &criteriaText);

// The same for a student set and the listed enrolments; a new set belongs to the current school
// when the run was limited to it, else to school 0.
void ListSetCreate(platform::db::Database &db, const QList<ListEnrolment> &enrolments, const QString &criteriaText,
                   bool allSchools);

// Queues the listed students, by surname and name, as SMS recipients of the operator (a phone
// already queued once), then says so; nothing for an empty list.
void ListSmsRecipientsAdd(platform::db::Database &db, const QList<qint64> &students);

// The operators' own list types, run over the students listed for the operator with this code.
void ListUserReportOpen(const QString &userCode, QWidget *parent);

// Outputs 3 to 6 of a run, from the operator's LISTLINKS rows (message 69 when there is none).
void ListKeepOutputRun(const ListCriteria &criteria, const QString &criteriaText, QWidget *parent);

}  // namespace varto
