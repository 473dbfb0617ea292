#pragma once
// Temporary receipts: with the setting ApodTemporaryEnable on and the supervisor's removable drive
// attached (its volume label the setting ApodTemporaryVolumeLabel, compared in upper case, and
// SuperVisor.mdb in its root), the payment dialog may write the receipt into the supervisor's
// database instead of the branch database. The temporary receipt is numbered by that database's
// own counter (SYSTEM_Counters: AR_APOD, APOD_PREFIX, XAPOD_PREFIX), moves no counter of the
// branch, is not handed to the e-invoice sender, and pays the charges of the branch database.
// Widget-free: the dialog hands over what its controls hold.

#include "payments/payment_save.h"

#include <QDate>
#include <QMap>
#include <QString>

namespace varto {

// The supervisor's database on the first ready removable volume with the label of the setting;
// "" when the setting ApodTemporaryEnable is off, no such volume is attached or it has no
// SuperVisor.mdb in its root.
QString SupervisorDatabaseFind();

// What a temporary receipt reads of the payment dialog and of the students window.
struct TemporaryReceipt {
    QString databasePath;  // SuperVisor.mdb
    bool printed = true;  // Check1 ticked; clear: handwritten, its number typed
    QString typedNumber;  // Text2 as typed
    QDate date;  // DTPicker1
    bool onCredit = false;
    QString creditNumber;  // txtCreditNo as typed
    Variant paymentSource;  // ID of the chosen payment source
    QString paymentSourceText;  // its Description
    ChargeRows rows;  // the selected rows are paid, in order
    QString nameLabel, addressLabel, agmLabel;
    QMap<QString, Variant> student;  // the student's M_MASTER row, for the printed text
};

// The number's series and number parts: the characters of the number in upper case that are
// letters (Latin or Greek capitals), ".", "-" or "#", the first 10 of them; and its first 10
// digits.
QString TemporarySeries(const QString &number);
QString TemporaryDigits(const QString &number);

// Writes the temporary receipt in one transaction over the branch database with the supervisor's
// database attached: its counter (printed), its document and lines there, and the charges it pays
// here, each read again first (one that owes less than it is given refuses the save); all of them
// or none. Not on credit a charge's PISTVSH rises by its amount and HMER_PLHR becomes the issue
// date; in both cases USER is the operator and the number in upper case joins its AR_APOD. After
// the commit: the user action "Προσωρινή απόδειξη" with the document, its lines and the charges
// changed (and the printed text), then the print of a printed one through the receipt printer,
// with the school's template and the temporary document's own VAT, net and credit state.
// Returns the temporary document's ID, or 0 when it was refused or failed (the message shown,
// nothing written in either file; failure, when given, receives its text).
qint64 TemporaryReceiptSave(const TemporaryReceipt &receipt, QString *failure = nullptr);

// The title of the temporary receipt's user action.
inline constexpr char kTemporaryReceiptAction[] = "Προσωρινή απόδειξη";
// The catalogue messages: the question (title 234, text 235), a supervisor's database without its
// counter row (/&0/ what is missing), and a write that failed (/&0/ the reason).
inline constexpr long kMsgTemporaryTitle = 234;
inline constexpr long kMsgTemporaryQuestion = 235;
inline constexpr long kMsgSupervisorIncomplete = 1158;
inline constexpr long kMsgTemporaryFailed = 1159;

}  // namespace varto
