/*
 * Records runs in the Queries table and reads them back by ID. The functions that add or find a
 * row open the database anew from the path they are given, so no connection or cached row outlives
 * a call. The table has to exist by then, which is why SavedStatementsEnsure comes before them.
 */
#include "tools/dbtools/tabscope/saved_statements.h"

#include "lib/db_access.h"
#include "lib/model_databases.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/files.h"
#include "platform/os/program_folder.h"

#include <QFile>

namespace tabscope {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

QString SavedStatementsPath()
{
    return platform::os::joinPath(platform::os::programFolder(), QStringLiteral("Tabscope.MDB"));
}

void SavedStatementsEnsure(const QString &path)
{
    // A file that is there counts as complete without a look inside, so a failed build must not
    // leave one.
    if (QFile::exists(path))
        return;
    try {
        varto::ModelDatabaseBuild(QStringLiteral("Tabscope"), path, true);
    } catch (...) {
        // A file without its table would count as made at the next start.
        QFile::remove(path);
        throw;
    }
}

int SavedStatementAdd(const QString &path, const SavedStatement &s)
{
    Database db = varto::OpenDB(path, false, false);
    // The values are bound, so quotes in the operator's statement do not end the INSERT early.
    db.execute(QStringLiteral("INSERT INTO Queries (ACTIVE, Q, ER, DB, RSource) VALUES (1, ?, ?, ?, ?)"),
               {Variant(s.q.trimmed()), Variant(s.er), Variant(s.db), Variant(s.rSource)});
    // last_insert_rowid() answers for its own connection, so it has to be asked on the same db
    // that did the INSERT.
    Recordset rs = db.openRecordset(QStringLiteral("SELECT last_insert_rowid()"), RecordsetType::ForwardOnly);
    return int(rs.field(0).value().toInt());
}

std::optional<SavedStatement> SavedStatementFind(const QString &path, int id)
{
    Database db = varto::OpenDB(path, false, true);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT ID, Q, ER, DB, RSource FROM Queries WHERE ID = ?"),
                                    RecordsetType::Snapshot, {Variant(qint64(id))});
    if (rs.eof())
        return std::nullopt;
    SavedStatement s;
    s.id = int(rs.value(QStringLiteral("ID")).toInt());
    s.q = rs.value(QStringLiteral("Q")).toString();
    s.er = rs.value(QStringLiteral("ER")).toString();
    s.db = rs.value(QStringLiteral("DB")).toString();
    s.rSource = rs.value(QStringLiteral("RSource")).toString();
    return s;
}

double RecCount(const QString &sql, const QString &databasePath)
{
    return varto::DbRecordCount(sql, databasePath);
}

}  // namespace tabscope
