#pragma once
// Operators, their roles and the rights check of guarded operations.
//
// An operator's access code is never kept in the clear. USERS.USER_CODE holds the keyed hash of
// the code (AccessCodeHash); what the procedures below call "code" is that stored form, and so is
// CurrentUserCode. The login turns the typed code into it once, with AccessCodeHash, and from then
// on no typed code is held or compared anywhere else.
//
// The built-in operator without a code (the operator of a start that asks for no code) is the
// USERS row whose USER_CODE is BuiltInUserCode(): a mark that no hash can equal, so no typed
// code ever reaches that operator.

#include "lib/access_code.h"

#include <QString>

namespace varto {

// Loads the operator of that stored code into the working state (name, id, role and the role's
// excluded operations) and gives True. A code held by no operator or by several ends the program
// ("VartoUserInfoGet - Records: <count>").
bool VartoUserInfoGet(const QString &code);
// The operator's name, or "%ERROR%" when no operator has the code.
QString UserNameGet(const QString &code);
// True when the operator of the code is an administrator; False also when nobody has the code.
bool UserIsAdmin(const QString &code);
// True when the operator may work in the school of the current branch (UsersToSchools).
bool UserHasSchool(qint32 userId, qint32 schoolId);

// True when the current operator's role does not exclude the operation. A refusal shows message
// 236 with the operation's number, group and name when asked to. Every call is counted per
// operator and operation (AppOperationsUse: TotalEntries, and RejectedEntries for a refusal).
bool OperationAllowed(long operation, bool showMessage = true);

}  // namespace varto
