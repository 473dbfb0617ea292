#pragma once
// The history of the printed registry books: the list of the archived books of the branch, the
// REGIST row of one book read by its name, its archived lines, its school, and the lock and the
// deletion of a book. No widgets: the history window (frmR_Book1Hist) asks the questions and shows
// the messages.
//
// A deleted book keeps its REGIST row and its lines, with "DEL" before the row's TableName; the
// lists, the main-book tests and the teacher lookups leave such rows out.

#include "platform/base/variant.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace platform::db {
class Database;
class Recordset;
}  // namespace platform::db

namespace varto {

using platform::Variant;

// A line of the history list: the book's TableName without blanks at the ends, " #" and its ID.
struct BookHistoryLine {
    qint32 id = 0;
    QString text;
};
// The books of the branch and school (0: every school), stored SQL 157; in supplementary mode the
// main books of the school year that a supplementary book may complete, stored SQL 162.
QList<BookHistoryLine> BookHistoryListRead(bool supplementary, const QString &schoolYear, qint32 branchId, qint32 schoolId);
// The TableName of a list line: its text up to its first " #".
QString BookHistoryLineTableName(const QString &lineText);

// What the history and the restore take of a REGIST row.
struct ArchivedBook {
    qint32 id = 0;
    QString tableName;
    QString title;
    QString sumText;
    QString printDate;
    QString semester;
    QDate to;  // invalid when the row has none
    bool isChild = false;
    bool schoolsAll = false;
    bool locked = false;
    Variant schoolId;  // Null in rows of older versions
    Variant shortOrder;
    Variant parentId;
};
// The row whose TableName is the name (bound); nothing when no row has it.
std::optional<ArchivedBook> ArchivedBookRead(platform::db::Database &books, const QString &tableName);
// The book's archived lines in their printed order (AM), read-only. Only a name of the archive's
// form reaches SQL: the caller checks it (BookArchiveTableNameValid). A missing table raises
// err::TableNotFound.
platform::db::Recordset ArchivedBookLinesOpen(platform::db::Database &books, const QString &tableName);

// "Όλες" for a book of every school, else the NAME of the school in the branch database.
QString BookSchoolText(bool schoolsAll, const Variant &schoolId);

// The lock flag of the book (GetField, its message shown), "%ERROR%" when the row is missing.
Variant BookLockedGet(qint32 id);
// The book that a book completes (its ParentID), "%ERROR%" when the row is missing.
Variant BookParentGet(qint32 id);
// Locks the book (PutField); false after PutField's message when the row is missing or held.
bool BookLock(qint32 id);
// Deletes a supplementary book (stored SQL 160), or a main book with its supplementary books
// (stored SQL 161).
void BookDelete(qint32 id, bool supplementary);

}  // namespace varto
