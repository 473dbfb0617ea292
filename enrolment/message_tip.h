#pragma once
// Short notes to the operator that need no answer.

#include <QString>

namespace varto {

// Opens a new note (frmT_MessageShow) with the text at the mouse pointer. It closes itself after
// the display time in seconds (3 when 0) or when it is clicked; a height or width (twips) of 0
// keeps the note's own size. Does not wait.
void MessageTipShow(const QString &text, double displaySeconds = 0, double height = 0, double width = 0);

}  // namespace varto
