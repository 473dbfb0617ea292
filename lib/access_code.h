#pragma once
// Operators' access codes are never kept, shown or logged in the clear. What the USERS table holds
// is a keyed hash of the code (HMAC-SHA-256 with a key of the installation, kept beside the
// database password in the installation settings), so the lookup by code still works with an
// equality test. Every place that writes or compares an access code goes through this file.

#include "platform/base/error.h"

#include <QString>
#include <optional>

namespace varto {

// The stored form of an access code: "H1$" followed by 43 characters of base64url. Codes compare
// as the run time compared them: trimmed and without regard to case.
QString AccessCodeHash(const QString &code);
// True when the stored text is a hash made by AccessCodeHash (not a code in the clear).
bool AccessCodeIsHashed(const QString &stored);
// True when the typed code matches the stored hash.
bool AccessCodeMatches(const QString &typed, const QString &stored);

// The stored code of the built-in operator without a code: the installation setting
// "Operators/NoCodeUser", "*NOCODE*" unless the installation says otherwise. A mark that no hash
// can equal, so no typed code ever reaches that operator.
QString BuiltInUserCode();
// The stored form of the built-in administrator's code: the hash of the installation setting
// "Operators/BuiltInAdminCode" (default ΛΥΜΠΕΘΟΖΑΝ).
QString BuiltInAdminCodeHash();
// The wait before the next try after `refused` refused codes or passwords in a row: none after
// the first two, then 1, 2, 4 ... seconds, at most 30, so guessing takes long.
int AccessRetryDelaySeconds(int refused);

// The installation setting that holds the key of the hash (32 random bytes in hex).
inline constexpr char kAccessCodeKeySetting[] = "Database/AccessCodeKey";

// The installation's key. It is made only with a new installation's password
// (InstallationSecretsEnsure), never on the way: a new key would make every stored code of the
// installation stop matching. Raises platform::Error (err::SettingsUnreadable) when the
// installation settings cannot be read or hold no key.
QByteArray AccessCodeKey();
// The error to show when the installation settings cannot be read or hold no database password
// (err::SettingsUnreadable); nothing when they can.
std::optional<platform::Error> InstallationSettingsProblem();

// Makes the key of a new installation and writes it to the installation settings; false when
// they cannot be written.
bool AccessCodeKeyCreate();

}  // namespace varto
