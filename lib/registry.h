#pragma once
// Registry values and the installation record that each program keeps so that the others find
// it: SOFTWARE\Kelsoria\<program title>\Application with EXEName, FolderPath, Version and LU,
// under the machine key and the user key. None of these procedures raises or shows a message.

#include <QString>

namespace varto {

// The predefined root keys.
inline constexpr quint32 HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
inline constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr quint32 HKEY_USERS = 0x80000003u;
inline constexpr quint32 HKEY_PERFORMANCE_DATA = 0x80000004u;
inline constexpr quint32 HKEY_CURRENT_CONFIG = 0x80000005u;
inline constexpr quint32 HKEY_DYN_DATA = 0x80000006u;

bool RegKeyExists(quint32 rootKey, const QString &subKey);
// The value's text up to its first NUL; the default when the key or the value is missing or the
// value does not fit 249 bytes.
QString RegGetString(const QString &subKey, const QString &valueName, const QString &defaultValue, quint32 rootKey);
// Writes a text value, creating the key. An empty value is stored as one blank, which the
// caller's variable then holds. A failure (no right to write) is silent.
void RegStringWrite(quint32 rootKey, const QString &subKey, const QString &valueName, QString &value);
// A value as text (a number as its decimal text); "" for a root that is not a predefined one, a
// missing key or value, or a value longer than 254 bytes.
QString RegStringRead(quint32 rootKey, const QString &subKey, const QString &valueName);

// The running program's record, under the machine key and then the user key; the time stamp LU
// is "yyyymmdd,hhmmss" (24-hour clock).
void ProgramRegistryRecordWrite();
// "EXEName;FolderPath;Version;LU" of the title's record (empty title: the running program's)
// under the user key or the machine key; "" when there is no record.
QString ProgramRegistryRecordRead(const QString &programTitle, bool fromCurrentUser);

// The running program's version: major, ".", minor, ".", revision.
QString ProgramVersionText();

}  // namespace varto
