/*
 * Takes the active branch databases into the next school year one after another and then advances
 * the common start date. NewSchoolYearRollOver keeps other instances out, makes each branch
 * current and calls NewSchoolYearBranchRun, whose steps find their database through the working
 * state as well as through the handle they are given. The state's SchoolYearStart has to keep the
 * old year until the last branch is through, because the archive name and the year being entered
 * are both derived from it. A failed branch holds the date back, and a later run passes over the
 * branches that already carry their mark.
 */
#include "shell/new_school_year.h"

#include "core/branches.h"
#include "core/core_log_hook.h"
#include "core/data_folders.h"
#include "core/instances.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/phrase_counts.h"
#include "core/settings.h"
#include "core/wait_box.h"
#include "core/working_state.h"
#include "enrolment/integrity_marks.h"
#include "lib/db_access.h"
#include "lib/db_maintenance.h"
#include "lib/files.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"

#include "platform/base/conversions.h"
#include "platform/base/dates.h"
#include "platform/base/error.h"
#include "platform/base/money.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/ui/prompts.h"

#include <QCoreApplication>
#include <QDir>

namespace varto {

using platform::Error;
using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::Transaction;

namespace {

// Empty unless SetNewSchoolYearStepHook fills it; stepDone then does nothing.
NewSchoolYearStepHook g_stepHook;

// The SQL texts below spell the table name out themselves, so a rename has to reach them too.
const QString kMarkTable = QStringLiteral("SchoolYearRollOvers");

void rollOverLog(const QString &text)
{
    CoreLogWrite(QStringLiteral("New school year: ") + text);
}

// The start date of the school year that the roll-over enters: a calendar year after the one of
// the working state.
QDate enteredSchoolYearStart()
{
    // A stored start of 01/09/2024 gives 01/09/2025. Once the state's date has moved on, the same
    // call would give a year later.
    return State().SchoolYearStart.toDate().addYears(1);
}

// Databases made before the mark existed get its table first (a table made meanwhile by another
// program is simply found).
void markTableEnsure(const QString &path)
{
    Database db = OpenDB(path, false, false);
    TableCreateWhenMissing(db, kMarkTable,
                           {QStringLiteral("CREATE TABLE SchoolYearRollOvers (ROLLOVER_ID INTEGER PRIMARY KEY "
                                           "AUTOINCREMENT, SchoolYearStart DATETIME, RolledAt DATETIME)")});
}

// True when the branch database has entered that school year (or a later one).
bool hasEntered(Database &db, const QDate &start)
{
    // date() drops the time of day on both sides, so only the calendar day counts. With >=, a
    // branch marked for 2026 also counts as having entered 2025. COUNT yields a row even for an
    // empty table, so the field can be read without an eof test.
    Recordset rs = db.openRecordset(
        QStringLiteral("SELECT COUNT(*) FROM SchoolYearRollOvers WHERE date(SchoolYearStart) >= date(?)"),
        RecordsetType::ForwardOnly, {Variant(start)});
    return rs.field(0).value().toInt() > 0;
}

// Called while the branch's transaction is open, so an exception from the hook leaves before the
// commit.
void stepDone(int step)
{
    if (g_stepHook)
        g_stepHook(State().CurrentBranchID, step);
}

// The path comes from the working state, so the statement lands in whichever branch is current;
// BranchSet has to come first.
void runStoredStatement(long number, const QList<SqlArg> &args = {})
{
    const BoundSql q = GetSQL(number, args);
    DbExecute(q.sql, State().BranchDBPath, q.params);
}

// A value that does not read as true or false counts as false, so an optional step is left out in
// doubt.
bool settingIsTrue(const QString &name)
{
    return platform::parseBool(SettingGet(name)).value_or(false);
}

QString exceptionTables()
{
    return NullToDefault(SettingGet(QStringLiteral("DeletedMarkedRecordsExceptionTable"))).toString();
}

// The active branches of BRANCHES, in their stored order.
QList<qint32> activeBranches()
{
    // The ids are collected before any branch is touched, so the roll-over does not walk an open
    // recordset while it switches branches. An ACTIVE value that cannot be read as a boolean
    // counts as inactive.
    Database db = OpenDB(State().CommonDBPath, false, false);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT BRANCH_ID, ACTIVE FROM BRANCHES ORDER BY rowid"),
                                    RecordsetType::Snapshot);
    QList<qint32> ids;
    for (; !rs.eof(); rs.moveNext())
        if (platform::parseBool(NullToDefault(rs.value(QStringLiteral("ACTIVE")))).value_or(false))
            ids.append(qint32(rs.value(QStringLiteral("BRANCH_ID")).toInt()));
    return ids;
}

// Removes the signal file and takes the wait box down however the roll-over ends.
class RollOverScope {
public:
    explicit RollOverScope(QString signalFile) : signalFile_(std::move(signalFile)) {}
    ~RollOverScope()
    {
        WaitBoxShow();
        FileKill(signalFile_);
    }
    // A copy would remove the signal file at its own end, while the roll-over was still running.
    RollOverScope(const RollOverScope &) = delete;
    RollOverScope &operator=(const RollOverScope &) = delete;

private:
    QString signalFile_;
};

}  // namespace

NewSchoolYearStepHook SetNewSchoolYearStepHook(NewSchoolYearStepHook hook)
{
    // After the swap the parameter holds the previous hook, so a test can put it back when it
    // ends.
    std::swap(g_stepHook, hook);
    return hook;
}

void NewSchoolYearStart()
{
    using namespace platform::ui;
    if (!OperationAllowed(kNewSchoolYearOperation, true))
        return;
    if (messageBox(GetMessage(85), Buttons::YesNo, Icon::Critical, GetMessage(84), 2) != Answer::Yes)
        return;
    if (messageBox(GetMessage(86), Buttons::YesNo, Icon::Critical, GetMessage(87), 2) != Answer::Yes)
        return;
    // The outcome can be dropped here, because the roll-over tells the operator itself when it
    // could not start or when branches failed.
    NewSchoolYearRollOver();
}

NewSchoolYearOutcome NewSchoolYearRollOver()
{
    using namespace platform::ui;
    // A reference to the shared state, not a copy: the branch fields read after BranchSet in the
    // loop are those of the new branch.
    WorkingState &s = State();
    // Alone: new instances are held back first, so none can start between the question and the end.
    const platform::os::RegistryLock alone = InstancesHoldBack();
    if (!alone.isHeld() || OtherInstancesRunning()) {
        rollOverLog(QStringLiteral("not started, other instances run"));
        messageBox(GetMessage(kNewSchoolYearNotAloneMessage), Buttons::Ok, Icon::Exclamation);
        return NewSchoolYearOutcome::NotAlone;
    }
    // Declared outside the block because the closing message needs it. The block ends first, so
    // the wait box and the signal file are gone before that message waits for an answer.
    QStringList failed;
    {
        const QString signalFile = QDir(s.DataFolderPath).filePath(QString::fromLatin1(kNewSchoolYearSignalFile));
        TextFileAppend(signalFile, QStringLiteral("Νέο σχολικό έτος σε εξέλιξη"));
        const RollOverScope scope(signalFile);
        WaitBoxShow(GetMessage(103));
        const qint32 starting = s.CurrentBranchID;
        // Taken once before the loop, so the date logged at the start is the one stored at the
        // end.
        const QDate entered = enteredSchoolYearStart();
        rollOverLog(QStringLiteral("to ") + entered.toString(QStringLiteral("dd/MM/yyyy")) +
                    QStringLiteral(" started"));
        for (const qint32 id : activeBranches()) {
            QString why;
            // Whatever a branch raises ends only that branch; the loop goes on with the next one.
            try {
                // a branch whose database is missing would end the program at its first opening
                const Variant file = BranchField(Variant(id), QStringLiteral("MDBNAME"));
                if (IsErrorValue(file) || !FileExists(Variant(QDir(s.DataFolderPath).filePath(file.toString()))))
                    throw Error(platform::db::err::FileNotFound, QStringLiteral("no database ") + file.toString());
                BranchSet(Variant(id));
                // A branch that BranchSet could not give a database shows as an error value in the
                // file name. Raising here sends it the same way as the other failures, before
                // NewSchoolYearBranchRun uses its path.
                if (IsErrorValue(Variant(s.BranchDBFileName)))
                    throw Error(platform::db::err::ItemNotFound, QStringLiteral("branch without a database"));
                // A compaction code other than 0 is only logged. The changes are committed by
                // then, so the branch does not count as failed.
                const int compacted = NewSchoolYearBranchRun();
                rollOverLog(QStringLiteral("branch ") + QString::number(id) + QStringLiteral(" done, compaction ") +
                            QString::number(compacted));
                // Skips the failure entries below, which both catch blocks run into.
                continue;
            } catch (const Error &e) {
                why = QStringLiteral("Error ") + QString::number(e.number()) + QLatin1Char(' ') + e.description();
            } catch (const std::exception &e) {
                why = QString::fromUtf8(e.what());
            }
            failed.append(QString::number(id));
            rollOverLog(QStringLiteral("branch ") + QString::number(id) + QStringLiteral(" left as it was: ") + why);
        }
        // With branches 1, 2 and 3 and a failure in 2, the date stays. The next run finds the
        // marks of 1 and 3, works on 2 alone and then moves the date. Without an active branch the
        // list is empty as well, and the date moves.
        if (failed.isEmpty()) {
            SettingPut(QStringLiteral("SchoolYearStartDate"), Variant(entered));
            s.SchoolYearStart = SettingGet(QStringLiteral("SchoolYearStartDate"));
        }
        BranchSet(Variant(starting));
    }
    if (failed.isEmpty())
        return NewSchoolYearOutcome::Done;
    messageBox(GetMessage(kNewSchoolYearBranchesFailedMessage, {Variant(failed.join(QStringLiteral(", ")))}),
               Buttons::Ok, Icon::Critical);
    return NewSchoolYearOutcome::BranchesFailed;
}

int NewSchoolYearBranchRun()
{
    const QString path = State().BranchDBPath;
    const QDate entered = enteredSchoolYearStart();
    markTableEnsure(path);
    {
        // A block of its own, so this handle is closed before the archive copy and the transaction
        // begin.
        Database db = OpenDB(path, false, false);
        if (hasEntered(db, entered)) {
            rollOverLog(QStringLiteral("branch ") + QString::number(State().CurrentBranchID) +
                        QStringLiteral(" has entered the school year already"));
            return 0;
        }
    }
    // Has to precede the first change, since the archive is to hold the ending year. An exception
    // here leaves the branch's year-end data untouched.
    SchoolYearArchiveCopy();
    {
        // the stored texts and settings are read thousands of times: their database stays open
        Database common = OpenDB(State().CommonDBPath, false, false);
        Database db = OpenDB(path, false, false);
        Transaction changes(db);
        // Ten stored statements in rising order, reported to the hook together as step 2.
        for (long number = 86; number <= 95; ++number)
            runStoredStatement(number);
        stepDone(2);
        if (settingIsTrue(QStringLiteral("NewSchoolYearClearTeacherFromYpMau")))
            runStoredStatement(127);
        stepDone(3);
        // Read only now, after the statements above have had their effect, and bound as text.
        const Variant top = DbMaxValue(path, QStringLiteral("PublicSchoolClass"), QStringLiteral("ClassRank"));
        runStoredStatement(97, {Variant(NullToDefault(top).toString())});
        stepDone(4);
        // Marks charges as deleted, so it has to come before the purge of step 8 that removes such
        // rows.
        RollOverChargesDelete(db);
        stepDone(5);
        EnrolmentsInDebtRefresh(db);
        stepDone(6);
        CancelledGroupsUnlink(db);
        stepDone(7);
        DbPurgeDeleted(path, exceptionTables());
        stepDone(8);
        IntegrityMarksPurge();
        // Written in the same transaction as the changes, so mark and changes are stored together.
        // A run killed before the commit leaves no mark, and the branch is then done again from
        // the beginning.
        db.execute(QStringLiteral("INSERT INTO SchoolYearRollOvers (SchoolYearStart, RolledAt) VALUES (?, ?)"),
                   {Variant(entered), Variant(platform::os::now())});
        stepDone(9);
        changes.commit();
    }
    // Outside the block, so the transaction and both handles are finished before the file is
    // compacted.
    return DbCompact(path, false);
}

QString SchoolYearArchivePath()
{
    const WorkingState &s = State();
    const int year = s.SchoolYearStart.toDate().year();
    // The remainder keeps two digits across a century: branch 12 with a start in 2099 gives
    // "012SY99_00.MDB".
    const auto twoDigits = [](int y) { return QStringLiteral("%1").arg(y % 100, 2, 10, QLatin1Char('0')); };
    const QString name = TextPadLeft(QString::number(s.CurrentBranchID), 3, QStringLiteral("0")).left(3) +
                         QStringLiteral("SY") + twoDigits(year) + QLatin1Char('_') + twoDigits(year + 1) +
                         QStringLiteral(".MDB");
    return QDir(s.DataFolderPath).filePath(name);
}

void SchoolYearArchiveCopy()
{
    const QString archive = SchoolYearArchivePath();
    // When a failed branch is run again, the copy from the earlier attempt stays and is not
    // overwritten.
    if (!FileExists(Variant(archive))) {
        try {
            Database::backup(State().BranchDBPath, archive);
        } catch (const Error &e) {
            // The engine's number and text are kept in the log, because the error raised below
            // names only the path.
            rollOverLog(QStringLiteral("archive ") + archive + QStringLiteral(": Error ") +
                        QString::number(e.number()) + QLatin1Char(' ') + e.description());
        }
    }
    if (!FileExists(Variant(archive)))
        throw Error(Error::PathNotFound, QStringLiteral("Error copying to: ") + archive);
}

void RollOverChargesDelete(Database &db)
{
    const BoundSql charges = GetSQL(85, {Variant(platform::os::today())});
    Recordset rs = db.openRecordset(charges.sql, RecordsetType::Dynaset, charges.params);
    for (; !rs.eof(); rs.moveNext()) {
        const QString charge = QStringLiteral("charge ") + rs.value(QStringLiteral("M_DEBT_ID")).toString();
        const Variant line = NullToDefault(rs.value(QStringLiteral("TEMPLATE_ID")));
        // Three cases: no template line logs the charge and skips it, an ordinary line goes
        // straight to the deletion, and a pre-enrolment line first looks at what was paid.
        const std::optional<bool> preEnrolment = IsProEggr(db, qint32(line.toInt()));
        if (!preEnrolment) {
            rollOverLog(charge + QStringLiteral(" left as it is: no template line ") + line.toString());
            continue;
        }
        const Variant paid = rs.value(QStringLiteral("PISTVSH"));
        // A pre-enrolment charge with 50.00 paid marks its student; with 0 or Null paid it is only
        // deleted. The Null test comes first so that toMoney works on a real value.
        if (*preEnrolment && !paid.isNull() && paid.toMoney() > platform::Money()) {
            const Variant student = NullToDefault(rs.value(QStringLiteral("AGM")));
            // The mark comes before the deletion, so a paid charge whose student cannot be found
            // keeps its row.
            if (!CheckMark1(db, student.toDouble())) {
                rollOverLog(charge + QStringLiteral(" left as it is: no student ") + student.toString());
                continue;
            }
        }
        // Unlike a missing line or student, a row that cannot be locked stops the whole branch,
        // and the changes made so far are rolled back.
        if (!LockEdit(rs, true))
            throw platform::db::dbError(platform::db::err::Locked, QStringLiteral("M_DEBTS"));
        rs.setValue(QStringLiteral("DELETED"), Variant(true));
        rs.update();
    }
}

std::optional<bool> IsProEggr(Database &db, qint32 templateLineId)
{
    Recordset rs = db.openRecordset(QStringLiteral("SELECT COPY_TO FROM TEMPLATE_DEBTS WHERE TEMPL_DEBT_ID = ?"),
                                    RecordsetType::ForwardOnly, {Variant(templateLineId)});
    if (rs.eof())
        return std::nullopt;
    const Variant copyTo = rs.value(QStringLiteral("COPY_TO"));
    // A line whose COPY_TO is Null gives false, which callers must keep apart from the nullopt of
    // a missing line.
    return !copyTo.isNull() && copyTo.toInt() == 1;
}

bool CheckMark1(Database &db, double studentNumber)
{
    // the first of the student's rows, as a seek in the student-number index finds it
    db.execute(QStringLiteral("UPDATE M_MASTER SET MARK1 = '@' WHERE ID = "
                              "(SELECT ID FROM M_MASTER WHERE AGM = ? ORDER BY ID LIMIT 1)"),
               {Variant(studentNumber)});
    // For an unknown number the inner SELECT gives NULL, ID = NULL matches no row, and the count
    // is 0.
    return db.recordsAffected() > 0;
}

void EnrolmentsInDebtRefresh(Database &db)
{
    Recordset rs = db.openRecordset(QStringLiteral("M_ETHSIA"), RecordsetType::Table);
    for (; !rs.eof(); rs.moveNext()) {
        // Set afresh for each row, so no value carries over from one enrolment to the next.
        QString threshold = QStringLiteral("0.01");
        const bool inDebt = DebtHasPayments(long(rs.value(QStringLiteral("ETHSIA_ID")).toInt()), threshold);
        const Variant stored = rs.value(QStringLiteral("INDEBT"));
        // A Null INDEBT goes on to the write even when the answer is false, so the column holds a
        // definite value afterwards.
        if (!stored.isNull() && stored.toBool() == inDebt)
            continue;  // a write would store what is there
        if (!LockEdit(rs, true))
            throw platform::db::dbError(platform::db::err::Locked, QStringLiteral("M_ETHSIA"));
        rs.setValue(QStringLiteral("INDEBT"), Variant(inDebt));
        rs.update();
    }
}

void CancelledGroupsUnlink(Database &db)
{
    // A snapshot, so the list of groups stays fixed while the loop deletes and lets events run.
    Recordset groups =
        db.openRecordset(QStringLiteral("SELECT GROUP_ID, CANCELLATION FROM GROUPS"), RecordsetType::Snapshot);
    for (; !groups.eof(); groups.moveNext()) {
        const Variant cancelled = groups.value(QStringLiteral("CANCELLATION"));
        // Null counts as not cancelled, so such a group keeps its members.
        if (cancelled.isNull() || !cancelled.toBool())
            continue;
        // Only the link rows go; the group itself and its students' records are not touched here.
        db.execute(QStringLiteral("DELETE FROM M_GROUPLink WHERE GROUP_ID = ?"),
                   {groups.value(QStringLiteral("GROUP_ID"))});
        // the wait box keeps painting; the operator's input waits for the end
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

}  // namespace varto
