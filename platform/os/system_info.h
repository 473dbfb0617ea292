#pragma once
// Facts about the computer and the session: names, addresses, the system's version, the special
// folders by their Windows numbers, and the commands that an installation may configure for the
// desktop's services (log-off, telephone calls).

#include <QString>
#include <optional>

namespace platform::os {

// "" when the system does not tell.
QString computerHostName();
QString sessionUserName();

// The first address of the first network interface that is up and is not the loop-back one
// (IPv4 before IPv6); "" when there is none.
QString firstNetworkAddress();

// True when an interface other than the loop-back one is up with an address; tests force it.
bool networkConnected();
void setNetworkConnectedOverride(std::optional<bool> connected);

struct SystemVersion {
    int major = 0;
    int minor = 0;
};
// The kernel's version numbers.
SystemVersion systemVersion();

// The path of a special folder by its Windows folder number (CSIDL), without a trailing "/";
// "" for a number without a counterpart here. The common application-data folder (35) is
// $VARTO_COMMON_APPDATA when set, else the user's data folder.
QString specialFolder(int csidl);
inline constexpr int kCommonAppData = 35;
inline constexpr int kWindowsFolder = 36;
inline constexpr int kSystemFolder = 37;

// A command line configured for the installation under [Commands] in the installation settings
// ("LogOff", "Dial"); "" when none is configured.
QString configuredCommand(const QString &name);

}  // namespace platform::os
