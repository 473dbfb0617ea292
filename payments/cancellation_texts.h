#pragma once
// The texts of the cancellation document of a cancelled document (type "11.2.1"), of the pay-off
// document of a settlement on credit (type "11.2.2") and of a credit note (type "11.4"). Each is
// its type's template with its header placeholders replaced at every occurrence, in a fixed order
// (the templates have no line placeholders), shown in the preview and printed from there.
//
// The cancellation and pay-off documents are not stored as documents: they are texts with a
// series and a number of their own type. The number is taken, and the text's O_APODPRINTED row
// written (the concerned document's ID and student, the kind text, the type's code, the text),
// in one transaction, after everything the operator is asked; the preview's prints stamp that
// row. A type that cannot count (missing, inactive, without its own counter) gives no document
// and no message. The credit note keeps the number it was stored with; its row is written as its
// text is made.
//
// None of the three leaves a line in ApodPrinted.txt or a text copy in INVOICES. A template that
// cannot be read raises, before any number is taken.

#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QDate>
#include <QMap>
#include <QString>

namespace varto {

using platform::Money;

// The type codes and the kind texts logged with the documents.
inline const QString kCancellationCode = QStringLiteral("11.2.1");
inline const QString kPayOffCode = QStringLiteral("11.2.2");
inline const QString kCreditNoteCode = QStringLiteral("11.4");
QString CancellationComment(const QString &reason);  // "Ακύρωση λόγω: " and the reason
QString PayOffKindText(Money remaining);  // "Εξοφλήθηκε πλήρως" at 0, else "Έναντι"

// The title of the reason box.
inline const QString kCancellationReasonTitle = QStringLiteral("Λόγος ακύρωσης");

// A row of O_APOD by ID, field name -> value (empty when there is none).
QMap<QString, platform::Variant> MoneyDocumentRowRead(qint64 documentId);

// ---- the texts, from their values ----

struct CancellationTextInput {
    QString series, number;  // of type "11.2.1"
    QDate today;
    QMap<QString, platform::Variant> document;  // the cancelled O_APOD row
    QString reason;  // as typed; every "," becomes "."
    QString documentTitle;  // the title of the cancelled document's own type
};
QString CancellationTextBuild(const QString &templateText, const CancellationTextInput &in);

struct PayOffTextInput {
    QString series, number;  // of type "11.2.2"
    QDate paymentDate;  // chosen in the pay-off dialog
    QMap<QString, platform::Variant> document;  // the settled O_APOD row
    Money amount;  // this settlement
    Money remaining;  // what stays owed on the document afterwards
};
QString PayOffTextBuild(const QString &templateText, const PayOffTextInput &in);

struct CreditNoteTextInput {
    QMap<QString, platform::Variant> creditNote;  // its O_APOD row
    QString creditedNumber;  // AR_APOD of the document it credits
    QString details;
    QString taxObliged;  // the student's tax-obliged person ("" when none)
};
QString CreditNoteTextBuild(const QString &templateText, const CreditNoteTextInput &in);

// The student's tax-obliged person: TaxObligedLastName, a blank and TaxObligedFirstName of the
// M_MASTER row, trimmed ("" without a row).
QString TaxObligedNameRead(qint64 agm);

// ---- issue and preview ----

// The cancellation document of the document just cancelled: asks the reason ("Λόγος ακύρωσης");
// Cancel there issues nothing and takes no number. Returns when the preview has closed.
void CancellationDocumentPrint(qint64 documentId);
// The pay-off document of a settlement of the document: amount given, amount still owed after it,
// and the payment date chosen. Returns when the preview has closed.
void PayOffDocumentPrint(qint64 documentId, Money amount, Money remaining, const QDate &paymentDate);
// The credit note's text, with the number of the document it credits and its details text.
void CreditNotePrint(qint64 creditNoteId, const QString &creditedNumber, const QString &details);

}  // namespace varto
