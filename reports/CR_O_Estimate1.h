#pragma once
// The income forecast: every charge not deleted with what remains to be paid on it (YPOLOIPO),
// its reason (AITIA) and date (HMER_XRE), grouped and ordered by the field that the ordering
// formula names, with a subtotal per group and the total.

#include "platform/report/report.h"

#include <QString>
#include <memory>

namespace varto {

// The report's ordering formula as designed: the word is replaced by the setting FormEstimateOrder
// (a field of the records) before the first run.
inline constexpr char kEstimateOrderWord[] = "OrderType";

std::unique_ptr<platform::report::Report> CR_O_Estimate1Create();

// Sets the ordering formula's text: the name of the field that orders and groups the charges; ""
// keeps the records' own order.
void CR_O_Estimate1OrderSet(platform::report::Report &report, const QString &formulaText);

}  // namespace varto
