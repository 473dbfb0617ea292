#pragma once
// Saving an income or expense document of the entry window (frmO_EsEj), without widgets: the
// checks of what the operator entered, the numbering of the document and its write.
//
// The document, its cash lines (one per line of the work database) and its withheld taxes are
// written in one money write (payments/money_write.h) with the document's number taken inside it:
// a save that fails leaves no row and moves no counter, and the work database keeps its lines.
// Printing, the user action, the next empty document and the e-invoice hand-off follow the commit.

#include "platform/base/variant.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace varto {

using platform::Variant;

// Catalogue messages of the checks.
inline constexpr long kMsgEntryRequiredEmpty = 302;
inline constexpr long kMsgEntryNumberNotDigits = 303;
inline constexpr long kMsgEntryAfmInvalid = 304;
inline constexpr long kMsgEntryNoLines = 305;
inline constexpr long kMsgEntryLineWithoutReason = 306;
inline constexpr long kMsgEntryNoLinesHint = 307;
inline constexpr long kMsgEntryWithholdingWithoutKind = 308;
inline constexpr long kMsgEntryNoType = 1345;
inline constexpr long kMsgEntryNoPaymentSource = 1346;
// The save failed: /&0/ what went wrong. Nothing was stored and the lines stay.
inline constexpr long kMsgEntryNotSaved = 1347;
// The document type chosen is not there any more: /&0/ its id.
inline constexpr long kMsgEntryTypeMissing = 1348;
// The document was stored, but a step after it failed: /&0/ the number, /&1/ what went wrong.
inline constexpr long kMsgEntrySavedStepFailed = 1349;
// The catalogue's text for any document stored but not printed (/&0/ the number, /&1/ why).
inline constexpr long kMsgEntrySavedNotPrinted = 1330;

// A header box of the window as the check sees it (its text trimmed).
struct EntryBox {
    QString text;
    bool enabled = true;
    bool mandatory = false;  // its tag holds "#Mandatory"
};

// The header boxes by their index: 0 tax office, 1 name, 2 series, 3 number, 4 tax number, 5 address.
inline constexpr int kBoxSeries = 2;
inline constexpr int kBoxNumber = 3;
inline constexpr int kBoxAfm = 4;

struct EntryCheck {
    QList<long> messages;  // shown in order; empty when the document may be saved
    QList<int> redBoxes;  // the boxes to show red
    bool passed() const { return messages.isEmpty(); }
};

// The checks in order, stopping at the first that fails: the required boxes that are enabled and
// empty (302), the number made of digits or empty (303), the tax number (304, its box red), at
// least one cash line (305 then 307), a reason on every cash line (306), a kind on every
// withholding (308), a document type (1345) and a payment source (1346) chosen.
EntryCheck IncomeExpenseCheck(const QList<EntryBox> &boxes, const QString &workDatabase, const Variant &typeId,
                              const Variant &paymentSource);

// What the entry window hands to the save.
struct IncomeExpenseSave {
    QString workDatabase;
    bool expense = false;
    bool printBox = false;  // Check1: numbered and printed by the program (income only)
    bool onCredit = false;
    QString creditNumber;  // txtCreditNo
    Variant typeId;  // InvoiceTypeID of the chosen type
    bool typeHasCounter = false;
    Variant paymentSource;  // ID of AS_PaymentSources
    QString paymentSourceText;  // as the list shows it
    QDate date;
    QList<EntryBox> boxes;  // the header boxes, by the indexes above
    QString totalText;  // the total as the window shows it, for the printed text
    // The e-invoice state of the window: the sender program is there, the type is to be sent,
    // the sending of income and of expenses is on.
    bool senderPresent = false;
    bool typeToBeSent = false;
    bool incomeSendingActive = false;
    bool expensesSendingActive = false;
};

// Whether a saved document goes to the e-invoice platform: a document id, the sender program,
// a type to be sent and the sending of its kind switched on.
bool DocumentMustBeSent(qint64 documentId, const IncomeExpenseSave &in);

class MoneyWrite;

// The frame of an entry's save: runs `writer` inside one money write with the hourglass; the
// writer numbers and writes, and queues its steps after the commit (which run with the normal
// pointer), the last of them calling `next` (the window's next document). A failure before the
// commit is logged and shown with notSavedMessage (/&0/ what went wrong); nothing is stored. A
// failure after it says that document number() is stored (kMsgEntrySavedStepFailed) and still
// runs `next`. True when the writes are stored.
bool EntryMoneyWriteRun(long notSavedMessage, const std::function<QString()> &number,
                        const std::function<void()> &nextDocument,
                        const std::function<void(MoneyWrite &, const std::function<void()> &next)> &writer);
// Prints a stored document; a failure is logged and told (kMsgEntrySavedNotPrinted: stored, can
// be reprinted) without going further.
void EntryPrintAfterCommit(const QString &number, const std::function<void()> &print);

// Numbers and writes the document with its lines and withholdings in one money write and gives
// its ID; after the commit prints an income document whose print box is ticked, logs the user
// action "Income-Expence registered", runs nextDocument (the window empties itself) and hands the
// document to the e-invoice sender when it must be sent (mode 1 income, 2 expense). A refusal
// (a taken typed number, a school without its series) or a failure shows its message and gives
// 0 with nothing stored and no number used. A failure after the commit says that the document
// is stored (a print failure: that it can be reprinted) and still runs nextDocument.
qint64 IncomeExpenseDocumentSave(const IncomeExpenseSave &in, const std::function<void()> &nextDocument);

}  // namespace varto
