#pragma once
// The folder of the copies of the databases that every instance makes at its exit (QVXBackUp). It
// lies in the operator's own cache folder and is open to the operator alone (0700): the copies
// hold the school's data, and a folder of a fixed name in the shared temporary folder could be
// read by other users of the computer, or made by one of them in advance. The start-up duties
// delete the old copies in it.
#include <QString>

namespace varto {

// "<the operator's cache folder>/Varto/QVXBackUp" ($XDG_CACHE_HOME, else ~/.cache);
// $VARTO_EXIT_BACKUP_FOLDER, when set, names the folder itself (tests, benchmarks).
QString ExitBackUpFolderPath();

// Makes the folder when it is missing, open to the operator alone, and gives its path; "" when it
// cannot be made, is no folder, or belongs to someone else (nothing is written there then). A
// folder of the operator that others may open is closed to them first.
QString ExitBackUpFolderEnsure();

}  // namespace varto
