#pragma once
// The data folder's own subfolders and the tables of the common database that the program adds
// itself. Several instances may prepare the same data folder at once: a folder or table made
// meanwhile by another instance is simply found.

#include "platform/db/database.h"

#include <QString>
#include <QStringList>

namespace varto {

// Sets the folder paths of the working state from its data folder (setPreparedFolders) and makes
// the ten folders that the program writes into when they are missing, in order: TEMPLATES,
// ACTIONS, GENF, GENF/STFOLD, GENF/TCFOLD, INVOICES, InvTemplates, PaymentsImports, RefundImports,
// UNDO. A name that exists as a file counts as present. A folder that cannot be made keeps its
// path (a later use then fails on the missing folder, never on some other place) and message 317
// names it; the procedure goes on with the next folder.
void DataFoldersPrepare();

// Creates the table UNION_STUDENTS (students linked across branches), with its unique index on
// SERIAL, in the common database when it is missing; an existing table is left as it is, whatever
// its columns.
void UnionStudentsTableEnsure();

// Runs the statements (a CREATE TABLE and its indexes) when the database has no table of that
// name, letter case aside. The test is made again under the write lock, so two programs that
// start at once make the table once.
void TableCreateWhenMissing(platform::db::Database &db, const QString &table, const QStringList &statements);

}  // namespace varto
