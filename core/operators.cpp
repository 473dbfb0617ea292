/*
 * Loads the operator at work into the shared WorkingState and answers questions about operators'
 * rights. VartoUserInfoGet has to run before OperationAllowed, which takes the operator's id and
 * the list of excluded operations from that state and does not read them again. The other
 * questions go straight to the database with the code or id they are given. OperationAllowed also
 * keeps usage counts, but its answer is settled before the counting starts and does not depend on
 * it.
 */
#include "core/operators.h"

#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/fatal_error.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/conversions.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"
#include "platform/os/installation.h"
#include "platform/ui/prompts.h"

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::sqlQuote;

namespace {

// The condition travels as SQL text, so the code must be quoted; an apostrophe in it would
// otherwise end the literal early.
QString byCode(const QString &code)
{
    return QStringLiteral("USER_CODE = ") + sqlQuote(code);
}

qint32 whole(const Variant &v)
{
    return qint32(NullToDefault(v).toInt());
}

}  // namespace

bool VartoUserInfoGet(const QString &code)
{
    WorkingState &s = State();
    Database db = OpenDB(s.CommonDBPath, false, false);
    // The LEFT JOIN keeps an operator whose role has no PersonsRoles row; an inner join would find
    // 0 records and end the program.
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM USERS LEFT JOIN PersonsRoles ON USERS.USER_ROLE = "
                                                   "PersonsRoles.ID WHERE USERS.USER_CODE = ?"),
                                    RecordsetType::Snapshot, {Variant(code)});
    const int count = rs.recordCount();
    // No match and a duplicate code are both fatal. The test stands before the first assignment,
    // so the state is never filled from a doubtful row.
    if (count != 1)
        FatalError(QStringLiteral("VartoUserInfoGet - Records: ") + QString::number(count));
    s.CurrentUserName = NullToDefault(rs.value(QStringLiteral("USER_NAME"))).toString();
    s.CurrentUserID = whole(rs.value(QStringLiteral("USER_ID")));
    s.CurrentUserRole = whole(rs.value(QStringLiteral("USER_ROLE")));
    s.CurrentUserOperationsExcluded = NullToDefault(rs.value(QStringLiteral("OperationsExcluded"))).toString();
    return true;
}

QString UserNameGet(const QString &code)
{
    const Variant name =
        GetField(State().CommonDBPath, QStringLiteral("USERS"), byCode(code), QStringLiteral("USER_NAME"), false);
    return NullToDefault(name).toString();
}

bool UserIsAdmin(const QString &code)
{
    const Variant admin =
        GetField(State().CommonDBPath, QStringLiteral("USERS"), byCode(code), QStringLiteral("USER_ISADMIN"), false);
    // A failed lookup, such as an unknown code, means no admin rights.
    if (IsErrorValue(admin))
        return false;
    // A stored value that cannot be read as true or false also counts as not admin.
    return platform::parseBool(NullToDefault(admin)).value_or(false);
}

bool UserHasSchool(qint32 userId, qint32 schoolId)
{
    // This table lies in the branch database, unlike USERS, so the answer holds for the current
    // branch.
    return DbRecordCount(QStringLiteral("SELECT * FROM UsersToSchools WHERE USER_ID=") + QString::number(userId) +
                             QStringLiteral(" AND SCHOOL_ID=") + QString::number(schoolId),
                         State().BranchDBPath) > 0;
}

bool OperationAllowed(long operation, bool showMessage)
{
    const WorkingState &s = State();
    const QString number = QString::number(operation);
    // With the excluded list "12,15", operation 15 is refused.
    const bool allowed = !ListContainsItem(number, s.CurrentUserOperationsExcluded, QStringLiteral(","), true);
    if (!allowed && showMessage) {
        // IFNULL is needed because joining a NULL with || would make the whole text NULL.
        const Variant what = GetField(s.CommonDBPath, QStringLiteral("AppOperations"), QStringLiteral("ID=") + number,
                                      QStringLiteral("IFNULL(TeamDefinition, '') || ', ' || IFNULL(Name, '')"), true);
        // Shown before the counting below begins, so no row stays locked while the operator reads
        // it.
        platform::ui::messageBox(GetMessage(236, {Variant(number), what}), platform::ui::Buttons::Ok);
    }

    Database db = OpenDB(s.CommonDBPath, false, false);
    // Every call gets this far, refused or not and with or without the message, so a call made
    // merely to test a right is counted too.
    const BoundSql uses = GetSQL(173, {qint64(operation), s.CurrentUserID});
    Recordset rs = db.openRecordset(uses.sql, RecordsetType::Dynaset, uses.params);
    if (rs.eof()) {
        const Variant name = GetField(s.CommonDBPath, QStringLiteral("AppOperations"), QStringLiteral("ID=") + number,
                                      QStringLiteral("Name"), false);
        // The first use creates the row with both ids; later calls take the LockEdit branch, so
        // that simultaneous uses do not overwrite each other's count.
        rs.addNew();
        rs.setValue(QStringLiteral("AppOperationsID"), Variant(qint64(operation)));
        rs.setValue(QStringLiteral("USER_ID"), Variant(s.CurrentUserID));
        rs.setValue(QStringLiteral("AppOperationsName"), name);
    } else if (!LockEdit(rs, true)) {
        return allowed;  // the operator gave up waiting: the call goes uncounted
    }
    // Totals of 7 entries and 2 rejected become 8 and 2 for an allowed call, 8 and 3 for a refused
    // one.
    rs.setValue(QStringLiteral("TotalEntries"), Variant(whole(rs.value(QStringLiteral("TotalEntries"))) + 1));
    if (!allowed)
        rs.setValue(QStringLiteral("RejectedEntries"), Variant(whole(rs.value(QStringLiteral("RejectedEntries"))) + 1));
    rs.update();
    return allowed;
}

}  // namespace varto
