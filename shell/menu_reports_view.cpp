// The menu reports on the screen: the records are opened, the viewer shown modally over the main
// window, and the records and the database closed after it.
#include "shell/MDIMain.h"
#include "shell/frmCRView.h"
#include "shell/menu_reports.h"

#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "platform/report/recordset_source.h"
#include "platform/report/report.h"
#include "platform/ui/pointer.h"
#include "reports/CR_R_LISTS3.h"

namespace varto {

namespace {

void show(platform::report::Report &report, const QString &caption, const BoundSql &sql, bool groupTreeOff)
{
    ReportOnSqlShow(report, caption, sql, MainWindow(), groupTreeOff);
}

// The common path of both exam lists; the two numbers choose the query, the definition and the
// title.
void examListPrint(long sqlNumber, long titleMessage)
{
    const std::optional<ExamListPeriod> period = ExamListPeriodAsk(titleMessage);
    if (!period)
        return;
    // Comes after the input boxes, so a cancelled period returns with the pointer untouched.
    MousePointerSet(platform::ui::kPointerHourglass);
    const BoundSql sql = ExamListSql(sqlNumber, *period);
    platform::report::Report &report = ExamListReport(sqlNumber);
    const QString title = GetMessage(titleMessage);
    // The definition is reused between prints, so title and period are written every time;
    // otherwise the previous period would stay on the page.
    report.setTitle(title);
    report.object(QString::fromLatin1(kExamListPeriodObject))->setText(ExamListPeriodText(*period));
    show(report, title, sql, false);
    MousePointerSet(platform::ui::kPointerDefault);
}

}  // namespace

void IncomeForecastPrint()
{
    // The forecast asks for no period and binds no values. It passes true for the last argument,
    // where the exam lists pass false.
    show(IncomeForecastReport(), QString::fromUtf8(kIncomeForecastCaption), GetSQL(kSqlIncomeForecast), true);
}

void ExamListSpecialPrint()
{
    examListPrint(kSqlExamListSpecial, kMsgExamListSpecialTitle);
}

void ExamListGeneralPrint()
{
    examListPrint(kSqlExamListGeneral, kMsgExamListGeneralTitle);
}

}  // namespace varto
