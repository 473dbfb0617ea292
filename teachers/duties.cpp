#include "teachers/teachers.h"

namespace varto {

// The duty reminders come with the duties' own windows; until then there is nothing to roll
// forward or to show, and the main window's calls find nothing due.
void DutiesRefreshDates() {}

void DutiesShowDue() {}

}  // namespace varto
