/*
 * Maintains databases and copies records: it removes rows marked as deleted, compacts files,
 * describes tables, makes numbered work tables, fills Nulls and duplicates rows. Most procedures
 * that take a path open the database through OpenDB and close it before returning. A structure
 * read from one table can be handed on to make a work table with the same fields. The record
 * routines work on recordsets that the caller owns; filling and copying only set field values,
 * while duplicating adds and saves the new row itself.
 */
#include "lib/db_maintenance.h"

#include "lib/db_access.h"
#include "lib/fatal_error.h"
#include "lib/form_helpers.h"
#include "lib/text_utils.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/sql_text.h"
#include "platform/os/clock.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"

#include <QFileInfo>
#include <QSet>

namespace varto {

using platform::Error;
using platform::db::AutoIncrement;
using platform::db::Database;
using platform::db::FieldInfo;
using platform::db::FieldType;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::sqlIdentifier;
namespace err = platform::db::err;

namespace {

// The largest number that fits the six digits of a work table's name.
constexpr int kLastWorkTable = 999999;

// The result points into the given list, so the list must outlive it; null when no field counts by
// itself.
const FieldInfo *counterOf(const QList<FieldInfo> &fields)
{
    for (const FieldInfo &f : fields)
        if (f.attributes & AutoIncrement)
            return &f;
    return nullptr;
}

bool textType(FieldType t)
{
    return t == FieldType::Text || t == FieldType::Memo;
}

// The reverse of the int(f.type) that DbTableStructure stores. Listing the known types stops an
// unknown number from being cast to a FieldType that does not exist.
FieldType fieldTypeOfNumber(int number)
{
    switch (number) {
    case int(FieldType::Boolean):
    case int(FieldType::Byte):
    case int(FieldType::Integer):
    case int(FieldType::Long):
    case int(FieldType::Currency):
    case int(FieldType::Single):
    case int(FieldType::Double):
    case int(FieldType::Date):
    case int(FieldType::Binary):
    case int(FieldType::Text):
    case int(FieldType::LongBinary):
    case int(FieldType::Memo):
    case int(FieldType::Guid): return FieldType(number);
    default: throw platform::db::dbError(err::InvalidArgument, QString::number(number));
    }
}

// A target field is filled from the first source field with exactly the same name and type, and
// the count of filled fields is returned. Starting the edit and saving it are left to the caller.
int copyFields(Recordset &source, Recordset &target, bool skipCounters)
{
    const QList<FieldInfo> from = source.fields();
    const QList<FieldInfo> to = target.fields();
    int copied = 0;
    for (int t = 0; t < to.size(); ++t) {
        if (skipCounters && (to.at(t).attributes & AutoIncrement))
            continue;
        for (int s = 0; s < from.size(); ++s) {
            if (from.at(s).name == to.at(t).name && from.at(s).type == to.at(t).type) {
                target.field(t).setValue(source.field(s).value());
                ++copied;
                break;
            }
        }
    }
    return copied;
}

}  // namespace

void DbPurgeDeleted(const QString &path, const QString &exceptionText)
{
    if (exceptionText == QLatin1String("*"))
        return;
    Database db = OpenDB(path, false, false);
    for (const QString &table : db.tableNames()) {
        // A table is spared when its name occurs anywhere in the text, whatever the letter case;
        // the text is not split into items.
        if (exceptionText.contains(table, Qt::CaseInsensitive))
            continue;
        const QList<FieldInfo> fields = db.tableDef(table).fields;
        const FieldInfo *deleted = nullptr;
        for (const FieldInfo &f : fields)
            if (f.name.toUpper() == QLatin1String("DELETED"))
                deleted = &f;
        if (!deleted)
            continue;
        QString keep;
        // The row with the highest counter stays even when marked, so the table's largest number
        // does not drop: with 5, 6 and 7 all marked and 7 the highest, only 5 and 6 go.
        if (const FieldInfo *counter = counterOf(fields))
            keep = QStringLiteral(" AND NOT (") + sqlIdentifier(counter->name) + QStringLiteral(" IN (SELECT MAX(") +
                   sqlIdentifier(counter->name) + QStringLiteral(") FROM ") + sqlIdentifier(table) +
                   QStringLiteral("))");
        try {
            db.execute(QStringLiteral("DELETE FROM ") + sqlIdentifier(table) + QStringLiteral(" WHERE ") +
                       sqlIdentifier(deleted->name) + keep);
        } catch (const Error &e) {
            // A locked table keeps its marked rows until a later call, and the loop goes on with
            // the next table; any other error ends the purge.
            if (!platform::db::isLockError(e))
                throw;
        }
    }
    db.close();
}

int DbCompact(const QString &path, bool withPassword)
{
    Q_UNUSED(withPassword);
    platform::ui::PointerScope hourglass;
    // The code follows the progress: -4 when compacting raised an error, -1 when it finished but
    // the file is not sound, 0 when the check passes as well.
    int code = -4;
    try {
        Database::compact(path);
        code = -1;
    } catch (const std::exception &) {
        return code;
    }
    if (!QFileInfo(path).isFile())
        FatalError(QStringLiteral("error in pack ") + path);
    if (Database::isSound(path))
        code = 0;
    return code;
}

bool DbTableExists(const QString &table, const QString &path)
{
    Database db = OpenDB(path, false, false);
    const bool found = db.tableNames().contains(table, Qt::CaseSensitive);
    db.close();
    return found;
}

TableStructure DbTableStructure(const QString &path, const QString &table)
{
    Database db = OpenDB(path, false, false);
    TableStructure rows;
    // An unknown table, or a name in other letter case, gives an empty list rather than an error.
    // TempTableCreate refuses such an empty list.
    if (db.tableNames().contains(table, Qt::CaseSensitive)) {
        for (const FieldInfo &f : db.tableDef(table).fields)
            rows.append(TableFieldRow{f.name, int(f.type), f.size, textType(f.type)});
    }
    db.close();
    return rows;
}

QString TempTableCreate(const QString &path, const std::optional<TableStructure> &fields)
{
    // No list at all means the single default field below; a list without entries is an error,
    // raised before any file is opened or created.
    if (fields && fields->isEmpty())
        throw Error(Error::SubscriptOutOfRange, QStringLiteral("Subscript out of range"),
                    QStringLiteral("TempTableCreate"));
    Database db = QFileInfo(path).isFile() ? OpenDB(path, false, false) : Database::create(path);

    platform::db::TableDef def;
    if (fields) {
        // An unknown type number raises here, before the transaction starts and before any table
        // is made.
        for (const TableFieldRow &row : *fields)
            def.fields.append(FieldInfo(row.name, fieldTypeOfNumber(row.type), row.size));
    } else {
        def.fields.append(FieldInfo(QStringLiteral("DelMark"), FieldType::Boolean));
    }

    // The write lock from the choice of the name to the new table, so that two programs making
    // work tables in one work database never pick the same name.
    platform::db::Transaction t(db);
    QSet<QString> taken;
    for (const QString &name : db.tableNames())
        taken.insert(name.toUpper());  // the engine's names differ by more than letter case
    // Takes the lowest free number, so gaps are filled again: with ZQ000001 and ZQ000003 present,
    // the new table is ZQ000002.
    for (int n = 1; n <= kLastWorkTable; ++n) {
        const QString name = QStringLiteral("ZQ") + TextPadLeft(QString::number(n), 6, QStringLiteral("0"));
        if (taken.contains(name))
            continue;
        def.name = name;
        db.createTable(def);
        t.commit();
        db.close();
        return name;
    }
    t.rollback();
    db.close();
    return QString::fromLatin1(kTempTableError);
}

void RecordFillNulls(Recordset &rs, const std::optional<QDate> &date)
{
    // Only Null fields of the types listed are filled; other types, such as Boolean, Currency and
    // Memo, keep their Null. The record must already be in editing, and the caller saves it.
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const platform::db::Field f = rs.field(i);
        if (!f.value().isNull())
            continue;
        switch (f.type()) {
        case FieldType::Long:
        case FieldType::Single:
        case FieldType::Double: f.setValue(Variant(0)); break;
        case FieldType::Date: f.setValue(Variant(date ? *date : platform::os::today())); break;
        case FieldType::Text:
            // Every text field of these databases may hold an empty text (no " " stand-in needed).
            f.setValue(Variant(QString()));
            break;
        default: break;
        }
    }
}

int RecordCopyFields(Recordset &source, Recordset &target)
{
    return copyFields(source, target, false);
}

int RecordCopyFieldsNoCounter(Recordset &source, Recordset &target)
{
    return copyFields(source, target, true);
}

Variant RecordDuplicate(Recordset &rs, int absolutePosition, const QString &tableList, const QString &fieldName)
{
    rs.setAbsolutePosition(absolutePosition);
    const QList<FieldInfo> fields = rs.fields();
    // The values are taken before addNew, because after it the fields belong to the new row.
    QList<Variant> values;
    for (int i = 0; i < fields.size(); ++i)
        values.append(rs.field(i).value());

    rs.addNew();
    int wanted = -1;
    for (int i = 0; i < fields.size() && wanted < 0; ++i)
        if (fields.at(i).name.compare(fieldName, Qt::CaseInsensitive) == 0)
            wanted = i;
    // Read before the old values are copied in, so this is what the new row holds right after
    // addNew; for a counter that is its new number, if already given.
    Variant result = wanted >= 0 ? rs.field(wanted).value() : Variant();
    for (int i = 0; i < fields.size(); ++i) {
        const FieldInfo &f = fields.at(i);
        // A counter keeps the new row's own number, and a field without a source table, such as a
        // computed column, has nowhere to be stored.
        if ((f.attributes & AutoIncrement) || f.sourceTable.isEmpty())
            continue;
        if (ListContainsItem(f.sourceTable.toUpper(), tableList, QStringLiteral(","), false))
            rs.field(i).setValue(values.at(i));
    }
    rs.update();
    // A table whose required fields have no defaults gets its row only at the update; its
    // number is read from the new row then.
    if (wanted >= 0 && result.isNull() && (fields.at(wanted).attributes & AutoIncrement)) {
        // A clone is moved to the new row, so that reading its number does not move the caller's
        // recordset.
        Recordset added = rs.clone();
        added.setBookmark(rs.lastModified());
        result = added.field(wanted).value();
        added.close();
    }
    return result;
}

Variant DbRecordDuplicate(const QString &path, const QString &table, const QString &criteria, const QString &fieldName)
{
    Database db = OpenDB(path, false, false);
    Recordset rs = db.openRecordset(table, RecordsetType::Dynaset);
    Variant result = Variant(QString::fromLatin1(kErrorValue));
    // The first matching row is copied, and the table serves as its own table list. Without a
    // match the error value is returned and nothing is added.
    if (rs.findFirst(criteria))
        result = RecordDuplicate(rs, rs.absolutePosition(), table, fieldName);
    rs.close();
    db.close();
    return result;
}

bool DbCloseLeftRecordsets(bool silent)
{
    for (Database &db : Database::openDatabases()) {
        for (Recordset &rs : db.openRecordsets()) {
            // Each recordset has its own try, which covers the message as well, so one failure
            // skips that recordset only. Recordsets are closed before their database.
            try {
                if (!silent)
                    platform::ui::messageBox(
                        QStringLiteral("The recordset \r\n") + db.name() + QStringLiteral("\r\n") + rs.name() +
                            QStringLiteral("\r\n") + QString::number(rs.recordCount()) +
                            QStringLiteral(" record(s) was left open - now closing it."),
                        platform::ui::Buttons::Ok, platform::ui::Icon::Information, QStringLiteral("Validation"));
                rs.close();
            } catch (const std::exception &) {
                // nothing may stop the closing of the rest
            }
        }
        try {
            db.close();
        } catch (const std::exception &) {
        }
    }
    return false;
}

}  // namespace varto
