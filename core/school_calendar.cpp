#include "core/school_calendar.h"

#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"

#include <QList>
#include <utility>

namespace varto {

using platform::Error;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

// The date that an unset value stands for, as the run time read Empty as a date.
const QDate kEmptyDate(1899, 12, 30);

QDateTime momentOf(const Variant &value, const QString &source)
{
    if (value.isEmpty())
        return platform::wallDateTime(kEmptyDate);
    bool ok = false;
    const QDateTime moment = value.toDateTime(&ok);
    if (!ok || !moment.isValid())
        throw Error::typeMismatch(source);
    return moment;
}

QDate schoolYearStartSetting()
{
    return momentOf(SettingGet(QStringLiteral("SchoolYearStartDate")), QStringLiteral("SchoolYearStartDate")).date();
}

// A holiday period as stored: the two day/month texts.
using Period = std::pair<Variant, Variant>;

QList<Period> holidayPeriods()
{
    QList<Period> periods;
    Database db = OpenDB(State().BranchDBPath, false, false);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT HoFROM, HoTO FROM AS_Holidays"), RecordsetType::ForwardOnly);
    for (; !rs.eof(); rs.moveNext())
        periods.append({rs.value(QStringLiteral("HoFROM")), rs.value(QStringLiteral("HoTO"))});
    return periods;
}

QDate periodEnd(const Variant &dayMonth)
{
    if (dayMonth.isNull())
        throw Error::typeMismatch(QStringLiteral("AS_Holidays"));
    return DayMonthToSchoolDate(dayMonth.toString());
}

// The periods are placed in the school year as they are walked, so that a text that is no date
// raises only when the walk reaches it.
bool isHoliday(const QDateTime &moment, const QList<Period> &periods)
{
    for (const Period &p : periods) {
        const QDateTime from = platform::wallDateTime(periodEnd(p.first));
        const QDateTime to = platform::wallDateTime(periodEnd(p.second));
        if (from <= moment && moment <= to)
            return true;
    }
    return false;
}

// The day number of the run time (days since 30 December 1899), the time of day rounded to the
// nearest whole day, halfway to the even day.
qint64 dayNumber(const QDateTime &moment)
{
    qint64 days = kEmptyDate.daysTo(moment.date());
    const int ms = moment.time().msecsSinceStartOfDay();
    constexpr int kNoon = 12 * 60 * 60 * 1000;
    if (ms > kNoon || (ms == kNoon && days % 2 != 0))
        ++days;
    return days;
}

}  // namespace

QString SchoolYearOfDate(const QDate &date)
{
    const int startMonth = schoolYearStartSetting().month();
    const int first = date.month() < startMonth ? date.year() - 1 : date.year();
    return QString::number(first) + QLatin1Char('-') + QString::number(first + 1);
}

QDate SchoolYearStartDateGet()
{
    return QDate(schoolYearStartSetting().year(), 9, 1);
}

QDate DayMonthToSchoolDate(const QString &dayMonth)
{
    const QDateTime start = momentOf(State().SchoolYearStart, QStringLiteral("SchoolYearStart"));
    auto inYear = [&](int year) {
        const QDate d = QDate::fromString(dayMonth.trimmed() + QLatin1Char('/') + QString::number(year),
                                          QStringLiteral("d/M/yyyy"));
        if (!d.isValid())
            throw Error::typeMismatch(QStringLiteral("DayMonthToSchoolDate ") + dayMonth);
        return d;
    };
    const QDate d = inYear(start.date().year());
    return platform::wallDateTime(d) < start ? inYear(start.date().year() + 1) : d;
}

QString SchoolYearAdd(QString &schoolYear, int years)
{
    if (schoolYear.isEmpty())
        schoolYear = SchoolYearOfDate(platform::os::today());
    bool okFirst = false, okSecond = false;
    const int first = schoolYear.left(4).trimmed().toInt(&okFirst);
    const int second = schoolYear.right(4).trimmed().toInt(&okSecond);
    if (!okFirst || !okSecond)
        throw Error::typeMismatch(QStringLiteral("SchoolYearAdd ") + schoolYear);
    return QString::number(first + years) + QLatin1Char('-') + QString::number(second + years);
}

bool DateIsHoliday(const Variant &date)
{
    const QDateTime moment = momentOf(date, QStringLiteral("DateIsHoliday"));
    return isHoliday(moment, holidayPeriods());
}

int WorkingDaysCount(const Variant &from, const Variant &to, const QString &weekday)
{
    return WorkingDaysCounter().count(from, to, weekday);
}

int WorkingDaysCounter::count(const Variant &from, const Variant &to, const QString &weekday)
{
    static const QString kWeekdays = QStringLiteral("ΚΥ,ΔΕ,ΤΡ,ΤΕ,ΠΕ,ΠΑ,ΣΑ");
    const int position = int(kWeekdays.indexOf(TextUpper(weekday))) + 1;  // 0 when not found
    const int wanted = qRound((position - 1) / 3.0 + 1);
    const qint64 first = dayNumber(momentOf(from, QStringLiteral("WorkingDaysCount")));
    const qint64 last = dayNumber(momentOf(to, QStringLiteral("WorkingDaysCount")));
    if (last < first)
        return 0;
    const QString key = QString::number(first) + QLatin1Char(':') + QString::number(last) + QLatin1Char(':') +
                        QString::number(wanted);
    if (const auto known = answers_.constFind(key); known != answers_.constEnd())
        return *known;
    // The first day of the wanted weekday, then a week at a time.
    qint64 n = first;
    while (n <= last && kEmptyDate.addDays(n).dayOfWeek() % 7 + 1 != wanted)
        ++n;
    int count = 0;
    for (; n <= last; n += 7)
        if (!isHoliday(n))
            ++count;
    answers_.insert(key, count);
    return count;
}

// The periods are read at the first day to test and placed in the school year as they are walked,
// so that a text that is no date raises only when the walk reaches it, as DateIsHoliday does.
bool WorkingDaysCounter::isHoliday(qint64 day)
{
    if (!periods_) {
        periods_ = holidayPeriods();
        placed_ = QList<std::optional<Place>>(periods_->size());
    }
    for (qsizetype i = 0; i < periods_->size(); ++i) {
        if (!placed_[i]) {
            const Period &p = periods_->at(i);
            placed_[i] = Place{kEmptyDate.daysTo(periodEnd(p.first)), kEmptyDate.daysTo(periodEnd(p.second))};
        }
        if (placed_[i]->from <= day && day <= placed_[i]->to)
            return true;
    }
    return false;
}

int SchoolMonthNumber(const QDate &date)
{
    return date.month() >= 5 && date.month() <= 10 ? 1 : 2;
}

}  // namespace varto
