/*
 * Finds a group by part of its search name, tests a membership and adds one. The test and the
 * insert share memberIn, so the button state and the write follow the same rule. The write goes
 * through one transaction, and the user action is logged after it has been committed.
 */
#include "students/group_add.h"

#include "core/user_actions.h"
#include "lib/db_access.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

int GroupSearchRow(const QStringList &indexNames, const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return -1;
    // Just the typed text is folded; the search names have to come in already folded.
    const QString folded = TextGreekUpper(typed);
    for (int r = 0; r < indexNames.size(); ++r)
        if (indexNames[r].contains(folded))
            return r;
    return -1;
}

namespace {

bool memberIn(Database &db, const Variant &agm, qint64 groupId)
{
    const BoundSql q = GetSQL(163, {agm, Variant(groupId)});
    Recordset rs = db.openRecordset(q.sql, RecordsetType::ForwardOnly, q.params);
    return !rs.eof();
}

}  // namespace

bool StudentIsGroupMember(const QString &dbPath, const Variant &agm, qint64 groupId)
{
    Database db = OpenDB(dbPath, false, true);
    return memberIn(db, agm, groupId);
}

bool StudentGroupAdd(const QString &dbPath, qint64 groupId, const Variant &agm, const QString &groupName)
{
    {
        Database db = OpenDB(dbPath, false, false);
        platform::db::Transaction t(db);
        // Tested again inside the transaction, because the caller's own test may be out of date by
        // now.
        if (memberIn(db, agm, groupId))
            return false;
        try {
            db.execute(QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (?, ?)"), {Variant(groupId), agm});
        } catch (const platform::Error &e) {
            // Another program added the same membership a moment before: the index keeps one row.
            if (e.number() != platform::db::err::DuplicateKey)
                throw;
            return false;
        }
        t.commit();
    }
    // The block above has closed its database and transaction by this point, and the paths that
    // add nothing have already returned, so they leave no log entry.
    UserActionLog(QStringLiteral("Student added to Group ") + groupName, QStringLiteral("No Query"), false);
    return true;
}

}  // namespace varto
