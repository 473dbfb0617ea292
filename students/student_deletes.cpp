/*
 * Removes, ends or switches student records in the branch database by marking rows, and carries
 * the change to the rows that depend on them. Each write hands its work to branchWrite, which
 * opens the transaction, commits only when the work gives Written, and then runs the queued steps,
 * such as user-action log entries. Helpers from other modules are given the same database so that
 * their changes belong to that transaction. The refusal functions are separate reads, meant to run
 * before the user is asked to confirm.
 */
#include "students/student_deletes.h"

#include "core/phrase_counts.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "enrolment/enrolment.h"
#include "lib/db_access.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"

#include <functional>

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::db::PreparedQuery;

namespace {

// How long a command waits for another computer's write before it tells the database is busy.
constexpr int kLockWaitMs = 500;

// Goes through an integer because QString::number on a double keeps six digits: 1234567 would
// become "1.23457e+06" and the logged condition would no longer name the student.
QString numberText(double value)
{
    return QString::number(qint64(value));
}

// Null and empty count as false, so a missing setting or an unset column never turns a flag on.
bool flagOf(const Variant &v)
{
    return !v.isNull() && !v.isEmpty() && v.toBool();
}

double numberOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? 0 : v.toDouble();
}

// The first row of the query, or an empty list.
QList<Variant> firstRow(Database &db, const QString &sql, const QList<Variant> &params)
{
    PreparedQuery q(db, sql);
    const QList<QList<Variant>> rows = q.rows(params);
    return rows.isEmpty() ? QList<Variant>() : rows.first();
}

// Runs the work in one write transaction on the branch database and the steps it leaves for
// after the commit once it has committed. The work gives Written to commit; any other outcome
// rolls back.
DeleteOutcome branchWrite(const std::function<DeleteOutcome(Database &, AfterCommitSteps &)> &work)
{
    Database db = OpenDB(State().BranchDBPath, false, false);
    std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, kLockWaitMs);
    // No transaction within the wait means that nothing has been changed yet, so Busy can be
    // returned straight away.
    if (!t)
        return {DeleteOutcome::Busy};
    AfterCommitSteps after;
    const DeleteOutcome outcome = work(db, after);
    // Leaving here skips the commit and drops the queued steps too, so a refused or gone row
    // leaves no log entry from them.
    if (!outcome.written())
        return outcome;
    t->commit();
    // The transaction object is ended before the steps run, so they work on committed data and
    // outside the transaction.
    t.reset();
    for (const std::function<void()> &step : after)
        step();
    return outcome;
}

// Only builds the step; nothing is logged until branchWrite calls it. Title, condition and
// database path are captured by value, since the caller's locals are gone by then.
std::function<void()> actionLog(const QString &title, const QString &query)
{
    const QString branch = State().BranchDBPath;
    return [title, query, branch] { UserActionLog(title, query, true, branch); };
}

QString enrolmentQuery(qint64 ethsiaId)
{
    return QStringLiteral("M_ETHSIA WHERE ETHSIA_ID=") + QString::number(ethsiaId);
}

// Whether a charge of the student stands that money has reached: a payment, a cash line not
// cancelled, a receipt number or a money-order list.
bool studentHasPaidCharges(Database &db, double agm)
{
    // One matching charge is enough. A charge with a null payment, a receipt number of blanks
    // only, only cancelled cash lines and no money order does not count as paid.
    PreparedQuery q(db, QStringLiteral(
                            "SELECT 1 FROM M_DEBTS d WHERE d.AGM = ? AND NOT d.DELETED AND (IFNULL(d.PISTVSH, 0) <> 0 "
                            "OR TRIM(IFNULL(d.AR_APOD, '')) <> '' "
                            "OR EXISTS (SELECT 1 FROM O_TAMEIO t WHERE t.M_DEBT_ID = d.M_DEBT_ID AND NOT t.CANCELED) "
                            "OR EXISTS (SELECT 1 FROM MoneyOrders m WHERE m.M_DEBT_ID = d.M_DEBT_ID))"));
    return q.exists({Variant(agm)});
}

// The enrolment's fields, read inside the transaction; empty when it is gone or deleted.
QList<Variant> enrolmentRow(Database &db, qint64 ethsiaId, const QString &fields)
{
    // The fields text is joined into the statement as it stands, so it must be a fixed column list
    // from this code; only the key is bound. Values come back in the order of that list.
    return firstRow(db, QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM M_ETHSIA WHERE ETHSIA_ID = ? AND NOT DELETED"),
                    {Variant(ethsiaId)});
}

}  // namespace

long StudentDestroyRefusal(double agm)
{
    // The setting is tested first, so the database is not opened when destroying students is not
    // allowed.
    if (!flagOf(SettingGet(QStringLiteral("AllowDeleteStudent"))))
        return 20;
    Database db = OpenDB(State().BranchDBPath, false, false);
    return studentHasPaidCharges(db, agm) ? kMsgStudentHasPaidCharges : 0;
}

long LessonDestroyRefusal(qint64 ethsiaId)
{
    if (PhraseRecordCount(long(ethsiaId)))
        return 19;
    Database db = OpenDB(State().BranchDBPath, false, false);
    const QList<Variant> row = enrolmentRow(db, ethsiaId, QStringLiteral("AR_MHT_EF"));
    // An enrolment already gone gives 0 here, not a refusal; the write that follows finds it
    // missing and reports Gone.
    return !row.isEmpty() && numberOf(row.value(0)) > 0 ? 129 : 0;
}

long GeneralLessonDestroyRefusal(qint64 ethsiaId)
{
    Database db = OpenDB(State().BranchDBPath, false, false);
    const QList<Variant> row = enrolmentRow(db, ethsiaId, QStringLiteral("INDEBT"));
    return !row.isEmpty() && flagOf(row.value(0)) ? 19 : 0;
}

DeleteOutcome StudentDestroy(qint64 id, double agm)
{
    return branchWrite([&](Database &db, AfterCommitSteps &after) -> DeleteOutcome {
        // Repeated inside the transaction, where no other computer can add a payment between this
        // test and the marking.
        if (studentHasPaidCharges(db, agm))
            return {DeleteOutcome::Refused, kMsgStudentHasPaidCharges};
        db.execute(QStringLiteral("UPDATE M_MASTER SET DELETED = 1 WHERE ID = ? AND AGM = ? AND NOT DELETED"),
                   {Variant(id), Variant(agm)});
        // Both ID and AGM must match a row not yet deleted. Anything but one changed row stops the
        // work before the dependent tables are touched.
        if (db.recordsAffected() != 1)
            return {DeleteOutcome::Gone};
        after.append(actionLog(QStringLiteral("Student Deleted. ID:") + QString::number(id),
                               QStringLiteral("M_MASTER WHERE AGM=") + numberText(agm)));
        // Enrolment 0 with a student number selects by student; LessonDestroy does the opposite,
        // passing the enrolment and no student number.
        for (const char *table : {"M_DEBTS", "M_IST", "M_ETHSIA", "M_HMERES"})
            AssociatedRowsDelete(QString::fromLatin1(table), 0, qint64(agm), &db, &after);
        return {};
    });
}

DeleteOutcome LessonDestroy(qint64 ethsiaId, double agm)
{
    return branchWrite([&](Database &db, AfterCommitSteps &after) -> DeleteOutcome {
        // LESSON_ID is read before the row is marked, because enrolmentRow no longer finds a
        // deleted enrolment.
        const QList<Variant> row = enrolmentRow(db, ethsiaId, QStringLiteral("LESSON_ID"));
        if (row.isEmpty())
            return {DeleteOutcome::Gone};
        db.execute(QStringLiteral("UPDATE M_ETHSIA SET DELETED = 1, ANEGGR = 'X' WHERE ETHSIA_ID = ?"), {Variant(ethsiaId)});
        after.append(actionLog(QStringLiteral("Students Lesson Deleted "), enrolmentQuery(ethsiaId)));
        RelativesLessonLinksRemove(Variant(qint64(numberOf(row.value(0)))), qint64(agm), &db);
        for (const char *table : {"M_DEBTS", "M_IST", "M_HMERES"})
            AssociatedRowsDelete(QString::fromLatin1(table), ethsiaId, std::nullopt, &db, &after);
        // Comes last, once the enrolment is marked and its links are removed, so the related
        // lessons are worked out from the lessons that remain.
        RelativesLessonLinksRebuild(qint64(agm), &db);
        return {};
    });
}

DeleteOutcome LessonBookOff(qint64 ethsiaId, double agm, const QDate &withdrawal)
{
    return branchWrite([&](Database &db, AfterCommitSteps &after) -> DeleteOutcome {
        const QList<Variant> row = enrolmentRow(db, ethsiaId, QStringLiteral("LESSON_ID, INSTANCE"));
        if (row.isEmpty())
            return {DeleteOutcome::Gone};
        // DELETED is left alone: the enrolment stays on record as ended, which is why its schedule
        // rows are made inactive below instead of deleted.
        db.execute(QStringLiteral("UPDATE M_ETHSIA SET ANEGGR = '-', DMARK = ? WHERE ETHSIA_ID = ?"),
                   {Variant(withdrawal), Variant(ethsiaId)});
        after.append(actionLog(QStringLiteral("Student Lesson Book_off. "), enrolmentQuery(ethsiaId)));
        StudentHistoryAdd(ethsiaId, QString::fromUtf8(kWrittenFromDeregistration), kHistoryDeregistration, &db);
        // row.value(1) is INSTANCE, the second field asked for above; changing the order of that
        // list would pass the wrong value here.
        UpdateStudentHist(row.value(1), false, &db);
        AssociatedRowsDeactivate(QStringLiteral("M_HMERES"), ethsiaId, std::nullopt, &db);
        RelativesLessonLinksRemove(Variant(qint64(numberOf(row.value(0)))), qint64(agm), &db);
        RelativesLessonLinksRebuild(qint64(agm), &db);
        return {};
    });
}

DeleteOutcome GeneralLessonDestroy(qint64 ethsiaId)
{
    return branchWrite([&](Database &db, AfterCommitSteps &after) -> DeleteOutcome {
        db.execute(QStringLiteral("UPDATE M_ETHSIA SET DELETED = 1 WHERE ETHSIA_ID = ? AND NOT DELETED"), {Variant(ethsiaId)});
        // The update itself serves as the existence test: a missing or already deleted enrolment
        // changes no row and gives Gone.
        if (db.recordsAffected() != 1)
            return {DeleteOutcome::Gone};
        after.append(actionLog(QStringLiteral("Lesson Deleted"), enrolmentQuery(ethsiaId)));
        AssociatedRowsDelete(QStringLiteral("M_HMERES"), ethsiaId, std::nullopt, &db, &after);
        return {};
    });
}

DeleteOutcome GeneralLessonActiveSwitch(qint64 ethsiaId)
{
    return branchWrite([&](Database &db, AfterCommitSteps &) -> DeleteOutcome {
        // A null ACTIVE counts as inactive, so null and 0 become 1, while 1 or another non-zero
        // value becomes 0.
        db.execute(QStringLiteral("UPDATE M_ETHSIA SET ACTIVE = CASE WHEN IFNULL(ACTIVE, 0) <> 0 THEN 0 ELSE 1 END "
                                  "WHERE ETHSIA_ID = ? AND NOT DELETED"),
                   {Variant(ethsiaId)});
        return {db.recordsAffected() == 1 ? DeleteOutcome::Written : DeleteOutcome::Gone};
    });
}

DeleteOutcome GroupMembershipRemove(qint64 membershipId, const QString &groupName)
{
    return branchWrite([&](Database &db, AfterCommitSteps &) -> DeleteOutcome {
        if (firstRow(db, QStringLiteral("SELECT ID FROM M_GROUPLink WHERE ID = ? AND NOT DELETED"), {Variant(membershipId)})
                .isEmpty())
            return {DeleteOutcome::Gone};
        // Logged before the row is marked: the action's data show the membership as it stood.
        UserActionLog(QStringLiteral("Student Removed from Group ") + groupName,
                      QStringLiteral("M_GROUPLink WHERE ID=") + QString::number(membershipId), true,
                      State().BranchDBPath);
        db.execute(QStringLiteral("UPDATE M_GROUPLink SET DELETED = 1 WHERE ID = ?"), {Variant(membershipId)});
        return {};
    });
}

DeleteOutcome ExamCancel(qint64 ethsiaId)
{
    return branchWrite([&](Database &db, AfterCommitSteps &after) -> DeleteOutcome {
        const QList<Variant> row = enrolmentRow(db, ethsiaId, QStringLiteral("LASTISTID"));
        if (row.isEmpty())
            return {DeleteOutcome::Gone};
        // A null LASTISTID becomes 0, which skips the lookup and ends in the same refusal as an id
        // without a history line.
        const qint64 lineId = qint64(numberOf(row.value(0)));
        const QList<Variant> line =
            lineId > 0 ? firstRow(db, QStringLiteral("SELECT TAJH FROM M_IST WHERE M_IST_ID = ?"), {Variant(lineId)})
                       : QList<Variant>();
        if (line.isEmpty())
            return {DeleteOutcome::Refused, kMsgExamLineMissing};
        // The class is taken from the exam's history line, so that line must be read before this
        // update clears LASTISTID, the enrolment's only pointer to it here.
        db.execute(QStringLiteral("UPDATE M_ETHSIA SET TAJH = ?, HMEJ = NULL, LASTISTID = 0, LASTEXAMTYPE = 0 "
                                  "WHERE ETHSIA_ID = ?"),
                   {line.value(0), Variant(ethsiaId)});
        db.execute(QStringLiteral("UPDATE M_IST SET DELETED = 1 WHERE M_IST_ID = ?"), {Variant(lineId)});
        after.append(actionLog(QStringLiteral("Student Exam Cancelled "), enrolmentQuery(ethsiaId)));
        return {};
    });
}

}  // namespace varto
