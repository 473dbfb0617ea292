#pragma once
// The login of the start-up: the operator types his access code, which alone identifies him. The
// typed code is turned into its keyed hash at once and compared only so; it is never written to a
// log, kept or shown. Every try is written to the user-action log, a success as
// "User enters password", a refusal as "User enters password FAIL ", neither with the code.
//
// The built-in operator's code (the installation setting, default ΛΥΜΠΕΘΟΖΑΝ) is refused like a
// code nobody has, even when some row holds its hash, and the built-in operator without a code is
// never reached by typing. An operator without a role (USER_ROLE empty or naming no PersonsRoles
// row) is refused with a message of his own. From the third refusal in a row the next try waits
// (AccessRetryDelaySeconds).

#include <QString>

namespace varto {

// Catalogue message: the operator has no role and may not log in.
inline constexpr long kMsgOperatorWithoutRole = 1014;
// Catalogue message 7: the code belongs to no operator.
inline constexpr long kMsgCodeRefused = 7;

inline constexpr char kLoginActionSuccess[] = "User enters password";
inline constexpr char kLoginActionFail[] = "User enters password FAIL ";

enum class LoginOutcome { Accepted, Refused, WithoutRole };

// Checks a typed code. Accepted: the success action is written and the operator is loaded into the
// working state (VartoUserInfoGet). Otherwise the working state's operator stays empty, the
// FAIL action is written and the message is shown (7, or the one of an operator without a role).
LoginOutcome LoginCodeCheck(const QString &typed);

// True when the operator of that stored code has a role that exists.
bool OperatorHasRole(const QString &storedCode);

// What Cancel does before the program ends: unless the start is a report-view start, the
// computer's user is logged off when his account name is one of Sys_LogOffUserIfAccountName
// (letter case and blanks beside the commas aside). True when the log-off was asked for.
bool LoginCancelLogOff();

}  // namespace varto
