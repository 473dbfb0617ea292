// The cancellation, pay-off and credit-note texts: their golden texts, the reason's commas, the
// absolute amount of a credit note, the number taken only with its log row, and the records they
// leave (one O_APODPRINTED row, stamped by the prints; no journal line, no text copy).
#include "receipt_fixture.h"

#include "payments/cancellation_texts.h"
#include "payments/frmG_InvShow.h"

#include "core/invoice_print.h"
#include "platform/os/codepage.h"
#include "platform/report_no_printers.h"
#include "support/modal_window.h"
#include "support/scripted_prompts.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QPushButton>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace testsupport {

namespace {

class OtherDocumentTexts : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        templateFile(QStringLiteral("Cancellation.txt"),
                     QStringLiteral("@DOCTITLE: ΑΚΥΡΩΣΗ @SERIES-@NUM της @DATE\r\n"
                                    "Παραστατικό @APYNUM της @APYDATE, ποσό @APYTOTAL\r\n"
                                    "Λόγος: @CREASON\r\n"));
        templateFile(QStringLiteral("PayOff.txt"),
                     QStringLiteral("ΕΞΟΦΛΗΣΗ @SERIES-@NUM της @DATE\r\n"
                                    "Παραστατικό @APYNUM της @APYDATE, ποσό @APYTOTAL\r\n"
                                    "@FULLNAME Α.Φ.Μ. @AFM\r\n"
                                    "Ποσό @AMMOUNT (@DR_IN_WORDS), υπόλοιπο @REMAINAMMOUNT: @FULLPAYOFF\r\n"));
        templateFile(QStringLiteral("CreditNote.txt"),
                     QStringLiteral("ΠΙΣΤΩΤΙΚΟ @SERIES@NUM της @DATE για @APYNUM\r\n"
                                    "@FULLNAME, υπόχρεος @TAXOBLIGED, Α.Φ.Μ. @AFM\r\n"
                                    "@DETAILS\r\n"
                                    "Σύνολο @TOTAL (@DR_IN_WORDS)\r\n"));
        // The documents: a receipt 21 of 45.50 (type 1), on credit, and a credit note of -50.
        exec(branch_, QStringLiteral("INSERT INTO O_APOD (ID, AR_APOD, AGM, AMMOUNT, DATE, NAME, AFM, myDataInvoiceTypeID) "
                                     "VALUES (21, 'Β21', 815, 45.5, '2025-09-15', 'Παπαδόπουλος Γιώργος', NULL, 1)"));
        exec(branch_, QStringLiteral("INSERT INTO O_APOD (ID, AR_APOD, Seira, Arithmos, AGM, AMMOUNT, DATE, NAME, AFM, "
                                     "myDataInvoiceTypeID) VALUES (22, 'ΠΣ7', 'ΠΣ', '7', 816, -50, '2025-09-30', "
                                     "'Νικολάου Άννα', '987654321', 9)"));
    }
    void templateFile(const QString &name, const QString &text)
    {
        QFile t(State().InvTemplatesFolderPath + QLatin1Char('/') + name);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write(platform::os::toCodePage(text, platform::os::CodePage::Windows1253));
    }
    // Runs the print and gives the previewed text ("" when no preview opened); the preview is
    // closed without printing, or printed `prints` times.
    QString shown(const std::function<void()> &print, int prints = 0)
    {
        QString text;
        whileModal<frmG_InvShow>(
            [&](frmG_InvShow &d) {
                QCoreApplication::processEvents();
                text = d.Text1Text();
                for (int i = 0; i < prints; ++i)
                    d.cmdPrint->click();
                d.close();
            },
            [](frmG_InvShow &d) { d.close(); });
        print();
        return text;
    }
    // Runs a print that must show nothing: true when a preview opened after all (it is closed).
    static bool previewOpened(const std::function<void()> &print)
    {
        bool opened = false;
        QTimer::singleShot(0, [&opened] {
            if (auto *d = dynamic_cast<frmG_InvShow *>(QApplication::activeModalWidget())) {
                opened = true;
                d->close();
            }
        });
        print();
        QCoreApplication::processEvents();  // the check above runs now when nothing was shown
        return opened;
    }
    QString typeCounter(const char *code) const
    {
        return scalar(branch_, QStringLiteral("SELECT InvoiceNumber FROM MDInvoiseTypes WHERE InvoiceCode = '%1'")
                                   .arg(QString::fromLatin1(code)))
            .toString();
    }
    QString logRows() const
    {
        return fields(branch_, QStringLiteral("SELECT count(*), group_concat(APOD_ID || ';' || AGM || ';' || Comments || ';' "
                                              "|| InvoiceCode || ';' || (TimeLastPrinted IS NOT NULL), '|') "
                                              "FROM O_APODPRINTED"));
    }
};

TEST_F(OtherDocumentTexts, TheThreeTextsMatchTheirGoldenFilesAndLogTheirKind)
{
    ScriptedPrompts prompts;
    prompts.input(QStringLiteral("λάθος ποσό, διπλή είσπραξη, ξανά"));
    const QString cancellation = shown([] { CancellationDocumentPrint(21); });
    const QString full = shown([] { PayOffDocumentPrint(21, Money::fromCents(4550), Money(), QDate(2025, 10, 2)); });
    const QString part = shown([] { PayOffDocumentPrint(21, Money::fromCents(2000), Money::fromCents(2550), QDate(2025, 10, 3)); });
    const QString credit = shown([] { CreditNotePrint(22, QStringLiteral("Β21"), QStringLiteral("Δίδακτρα Οκτωβρίου 50,00")); });
    const QByteArray all = (cancellation + QStringLiteral("----\r\n") + full + QStringLiteral("----\r\n") + part +
                            QStringLiteral("----\r\n") + credit)
                               .toUtf8();
    expectGolden(all, QStringLiteral("other_documents.txt"));
    EXPECT_TRUE(cancellation.contains(QStringLiteral("λάθος ποσό. διπλή είσπραξη. ξανά")));
    EXPECT_TRUE(credit.contains(QStringLiteral("Σύνολο 50 (")) && !credit.contains(QStringLiteral("-50")));
    EXPECT_TRUE(credit.contains(QStringLiteral("υπόχρεος Νικολάου Άννα"))) << "no M_MASTER row: the payer's name";
    // One row each, never stamped (the previews closed without printing), with the kind texts.
    EXPECT_EQ(logRows(), QStringLiteral("4/21;815;Ακύρωση λόγω: λάθος ποσό. διπλή είσπραξη. ξανά;11.2.1;0|"
                                        "21;815;Εξοφλήθηκε πλήρως;11.2.2;0|21;815;Έναντι;11.2.2;0|22;816;Πιστωτικό;11.4;0"));
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT TextCreated FROM O_APODPRINTED WHERE ID = 1")).toString(), cancellation);
    EXPECT_EQ(typeCounter("11.2.1") + typeCounter("11.2.2"), QStringLiteral("12"));
    // No journal line, no text copy.
    EXPECT_FALSE(QFile::exists(State().DataFolderPath + QStringLiteral("/ApodPrinted.txt")));
    EXPECT_TRUE(QDir(State().InvoicesFolderPath).entryList(QDir::Files).isEmpty());
}

TEST_F(OtherDocumentTexts, CancelOnTheReasonOrATypeThatCannotCountIssuesNothing)
{
    ScriptedPrompts prompts;
    prompts.cancelInput();
    EXPECT_FALSE(previewOpened([] { CancellationDocumentPrint(21); }));
    EXPECT_EQ(typeCounter("11.2.1"), QStringLiteral("0"));
    exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET InvoiceCounterUseMine = 0 WHERE InvoiceCode = '11.2.2'"));
    EXPECT_FALSE(previewOpened([] { PayOffDocumentPrint(21, Money::fromUnits(10), Money(), QDate(2025, 10, 2)); }));
    EXPECT_EQ(typeCounter("11.2.2"), QStringLiteral("0"));
    EXPECT_EQ(logRows(), QStringLiteral("0/-"));
    EXPECT_EQ(prompts.messages().size(), 0u) << "silently";

    // A template that cannot be read raises before the reason is asked or a number taken.
    QFile::remove(State().InvTemplatesFolderPath + QStringLiteral("/Cancellation.txt"));
    EXPECT_THROW(CancellationDocumentPrint(21), platform::Error);
    EXPECT_EQ(typeCounter("11.2.1"), QStringLiteral("0"));
}

TEST_F(OtherDocumentTexts, TwoPrintsOfOneShowingStampItsOneRow)
{
    reportsample::NoPrinters none;
    ScriptedPrompts prompts;
    prompts.input(QStringLiteral("λάθος"));
    prompts.answerAllWith(Answer::Yes);  // the repeat of the print
    shown([] { CancellationDocumentPrint(21); }, 2);
    EXPECT_EQ(logRows(), QStringLiteral("1/21;815;Ακύρωση λόγω: λάθος;11.2.1;1"));
    EXPECT_EQ(pdfs().size(), 2);
}

}  // namespace

}  // namespace testsupport
