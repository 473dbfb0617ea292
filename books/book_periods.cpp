/*
 * Works out the dates a registry book starts from and answers two exam questions about an
 * enrolment. Day-and-month settings are placed in the current school year first, so the limits,
 * the fake date and the print date follow the working state. The defaults run from the school
 * year's start to today, and a semester-B book can start later when the registry-book database
 * holds an earlier main book. The exam lookups open the branch database on each call and keep
 * nothing between calls.
 */
#include "books/book_periods.h"

#include "core/school_calendar.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/stored_sql.h"
#include "platform/base/variant.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"

#include <QFileInfo>

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

QDate settingDate(const char *name)
{
    return DayMonthToSchoolDate(SettingGet(QString::fromLatin1(name)).toString());
}

QDate schoolYearStart()
{
    return State().SchoolYearStart.toDateTime().date();
}

}  // namespace

BookSemesterLimits BookSemesterLimitsGet(bool semesterA)
{
    if (semesterA)
        return {settingDate("SemesterA_LeftLimit"), settingDate("SemesterA_RightLimit"),
                settingDate("SemesterA_FakeDate")};
    return {settingDate("SemesterB_LeftLimit"), settingDate("SemesterB_RightLimit"), settingDate("SemesterB_FakeDate")};
}

// With limits 01/09 to 31/01, an enrolment of 31/01 is shown as it is and one of 01/02 gets the
// fake date. An invalid date sorts before any valid left limit, so it gets the fake date too.
QDate BookEnrolmentDateGet(const QDate &enrolmentDate, const BookSemesterLimits &limits)
{
    if (enrolmentDate < limits.left || enrolmentDate > limits.right)
        return limits.fake;
    return enrolmentDate;
}

// Reads the three settings again on each call; a loop over many lines does better to fetch the
// limits once and use the other overload.
QDate BookEnrolmentDateGet(const QDate &enrolmentDate, bool semesterA)
{
    return BookEnrolmentDateGet(enrolmentDate, BookSemesterLimitsGet(semesterA));
}

BookPeriodDefaults BookPeriodDefaultsGet(bool semesterA, qint32 bookSchoolId)
{
    BookPeriodDefaults d;
    d.schoolYear = SchoolYearOfDate(SchoolYearStartDateGet());
    d.semester = semesterA ? QStringLiteral("A") : QStringLiteral("B");
    d.semesterNo = semesterA ? 1 : 2;
    d.enrolledFrom = d.promotedFrom = schoolYearStart();
    d.enrolledTo = d.promotedTo = platform::os::today();
    // The right limit placed inside the school year: a limit in the next calendar year (31/01)
    // falls in that year, not before the school year starts.
    d.printDate = DayMonthToSchoolDate(
        SettingGet(semesterA ? QStringLiteral("SemesterA_RightLimit") : QStringLiteral("SemesterB_RightLimit")).toString());

    const WorkingState &s = State();
    // The file is tested before it is opened, so without a registry-book database a semester-B
    // book keeps the school year's start.
    if (!semesterA && QFileInfo(s.RegistryBookDBPath).isFile()) {
        Database books = OpenDB(s.RegistryBookDBPath, false, false);
        const BoundSql q = GetSQL(166, {d.schoolYear, qint64(s.CurrentBranchID), qint64(bookSchoolId)});
        Recordset rs = books.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
        if (!rs.eof()) {
            const QDate to = rs.value(QStringLiteral("To")).toDateTime().date();
            // An enrolment period that ended on 31/01 makes both periods start on 01/02, so no day
            // falls in two books; the period ends stay at today.
            if (to.isValid())
                d.enrolledFrom = d.promotedFrom = to.addDays(1);
        }
    }
    return d;
}

bool PromotedInPeriod(qint32 ethsiaId, const QDate &from, const QDate &to)
{
    Database branch = OpenDB(State().BranchDBPath, false, false);
    const BoundSql q = GetSQL(62, {qint64(ethsiaId), from, to});
    return !branch.openRecordset(q.sql, RecordsetType::ForwardOnly, q.params).eof();
}

// An exam row whose HMEJ holds no valid date counts the same as no row.
std::optional<QDate> PlacementDateGet(qint32 ethsiaId)
{
    Database branch = OpenDB(State().BranchDBPath, false, false);
    const BoundSql q = GetSQL(63, {qint64(ethsiaId), schoolYearStart()});
    Recordset rs = branch.openRecordset(q.sql, RecordsetType::ForwardOnly, q.params);
    if (rs.eof())
        return std::nullopt;
    const QDate d = rs.value(QStringLiteral("HMEJ")).toDateTime().date();
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

}  // namespace varto
