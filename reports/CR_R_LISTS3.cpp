/*
 * Builds its report through the shared exam list layout, passing only the report name.
 */
#include "reports/CR_R_LISTS3.h"

#include "reports/exam_list_layout.h"

namespace varto {

std::unique_ptr<platform::report::Report> CR_R_LISTS3Create()
{
    return ExamListReportCreate(QStringLiteral("CR_R_LISTS3"));
}

}  // namespace varto
