#pragma once
// The installation password, turned once per process into the key of the encrypted database
// files. The password comes from the installation settings (outside the data folder) and never
// appears in code, logs or messages; the engine only ever sees the derived key.

#include <QByteArray>
#include <QString>

namespace platform::db {

// The installation setting that holds the database password.
inline constexpr char kPasswordSetting[] = "Database/Password";

// Uses this password instead of the installation setting for the rest of the process (a side
// program that was given it, a test). An empty password means plain, unencrypted files.
void setPassword(const QString &password);
// Forgets the password and its key: the next open reads the installation setting again.
void resetPassword();
// True when a password is set (read from the installation setting on first use).
bool hasPassword();

namespace detail {
// The raw key as the engine takes it ("x'<64 hex digits>'"), or empty without a password.
// Derived on first use and kept, so that every later open skips the slow derivation.
QByteArray rawKey();
// The key for a file that is (to be) encrypted. Fails closed: when the password was to come from
// the installation settings and they cannot be read or hold none, raises err::SettingsUnreadable
// instead of handing out no key (a plain file, or "wrong password" on open). A password given
// with setPassword, empty too, is used as given.
QByteArray requiredKey();
}  // namespace detail

}  // namespace platform::db
