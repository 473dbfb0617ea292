#include "lists/list_output.h"

namespace varto {

QString CriteriaTextBuild(const ListCriteria &, QString &criteriaText)
{
    return criteriaText;
}

void ListOutputRun(const ListCriteria &, const QString &)
{
}

}  // namespace varto
