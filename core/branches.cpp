/*
 * Switches the working state to another branch and answers questions about BRANCHES rows. Ids from
 * callers pass through branchNumber before they enter a condition, so that text holds only a whole
 * number. BranchSet changes the shared State(), on which later openings of the branch database
 * depend; the other functions only read.
 */
#include "core/branches.h"

#include "core/enrolment_links.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/text_utils.h"

#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/prompts.h"

#include <limits>
#include <optional>

namespace varto {

namespace {

// The id as the whole number that the SQL condition is built from; a value that is no number
// never reaches the statement.
qint32 branchNumber(const Variant &branchId)
{
    bool ok = false;
    const qint64 id = branchId.toInt(&ok);
    if (!ok)
        throw platform::Error::typeMismatch(QStringLiteral("BranchSet"));
    // Tested on 64 bits before narrowing, so 2147483648 raises the overflow error instead of
    // becoming a negative id.
    if (id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max())
        throw platform::Error::overflow(QStringLiteral("BranchSet"));
    return qint32(id);
}

QString branchRow(qint32 id)
{
    return QStringLiteral("BRANCH_ID=") + QString::number(id);
}

}  // namespace

void BranchSet(const Variant &branchId)
{
    const qint32 id = branchNumber(branchId);
    WorkingState &s = State();
    // Set before the lookup, so the id changes even when the branch has no row.
    s.CurrentBranchID = id;
    const Variant name =
        GetField(s.CommonDBPath, QStringLiteral("BRANCHES"), branchRow(id), QStringLiteral("MDBNAME"), true);
    QString fileName = name.toString();
    // A missing row has already shown its message in GetField; the box here is for a name that was
    // found but is not plain.
    if (!IsErrorValue(name) && !platform::os::isPlainFileName(fileName)) {
        // A name that leads elsewhere counts as no branch at all.
        platform::ui::messageBox(QStringLiteral("GETFIELD ERROR. Find=") + branchRow(id), platform::ui::Buttons::Ok);
        fileName = QString::fromLatin1(kErrorValue);
    }
    s.setBranchDBFileName(fileName);
    UserField(QStringLiteral("LAST_BRANCH_ID"), Variant(qint64(id)));
    // Must follow setBranchDBFileName, since it opens the database at the new BranchDBPath.
    EnrolmentLinksDecode();
}

Variant BranchField(const Variant &branchId, const QString &field)
{
    return GetField(State().CommonDBPath, QStringLiteral("BRANCHES"), branchRow(branchNumber(branchId)), field, false);
}

QString BranchesAllowedList(const QString &userName)
{
    platform::db::Database db = OpenDB(State().CommonDBPath, false, true);
    platform::db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT * FROM BRANCHES WHERE ACTIVE"), platform::db::RecordsetType::Snapshot);
    std::optional<bool> admin;  // asked once, and only when a branch needs it
    QString list;
    QString separator = QStringLiteral(",");
    for (; !rs.eof(); rs.moveNext()) {
        if (!rs.value(QStringLiteral("ACTIVE")).toBool())
            continue;
        const QString allowed = rs.value(QStringLiteral("USERSALLOW")).toString();
        bool allow = allowed.isEmpty() || ListContainsItem(userName, allowed, QStringLiteral(","), true);
        if (!allow) {
            // The answer concerns the current operator, not userName, so it is the same for every
            // row.
            if (!admin)
                admin = UserIsAdmin(State().CurrentUserCode);
            allow = *admin;
        }
        if (allow)
            list = TextJoinWithSeparator(list, rs.value(QStringLiteral("BRANCH_ID")).toString(), separator);
    }
    rs.close();
    db.close();
    return list;
}

QString BranchCodeGet(const QString &fileName)
{
    // Only a capital P is skipped.
    return fileName.startsWith(QLatin1Char('P')) ? fileName.mid(1, 3) : fileName.left(3);
}

}  // namespace varto
