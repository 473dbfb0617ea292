/*
 * Writes presences and absences of a student and charges a cycle of presences once it is full.
 * PresenceEntry carries the main path: the typed moment is read, PresenceWrite stores the row with
 * its cycle place, and a completed cycle goes on to an amount question and PresenceCycleCharge.
 * Writing and charging are two separate transactions, so no question stays on screen while the
 * database is locked. What links them is DCardDetect.M_DEBT_IDConnection: Null while the cycle is
 * open, 0 when its charge is pending, then the charge's key. AbsenceEntry is a shorter path with
 * one question and one insert.
 */
#include "students/presences.h"

#include "core/lookups.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "enrolment/enrolment.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/windows_processes.h"
#include "core/settings.h"
#include "platform/base/conversions.h"
#include "platform/base/greek_format.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/ui/prompts.h"

#include <cmath>

namespace varto {

using platform::Money;
using platform::db::Database;
using platform::db::PreparedQuery;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

// How long a presence or a charge waits for another computer's write.
constexpr int kWriteWaitMs = 3000;
// Day zero of OLE dates: a time stored on this date stands for a time of day alone, so 17:30
// becomes 30/12/1899 17:30.
const QDate kTimeOfDayDate(1899, 12, 30);

const QString kCrLf = QStringLiteral("\r\n");
const QString kMomentForm = QStringLiteral("Μορφή καταχώρησης: 'ΗΗ/ΜΜ/ΕΕΕΕ ΩΩ:ΛΛ'");

// Rounds to the nearest whole number, halves away from zero (2.5 gives 3). Null, Empty and text
// that is no number give 0, which the callers below read as no cycle or no place.
long wholeOf(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? long(std::llround(d)) : 0;
}

// The presences of the enrolment (by the student) in the cycle: whether one of them points to a
// charge or to a pending one.
bool cycleClosed(Database &db, qint64 agm, qint64 ethsiaId, long group)
{
    // The test is for not Null instead of above 0, so that a cycle whose charge is still pending
    // (0) counts as closed too and takes no further presence.
    PreparedQuery q(db, QStringLiteral("SELECT 1 FROM DCardDetect WHERE PersonAGM = ? AND M_ETHSIA_ID = ? AND "
                                       "PresentsGroupID = ? AND M_DEBT_IDConnection IS NOT NULL"));
    return q.exists({Variant(agm), Variant(ethsiaId), Variant(qint64(group))});
}

}  // namespace

QString PresenceMomentDefault(const QDateTime &now)
{
    // The form leaves the seconds out, so a proposal accepted unchanged is stored with seconds 00.
    return now.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

std::optional<QDateTime> PresenceMomentRead(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    std::optional<QDateTime> d = platform::parseDate(t);
    if (!d || !d->isValid())
        return std::nullopt;
    // Whole seconds, as the time is stored.
    const QTime time = d->time();
    return QDateTime(d->date(), QTime(time.hour(), time.minute(), time.second()));
}

std::optional<QDate> AbsenceDateRead(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const std::optional<QDateTime> d = platform::parseDate(t);
    if (!d || !d->date().isValid())
        return std::nullopt;
    // A time typed after the day is not refused; it is dropped here.
    return d->date();
}

std::optional<Money> ChargeAmountRead(const QString &text)
{
    const std::optional<Money> m = Money::fromText(text.trimmed());
    // The sign is tested before rounding, so -0,001 is refused and does not turn into 0. Zero
    // itself is a valid amount.
    if (!m || *m < Money())
        return std::nullopt;
    return m->rounded(2);
}

std::optional<long> LessonPresencesPerCycle(Database &db, qint64 lessonId)
{
    PreparedQuery q(db, QStringLiteral("SELECT PresencesChargeEvery FROM LESSONS WHERE LESSON_ID = ?"));
    const QList<QList<Variant>> rows = q.rows({Variant(lessonId)});
    // No row means that the lesson is missing, which PresenceWrite must tell apart from a lesson
    // that exists but has no cycles (0).
    if (rows.isEmpty())
        return std::nullopt;
    // A negative setting is raised to 0, so such a lesson is treated as one without cycles.
    return std::max(0L, wholeOf(rows.first().value(0)));
}

long LastPresentsGroupGet(Database &db, qint64 agm, qint64 ethsiaId)
{
    // max() without a GROUP BY gives one row even when nothing matches; its Null then becomes 0
    // through wholeOf.
    PreparedQuery q(db, QStringLiteral("SELECT max(PresentsGroupID) FROM DCardDetect WHERE PersonAGM = ? AND "
                                       "M_ETHSIA_ID = ? AND PresentsGroupID > 0"));
    const QList<QList<Variant>> rows = q.rows({Variant(agm), Variant(ethsiaId)});
    return rows.isEmpty() ? 0 : wholeOf(rows.first().value(0));
}

long LastGroupSequenceGet(Database &db, qint64 agm, qint64 ethsiaId)
{
    // The cycle is sorted before the place because places start again at 1 in each cycle. With
    // cycle 1 filled to place 8 and cycle 2 at place 3 the result is 3; sorting by place alone
    // would give 8.
    PreparedQuery q(db, QStringLiteral("SELECT GroupSequenseNumber FROM DCardDetect WHERE PersonAGM = ? AND "
                                       "M_ETHSIA_ID = ? AND GroupSequenseNumber > 0 ORDER BY PresentsGroupID DESC, "
                                       "GroupSequenseNumber DESC LIMIT 1"));
    const QList<QList<Variant>> rows = q.rows({Variant(agm), Variant(ethsiaId)});
    return rows.isEmpty() ? 0 : wholeOf(rows.first().value(0));
}

// With 8 presences per cycle, an open cycle 2 at place 7 gives cycle 2, place 8, which completes
// it; the same cycle closed gives cycle 3, place 1. A perCycle of 0 or less leaves the result at
// cycle 0, never completing.
CyclePlace NextCyclePlace(long perCycle, long lastGroup, long lastSequence, bool lastClosed)
{
    CyclePlace p;
    if (perCycle <= 0)
        return p;
    if (lastGroup <= 0) {
        p.group = 1;
        p.sequence = 1;
    } else if (lastClosed) {
        p.group = lastGroup + 1;
        p.sequence = 1;
    } else {
        p.group = lastGroup;
        p.sequence = lastSequence + 1;
    }
    // At least, not exactly: when the setting is lowered from 10 to 5 while a cycle stands at
    // place 7, the next place is 8, and a test for equality would never close that cycle.
    p.completes = p.sequence >= perCycle;
    return p;
}

PresenceWritten PresenceWrite(const QString &branchPath, qint64 agm, qint64 ethsiaId, const QDateTime &moment,
                              const QString &computer, const QString &user, const QString &branchFile, int waitMs)
{
    PresenceWritten w;
    Database db = OpenDB(branchPath, false, false);
    // The write lock is taken before the last place is read. Otherwise two computers could both
    // read place 4 and both write place 5.
    std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, waitMs);
    if (!t) {
        w.busy = true;
        return w;
    }
    PreparedQuery lessonOf(db, QStringLiteral("SELECT LESSON_ID FROM M_ETHSIA WHERE ETHSIA_ID = ?"));
    const QList<QList<Variant>> lesson = lessonOf.rows({Variant(ethsiaId)});
    // A missing enrolment and a missing lesson end alike in nullopt, and both return noLesson
    // before anything is written.
    const std::optional<long> perCycle =
        lesson.isEmpty() ? std::nullopt : LessonPresencesPerCycle(db, qint64(wholeOf(lesson.first().value(0))));
    if (!perCycle) {
        w.noLesson = true;
        return w;
    }
    if (*perCycle > 0) {
        const long group = LastPresentsGroupGet(db, agm, ethsiaId);
        // The place is looked up only for an existing cycle; a student's first presence starts
        // from 0 and 0, which NextCyclePlace turns into cycle 1, place 1.
        const long sequence = group > 0 ? LastGroupSequenceGet(db, agm, ethsiaId) : 0;
        w.place = NextCyclePlace(*perCycle, group, sequence, group > 0 && cycleClosed(db, agm, ethsiaId, group));
    }
    const QDate day = moment.date();
    const QTime time = moment.time();
    // The moment is stored in three forms: the day alone, the time of day on the base date, and
    // both together for InTimeDT and OutTimeDT.
    const Variant dayValue(day), timeValue(QDateTime(kTimeOfDayDate, time)), momentValue(QDateTime(day, time));
    // Without a cycle both columns get Null instead of 0.
    const Variant group = w.place.group > 0 ? Variant(qint64(w.place.group)) : Variant::null();
    const Variant sequence = w.place.group > 0 ? Variant(qint64(w.place.sequence)) : Variant::null();
    PreparedQuery insert(
        db, QStringLiteral("INSERT INTO DCardDetect (InputComputerName, InputComputerUser, InputDate, InputTime, "
                           "BranchFileName, PersonAGM, OutComputerName, OutComputerUser, OutDate, OutTime, Accepted, "
                           "InTimeDT, OutTimeDT, M_ETHSIA_ID, PresentsGroupID, GroupSequenseNumber) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"));
    // The entry and exit columns get the same computer, user and moment, so a presence typed by
    // hand has no duration. The texts are cut to 50 characters.
    insert.execute({Variant(computer.left(50)), Variant(user.left(50)), dayValue, timeValue, Variant(branchFile.left(50)),
                    Variant(agm), Variant(computer.left(50)), Variant(user.left(50)), dayValue, timeValue, momentValue,
                    momentValue, Variant(ethsiaId), group, sequence});
    w.id = insert.lastInsertId();
    // Runs after the insert so that the new row is marked with the others, and before the commit
    // so that no other computer sees a full cycle still open. Rows that already have a value keep
    // it.
    if (w.place.completes)
        db.execute(QStringLiteral("UPDATE DCardDetect SET M_DEBT_IDConnection = 0 WHERE M_ETHSIA_ID = ? AND "
                                  "PresentsGroupID = ? AND M_DEBT_IDConnection IS NULL"),
                   {Variant(ethsiaId), group});
    t->commit();
    return w;
}

qint64 PresenceCycleCharge(qint64 ethsiaId, long group, Money amount, const Variant &scenarioSetting,
                           const QString &reasonSetting, QString *failure)
{
    // Every refusal leaves through here: it gives 0 and stores the reason when the caller passed a
    // place for it.
    const auto fail = [failure](const QString &why) {
        if (failure)
            *failure = why;
        return qint64(0);
    };
    bool ok = false;
    // A missing setting reads Empty; the message names it as such.
    const QString settingText = scenarioSetting.isNull() || scenarioSetting.isEmpty() ? QStringLiteral("κενή")
                                                                                     : scenarioSetting.toString();
    const double scenario = scenarioSetting.isNull() || scenarioSetting.isEmpty() ? 0 : scenarioSetting.toDouble(&ok);
    // The scenario must be a positive whole number: 12 passes, while 0, -3 and 12.5 are refused
    // with the setting's text in the message.
    if (!ok || scenario != std::floor(scenario) || scenario <= 0)
        return fail(GetMessage(1168, {Variant(settingText)}));
    const qint64 scene = qint64(scenario);
    Database db = OpenDB(State().BranchDBPath, false, false);
    std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, kWriteWaitMs);
    if (!t)
        return fail(GetMessage(1172));
    // The key as second sort column settles equal DEBTORDER values, so the same line is picked
    // each time.
    PreparedQuery lineOf(db, QStringLiteral("SELECT TEMPL_DEBT_ID FROM TEMPLATE_DEBTS WHERE SCENAR = ? AND "
                                            "ORDIN_FEE <> 0 ORDER BY DEBTORDER, TEMPL_DEBT_ID LIMIT 1"));
    const QList<QList<Variant>> line = lineOf.rows({Variant(scene)});
    if (line.isEmpty())
        return fail(GetMessage(1169, {Variant(scene)}));
    QString reason = reasonSetting;
    // Every # in the text is replaced: "Cycle #" for cycle 3 becomes "Cycle 3".
    reason.replace(QLatin1Char('#'), QString::number(group));
    // The open connection is handed over so that the new charge and the update below stand or fall
    // together.
    const qint64 charge = DebtsAddOneRecord(ethsiaId, line.first().value(0).toInt(), reason, amount, &db);
    if (charge == 0)
        return fail(GetMessage(1169, {Variant(scene)}));
    // Replaces the pending 0 that PresenceWrite set; from here on the presences lead to their
    // charge.
    db.execute(QStringLiteral("UPDATE DCardDetect SET M_DEBT_IDConnection = ? WHERE M_ETHSIA_ID = ? AND "
                              "PresentsGroupID = ?"),
               {Variant(charge), Variant(ethsiaId), Variant(qint64(group))});
    t->commit();
    return charge;
}

qint64 AbsenceWrite(const QString &branchPath, qint64 agm, qint64 lessonId, long teacherCode, const QDate &day,
                    const QString &student, const QString &teacher)
{
    Database db = OpenDB(branchPath, false, false);
    PreparedQuery insert(db, QStringLiteral("INSERT INTO ABSENCES (AGM, LESSON_ID, TEACHER_ID, DateTime, STUDENT, "
                                            "TEACHER) VALUES (?, ?, ?, ?, ?, ?)"));
    insert.execute({Variant(agm), Variant(lessonId), Variant(qint64(teacherCode)), Variant(day),
                    Variant(student.left(50)), Variant(teacher.left(50))});
    return insert.lastInsertId();
}

qint64 PresenceEntry(qint64 agm, qint64 ethsiaId, bool *charged)
{
    // Set first, so that each early return below leaves it false.
    if (charged)
        *charged = false;
    const QString typed = platform::ui::inputBox(
        QStringLiteral("Θα καταχωρηθεί παρουσία με την παρακάτω ημερομηνία και ώρα") + kCrLf + kMomentForm,
        QStringLiteral("Καταχώρηση παρουσίας"), PresenceMomentDefault(platform::os::now()));
    // Unreadable text ends the entry with nothing written; unlike the amount further down, the
    // moment is not asked again.
    const std::optional<QDateTime> moment = PresenceMomentRead(typed);
    if (!moment) {
        platform::ui::messageBox(QStringLiteral("Λανθασμένη καταχώρηση. Προσπαθήστε ξανά") + kCrLf + kMomentForm,
                                 Buttons::Ok);
        return 0;
    }
    const WorkingState &s = State();
    const PresenceWritten w = PresenceWrite(s.BranchDBPath, agm, ethsiaId, *moment, s.TerminalName, ComputerUserName(),
                                            FileNameOfPath(s.BranchDBPath), kWriteWaitMs);
    if (w.busy || w.noLesson) {
        platform::ui::messageBox(GetMessage(w.busy ? 1172 : 1173), Buttons::Ok, Icon::Exclamation);
        return 0;
    }
    // Also the way out for lessons without cycles, whose place never completes.
    if (!w.place.completes)
        return w.id;

    // The presence is saved: the cycle is charged whatever the answer. Cancel charges the line's
    // own amount, or 0.
    const QString prompt = QStringLiteral("Ο κύκλος μαθημάτων με βάση τις παρουσίες συμπληρώθηκε.") + kCrLf +
                           QStringLiteral("Στα οικονομικά μπήκε νέα γραμμή χρέωσης") + kCrLf +
                           QStringLiteral("Παρακαλώ χρεώστε το ποσόν που επιθυμείτε");
    Money amount;
    for (;;) {
        bool accepted = false;
        const QString text = platform::ui::inputBox(prompt, QStringLiteral("Νέα χρέωση"), QString(), &accepted);
        // Cancel and a blank text both leave the loop with the amount still at zero.
        if (!accepted || text.trimmed().isEmpty())
            break;
        // "12,50" ends the loop with 12.50; "abc" or "-5" brings up the message with the typed
        // text, and the question returns.
        if (const std::optional<Money> m = ChargeAmountRead(text)) {
            amount = *m;
            break;
        }
        platform::ui::messageBox(GetMessage(1165, {Variant(text)}), Buttons::Ok, Icon::Exclamation);
    }
    QString failure;
    const qint64 charge =
        PresenceCycleCharge(ethsiaId, w.place.group, amount, SettingGet(QStringLiteral("DebtsPresenceUseScenario")),
                            SettingGet(QStringLiteral("DebtNameChargedByPresence")).toString(), &failure);
    // The presence was committed earlier, so a failed charge is only reported and the row's ID is
    // still returned.
    if (charge == 0)
        platform::ui::messageBox(GetMessage(1167, {Variant(qint64(w.place.group)), Variant(failure)}), Buttons::Ok,
                                 Icon::Exclamation);
    // Tells that a cycle was completed, not that its charge succeeded: it is true after a failure
    // as well.
    if (charged)
        *charged = true;
    return w.id;
}

void AbsenceEntry(double agm, qint64 lessonId, long teacherCode, qint64 ethsiaId, const QString &studentName)
{
    Q_UNUSED(ethsiaId);
    const QString typed =
        platform::ui::inputBox(QStringLiteral("Βάλτε την ημερομηνία της απουσίας σε μορφή HH/MM/EE"),
                               QStringLiteral("Απουσία"), platform::os::today().toString(QStringLiteral("dd/MM/yy")));
    const std::optional<QDate> day = AbsenceDateRead(typed);
    // A text that is no date is treated as a cancellation.
    if (!day) {
        platform::ui::messageBox(QStringLiteral("Η καταχώρηση ακυρώθηκε"), Buttons::Ok);
        return;
    }
    AbsenceWrite(State().BranchDBPath, qint64(agm), lessonId, teacherCode, *day, studentName,
                 TeacherNameGet(teacherCode));
}

}  // namespace varto
