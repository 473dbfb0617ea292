#pragma once
// The viewer's own database of the statements it ran: Tabscope.MDB in the program folder, table
// Queries, one row per run (refused, cancelled and failed runs too). The viewer only adds rows, so
// the row with ID n is the n-th statement, which the chooser finds by its position.

#include <QString>
#include <optional>

namespace tabscope {

// The program folder's Tabscope.MDB.
QString SavedStatementsPath();

// Makes the database (encrypted, with an empty Queries table) when the file is missing. A file
// that cannot be made whole is not left behind.
void SavedStatementsEnsure(const QString &path);

struct SavedStatement {
    int id = 0;
    QString q;  // the statement, trimmed
    QString er;  // the error of that run; "" when it ran without one
    QString db;  // the database the viewer showed
    QString rSource;  // the viewer's record source after the run
};

// Adds the run as a new row (ACTIVE true); its ID.
int SavedStatementAdd(const QString &path, const SavedStatement &statement);
// The row of that ID; nothing when there is none.
std::optional<SavedStatement> SavedStatementFind(const QString &path, int id);

// The rows of the query or table of the database (the chooser's size, the viewer's row count).
double RecCount(const QString &sql, const QString &databasePath);

}  // namespace tabscope
