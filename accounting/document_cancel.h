#pragma once
// The cancellation of a money document from the cash book. Documents are never deleted: the
// document and each of its lines are marked cancelled, each line's amount is taken back from the
// charge it paid, a money-refund charge follows its paid amount (and is deleted at 0), the
// settlements recorded on the document are marked cancelled, and the e-invoice flags say what
// the sender has to do. All of it is one money write (money_write.h): it is stored whole or not at
// all. Its refusals, checked inside the write before anything is written:
// - the document was cancelled meanwhile (message 311);
// - a line names a charge that is not there (182);
// - a credit note still in force gives back lines of the document (1333): it is cancelled first,
//   or the money would be given back twice.
// After the commit the cash book's command issues the cancellation document, logs the user
// actions, hands a document that is to be sent to the e-invoice sender, and moves the list to the
// document that followed.

#include "payments/payments.h"
#include "platform/base/money.h"

#include <QDateTime>
#include <optional>
#include <QString>

namespace varto {

using platform::Money;
class frmO_Tameio;

inline constexpr long kMsgCancelCreditNoteInForce = 1333;  // /&0/: the document's number
// The note added to the comments of a document withdrawn from sending.
inline const QString kNotSentNote = QStringLiteral(" - Δεν εστάλη mD με ευθύνη χειριστή");

// Whether the document may be cancelled: always an expense document or one that is not a
// student's (AGM 0 or empty); a student's income document only when it has lines and every line's
// charge is a charge of that student (a deleted one counts).
bool DocumentCancelAllowed(qint64 documentId);

// Inside the write: takes the line's amount back from its charge. The charge's list of numbers
// and its payment date are rebuilt from the documents that still pay it (stored query 54: all
// their numbers, the date of the last one), or emptied when none is left.
void ChargePaymentRestore(MoneyWrite &w, qint64 chargeId, Money amount, bool moneyRefund, qint64 agm,
                          const QString &userName);
// Inside the write: the line cancelled, and its charge given its amount back.
void CashLineCancel(MoneyWrite &w, qint64 lineId, qint64 agm, const QString &userName);
// Inside the write: the whole cancellation of the document, refusals first (see above).
void DocumentCancelWrite(MoneyWrite &w, qint64 documentId, const QDateTime &at, const QString &userName);

// Asks the confirmation (messages 40 and 41 with the number) and runs the write. Declined:
// nothing happens and the result is empty; otherwise the write's outcome (its messages shown).
std::optional<MoneyWriteStatus> DocumentCancel(qint64 documentId, const QString &number);

// The cash book's documents list reloaded and set on the document (its ID) when it is still there,
// else on its last row; the buttons follow.
void CashListReposition(frmO_Tameio &form, qint64 documentId);

// The cash book's cancel command on its current document.
void DocumentCancelCommand(frmO_Tameio &form);
// Plugs the command into the cash book's cmdDelete.
void DocumentCancelInstall();

// How long the command waits for the e-invoice sender it started.
inline constexpr double kMyDataSenderWaitSeconds = 30;

}  // namespace varto
