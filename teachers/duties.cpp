/*
 * Keeps the yearly duties' dates current and records the answers to their reminders. DutyRoll
 * works out new dates without touching the database; rollRow applies it to one stored row, and
 * DutiesRefreshDates does so for every row. DutyDone and DutyPostpone share one guarded write,
 * which goes ahead only if the row still holds the dates that the operator saw. The two paths meet
 * in the reminder date: one postponed past the duty's own date makes the next roll mark the row
 * delayed instead of moving it to another year.
 */
#include "teachers/duties.h"

#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "teachers/teachers.h"

#include <cmath>
#include <functional>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

const QString kDutyRowSql = QStringLiteral("SELECT * FROM DUTIES WHERE DUTY_ID = ?");

bool isDate(const Variant &v)
{
    return v.isDate();
}

// A Null or empty DELAYED reads as false, so such a row compares equal to one that holds false.
DutyDates datesOf(const Recordset &rs)
{
    DutyDates d;
    d.nextDuty = rs.field(QStringLiteral("NEXTDUTYDATE")).value();
    d.nextWarn = rs.field(QStringLiteral("NEXTWARNDATE")).value();
    const Variant delayed = rs.field(QStringLiteral("DELAYED")).value();
    d.delayed = !delayed.isNull() && !delayed.isEmpty() && delayed.toBool();
    d.lastShown = rs.field(QStringLiteral("LASTSHOWN")).value();
    return d;
}

// LASTSHOWN is left out on purpose of the roll: only an answer sets it, in its own write.
void datesWrite(Recordset &rs, const DutyDates &d)
{
    rs.field(QStringLiteral("NEXTDUTYDATE")).setValue(d.nextDuty);
    rs.field(QStringLiteral("NEXTWARNDATE")).setValue(d.nextWarn);
    rs.field(QStringLiteral("DELAYED")).setValue(d.delayed);
}

bool rollRow(Database &db, qint64 dutyId, const QDate &today, int w)
{
    Recordset rs = db.openRecordset(kDutyRowSql, RecordsetType::Dynaset, {Variant(dutyId)});
    // The first look decides without a lock whether there is anything to change, so rows that stay
    // as they are cost no write. A vanished row counts as settled too; false means only that the
    // edit could not be had.
    if (rs.eof() || !DutyRoll(datesOf(rs), today, w))
        return true;
    if (!LockEdit(rs, false))
        return false;
    // The edit has read the row again: another program may have rolled or answered it meanwhile.
    const std::optional<DutyDates> rolled = DutyRoll(datesOf(rs), today, w);
    if (!rolled) {
        rs.cancelUpdate();
        return true;
    }
    datesWrite(rs, *rolled);
    rs.update();
    return true;
}

DutyAnswerResult answer(const QString &commonPath, qint64 dutyId, const DutyDates &shown,
                        const std::function<void(Recordset &, const DutyDates &)> &write)
{
    Database db = OpenDB(commonPath, false, false);
    // The transaction comes before the read, so the comparison and the write act on the same state
    // of the row. Each return before the commit leaves the row unwritten.
    std::optional<platform::db::Transaction> tx = TransactionBeginWithin(db, kDutyAnswerLockWaitMs);
    if (!tx)
        return DutyAnswerResult::Busy;
    Recordset rs = db.openRecordset(kDutyRowSql, RecordsetType::Dynaset, {Variant(dutyId)});
    if (rs.eof())
        return DutyAnswerResult::Gone;
    const DutyDates stored = datesOf(rs);
    // LASTSHOWN takes part in the comparison, so an answer given elsewhere is noticed even when it
    // left the duty's dates the same.
    if (!(stored == shown))
        return DutyAnswerResult::AnsweredElsewhere;
    rs.edit();
    rs.field(QStringLiteral("SHOWN")).setValue(true);
    rs.field(QStringLiteral("LASTSHOWN")).setValue(Variant(platform::os::now()));
    write(rs, stored);
    rs.update();
    tx->commit();
    return DutyAnswerResult::Saved;
}

}  // namespace

bool DutyDates::operator==(const DutyDates &o) const
{
    return nextDuty == o.nextDuty && nextWarn == o.nextWarn && delayed == o.delayed && lastShown == o.lastShown;
}

int DutyWarnLeadDays(const Variant &minutes)
{
    if (!minutes.isNumeric())
        return 0;
    const double days = std::floor(minutes.toDouble() / 1440.0);
    // The upper limit keeps the conversion to int within range; 100000 days or more give 0, as
    // does a value that is not a number. 2000 minutes are 1.39 days and give 1.
    return days > 0 && days < 100000 ? int(days) : 0;
}

int DutyWarnLeadDays()
{
    return DutyWarnLeadDays(SettingGet(QStringLiteral("DutiesDefaultWarnBeforeMinutes")));
}

QDate DutyDayInYear(const QDate &dutyDate, int year)
{
    // Without the change to 28, QDate would make an invalid date of 29 February in a common year.
    const int day = dutyDate.month() == 2 && dutyDate.day() == 29 && !QDate::isLeapYear(year) ? 28 : dutyDate.day();
    return QDate(year, dutyDate.month(), day);
}

std::optional<DutyDates> DutyRoll(const DutyDates &row, const QDate &today, int w)
{
    if (!isDate(row.nextDuty))
        return std::nullopt;
    const QDate duty = row.nextDuty.toDate();
    const QDate thisYear = DutyDayInYear(duty, today.year());
    DutyDates out = row;
    QDate newDuty = duty;
    // With a duty on 10 March and a reminder on 12 March, the row is only marked delayed. It would
    // otherwise move to next year on 11 March, before the reminder came up again. On the next pass
    // the mark is already set, so nothing is written.
    if (isDate(row.nextWarn) && row.nextWarn.toDate() > duty) {
        // Put off past its own date: it stays where it is until it is marked done.
        out.delayed = true;
    } else if (thisYear < today) {
        // With w = 7 and today 1 June 2024, a duty of 10 March 2023 goes to 10 March 2025 and its
        // reminder to 3 March 2025.
        newDuty = DutyDayInYear(duty, today.year() + 1);
        out.nextDuty = Variant(newDuty);
        out.nextWarn = Variant(newDuty.addDays(-w));
    } else if (thisYear > today && duty < today) {
        newDuty = thisYear;
        out.nextDuty = Variant(newDuty);
        out.nextWarn = Variant(newDuty.addDays(-w));
    }
    // No branch above moves a row whose day is today, so newDuty is still the stored date here.
    // The reminder gets today as well, not w days earlier.
    if (thisYear == today && newDuty < today) {
        out.nextDuty = Variant(today);
        out.nextWarn = Variant(today);
    }
    if (out == row)
        return std::nullopt;
    return out;
}

bool DutyIsDue(const Variant &nextWarn, const QDate &today)
{
    return isDate(nextWarn) && nextWarn.toDate() <= today;
}

int DutyPostponeCaption(qint64 daysAhead)
{
    if (daysAhead <= 0)
        return 162;
    if (daysAhead == 1)
        return 163;
    if (daysAhead == 2)
        return 164;
    return 165;
}

QString DutyTextFilePath(const Variant &relativeTextFile, const QString &reportsFolder)
{
    if (relativeTextFile.isNull() || relativeTextFile.isEmpty())
        return {};
    const QString name = relativeTextFile.toString().trimmed();
    // A name stored in the common database stays inside the reports folder: no folder part, no
    // climbing, no drive.
    if (!platform::os::isPlainFileName(name) || name.contains(QLatin1Char(':')) || name.contains(QLatin1String("..")))
        return {};
    const QString path = platform::os::pathInFolder(reportsFolder, name);
    return !path.isEmpty() && FileExists(Variant(path)) ? path : QString();
}

DutyAnswerResult DutyDone(const QString &commonPath, qint64 dutyId, const DutyDates &shown, int w)
{
    return answer(commonPath, dutyId, shown, [w](Recordset &rs, const DutyDates &stored) {
        DutyDates d = stored;
        d.delayed = false;
        if (isDate(stored.nextDuty)) {
            const QDate duty = stored.nextDuty.toDate();
            // The year is counted from the stored date, not from today: a duty of 10 March 2024
            // answered in June goes to 10 March 2025. One still in the past after that is moved on
            // by the next roll.
            const QDate next = DutyDayInYear(duty, duty.year() + 1);
            d.nextDuty = Variant(next);
            d.nextWarn = Variant(next.addDays(-w));
        }
        datesWrite(rs, d);
    });
}

DutyAnswerResult DutyPostpone(const QString &commonPath, qint64 dutyId, const DutyDates &shown, const QDate &remindOn)
{
    return answer(commonPath, dutyId, shown, [&remindOn](Recordset &rs, const DutyDates &) {
        rs.field(QStringLiteral("NEXTWARNDATE")).setValue(Variant(remindOn));
    });
}

QList<qint64> DutyIdsAll(const QString &commonPath)
{
    Database db = OpenDB(commonPath, false, false);
    Recordset rs =
        db.openRecordset(QStringLiteral("SELECT DUTY_ID FROM DUTIES ORDER BY DUTY_ID"), RecordsetType::Snapshot);
    QList<qint64> ids;
    for (; !rs.eof(); rs.moveNext())
        ids.append(rs.field(0).value().toInt());
    return ids;
}

bool DutyIsDueNow(const QString &commonPath, qint64 dutyId, const QDate &today)
{
    Database db = OpenDB(commonPath, false, false);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT NEXTWARNDATE FROM DUTIES WHERE DUTY_ID = ?"),
                                    RecordsetType::Snapshot, {Variant(dutyId)});
    return !rs.eof() && DutyIsDue(rs.field(0).value(), today);
}

void DutiesRefreshDates()
{
    const QString path = State().CommonDBPath;
    // The keys are collected in full before the first row is written, so no read of the table is
    // open while the rolls write.
    const QList<qint64> ids = DutyIdsAll(path);
    if (ids.isEmpty())
        return;
    Database db = OpenDB(path, false, false);
    const QDate today = platform::os::today();
    const int w = DutyWarnLeadDays();
    // The result is ignored: a row that could not be locked does not hold up the others and is
    // tried again on the next pass.
    for (qint64 id : ids)
        rollRow(db, id, today, w);
}

}  // namespace varto
