#pragma once
// The older income and expense entry (frmO_EsEj_Old) without widgets: the amount box's rule, the
// numbering of the document, its write and the text of its computer-printed receipt.
//
// One save is one money write (payments/money_write.h): the receipt counter is raised inside it
// and the document row and its one cash line are stored together or not at all. The print, the
// user action and the emptying of the window come after the commit. The document carries no VAT
// figures, no document type and no e-invoice state.

#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace varto {

using platform::Money;
using platform::Variant;

// The amount is wrong (typed with other characters, two decimal commas, or no amount at all).
inline constexpr long kMsgOldEntryAmountWrong = 32;
// No account chosen.
inline constexpr long kMsgOldEntryNoAccount = 45;
// The save failed: /&0/ what went wrong. Nothing was stored, no number was used.
inline constexpr long kMsgOldEntryNotSaved = 1177;

// The amount box takes only digits and at most one ",".
bool OldEntryAmountTextAllowed(const QString &text);
// The amount typed ("," the decimal mark), rounded to cents; nothing when it holds no digit or
// is not above 0.
std::optional<Money> OldEntryAmountOf(const QString &text);

// A document number as it is stored: the number upper-cased (20 characters at most), its series
// (the letters and ".-#" in it, 10 at most) and its digits (10 at most).
struct OldEntryNumber {
    QString full, series, digits;
};
OldEntryNumber OldEntryNumberParts(const QString &number);

// What the window hands to the save.
struct OldEntryInput {
    bool expense = true;
    bool printed = false;  // an income with a computer-printed receipt (Check1)
    bool onCredit = false;
    QString creditNumber;  // txtCreditNo
    QString amountText;  // Text1(0), as typed
    QString name;  // Text1(1)
    QString reason;  // Text1(2)
    QString typedNumber;  // Text1(3)
    QString afm;  // Text1(4)
    QString address;  // Text1(5)
    QDate date;
    QString account;  // the chosen KVDIKOS, "" for none
    Variant paymentSource;  // ID of AS_PaymentSources, Null for none
    QString paymentSourceText;  // as the list shows it
};

// The checks of the save in order: an account (45), an amount above 0 (32), a payment source
// (1346). 0 when the document may be saved.
long OldEntryCheck(const OldEntryInput &in);

// Checks, numbers and writes the document and its cash line; after the commit prints a
// computer-printed receipt (OldEntryDocumentPrint), logs the user action "Income-Expence
// registered" and runs `cleared` (the window empties its boxes). A failed check, a refusal (a
// school without its series, a handwritten income number already given) or a failure shows its
// message and gives 0: nothing stored, no number used, the window keeps what was typed. A failure
// after the commit says that the document is stored (a print failure: that it can be reprinted)
// and still runs `cleared`. Gives the document's ID.
qint64 OldEntryDocumentSave(const OldEntryInput &in, const std::function<void()> &cleared);

// ---- the printed receipt ----

// What the receipt's text is made of.
struct OldEntryTextInput {
    QString number;  // upper-cased already
    QString amountText;  // as typed, "," the decimal mark
    qint64 documentId = 0;
    QString name, reason, afm, address;
    QDate date;
};

// The current school's template with the placeholders replaced: the header ones at every
// occurrence, then the first detail line filled and the placeholders of any further detail line
// blanked to their width. The VAT figures are those of the school's rate (a blank rate counts 0);
// "@EURO" stays empty (and is logged) while the setting EuroEqDrx holds no number above 0.
QString OldEntryTextBuild(const OldEntryTextInput &in);

// Builds the text, records it (the journal line of ApodPrinted.txt, the copy in INVOICES, the
// O_APODPRINTED row) and shows it in the preview; returns when the preview closes.
void OldEntryDocumentPrint(const OldEntryTextInput &in);

}  // namespace varto
