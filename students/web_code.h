#pragma once
// The students' web access codes for the school's web portal. A code is drawn at random (7
// characters, 8 when drawn again because it was taken), handed first to the portal's service at
// setting VartoHybridCodeURL (the code appended, URL-encoded) and stored in table Passwords of
// the common database only when the service answered 200. The code is never logged; the operator
// sees only that it was sent.

#include <QString>
#include <functional>

namespace varto {

// A code of 7 characters, then of 8 as long as `taken` says the drawn one is in use.
QString WebCodeDraw(const std::function<bool(const QString &)> &taken);
// True when any Passwords row, marked DELETED or not, holds the code in any letter case.
bool WebCodeTaken(const QString &code);

// Hands the code to the portal's service; "" when it answered 200, else the cause in Greek
// (the service's HTTP status, no connection, no answer in time, no address set).
QString WebCodePortalSend(const QString &code);

// Stores the code for the student (AGM) of the current branch in one short transaction: the
// first row of the student that is not marked DELETED gets the code, Reissues + 1 and Entries 1;
// without one a row is added. "" when stored, else what went wrong.
QString WebCodeStore(double agm, const QString &code);

enum class WebCodeOutcome { InvalidEmail, NotSent, NotStored, Issued };
// The whole issue for the student with its e-mail address, with the operator's messages.
WebCodeOutcome WebCodeIssue(const QString &email, double agm);

}  // namespace varto
