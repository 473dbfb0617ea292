/*
 * Makes the tables of a target database match those of a model database while keeping the rows of
 * the fields they share. DatabaseUpgradeFromModel walks the model's tables inside one transaction
 * and hands each to TableUpgradeFromModel, which creates a missing table, rebuilds one whose
 * fields differ, or remakes just the indexes. Tables that only the target has are not touched. A
 * caller's own step can run in the same transaction before the commit, and the file is compacted
 * afterwards. The progress display and the table hook are shared by the whole process, and errors
 * get the table's name put in front on their way up.
 */
#include "tools/upgrade/structure_upgrade.h"

#include "lib/db_maintenance.h"

#include "platform/base/error.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <utility>

namespace upgrade {

using platform::Variant;
using platform::db::FieldInfo;
using platform::db::IndexInfo;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::sqlIdentifier;

namespace {

// The static inside the function is made at the first call, so it is ready whenever it is asked
// for. The reference lets SetProgressText exchange it in place.
ProgressText &progressText()
{
    static ProgressText show;
    return show;
}

TableHook &tableHook()
{
    static TableHook hook;
    return hook;
}

// These tables belong to the database engines, MSys to Access and sqlite_ to SQLite, and SQLite
// refuses to create tables with its own prefix.
bool isSystemTable(const QString &name)
{
    return name.startsWith(QLatin1String("MSYS"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

// The statement that made a table or the statements of its indexes, as the schema keeps them.
QString tableText(Database &db, const QString &table)
{
    for (const Database::SchemaEntry &e : db.schemaEntries())
        if (e.type == QLatin1String("table") && e.name.compare(table, Qt::CaseInsensitive) == 0)
            return e.sql;
    // An empty text stands for a table that is not there; renamedTableText throws when it is given
    // one.
    return QString();
}

struct IndexText {
    QString name;
    QString sql;
};

// Indexes that SQLite makes by itself for a key or UNIQUE constraint have no statement and are
// passed over: they cannot be dropped and come with the table. The result is a separate list, so a
// caller can drop indexes while walking it.
QList<IndexText> indexTexts(Database &db, const QString &table)
{
    QList<IndexText> out;
    for (const Database::SchemaEntry &e : db.schemaEntries())
        if (e.type == QLatin1String("index") && !e.sql.isEmpty() && e.table.compare(table, Qt::CaseInsensitive) == 0)
            out.append({e.name, e.sql});
    return out;
}

// The table statement with another table name (the name that follows "CREATE TABLE", quoted or
// not, is replaced by the new one, quoted).
QString renamedTableText(const QString &sql, const QString &newName)
{
    // The match ends just before the table name, so its end is where the old name starts.
    const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(sql);
    if (!m.hasMatch())
        throw platform::Error(3001, QStringLiteral("Unreadable table statement: ") + sql);
    qsizetype at = m.capturedEnd();
    const QChar open = at < sql.size() ? sql.at(at) : QChar();
    qsizetype end = at;
    if (open == QLatin1Char('"') || open == QLatin1Char('[') || open == QLatin1Char('`') || open == QLatin1Char('\'')) {
        const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
        // For a name written "a""b" the search first stops at the quote after a, sees another
        // quote behind it, jumps over the pair and ends at the quote after b. Square brackets have
        // no such doubling, so the first closing one ends the name.
        end = sql.indexOf(close, at + 1);
        while (end >= 0 && close != QLatin1Char(']') && end + 1 < sql.size() && sql.at(end + 1) == close)
            end = sql.indexOf(close, end + 2);  // a doubled quote inside the name
        if (end < 0)
            throw platform::Error(3001, QStringLiteral("Unreadable table statement: ") + sql);
        ++end;
    } else {
        // A bare name ends at a space or at the bracket of the field list, which may follow
        // directly, as in Foo(ID INTEGER).
        while (end < sql.size() && !sql.at(end).isSpace() && sql.at(end) != QLatin1Char('('))
            ++end;
    }
    return sql.left(at) + sqlIdentifier(newName) + QLatin1Char(' ') + sql.mid(end);
}

// Used for comparing, not for building SQL: "varchar (50)" and "VARCHAR(50)" both become
// VARCHAR(50), so a mere difference in writing does not cause a rebuild.
QString squeezed(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (!c.isSpace())
            out += c.toUpper();
    return out;
}

// sameFields compares no counter attribute of the fields, so this look at the statement is what
// notices a counter that just one side has.
bool counts(const QString &tableSql)
{
    return tableSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
}

// The pointer leads into the caller's list and holds only while that list lives unchanged. It is
// null when no field has the name.
const FieldInfo *fieldNamed(const QList<FieldInfo> &fields, const QString &name)
{
    for (const FieldInfo &f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// True when the target's fields are the model's: the same names (letter case included), declared
// types and sizes, defaults, required flags and key, and a counter where the model has one.
bool sameFields(const QList<FieldInfo> &model, const QString &modelSql, const QList<FieldInfo> &target,
                const QString &targetSql)
{
    // With equal counts it is enough to look up each model field in the target: an extra field
    // there would leave some model field without a partner. The order of the fields is not
    // compared.
    if (model.size() != target.size() || counts(modelSql) != counts(targetSql))
        return false;
    for (const FieldInfo &m : model) {
        const FieldInfo *t = fieldNamed(target, m.name);
        // The field is found without regard to letter case and then compared exactly, so "Title"
        // against "TITLE" leads to a rebuild that brings the model's spelling.
        if (!t || t->name != m.name || squeezed(t->declared) != squeezed(m.declared) || t->required != m.required
            || squeezed(t->defaultValue) != squeezed(m.defaultValue) || t->keyPosition != m.keyPosition)
            return false;
    }
    return true;
}

bool sameIndexes(const QList<IndexInfo> &model, const QList<IndexInfo> &target)
{
    if (model.size() != target.size())
        return false;
    for (const IndexInfo &m : model) {
        bool found = false;
        for (const IndexInfo &t : target) {
            // The field names are joined in their order, so an index on A,B does not pass for one
            // on B,A.
            if (t.name.compare(m.name, Qt::CaseInsensitive) == 0 && t.unique == m.unique && t.primary == m.primary
                && squeezed(t.fields.join(QLatin1Char(','))) == squeezed(m.fields.join(QLatin1Char(',')))) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

// Dropping comes first because index names are unique within a SQLite database, and a model index
// of the same name could not be made beside the old one. After a rebuild there is nothing left to
// drop, since the indexes went with the old table.
void indexesMakeLikeModel(Database &model, Database &target, const QString &modelTable, const QString &targetTable)
{
    for (const IndexText &i : indexTexts(target, targetTable))
        target.execute(QStringLiteral("DROP INDEX ") + sqlIdentifier(i.name));
    // The model's statements name the table as the model does; names compare without regard to
    // letter case, so they make the indexes on the target's table of that name.
    for (const IndexText &i : indexTexts(model, modelTable))
        target.execute(i.sql);
}

// The table made anew from the model's statement and filled with the old rows by field name.
void tableRebuild(Database &target, const QString &modelTable, const QString &modelSql,
                  const QList<FieldInfo> &modelFields, const QString &targetTable)
{
    // modelTable: the name the rebuilt table takes.
    const QList<FieldInfo> old = target.tableDef(targetTable).fields;
    // Read before the drop, which also removes the table's entry in sqlite_sequence. If the last
    // number given was 120 and the highest copied one is 100, the update at the end lifts the
    // counter from 100 to 120, so numbers 101 to 120 are not given out again.
    const qint64 sequence = target.counterLastValue(targetTable);
    // Underscores are added until the name is free, so a table that happens to be called
    // USERS_rebuild is not disturbed.
    QString temporary = modelTable + QStringLiteral("_rebuild");
    while (!TableNameFind(target, temporary).isEmpty())
        temporary += QLatin1Char('_');
    target.execute(renamedTableText(modelSql, temporary));
    QStringList into, from;
    // The model's fields lead, so a field that only the old table has is not copied and its values
    // end with the old table.
    for (const FieldInfo &m : modelFields) {
        const FieldInfo *o = fieldNamed(old, m.name);
        if (!o)
            continue;  // a new field: its default
        into << sqlIdentifier(m.name);
        const QString value = sqlIdentifier(o->name);
        // A required field takes the model's default where the old row has Null, for example
        // COALESCE(Qty, 0), as the copy would otherwise break the NOT NULL rule. A required field
        // without a default gets no such help, and a Null in it makes the upgrade fail.
        from << (m.required && !m.defaultValue.isEmpty()
                     ? QStringLiteral("COALESCE(%1, %2)").arg(value, m.defaultValue)
                     : value);
    }
    if (!into.isEmpty())
        target.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                           .arg(sqlIdentifier(temporary), into.join(QStringLiteral(", ")), from.join(QStringLiteral(", ")),
                                sqlIdentifier(targetTable)));
    // The old table goes only after its rows are copied, and before the renaming, which needs the
    // name to be free.
    target.execute(QStringLiteral("DROP TABLE ") + sqlIdentifier(targetTable));
    target.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(sqlIdentifier(temporary), sqlIdentifier(modelTable)));
    // The counter goes on from where it stood, also past rows deleted before the upgrade.
    if (sequence >= 0)
        target.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"),
                       {Variant(sequence), Variant(modelTable), Variant(sequence)});
}

}  // namespace

// Hands back the display that was set before, so a caller can put it back when done. An empty one
// turns the progress text off.
ProgressText SetProgressText(ProgressText show)
{
    return std::exchange(progressText(), std::move(show));
}

void ProgressShow(const QString &text)
{
    if (progressText())
        progressText()(text);
}

// Works like SetProgressText: the former hook is returned, and an empty one means that none is
// called.
TableHook SetTableHook(TableHook hook)
{
    return std::exchange(tableHook(), std::move(hook));
}

// Returns the name as the schema spells it, or an empty string when there is no such table, which
// callers use as the test for existence.
QString TableNameFind(Database &db, const QString &table)
{
    for (const Database::SchemaEntry &e : db.schemaEntries())
        if (e.type == QLatin1String("table") && e.name.compare(table, Qt::CaseInsensitive) == 0)
            return e.name;
    return QString();
}

// Serves a target table whose name may differ from the model's, and keeps that name. The indexes
// are therefore made from their definitions with createIndex, as the model's own statements would
// name the model's table.
void TableShapeLike(Database &model, const QString &modelTable, Database &target, const QString &targetTable)
{
    try {
        const platform::db::TableDef modelDef = model.tableDef(modelTable);
        const QString modelSql = tableText(model, modelDef.name);
        const platform::db::TableDef targetDef = target.tableDef(targetTable);
        if (!sameFields(modelDef.fields, modelSql, targetDef.fields, tableText(target, targetDef.name)))
            tableRebuild(target, targetDef.name, modelSql, modelDef.fields, targetDef.name);
        else if (sameIndexes(modelDef.indexes, targetDef.indexes))
            return;
        // Reached after a rebuild, when no old index is left, or when just the indexes differ and
        // the old ones must go first.
        for (const IndexText &i : indexTexts(target, targetDef.name))
            target.execute(QStringLiteral("DROP INDEX ") + sqlIdentifier(i.name));
        for (const IndexInfo &i : modelDef.indexes) {
            // The primary key is part of the table statement and already exists with the table.
            if (!i.primary)
                target.createIndex(targetDef.name, i);
        }
    } catch (const platform::Error &e) {
        // The number and source stay as they were, so a caller can still tell errors apart; just
        // the text gains the table.
        throw platform::Error(e.number(), targetTable + QStringLiteral(": ") + e.description(), e.source());
    }
}

bool TableDelete(Database &db, const QString &table)
{
    const QString found = TableNameFind(db, table);
    if (found.isEmpty())
        return false;
    db.execute(QStringLiteral("DROP TABLE ") + sqlIdentifier(found));
    return true;
}

void TableUpgradeFromModel(Database &model, Database &target, const QString &table, bool replaceTable)
{
    try {
        const QString modelTable = TableNameFind(model, table);
        if (modelTable.isEmpty())
            throw platform::Error(3011, QStringLiteral("The model has no table ") + table);
        const QString modelSql = tableText(model, modelTable);
        // Deleting first makes the lookup below find nothing, so the table is created empty from
        // the model and its old rows are gone.
        if (replaceTable)
            TableDelete(target, modelTable);
        const QString targetTable = TableNameFind(target, modelTable);
        if (targetTable.isEmpty()) {
            target.execute(modelSql);
            indexesMakeLikeModel(model, target, modelTable, modelTable);
            return;
        }
        const platform::db::TableDef modelDef = model.tableDef(modelTable);
        const platform::db::TableDef targetDef = target.tableDef(targetTable);
        if (!sameFields(modelDef.fields, modelSql, targetDef.fields, tableText(target, targetTable))) {
            // The rebuilt table takes the model's spelling of its name, so the indexes are made
            // under modelTable and not targetTable.
            tableRebuild(target, modelTable, modelSql, modelDef.fields, targetTable);
            indexesMakeLikeModel(model, target, modelTable, modelTable);
        } else if (!sameIndexes(modelDef.indexes, targetDef.indexes)) {
            indexesMakeLikeModel(model, target, modelTable, targetTable);
        }
    } catch (const platform::Error &e) {
        throw platform::Error(e.number(), table + QStringLiteral(": ") + e.description(), e.source());
    }
}

void DatabaseUpgradeFromModel(const QString &modelPath, const QString &targetPath, bool replaceTables,
                              const WithinUpgrade &within)
{
    Database model = Database::open(modelPath, false, true);
    // Must be asked before the target is opened, since the file exists afterwards in either case.
    // The failure path needs the answer.
    const bool created = !QFileInfo::exists(targetPath);
    Database target = created ? Database::create(targetPath, true) : Database::open(targetPath);
    try {
        // Declared inside the try block, so on an error the transaction object is gone before the
        // handler closes the database.
        platform::db::Transaction tx(target);
        int position = 0;
        for (const QString &table : model.tableNames()) {
            if (isSystemTable(table))
                continue;
            // Counts from 1 and leaves out system tables, so the hook gets positions without gaps.
            ++position;
            if (tableHook())
                tableHook()(table, position);
            TableUpgradeFromModel(model, target, table, replaceTables);
            // Lets the window repaint between tables, as the work runs on the calling thread.
            QCoreApplication::processEvents();
        }
        // Runs when all tables have their new structure and before the commit, so an error in it
        // also undoes the structure changes.
        if (within)
            within(model, target);
        tx.commit();
    } catch (...) {
        target.close();
        // A file that this call made is removed with its lock file; otherwise the next run would
        // take the unfinished file for an existing database. A file that was there before stays.
        if (created) {
            QFile::remove(targetPath);
            QFile::remove(platform::db::lockFilePath(targetPath));
        }
        throw;
    }
    // Both databases are closed before compacting. That step comes after the commit and outside
    // the try block, so an error in it reaches the caller without the new file being removed.
    target.close();
    model.close();
    varto::DbCompact(targetPath, true);
}

}  // namespace upgrade
