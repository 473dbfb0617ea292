/*
 * Brings the fixed rows of the common model into the installation's common database, one procedure
 * per table, by reading model rows and writing them through a few shared helpers. modelRows opens
 * the source, rowExists or a lookup decides between adding and changing, and rowInsert and
 * rowUpdate build statements from just the fields that the source has. Tables that are replaced
 * whole go through rowsReplace and RecordAppendCopy, which copy by matching field names and types.
 * CommonReferenceRowsRefresh sets the order and carries the values that SystemValuesRefresh holds
 * back to SystemValuesWrite at the end. Nothing here begins or commits a transaction, so the
 * caller's must already be open.
 */
#include "tools/upgrade/reference_rows.h"

#include "tools/upgrade/structure_upgrade.h"

#include "lib/access_code.h"
#include "lib/db_access.h"

#include "lib/text_utils.h"
#include "platform/db/sql_text.h"

namespace upgrade {

using platform::Variant;
using platform::db::FieldInfo;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::sqlIdentifier;

namespace {

// An empty order leaves out ORDER BY, and the rows then come as the engine gives them. Callers
// that pass a field get its values ascending, so new rows are added in key order.
Recordset modelRows(Database &model, const QString &table, const QString &order = QString())
{
    return model.openRecordset(QStringLiteral("SELECT * FROM ") + sqlIdentifier(table)
                                   + (order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + sqlIdentifier(order)),
                               RecordsetType::Snapshot);
}

bool rowExists(Database &db, const QString &table, const QString &field, const Variant &key)
{
    // Table and field names cannot be bound as parameters, so they are quoted into the text, while
    // the key is bound.
    Recordset rs = db.openRecordset(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(sqlIdentifier(table), sqlIdentifier(field)),
                                    RecordsetType::Snapshot, {key});
    return !rs.eof();
}

// The source row's values of the named fields that the source has, as an INSERT of those fields.
void rowInsert(Database &db, const QString &table, const Recordset &source, const QStringList &fields)
{
    // The three lists grow together, so the n-th mark always belongs to the n-th name and value.
    // If ID, PHRASE and Comments are asked for and the source has no Comments, the statement names
    // two fields with two marks and two values.
    QStringList names, marks;
    QList<Variant> values;
    for (const QString &f : fields) {
        // A field that the source lacks is left out of the statement, so the new row takes the
        // table's own default for it.
        if (source.fieldIndex(f) < 0)
            continue;
        names << sqlIdentifier(f);
        marks << QStringLiteral("?");
        values << source.value(f);
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(sqlIdentifier(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               values);
}

// Sets the named fields of the rows whose key field holds the key to the source row's values.
void rowUpdate(Database &db, const QString &table, const QString &keyField, const Variant &key,
               const Recordset &source, const QStringList &fields)
{
    QStringList sets;
    QList<Variant> values;
    for (const QString &f : fields) {
        if (source.fieldIndex(f) < 0)
            continue;
        sets << sqlIdentifier(f) + QStringLiteral(" = ?");
        values << source.value(f);
    }
    // Without a single shared field the SET list would be empty, which is not valid SQL, so the
    // row stays as it is.
    if (sets.isEmpty())
        return;
    // The key goes in last because the mark of the WHERE clause follows all marks of the SET list.
    values << key;
    db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                   .arg(sqlIdentifier(table), sets.join(QStringLiteral(", ")), sqlIdentifier(keyField)),
               values);
}

// Phrases and messages: the model's text over every row, missing rows under the model's id.
void textsRefresh(Database &model, Database &common, const QString &table, const QString &idField,
                  const QStringList &fields, const QString &prefix)
{
    // The walk covers the model's rows, so rows that only the installation has are neither changed
    // nor removed. An update leaves the id field out, since the row was found by it; an insert
    // adds it in front.
    for (Recordset rs = modelRows(model, table, idField); !rs.eof(); rs.moveNext()) {
        const Variant id = rs.value(idField);
        ProgressShow(prefix + id.toString());
        if (rowExists(common, table, idField, id))
            rowUpdate(common, table, idField, id, rs, fields);
        else
            rowInsert(common, table, rs, QStringList{idField} + fields);
    }
}

// The old rows must go first: the model's rows come with their own ids, which could collide with
// those already in the table.
void rowsReplace(Database &model, Database &common, const QString &table, const QString &shown, const QString &prefix)
{
    common.execute(QStringLiteral("DELETE FROM ") + sqlIdentifier(table));
    // The row is added while the progress text is being built: RecordAppendCopy inserts it and
    // returns the field to show. Taking out the message would also take out the copying.
    for (Recordset rs = modelRows(model, table, QStringLiteral("ID")); !rs.eof(); rs.moveNext())
        ProgressShow(prefix + varto::NullToDefault(RecordAppendCopy(common, rs, table, shown)).toString());
}

}  // namespace

// Collects the target's spelling of each matching field and leaves the insert to rowInsert. A
// field of the same name but another type counts as no match, so its value is not carried over and
// the new row takes the default.
void RowCopyByName(Database &db, const Recordset &source, const QString &table, bool counters)
{
    const QList<FieldInfo> targetFields = db.tableDef(table).fields;
    QStringList names;
    for (const FieldInfo &s : source.fields()) {
        for (const FieldInfo &t : targetFields) {
            if (t.name.compare(s.name, Qt::CaseInsensitive) == 0 && t.type == s.type) {
                // With `counters` off the counter field is not named, so the table gives the new
                // row its next number. With it on, the source's number is kept.
                if (counters || !(t.attributes & platform::db::AutoIncrement))
                    names << t.name;
                break;
            }
        }
    }
    rowInsert(db, table, source, names);
}

// The row is copied with its counter. The returned value is read from the source row, not back
// from the table, and a field that the source lacks also gives Empty.
Variant RecordAppendCopy(Database &db, const Recordset &source, const QString &table, const QString &fieldName)
{
    RowCopyByName(db, source, table, true);
    if (fieldName == QLatin1String(varto::kNoField) || source.fieldIndex(fieldName) < 0)
        return Variant();
    return source.value(fieldName);
}

void DutiesUpgrade(Database &model, Database &common)
{
    // DUTY_ID is in the list so that an added duty keeps the model's number, by which the next run
    // finds it again and skips it.
    static const QStringList fields{
        QStringLiteral("DUTY_ID"),      QStringLiteral("Title"),         QStringLiteral("Description"),
        QStringLiteral("Icon"),         QStringLiteral("INTERVALTYPE"),  QStringLiteral("NEXTDUTYDATE"),
        QStringLiteral("NEXTDUTYTIME"), QStringLiteral("NEXTWARNDATE"),  QStringLiteral("NEXTWARNTIME"),
        QStringLiteral("DELAYED"),      QStringLiteral("LASTSHOWN"),     QStringLiteral("SHOWN"),
        QStringLiteral("WARNBEFORE"),   QStringLiteral("RELATIVETEXTFILE"), QStringLiteral("TEXTFORMCAPTION")};
    for (Recordset rs = modelRows(model, QStringLiteral("DUTIES"), QStringLiteral("DUTY_ID")); !rs.eof(); rs.moveNext()) {
        // A duty that is found is skipped whole, so its dates and its shown and delayed marks
        // survive the upgrade.
        if (!rowExists(common, QStringLiteral("DUTIES"), QStringLiteral("DUTY_ID"), rs.value(QStringLiteral("DUTY_ID"))))
            rowInsert(common, QStringLiteral("DUTIES"), rs, fields);
    }
}

void PhrasesRefresh(Database &model, Database &common)
{
    // Both PHRASE and Comments of an existing row are overwritten, so changes made to them in the
    // installation do not last past an upgrade.
    textsRefresh(model, common, QStringLiteral("PHRASES"), QStringLiteral("ID"),
                 {QStringLiteral("PHRASE"), QStringLiteral("Comments")}, QStringLiteral("Updating Phrase: "));
}

void SystemMessagesRefresh(Database &model, Database &common)
{
    textsRefresh(model, common, QStringLiteral("SYSTEM_Messages"), QStringLiteral("SYS_MES_ID"),
                 {QStringLiteral("message")}, QStringLiteral("Updating Message: "));
}

QList<SettingValue> SystemValuesRefresh(Database &model, Database &common)
{
    // Filled just from rows that the installation already had. A missing row is inserted below
    // with its LINE_VALUE at once and never enters this list.
    QList<SettingValue> last;
    for (Recordset rs = modelRows(model, QStringLiteral("SYSTEM_ZQ")); !rs.eof(); rs.moveNext()) {
        const QString name = rs.value(QStringLiteral("LINE_NAME")).toString();
        ProgressShow(QStringLiteral("Updating System Values: ") + name);
        // The names compare without regard to letter case, as the column does.
        Recordset found = common.openRecordset(QStringLiteral("SELECT LINE_NAME FROM SYSTEM_ZQ WHERE LINE_NAME = ?"),
                                               RecordsetType::Snapshot, {Variant(name)});
        if (found.eof()) {
            rowInsert(common, QStringLiteral("SYSTEM_ZQ"), rs,
                      {QStringLiteral("USEREDIT"), QStringLiteral("LINE_NAME"), QStringLiteral("LINE_VALUE"),
                       QStringLiteral("LINE_TYPE"), QStringLiteral("COMMENTS")});
            continue;
        }
        // The installation's own spelling is kept, because the test below and the later write
        // compare letter case exactly. A row stored as "prname" is updated here but not handed
        // back.
        const QString stored = found.field(0).value().toString();
        // Closed before the update, so that this lookup is no longer open on the table when its
        // row changes.
        found.close();
        // LINE_VALUE is left out on purpose: adding it to this list would overwrite the
        // installation's settings with the model's.
        rowUpdate(common, QStringLiteral("SYSTEM_ZQ"), QStringLiteral("LINE_NAME"), Variant(stored), rs,
                  {QStringLiteral("USEREDIT"), QStringLiteral("LINE_TYPE"), QStringLiteral("COMMENTS")});
        if (stored == QLatin1String("PrName") || stored == QLatin1String("PrVersion"))
            last.append({stored, rs.value(QStringLiteral("LINE_VALUE"))});
    }
    return last;
}

void SystemValuesWrite(Database &common, const QList<SettingValue> &values)
{
    // COLLATE BINARY makes the comparison exact, where the column itself ignores letter case. It
    // finds the row because lineName is the spelling read from the installation.
    for (const SettingValue &v : values)
        common.execute(QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ? COLLATE BINARY"),
                       {v.value, Variant(v.lineName)});
}

void ReportFieldsReplace(Database &model, Database &common)
{
    rowsReplace(model, common, QStringLiteral("ReportFields"), QStringLiteral("FieldLabel"),
                QStringLiteral("Έλεγχος ReportFields "));
}

void AppOperationsReplace(Database &model, Database &common)
{
    rowsReplace(model, common, QStringLiteral("AppOperations"), QStringLiteral("Name"),
                QStringLiteral("Έλεγχος διαδικασίας: "));
}

void RolesInstall(Database &model, Database &common)
{
    {
        // One existing role is enough to skip everything, including the role numbers of the users,
        // so roles assigned later are not reset by another run. The inner block ends the lookup
        // before the table is filled.
        Recordset any = common.openRecordset(QStringLiteral("SELECT 1 FROM PersonsRoles"), RecordsetType::Snapshot);
        if (!any.eof())
            return;
    }
    for (Recordset rs = modelRows(model, QStringLiteral("PersonsRoles"), QStringLiteral("ID")); !rs.eof(); rs.moveNext())
        ProgressShow(QStringLiteral("Έλεγχος ρόλου χρήστη: ")
                     + varto::NullToDefault(RecordAppendCopy(common, rs, QStringLiteral("PersonsRoles"), QStringLiteral("Name")))
                           .toString());
    // The order of the four updates matters. The first two split all users by USER_ISADMIN, with
    // Null counted as 0, and the last two then overwrite the built-in ones. A built-in
    // administrator with the flag set gets 3 and then 1; run the other way round, it would end
    // with 3.
    common.execute(QStringLiteral("UPDATE USERS SET USER_ROLE = 3 WHERE COALESCE(USER_ISADMIN, 0) <> 0"));
    common.execute(QStringLiteral("UPDATE USERS SET USER_ROLE = 4 WHERE COALESCE(USER_ISADMIN, 0) = 0"));
    common.execute(QStringLiteral("UPDATE USERS SET USER_ROLE = 1 WHERE USER_CODE = ?"), {Variant(varto::BuiltInAdminCodeHash())});
    common.execute(QStringLiteral("UPDATE USERS SET USER_ROLE = 2 WHERE USER_CODE = ?"), {Variant(varto::BuiltInUserCode())});
}

void ListQueriesRefresh(Database &model, Database &common)
{
    // Updatable is itself among the fields, so the model can switch it off. From the next run on,
    // such a query is left alone.
    static const QStringList texts{QStringLiteral("Active"),          QStringLiteral("Updatable"),
                                   QStringLiteral("Description"),     QStringLiteral("Query"),
                                   QStringLiteral("ListFieldHeader"), QStringLiteral("FieldSeperator"),
                                   QStringLiteral("Comments")};
    for (Recordset rs = modelRows(model, QStringLiteral("QueriesToLists")); !rs.eof(); rs.moveNext()) {
        const Variant name = rs.value(QStringLiteral("Name"));
        ProgressShow(QStringLiteral("Updating user reports values: ") + name.toString());
        Recordset found = common.openRecordset(QStringLiteral("SELECT Updatable FROM QueriesToLists WHERE Name = ?"),
                                               RecordsetType::Snapshot, {name});
        if (found.eof()) {
            rowInsert(common, QStringLiteral("QueriesToLists"), rs, QStringList{QStringLiteral("Name")} + texts);
            continue;
        }
        // The flag is read from the installation's row, not the model's, because it is the
        // installation that decides whether its query may be overwritten.
        const bool updatable = varto::NullToDefault(found.field(0).value()).toBool();
        found.close();
        if (updatable)
            rowUpdate(common, QStringLiteral("QueriesToLists"), QStringLiteral("Name"), name, rs, texts);
    }
}

void CommonReferenceRowsRefresh(Database &model, Database &common)
{
    DutiesUpgrade(model, common);
    PhrasesRefresh(model, common);
    SystemMessagesRefresh(model, common);
    // Until the last call the existing rows still hold their old values, so a step added to this
    // procedure belongs before SystemValuesWrite.
    const QList<SettingValue> last = SystemValuesRefresh(model, common);
    ReportFieldsReplace(model, common);
    AppOperationsReplace(model, common);
    RolesInstall(model, common);
    ListQueriesRefresh(model, common);
    SystemValuesWrite(common, last);
}

}  // namespace upgrade
