/*
 * Adds rows to the Actions table and prepares that table at start-up. The data text is settled
 * first, by running the query on the database concerned when the caller gave no text; only then is
 * the log database opened, so a query that raises an error leaves no row. UserActionLog does not
 * create the table itself, so UserActionsDBEnsure has to run before it.
 */
#include "core/user_actions.h"

#include "core/data_folders.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/recordset_export.h"
#include "lib/windows_processes.h"

#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/ui/active_form.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace varto {

namespace {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

// Matches the width of ActionQuery, TEXT(255), in the statement below; the two must change
// together.
constexpr int kQueryStored = 255;
const QString kActionsTable = QStringLiteral("Actions");
// The statements as older programs ran them; the model of UserActions.MDB holds the same two.
const QString kActionsSql = QStringLiteral(
    "CREATE TABLE Actions (ID INTEGER CONSTRAINT ID PRIMARY KEY AUTOINCREMENT, ProgramInstanceGUID TEXT(36), "
    "Stamp DATETIME, ProgramUserID INTEGER, ProgramUserName TEXT(255), ComputerName TEXT(255), ComputerUserName "
    "TEXT(255), aPPhInstance INTEGER, ScreenActiveFormCaption TEXT(255), CurBranch INTEGER, CurSchool INTEGER, "
    "ActionTitle TEXT(255), ActionQuery TEXT(255), ActionData LONGTEXT)");
const QString kActionsIndexSql = QStringLiteral("CREATE INDEX UserID ON Actions (ProgramUserID)");

}  // namespace

qint32 UserActionLog(const QString &title, QString &query, bool queryIsTable, QString &dbPath, const QString &data)
{
    const WorkingState &s = State();
    // The path is filled in even when no query is run, so the caller's variable is never left
    // empty.
    if (dbPath.isEmpty())
        dbPath = s.BranchDBPath;
    QString text = data;
    if (text.isEmpty()) {
        text = QString::fromUtf8(kNoData);
        // The comparison is exact: any other text, an empty one included, is run as a query.
        if (query != QLatin1String(kNoQuery)) {
            // "M_MASTER WHERE ID=5" becomes "SELECT * FROM M_MASTER WHERE ID=5" in the caller's
            // variable. Whoever passes that variable again must then pass queryIsTable as false,
            // or the prefix is added twice.
            if (queryIsTable)
                query = QStringLiteral("SELECT * FROM ") + query;
            text = SqlToText(dbPath, query, true, QStringLiteral(";"), false, 0, QStringLiteral("NULL"));
        }
    }

    Database db = OpenDB(s.UserActionsDBPath, false, false);
    // The log only grows: it is opened without its rows, as only the new one is written.
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM Actions WHERE 0"), RecordsetType::Dynaset);
    rs.addNew();
    // The new ID is taken while the row is still being filled, because it is needed after update()
    // as the return value.
    const qint32 id = qint32(rs.value(QStringLiteral("ID")).toInt());
    rs.setValue(QStringLiteral("ProgramInstanceGUID"), s.InstanceGUID);
    rs.setValue(QStringLiteral("Stamp"), platform::os::now());
    rs.setValue(QStringLiteral("ProgramUserID"), s.CurrentUserID);
    rs.setValue(QStringLiteral("ProgramUserName"), s.CurrentUserName);
    rs.setValue(QStringLiteral("ComputerName"), ComputerName());
    rs.setValue(QStringLiteral("ComputerUserName"), ComputerUserName());
    rs.setValue(QStringLiteral("aPPhInstance"), qint64(QCoreApplication::applicationPid()));
    // "Err 91" is what readers of the log know for an action made while no form was active.
    rs.setValue(QStringLiteral("ScreenActiveFormCaption"),
                platform::ui::activeFormCaption().value_or(QStringLiteral("Err 91")));
    rs.setValue(QStringLiteral("CurBranch"), s.CurrentBranchID);
    rs.setValue(QStringLiteral("CurSchool"), s.CurrentSchoolID);
    rs.setValue(QStringLiteral("ActionTitle"), title);
    // Only the stored text is cut: a query of 300 characters has run in full above, and its first
    // 255 are kept.
    rs.setValue(QStringLiteral("ActionQuery"), query.left(kQueryStored));
    rs.setValue(QStringLiteral("ActionData"), text);
    rs.update();
    return id;
}

qint32 UserActionLog(const QString &title, const QString &query, bool queryIsTable, const QString &dbPath,
                     const QString &data)
{
    // The copies take what the other overload writes back. Being non-const, they also make the
    // call below choose that overload and not this one again.
    QString q = query;
    QString p = dbPath;
    return UserActionLog(title, q, queryIsTable, p, data);
}

void UserActionsDBEnsure()
{
    const QString path = State().UserActionsDBPath;
    Database db;
    if (QFileInfo::exists(path)) {
        db = OpenDB(path, false, false);
    } else {
        try {
            db = Database::create(path, true);
        } catch (const platform::Error &e) {
            // another instance made it meanwhile
            if (e.number() != platform::db::err::DatabaseExists)
                throw;
            db = OpenDB(path, false, false);
        }
    }
    // Reached on every path, so a database that exists without the table, such as one another
    // instance has just created, gets it too.
    TableCreateWhenMissing(db, kActionsTable, {kActionsSql, kActionsIndexSql});
}

}  // namespace varto
