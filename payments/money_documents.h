#pragma once
// Money documents (O_APOD), their cash lines (O_TAMEIO) and the charges (M_DEBTS) they pay: the
// numbering of a document, the amounts, and the writes that every issuing save is made of. All of
// it runs inside a MoneyWrite (money_write.h); amounts are Money, rounded halfway to even to cents.

#include "payments/money_write.h"
#include "platform/base/money.h"

#include <QDate>
#include <QDateTime>
#include <optional>

namespace varto {

using platform::Money;

// An amount field's value as Money: Null or Empty give 0, a value that is no number raises.
Money MoneyOf(const Variant &v);

// ---- numbering ----

// A document's series and number; the full number is the series followed directly by the number
// ("A" and "125" give "A125"; a type without a counter gives "0", "0" and "00").
struct DocumentNumber {
    QString series;
    QString number;
    QString full() const { return series + number; }
};

struct NumberingRequest {
    QString typeCode;  // InvoiceCode of the chosen document type
    bool typeHasCounter = false;  // its InvoiceHasCounter
    bool printed = true;  // printed by the program; false: handwritten, its number typed
    bool secondCounter = false;  // the school's second counter (AR_APOD2, APOD_PREFIX2)
    QString typedNumber;  // the number of a handwritten document (blanks around dropped)
    // The series typed with a handwritten number (the income and expense entry); without it the
    // handwritten series of the type (own counter) or of the school (XAPOD_PREFIX).
    std::optional<QString> typedSeries;
    bool expense = false;  // an expense document: its number is the supplier's, never checked
};

// Numbers a document inside the write, advancing at most one counter:
// 1. a type without a counter: "0" and "0" for a handwritten document; a document to be printed
//    by the program is refused (message 1300): it would carry "00" like every other;
// 2. a type that keeps its own counter (its code found and InvoiceCounterUseMine): printed, the
//    type's series and its counter raised; handwritten, its handwritten series and the typed
//    number;
// 3. otherwise the school: handwritten, XAPOD_PREFIX and the typed number; printed, APOD_PREFIX2
//    with counter AR_APOD2 when the second counter is chosen, else APOD_PREFIX with AR_APOD (in
//    the scope their settings give). A school row or prefix without a value is refused (1302)
//    before any counter moves; an empty prefix is a valid, empty series.
// A typed number of an income document that a valid (not cancelled, not deleted) income document
// of the same series carries already is refused (1301).
DocumentNumber DocumentNumberTake(MoneyWrite &w, const NumberingRequest &request);

// The catalogue messages of the refusals above.
inline constexpr long kMsgNumberingWithoutCounter = 1300;  // /&0/: the type's code
inline constexpr long kMsgTypedNumberTaken = 1301;  // /&0/: the number, /&1/: the series
inline constexpr long kMsgSchoolSeriesMissing = 1302;  // /&0/: the SCHOOLS field

// ---- amounts ----

// What is still owed on a charge: Round(XREVSH - XREVSH * DISCOUNT / 100 - PISTVSH, 2), DISCOUNT a
// percent; a field without a value counts as 0 (DebtBalance, the same figure the lists show).
Money ChargeOwed(const Variant &xrevsh, const Variant &discount, const Variant &pistvsh);

// A cash line as an issuing save gives it; DocumentWrite derives the stored amounts from it.
struct CashLine {
    qint64 chargeId = 0;  // M_DEBT_ID: the charge paid, 0 for none
    QString account;  // ACCOUNT_NO
    QString reason;  // AITIA (cut to 60 characters)
    QString comment;  // COMMENT (cut to 10 characters)
    Money amount;  // the line's amount, VAT included (StartAmount)
    double vatRate = 0;  // percent
    // The VAT contained in the amount; without it, that of the amount at the rate, rounded to
    // cents by itself (VatOfGrossAmount).
    std::optional<Money> vat;
    Variant vatTypeId;  // VatTypeID of MDVATypes, Null for none
    QString vatTypeDescription;
    bool autoCreated = false;
    bool moneyRefund = false;  // IsMoneyRefund
    Variant refundedId;  // RefundedIDs: the line a credit-note line gives back, Null for none

    Money vatAmount() const;
};

// A document as an issuing save gives it; its totals come from its lines.
struct MoneyDocument {
    DocumentNumber number;
    bool handwritten = false;  // SCRIPT
    QDate date;  // DATE, the issue date
    QDateTime savedAt;  // TIMEMARK, and its time of day as TIME
    QString name;  // NAME (cut to 40 characters)
    QString address;
    qint64 agm = 0;  // the student, 0 for none
    QString afm;
    qint64 schoolId = 0;
    bool onCredit = false;  // ONCREDIT: the whole amount stays open (C_AMMOUNT) on document and lines
    QString creditDocument;  // CREDITCARD
    Variant paymentSource;  // ID of AS_PaymentSources
    QString comments;
    qint64 userId = 0;
    QString userName;
    Variant typeId;  // myDataInvoiceTypeID
    Money tax;  // TaxAmmount: withheld taxes, taken off the amount (income and expense entry)
    bool expense = false;
    bool autoCreated = false;
    bool toBeSent = false;  // MDToBeSent
    bool moneyRefund = false;  // IsMoneyRefund
};

// The document's amounts from its lines: AMMOUNT = the lines' amounts less the withheld taxes,
// VATAmount = the sum of the lines' VAT (each rounded by itself), NetAmount = AMMOUNT - VATAmount
// + the withheld taxes.
struct DocumentTotals {
    Money amount, vat, net;
};
DocumentTotals DocumentTotalsOf(const QList<CashLine> &lines, Money tax = Money());

// Adds the document row and its lines inside the write and gives the document's ID. A line's
// AMMOUNT is its amount and C_AMMOUNT 0; on credit AMMOUNT is 0 and C_AMMOUNT the amount, on the
// document as on every line. NetAmount of a line is its amount less its VAT. The charges are
// not touched (ChargePay).
qint64 DocumentWrite(MoneyWrite &w, const MoneyDocument &document, const QList<CashLine> &lines);
// Adds one line to the document (its amounts as DocumentWrite gives them) and gives its ID; the
// document's own amounts are the caller's.
qint64 CashLineWrite(MoneyWrite &w, qint64 documentId, bool onCredit, const CashLine &line);

// ---- charges ----

// The charge's list of document numbers with one more: every number kept, one blank between
// them; when the list would pass its field's 255 characters the oldest numbers give way.
QString ChargeDocumentListAppend(const QString &list, const QString &fullNumber);
inline constexpr int kChargeDocumentListWidth = 255;
// The same with the number put first; the numbers at the end give way.
QString ChargeDocumentListPrepend(const QString &list, const QString &fullNumber);

// Adds a copy of the charge inside the write: every field but the key, with the changes (field
// name, value) applied, and its own payment code (ChargePaymentCode of the new key). Gives the new
// key, 0 when the charge is not there.
qint64 ChargeCopyAdd(MoneyWrite &w, qint64 chargeId, const QList<std::pair<QString, Variant>> &changes);

// What a payment changes on its charge: not on credit, PISTVSH rises by the amount, HMER_PLHR
// becomes the issue date and UserPayOff the operator; in both cases USER is the operator (12
// characters), Version21 is set and the full number joins AR_APOD. A charge that is not there
// raises err::NoCurrentRecord.
void ChargePay(MoneyWrite &w, qint64 chargeId, Money amount, const QString &fullNumber, const QDate &date,
               const QString &userName, bool onCredit);

}  // namespace varto
