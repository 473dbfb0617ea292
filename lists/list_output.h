#pragma once
// What follows a selection run: the description of the chosen criteria and the output that the
// form's choice names (printed list, labels, certificates, a category, a set, SMS recipients or a
// user-defined list), made from the operator's LISTLINKS rows.

#include "lists/list_criteria.h"

#include <QString>

namespace varto {

// Appends the words of the chosen criteria to the description and returns the whole text.
QString CriteriaTextBuild(const ListCriteria &criteria, QString &criteriaText);

// Delivers the chosen output from the operator's LISTLINKS rows. The outputs are not in the
// program yet: it returns without doing anything.
void ListOutputRun(const ListCriteria &criteria, const QString &criteriaText);

}  // namespace varto
