/*
 * Decides who may administer the roles, keeps the role data consistent and logs what is done.
 * RolesPathsFind fills the shared state with the database paths, which the other database
 * functions read, so it has to run first. UserIsValid then puts the operator into that state, from
 * where UserActionLog copies the name and ID into its rows. Excluded operations travel as a
 * comma-separated list of IDs: OperationsListRead turns it into ticks, ExcludedListBuild turns
 * ticks back into a list, and a single blank stands for an empty one.
 */
#include "tools/roles/roles.h"

#include "lib/access_code.h"
#include "lib/db_access.h"
#include "lib/fatal_error.h"
#include "lib/install_finder.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/ui/active_form.h"
#include "platform/ui/prompts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace roles {

using platform::db::Database;
using platform::db::FieldType;
using platform::db::Recordset;
using platform::db::RecordsetType;
using varto::GetField;
using varto::IsErrorValue;
using varto::NullToDefault;
using varto::OpenDB;

namespace {

// The longest query text, in characters, that a log row keeps.
constexpr int kQueryStored = 255;
constexpr int kGroupWidth = 20;
const QString kComma = QStringLiteral(",");
const QString kSemicolon = QStringLiteral(";");
// The operations whose exclusion keeps an operator out of this program: the various-settings
// window and, in it, the administration of every operator.
const QStringList kAdminOperations{QStringLiteral("24"), QStringLiteral("135")};

QString idText(qint64 id)
{
    return QString::number(id);
}

QString valueText(const Variant &v, FieldType type)
{
    // Null is tested first, since the later branches would turn it into an ordinary value such as
    // "No".
    if (v.isNull())
        return QStringLiteral("NULL");
    if (type == FieldType::Boolean || v.type() == Variant::Type::Bool)
        return v.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    if (type == FieldType::Date || v.isDate())
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    // A placeholder keeps long texts out of the log row.
    if (type == FieldType::Memo)
        return QStringLiteral("{Memo}");
    return v.toString();
}

// The roles as they would stand after the change, each with whether it admits this program.
bool admittingRoleAfter(const RoleChange &change)
{
    // The changed role is judged by the values passed in, because its stored row still holds the
    // old ones. When it does not admit by itself, the other active, visible roles are searched,
    // leaving its row out by ID.
    if (!change.deleted && change.active && !change.hidden && RoleAdmitsProgram(change.operationsExcluded))
        return true;
    Database db = OpenDB(State().CommonDBPath, false, true);
    Recordset rs = db.openRecordset(
        QStringLiteral("SELECT OperationsExcluded FROM PersonsRoles WHERE Active AND (NOT HIDDEN) AND ID <> ?"),
        RecordsetType::Snapshot, {Variant(qint64(change.id))});
    for (; !rs.eof(); rs.moveNext()) {
        if (RoleAdmitsProgram(NullToDefault(rs.value(QStringLiteral("OperationsExcluded"))).toString()))
            return true;
    }
    return false;
}

}  // namespace

RolesState &State()
{
    // Made at the first call and shared by the whole program; its paths are of use only after
    // RolesPathsFind.
    static RolesState s;
    return s;
}

void RolesPathsFind()
{
    QString record;
    const QString programFolder = varto::InstallFolderFind(record);
    RolesState &s = State();
    s.DataFolderPath = varto::DatabaseFolderFind(programFolder, true);
    s.CommonDBPath = s.DataFolderPath + QStringLiteral("/COMMON.MDB");
    s.UserActionsDBPath = s.DataFolderPath + QStringLiteral("/UserActions.MDB");
}

bool RoleAdmitsProgram(const QString &operationsExcluded)
{
    // One excluded operation of the two is enough to refuse: "24,30" does not admit, while a list
    // with neither of them does.
    for (const QString &op : kAdminOperations) {
        if (varto::ListContainsItem(op, operationsExcluded, kComma, true))
            return false;
    }
    return true;
}

bool UserIsValid(const QString &typedName, const QString &typedCode)
{
    RolesState &s = State();
    // The operator: the first row of that code whose name, trimmed and in capitals, is the typed
    // one. Codes are stored as keyed hashes; the built-in administrator's code and the mark of the
    // operator without a code never let anybody in here.
    const QString hash = varto::AccessCodeHash(typedCode);
    const QString wantedName = varto::TextUpper(varto::TextTrim(typedName));
    Variant userId;
    Variant role;
    // The built-in administrator's code is turned away before any row is read; the query leaves
    // out the rows that carry the no-code mark.
    if (hash != varto::BuiltInAdminCodeHash()) {
        Database db = OpenDB(s.CommonDBPath, false, true);
        Recordset rs = db.openRecordset(
            QStringLiteral("SELECT USER_ID, USER_NAME, USER_ROLE FROM USERS WHERE USER_CODE = ? AND USER_CODE <> ?"),
            RecordsetType::Snapshot, {Variant(hash), Variant(varto::BuiltInUserCode())});
        for (; !rs.eof(); rs.moveNext()) {
            const QString stored = NullToDefault(rs.value(QStringLiteral("USER_NAME"))).toString();
            // Names are compared here and not in the SQL, so that the typed and the stored one
            // pass through the same trimming and capitals.
            if (varto::TextUpper(varto::TextTrim(stored)) == wantedName) {
                userId = rs.value(QStringLiteral("USER_ID"));
                role = rs.value(QStringLiteral("USER_ROLE"));
                break;
            }
        }
    }
    bool wholeNumber = false;
    // A null or empty role leaves wholeNumber false, so an operator without a role gets the same
    // message as one with a wrong name or code.
    const qint64 roleId = role.isNull() || role.isEmpty() ? 0 : role.toInt(&wholeNumber);
    if (userId.isEmpty() || !wholeNumber) {
        platform::ui::messageBox(text::WrongData);
        return false;
    }

    Variant list = GetField(s.CommonDBPath, QStringLiteral("PersonsRoles"), QStringLiteral("ID=") + idText(roleId),
                            QStringLiteral("OperationsExcluded"), true);
    const bool roleMissing = IsErrorValue(list);
    // The operator goes into the state before the log call, which reads the ID and name from
    // there.
    s.CurrentUserID = qint32(userId.toInt());
    s.CurrentUserName = typedName;
    UserActionLog(text::LoginTitle,
                  QStringLiteral("SELECT USER_ID, USER_NAME FROM USERS WHERE USER_ID=") + idText(s.CurrentUserID),
                  false, s.CommonDBPath);
    // The login is logged by now even when the role is missing or does not admit, and the refusal
    // gives no message here.
    if (roleMissing)
        return false;
    return RoleAdmitsProgram(NullToDefault(list).toString());
}

// Makes one line per row with the values separated by semicolons: the values 12, "Ann;B" and Null
// become "12;Ann|B;NULL". No row at all gives "No record".
QString ActionDataText(const QString &dbPath, const QString &sql)
{
    Database db = OpenDB(dbPath, false, true);
    Recordset rs = db.openRecordset(sql, RecordsetType::Snapshot);
    if (rs.eof())
        return QStringLiteral("No record");
    const QList<platform::db::FieldInfo> fields = rs.fields();
    QStringList lines;
    for (; !rs.eof(); rs.moveNext()) {
        QString line;
        for (int i = 0; i < fields.size(); ++i) {
            QString value = valueText(rs.field(i).value(), fields.at(i).type);
            // A semicolon inside a value would read as a field border, so it is replaced.
            value.replace(kSemicolon, QStringLiteral("|"));
            line += value + kSemicolon;
        }
        if (line.size() > 2)
            line.chop(1);
        lines.append(line);
    }
    return lines.join(QStringLiteral("\r\n"));
}

// Reads the data the query selects first, then adds one row to Actions holding the operator, the
// computer, the query and that data. When the log file is missing the program ends, so callers
// that log before they write change nothing without a trace.
qint32 UserActionLog(const QString &title, const QString &query, bool queryIsTable, const QString &dbPath)
{
    const RolesState &s = State();
    const QString path = dbPath.isEmpty() ? s.CommonDBPath : dbPath;
    // The main program makes the log; without it nothing this program does could be traced.
    if (!QFileInfo::exists(s.UserActionsDBPath)) {
        platform::ui::messageBox(text::NoUserActions.arg(s.UserActionsDBPath), platform::ui::Buttons::Ok,
                                 platform::ui::Icon::Critical);
        varto::ProgramEndNow(QStringLiteral("UserActions.MDB missing"), 1);
    }
    QString sql = query;
    QString data = QString::fromLatin1("No Data");
    // "No Query" marks an action without data: nothing is read and "No Data" is stored.
    if (query != QLatin1String("No Query")) {
        if (queryIsTable)
            sql = QStringLiteral("SELECT * FROM ") + query;
        data = ActionDataText(path, sql);
    }
    Database db = OpenDB(s.UserActionsDBPath, false, false);
    // The condition is never true, so the recordset offers the table's fields for a new row
    // without loading the log.
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM Actions WHERE 0"), RecordsetType::Dynaset);
    rs.addNew();
    // Read between addNew and update, so this counts on the new row having its number before it is
    // written.
    const qint32 id = qint32(rs.value(QStringLiteral("ID")).toInt());
    // In this program's rows the field holds the program title.
    rs.setValue(QStringLiteral("ProgramInstanceGUID"), QString::fromLatin1(kProgramTitle));
    rs.setValue(QStringLiteral("Stamp"), platform::os::now());
    rs.setValue(QStringLiteral("ProgramUserID"), qint64(s.CurrentUserID));
    rs.setValue(QStringLiteral("ProgramUserName"), s.CurrentUserName);
    rs.setValue(QStringLiteral("ComputerName"), varto::ComputerName());
    rs.setValue(QStringLiteral("ComputerUserName"), varto::ComputerUserName());
    rs.setValue(QStringLiteral("aPPhInstance"), qint64(QCoreApplication::applicationPid()));
    rs.setValue(QStringLiteral("ScreenActiveFormCaption"), platform::ui::activeFormCaption().value_or(QString()));
    rs.setValue(QStringLiteral("CurBranch"), qint64(0));
    rs.setValue(QStringLiteral("CurSchool"), qint64(0));
    rs.setValue(QStringLiteral("ActionTitle"), title);
    // Only the stored text is cut; the data above was read with the full query.
    rs.setValue(QStringLiteral("ActionQuery"), sql.left(kQueryStored));
    rs.setValue(QStringLiteral("ActionData"), data);
    rs.update();
    return id;
}

// Each item is trimmed and rewritten as a plain number, so "024, 7" becomes "24,7"; order and
// duplicates stay. One bad item refuses the whole list, and "24,,7" is refused with an empty
// badItem.
std::optional<QString> OperationsExcludedNormalise(const QString &typed, QString *badItem)
{
    if (typed.trimmed().isEmpty())
        return QStringLiteral(" ");
    QStringList ids;
    for (const QString &item : typed.split(kComma)) {
        const QString t = item.trimmed();
        bool ok = varto::TextIsDigits(t, false);
        // The conversion writes to ok again, so digits too many for 64 bits are refused as well.
        const qint64 id = ok ? t.toLongLong(&ok) : 0;
        if (!ok) {
            if (badItem)
                *badItem = t;
            return std::nullopt;
        }
        ids.append(idText(id));
    }
    return ids.join(kComma);
}

bool AdmittingRoleRemains(const RoleChange &change)
{
    return admittingRoleAfter(change);
}

int RoleHolders(qint32 roleId)
{
    Database db = OpenDB(State().CommonDBPath, false, true);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USER_ROLE = ?"),
                                    RecordsetType::Snapshot, {Variant(qint64(roleId))});
    return int(rs.field(0).value().toInt());
}

QString RoleDeleteRefusal(qint32 roleId, const QString &roleName)
{
    // Holders are checked first, so a role in use gives that reason even when it is also the last
    // admitting one.
    if (const int holders = RoleHolders(roleId))
        return text::RoleInUse.arg(roleName).arg(holders);
    // With deleted set, the role's own values no longer count and only the remaining roles are
    // judged.
    RoleChange gone;
    gone.id = roleId;
    gone.deleted = true;
    if (!AdmittingRoleRemains(gone))
        return text::LastAdminRole;
    return QString();
}

bool FirstRoleEnsure()
{
    Database db = OpenDB(State().CommonDBPath, false, false);
    {
        // The inner block closes this recordset before the INSERT runs on the same connection.
        Recordset any = db.openRecordset(QString::fromLatin1(kRolesSource), RecordsetType::Snapshot);
        if (!any.eof())
            return false;
    }
    // The blank list excludes nothing, so the first role admits its holders to this program.
    db.execute(QStringLiteral("INSERT INTO PersonsRoles (Active, NAME, Description, OperationsExcluded) "
                              "VALUES (1, ?, ?, ' ')"),
               {Variant(text::NewRoleName), Variant(text::NewRoleDescription)});
    return true;
}

QString OperationItemText(const Variant &group, const Variant &name, const Variant &description)
{
    // The group is filled up with dots to a common width so that the names line up: "Sales" gets
    // 15 dots before " - ".
    QString t = varto::TextPadRight(NullToDefault(group).toString(), kGroupWidth, QStringLiteral("."));
    t += QStringLiteral(" - ") + NullToDefault(name).toString();
    t += QStringLiteral(", ") + NullToDefault(description).toString();
    return t;
}

QList<OperationItem> OperationsListRead(const QString &operationsExcluded)
{
    QList<OperationItem> items;
    Database db = OpenDB(State().CommonDBPath, false, true);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * from AppOperations ORDER BY TeamDefinition"),
                                    RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        OperationItem item;
        item.id = qint32(rs.value(QStringLiteral("ID")).toInt());
        item.text = OperationItemText(rs.value(QStringLiteral("TeamDefinition")), rs.value(QStringLiteral("Name")),
                                      rs.value(QStringLiteral("Description")));
        // A tick means allowed, the reverse of the stored list: with "24,135" those two come
        // unticked and the rest ticked.
        item.ticked = !varto::ListContainsItem(idText(item.id), operationsExcluded, kComma, false);
        items.append(item);
    }
    return items;
}

// Only the given items count: with 7 ticked and 24 and 135 unticked the result is "24,135". An ID
// of the old list that has no item is therefore dropped.
QString ExcludedListBuild(const QList<OperationItem> &items)
{
    QStringList ids;
    for (const OperationItem &item : items) {
        if (!item.ticked)
            ids.append(idText(item.id));
    }
    return ids.isEmpty() ? QStringLiteral(" ") : ids.join(kComma);
}

QString OperationPath(qint32 id)
{
    // COALESCE is needed because joining a NULL with || makes the whole path NULL.
    return GetField(State().CommonDBPath, QStringLiteral("AppOperations"), QStringLiteral("ID=") + idText(id),
                    QStringLiteral("COALESCE(ContainerDefinition, '') || ' -> ' || COALESCE(TeamDefinition, '') || "
                                   "' -> ' || COALESCE(Name, '')"),
                    true)
        .toString();
}

QString OperationDescription(qint32 id)
{
    return NullToDefault(GetField(State().CommonDBPath, QStringLiteral("AppOperations"),
                                  QStringLiteral("ID=") + idText(id), QStringLiteral("Description"), false))
        .toString();
}

void RoleOperationsSave(qint32 roleId, const QString &list, const std::function<void(const QString &)> &store)
{
    // Logged before the store, so the row keeps the role as it was before the change. The text is
    // passed as a table, and the log puts "SELECT * FROM " in front of it.
    UserActionLog(text::SaveTitle, QStringLiteral("PersonsRoles WHERE ID=") + idText(roleId), true,
                  State().CommonDBPath);
    store(list);
}

}  // namespace roles
