/*
 * Checks and writes the operators' rows in USERS of the common database, and lists the roles they
 * can have. The refusal functions return a message number or 0 and write nothing; the writing
 * functions do not call them, so the caller has to ask first. The logged-in operator is recognised
 * by the code hash in the working state, which therefore has to change together with his row. Most
 * writes name their row through the condition text that byId builds.
 */
#include "settings/various_operators.h"

#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/access_code.h"
#include "lib/db_access.h"
#include "lib/recordset_export.h"
#include "lib/text_utils.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

QString common()
{
    return State().CommonDBPath;
}

QString byId(qint32 userId)
{
    // Condition text for the calls that take no bound values here; a qint32 can add nothing but
    // digits and a minus sign. 7 gives "USER_ID=7".
    return QStringLiteral("USER_ID=") + QString::number(userId);
}

qint64 count(const QString &sql, const QList<Variant> &params)
{
    // Opens a connection of its own, so callers need none open.
    Database db = OpenDB(common(), false, false);
    Recordset rs = db.openRecordset(sql, RecordsetType::ForwardOnly, params);
    return rs.eof() ? 0 : rs.field(0).value().toInt();
}

}  // namespace

BoundSql OperatorsListSql(bool ownRowOnly)
{
    if (ownRowOnly)
        return GetSQL(155, {SqlFragment("0"), Variant(State().CurrentUserCode)});
    return GetSQL(155, {SqlFragment("1"), Variant(QString())});
}

long AccessCodeRefusal(const QString &typed, qint32 ownUserId)
{
    if (typed.trimmed().isEmpty())
        return 243;
    // The length counts as typed, blanks included: nine letters and two blanks make 11 and are
    // refused.
    if (typed.size() > kAccessCodeMaxLength)
        return 244;
    // Two operators with one code would make the login's lookup by code ambiguous; the hash
    // already ignores letter case, as the login does.
    const QString hash = AccessCodeHash(typed);
    if (hash == BuiltInAdminCodeHash())
        return kMsgCodeTaken;
    // Leaving out ownUserId lets an operator enter his present code again. An id that no row has
    // leaves nobody out, so the code is then compared with every operator's.
    if (count(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USER_CODE = ? AND USER_ID <> ?"),
              {Variant(hash), Variant(ownUserId)}) > 0)
        return kMsgCodeTaken;
    return 0;
}

long OperatorNameRefusal(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return 243;
    if (typed.size() > kOperatorNameMaxLength)
        return 245;
    return 0;
}

QString OperatorNewName()
{
    // Numbers start at 0: with no such name yet the result is "!!!NewUser0", with two of them
    // "!!!NewUser2".
    const qint64 n = count(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USER_NAME LIKE ? ESCAPE '\\'"),
                           {Variant(QString::fromUtf8(kNewOperatorPrefix) + QStringLiteral("%"))});
    return QString::fromUtf8(kNewOperatorPrefix) + QString::number(n);
}

qint32 OperatorAdd(const QString &code)
{
    // Taken before the row is added, so the new operator is not in the count.
    const QString name = OperatorNewName();
    qint32 id = 0;
    QStringList columns;
    {
        // The block ends the recordset and its connection before SqlToText reads the stored row
        // back.
        Database db = OpenDB(common(), false, false);
        // The condition is never true: no operator is read, but the recordset still has the
        // table's columns for addNew and for the column list below.
        Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM USERS WHERE 0"), RecordsetType::Dynaset);
        rs.addNew();
        // The number is read from the pending row, before update; the log entry and the return
        // value depend on it.
        id = qint32(rs.value(QStringLiteral("USER_ID")).toInt());
        rs.setValue(QStringLiteral("USER_CODE"), AccessCodeHash(code));
        rs.setValue(QStringLiteral("USER_NAME"), name);
        rs.setValue(QStringLiteral("USER_ROLE"), kNewOperatorRole);
        rs.update();
        // Naming the columns one by one is what keeps the code's hash out of the logged text. A
        // column added to USERS later is logged without a change here.
        for (const auto &f : rs.fields())
            if (f.name.compare(QLatin1String("USER_CODE"), Qt::CaseInsensitive) != 0)
                columns.append(f.name);
    }
    // The action keeps the new row as it was written, without its code.
    const QString data = SqlToText(common(), QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
                                                 QStringLiteral(" FROM USERS WHERE ") + byId(id),
                                   true, QStringLiteral(";"), false, 0, QStringLiteral("NULL"));
    UserActionLog(QStringLiteral("User New, cmdNewUser_Click. USER_ID: ") + QString::number(id),
                  QStringLiteral("USERS WHERE ") + byId(id), true, common(), data);
    return id;
}

long OperatorDeleteRefusal(qint32 userId, QString &name)
{
    Database db = OpenDB(common(), false, false);
    Recordset rs = db.openRecordset(
        QStringLiteral("SELECT USER_CODE, USER_NAME, USER_ISADMIN, HIDE_RECORD FROM USERS WHERE USER_ID = ?"),
        RecordsetType::ForwardOnly, {Variant(userId)});
    // With no such row there is nothing to protect; name stays as the caller passed it.
    if (rs.eof())
        return 0;
    name = NullToDefault(rs.value(QStringLiteral("USER_NAME"))).toString();
    // Without his row the working state would point at nobody.
    if (NullToDefault(rs.value(QStringLiteral("USER_CODE"))).toString() == State().CurrentUserCode)
        return kMsgDeleteSelf;
    // The guarantee would make whoever opens the window next an administrator.
    const bool listedAdmin = rs.value(QStringLiteral("USER_ISADMIN")).toBool() && !rs.value(QStringLiteral("HIDE_RECORD")).toBool();
    rs.close();
    // The row itself is part of the count, so 1 means that no other listed administrator exists,
    // while 2 lets the delete go on. Hidden administrators do not count, and other operators skip
    // the query.
    if (listedAdmin &&
        count(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USER_ISADMIN <> 0 AND NOT HIDE_RECORD"), {}) <= 1)
        return kMsgDeleteLastAdmin;
    return 0;
}

void OperatorDelete(qint32 userId)
{
    // Nothing is checked here: OperatorDeleteRefusal must have returned 0 for this operator
    // before.
    DbExecute(QStringLiteral("DELETE FROM USERS WHERE ") + byId(userId), common());
    UserActionLog(QStringLiteral("User ") + QString::number(userId) + QStringLiteral(" deleted. cmdUserDelete_Click"),
                  QString::fromUtf8(kNoQuery), false, common());
}

bool OperatorCodeChange(qint32 userId, const QString &code)
{
    const QString hash = AccessCodeHash(code);
    if (IsErrorValue(PutField(common(), QStringLiteral("USERS"), byId(userId), QStringLiteral("USER_CODE"), hash, true)))
        return false;
    // Set after the store has succeeded, since OperatorsListSql and OperatorDeleteRefusal find the
    // operator's own row by this value. It also means that userId must be the logged-in
    // operator's.
    State().CurrentUserCode = hash;
    return true;
}

bool OperatorNameStore(qint32 userId, const QString &name)
{
    return !IsErrorValue(
        PutField(common(), QStringLiteral("USERS"), byId(userId), QStringLiteral("USER_NAME"), name.trimmed(), true));
}

QString OperatorNameCellStore(qint32 userId, const QString &typed)
{
    // Cut but not trimmed, unlike the dialog's path. The result can differ from what was typed, so
    // the cell should show the returned name.
    QString name = typed.left(kOperatorNameMaxLength);
    if (name.isEmpty())
        name = QString::fromUtf8(kAnonymousName);
    PutField(common(), QStringLiteral("USERS"), byId(userId), QStringLiteral("USER_NAME"), name, true);
    UserActionLog(QStringLiteral("User name changed to ") + name, QString::fromUtf8(kNoQuery), false, common());
    return name;
}

bool OperatorRoleSet(qint32 userId, const QString &roleItem)
{
    bool ok = false;
    // Reads back the items of RolesListItems: "4 Name" gives 4. Without the trim a leading blank
    // would make the first word empty; text that is no number writes nothing.
    const qint32 role = roleItem.trimmed().section(QLatin1Char(' '), 0, 0).toInt(&ok);
    if (!ok)
        return false;
    return !IsErrorValue(PutField(common(), QStringLiteral("USERS"), byId(userId), QStringLiteral("USER_ROLE"), role, false));
}

QStringList RolesListItems()
{
    QStringList items;
    Database db = OpenDB(common(), false, false);
    for (Recordset rs = db.openRecordset(QStringLiteral("SELECT ID, NAME FROM PersonsRoles WHERE NOT HIDDEN ORDER BY ID"),
                                         RecordsetType::ForwardOnly);
         !rs.eof(); rs.moveNext())
        items.append(rs.field(0).value().toString() + QLatin1Char(' ') + NullToDefault(rs.field(1).value()).toString());
    return items;
}

void AdministratorGuarantee()
{
    // An error value from GetField is taken to mean that no listed administrator was found; the
    // flag then goes to the logged-in operator.
    if (IsErrorValue(GetField(common(), QStringLiteral("USERS"), QStringLiteral("USER_ISADMIN <> 0 AND NOT HIDE_RECORD"),
                              QStringLiteral("USER_NAME"), false)))
        UserField(QStringLiteral("USER_ISADMIN"), Variant(true));
    DbExecute(QStringLiteral("UPDATE USERS SET USER_ISADMIN = 1 WHERE HIDE_RECORD AND NOT USER_ISADMIN"), common());
}

void AskCodeStore(bool ticked, int listedRows)
{
    // A ticked box over an empty list is stored as false.
    SettingPut(QStringLiteral("AskCode"), Variant(ticked && listedRows > 0));
}

}  // namespace varto
