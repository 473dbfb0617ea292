/*
 * Archives the lines of a registry book from the work database as a table of its own in the
 * registry-book database, described by one REGIST row, and writes the register numbers back to the
 * branch. BookArchiveSave attaches both databases to the branch connection, so that a single
 * transaction covers the numbers, the REGIST row and the copied table. The table name, built from
 * branch code, semester and time, ties a REGIST row to its lines. SemesterATeachers later follows
 * those names to learn which teacher a student had in a lesson. Several statements are numbered
 * texts fetched through GetSQL.
 */
#include "books/book_archive.h"

#include "books/stored_query.h"
#include "core/branches.h"
#include "core/school_calendar.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/attachment.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"
#include "platform/os/clock.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace varto {

using platform::Error;
using platform::db::AttachedFile;
using platform::db::Database;
using platform::db::PreparedQuery;
using platform::db::RecordsetType;
using platform::db::sqlIdentifier;

namespace {

// Shared by the whole module and empty unless set. BookArchiveSave calls it between its stages
// inside the try block, so an Error thrown by the hook takes the same path as a database failure
// at that point.
BookArchiveStepHook stepHook;

void step(int n)
{
    if (stepHook)
        stepHook(n);
}

const QString kBooks = QStringLiteral("books");
const QString kWork = QStringLiteral("work");

// The student number arrives as a double and is rounded to a whole number, so 1234.0 with lesson 7
// gives 1234/7. The slash keeps student 12, lesson 3 apart from student 1, lesson 23.
QString teacherKey(double agm, qint32 lessonId)
{
    return QString::number(qint64(std::llround(agm))) + QLatin1Char('/') + QString::number(lessonId);
}

// Stored and current names both pass through here, so they are cut and folded alike. Names that
// differ only after the 50th character, or in spaces at the ends, count as the same.
QString teacherCompared(const QString &teacher)
{
    return TextGreekUpper(teacher.left(50)).trimmed();
}

// The statement that made the work table, made to create the archived table in the registry-book
// database with the same fields.
QString archiveTableSql(Database &branch, const QString &workTable, const QString &archiveTable)
{
    const QList<QList<Variant>> rows =
        PreparedQuery(branch, QStringLiteral("SELECT sql FROM ") + sqlIdentifier(kWork) +
                                  QStringLiteral(".sqlite_master WHERE type = 'table' AND name = ?"))
            .rows({workTable});
    if (rows.isEmpty())
        throw Error(platform::db::err::TableNotFound, QStringLiteral("Δεν βρέθηκε ο πίνακας %1 της βάσης εργασίας.").arg(workTable),
                    QStringLiteral("BookArchiveSave"));
    // The table name may be in brackets, in double quotes or bare. The match ends just after the
    // opening parenthesis, so what follows is the field list.
    static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\\[[^\\]]*\\]|\"[^\"]*\"|[^\\s(]+)\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    QString sql = rows.first().value(0).toString();
    const QRegularExpressionMatch m = head.match(sql);
    if (!m.hasMatch())
        throw Error(Error::InvalidArgument, QStringLiteral("Ο πίνακας %1 της βάσης εργασίας δεν έχει αναγνώσιμο ορισμό.").arg(workTable),
                    QStringLiteral("BookArchiveSave"));
    // Only the head is replaced: CREATE TABLE [W] (AGM REAL) keeps AGM REAL) behind the new name.
    // The fields stay in the same order, which the SELECT * copy in BookArchiveSave depends on.
    return QStringLiteral("CREATE TABLE ") + sqlIdentifier(kBooks) + QLatin1Char('.') + sqlIdentifier(archiveTable) +
           QStringLiteral(" (") + sql.mid(m.capturedLength());
}

// A table name of the moment that no book has yet: a second book in the same second takes the next.
QString freeArchiveTableName(Database &branch, const QString &code, const BookArchiveInput &in, QDateTime &moment)
{
    // ?1 stands twice but is bound once. Both places are asked because a table and a REGIST row
    // can exist without each other.
    PreparedQuery taken(branch, QStringLiteral("SELECT 1 FROM ") + sqlIdentifier(kBooks) +
                                    QStringLiteral(".sqlite_master WHERE upper(name) = upper(?1) UNION ALL SELECT 1 FROM ") +
                                    sqlIdentifier(kBooks) + QStringLiteral(".REGIST WHERE TableName = ?1"));
    for (;;) {
        const QString name = BookArchiveTableName(code, in.semesterA, moment, in.supplementary);
        if (!taken.exists({name}))
            return name;
        // The caller's moment moves too, so the Stamp written to REGIST still agrees with the
        // name.
        moment = moment.addSecs(1);
    }
}

}  // namespace

void BookRegistryDatabaseEnsure()
{
    const QString path = State().RegistryBookDBPath;
    if (!QFileInfo::exists(path)) {
        try {
            Database::create(path, true).close();
        } catch (const Error &e) {
            if (e.number() != platform::db::err::DatabaseExists)
                throw;  // else another computer made it meanwhile
        }
    }
    Database db = OpenDB(path, false, false);
    // A file left without REGIST by an interrupted earlier call is completed here, and a finished
    // one is left alone, so the function can be called before each save.
    if (db.tableNames().contains(QStringLiteral("REGIST"), Qt::CaseInsensitive))
        return;
    const BoundSql create = GetSQL(156);
    platform::db::Transaction t(db);
    db.execute(create.sql, create.params);
    t.commit();
}

// Branch 001, semester A, 5 March 2025 at 14:07:09 gives 001A-2025/03/05-14:07:09, with an S at
// the end for a supplementary book. The slashes, colons and hyphens mean the name must be quoted
// by sqlIdentifier in SQL.
QString BookArchiveTableName(const QString &branchCode, bool semesterA, const QDateTime &moment, bool supplementary)
{
    return branchCode + (semesterA ? QStringLiteral("A") : QStringLiteral("B")) + QLatin1Char('-') +
           moment.toString(QStringLiteral("yyyy/MM/dd-HH:mm:ss")) + (supplementary ? QStringLiteral("S") : QString());
}

// Describes the names that BookArchiveTableName builds, provided the branch code is three Latin
// letters or digits. Change the two together, because SemesterATeachers passes over a book whose
// name does not match.
bool BookArchiveTableNameValid(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Za-z]{3}[AB]-\\d{4}/\\d\\d/\\d\\d-\\d\\d:\\d\\d:\\d\\dS?$"));
    return pattern.match(name).hasMatch();
}

// Three school years must agree: that of the period's end, that of the book and today's. Last
// year's book is refused even when its own period fits, since today lies in another year.
bool BookRegisterNumbersResetAllowed(const QDate &periodEnd, const QString &bookSchoolYear)
{
    const QString endYear = SchoolYearOfDate(periodEnd);
    return endYear == bookSchoolYear && SchoolYearOfDate(platform::os::today()) == endYear;
}

void BookRegisterNumbersReset(Database &branch, bool semesterA, const QString &schoolYear, bool allSchools, qint32 schoolId)
{
    // The school condition is spliced in as SQL text, so the id goes through SqlFragment::number;
    // for all schools a blank takes its place.
    const BoundSql q = allSchools ? GetSQL(167, {schoolYear, SqlFragment(" ")})
                                  : GetSQL(167, {schoolYear, SqlFragment(" AND SCHOOL_ID = ") + SqlFragment::number(schoolId)});
    // Each semester has its own pair of columns, so clearing one leaves the numbers of the other.
    const QString numbers = semesterA ? QStringLiteral("ARIU_MAUHT = 0, AA = 0") : QStringLiteral("ARIU_MAUHT_B = 0, AA_B = 0");
    PreparedQuery enrolment(branch, QStringLiteral("UPDATE M_ETHSIA SET ") + numbers + QStringLiteral(" WHERE ETHSIA_ID = ?"));
    PreparedQuery history(branch, QStringLiteral("UPDATE M_IST SET ") + numbers + QStringLiteral(" WHERE INSTANCE = ?"));
    for (const QList<Variant> &row : PreparedQuery(branch, q.sql).rows(q.params)) {
        // the columns of text 167: ETHSIA_ID, the four numbers, INSTANCE
        enrolment.execute({row.value(0)});
        // An enrolment without an INSTANCE has no M_IST row to clear.
        if (!row.value(5).isNull())
            history.execute({row.value(5)});
    }
}

void BookRegisterNumbersWrite(Database &branch, bool semesterA, const QList<BookLineNumbers> &lines)
{
    const long text = semesterA ? 65 : 66;
    // The table name becomes part of the text, so each of the two tables needs a statement of its
    // own.
    const auto statement = [&](const char *table) {
        return StoredQuery(branch, GetSQL(text, {SqlFragment::identifier(QString::fromLatin1(table)), qint64(1), qint64(2), qint64(3)}));
    };
    StoredQuery enrolment = statement("M_ETHSIA");
    StoredQuery history = statement("M_IST");
    for (const BookLineNumbers &l : lines) {
        // Same four positions as in the GetSQL call above. The first belongs to the table name,
        // already fixed in the text, and is therefore left empty.
        const QList<Variant> args = {Variant(), qint64(l.am), qint64(l.aa), l.instance};
        enrolment.execute(args);
        history.execute(args);
    }
}

// Returns the previous hook so that the caller can put it back afterwards.
BookArchiveStepHook SetBookArchiveStepHook(BookArchiveStepHook hook)
{
    BookArchiveStepHook previous = std::move(stepHook);
    stepHook = std::move(hook);
    return previous;
}

// A result left at its defaults means Busy, and the other outcomes set their status explicitly. A
// return before the commit leaves the transaction uncommitted, so the numbers and REGIST stay as
// they were.
BookArchiveResult BookArchiveSave(const BookArchiveInput &in)
{
    const WorkingState &s = State();
    BookArchiveResult r;
    const QString code = BranchCodeGet(s.BranchDBFileName);
    QDateTime moment = platform::os::now();
    // Milliseconds are dropped because the table name holds whole seconds and Stamp should carry
    // the same moment.
    moment.setTime(QTime(moment.time().hour(), moment.time().minute(), moment.time().second()));
    // Tested before any database is opened. A branch code of two characters, for example, ends
    // here, and the rejected name goes back to the caller.
    if (!BookArchiveTableNameValid(BookArchiveTableName(code, in.semesterA, moment, in.supplementary))) {
        r.status = BookArchiveStatus::InvalidName;
        r.tableName = BookArchiveTableName(code, in.semesterA, moment, in.supplementary);
        return r;
    }
    // Works on its own connection and commits by itself, so it has to finish before the file is
    // attached and locked below. What it creates stays even if the save fails.
    BookRegistryDatabaseEnsure();

    Database branch = OpenDB(s.BranchDBPath, false, false);
    // The order of declaration matters: locals end in reverse, so the transaction is over before
    // the files are detached, and they are detached before the connection closes.
    const AttachedFile books(branch, s.RegistryBookDBPath, kBooks);
    const AttachedFile work(branch, s.WorkDBPath, kWork);
    // Comes back empty when the lock was not obtained within the busy timeout.
    std::optional<platform::db::Transaction> t = TransactionBeginWithin(branch, branch.busyTimeout());
    if (!t)
        return r;  // Busy
    try {
        // Asked once the transaction has begun, so a main book committed by another computer
        // during the wait is found. Supplementary books may be many and skip the test.
        if (!in.supplementary) {
            const BoundSql exists = GetSQL(165, {in.schoolYear, in.semesterA ? QStringLiteral("A") : QStringLiteral("B"),
                                                 qint64(s.CurrentBranchID), qint64(in.schoolId)});
            // REGIST is the attached registry-book database's: the branch database has none
            if (PreparedQuery(branch, exists.sql).exists(exists.params)) {
                r.status = BookArchiveStatus::MainBookExists;
                return r;
            }
        }
        step(1);
        // Must precede the write below, or it would wipe the new numbers.
        // BookRegisterNumbersResetAllowed is not consulted here; the caller settles that before
        // setting clearNumbers.
        if (in.clearNumbers)
            BookRegisterNumbersReset(branch, in.semesterA, SchoolYearOfDate(SchoolYearStartDateGet()), in.allSchools, in.schoolId);
        step(2);
        BookRegisterNumbersWrite(branch, in.semesterA, in.lines);
        step(3);

        if (in.supplementary) {
            const QList<QList<Variant>> parent =
                PreparedQuery(branch, QStringLiteral("SELECT ParentTableName FROM ") + books.table(QStringLiteral("REGIST")) +
                                          QStringLiteral(" WHERE ID = ?"))
                    .rows({qint64(in.parentId)});
            // By now the numbers have been changed within the transaction; returning without a
            // commit undoes them.
            if (parent.isEmpty()) {
                r.status = BookArchiveStatus::ParentMissing;
                r.parentId = in.parentId;
                return r;
            }
            r.parentId = in.parentId;
            // Takes the parent's ParentTableName, not its TableName. If S1 supplements main book M
            // and S2 supplements S1, S2 has S1 as ParentID but M as ParentTableName.
            r.parentTableName = NullToDefault(parent.first().value(0)).toString();
        }
        r.tableName = freeArchiveTableName(branch, code, in, moment);
        PreparedQuery add(branch, QStringLiteral("INSERT INTO ") + books.table(QStringLiteral("REGIST")) +
                                      QStringLiteral(" (TableName, Stamp, \"SQL\", Title, SumText, Semester, SchoolsAll, \"From\", "
                                                     "\"To\", ExFrom, ExTo, PrintDate, ShortOrder, \"User\", IsChild, SchoolYear, "
                                                     "OtherInfo, BranchID, SchoolID, ParentID, ParentTableName) VALUES (?, ?, ?, ?, ?, "
                                                     "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '-', ?, ?, ?, ?)"));
        // kept for the reprint, which reads it as the code's own statement
        const QString sql = GetSQL(64, {SqlFragment::identifier(r.tableName), in.orderSuffix}).sql;
        // The values follow the column list, except that OtherInfo is the literal '-' and has no
        // value here. A main book's ParentID is null for now, since its own ID is not known until
        // the row exists.
        add.execute({r.tableName, moment, sql, in.title, in.sumText, in.semesterA ? QStringLiteral("A") : QStringLiteral("B"),
                     in.allSchools, in.enrolledFrom, in.enrolledTo, in.promotedFrom, in.promotedTo, in.printDateText,
                     qint64(s.CurrentSchoolID), s.CurrentUserName, in.supplementary, in.schoolYear, qint64(s.CurrentBranchID),
                     qint64(in.schoolId), in.supplementary ? Variant(qint64(r.parentId)) : Variant::null(),
                     in.supplementary ? Variant(r.parentTableName) : Variant(r.tableName)});
        r.id = qint32(add.lastInsertId());
        // A main book is its own parent, so a supplement can read ParentTableName from it just as
        // from another supplement.
        if (!in.supplementary) {
            r.parentId = r.id;
            r.parentTableName = r.tableName;
            branch.execute(QStringLiteral("UPDATE ") + books.table(QStringLiteral("REGIST")) + QStringLiteral(" SET ParentID = ? WHERE ID = ?"),
                           {qint64(r.id), qint64(r.id)});
        }
        step(4);
        // SQLite creates tables within the transaction, so a failure in the copy removes the new
        // table together with its REGIST row.
        branch.execute(archiveTableSql(branch, in.workTable, r.tableName));
        branch.execute(QStringLiteral("INSERT INTO ") + books.table(r.tableName) + QStringLiteral(" SELECT * FROM ") +
                       sqlIdentifier(kWork) + QLatin1Char('.') + sqlIdentifier(in.workTable));
        step(5);
        t->commit();
    } catch (const Error &e) {
        // Ends the transaction first, so the changes are undone and the lock released before the
        // caller hears of the failure.
        t.reset();
        if (e.number() == platform::db::err::Locked) {
            // The result may already hold a table name and an ID that were just undone; a fresh
            // one keeps them from the caller.
            r = BookArchiveResult();
            return r;  // Busy
        }
        throw;
    }
    r.status = BookArchiveStatus::Archived;
    return r;
}

// Loads all the teachers at once, so changed() needs no database. Without a registry-book file the
// map stays empty.
SemesterATeachers::SemesterATeachers(const QString &schoolYear, qint32 branchId, qint32 schoolId)
{
    const QString path = State().RegistryBookDBPath;
    if (!QFileInfo(path).isFile())
        return;
    Database books = OpenDB(path, false, false);
    const BoundSql q = GetSQL(168, {schoolYear, qint64(branchId), qint64(schoolId)});
    for (const QList<Variant> &book : PreparedQuery(books, q.sql).rows(q.params)) {
        const QString table = NullToDefault(book.value(0)).toString();
        if (!BookArchiveTableNameValid(table))
            continue;  // only the archive's own names reach SQL
        QList<QList<Variant>> lines;
        try {
            lines = PreparedQuery(books, QStringLiteral("SELECT AGM, LessonID, TEACHER FROM ") + sqlIdentifier(table)).rows({});
        } catch (const Error &e) {
            if (e.number() == platform::db::err::TableNotFound)
                continue;  // a book whose table is gone holds no line
            throw;
        }
        // the later book holds the later teacher
        for (const QList<Variant> &l : lines)
            teachers_.insert(teacherKey(NullToDefault(l.value(0)).toDouble(), qint32(NullToDefault(l.value(1)).toInt())),
                             teacherCompared(NullToDefault(l.value(2)).toString()));
    }
}

// A student and lesson found in none of the loaded books count as unchanged, so only a teacher who
// differs from a recorded one is reported.
bool SemesterATeachers::changed(double agm, qint32 lessonId, const QString &teacher) const
{
    const auto it = teachers_.constFind(teacherKey(agm, lessonId));
    return it != teachers_.constEnd() && *it != teacherCompared(teacher);
}

}  // namespace varto
