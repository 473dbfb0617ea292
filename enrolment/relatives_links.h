#pragma once
// The rows around an enrolment kept in step with it: the general-lesson enrolments ("Υ") that a
// lesson's related lessons (LESSONS.RELATIVES) give a student, and the rows of other tables that
// belong to an enrolment or a student (charges, history lines, enrolments, schedule rows), marked
// deleted, inactive or active together with it.
//
// Every routine writes inside the caller's transaction when given its database, else in one of
// its own (enrolment_write.h): rows are changed under the transaction's write lock, which is
// waited for no longer than the busy timeout. A lesson that LESSONS does not hold refuses the
// write (EnrolmentRefusal, message 5) and reaches the caller.

#include "platform/base/variant.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace platform::db {
class Database;
}

namespace varto {

// Steps that a routine leaves for its caller to run after the caller's transaction commits.
using AfterCommitSteps = QList<std::function<void()>>;

// The lesson numbers of a RELATIVES text: its comma-separated items that are whole numbers, in
// their order; each other item (not empty) is written to the text log and passed over.
QList<qint64> RelativeLessonNumbers(const QString &relatives);

// Adds, for every related lesson of the lesson (a text: its name, else its LESSON_ID) that the
// student does not have among the enrolments not deleted, a general-lesson enrolment: the related
// lesson's number, name and school, the current branch, XARAKTHRAS "Υ".
void RelativesLessonLinksAdd(const platform::Variant &lesson, qint64 agm, platform::db::Database *caller = nullptr);

// Marks deleted (DELETED, ANEGGR "X") the student's enrolment in each related lesson of the
// lesson, unless it is EDITED, MANUAL, INDEBT or has a teacher.
void RelativesLessonLinksRemove(const platform::Variant &lesson, qint64 agm, platform::db::Database *caller = nullptr);

// RelativesLessonLinksAdd for every special-lesson enrolment of the student that still stands.
void RelativesLessonLinksRebuild(qint64 agm, platform::db::Database *caller = nullptr);

// The tables whose rows of an enrolment or a student the three routines below mark: M_DEBTS,
// M_IST, M_ETHSIA and M_HMERES. Another name refuses the write (message 1018).
//
// The rows are those of the enrolment (ETHSIA_ID), or with agm given every row of the student
// (AGM) whatever the enrolment.
//
// AssociatedRowsDelete marks them DELETED and logs one user action "Deleted Associated <table>"
// holding them. The action is written after the commit: at once for a write of its own; with the
// caller's database it is appended to afterCommit when given, else written at once.
void AssociatedRowsDelete(const QString &table, qint64 ethsiaId, std::optional<qint64> agm = std::nullopt,
                          platform::db::Database *caller = nullptr, AfterCommitSteps *afterCommit = nullptr);
// Sets ACTIVE false on them; no user action.
void AssociatedRowsDeactivate(const QString &table, qint64 ethsiaId, std::optional<qint64> agm = std::nullopt,
                              platform::db::Database *caller = nullptr);
// Sets ACTIVE true on them; no user action.
void AssociatedRowsActivate(const QString &table, qint64 ethsiaId, std::optional<qint64> agm = std::nullopt,
                            platform::db::Database *caller = nullptr);

}  // namespace varto
