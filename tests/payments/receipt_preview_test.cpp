/*
 * Drives the receipt preview window and the ways that lead to it: direct calls, the automatic run
 * and a saved payment. A receipt text is built from charges and a template, logged to
 * O_APODPRINTED and shown with the id of its log row in a label; printing then stamps that row.
 * The tests read the results back from the database, the journal, the text copies, the PDF files
 * and the port file. Where the call under test blocks in a modal window, the code that drives the
 * window is set up first. Settings and templates are likewise written before the preview opens.
 */
#include "receipt_fixture.h"

#include "payments/frmG_InvShow.h"

#include "core/messages_counters.h"
#include "core/settings.h"
#include "payments/payment_save.h"
#include "platform/os/codepage.h"
#include "platform/report_no_printers.h"
#include "support/modal_window.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace testsupport {

// Opens the preview without the blocking call, so that a test can click, type and check step by
// step. The text and the id of its log row travel separately: the text is what prints, the id
// decides which record is stamped.
class ReceiptPreview : public ReceiptTest {
protected:
    // The preview of a text and its log row, shown and activated.
    std::unique_ptr<frmG_InvShow> open(const QString &text, qint32 row)
    {
        auto d = std::make_unique<frmG_InvShow>();
        // The window gets its log row through this label, so it is filled before the window is
        // shown.
        d->lblApodPrintedID->setText(QString::number(row));
        d->setDocumentText(text);
        d->show();
        // Events run once here so that the work done on activation is finished before the caller
        // looks at the controls.
        QCoreApplication::processEvents();
        return d;
    }
    // The receipt of two charges, logged; its text and row.
    std::pair<QString, qint32> loggedReceipt()
    {
        // VAT at 24 % is taken out of the gross amount: 30 × 24 / 124 = 5.81, leaving 24.19, and
        // 20 gives 3.87 and 16.13. The document's 9.68 and 40.32 are the sums of its two lines.
        document(21, QStringLiteral("Α21"), QStringLiteral("9.68"), QStringLiteral("40.32"), false,
                 {{"30", "5.81", "24.19"}, {"20", "3.87", "16.13"}});
        const QString text = ReceiptTextBuild(receipt(21, QStringLiteral("Α21"), QStringLiteral("50"),
                                                      {charge("15/10/2023", "30", QString(), QStringLiteral("Πιάνο"),
                                                              QStringLiteral("Δίδακτρα Οκτωβρίου")),
                                                       charge("15/11/2023", "20", QStringLiteral("*"),
                                                              QStringLiteral("Κιθάρα κλασική ενηλίκων"),
                                                              QStringLiteral("Δίδακτρα  Νοεμβρίου"),
                                                              QStringLiteral("(10%)"))}))
                                 .text;
        // The log entry names the same document id, 21, as the stored document, and 815 as the
        // student; the id of the new row comes back.
        return {text, InvoicePrintedLog(text, 21, 815, 0, QString(), QString())};
    }
    QString logRow(qint32 id) const
    {
        // coalesce turns a column not yet written into '-', so "2025-10-01 10:30:00/-" means
        // stamped, with no edited text kept.
        return fields(branch_, QStringLiteral("SELECT coalesce(TimeLastPrinted, '-'), coalesce(TextPrinted, '-') "
                                              "FROM O_APODPRINTED WHERE ID = ") +
                                   QString::number(id));
    }
};

TEST_F(ReceiptPreview, AReceiptLeavesItsJournalLineTextCopyAndLogRowUnlessItIsKeptElsewhere)
{
    document(4711, QStringLiteral("A123"), QStringLiteral("5.81"), QStringLiteral("24.19"), false, {{"30", "5.81", "24.19"}});
    // One pattern line for two charges: the first fills it and the second has nowhere to go. The
    // blanks after @REASON widen its field to 20 characters, and the amount is right-aligned in
    // 10.
    exec(branch_, QStringLiteral("UPDATE SCHOOLS SET InvoiceForm = ?"),
         {Variant(QStringLiteral("@NUM\r\n@REASON             @AMMOUNT\r\n"))});
    const ChargeRows two = {charge("15/10/2023", "30", QString(), QStringLiteral("Πιάνο"), QStringLiteral("Δόση")),
                            charge("15/11/2023", "20", QString(), QStringLiteral("Πιάνο"), QStringLiteral("Δόση 2"))};
    ScriptedPrompts prompts;
    // Queued before the print, because the notice about the dropped charge comes up while the
    // preview opens.
    prompts.answer(Answer::Ok);
    QString label, shown;
    // ReceiptPrint does not return until the preview is closed, so the driver is registered first
    // and copies the label and the text while the window is still open.
    whileModal<frmG_InvShow>(
        [&](frmG_InvShow &d) {
            QCoreApplication::processEvents();  // the activation
            label = d.lblApodPrintedID->text();
            shown = d.Text1Text();
            d.close();
        },
        [](frmG_InvShow &d) { d.close(); });
    ReceiptPrint(receipt(4711, QStringLiteral("A123"), QStringLiteral("50"), two));

    const QString text = QStringLiteral("A123\r\nΔόση                     30,00\r\n");
    EXPECT_EQ(shown, text);
    // the second charge found no line left: the preview said so as it opened
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.lastText(), GetMessage(kMsgTemplateLinesDropped, {Variant(1)}));
    const QString journal = State().DataFolderPath + QStringLiteral("/ApodPrinted.txt");
    // One journal line per recorded text, here with document 4711, student 815 and the time of the
    // test's clock.
    EXPECT_EQ(fileBytes(journal), QByteArray("1;0;4711;815;01/10/2025 10:30:00;Unknown\r\n"));
    // The copy's name holds the document id and the student id, both padded to eight digits, with
    // the document number between them. Its content is Windows-1253 and ends with one line break
    // more than the shown text.
    EXPECT_EQ(platform::os::fromCodePage(
                  fileBytes(State().InvoicesFolderPath + QStringLiteral("/001_00004711#A123#00000815.txt")),
                  platform::os::CodePage::Windows1253),
              text + QStringLiteral("\r\n"));
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT ID, APOD_ID, AGM, User, TextCreated, Comments, InvoiceCode FROM O_APODPRINTED")),
              QStringLiteral("1/4711/815/Δοκιμαστής/") + text + QStringLiteral("//"));
    // The label holds the ID of the row checked above, which ties the open window to its record.
    EXPECT_EQ(label, QStringLiteral("1"));

    // A receipt kept elsewhere (-1001) prints, but leaves nothing here.
    exec(branch_, QStringLiteral("UPDATE SCHOOLS SET InvoiceForm = '@NUM'"));
    prompts.answer(Answer::Ok);  // neither charge has a line in this template
    whileModal<frmG_InvShow>(
        [&](frmG_InvShow &d) {
            label = d.lblApodPrintedID->text();
            d.close();
        },
        [](frmG_InvShow &d) { d.close(); });
    ReceiptPrint(receipt(-1001, QStringLiteral("Τ5"), QStringLiteral("50"), two));
    // With no row logged the label holds -1, and the counts below stay at the one journal line,
    // one copy and one row of the first receipt.
    EXPECT_EQ(label, QStringLiteral("-1"));
    EXPECT_EQ(fileBytes(journal).count('\n'), 1);
    EXPECT_EQ(QDir(State().InvoicesFolderPath).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM O_APODPRINTED")), Variant(1));

    // A stored number that holds folder marks keeps the copy inside INVOICES.
    document(4712, QStringLiteral("../../Σ/9"), QStringLiteral("0"), QStringLiteral("0"), false, {});
    // The result 2 follows the first receipt's row 1, since the receipt kept elsewhere used up no
    // row.
    EXPECT_EQ(DocumentTextRecord(QStringLiteral("κείμενο"), 4712, 815), 2);
    // Slashes become underscores while dots and Greek letters stay, so "../../Σ/9" turns into
    // ".._.._Σ_9", a single file name.
    EXPECT_TRUE(QDir(State().InvoicesFolderPath).entryList(QDir::Files).contains(QStringLiteral("001_00004712#.._.._Σ_9#00000815.txt")));
    EXPECT_EQ(QDir(State().DataFolderPath).entryList({QStringLiteral("*.txt")}, QDir::Files),
              QStringList{QStringLiteral("ApodPrinted.txt")});
}

TEST_F(ReceiptPreview, PrintsAreStampedAskedAgainAndEditsKeptOrUndone)
{
    // Kept alive for the whole test, so that no printer is found either when the list is filled or
    // when a print is made.
    reportsample::NoPrinters none;
    const auto [text, row] = loggedReceipt();
    ASSERT_GT(row, 0);
    ScriptedPrompts prompts;
    auto d = open(text, row);
    // no printer on this computer: the PDF file is offered instead
    ASSERT_EQ(d->Combo1->count(), 1);
    EXPECT_TRUE(d->Combo1->currentText().startsWith(QStringLiteral("Αρχείο PDF")));
    // Ending is possible only after a first print, and undo only once the text differs from the
    // one shown.
    EXPECT_FALSE(d->cmdEnd->isEnabled());
    EXPECT_FALSE(d->cmdUndo->isEnabled());
    saveTestPicture(d.get(), QStringLiteral("frmG_InvShow"));

    d->cmdPrint->click();
    EXPECT_EQ(prompts.count(), 0);
    EXPECT_TRUE(d->cmdEnd->isEnabled());
    // An unedited text is not copied into the row, so TextPrinted is still null.
    EXPECT_EQ(logRow(row), QStringLiteral("2025-10-01 10:30:00/-"));
    ASSERT_EQ(pdfs().size(), 1);
    const QString pdf = pdfText(path(QStringLiteral("pdf/")) + pdfs().first());
    EXPECT_TRUE(pdf.contains(QStringLiteral("Α21"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Δίδακτρα Οκτωβρίου"))) << pdf.toStdString();

    // a second print asks first; No prints nothing but the row is stamped again
    clock_.clock().advanceDays(1);
    prompts.answer(Answer::No);
    d->cmdPrint->click();
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.lastText(), GetMessage(153));
    EXPECT_EQ(prompts.messages().back().request.defaultButton, 2);
    EXPECT_EQ(pdfs().size(), 1);
    // Only the time has moved, from 1 to 2 October. Without the day added to the clock the two
    // stamps would look alike.
    EXPECT_EQ(logRow(row), QStringLiteral("2025-10-02 10:30:00/-"));

    // an edited text is what prints and what the row keeps; undo brings back the shown text
    d->Text1->moveCursor(QTextCursor::End);
    // Typed at the very end, so the text expected in the row is the shown text with this word
    // after it.
    typeText(d->Text1, QStringLiteral("Εξοφλήθηκε"));
    EXPECT_TRUE(d->cmdUndo->isEnabled());
    prompts.answer(Answer::Yes);
    d->cmdPrint->click();
    EXPECT_EQ(pdfs().size(), 2);
    // The stamp equals that of the declined print, so it is the kept text that shows this print
    // was recorded.
    EXPECT_EQ(logRow(row), QStringLiteral("2025-10-02 10:30:00/") + text + QStringLiteral("Εξοφλήθηκε"));
    d->cmdUndo->click();
    EXPECT_EQ(d->Text1Text(), text);
    EXPECT_FALSE(d->cmdUndo->isEnabled());
    EXPECT_EQ(d->printCount(), 2);  // the declined repeat printed nothing
    d->cmdEnd->click();
    EXPECT_FALSE(d->isVisible());
}

TEST_F(ReceiptPreview, DirectPrintingHidesTheListAndSendsDosGreekToThePort)
{
    // The port is a path in the test's own folder, so the bytes sent to it can be read back as a
    // file.
    const QString port = path(QStringLiteral("lp0"));
    exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = 'True' WHERE LINE_NAME = 'ApodPrintDirect'"));
    exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = 'ApodPrinterPort'"), {Variant(port)});
    const auto [text, row] = loggedReceipt();
    auto d = open(text, row);
    EXPECT_TRUE(d->Combo1->isHidden());
    EXPECT_EQ(d->Label1->text(), QStringLiteral("Εκτυπωτής: ") + port);
    d->cmdPrint->click();
    // The golden file pins the raw bytes; decoding them from code page 737 back to the shown text
    // proves that no letter was lost on the way.
    expectGolden(fileBytes(port), QStringLiteral("receipt_two_charges.737"));
    EXPECT_EQ(platform::os::fromCodePage(fileBytes(port), platform::os::CodePage::Dos737), text);
    EXPECT_EQ(logRow(row), QStringLiteral("2025-10-01 10:30:00/-"));
}

TEST_F(ReceiptPreview, TheAutomaticRunPrintsOnceAndCloses)
{
    reportsample::NoPrinters none;
    const auto [text, row] = loggedReceipt();
    // With this set the window prints and closes by itself, so no click is scripted here.
    State().AutoReceiptsRunning = true;
    ScriptedPrompts prompts;
    // DocumentPreviewShow blocks while the window is open. Should it not close by itself, this
    // timer fires inside its event loop after 20 seconds, records a failure and closes the window,
    // so that the test ends instead of hanging.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "the preview stayed open";
            w->close();
        }
    });
    guard.start(20000);
    DocumentPreviewShow(text, row);
    EXPECT_EQ(pdfs().size(), 1);
    // An automatic run has nobody to answer, so a prompt counts as a failure.
    EXPECT_EQ(prompts.count(), 0);
    EXPECT_EQ(logRow(row), QStringLiteral("2025-10-01 10:30:00/-"));
}

TEST_F(ReceiptPreview, APaymentSavedPrintsItsReceiptAndAFailedPrintKeepsTheDocument)
{
    reportsample::NoPrinters none;
    // Connects the receipt print to the payment save; the empty printer set at the end takes it
    // out again, so that it does not stay in place for later tests.
    ReceiptPrinterInstall();
    const qint64 a = addCharge(QStringLiteral("50"));
    PaymentSave p;
    p.rows = ChargeRowsLoad(State().BranchDBPath, ChargeSelection::ofCharges({a}), 0, 0);
    QString box = QStringLiteral("50");
    ChargeRowToggle(p.rows, 0, false, box);
    p.typeId = 1;
    p.typeHasCounter = true;
    p.date = QDate(2025, 10, 1);
    p.paymentSource = Variant(1);
    p.agmLabel = QStringLiteral("815");
    p.student = StudentRowRead(815);

    // The type's template file is missing: the document stays, and the operator hears it was saved.
    ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    // The save returns the document's id although the print failed: the payment is already stored
    // and a failed print does not take it back.
    EXPECT_EQ(SaveDebt(p), 1);
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Το παραστατικό Α1 καταχωρήθηκε, αλλά η εκτύπωσή του απέτυχε")))
        << prompts.lastText().toStdString();
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM O_APOD")), Variant(1));
    // The print failed before there was a text, so nothing was logged.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM O_APODPRINTED")), Variant(0));
    EXPECT_TRUE(MoneyInvariantsHold(branch_));

    // With its template the next receipt is built, recorded and printed from the preview.
    QFile t(State().InvTemplatesFolderPath + QStringLiteral("/Receipt.txt"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // The template is read as Windows-1253; written as UTF-8, its Greek heading would come out
    // garbled.
    t.write(platform::os::toCodePage(QStringLiteral("ΑΠΟΔΕΙΞΗ @NUM @LNAME\r\n@REASON             @AMMOUNT\r\n"),
                                     platform::os::CodePage::Windows1253));
    // Closed before the save, as bytes still in the buffer would not be there when the template is
    // read.
    t.close();
    const qint64 b = addCharge(QStringLiteral("40"));
    // Only the rows are replaced, so type, date and student stay those of the first payment and
    // the counter moves on from Α1 to Α2.
    p.rows = ChargeRowsLoad(State().BranchDBPath, ChargeSelection::ofCharges({b}), 0, 0);
    box = QStringLiteral("40");
    ChargeRowToggle(p.rows, 0, false, box);
    prompts.clear();
    QString shown;
    whileModal<frmG_InvShow>(
        [&](frmG_InvShow &d) {
            shown = d.Text1Text();
            // Print has to come first, since End does not react before it.
            d.cmdPrint->click();
            d.cmdEnd->click();
        },
        [](frmG_InvShow &d) { d.close(); });
    EXPECT_EQ(SaveDebt(p), 2);
    EXPECT_EQ(prompts.count(), 0);
    EXPECT_EQ(shown, QStringLiteral("ΑΠΟΔΕΙΞΗ Α2 Παπαδόπουλος\r\nΔόση                     40,00\r\n"));
    EXPECT_EQ(pdfs().size(), 1);
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT APOD_ID, AGM, TimeLastPrinted IS NOT NULL FROM O_APODPRINTED")),
              QStringLiteral("2/815/1"));
    SetReceiptPrinter({});
}

}  // namespace testsupport
