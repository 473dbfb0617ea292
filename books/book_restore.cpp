/*
 * Puts the register numbers of an archived book back into the branch database. The book's row and
 * lines are first read from the registry-book database and checked, and the branch is touched only
 * when they are usable. Clearing the semester's old numbers and writing the archived ones then
 * share one transaction, so a failure between them does not leave the semester without numbers. A
 * supplementary book skips the clearing and writes just its own lines.
 */
#include "books/book_restore.h"

#include "books/book_history.h"
#include "core/school_calendar.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"

#include <optional>

namespace varto {

using platform::Error;
using platform::db::Database;
using platform::db::PreparedQuery;
using platform::db::Recordset;

namespace {

BookRestoreStepHook stepHook;

// Called between the stages of the restore, inside the open transaction; an Error thrown by the
// hook takes the same path as a database error.
void step(int n)
{
    if (stepHook)
        stepHook(n);
}

// The school whose enrolments a main book clears: 0 (every school) for a book of all schools,
// an older row's -1 included.
qint32 clearedSchool(const ArchivedBook &b)
{
    if (b.schoolsAll || (!b.shortOrder.isNull() && !b.shortOrder.isEmpty() && b.shortOrder.toInt() == -1))
        return 0;
    // The school id is used when it has a value, else shortOrder. Anything negative becomes 0,
    // which the clearing reads as every school.
    const Variant school = b.schoolId.isNull() || b.schoolId.isEmpty() ? b.shortOrder : b.schoolId;
    return qint32(std::max<qint64>(0, NullToDefault(school).toInt()));
}

}  // namespace

// Zeroes one semester's pair of columns in both M_IST and M_ETHSIA and leaves the other semester's
// alone. The two updates choose their rows by the same enrolments: not deleted, of the school
// year, and of the school unless it is 0 or less.
void SemesterNumbersClear(Database &branch, const QString &semester, const QString &schoolYear, qint32 school)
{
    const QString numbers = semester == QLatin1String("A") ? QStringLiteral("ARIU_MAUHT = 0, AA = 0") : QStringLiteral("ARIU_MAUHT_B = 0, AA_B = 0");
    const QString enrolments = QStringLiteral("FROM M_ETHSIA WHERE NOT DELETED AND SXOL_ETOS = ? AND (? <= 0 OR SCHOOL_ID = ?)");
    const QList<Variant> params{schoolYear, qint64(school), qint64(school)};
    branch.execute(QStringLiteral("UPDATE M_IST SET ") + numbers + QStringLiteral(" WHERE INSTANCE IN (SELECT INSTANCE ") + enrolments +
                       QLatin1Char(')'),
                   params);
    branch.execute(QStringLiteral("UPDATE M_ETHSIA SET ") + numbers + QStringLiteral(" WHERE ETHSIA_ID IN (SELECT ETHSIA_ID ") + enrolments +
                       QLatin1Char(')'),
                   params);
}

void BookLineNumbersWrite(Database &branch, const QString &semester, const QList<BookLineNumbers> &lines)
{
    BookRegisterNumbersWrite(branch, semester == QLatin1String("A"), lines);
}

// Hands back the hook that was set before, so a caller can put it back when done.
BookRestoreStepHook SetBookRestoreStepHook(BookRestoreStepHook hook)
{
    BookRestoreStepHook previous = std::move(stepHook);
    stepHook = std::move(hook);
    return previous;
}

BookRestoreResult BookNumbersRestore(const QString &tableName)
{
    const WorkingState &s = State();
    BookRestoreResult r;
    std::optional<ArchivedBook> book;
    QList<BookLineNumbers> lines;
    {
        Database books = OpenDB(s.RegistryBookDBPath, false, true);
        book = ArchivedBookRead(books, tableName);
        if (!book) {
            r.status = BookRestoreStatus::BookMissing;
            return r;
        }
        if (!BookArchiveTableNameValid(book->tableName)) {
            r.status = BookRestoreStatus::InvalidName;
            return r;
        }
        // The period end gives the school year to clear, so a main book cannot be restored without
        // it. A supplementary book clears nothing and needs no date.
        if (!book->isChild && !book->to.isValid()) {
            r.status = BookRestoreStatus::NoPeriodEnd;
            return r;
        }
        try {
            Recordset rs = ArchivedBookLinesOpen(books, book->tableName);
            for (; !rs.eof(); rs.moveNext())
                lines.append({rs.value(QStringLiteral("INSTANCE_ID")), qint32(NullToDefault(rs.value(QStringLiteral("AM"))).toInt()),
                              qint32(NullToDefault(rs.value(QStringLiteral("AA"))).toInt())});
        } catch (const Error &e) {
            // Only a missing line table becomes a status; other errors go on to the caller.
            if (e.number() != platform::db::err::TableNotFound)
                throw;
            r.status = BookRestoreStatus::TableMissing;
            return r;
        }
    }

    Database branch = OpenDB(s.BranchDBPath, false, false);
    std::optional<platform::db::Transaction> t = TransactionBeginWithin(branch, branch.busyTimeout());
    if (!t)
        return r;  // Busy
    try {
        if (!book->isChild)
            SemesterNumbersClear(branch, book->semester, SchoolYearOfDate(book->to), clearedSchool(*book));
        step(1);
        BookLineNumbersWrite(branch, book->semester, lines);
        step(2);
        t->commit();
    } catch (const Error &e) {
        // The transaction is ended before the error is sorted, so neither the Busy answer nor the
        // rethrow leaves it open.
        t.reset();
        if (e.number() == platform::db::err::Locked)
            return r;  // Busy: nothing written
        throw;
    }
    r.status = BookRestoreStatus::Restored;
    r.lines = int(lines.size());
    return r;
}

}  // namespace varto
