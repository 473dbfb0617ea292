#pragma once
// Document texts on paper and on record: where a document's template text and logo come from,
// the print on the station's receipt printer (or raw to a port or print queue), the table
// O_APODPRINTED of created and printed texts, and the text copies of issued documents in the
// data folder's INVOICES folder.
//
// Printing on the receipt printer: the printer is the computer's PrinterApod; its page is set
// from the settings (two copies on one A4 page with ApodDoubleCopyOnOnePage, else the paper size
// ApodPredifinedPaperSizeSet, else the printer's own form "VartoInv", else ApodW × ApodH
// millimetres; orientation ApodOrient); the logo is drawn at the left edge, ApodLogoWidth ×
// ApodLogoHeight millimetres, over the top of the text; ApodPageCopies copies. Whatever happens,
// the printer that was current before and its settings come back afterwards.
//
// Raw printing (ApodPrintDirect): the text as DOS Greek (737) bytes, unchanged, to ApodPrinterPort:
// - a device or file path ("/dev/usb/lp0", "/srv/receipts/out.prn"), written from its start;
// - "lp:" followed by a print queue's name ("lp:Receipts"): handed to `lp -o raw` for that queue.

#include <QFont>
#include <QImage>
#include <QString>

class QComboBox;

namespace varto {

// The window that hands its text to InvoicePrint: the document preview and the template editor.
// Text1 holds the finished document text and its font is the print font; imgLogo is a hidden
// picture that holds the logo only while the text prints.
class InvoicePrintForm {
public:
    virtual ~InvoicePrintForm() = default;
    virtual QString Text1Text() const = 0;
    virtual QFont Text1Font() const = 0;
    virtual void imgLogoSetPicture(const QImage &picture) = 0;
};

// Fills a printer list with this computer's printers, the receipt printer PrinterApod chosen, and
// keeps the choice when PrinterApod names none of them. Without a printer the list holds the PDF
// folder alone and false comes back: the prints become PDF files.
bool ReceiptPrinterListFill(QComboBox *combo);

// The template text of a document: the template file of the document type of that code; for an
// empty code the current school's InvoiceForm (when it holds more than blanks; returned as
// stored), else the setting InvoiceForm. A type not found gives "" after its message; a missing
// template file raises.
QString InvoiceTemplateTextGet(const QString &invoiceCode);

// The logo picture: the current school's ApodImageName, the setting ApodTopImageName (both names
// in the pictures folder) or "InvLogo" in the pictures folder with the first of the extensions gif,
// jpg, bmp, wmf, emf, cur, ico, dib; the first existing file wins, "" when none.
QString InvoiceLogoFileGet();

// Prints the form's text (see above) and records the print ("Invoice printed", with the text) in
// the user-action log; true when it went to the printer. A text that is empty, "%ERROR%" or "0"
// is refused. When printing fails, errorText (the caller's explanation) becomes the error number,
// CR LF, the error's description, CR LF and the caller's text; it is recorded ("Invoice print
// error ...") and shown, nothing is printed and the result is false. Failures of the page set-up,
// before anything is printed, rise to the caller (after the printer is restored).
bool InvoicePrint(InvoicePrintForm &form, QString &errorText);

// The log of document texts in O_APODPRINTED of the branch database. Log row id 0 adds a row for
// the document (its text, student number, comments and document type with its description) and
// returns the new row's ID. The ID of an existing row stamps a print of it: -1 when the text was
// edited (it is then stored as TextPrinted), 0 when it is the text as created (and when the row
// is missing, after the message). Log row id -1 logs nothing and returns 0; a document id below
// -1000 logs nothing and returns -1.
qint32 InvoicePrintedLog(const QString &text, qint32 documentId, qint32 studentNumber, qint32 logRowId,
                         const QString &comments, const QString &invoiceCode);

// The name of a document's text copy: the branch id filled with "0" to 3 digits, "_", the
// document id to 8 digits, "#", the document's number (AR_APOD) as stored, "#", the person number
// to 8 digits, ".txt" ("001_00001234#57#00000815.txt"). Longer ids keep all their digits.
QString InvoiceTextFileName(qint32 branchId, qint32 documentId, const QString &documentNumber, qint32 personNumber);

// Appends the text and CR LF to the document's text copy in the INVOICES folder (created when
// missing). A document without its O_APOD row gets no copy: false after GetField's message.
bool InvoiceTextFileWrite(qint32 branchId, qint32 documentId, qint32 personNumber, const QString &text);

}  // namespace varto
