#pragma once
// The program that the desktop opens files of a kind with (the freedesktop.org "mimeapps.list"
// choices and the installed .desktop entries).

#include <QString>

namespace platform::os {

// The full path of the program that opens files with this extension (given without its dot),
// "" when the desktop names none or its program cannot be found.
QString desktopProgramForExtension(const QString &extension);

}  // namespace platform::os
