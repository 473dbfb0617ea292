/*
 * Keeps registry keys as nested groups in INI files, which each call opens anew through QSettings.
 * A read stops early when the file is absent, then walks the key path one group at a time and
 * looks the value up among the keys of the last group. A write makes the folder first, walks the
 * same way but enters missing groups, and syncs before it reports.
 */
#include "platform/os/registry.h"

#include "platform/os/installation.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace platform::os {

namespace {

QString hiveName(RegistryHive hive)
{
    switch (hive) {
    case RegistryHive::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegistryHive::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryHive::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegistryHive::Users: return QStringLiteral("HKEY_USERS");
    case RegistryHive::PerformanceData: return QStringLiteral("HKEY_PERFORMANCE_DATA");
    case RegistryHive::CurrentConfig: return QStringLiteral("HKEY_CURRENT_CONFIG");
    case RegistryHive::DynData: return QStringLiteral("HKEY_DYN_DATA");
    }
    return QString();
}

// Both slashes separate and empty parts drop out, so "\SOFTWARE/Varto\" gives "SOFTWARE" and
// "Varto". No part keeps a "/", which QSettings would take for a further group.
QStringList keyParts(const QString &keyPath)
{
    QString p = keyPath;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// The registry's unnamed value has no name to stand under in an INI file.
QString valueKey(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("(Default)") : name;
}

// Returns the spelling that is stored, since QSettings must be asked with it; empty means no
// match.
QString findNoCase(const QStringList &names, const QString &wanted)
{
    for (const QString &n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

// Enters the groups of the key path, matching existing spellings without regard to case. With
// `create` a missing part is entered in the spelling given; without it the walk fails.
bool enterKey(QSettings &s, const QString &keyPath, bool create)
{
    for (const QString &part : keyParts(keyPath)) {
        // childGroups() lists only what lies under the groups entered so far, so each part is
        // sought inside the one before it.
        const QString found = findNoCase(s.childGroups(), part);
        if (found.isEmpty() && !create)
            return false;
        s.beginGroup(found.isEmpty() ? part : found);
    }
    return true;
}

}  // namespace

std::optional<RegistryHive> registryHiveOf(quint32 handle)
{
    // One range test is enough because the enumerators run without a gap from 0x80000000 to
    // 0x80000006.
    if (handle >= quint32(RegistryHive::ClassesRoot) && handle <= quint32(RegistryHive::DynData))
        return RegistryHive(handle);
    return std::nullopt;
}

QString registryFile(RegistryHive hive)
{
    const RegistryScope scope = hive == RegistryHive::CurrentUser ? RegistryScope::User : RegistryScope::Machine;
    return QDir(registryRoot(scope)).filePath(hiveName(hive) + QStringLiteral(".ini"));
}

bool registryKeyExists(RegistryHive hive, const QString &keyPath)
{
    const QString file = registryFile(hive);
    if (!QFileInfo::exists(file))
        return false;
    QSettings s(file, QSettings::IniFormat);
    // An empty path names the root key itself, which exists as soon as its file does.
    if (keyParts(keyPath).isEmpty())
        return true;
    return enterKey(s, keyPath, false);
}

std::optional<QVariant> registryValue(RegistryHive hive, const QString &keyPath, const QString &name)
{
    const QString file = registryFile(hive);
    if (!QFileInfo::exists(file))
        return std::nullopt;
    QSettings s(file, QSettings::IniFormat);
    if (!enterKey(s, keyPath, false))
        return std::nullopt;
    const QString key = findNoCase(s.childKeys(), valueKey(name));
    if (key.isEmpty())
        return std::nullopt;
    return s.value(key);
}

bool setRegistryValue(RegistryHive hive, const QString &keyPath, const QString &name, const QVariant &value)
{
    const QString file = registryFile(hive);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSettings s(file, QSettings::IniFormat);
    // The result can be ignored: with create set, the walk cannot fail. The groups stay entered,
    // so the calls on s below work inside the key.
    enterKey(s, keyPath, true);
    const QString existing = findNoCase(s.childKeys(), valueKey(name));
    // A value stored as "Path" and now written as "path" is replaced under its old spelling
    // instead of gaining a twin.
    s.setValue(existing.isEmpty() ? valueKey(name) : existing, value);
    // Writes to disk now, so that status() tells about this write.
    s.sync();
    return s.status() == QSettings::NoError;
}

}  // namespace platform::os
