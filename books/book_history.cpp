/*
 * Lists, reads, locks and deletes the archived books recorded in REGIST. A list line joins a
 * book's TableName and ID; cutting the line back to the name leads to its REGIST row, and that
 * row's ID is what the lock, parent and delete calls take. The two functions that read one
 * archived book work on a database the caller has opened, while the others find theirs through the
 * paths of the working state.
 */
#include "books/book_history.h"

#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

#include <QFileInfo>

namespace varto {

using platform::db::Database;
using platform::db::PreparedQuery;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

QString textOf(const Variant &v)
{
    return NullToDefault(v).toString();
}

QString idCriteria(qint32 id)
{
    return QStringLiteral("ID=") + QString::number(id);
}

}  // namespace

// The school year takes part only in supplementary mode; the ordinary list is chosen by branch and
// school alone.
QList<BookHistoryLine> BookHistoryListRead(bool supplementary, const QString &schoolYear, qint32 branchId, qint32 schoolId)
{
    const QString path = State().RegistryBookDBPath;
    // Without a registry-book file the list is simply empty, and no attempt is made to open the
    // database.
    if (!QFileInfo(path).isFile())
        return {};
    Database books = OpenDB(path, false, false);
    const BoundSql q = supplementary ? GetSQL(162, {schoolYear, qint64(branchId), qint64(schoolId)})
                                     : GetSQL(157, {qint64(branchId), qint64(schoolId)});
    QList<BookHistoryLine> lines;
    Recordset rs = books.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    for (; !rs.eof(); rs.moveNext()) {
        const qint32 id = qint32(NullToDefault(rs.value(QStringLiteral("ID"))).toInt());
        const QString name = textOf(rs.value(QStringLiteral("TableName")));
        // A name ending in 10:15:30 with ID 7 ends as "10:15:30 #7". BookHistoryLineTableName cuts
        // at the same " #", so the two must change together.
        lines.append({id, name.trimmed() + QStringLiteral(" #") + QString::number(id)});
    }
    return lines;
}

QString BookHistoryLineTableName(const QString &lineText)
{
    const qsizetype at = lineText.indexOf(QStringLiteral(" #"));
    // A text without the separator comes back whole, so a bare table name passes through
    // unchanged.
    return at < 0 ? lineText : lineText.left(at);
}

std::optional<ArchivedBook> ArchivedBookRead(Database &books, const QString &tableName)
{
    Recordset rs = books.openRecordset(QStringLiteral("SELECT * FROM REGIST WHERE TableName = ?"), RecordsetType::Snapshot, {tableName});
    if (rs.eof())
        return std::nullopt;
    ArchivedBook b;
    b.id = qint32(NullToDefault(rs.value(QStringLiteral("ID"))).toInt());
    b.tableName = textOf(rs.value(QStringLiteral("TableName")));
    b.title = textOf(rs.value(QStringLiteral("Title")));
    b.sumText = textOf(rs.value(QStringLiteral("SumText")));
    b.printDate = textOf(rs.value(QStringLiteral("PrintDate")));
    b.semester = textOf(rs.value(QStringLiteral("Semester")));
    // A Null or empty To leaves the date invalid, which readers must test before using it.
    const Variant to = rs.value(QStringLiteral("To"));
    if (!to.isNull() && !to.isEmpty())
        b.to = to.toDateTime().date();
    b.isChild = NullToDefault(rs.value(QStringLiteral("IsChild"))).toBool();
    b.schoolsAll = NullToDefault(rs.value(QStringLiteral("SchoolsAll"))).toBool();
    b.locked = NullToDefault(rs.value(QStringLiteral("CertifiedLocked"))).toBool();
    // These three stay raw Variants so that a Null remains distinct from a stored 0.
    b.schoolId = rs.value(QStringLiteral("SchoolID"));
    b.shortOrder = rs.value(QStringLiteral("ShortOrder"));
    b.parentId = rs.value(QStringLiteral("ParentID"));
    return b;
}

Recordset ArchivedBookLinesOpen(Database &books, const QString &tableName)
{
    // A table name cannot be a bound parameter, so it is put into the statement as a quoted
    // identifier.
    return books.openRecordset(QStringLiteral("SELECT * FROM ") + platform::db::sqlIdentifier(tableName) + QStringLiteral(" ORDER BY AM"),
                               RecordsetType::Snapshot);
}

QString BookSchoolText(bool schoolsAll, const Variant &schoolId)
{
    // A Null school becomes 0 here and therefore counts as every school, even when the flag is not
    // set.
    const qint64 school = NullToDefault(schoolId).toInt();
    if (schoolsAll || school == 0)
        return QStringLiteral("Όλες");
    Database branch = OpenDB(State().BranchDBPath, false, false);
    return textOf(PreparedQuery(branch, QStringLiteral("SELECT NAME FROM SCHOOLS WHERE SCHOOL_ID = ?")).rows({school}).value(0).value(0));
}

Variant BookLockedGet(qint32 id)
{
    return GetField(State().RegistryBookDBPath, QStringLiteral("REGIST"), idCriteria(id), QStringLiteral("CertifiedLocked"), true);
}

Variant BookParentGet(qint32 id)
{
    return GetField(State().RegistryBookDBPath, QStringLiteral("REGIST"), idCriteria(id), QStringLiteral("ParentID"), true);
}

bool BookLock(qint32 id)
{
    // PutField reports failure through an error value, which becomes false here.
    return !IsErrorValue(PutField(State().RegistryBookDBPath, QStringLiteral("REGIST"), idCriteria(id), QStringLiteral("CertifiedLocked"),
                                  Variant(true), true));
}

void BookDelete(qint32 id, bool supplementary)
{
    // The caller's flag alone picks the statement and the row's IsChild is not consulted, so the
    // flag must match the kind of book the ID belongs to.
    const BoundSql q = supplementary ? GetSQL(160, {qint64(id)}) : GetSQL(161, {qint64(id)});
    DbExecute(q.sql, State().RegistryBookDBPath, q.params);
}

}  // namespace varto
