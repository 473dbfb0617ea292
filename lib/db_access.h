#pragma once
// The library's procedures for reaching the databases. Each opens the database it is given, does
// one small job (run a statement, count rows, read or write one field, add one row, take a
// maximum) and lets its handle go; data-bound forms instead keep their data sources open while
// they are shown (FormDataControlsBind). An open joins the connection that the thread already has
// on the file, so while a Transaction is under way there, every one of these runs inside it and
// commits or rolls back with it.
//
// SQL fragments (criteria, field expressions, statements) are built by the code; a value that
// comes from outside goes into them only through platform::db::sqlQuote (or as a bound parameter
// of DbExecute), so that it can never change what the statement does.

#include "platform/base/variant.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace varto {

using platform::Variant;

// What the field lookups return instead of raising, when no row matches or a lock is refused.
inline constexpr char kErrorValue[] = "%ERROR%";
// Tells DbAddNewRecord that no field value is wanted back.
inline constexpr char kNoField[] = "%NOFIELD%";
bool IsErrorValue(const Variant &value);

// Opens the database, trying 20 times 0.2 s apart (window messages go on meanwhile, the
// operator's input is dropped); each failed
// try is written to the open-failure log "<program>.OpenDBError.log" in the program folder. After
// the 20th failure the log gets the diagnosis and the program ends through FatalError.
platform::db::Database OpenDB(const QString &path, bool exclusive, bool readOnly);
// The program's SQL functions (the search key, DebtBalance) for a database opened without OpenDB
// (a file that may be skipped when it cannot be opened, with no retries).
void SqlFunctionsRegister();

// Runs one statement in one transaction: all its rows change, or none and the error (for a lock
// that did not come, err::Locked) rises to the caller.
void DbExecute(const QString &sql, const QString &path, const QList<Variant> &params = {});
// The number of rows of a query (or a table).
double DbRecordCount(const QString &sql, const QString &path);

// "SELECT <field> FROM [t1],[t2] WHERE <criteria>": the first row's value (Null stays Null), or
// "%ERROR%" when no row matches ("GETFIELD ERROR. Find=<criteria>" shown when asked).
Variant GetField(const QString &path, const QString &tables, const QString &criteria, const QString &field,
                 bool showError);
// The named field of the first row of the query, or "%ERROR%".
Variant GetFieldTopRecord(const QString &path, const QString &sql, const QString &field, bool showError);
// Writes the value into the first row of "SELECT <field> FROM <table> WHERE <criteria>" and
// returns it as read back; "%ERROR%" when no row matches or the row is locked by someone else.
Variant PutField(const QString &path, const QString &table, const QString &criteria, const QString &field,
                 const Variant &value, bool showError);

// Starts editing the current row with its lock. Without waiting, a refusal shows the engine's
// message and gives False. With waiting, it tries again, letting window messages (not the
// operator's input) through, and
// after a long wait asks the operator whether to go on trying; False only when the operator
// cancels. Errors other than a lock rise to the caller. An empty recordset ends the program.
bool LockEdit(platform::db::Recordset &rs, bool wait);

// A write transaction on the database that waits at most waitMs for another writer's lock (the
// database's own wait is kept for later writes); nullopt when the lock did not come. Other errors
// rise to the caller.
std::optional<platform::db::Transaction> TransactionBeginWithin(platform::db::Database &db, int waitMs);

// Adds a row holding only the table's defaults and returns the named field of it (its counter),
// or Empty with "%NOFIELD%" or a name that no field has exactly.
Variant DbAddNewRecord(const QString &path, const QString &sqlOrTable, const QString &field);
// The largest value of the field; Empty for a table without rows or with only Nulls.
Variant DbMaxValue(const QString &path, const QString &table, const QString &field);

// Points every data source of the form at the database (opened through OpenDB when it refreshes).
void FormDataControlsBind(QObject *form, const QString &path, bool withPassword);

// How the procedures above wait. Tests replace the pause (so 20 tries take no time) and shorten
// the lock waits; programs keep the defaults.
struct DbAccessTimings {
    std::function<void(int milliseconds)> wait;  // empty: platform::os::waitMsWithoutInput
    int busyTimeoutMs = 5000;  // a write waits this long for another writer
    int lockPatienceMs = 15000;  // LockEdit's wait before it asks the operator
};
DbAccessTimings SetDbAccessTimings(DbAccessTimings timings);  // returns the previous ones

}  // namespace varto
