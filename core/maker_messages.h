#pragma once
// Messages of the maker for this installation: the maker's web service keeps at most one message
// per installation, which the program fetches once per start, shows, and marks as read.
//
// The service's base address and the installation's identifier are installation settings
// (MakerService/Address, MakerService/SerialNo); without either, nothing is asked.

#include <QString>

namespace varto {

inline constexpr char kMakerServiceAddressSetting[] = "MakerService/Address";
inline constexpr char kInstallationSerialSetting[] = "MakerService/SerialNo";

// The base address of the maker's web service, without a closing "/"; "" when it is not set.
QString MakerServiceAddress();
// The address of a path of the service with the installation identifier as its "SerialNo"
// (URL-encoded); "" when the address or the identifier is not set.
QString MakerServiceUrl(const QString &path);

// Asks the service for a message; an empty answer or one of digits only means none. A message is
// shown whole (information, OK), then the service is told that it was read and the text log gets
// "Messages: " and the service's answer to that.
void MakerMessagesCheck();

}  // namespace varto
