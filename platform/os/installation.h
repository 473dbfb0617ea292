#pragma once
// Where an installation keeps what is its own and lies outside the data folder: the registry
// stand-in (INI files under a registry root) and the installation settings, among them the
// database password. None of these values ever goes into code, logs or messages.
//
// Registry root: $VARTO_REGISTRY_ROOT when set (tests point it at a temporary folder), else
// /etc/xdg/varto-registry for the machine scope and ~/.config/varto-registry for the user scope.
// Installation settings: the file Installation.ini in the machine scope's root, group [Database]:
// Password (the database password) and AccessCodeKey (the key of the access-code hash).

#include <QString>

namespace platform::os {

enum class RegistryScope { Machine, User };

QString registryRoot(RegistryScope scope);
QString installationSettingsPath();

// An installation setting ("Database/Password"); "" when it is not set.
QString installationSetting(const QString &key);
// Writes an installation setting (set-up and the data-folder command); the file is readable by
// its owner only. Returns false when it cannot be written.
bool setInstallationSetting(const QString &key, const QString &value);

}  // namespace platform::os
