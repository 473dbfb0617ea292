#include "platform/os/installation.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::os {

namespace {

constexpr mode_t kSettingsMode = 0640;

}  // namespace

QString registryRoot(RegistryScope scope)
{
    const QString env = qEnvironmentVariable("VARTO_REGISTRY_ROOT");
    const QString sub = scope == RegistryScope::Machine ? QStringLiteral("machine") : QStringLiteral("user");
    if (!env.isEmpty())
        return QDir(env).filePath(sub);
    if (scope == RegistryScope::Machine)
        return QStringLiteral("/etc/xdg/varto-registry");
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("varto-registry"));
}

QString installationSettingsPath()
{
    return QDir(registryRoot(RegistryScope::Machine)).filePath(QStringLiteral("Installation.ini"));
}

SettingsAccess installationSettingsAccess()
{
    // Opening tells what this identity may do (the effective one, which access(2) would not ask).
    const int fd = ::open(QFile::encodeName(installationSettingsPath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return SettingsAccess::Readable;
    }
    return errno == ENOENT || errno == ENOTDIR ? SettingsAccess::Missing : SettingsAccess::Unreadable;
}

QString installationSetting(const QString &key)
{
    // Asked each time: QSettings would answer from what it read earlier in the process.
    if (installationSettingsAccess() != SettingsAccess::Readable)
        return QString();
    QSettings s(installationSettingsPath(), QSettings::IniFormat);
    return s.value(key).toString();
}

bool setInstallationSetting(const QString &key, const QString &value)
{
    if (installationSettingsAccess() == SettingsAccess::Unreadable)
        return false;
    const QString path = installationSettingsPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // The file gets its final mode before it holds anything; the rewrite below goes through a
    // temporary file that takes the mode of the file it replaces.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, kSettingsMode);
    if (fd < 0)
        return false;
    const bool modeSet = ::fchmod(fd, kSettingsMode) == 0;
    ::close(fd);
    if (!modeSet)
        return false;
    QSettings s(path, QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool installationSettingsModeMend()
{
    const QByteArray path = QFile::encodeName(installationSettingsPath());
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return false;
    bool ok = true;
    if ((st.st_mode & 07777 & ~kSettingsMode) != 0)
        ok = ::chmod(path.constData(), st.st_mode & kSettingsMode) == 0;
    if (const struct group *operators = ::getgrnam(kOperatorsGroup); operators && st.st_gid != operators->gr_gid)
        ok = ::chown(path.constData(), uid_t(-1), operators->gr_gid) == 0 && ok;
    return ok;
}

}  // namespace platform::os
