#pragma once
// The preview of a document text ("Επισκόπηση απόδειξης"): shows the text built from a template
// or kept in the printed-document log, lets the operator choose the receipt printer, correct the
// text and print it, and stamps each print on the text's O_APODPRINTED row.
//
// The caller sets the text (setDocumentText) and lblApodPrintedID (the row's ID as text; "-1" when the text
// is not logged), optionally PrpWarning (shown as the window opens), and shows it modally; the
// reprint enables cmdEnd first. While the automatic issue of receipts runs the window prints once
// and closes by itself.
//
// Printing asks again (message 153) from the second print of one showing on; a declined repeat
// prints nothing but is still stamped. With ApodPrintDirect the printer list is hidden and the
// label names the port. A computer without printers offers the PDF file as its only choice.

#include "core/invoice_print.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace varto {

class frmG_InvShow : public QDialog, public InvoicePrintForm {
public:
    explicit frmG_InvShow(QWidget *parent = nullptr);

    QString PrpWarning;

    QPlainTextEdit *Text1 = nullptr;
    QFrame *frameMain = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *cmdUndo = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdEnd = nullptr;
    QLabel *lblApodPrintedID = nullptr;
    QLabel *imgLogo = nullptr;

    // Puts a document text (CR LF line ends) into Text1; Text1Text gives it back in that form.
    void setDocumentText(const QString &text);
    // How many times this showing has printed.
    int printCount() const { return printCount_; }

    void Form_Load();
    void Form_Activate();
    void Text1_Change();
    void Combo1_Click();
    void cmdUndo_Click();
    void cmdPrint_Click();
    void cmdEnd_Click();
    void ReceiptPrintOut();

    // InvoicePrintForm
    QString Text1Text() const override;
    QFont Text1Font() const override;
    void imgLogoSetPicture(const QImage &picture) override;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();

    QString opening_;
    int printCount_ = 0;
    bool loaded_ = false, activated_ = false, opened_ = false, closing_ = false;
    bool pdfOnly_ = false;
};

}  // namespace varto
