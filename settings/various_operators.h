#pragma once
// The operators of the various-settings window: the list, new operators, deletes, an operator's
// change of his own code and name, roles, the guarantee that an administrator exists and the
// option that makes the start-up ask for a code. No widgets here: the window asks and shows,
// these functions check and write.
//
// Codes are typed into a masked box and go straight into AccessCodeHash: USERS holds only the
// hash, and no code reaches a grid, a log, a user action or a message.

#include "lib/stored_sql.h"

#include <QString>
#include <QStringList>

namespace varto {

// Catalogue messages of this window that no older number names.
inline constexpr long kMsgCodeTaken = 1600;  // the code is another operator's or a built-in one
inline constexpr long kMsgDeleteSelf = 1601;
inline constexpr long kMsgDeleteLastAdmin = 1602;  // /&0/ the operator's name
inline constexpr long kMsgSettingType = 1603;  // /&0/ the setting, /&1/ the form expected

inline constexpr int kAccessCodeMaxLength = 10;
inline constexpr int kOperatorNameMaxLength = 50;  // of the name dialog and of the field
inline constexpr qint32 kNewOperatorRole = 4;  // the other operators' role: not the administrators'
inline constexpr char kAnonymousName[] = "Ανώνυμος";
inline constexpr char kNewOperatorPrefix[] = "!!!NewUser";
inline constexpr char kCodeMask[] = "●●●●●●";

// Operations that guard the functions of the window.
inline constexpr long kOpHolidays = 137, kOpOperators = 135, kOpSettings = 136, kOpVarious = 24;

// The operators list (stored text 155): every operator but the built-in ones, or only the
// logged-in operator's own row.
BoundSql OperatorsListSql(bool ownRowOnly);

// What a typed code or name is refused with (the catalogue number), 0 when it may be stored.
// A code: 243 when empty (or blank), 244 when longer than 10 characters, 1600 when another
// operator than `ownUserId` has it, in any letter case, or it is a built-in code.
long AccessCodeRefusal(const QString &typed, qint32 ownUserId);
// A name: 243 when empty (or blank), 245 when 51 characters or more as typed.
long OperatorNameRefusal(const QString &typed);

// The name of the next new operator: "!!!NewUser" and the count of the names that begin so.
QString OperatorNewName();
// Adds an operator with the stored form of the code (checked by the caller), the next new name
// and the other operators' role, and logs it (the row without its code). Returns its USER_ID.
qint32 OperatorAdd(const QString &code);

// Why the operator may not be deleted: 1601 for the logged-in operator's own row, 1602 for the
// last listed administrator; 0 when he may. `name` gets the row's name.
long OperatorDeleteRefusal(qint32 userId, QString &name);
// Removes the row and logs it.
void OperatorDelete(qint32 userId);

// Stores the logged-in operator's new code (checked by the caller) in his row; the working state
// then holds its stored form. False, after the library's message, when the row was missing or
// locked: the working state keeps the old code.
bool OperatorCodeChange(qint32 userId, const QString &code);
// The name dialog's path: the trimmed name into the row (no user action).
bool OperatorNameStore(qint32 userId, const QString &name);
// The grid's path: an empty name becomes "Ανώνυμος", a longer one is cut to the field; logged as
// "User name changed to <name>". Returns the name stored.
QString OperatorNameCellStore(qint32 userId, const QString &typed);
// The role of the operator: the first word of a roles-list item.
bool OperatorRoleSet(qint32 userId, const QString &roleItem);
// The roles offered: "<ID> <NAME>" of each role that is not hidden.
QStringList RolesListItems();

// At every opening: when no listed operator is an administrator, the logged-in operator becomes
// one; the built-in operators are always administrators.
void AdministratorGuarantee();
// The AskCode option: true only when the box is ticked and the list holds an operator.
void AskCodeStore(bool ticked, int listedRows);

}  // namespace varto
