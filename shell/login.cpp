/*
 * Decides whether a typed access code lets an operator in, and records each decision in the
 * user-action log. LoginCodeCheck runs its tests in order (built-in code, known operator, existing
 * role) and stops at the first that fails, ending in refuse. The working state receives the
 * operator only after all three have passed.
 */
#include "shell/login.h"

#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/access_code.h"
#include "lib/db_access.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompts.h"

namespace varto {

namespace {

// Clears the operator, logs the failure and then shows the message. The log row takes the name
// from the working state, so the error value stands there just for the write and is cleared
// straight after. The row is written before the message box, which waits for the user.
void refuse(long message)
{
    WorkingState &s = State();
    s.CurrentUserCode.clear();
    s.CurrentUserName = QString::fromLatin1(kErrorValue);
    UserActionLog(QString::fromLatin1(kLoginActionFail), QString::fromLatin1(kNoQuery), false);
    s.CurrentUserName.clear();
    platform::ui::messageBox(GetMessage(message), platform::ui::Buttons::Ok);
}

}  // namespace

bool OperatorHasRole(const QString &storedCode)
{
    platform::db::Database db = OpenDB(State().CommonDBPath, false, true);
    // The inner join yields no row both for an empty USER_ROLE and for one whose PersonsRoles row
    // is gone, so a single eof test covers the two cases.
    platform::db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT PersonsRoles.ID FROM USERS JOIN PersonsRoles ON USERS.USER_ROLE = PersonsRoles.ID "
                       "WHERE USERS.USER_CODE = ?"),
        platform::db::RecordsetType::Snapshot, {Variant(storedCode)});
    return !rs.eof();
}

LoginOutcome LoginCodeCheck(const QString &typed)
{
    // The built-in administrator's code opens nothing here, whatever a row holds.
    if (AccessCodeMatches(typed, BuiltInAdminCodeHash())) {
        // The same message and outcome as for an unknown code, so the answer does not tell the two
        // apart.
        refuse(kMsgCodeRefused);
        return LoginOutcome::Refused;
    }
    // From here on only the hash is used, for the lookup, the role test and the working state.
    const QString code = AccessCodeHash(typed);
    const QString name = UserNameGet(code);
    if (name == QLatin1String(kErrorValue)) {
        refuse(kMsgCodeRefused);
        return LoginOutcome::Refused;
    }
    if (!OperatorHasRole(code)) {
        refuse(kMsgOperatorWithoutRole);
        return LoginOutcome::WithoutRole;
    }
    WorkingState &s = State();
    s.CurrentUserCode = code;
    s.CurrentUserName = name;
    // Written before the operator is loaded: the row carries his name, not yet his id.
    UserActionLog(QString::fromLatin1(kLoginActionSuccess), QString::fromLatin1(kNoQuery), false);
    VartoUserInfoGet(code);
    return LoginOutcome::Accepted;
}

bool LoginCancelLogOff()
{
    // Tested before the setting is read: a report-view start never logs the computer's user off.
    if (State().StartedFromView)
        return false;
    const QString accounts = SettingGet(QStringLiteral("Sys_LogOffUserIfAccountName")).toString().toUpper();
    // Both sides are in upper case, so an account "Desk1" matches a setting "desk1,desk2".
    if (!ListContainsItem(ComputerUserName().toUpper(), accounts, QStringLiteral(","), true))
        return false;
    WindowsLogOff();
    return true;
}

}  // namespace varto
