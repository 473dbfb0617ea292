#include "platform/os/installation.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace platform::os {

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

QString installationSetting(const QString &key)
{
    QSettings s(installationSettingsPath(), QSettings::IniFormat);
    return s.value(key).toString();
}

bool setInstallationSetting(const QString &key, const QString &value)
{
    const QString path = installationSettingsPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue(key, value);
        s.sync();
        if (s.status() != QSettings::NoError)
            return false;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

}  // namespace platform::os
