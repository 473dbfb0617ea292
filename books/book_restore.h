#pragma once
// The register numbers of the enrolments put back from an archived registry book: for a main book
// the semester's numbers of the book's school year (and school) are cleared first, then every
// line's pair is written into its enrolment (M_ETHSIA) and history rows (M_IST); a supplementary
// book only writes its own lines. All of it is one write transaction of the branch database: it
// is there whole, or not at all. No widgets: the history window asks and shows the messages.
//
//     const BookRestoreResult r = BookNumbersRestore(SelectedBookTableName);
//     if (r.status == BookRestoreStatus::Restored) ... message 220

#include "books/book_archive.h"

#include <QString>
#include <functional>

namespace platform::db {
class Database;
}

namespace varto {

enum class BookRestoreStatus {
    Restored,
    BookMissing,  // no REGIST row has the name (message 1065)
    InvalidName,  // the name is not one of the archive's (message 1063)
    TableMissing,  // the book's lines are not in the registry-book database (message 1064)
    NoPeriodEnd,  // the book has no end of its period, so no school year (message 1067)
    Busy,  // another computer held the enrolments beyond the wait (message 1066)
};

struct BookRestoreResult {
    BookRestoreStatus status = BookRestoreStatus::Busy;
    int lines = 0;  // the book's lines written
};

// Restores from the book whose REGIST TableName is the name (bound, never pasted). The semester,
// the school year (of the book's To) and whether it is a supplementary book come from the row;
// a main book of all schools (SchoolsAll, SchoolID 0, or ShortOrder -1 of older rows) clears
// every school of the year, any other its SchoolID. Nothing is written unless Restored; other
// errors rise with nothing written.
BookRestoreResult BookNumbersRestore(const QString &tableName);

// Inside the caller's transaction on the branch database: sets the semester's pair ("A":
// ARIU_MAUHT and AA, any other: ARIU_MAUHT_B and AA_B) to 0 in the undeleted enrolments of the
// school year, of the school (0 or less: every school), and in their M_IST rows.
void SemesterNumbersClear(platform::db::Database &branch, const QString &semester, const QString &schoolYear, qint32 school);

// Inside the caller's transaction: writes the lines' pairs of the semester into M_ETHSIA and
// M_IST through stored SQL 65 ("A") or 66 (any other).
void BookLineNumbersWrite(platform::db::Database &branch, const QString &semester, const QList<BookLineNumbers> &lines);

// Tests: called inside the restore's transaction after the clearing (1) and after the lines (2);
// a hook that raises rolls everything back.
using BookRestoreStepHook = std::function<void(int step)>;
BookRestoreStepHook SetBookRestoreStepHook(BookRestoreStepHook hook);

}  // namespace varto
