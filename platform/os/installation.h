#pragma once
// Where an installation keeps what is its own and lies outside the data folder: the registry
// stand-in (INI files under a registry root) and the installation settings, among them the
// database password. None of these values ever goes into code, logs or messages.
//
// Registry root: $VARTO_REGISTRY_ROOT when set (tests point it at a temporary folder), else
// /etc/xdg/varto-registry for the machine scope and ~/.config/varto-registry for the user scope.
// Installation settings: the file Installation.ini in the machine scope's root, group [Database]:
// Password (the database password) and AccessCodeKey (the key of the access-code hash).
//
// The settings are the operators' and nobody else's: the file has mode 0640 from the moment it
// exists, and its group (kOperatorsGroup, given by the set-gid folder it lies in) is the group of
// the operators, who may read it; others may not.

#include <QString>

namespace platform::os {

enum class RegistryScope { Machine, User };

// The group of the operators of an installation: they read the installation settings and write
// the data folders.
inline constexpr char kOperatorsGroup[] = "varto";

QString registryRoot(RegistryScope scope);
QString installationSettingsPath();

// Whether this user can read the installation settings: Missing before anything was ever written
// there, Unreadable when they exist but this user may not read them.
enum class SettingsAccess { Readable, Missing, Unreadable };
SettingsAccess installationSettingsAccess();

// An installation setting ("Database/Password"); "" when it is not set or cannot be read.
QString installationSetting(const QString &key);
// Writes an installation setting (set-up and the data-folder command). The file is made with
// mode 0640 before anything goes into it, so it is never readable by others, also when the
// program ends half-way. Returns false when it cannot be written, and when it exists but cannot
// be read (rewriting it would lose what it holds).
bool setInstallationSetting(const QString &key, const QString &value);
// Puts the settings file back to the rule above when it was opened wider: a mode with bits
// beyond 0640 loses them, and a file of another group is given the operators' group when that
// group exists. False when a change was needed and could not be made.
bool installationSettingsModeMend();

}  // namespace platform::os
