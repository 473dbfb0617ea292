/*
 * Finds the folder of the exit copies and closes it to other users, asking for its path afresh on
 * each call.
 */
#include "core/exit_backup.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace varto {

QString ExitBackUpFolderPath()
{
    const QString forced = qEnvironmentVariable("VARTO_EXIT_BACKUP_FOLDER");
    if (!forced.isEmpty())
        return QDir::cleanPath(forced);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(QStringLiteral("Varto/QVXBackUp"));
}

bool ExitBackUpFolderEnsure()
{
    const QString folder = ExitBackUpFolderPath();
    if (!QDir().mkpath(folder))
        return false;
    // mkpath also succeeds on a folder that exists already, so the mode is set every time.
    return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace varto
