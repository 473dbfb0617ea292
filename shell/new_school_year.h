#pragma once
// The roll-over to the new school year. Every active branch in turn keeps a copy of its database
// as the archive of the ending year ("001SY24_25.MDB") and then takes the year-end changes: the
// stored year-end statements, the public-school classes, the pre-enrolment charges, the in-debt
// marks of the enrolments and the members of cancelled groups, followed by the purge of rows
// marked deleted and a compaction. Only then does the school year's start date move on.
//
// The roll-over works alone: it runs only when no other instance of the program runs on the data
// folder, and keeps new ones from registering while it works; TERMOFF.SGN in the data folder
// tells starting instances of older kinds to stay out too. Each branch's changes are one
// transaction, which also writes the school year the branch has entered (SchoolYearRollOvers), so
// a branch is changed wholly or not at all, and never twice for one school year: a roll-over that
// failed or was killed half way is simply run again at the next start.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace platform::db {
class Database;
}

namespace varto {

// The signal file of the data folder that exists while the roll-over runs.
inline constexpr char kNewSchoolYearSignalFile[] = "TERMOFF.SGN";
// The guarded operation of the roll-over.
inline constexpr long kNewSchoolYearOperation = 138;
// Catalogue messages of the roll-over: another instance runs; branches that failed (/&0/).
inline constexpr long kNewSchoolYearNotAloneMessage = 1008;
inline constexpr long kNewSchoolYearBranchesFailedMessage = 1009;

// The operator's right and two confirmations, then NewSchoolYearRollOver. A refusal or a No
// changes nothing.
void NewSchoolYearStart();

enum class NewSchoolYearOutcome {
    Done,  // every active branch has entered the new school year; the start date moved on
    NotAlone,  // another instance runs: nothing changed (the operator was told)
    BranchesFailed,  // the branches named to the operator stayed as they were; the date stayed
};
// The roll-over itself, without the questions. The branch that was current is current again
// afterwards, and TERMOFF.SGN is gone whatever happened.
NewSchoolYearOutcome NewSchoolYearRollOver();

// The roll-over of the current branch: the archive, the year-end changes and the branch's mark of
// the school year entered in one transaction, then the compaction, whose result code it gives
// (0 success; a failed compaction leaves the committed changes). A branch that has entered the
// school year already is left alone (0). Raises when the archive or a change fails: the
// transaction is then rolled back, the branch database is as it was.
int NewSchoolYearBranchRun();

// The archive of the current branch for the school year that starts on SchoolYearStart:
// "<data folder>/<BRANCH_ID in three digits>SY<yy>_<yy + 1>.MDB".
QString SchoolYearArchivePath();
// Copies the branch database to its archive through the engine's online back-up, unless an
// archive of that name exists already (it is kept). Raises when there is no archive afterwards
// ("Error copying to: <path>").
void SchoolYearArchiveCopy();

// The steps of the branch run; each works on the open branch database, inside its transaction.
// The pre-enrolment charges (stored SQL 85, due up to today) are marked deleted; a paid one of a
// pre-enrolment fee marks its student "@". A charge whose template line or student is missing
// is written to the text log and left as it is.
void RollOverChargesDelete(platform::db::Database &db);
// Whether the debt-template line is a pre-enrolment fee (COPY_TO 1); nullopt when there is no
// such line.
std::optional<bool> IsProEggr(platform::db::Database &db, qint32 templateLineId);
// Marks the student of that number "@" (MARK1); false when there is no such student.
bool CheckMark1(platform::db::Database &db, double studentNumber);
// INDEBT of every enrolment: whether it has a charge with at least 0.01 still open.
void EnrolmentsInDebtRefresh(platform::db::Database &db);
// Removes the members (M_GROUPLink rows) of every group marked CANCELLATION.
void CancelledGroupsUnlink(platform::db::Database &db);

// Called after each step of a branch's changes (the step's number, 2 to 9), inside the
// transaction; tests stop or end the program there.
using NewSchoolYearStepHook = std::function<void(qint32 branchId, int step)>;
NewSchoolYearStepHook SetNewSchoolYearStepHook(NewSchoolYearStepHook hook);  // returns the previous one

}  // namespace varto
