#pragma once
// The save of a payment: the charges selected in the payment dialog, with the amounts given to
// them, become one numbered document (O_APOD), one cash line (O_TAMEIO) per charge in order, and
// the paid charges (M_DEBTS), all in one MoneyWrite. Widget-free: the dialog hands over what its
// controls hold.

#include "payments/money_write.h"
#include "payments/payment_spread.h"
#include "payments/receipt_texts.h"

#include <QDate>
#include <QString>
#include <functional>

namespace platform::db {
class Database;
}

namespace varto {

// The colours of the e-invoice indicator's lamps.
inline constexpr int kLampGreen = 0xFF00;
inline constexpr int kLampRed = 0xFF;
inline constexpr int kLampGrey = 0x808080;

// What the save reads of the payment dialog and of the students window.
struct PaymentSave {
    qint32 typeId = 0;  // the chosen document type (InvoiceTypeID)
    QString typeText;  // its text in the list
    bool typeHasCounter = false;  // the dialog's counter flag (InvoiceHasCounter)
    bool printed = true;  // Check1 ticked: printed by the program; clear: handwritten
    bool secondCounter = false;  // chkSecondCounter ticked
    QString typedNumber;  // Text2, the handwritten number
    QDate date;  // DTPicker1, the issue date
    bool onCredit = false;  // chkCredit ticked
    QString creditNumber;  // txtCreditNo
    Variant paymentSource;  // ID of the chosen AS_PaymentSources row
    QString paymentSourceText;  // its Description
    QString amountText;  // Text3, for the diagnostic line
    ChargeRows rows;  // the selected rows are paid, in order
    // The e-invoice indicator: the colours of Shape1(1) and Shape1(4).
    int incomeLamp = kLampGrey;
    int typeLamp = kLampGrey;
    // From the students window: the name, address and student-number labels, the student's AFM.
    QString nameLabel, addressLabel, agmLabel;
    QString afm;
    // The student's M_MASTER row (field name -> value), for the receipt's text.
    QMap<QString, Variant> student;
};

// The refusals of a payment save, by catalogue number.
inline constexpr long kMsgChargeOwesLess = 1303;  // /&0/ the charge, /&1/ owed now, /&2/ given
inline constexpr long kMsgPaymentEmpty = 1304;  // nothing given, or a total of 0 or less

// The VAT category of a line: the type's category when it has one; else, for a rate of 0 or less,
// 7 for a receipt ("11.2") and none for other codes; else the MDVATypes category of exactly that
// rate, none when there is no such row.
Variant PaymentLineVatType(platform::db::Database &branch, const QString &vatCategory, double rate,
                           const QString &typeCode);

// A line's comment: "* Έναντι" for a charge paid in part, else one blank; on credit the minus
// sign, the amount and that comment, squeezed and cut or padded to 10 characters.
QString PaymentLineComment(const ChargeRow &row, bool onCredit);
// A line's reason: the trimmed lesson, a blank and the trimmed reason, cut as a whole to 60.
QString PaymentLineReason(const ChargeRow &row);

// Saves the payment in one money write and gives the new document's ID; 0 when it was refused,
// the database was busy or any step failed (the message shown, nothing written, no number used).
// Inside the write every charge is read again: one that now owes less than it is given refuses
// the save. After the commit: the diagnostic user action and log line, the receipt print of a
// document printed by the program, and the hand-off to the e-invoice sender (mode 1) when both
// lamps are green and the sender exists, except in the automatic issue of receipts. The document
// is stored by then: a receipt print that fails says that the document was saved and can be
// printed again from the cash book (message 1330), and any failure after the commit still gives
// the document's ID, so that nobody issues it twice.
// failure, when given, receives the text of a refusal or failure ("" after a save).
qint64 SaveDebt(const PaymentSave &save, QString *failure = nullptr);

// Inside a money write: the selected rows in order, with their total, each charge read as it
// stands now, so that two desks never pay one charge beyond what it owes. Refuses nothing given
// or a total of 0 or less (kMsgPaymentEmpty), and a charge given 0 or less or more than it owes
// now, or one that is gone (kMsgChargeOwesLess).
ChargeRows PaidChargesTake(MoneyWrite &w, const ChargeRows &rows, Money &total);

// Why a money write did not commit, for a log: the refusal shown, or the busy file.
QString MoneyWriteNotDoneText(const MoneyWrite &w, MoneyWriteStatus status);

// Prints a saved document through the receipt printer plugged in (nothing without one); a print
// that fails says that the document was saved and can be printed again (kMsgSavedButNotPrinted).
void SavedReceiptPrint(const ReceiptInput &receipt);

// The catalogue message of a print that failed after the save: /&0/ the document's number,
// /&1/ what failed.
inline constexpr long kMsgSavedButNotPrinted = 1330;

// The print step of a document printed by the program: the receipt as saved (its full number,
// the total as number text, its ID and type code, the student, the charges given and the date).
// The program plugs ReceiptPrint in at its start; until a printer is set nothing is printed.
// Returns the previous one.
using ReceiptPrinter = std::function<void(const ReceiptInput &receipt)>;
ReceiptPrinter SetReceiptPrinter(ReceiptPrinter printer);

}  // namespace varto
