#pragma once
// Bringing a database to the structure of a model database. The model is the authority: every
// table of the model ends in the target with the model's fields (types, sizes, defaults, required
// flags, key) and exactly the model's indexes; tables the model lacks, every row and the saved
// queries stay. The engine cannot change or drop a column, so a table that differs is rebuilt:
// the model's table under a temporary name, the rows copied by field name, the old table dropped
// and the new one renamed. Nothing is cut or converted on the way: a value longer than the
// model's declared size stays whole (the size is a declaration, the engine keeps every value).
//
// A target is upgraded in one transaction, together with whatever the caller adds (fix-ups,
// reference rows); a failure anywhere leaves the file as it was. The compaction comes after the
// commit.

#include "platform/db/database.h"

#include <QString>
#include <functional>

namespace upgrade {

using platform::db::Database;

// Where the progress texts go (the upgrade window's progress line). Returns the previous one.
using ProgressText = std::function<void(const QString &text)>;
ProgressText SetProgressText(ProgressText show);
void ProgressShow(const QString &text);

// Called before each model table is brought over, with its name and its position (1, 2, ...):
// tests raise from it to see a failure in the middle of an upgrade. Returns the previous one.
using TableHook = std::function<void(const QString &table, int position)>;
TableHook SetTableHook(TableHook hook);

// What a caller does inside the target's transaction once its structure is the model's.
using WithinUpgrade = std::function<void(Database &model, Database &target)>;

// Brings the target to the model: the model opened plain and read-only, the target with the
// installation key (created, encrypted, when missing; removed again when the upgrade fails).
// Model tables come in the model's order; names beginning with "MSYS" (any letter case) are
// skipped. With replaceTables every model table is made afresh, empty. Then `within`, then the
// commit, then the compaction. Raises platform::Error naming the table and the cause; the target
// is then as it was.
void DatabaseUpgradeFromModel(const QString &modelPath, const QString &targetPath, bool replaceTables,
                              const WithinUpgrade &within = {});

// One table, inside the caller's transaction: made from the model's own text when missing,
// rebuilt when its fields differ from the model's, its indexes made exactly the model's.
void TableUpgradeFromModel(Database &model, Database &target, const QString &table, bool replaceTable);
// Gives the target's table `targetTable` the fields of the model's `modelTable` (rebuilt when
// they differ, rows kept by field name) and exactly its indexes, under the target table's own
// name: the registry books, each a table shaped like one template table.
void TableShapeLike(Database &model, const QString &modelTable, Database &target, const QString &targetTable);
// Drops the table of that name in any letter case; false when there is none.
bool TableDelete(Database &db, const QString &table);
// The table of the database whose name equals `table` in any letter case; "" when none.
QString TableNameFind(Database &db, const QString &table);

}  // namespace upgrade
