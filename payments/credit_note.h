#pragma once
// Credit notes: money given back to a student against a document issued earlier. The operator
// picks one of the student's documents of the last twelve months and the cash lines to give back;
// the issue writes, in one money write:
// - the credit note, a document of type "11.4" numbered by that type's counter, of minus the sum
//   of the chosen lines, its VAT the sum of its lines' VAT, no withheld taxes, not on credit;
// - one negative cash line per chosen line, in ascending line id, pointing back to the line it
//   gives back (RefundedIDs) and to its new charge;
// - one new charge per chosen line, a copy of the charge that the line paid, charged and paid
//   minus the line's amount, without discount (so it owes nothing), with its own payment code.
// The credited document, its lines and their charges stay as they are. A line is given back at
// most once: a line that a credit-note line in force points at can no longer be chosen.
// After the commit: the user action "Πιστωτικό", the credit note's text in the preview, and the
// hand-off to the e-invoice sender when the note is to be sent.
// Widget-free: the dialog (frmS_Pistvtiko) hands over what its controls hold.

#include "payments/money_write.h"
#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

class QWidget;

namespace varto {

using platform::Money;

// The catalogue messages of the issue.
inline constexpr long kMsgCreditTemplateMissing = 312;
inline constexpr long kMsgCreditConfirm = 313;  // title 314
inline constexpr long kMsgCreditFailed = 1339;  // /&0/: what failed
inline constexpr long kMsgCreditLineCredited = 1340;  // /&0/: the line's reason
inline constexpr long kMsgCreditDocumentChanged = 1341;  // /&0/: the document's number

inline const QString kCreditNoteComment = QStringLiteral("Πιστωτικό");

// The first day whose documents may be credited: twelve months before today.
QDate CreditNoteEarliestDate(const QDate &today);

// How many documents of the student may be credited (the rows of stored query 201).
int CreditableDocumentsCount(qint64 agm, const QDate &since);

// The lines of the document that a credit-note line in force (neither it nor its document
// cancelled or deleted) gives back already.
QSet<qint64> CreditedLineIds(qint64 documentId);

// The sum of AMMOUNT of the lines (0 for none).
Money CreditLinesSum(const QList<qint64> &lineIds);

// The payment code of a charge: its id padded on the left with "0" to at least 6 digits, followed
// by its Luhn check digit; a longer id is kept whole.
QString ChargePaymentCode(qint64 chargeId);

struct CreditNoteRequest {
    qint64 documentId = 0;  // the credited document
    QList<qint64> lineIds;  // its chosen cash lines
    QDate date;  // the issue date
    Variant paymentSource;  // ID of the way of refund (AS_PaymentSources)
};

// Inside the write: ensures the "11.4" type for all schools (stored statement 199) and makes it
// active, refuses the issue without its template file (312), a document cancelled meanwhile or
// a line that is not one of its valid lines (1341), or a line credited meanwhile (1340), then
// writes the credit note, its lines and the new charges. Returns the credit note's ID.
qint64 CreditNoteWrite(MoneyWrite &w, const CreditNoteRequest &request, const QDateTime &at, qint64 userId,
                       const QString &userName);

// The details text of the credit note: a header line and, per line, the reason indented by three
// blanks and the amount without its sign, each fitted to 30 characters, joined by a tab.
QString CreditNoteDetailsText(qint64 creditNoteId);

// The whole issue: asks 313 (No ends here), runs the write, and after the commit logs the user
// action, prints the credit note (with the credited document's number) and hands it to the
// e-invoice sender when it is to be sent. Returns the credit note's ID; 0 when declined, refused,
// busy or failed (the message shown, nothing written, no number used).
qint64 CreditNoteIssue(const CreditNoteRequest &request);

// The students window's command "Πίστωση - Έκδοση Πιστωτικού" for the current student: with no
// document to credit since twelve months it says so; otherwise it shows the credit-note dialog
// modally. True when the dialog was shown (the caller then refreshes the student).
bool StudentCreditNoteCommand(QWidget *parent);

}  // namespace varto
