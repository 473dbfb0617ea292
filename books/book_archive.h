#pragma once
// The archive of the printed registry books and the students' register numbers. Every printed
// book is a REGIST row of the registry-book database and a copy of its lines in a table of its
// own there; its numbers stand in the enrolment (M_ETHSIA) and history (M_IST) rows of the book's
// semester. Clearing a semester's numbers, writing the book's, the REGIST row and the copy are one
// write transaction on the branch database with the registry-book and work databases attached:
// all of it is there, or none. No widgets: the printing shows the messages.
//
//     BookArchiveInput in;  // the book's choices, texts and numbered lines
//     const BookArchiveResult r = BookArchiveSave(in);
//     if (r.status == BookArchiveStatus::Archived) ... r.id, r.tableName

#include "lib/stored_sql.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace platform::db {
class Database;
}

namespace varto {

// Catalogue messages of the registry book's printing.
inline constexpr long kMsgBookRowMissing = 1060;  // "/&0/": what is missing
inline constexpr long kMsgBookDatabasesBusy = 1061;
inline constexpr long kMsgBookTableNameInvalid = 1062;  // "/&0/": the name

// The registry-book database of the working state, made when it is missing: an encrypted file
// with REGIST made by stored SQL 156. A file without REGIST gets it.
void BookRegistryDatabaseEnsure();

// The name of an archived book's table: the branch code, "A" or "B", "-", the moment
// "yyyy/MM/dd-HH:mm:ss" and "S" for a supplementary book ("001A-2025/01/07-10:15:30").
QString BookArchiveTableName(const QString &branchCode, bool semesterA, const QDateTime &moment, bool supplementary);
// True for a name of that form: the only table names of the registry-book database that reach SQL.
bool BookArchiveTableNameValid(const QString &name);

// True when a main book may clear the register numbers of its semester: the period's end lies in
// the book's school year, and so does today.
bool BookRegisterNumbersResetAllowed(const QDate &periodEnd, const QString &bookSchoolYear);

// Inside the caller's transaction on the branch database. Clears the numbers of the semester of
// the school year's enrolments (stored SQL 167; every school of the branch or one) and of their
// history rows; the other semester's numbers stay.
void BookRegisterNumbersReset(platform::db::Database &branch, bool semesterA, const QString &schoolYear, bool allSchools,
                              qint32 schoolId);

// A line's numbers: its enrolment instance, its number in the book and within its lesson.
struct BookLineNumbers {
    Variant instance;
    qint32 am = 0;
    qint32 aa = 0;
};
// Writes the lines' numbers of the semester (stored SQL 65 or 66) into M_ETHSIA and M_IST,
// inside the caller's transaction on the branch database.
void BookRegisterNumbersWrite(platform::db::Database &branch, bool semesterA, const QList<BookLineNumbers> &lines);

struct BookArchiveInput {
    QString workTable;  // the numbered book in the work database
    SqlFragment orderSuffix = SqlFragment(" ,NAME_INDEX");
    QString title;
    QString sumText;
    QString printDateText;
    bool semesterA = true;
    bool supplementary = false;
    bool allSchools = false;
    QDate enrolledFrom, enrolledTo, promotedFrom, promotedTo;
    QString schoolYear;
    qint32 schoolId = 0;  // 0: all schools
    qint32 parentId = -1;  // a supplementary book: the book it completes
    bool clearNumbers = false;  // a main book whose period allows it
    QList<BookLineNumbers> lines;
};

enum class BookArchiveStatus {
    Archived,
    MainBookExists,  // another computer printed the semester's main book meanwhile (message 258)
    ParentMissing,  // the book that a supplementary book completes is not in REGIST
    InvalidName,  // the branch's file name gives no table name (message 1062)
    Busy,  // another computer held a database beyond the wait (message 1061)
};

struct BookArchiveResult {
    BookArchiveStatus status = BookArchiveStatus::Busy;
    qint32 id = 0;
    qint32 parentId = 0;
    QString tableName;
    QString parentTableName;
};

// Archives the book and writes its numbers in one transaction, after which the caller logs and
// shows it. Nothing is written unless the status is Archived. Other errors rise, with nothing
// written.
BookArchiveResult BookArchiveSave(const BookArchiveInput &in);

// Tests: called inside the archive's transaction after each step (1 the main-book test, 2 the
// clearing, 3 the numbers, 4 the REGIST row, 5 the copy); a hook that raises rolls everything back.
using BookArchiveStepHook = std::function<void(int step)>;
BookArchiveStepHook SetBookArchiveStepHook(BookArchiveStepHook hook);

// The teachers of the students' lines in the semester-A books of a school year, branch and school
// (stored SQL 168), read once: for each student and lesson the teacher of the latest book that
// holds the student's line.
class SemesterATeachers {
public:
    SemesterATeachers(const QString &schoolYear, qint32 branchId, qint32 schoolId);
    // True when the student's line in those books names another teacher (accents, letter case and
    // blanks at the ends aside); false when no book holds the student's line.
    bool changed(double agm, qint32 lessonId, const QString &teacher) const;

private:
    QHash<QString, QString> teachers_;  // "agm/lesson" -> the teacher compared
};

}  // namespace varto
