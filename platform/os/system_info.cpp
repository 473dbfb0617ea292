/*
 * Gathers facts about the computer from Qt, the password database, the environment and the
 * installation settings, working each out afresh on every call. The one piece of state is the
 * forced connection answer, which networkConnected() consults before it looks at the interfaces.
 * Both network queries pass the interfaces through the same filter, but the override does not
 * touch the address query.
 */
#include "platform/os/system_info.h"

#include "platform/os/installation.h"

#include <QDir>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QStandardPaths>
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

namespace platform::os {

namespace {

// Empty means that the interfaces decide; a stored false is an answer as much as a stored true.
std::optional<bool> g_connected;

QString standard(QStandardPaths::StandardLocation where)
{
    return QStandardPaths::writableLocation(where);
}

bool usable(const QNetworkInterface &i)
{
    const auto f = i.flags();
    return (f & QNetworkInterface::IsUp) && (f & QNetworkInterface::IsRunning) && !(f & QNetworkInterface::IsLoopBack);
}

}  // namespace

QString computerHostName()
{
    return QSysInfo::machineHostName();
}

QString sessionUserName()
{
    // The account comes from the effective user id, so $USER counts only when the password
    // database has no name for it.
    if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString firstNetworkAddress()
{
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        if (!usable(i))
            continue;
        const auto entries = i.addressEntries();
        if (entries.isEmpty())
            continue;
        // The first usable interface with an address decides. If it has only IPv6 addresses, its
        // first one is returned even when a later interface has IPv4.
        for (const QNetworkAddressEntry &e : entries)
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return e.ip().toString();
        return entries.first().ip().toString();
    }
    return QString();
}

bool networkConnected()
{
    if (g_connected)
        return *g_connected;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces())
        if (usable(i) && !i.addressEntries().isEmpty())
            return true;
    return false;
}

void setNetworkConnectedOverride(std::optional<bool> connected)
{
    g_connected = connected;
}

SystemVersion systemVersion()
{
    // "6.8.0-45-generic" gives 6 and 8. value() yields an empty string for a missing part, which
    // toInt() turns into 0.
    const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    SystemVersion v;
    v.major = parts.value(0).toInt();
    QString minor = parts.value(1);
    qsizetype n = 0;
    // Keeps the leading digits only: toInt() on a part such as "4-rc1" would fail and give 0
    // instead of 4.
    while (n < minor.size() && minor.at(n).isDigit())
        ++n;
    v.minor = minor.left(n).toInt();
    return v;
}

QString specialFolder(int csidl)
{
    QString path;
    // A request for 0x8023 is therefore answered as 0x23, which is kCommonAppData.
    switch (csidl & 0xFF) {  // the higher bits are flags of the request
    case 0x00:  // desktop
    case 0x10: path = standard(QStandardPaths::DesktopLocation); break;
    case 0x02: path = standard(QStandardPaths::ApplicationsLocation); break;
    case 0x05: path = standard(QStandardPaths::DocumentsLocation); break;  // personal documents
    case 0x07:
        path = QDir(standard(QStandardPaths::GenericConfigLocation)).filePath(QStringLiteral("autostart"));
        break;
    case 0x0D: path = standard(QStandardPaths::MusicLocation); break;
    case 0x0E: path = standard(QStandardPaths::MoviesLocation); break;
    case 0x14: path = standard(QStandardPaths::FontsLocation); break;
    case 0x1A:  // roaming application data
    case 0x1C: path = standard(QStandardPaths::GenericDataLocation); break;
    case 0x20: path = standard(QStandardPaths::GenericCacheLocation); break;
    case kCommonAppData:
        path = qEnvironmentVariable("VARTO_COMMON_APPDATA");
        if (path.isEmpty())
            path = standard(QStandardPaths::GenericDataLocation);
        break;
    case kWindowsFolder: path = QStringLiteral("/usr"); break;
    case kSystemFolder: path = QStringLiteral("/usr/lib"); break;
    case 0x26: path = QStringLiteral("/opt"); break;  // program files
    case 0x27: path = standard(QStandardPaths::PicturesLocation); break;
    case 0x28: path = standard(QStandardPaths::HomeLocation); break;
    default: return QString();
    }
    // Callers can append "/name" to the result. The size test keeps a bare "/" from becoming
    // empty.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString configuredCommand(const QString &name)
{
    // "LogOff" is read from the key "Commands/LogOff". Trimming makes a value of blanks alone
    // count as none.
    return installationSetting(QStringLiteral("Commands/") + name).trimmed();
}

}  // namespace platform::os
