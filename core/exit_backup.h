#pragma once
// The folder of the database copies that the last instance makes when it closes. The copies hold
// every student's and payer's data, so the folder is the operator's own (in the user's data
// folder, mode 0700), never a temporary folder that other users can read; the start-up duties
// delete its old files.

#include <QString>

namespace varto {

// "QVXBackUp" in the user's data folder ($XDG_DATA_HOME/Varto, usually ~/.local/share/Varto);
// $VARTO_EXIT_BACKUP_FOLDER, when set, names the folder itself (tests, benchmarks).
QString ExitBackUpFolderPath();

// Makes the folder when missing and gives it mode 0700 (also when it was made otherwise);
// false when it cannot be made or closed to others.
bool ExitBackUpFolderEnsure();

}  // namespace varto
