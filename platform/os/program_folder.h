#pragma once
// The program folder: the folder of the executable, as a self-contained installation keeps its
// files beside the program. Tests point it elsewhere.

#include <QString>

namespace platform::os {

// $VARTO_PROGRAM_FOLDER when set, else the folder set by setProgramFolder, else the folder of the
// running executable.
QString programFolder();
void setProgramFolder(const QString &folder);
// The executable's file name without folder and extension ("Varto2000").
QString programName();
void setProgramName(const QString &name);

}  // namespace platform::os
