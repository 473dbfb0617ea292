#pragma once
// The user-action log: the table Actions of UserActions.MDB in the data folder. Every operation
// that changes data adds one row: who, where and when, a title, the query that selects the rows
// concerned and, unless the caller gives its own data text, those rows as text, so that the state
// of the data after the operation can be read later.
//
// The rows are copies of personal data, so UserActions.MDB is encrypted with the installation
// password like every other database of the data folder.

#include <QString>

namespace varto {

// The query of an action that has none, and the data text of such an action without data.
inline constexpr char kNoQuery[] = "No Query";
inline constexpr char kNoData[] = "No Data";

// Adds one row to Actions and returns its ID.
//
// query: "No Query", a SELECT, or with queryIsTable a table name with an optional condition
// ("M_MASTER WHERE ID=" + number). The query is run to list the rows, so it is code-built: a
// value from outside goes into it only as a number or through platform::db::sqlQuote.
// dbPath: the database the query runs on; empty means the branch database (BranchDBPath), and the
// caller's variable then holds that path.
// data: the data text; when empty, it becomes the rows of the query, one line per row, the fields
// separated by ";" ("NULL" for a missing value, "{Memo}" for a long text, "No record" when the
// query selects nothing), or "No Data" for "No Query". With queryIsTable the query is then run as
// "SELECT * FROM " + query, which the caller's variable then holds. A given data text is stored
// as it is and the query is left unchanged.
// The query is stored cut to its first 255 characters. Errors (the query, the log database) rise
// to the caller; a log database that cannot be opened ends the program (OpenDB).
qint32 UserActionLog(const QString &title, QString &query, bool queryIsTable, QString &dbPath,
                     const QString &data = QString());
// The same, for callers that do not need the query and the path back.
qint32 UserActionLog(const QString &title, const QString &query, bool queryIsTable, const QString &dbPath = QString(),
                     const QString &data = QString());

// Creates UserActions.MDB (encrypted) when it is missing and the table Actions with its index
// UserID when the database has none. Run once at start-up, after the data folder is known.
void UserActionsDBEnsure();

}  // namespace varto
