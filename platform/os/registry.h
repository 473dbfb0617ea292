#pragma once
// The registry stand-in: one INI file per root key under the registry root (installation.h),
// HKEY_CURRENT_USER in the user scope and every other root in the machine scope. Key paths are
// written as the programs name them ("SOFTWARE\Kelsoria\Varto 2000\Application") and found again
// without regard to the case of their letters, as the registry does. There is one view of the
// registry (no 32-bit and 64-bit halves).

#include <QString>
#include <QVariant>
#include <optional>

namespace platform::os {

// The predefined root keys, with the numbers that their handles have on Windows.
enum class RegistryHive : quint32 {
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
    Users = 0x80000003u,
    PerformanceData = 0x80000004u,
    CurrentConfig = 0x80000005u,
    DynData = 0x80000006u,
};

// The root named by a handle number; nothing for any other number.
std::optional<RegistryHive> registryHiveOf(quint32 handle);
QString registryFile(RegistryHive hive);

bool registryKeyExists(RegistryHive hive, const QString &keyPath);
// A value of a key; nothing when the key or the value is missing. Numbers come back as numbers.
std::optional<QVariant> registryValue(RegistryHive hive, const QString &keyPath, const QString &name);
// Writes a value, creating the key with every missing part; false when the file cannot be written.
bool setRegistryValue(RegistryHive hive, const QString &keyPath, const QString &name, const QVariant &value);

}  // namespace platform::os
