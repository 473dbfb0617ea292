/*
 * Works out the period, heading and teacher selection of a teachers' pay run, fills the run's work
 * table and later drops it. PayRunTableMake turns the request into a stored list number and
 * teacher code through PayRunTeachersOf, then hands over to one of two calculations. A platform
 * error ends up as text in the outcome instead of reaching the caller. The table's name is the
 * link between the two halves: the caller keeps it and passes it to PayRunTableDrop.
 */
#include "teachers/pay_run.h"

#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/base/error.h"
#include "platform/base/greek_format.h"
#include "platform/db/database.h"
#include "platform/db/sql_text.h"

namespace varto {

PayPeriod PayMonthPeriod(int month, const QDate &schoolYearStart)
{
    // With a school year starting in September 2023, month 9 falls in 2023 and month 3 in 2024.
    const int year = month >= schoolYearStart.month() ? schoolYearStart.year() : schoolYearStart.year() + 1;
    const QDate first(year, month, 1);
    // One month on and one day back finds the last day without a table of month lengths: February
    // 2024 ends on the 29th.
    return {first, first.addMonths(1).addDays(-1)};
}

PayPeriod PayPeriodAfterHandChange(const PayPeriod &period)
{
    // Only "to" ever moves, so a "to" set before "from" is pulled up to "from".
    return {period.from, period.from > period.to ? period.from : period.to};
}

QString PayRunHeading(const PayPeriod &period, const QString &payWayCaption, const QString &teachersCaption)
{
    const QString separator = QStringLiteral(" / ");
    return platform::formatDate(period.from) + QLatin1Char('-') + platform::formatDate(period.to) + separator +
           payWayCaption + separator + teachersCaption + separator;
}

PayRunTeachers PayRunTeachersOf(const PayRunRequest &request)
{
    if (request.oneTeacher)
        return {42, long(request.teacherCode)};
    return {43, 0};
}

PayRunOutcome PayRunTableMake(const PayRunRequest &request, const std::function<void(int value, int maximum)> &progress)
{
    TeacherPayOptions options;
    options.monthChosen = request.monthChosen;
    options.progress = progress;
    const PayRunTeachers who = PayRunTeachersOf(request);
    PayRunOutcome out;
    try {
        out.table = request.fromCollected
                        ? TeachersPayFromDebtsCalc(who.phraseId, request.period.from, request.period.to, who.teacherCode, options)
                        : TeachersPayLessonsGroupsCalc(who.phraseId, request.period.from, request.period.to, who.teacherCode,
                                                       options);
    } catch (const platform::Error &e) {
        // The table could not be made (its own message says so), or its rows could not be
        // written: the run stops, its table stays empty.
        out.table.clear();
        // Only an error raised by TempTableCreate is shown as it stands; another one is wrapped in
        // message 1045 with the path of the work database.
        out.failure = e.source() == QLatin1String("TempTableCreate")
                          ? e.description()
                          : GetMessage(1045, {Variant(State().WorkDBPath), Variant(e.description())});
    }
    return out;
}

void PayRunTableDrop(const QString &table)
{
    // A failed run leaves the table name empty, so its outcome can be passed here unchecked.
    if (table.isEmpty())
        return;
    platform::db::Database db = OpenDB(State().WorkDBPath, false, false);
    db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + platform::db::sqlIdentifier(table));
    db.close();
}

}  // namespace varto
