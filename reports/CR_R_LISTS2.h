#pragma once
// Mailing labels of the listed students (A4, three labels across): the name, the street and the
// post code with the town. Records: stored text 76 (AGM, EPVNYMO, ONOMA, PATRVNYMO, ODOS, TK, POLH).
// The report keeps its own orientation.

#include "platform/report/report.h"

#include <memory>

namespace varto {

// The two name objects: without the father's name (shown as designed) and with it (hidden as
// designed).
inline constexpr char kLabelsName[] = "fldName";
inline constexpr char kLabelsNameWithFather[] = "fldNameFather";

std::unique_ptr<platform::report::Report> CR_R_LISTS2Create();

}  // namespace varto
