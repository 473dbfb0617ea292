#pragma once
// The start of the scanner program: one window at a time, the command line read, the window shown.
//
// Arguments: the seven-field line (none: save-file mode into the program folder) and, in crop
// mode, the hand-off file that receives the crop as PNG.

#include <QStringList>

namespace scanvelo {

class frmScanner;

// Exit code of a command line the program cannot read.
inline constexpr int kExitBadCommandLine = 2;

// The window, shown and published to the other programs; nullptr when the program ends at once,
// with its exit code in `exitCode` (0 when an open scanner window was brought to the front).
frmScanner *ScanveloStart(const QStringList &arguments, int *exitCode);

}  // namespace scanvelo
