#pragma once
// What other parts of the program may call of the teachers, groups and duties area.

namespace varto {

// Rolls each duty's dates of the common database's DUTIES forward to this year and marks the
// passed ones delayed. The main window calls it at load and at every run of its duty timer,
// always right before DutiesShowDue.
void DutiesRefreshDates();
// Shows the reminder of every duty due today or earlier, one modal window after the other.
void DutiesShowDue();

}  // namespace varto
