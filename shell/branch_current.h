#pragma once
// Making a branch current, with everything that goes with it: the branch database (BranchSet:
// paths, the operator's LAST_BRANCH_ID, enrolment links restored), the branch's registry-book
// database, the school (checked against the branch's schools and, where schools are restricted per
// operator, against UsersToSchools; stored as LAST_SCHOOL_ID) and the main window's caption.
// The start-up and the branch choice both come here, so the branch, its school and its books never
// disagree. Also the earlier school years (year archives) of a branch. No widgets.

#include "platform/base/variant.h"

#include <QString>
#include <QStringList>

namespace varto {

using platform::Variant;

// What BranchMakeCurrent does when the branch cannot be made current.
enum class BranchFailure {
    Fatal,  // the start-up: the message, then the program ends
    Refuse,  // the branch choice: the message, and everything stays as it was
};

// The messages of the two failures (the second one is the system's own text).
inline constexpr char kRegistryBookMissing[] = "Δεν βρέθηκε το αρχείο: ";
inline constexpr char kUserNotAssignedToSchool[] = "User not assigned to school";

// Makes the branch current and chooses its school: `schoolId` when the branch offers it to the
// operator, else school 1, else (schools restricted per operator and school 1 not his) his first
// school of the branch, the lowest SCHOOL_ID. The registry-book database becomes the branch's
// YPPOBook of the data folder, or YPPOBOOK.MDB when the branch names none. Stores LAST_BRANCH_ID
// and LAST_SCHOOL_ID and sets the main window's caption. False when the branch's registry-book
// file is missing or the operator has no school in it (see BranchFailure); nothing changed then.
bool BranchMakeCurrent(const Variant &branchId, qint32 schoolId, BranchFailure onFailure);

// The schools that the operator may choose in the current branch database: every school not named
// "*", or, with the setting UsersToSchoolsPermition, only those joined to his USER_ID in
// UsersToSchools; by name. The operator's id is the statement's one parameter (BranchSchoolsParams).
QString BranchSchoolsSql();
QList<Variant> BranchSchoolsParams();

// The main window's caption: MainCaption + " - " + the current school's NAME + " - " + the current
// branch's BRANCHNAME, then `yearSuffix`; between "{." and ".}" on a start from a report view.
QString MainCaptionCompose(const QString &yearSuffix = QString());

// The main window's caption: kept here, and shown by the main window whenever it exists.
void MainWindowCaptionSet(const QString &caption);
QString MainWindowCaption();

// The year archives of the branch in the data folder (the branch code, three digits, + "SY?????.MDB"),
// in directory order; empty when there is none.
QStringList OldYearsList(const Variant &branchId);

// Opens an earlier school year of the current branch: the archive (a name that OldYearsList gives)
// becomes the branch database; branch and school stay; the caption ends with " σχ. έτος: " and the
// years ("22_23"); the archive's enrolment links are restored. False (nothing changed) for a name
// that is no year archive of the data folder.
bool OldYearOpen(const QString &fileName);

}  // namespace varto
