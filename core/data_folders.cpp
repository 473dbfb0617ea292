#include "core/data_folders.h"

#include "core/messages_counters.h"

#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/fatal_error.h"
#include "lib/files.h"
#include "lib/stored_sql.h"

#include "platform/ui/prompts.h"

#include <QDir>

namespace varto {

namespace {

const QString kUnionStudentsTable = QStringLiteral("UNION_STUDENTS");
// The statement as older programs ran it; the model of the common database holds the same one.
const QString kUnionStudentsSql = QStringLiteral(
    "create table UNION_STUDENTS (ISDELETED YESNO, UNIONID text(50) CONSTRAINT UNIONID PRIMARY KEY, BRANCH "
    "INTEGER, MASTERID INTEGER, MASTERAGM INTEGER, UNION_ID_CHAIN text(50), CARGO text(250), Stamp DATETIME, "
    "SERIAL INTEGER)");
// The guard of SERIAL, made with the table (an older table keeps what it has).
const QString kUnionStudentsSerialIndexSql =
    QStringLiteral("CREATE UNIQUE INDEX UNION_SERIAL ON UNION_STUDENTS (SERIAL)");

// Shows a message of the catalogue with an OK button: "^" and the pilcrow start a new line, the
// parameters fill the placeholders. A number missing from the catalogue ends the program.
void folderEnsure(const QString &path)
{
    if (FolderExists(path))
        return;
    QDir().mkdir(path);
    if (!FolderExists(path))
        platform::ui::messageBox(GetMessage(317, {path}), platform::ui::Buttons::Ok);
}

bool hasTable(const platform::db::Database &db, const QString &table)
{
    return db.tableNames().contains(table, Qt::CaseInsensitive);
}

}  // namespace

void DataFoldersPrepare()
{
    WorkingState &s = State();
    s.setPreparedFolders();
    for (const QString *path :
         {&s.TemplatesFolderPath, &s.ActionsFolderPath, &s.GeneralFilesFolderPath, &s.StudentFoldersPath,
          &s.TeacherFoldersPath, &s.InvoicesFolderPath, &s.InvTemplatesFolderPath, &s.PaymentsImportsFolderPath,
          &s.RefundImportsFolderPath, &s.UndoFolderPath})
        folderEnsure(*path);
}

void TableCreateWhenMissing(platform::db::Database &db, const QString &table, const QStringList &statements)
{
    if (hasTable(db, table))
        return;
    platform::db::Transaction tx(db);
    if (hasTable(db, table))
        return;
    for (const QString &statement : statements)
        db.execute(statement);
    tx.commit();
}

void UnionStudentsTableEnsure()
{
    platform::db::Database db = OpenDB(State().CommonDBPath, false, false);
    TableCreateWhenMissing(db, kUnionStudentsTable, {kUnionStudentsSql, kUnionStudentsSerialIndexSql});
}

}  // namespace varto
