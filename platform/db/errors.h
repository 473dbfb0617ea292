#pragma once
// Errors of the database layer. They carry the numbers that the system's error handlers compare
// with (the numbers of the original database engine), so that a caller can tell a locked file from
// a damaged one; the description is for the operator and the logs.

#include "platform/base/error.h"

#include <QString>

namespace platform::db {

namespace err {
inline constexpr int EngineError = 3000;  // anything without a closer number
inline constexpr int InvalidArgument = 3001;
inline constexpr int TableExists = 3010;
inline constexpr int ObjectExists = 3012;  // a saved query (or table) of that name exists
inline constexpr int NoCurrentIndex = 3019;  // Seek on a table without an index set
inline constexpr int UpdateWithoutEdit = 3020;  // Update or a field change without AddNew/Edit
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateKey = 3022;  // a unique index or primary key refused the row
inline constexpr int FileNotFound = 3024;
inline constexpr int DiskFull = 3026;
inline constexpr int SettingsUnreadable = 3028;  // the installation settings (its password) cannot be read
inline constexpr int ReadOnly = 3027;  // read-only database, recordset or field
inline constexpr int NotValidPassword = 3031;  // an encrypted file the installation key does not open
inline constexpr int DiskOrNetworkError = 3043;
inline constexpr int InvalidPath = 3044;  // the folder of the file does not exist
inline constexpr int CouldNotLockFile = 3050;  // another program holds the file (exclusive opens)
inline constexpr int NoPermission = 3051;
inline constexpr int TooFewParameters = 3061;  // an unknown name in the statement
inline constexpr int SyntaxError = 3075;
inline constexpr int TableNotFound = 3078;
inline constexpr int CharactersAfterStatement = 3142;  // more than one statement in one text
inline constexpr int NotAValidBookmark = 3159;
inline constexpr int FieldNotUpdatable = 3164;  // a computed column, or a column without a key
inline constexpr int RecordDeleted = 3167;
inline constexpr int DatabaseExists = 3204;
inline constexpr int NotSupported = 3251;  // the operation does not suit this recordset kind
inline constexpr int Locked = 3260;  // a write lock that another user holds
inline constexpr int ItemNotFound = 3265;  // no field of that name
inline constexpr int NullNotAllowed = 3314;
inline constexpr int ValidationRule = 3317;
inline constexpr int ObjectClosed = 3420;
inline constexpr int ConversionError = 3421;
inline constexpr int UnrecognizedFormat = 3343;  // a damaged database file
inline constexpr int NumericOverflow = 3349;
inline constexpr int NotAnIndex = 3800;
}  // namespace err

// The error with its number and the description for that number; `subject` names the file, table,
// field or index concerned, `detail` adds the engine's own words where they help.
Error dbError(int number, const QString &subject = QString(), const QString &detail = QString());

// True for the errors that mean "someone else holds the lock, try again later".
bool isLockError(const Error &e);

}  // namespace platform::db
