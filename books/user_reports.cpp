/*
 * Stores the operators' list types and turns them into files. A run goes from a ReportDefinition
 * row to its field ids, from these to ReportFields rows, from the rows to one SELECT over a branch
 * view, and from its recordset to a numbered file. Definitions are read from the common database
 * and students from the branch database, so a run opens first one and then the other. Both paths
 * come from State(), which must be filled before a run.
 */
#include "books/user_reports.h"

#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/recordset_export.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"
#include "platform/os/launcher.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"

#include <QFile>
#include <QHash>
#include <QSet>

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::db::PreparedQuery;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::messageBox;

namespace {

// Applied when the description is composed and again in UserReportSave, so a caller with a text of
// its own cannot store a longer one.
constexpr int kDescriptionLength = 255;
constexpr int kShortLabel = 10;

// A name quoted as an SQL identifier.
QString quoted(const QString &name)
{
    // An inner quote is doubled, so a name cannot end its own quoting: a"b becomes "a""b".
    // Identifiers cannot be bound as parameters, which is why they pass through here.
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Reads by position: both SELECTs that feed it must keep the order ID, FieldLabel, FieldName,
// TableName.
ReportField fieldOf(const QList<Variant> &row)
{
    return {qint32(row.value(0).toInt()), row.value(1).toString(), row.value(2).toString(), row.value(3).toString()};
}

// Reads back the comma list that UserReportSave writes. Parts that are empty or no number are
// dropped silently, while order and duplicates stay: "7, x,,3,7" gives 7, 3, 7.
QList<qint32> idsOf(const QString &text)
{
    QList<qint32> ids;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint32 id = part.trimmed().toInt(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

// The columns of each view of the database, by the view's name as the schema writes it.
QHash<QString, QStringList> viewColumns(Database &db)
{
    QHash<QString, QStringList> views;
    for (const Database::SchemaEntry &e : db.schemaEntries()) {
        if (e.type != QStringLiteral("view"))
            continue;
        // LIMIT 0 fetches no rows; the recordset is opened for its field names alone.
        Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoted(e.name)),
                                        RecordsetType::Snapshot);
        QStringList columns;
        for (const auto &f : rs.fields())
            columns.append(f.name);
        rs.close();
        views.insert(e.name, columns);
    }
    return views;
}

// An empty path means that no file was made yet. The result of the removal is ignored, so a file
// that stays behind raises nothing.
void removeQuietly(const QString &path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

}  // namespace

QList<ReportField> ReportFieldsOffered()
{
    Database db = OpenDB(State().CommonDBPath, false, true);
    // ID as second sort key keeps fields with equal labels in a fixed order.
    PreparedQuery q(db, QStringLiteral("SELECT ID, FieldLabel, FieldName, TableName FROM ReportFields ORDER BY FieldLabel, ID"));
    QList<ReportField> out;
    for (const QList<Variant> &row : q.rows({}))
        out.append(fieldOf(row));
    return out;
}

QString UserListHeading(const QString &label)
{
    QString h = label;
    h.replace(QLatin1Char('.'), QChar(0x00B7));
    return h;
}

QString UserReportDescription(const QString &typed, const QList<ReportField> &chosen)
{
    // The separator is added whatever was typed: "List" without fields gives "List. ".
    QString text = typed + QStringLiteral(". ");
    for (const ReportField &f : chosen)
        text += TextShortenMiddle(f.label, kShortLabel, QStringLiteral("/")) + QLatin1Char(' ');
    // The cut comes last, over typed text and labels together, so the last columns' labels are
    // lost first.
    return text.left(kDescriptionLength);
}

QList<UserReportRow> UserReportsVisible(qint32 userId)
{
    Database db = OpenDB(State().CommonDBPath, false, true);
    // The parentheses keep NOT DELETED in force for shared types too; AND binds tighter than OR,
    // so without them a deleted shared type would show again.
    PreparedQuery q(db, QStringLiteral("SELECT ID, Description FROM ReportDefinition WHERE NOT DELETED AND (UserID = ? OR AllUsers) "
                                       "ORDER BY ID"));
    QList<UserReportRow> out;
    for (const QList<Variant> &row : q.rows({qint64(userId)}))
        out.append({qint32(row.value(0).toInt()), row.value(1).toString()});
    return out;
}

qint32 UserReportSave(const QList<qint32> &fieldIds, const QString &description, bool allUsers)
{
    // This text is the only record of the column order: ids 7 and 3 are stored as "7,3". An empty
    // list is saved as well, and UserReportFields refuses it later.
    QStringList ids;
    for (const qint32 id : fieldIds)
        ids.append(QString::number(id));
    // Declared outside the block because the id is needed after the statement and its connection
    // have gone.
    qint32 newId = 0;
    {
        Database db = OpenDB(State().CommonDBPath, false, false);
        PreparedQuery add(db, QStringLiteral("INSERT INTO ReportDefinition (UserID, AllUsers, Description, FieldIDs) "
                                             "VALUES (?, ?, ?, ?)"));
        add.execute({qint64(State().CurrentUserID), allUsers, description.left(kDescriptionLength), ids.join(QLatin1Char(','))});
        newId = qint32(add.lastInsertId());
    }
    UserActionLog(QStringLiteral("User Report Saved from Function ReportSave. ID=%1").arg(newId), QStringLiteral("No Query"),
                  false);
    return newId;
}

bool UserReportDelete(qint32 id)
{
    Database db = OpenDB(State().CommonDBPath, false, false);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM ReportDefinition WHERE ID = ? AND NOT DELETED"),
                                    RecordsetType::Dynaset, {qint64(id)});
    bool deleted = false;
    // eof() is tested first, since a missing or already deleted type has no row to lock. The row
    // is written only once LockEdit has granted it.
    if (!rs.eof() && LockEdit(rs, false)) {
        rs.setValue(QStringLiteral("DELETED"), Variant(true));
        rs.update();
        deleted = true;
    }
    rs.close();
    db.close();
    // Only a real change is logged, and only after the recordset and the database are closed.
    if (deleted)
        UserActionLog(QStringLiteral("User Report Deleted from Function ReportDelete. ReportDefinition->ID=%1").arg(id),
                      QStringLiteral("No Query"), false);
    return deleted;
}

std::optional<UserListQuery> UserListQueryBuild(Database &branch, const QList<ReportField> &fields, const QString &userCode,
                                                QString *refused)
{
    // Every refusal passes through here, so the empty result and the label are set together.
    // `refused` may be null; an empty field list has no label and gives "".
    const auto refuse = [&](const QString &what) -> std::optional<UserListQuery> {
        if (refused)
            *refused = what;
        return std::nullopt;
    };
    if (fields.isEmpty())
        return refuse(QString());
    const QHash<QString, QStringList> views = viewColumns(branch);
    // The source is the last field's; every field must be a column of it.
    const QString table = fields.constLast().table.trimmed();
    // The map holds views alone, so a plain table is refused just like an unknown name. The match
    // is exact, letter case included.
    const auto view = views.constFind(table);
    if (view == views.cend())
        return refuse(fields.constLast().label);
    QStringList columns;
    for (const ReportField &f : fields) {
        const QString name = f.name.trimmed();
        const qsizetype at = view->indexOf(name);  // exact spelling: a plain column and nothing else
        // Stops at the first field that fails. With fields from views A, B, B the source is B, so
        // the first field is the one named.
        if (f.table.trimmed() != table || at < 0)
            return refuse(f.label);
        // The column name is taken from the view's own list, not from the ReportFields row: ONOMA
        // labelled "Name" becomes "ONOMA" AS "Name".
        columns.append(quoted(view->at(at)) + QStringLiteral(" AS ") + quoted(UserListHeading(f.label)));
    }
    // The view must offer what the students are chosen and sorted by.
    for (const char *needed : {"AGM", "EPVNYMO_INDEX", "ONOMA"})
        if (!view->contains(QLatin1String(needed)))
            return refuse(fields.constLast().label);
    const BoundSql students = GetSQL(136, {Variant(userCode)});
    UserListQuery q;
    // One arg() call with three values fills the places in a single pass, so a "%2" inside a label
    // stays text; chained calls would replace it. The UL prefix ties the filter and the sort to
    // the view's columns even when a heading has the same name.
    q.sql = QStringLiteral("SELECT %1 FROM %2 AS UL WHERE UL.AGM IN (%3) ORDER BY UL.EPVNYMO_INDEX, UL.ONOMA")
                .arg(columns.join(QStringLiteral(", ")), quoted(table), students.sql);
    // The parameters belong to the stored text placed inside IN, so statement and parameters must
    // travel together.
    q.params = students.params;
    return q;
}

std::optional<QList<ReportField>> UserReportFields(qint32 id, QString *description, QString *refused)
{
    const QString common = State().CommonDBPath;
    const QString criteria = QStringLiteral("ID=%1 AND NOT DELETED").arg(id);
    // This lookup shows its own message, so the early return leaves `refused` untouched;
    // UserReportRun relies on that to stay silent.
    const Variant ids = GetField(common, QStringLiteral("ReportDefinition"), criteria, QStringLiteral("FieldIDs"), true);
    if (IsErrorValue(ids))
        return std::nullopt;
    if (description)
        *description = GetField(common, QStringLiteral("ReportDefinition"), criteria, QStringLiteral("Description"), false).toString();
    Database db = OpenDB(common, false, true);
    // Prepared once and run for each id. Single lookups keep the saved column order, which an IN
    // list would not promise.
    PreparedQuery one(db, QStringLiteral("SELECT ID, FieldLabel, FieldName, TableName FROM ReportFields WHERE ID = ?"));
    QList<ReportField> fields;
    const QList<qint32> wanted = idsOf(ids.toString());
    for (const qint32 fieldId : wanted) {
        const QList<QList<Variant>> rows = one.rows({qint64(fieldId)});
        if (rows.isEmpty()) {
            if (refused)
                *refused = QString::number(fieldId);
            return std::nullopt;
        }
        fields.append(fieldOf(rows.constFirst()));
    }
    // Reached when the stored text holds no number, such as "" or "x,". The "-" takes the place of
    // an id, because UserReportRun shows nothing for an empty `refused`.
    if (fields.isEmpty()) {
        if (refused)
            *refused = QStringLiteral("-");
        return std::nullopt;
    }
    return fields;
}

QString UserReportRun(qint32 id, const QString &userCode)
{
    QString description, refused;
    const std::optional<QList<ReportField>> fields = UserReportFields(id, &description, &refused);
    if (!fields) {
        if (!refused.isEmpty())
            messageBox(GetMessage(1083, {Variant(description), Variant(refused)}), Buttons::Ok, Icon::Exclamation);
        return QString();
    }
    const WorkingState &s = State();
    // Outside the try, so that the catch can tell whether a file was already made.
    QString path;
    try {
        platform::ui::PointerScope hourglass;
        Database db = OpenDB(s.BranchDBPath, false, true);
        const std::optional<UserListQuery> query = UserListQueryBuild(db, *fields, userCode, &refused);
        if (!query) {
            // Closed before the box, so the branch database is not held open while the operator
            // reads.
            db.close();
            messageBox(GetMessage(1083, {Variant(description), Variant(refused)}), Buttons::Ok, Icon::Exclamation);
            return QString();
        }
        {
            // What reaches the engine is one statement that only reads.
            PreparedQuery check(db, query->sql);
            if (!check.readsOnly())
                throw platform::Error(platform::Error::InvalidArgument, QStringLiteral("Η εντολή του καταλόγου δεν είναι ερώτημα ανάγνωσης."));
        }
        Recordset rs = db.openRecordset(query->sql, RecordsetType::Snapshot, query->params);
        // Tested before a file is made, so an empty result leaves nothing in the scrap folder.
        if (rs.eof()) {
            rs.close();
            db.close();
            messageBox(GetMessage(1082), Buttons::Ok, Icon::Information);
            return QString();
        }
        // The same flag picks the extension and the writer below, which must agree.
        const bool spreadsheet = !ExtensionProgramGet(QStringLiteral("xlsx")).isEmpty();
        if (!spreadsheet)
            messageBox(QStringLiteral("Το αρχείο θα αποθηκευτεί με μορφή CSV"), Buttons::Ok, Icon::Exclamation,
                       QStringLiteral("Το Excel δεν βρέθηκε"));
        QString folder = s.ScrapFolderPath, prefix = QStringLiteral("UserList"),
                extension = spreadsheet ? QStringLiteral("xlsx") : QStringLiteral("csv");
        path = FileCreateNumbered(folder, prefix, extension);
        if (path.isEmpty() || path.endsWith(QStringLiteral("@ERROR")))
            throw platform::Error(platform::Error::InvalidArgument, QStringLiteral("Δεν δημιουργήθηκε αρχείο στο φάκελο %1.").arg(folder));
        const ExportResult written = spreadsheet ? RecordsetToExcel(rs, path, QString())
                                                 : RecordsetExportText(rs, path, QString(), Variant(false), QStringLiteral(";"),
                                                                       QString(), QStringLiteral("NULL"));
        rs.close();
        db.close();
        // The exporter can also report failure by its result instead of an exception; the file
        // made for it is then removed here.
        if (!written) {
            removeQuietly(path);
            return QString();
        }
    } catch (const platform::Error &e) {
        // A path ending in "@ERROR" marks a failed creation and names no file to remove. Otherwise
        // a partly written file goes.
        if (!path.endsWith(QStringLiteral("@ERROR")))
            removeQuietly(path);
        messageBox(GetMessage(1085, {Variant(e.description())}), Buttons::Ok, Icon::Exclamation);
        return QString();
    }
    platform::os::openWithDesktop(path);
    return path;
}

}  // namespace varto
