/*
 * Takes the whole design from the shared exam list layout, under its own report name.
 */
#include "reports/CR_R_LISTS4.h"

#include "reports/exam_list_layout.h"

namespace varto {

std::unique_ptr<platform::report::Report> CR_R_LISTS4Create()
{
    return ExamListReportCreate(QStringLiteral("CR_R_LISTS4"));
}

}  // namespace varto
