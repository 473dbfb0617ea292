/*
 * Finds the exit copies' folder and makes it, or accepts an existing one only once its kind, owner
 * and mode have been checked.
 */
#include "core/exit_backup_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace varto {

QString ExitBackUpFolderPath()
{
    const QString forced = qEnvironmentVariable("VARTO_EXIT_BACKUP_FOLDER");
    if (!forced.isEmpty())
        return QDir::cleanPath(forced);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("Varto/QVXBackUp"));
}

QString ExitBackUpFolderEnsure()
{
    const QString folder = ExitBackUpFolderPath();
    const QByteArray native = QFile::encodeName(folder);
    // Only the parents are made here; the folder itself is left to mkdir, which creates it with
    // mode 0700 from the start.
    if (!QDir().mkpath(QFileInfo(folder).path()))
        return QString();
    // EEXIST is no failure yet: the checks below decide about what already stands there.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat st {};
    // lstat: a link planted under the name is never followed into someone else's folder
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return QString();
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return QString();
    return folder;
}

}  // namespace varto
