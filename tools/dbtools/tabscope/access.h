#pragma once
// Who may look into the databases with the viewer: the installation settings must be readable
// (else the viewer ends with their message), and before the first database opens the operator
// types the database password, which must equal the installation's. The typed password is only
// compared: never logged, stored or saved with a statement.

#include "lib/access_code.h"
#include "platform/base/error.h"

#include <QString>
#include <functional>
#include <optional>

namespace tabscope {

namespace text {
inline const QString PasswordPrompt = QStringLiteral("Κωδικός της βάσης δεδομένων:");
inline const QString PasswordWrong = QStringLiteral("Λάθος κωδικός της βάσης δεδομένων.");
}  // namespace text

using varto::InstallationSettingsProblem;

// True when the typed password is the installation's (compared in constant time).
bool DatabasePasswordMatches(const QString &typed);

// Asks for the password until it is right: `ask` gives the typed text, or nothing when the
// operator cancels; `refused` tells of a wrong one; from the third wrong one `wait` is given the
// growing delay in seconds before the next question. True when the right one was typed.
bool DatabasePasswordAsk(const std::function<std::optional<QString>()> &ask, const std::function<void()> &refused,
                         const std::function<void(int seconds)> &wait);

}  // namespace tabscope
