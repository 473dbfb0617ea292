#pragma once
// The branches of the school: switching the current branch, reading a branch's fields, the
// branches an operator may use and the three-digit code of a branch database. Each branch has its
// row in BRANCHES of the common database and its own database in the data folder (MDBNAME).

#include "platform/base/variant.h"

#include <QString>

namespace varto {

using platform::Variant;

// Makes the branch current: CurrentBranchID, BranchDBFileName and BranchDBPath, the operator's
// LAST_BRANCH_ID, and the branch database's enrolment links restored. The id is a number or a
// text of one (anything else raises the type error). A branch without a row, or whose MDBNAME is
// not a plain file name of the data folder, shows "GETFIELD ERROR. Find=BRANCH_ID=<id>" and its
// file name becomes "%ERROR%", so that the next opening of the branch database ends the program.
void BranchSet(const Variant &branchId);

// The field of the branch's BRANCHES row, or "%ERROR%" when there is none; no message.
Variant BranchField(const Variant &branchId, const QString &field);

// The BRANCH_IDs of the active branches that the operator of that name may use, joined by ",";
// "" when none. A branch is allowed when the current operator is an administrator, when its
// USERSALLOW is empty, or when the name is one of USERSALLOW's names (spaces beside the commas
// and letter case aside). Read afresh at every call.
QString BranchesAllowedList(const QString &userName);

// The three digits of a branch database's name: "P012.MDB" gives "012", a year archive
// "001SY22_23.MDB" its first three characters "001".
QString BranchCodeGet(const QString &fileName);

}  // namespace varto
