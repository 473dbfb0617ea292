/*
 * Prepares what the menu's reports need before they are shown: the period the operator types, the
 * stored query with that period bound, and the report definitions. A period travels in two forms,
 * the typed text for the printed line and the dates for the query. The definitions sit in
 * function-local statics, so a later print gets the same object with whatever the previous one set
 * on it.
 */
#include "shell/menu_reports.h"

#include "core/messages_counters.h"
#include "core/settings.h"
#include "lib/text_utils.h"
#include "platform/base/dates.h"
#include "platform/os/clock.h"
#include "platform/report/report.h"
#include "platform/ui/prompts.h"
#include "reports/CR_O_Estimate1.h"
#include "reports/CR_R_LISTS3.h"
#include "reports/CR_R_LISTS4.h"

#include <memory>

namespace varto {

using platform::report::Report;

namespace {

QString dateText(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Spaces are trimmed only for the reading; the period keeps the text exactly as typed.
std::optional<QDate> typedDate(const QString &text)
{
    const std::optional<QDateTime> d = platform::readDayMonthYear(text.trimmed());
    if (!d || !d->date().isValid())
        return std::nullopt;
    return d->date();
}

}  // namespace

std::optional<ExamListPeriod> ExamListPeriodAsk(long titleMessage)
{
    const QString title = GetMessage(titleMessage);
    ExamListPeriod p;
    const Variant schoolYear = SettingGet(QStringLiteral("SchoolYearStartDate"));
    bool ok = false;
    const QDateTime offered = schoolYear.toDateTime(&ok);
    // A setting that does not convert to a date leaves the box empty instead of offering a wrong
    // start.
    p.startText = platform::ui::inputBox(GetMessage(kMsgExamStartPrompt), title, ok ? dateText(offered.date()) : QString());
    const std::optional<QDate> start = typedDate(p.startText);
    if (!start)
        return std::nullopt;
    p.endText = platform::ui::inputBox(GetMessage(kMsgExamEndPrompt), title, dateText(platform::os::now().date()));
    const std::optional<QDate> end = typedDate(p.endText);
    if (!end)
        return std::nullopt;
    p.start = *start;
    p.end = *end;
    return p;
}

QString ExamListPeriodText(const ExamListPeriod &period)
{
    return QStringLiteral("από: ") + period.startText + QStringLiteral(" μέχρι και: ") + period.endText;
}

BoundSql ExamListSql(long sqlNumber, const ExamListPeriod &period)
{
    return GetSQL(sqlNumber, {Variant(platform::wallDateTime(period.start)), Variant(platform::wallDateTime(period.end))});
}

Report &IncomeForecastReport()
{
    static std::unique_ptr<Report> report;
    if (!report)
        report = CR_O_Estimate1Create();
    // Stands outside the creation test, so a changed setting also reaches a report built earlier
    // in the run.
    QString order = QString::fromLatin1(kEstimateOrderWord);
    order.replace(QString::fromLatin1(kEstimateOrderWord),
                  NullToDefault(SettingGet(QStringLiteral("FormEstimateOrder"))).toString());
    CR_O_Estimate1OrderSet(*report, order);
    return *report;
}

Report &ExamListReport(long sqlNumber)
{
    static std::unique_ptr<Report> special, general;
    // A reference to the static pointer, so the report made below is kept. Any number other than
    // the special list's selects the general one.
    std::unique_ptr<Report> &report = sqlNumber == kSqlExamListSpecial ? special : general;
    if (!report)
        report = sqlNumber == kSqlExamListSpecial ? CR_R_LISTS3Create() : CR_R_LISTS4Create();
    return *report;
}

}  // namespace varto
