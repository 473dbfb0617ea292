#pragma once
// The "please wait" window while a long job runs on the user-interface thread. There is one such
// window in the program; every caller takes it down with WaitBoxShow() when its job ends.

#include <QString>

namespace varto {

class frmT_Message;

// Takes the window down (unloads it: the next showing starts from its own text again).
void WaitBoxShow();
// Shows the window without blocking and lets the window messages through once, so that it paints
// at once. A caption other than "" becomes its text; "" keeps the text it shows.
void WaitBoxShow(const QString &caption);

// The window while it is up; nullptr when it is down.
frmT_Message *WaitBoxWindow();

}  // namespace varto
