#pragma once
// The reference rows that a new version brings in its common model, carried into an
// installation's COMMON.MDB inside the transaction of its structure upgrade, in this order:
// duties, stored SQL texts, messages, settings, report fields, operations, roles, list queries.
// Each table has its rule of what is added, overwritten or kept (see each procedure). Progress
// goes to ProgressShow. An error rises to the caller, whose transaction then leaves COMMON.MDB as
// it was; the data version (PrVersion) and the program name (PrName) are written last, so a
// refresh that fails never leaves the new version behind.

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QString>

namespace upgrade {

using platform::db::Database;

// The whole refresh, `common` being COMMON.MDB inside its upgrade transaction.
void CommonReferenceRowsRefresh(Database &model, Database &common);

// Duties the installation lacks, added under the model's DUTY_ID; existing duties never change.
void DutiesUpgrade(Database &model, Database &common);
// Every model phrase (message), by its id: an existing row gets the model's text, a missing one
// is added under the model's id.
void PhrasesRefresh(Database &model, Database &common);
void SystemMessagesRefresh(Database &model, Database &common);
// Settings: a missing one is added whole; an existing one takes USEREDIT, LINE_TYPE and
// COMMENTS and keeps its value, except the rows named exactly "PrName" and "PrVersion", whose
// values from the model are handed back for the caller to write last.
struct SettingValue {
    QString lineName;
    platform::Variant value;
};
QList<SettingValue> SystemValuesRefresh(Database &model, Database &common);
void SystemValuesWrite(Database &common, const QList<SettingValue> &values);
// ReportFields and AppOperations become the model's rows, ids included.
void ReportFieldsReplace(Database &model, Database &common);
void AppOperationsReplace(Database &model, Database &common);
// Only into an installation without roles: the model's roles, then administrators role 3, other
// operators 4, the built-in administrator 1 and the built-in operator without a code 2 (found by
// their stored forms: the hash of the installation's built-in administrator code, the no-code
// mark).
void RolesInstall(Database &model, Database &common);
// List queries: a missing one is added; an existing one with Updatable on takes the model's
// texts; one with Updatable off is the installation's own and stays.
void ListQueriesRefresh(Database &model, Database &common);

// Adds a copy of the source's current row to the table: every field that the table has under the
// same name (letter case aside) and of the same type; the table's counter too when `counters`.
void RowCopyByName(Database &db, const platform::db::Recordset &source, const QString &table, bool counters);
// Adds a copy of the source's current row to the table: every field that the table has under the
// same name (letter case aside) and of the same type, the key included. Returns the new row's
// value of `fieldName` (Empty for "%NOFIELD%").
platform::Variant RecordAppendCopy(Database &db, const platform::db::Recordset &source, const QString &table,
                                   const QString &fieldName);

}  // namespace upgrade
