#pragma once
// The texts of receipts and of income and expense documents. A document's text is its template
// (InvoiceTemplateTextGet) with the placeholders replaced: the header placeholders ("@NUM",
// "@TOTAL", ...) at every occurrence, in a fixed order, then the template's line pattern filled
// once per document line, each line placeholder at its first remaining occurrence, and what is
// left of the line placeholders blanked so that unused lines keep their width. Placeholders are
// plain, case-sensitive text; "@REASON" and "@LESSON" are matched with the 13 and 7 blanks that
// make their columns 20 and 14 characters wide.
//
// Numbers and dates follow the fixed Greek convention; amounts in columns are "#,0.00" padded on
// the left and never cut, so a value wider than its column pushes the rest of the line right
// rather than losing digits.
//
// Every text leaves three records before its preview opens: a line of ApodPrinted.txt in the data
// folder (branch;0;document id;student number;date and time;Unknown, Windows-1253, CR LF), the
// text copy in INVOICES and its O_APODPRINTED row, whose ID the preview stamps at each print. A
// receipt whose document id is -1000 or below is not kept in the branch database: it leaves none.
// Widget-free; the preview is frmG_InvShow.

#include "payments/payment_spread.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace varto {

// ---- template filling ----

// One template being filled.
class DocumentTemplate {
public:
    explicit DocumentTemplate(QString text) : text_(std::move(text)) {}
    // Replaces every occurrence.
    void header(const QString &placeholder, const QString &value);
    // Fills one document line: each placeholder at its first occurrence, in the order given.
    // False when none of them was found: the template has no place left for the line.
    bool line(const QList<std::pair<QString, QString>> &placeholders);
    // Blanks what is left of the line placeholders, each with as many blanks as its word has.
    void linePlaceholdersBlank();
    const QString &text() const { return text_; }

private:
    QString text_;
};

// The line placeholders as the template writes them.
extern const QString kReasonColumn;  // "@REASON" and 13 blanks: 20 characters
extern const QString kLessonColumn;  // "@LESSON" and 7 blanks: 14 characters

// The amount "#,0.00" with blanks on the left up to the width; a wider value keeps every digit.
QString AmountColumnText(Money amount, int width);
QString AmountColumnText(double value, int width);
// A number in the plain form: decimal comma, no grouping, no fixed decimals ("24", "19,35").
QString PlainNumberText(double value);
// " 23-24" for a date of the school year 2023-2024.
QString SchoolYearShortText(const QDate &date);
// A receipt line's reason column: the mark, the reason and (with schoolYear) the short school
// year of the charge's due date, double blanks squeezed, cut or padded to 20.
QString ReceiptLineReason(const ChargeRow &row, bool schoolYear);

// A built text, and how many document lines found no line pattern left in the template.
struct DocumentText {
    QString text;
    int linesDropped = 0;
};

// ---- receipts ----

// What a receipt's text is made of, as values: the saved document and its caller's data.
struct ReceiptInput {
    QString number;  // the full number (AR_APOD)
    QString total;  // the total as number text ("10,5")
    qint64 documentId = 0;  // O_APOD ID; -1000 or below: not kept in the branch database
    QString typeCode;  // the document type's code; "" for the school's template
    QMap<QString, Variant> student;  // the student's M_MASTER row, field name -> value
    ChargeRows rows;  // the selected ones print, in order
    QDate date;  // the issue date
    // A receipt kept in another database (a temporary receipt on the supervisor's drive): its VAT
    // total, net total and credit state as that database holds them, since the branch database
    // has no document of its id. Its text leaves no records in the branch data: it is handed to
    // textKept before the preview opens.
    struct KeptElsewhere {
        Money vat, net;
        bool onCredit = false;
        std::function<void(const QString &text)> textKept;
    };
    std::optional<KeptElsewhere> elsewhere;
};

// The student's M_MASTER row by student number (empty when there is none).
QMap<QString, Variant> StudentRowRead(qint64 agm);

DocumentText ReceiptTextBuild(const ReceiptInput &input);

// Builds the receipt's text, leaves its records and shows it in the preview; returns when the
// preview has closed. A template that cannot be read raises.
void ReceiptPrint(const ReceiptInput &input);

// ---- income and expense documents ----

// A work line of the income and expense entry.
struct IncomeExpenseLine {
    QString reason;  // AITIA: its second "§" item is printed
    Money amount;  // AMMOUNT
    double vatRate = 0;  // VATRate
    Money netAmount;  // NetAmount
};

struct IncomeExpenseInput {
    QString number;
    QString total;  // as the window shows it
    qint64 documentId = 0;
    QString typeCode;
    QString payerName, address, afm, doy;  // the entry window's boxes as typed
    QDate date;
    QList<IncomeExpenseLine> lines;
    Money withheld;  // the document's withheld taxes
};

DocumentText IncomeExpenseTextBuild(const IncomeExpenseInput &input);
void IncomeExpenseDocumentPrint(const IncomeExpenseInput &input);

// ---- records and preview ----

// The journal line, the text copy and the O_APODPRINTED row of a document text; the row's ID, or
// -1 (nothing recorded) for a document id of -1000 or below.
qint32 DocumentTextRecord(const QString &text, qint64 documentId, qint64 personNumber);

// The catalogue message of a template too short for the document's lines: /&0/ the lines
// dropped.
inline constexpr long kMsgTemplateLinesDropped = 1331;

// Shows a document text in the preview (frmG_InvShow) modally: logRowId is the O_APODPRINTED ID
// stamped at each print (-1: none); a warning, when not empty, is shown as the preview opens.
void DocumentPreviewShow(const QString &text, qint32 logRowId, const QString &warning = QString());

}  // namespace varto
