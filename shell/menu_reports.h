#pragma once
// The reports that the main menu prints directly, without a work window: the income forecast
// (CR_O_Estimate1) and the students examined over a period in the special (CR_R_LISTS3) or the
// general lessons (CR_R_LISTS4). The commands check the operator's right before they come here.
// The records come from stored SQL texts on the branch database and reach the screen through the
// report viewer, shown modally; they are closed when it closes.

#include "lib/stored_sql.h"

#include <QDate>
#include <QString>
#include <optional>

namespace platform::report {
class Report;
}

namespace varto {

// Stored texts of the three reports.
inline constexpr long kSqlIncomeForecast = 59;
inline constexpr long kSqlExamListSpecial = 104;
inline constexpr long kSqlExamListGeneral = 113;
inline constexpr long kMsgExamStartPrompt = 118;
inline constexpr long kMsgExamEndPrompt = 120;
inline constexpr long kMsgExamListSpecialTitle = 119;
inline constexpr long kMsgExamListGeneralTitle = 139;

// The viewer's caption of the forecast.
inline constexpr char kIncomeForecastCaption[] = "Πρόβλεψη Εσόδων";

// The procedures of the menu commands (mnuEstimate, mnuExamList, mnuExamListGen).
void IncomeForecastPrint();
void ExamListSpecialPrint();
void ExamListGeneralPrint();

// The period of an exam list, as typed and as dates.
struct ExamListPeriod {
    QString startText;
    QString endText;
    QDate start;
    QDate end;
};

// Asks for the period in two input boxes under the list's title (message titleMessage): the start
// with SchoolYearStartDate offered, the end with today; nothing when either box is cancelled or
// holds no date (day first), and the second box is not asked when the first gives nothing.
std::optional<ExamListPeriod> ExamListPeriodAsk(long titleMessage);
// "από: <start> μέχρι και: <end>", with the dates as typed.
QString ExamListPeriodText(const ExamListPeriod &period);
// The list's stored SQL text with the period's two dates bound.
BoundSql ExamListSql(long sqlNumber, const ExamListPeriod &period);

// The report definitions, made at their first use and kept for the run. The forecast's ordering
// formula takes the setting FormEstimateOrder at every forecast.
platform::report::Report &IncomeForecastReport();
platform::report::Report &ExamListReport(long sqlNumber);

}  // namespace varto
