/*
 * Adds, marks deleted and rebuilds the enrolments that a lesson's related lessons give a student,
 * and sets DELETED or ACTIVE on rows tied to an enrolment or a student. The link routines go
 * through relatedLessons, which turns the lesson's RELATIVES text into numbers and fetches those
 * lessons for comparison with the student's standing enrolments. The marking routines go through
 * rowsSet, which checks the table name and builds one UPDATE. Both groups hand their work to
 * EnrolmentWriteRun, with the caller's database or none.
 */
#include "enrolment/relatives_links.h"

#include "enrolment/enrolment_write.h"

#include "core/core_log_hook.h"
#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/stored_sql.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QRegularExpression>
#include <QStringList>

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

struct RelatedLesson {
    qint64 id = 0;
    Variant name;
    Variant school;
};

bool flagOf(const Variant &v)
{
    return !v.isNull() && !v.isEmpty() && v.toBool();
}

// The lesson named by the argument (text: its name; otherwise its number); refused when missing.
Recordset lessonFind(Database &db, const Variant &lesson)
{
    // The argument's type decides, not its content: the text "12" is looked up as a name, the
    // number 12 as a LESSON_ID.
    const BoundSql q = lesson.isString() ? GetSQL(5, {lesson}) : GetSQL(6, {Variant(lesson.toInt())});
    Recordset rs = db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    if (rs.eof())
        throw EnrolmentRefusal(5, GetMessage(5, {Variant(lesson.isString() ? lesson.toString()
                                                                           : QString::number(lesson.toInt()))}));
    return rs;
}

// lessonFind throws for an unknown lesson, so an empty list means that the lesson exists but gives
// no usable relatives. A number for which the second query returns no row is left out silently.
QList<RelatedLesson> relatedLessons(Database &db, const Variant &lesson)
{
    Recordset found = lessonFind(db, lesson);
    const Variant relatives = found.value(QStringLiteral("RELATIVES"));
    const QList<qint64> numbers =
        RelativeLessonNumbers(relatives.isNull() || relatives.isEmpty() ? QString() : relatives.toString());
    QList<RelatedLesson> out;
    if (numbers.isEmpty())
        return out;
    QStringList list;
    for (qint64 n : numbers)
        list.append(QString::number(n));
    const BoundSql q = GetSQL(7, {Variant(list.join(QLatin1Char(',')))});
    Recordset rs = db.openRecordset(q.sql, RecordsetType::ForwardOnly, q.params);
    while (!rs.eof()) {
        out.append({rs.value(QStringLiteral("LESSON_ID")).toInt(), rs.value(QStringLiteral("MAUHMA")),
                    rs.value(QStringLiteral("SCHOOL_ID"))});
        rs.moveNext();
    }
    return out;
}

// The student's enrolments not deleted.
Recordset studentEnrolments(Database &db, qint64 agm)
{
    const BoundSql q = GetSQL(8, {Variant(agm)});
    return db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
}

// Adds what is missing, so a second run for the same lesson adds nothing. The enrolments are read
// afresh on each call, which lets RelativesLessonLinksRebuild loop over it: when lessons 10 and 11
// both name 20, the call for 10 inserts 20 and the call for 11 finds it.
void linksAdd(Database &db, const Variant &lesson, qint64 agm)
{
    const QList<RelatedLesson> related = relatedLessons(db, lesson);
    if (related.isEmpty())
        return;
    Recordset mine = studentEnrolments(db, agm);
    for (const RelatedLesson &r : related) {
        if (!mine.eof() || !mine.bof()) {
            if (mine.findFirst(QStringLiteral("LESSON_ID=") + QString::number(r.id)))
                continue;
        }
        db.execute(QStringLiteral("INSERT INTO M_ETHSIA (AGM, LESSON_ID, MAUHMA, SCHOOL_ID, BRANCH_CODE, XARAKTHRAS) "
                                  "VALUES (?, ?, ?, ?, ?, 'Υ')"),
                   {Variant(agm), Variant(r.id), r.name, r.school, Variant(qint64(State().CurrentBranchID))});
    }
}

// The table's name as the routines know it, or a refusal for any other table.
QString markableTable(const QString &table)
{
    // A table name cannot be a bound parameter and goes into the SQL as text, so the spelling of
    // this list is returned, not the caller's: " m_ist " comes back as M_IST.
    static const QStringList tables = {QStringLiteral("M_DEBTS"), QStringLiteral("M_IST"), QStringLiteral("M_ETHSIA"),
                                       QStringLiteral("M_HMERES")};
    for (const QString &t : tables) {
        if (t.compare(table.trimmed(), Qt::CaseInsensitive) == 0)
            return t;
    }
    throw EnrolmentRefusal(kMsgTableNotMarkable, GetMessage(kMsgTableNotMarkable, {Variant(table)}));
}

// " WHERE ETHSIA_ID=<n>", or " WHERE AGM=<n>" for the student's rows.
QString rowsCondition(qint64 ethsiaId, std::optional<qint64> agm)
{
    // A given agm wins and ethsiaId is ignored: 7 with agm 120 gives " WHERE AGM=120". The leading
    // space matters, as the text is joined straight to what precedes it.
    return agm ? QStringLiteral(" WHERE AGM=") + QString::number(*agm)
               : QStringLiteral(" WHERE ETHSIA_ID=") + QString::number(ethsiaId);
}

void rowsSet(const QString &table, const QString &assignment, qint64 ethsiaId, std::optional<qint64> agm,
             Database *caller)
{
    const QString name = markableTable(table);
    const HourglassScope hourglass;
    EnrolmentWriteRun(caller, [&](Database &db) {
        db.execute(QStringLiteral("UPDATE ") + name + QStringLiteral(" SET ") + assignment +
                   rowsCondition(ethsiaId, agm));
    });
}

}  // namespace

QList<qint64> RelativeLessonNumbers(const QString &relatives)
{
    // Eighteen digits at most stay below the qint64 limit, so toLongLong cannot overflow; longer
    // numbers and signed ones such as -3 go to the log.
    static const QRegularExpression whole(QStringLiteral("^\\d{1,18}$"));
    QList<qint64> out;
    for (const QString &item : relatives.split(QLatin1Char(','))) {
        const QString t = item.trimmed();
        if (t.isEmpty())
            continue;
        if (whole.match(t).hasMatch()) {
            const qint64 n = t.toLongLong();
            // Zero and repeats are dropped without a log line: "12, 7,,12,0,x" gives 12 and 7, and
            // logs x. linksAdd relies on the numbers being distinct, because it takes its snapshot
            // of the enrolments before it inserts.
            if (n > 0 && !out.contains(n))
                out.append(n);
        } else {
            CoreLogWrite(QStringLiteral("RELATIVES: «") + t + QStringLiteral("» δεν είναι αριθμός μαθήματος"));
        }
    }
    return out;
}

void RelativesLessonLinksAdd(const Variant &lesson, qint64 agm, Database *caller)
{
    const HourglassScope hourglass;
    EnrolmentWriteRun(caller, [&](Database &db) { linksAdd(db, lesson, agm); });
}

void RelativesLessonLinksRemove(const Variant &lesson, qint64 agm, Database *caller)
{
    const HourglassScope hourglass;
    EnrolmentWriteRun(caller, [&](Database &db) {
        const QList<RelatedLesson> related = relatedLessons(db, lesson);
        if (related.isEmpty())
            return;
        Recordset mine = studentEnrolments(db, agm);
        if (mine.eof() && mine.bof())
            return;
        for (const RelatedLesson &r : related) {
            if (!mine.findFirst(QStringLiteral("LESSON_ID=") + QString::number(r.id)))
                continue;
            // Null, empty and 0 are three forms of no teacher; a number such as 15 keeps the
            // enrolment even with the three flags off.
            const Variant teacher = mine.value(QStringLiteral("KAUHGHTHS"));
            const bool hasTeacher = !teacher.isNull() && !teacher.isEmpty() && teacher.toInt() != 0;
            if (flagOf(mine.value(QStringLiteral("EDITED"))) || flagOf(mine.value(QStringLiteral("MANUAL"))) ||
                flagOf(mine.value(QStringLiteral("INDEBT"))) || hasTeacher)
                continue;
            db.execute(QStringLiteral("UPDATE M_ETHSIA SET DELETED = 1, ANEGGR = 'X' WHERE ETHSIA_ID = ?"),
                       {mine.value(QStringLiteral("ETHSIA_ID"))});
        }
    });
}

void RelativesLessonLinksRebuild(qint64 agm, Database *caller)
{
    const HourglassScope hourglass;
    EnrolmentWriteRun(caller, [&](Database &db) {
        const BoundSql q = GetSQL(9, {Variant(agm)});
        // The numbers are collected and the reader closed before the first insert, so the rows
        // linksAdd writes cannot mix with the set being walked. A lesson that lessonFind does not
        // find throws and ends the rebuild.
        QList<qint64> lessons;
        Recordset rs = db.openRecordset(q.sql, RecordsetType::ForwardOnly, q.params);
        while (!rs.eof()) {
            const Variant id = rs.value(QStringLiteral("LESSON_ID"));
            if (!id.isNull() && !id.isEmpty())
                lessons.append(id.toInt());
            rs.moveNext();
        }
        rs.close();
        for (qint64 lesson : lessons)
            linksAdd(db, Variant(lesson), agm);
    });
}

void AssociatedRowsDelete(const QString &table, qint64 ethsiaId, std::optional<qint64> agm, Database *caller,
                          AfterCommitSteps *afterCommit)
{
    const QString name = markableTable(table);
    const QString condition = rowsCondition(ethsiaId, agm);
    const QString branch = State().BranchDBPath;
    // Captures copies, not references: the step may run after this routine has returned, and the
    // branch path must be the one in force at the write.
    auto log = [name, condition, branch]() {
        UserActionLog(QStringLiteral("Deleted Associated ") + name, name + condition, true, branch);
    };
    // A throw here skips the log, so a failed write leaves no user action.
    rowsSet(name, QStringLiteral("DELETED=1"), ethsiaId, agm, caller);
    if (caller && afterCommit)
        afterCommit->append(log);
    else
        log();
}

// The condition looks at neither DELETED nor the present ACTIVE, so rows marked deleted are
// changed too.
void AssociatedRowsDeactivate(const QString &table, qint64 ethsiaId, std::optional<qint64> agm, Database *caller)
{
    rowsSet(table, QStringLiteral("ACTIVE=0"), ethsiaId, agm, caller);
}

void AssociatedRowsActivate(const QString &table, qint64 ethsiaId, std::optional<qint64> agm, Database *caller)
{
    rowsSet(table, QStringLiteral("ACTIVE=1"), ethsiaId, agm, caller);
}

}  // namespace varto
