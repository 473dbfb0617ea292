#pragma once
// The general list of teachers (A4 landscape): one line a teacher card with the name, the
// father's name, the address and the telephones, and the number of teachers at the end. Records:
// the K_MASTER rows. The caller fills the line under the title ("txtSubtitle").

#include "platform/report/report.h"

#include <memory>

namespace varto {

std::unique_ptr<platform::report::Report> CR_K_KGENCreate();

}  // namespace varto
