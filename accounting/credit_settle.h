#pragma once
// The settlement of a document issued on credit, from the cash book: a later payment, in full or
// in part, recorded against the document's lines in their list order. Each line touched moves the
// part it gets from its C_AMMOUNT to its AMMOUNT (closing at exactly 0), gets one row in
// O_TAMEIO_Payoffs (one group id for the whole settlement) and raises its charge (PISTVSH, the
// payment date, the operator); the document is lowered by what its lines took and closes with
// "Εκδόθηκε επί πιστώσει" at 0. All of it is one money write (money_write.h): stored whole or not
// at all. Its refusals, checked inside the write before anything is written:
// - the document was cancelled (1334), even while still flagged on credit;
// - the document is no longer on credit (1335) or owes less than the amount given (1336): another
//   computer settled it meanwhile;
// - a line to be paid names a charge that is not there, or not once (1337).
// After the commit the command logs the user action "Εξόφληση πίστωσης" and, when the setting
// InvoicePayOffPrint asks for it, issues the pay-off document.

#include "payments/payments.h"
#include "platform/base/money.h"

#include <QDateTime>
#include <QString>

namespace varto {

using platform::Money;
class frmO_Tameio;

inline constexpr long kMsgSettleCancelled = 1334;  // /&0/: the document's number
inline constexpr long kMsgSettleNotOnCredit = 1335;  // /&0/: the document's number
inline constexpr long kMsgSettleExceedsOwed = 1336;  // /&0/ number, /&1/ amount, /&2/ still owed
inline constexpr long kMsgSettleChargeMissing = 1337;  // /&0/: the charge's id
// The comment of a document whose credit is closed.
inline const QString kCreditClosedComment = QStringLiteral("Εκδόθηκε επί πιστώσει");

struct PayOffRequest {
    qint64 documentId = 0;
    Money amount;  // in cents
    platform::Variant sourceId;  // PayOffTypeID
    QString sourceText;  // PayOffType
    QDateTime paymentDate;  // the date the operator chose (PayOffUserDate, the charges' HMER_PLHR)
    QDateTime recordedAt;  // DatePayoff
    QString groupId;  // one lower-case GUID per settlement
    QString userName;  // the operator (UserPayOff, its first 12 characters)
};

struct PayOffOutcome {
    Money applied;  // what the lines took
    Money remaining;  // still owed on the document after the settlement
    int lines = 0;  // lines touched
};

// Inside the write: the whole settlement, refusals first (see above).
PayOffOutcome PayOffApply(MoneyWrite &w, const PayOffRequest &request);
// Inside the write: one charge raised by the part of a settlement.
void PayOffDebtUpdate(MoneyWrite &w, qint64 chargeId, Money part, const QDateTime &paymentDate, const QString &userName);

// The cash book's settle command on its current document: rights (operation 101), the fresh look
// at the document's credit (settled meanwhile: the list is refreshed on it, nothing more), the
// pay-off choice, the confirmation (140, 141), the write, the user action and the pay-off document.
void CreditSettleCommand(frmO_Tameio &form);
// Plugs the command into the cash book's cmdCredit.
void CreditSettleInstall();

}  // namespace varto
