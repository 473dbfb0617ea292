#pragma once
// What other parts of the program may call of the teachers, groups and duties area.

class QWidget;

namespace varto {

class frmGR_Main;
class frmK_Main;

// Rolls each duty's dates of the common database's DUTIES forward to this year and marks the
// passed ones delayed. The main window calls it at load and at every run of its duty timer,
// always right before DutiesShowDue.
void DutiesRefreshDates();
// Shows the reminder of every duty due today or earlier, one modal window after the other.
void DutiesShowDue();

// The teachers' window: the open one, or (when create is set) a new one that loads at its first
// show; nullptr when none is open and create is not set. Its dialogs and the pay run read its
// current rows (Dt_K_Master, Dt_K_ETHSIA, dt_K_Groups, ...) and refresh its lists. Closing the
// window releases it, so the next opening loads it anew.
frmK_Main *TeachersMainInstance(bool create = false);
// The maker of the main window's teachers command (which checks operation 2 and shows the window
// as a child of its MDI area): the one window, made when none is open.
QWidget *TeachersMainCreate(QWidget *parent);

// The groups window: the open one, or (when create is set) a new one that loads at its first
// show; nullptr when none is open and create is not set. The group dialog refreshes its list.
frmGR_Main *GroupsMainInstance(bool create = false);
// The maker of the main window's groups command (which checks operation 3 and shows the window as
// a child of its MDI area): the one window, made when none is open.
QWidget *GroupsMainCreate(QWidget *parent);

}  // namespace varto

// The teacher's amount written on a charge (TEACHER_CREDIT), read by the pay's number rule:
// digits with at most one decimal comma; any other text counts 0.
#include "platform/base/money.h"
#include <QString>
namespace varto {
platform::Money TeacherCreditValue(const QString &text);
}

namespace varto {
// The absences log (frmR_Absences) as the main window's office menu opens it, modally.
QWidget *AbsencesLogFormCreate(QWidget *parent);
}
