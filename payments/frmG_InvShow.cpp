#include "payments/frmG_InvShow.h"

#include "core/form_positions.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/printers.h"
#include "lib/text_utils.h"
#include "payments/receipt_texts.h"
#include "platform/report/printer.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace varto {

using namespace platform::ui;

namespace {

// What the preview says, with the printer's own message, when a print did not go through.
constexpr long kMsgPrintRetry = 1332;

}  // namespace

frmG_InvShow::frmG_InvShow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    FormBuilder b(this, "frmG_InvShow", QStringLiteral("Επισκόπηση απόδειξης"), 9600, 7200);
    setSizeGripEnabled(true);
    Text1 = b.add<QPlainTextEdit>("Text1", QString(), {0, 0, 9600, 6360});
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setFamily(QStringLiteral("DejaVu Sans Mono"));
    fixed.setPointSize(10);
    Text1->setFont(fixed);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setTabChangesFocus(true);
    frameMain = b.add<QFrame>("frameMain", QString(), {1920, 6420, 7680, 780});
    frameMain->setFrameShape(QFrame::NoFrame);
    Label1 = b.add<QLabel>("Label1", QStringLiteral("Εκτυπωτής"), {60, 60, 3600, 255}, frameMain);
    Combo1 = b.add<QComboBox>("Combo1", QString(), {60, 360, 3600, 315}, frameMain);
    cmdUndo = b.add<QPushButton>("cmdUndo", QStringLiteral("Αναίρεση"), {3780, 240, 1200, 450}, frameMain);
    cmdUndo->setEnabled(false);
    cmdPrint = b.add<QPushButton>("cmdPrint", QStringLiteral("Εκτύπωση"), {5040, 240, 1200, 450}, frameMain);
    cmdEnd = b.add<QPushButton>("cmdEnd", QStringLiteral("Τέλος"), {6300, 240, 1320, 450}, frameMain);
    cmdEnd->setEnabled(false);
    lblApodPrintedID = b.add<QLabel>("lblApodPrintedID", QStringLiteral("0"), {0, 0, 600, 255}, frameMain);
    lblApodPrintedID->hide();
    imgLogo = b.add<QLabel>("imgLogo", QString(), {0, 0, 600, 600}, frameMain);
    imgLogo->hide();
    // Enter in the text is a new line; elsewhere it closes once a print has enabled cmdEnd. Esc is
    // the close box.
    b.enterEsc(cmdEnd, nullptr);
    setMinimumSize(frameMain->size());

    connectHandler(Text1, &QPlainTextEdit::textChanged, this, "Text1_Change", [this] { Text1_Change(); });
    connectHandler(Combo1, &QComboBox::activated, this, "Combo1_Click", [this] { Combo1_Click(); });
    connectHandler(cmdUndo, &QPushButton::clicked, this, "cmdUndo_Click", [this] { cmdUndo_Click(); });
    connectHandler(cmdPrint, &QPushButton::clicked, this, "cmdPrint_Click", [this] { cmdPrint_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { cmdEnd_Click(); });
}

void frmG_InvShow::setDocumentText(const QString &text)
{
    QString shown = text;
    Text1->setPlainText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QString frmG_InvShow::Text1Text() const
{
    // The box keeps bare line feeds; documents, printers and the log keep CR LF.
    return Text1->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QFont frmG_InvShow::Text1Font() const
{
    return Text1->font();
}

void frmG_InvShow::imgLogoSetPicture(const QImage &picture)
{
    imgLogo->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

void frmG_InvShow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
    if (!activated_) {
        activated_ = true;
        // After the show, as the first activation comes: the automatic run closes the window there.
        QMetaObject::invokeMethod(
            this, [this] { runHandler(this, "Form_Activate", [this] { Form_Activate(); }); }, Qt::QueuedConnection);
    }
}

void frmG_InvShow::Form_Load()
{
    FormPositionKeep(this, false);
    QString common;
    FormApplyFonts(this, common);
    // No printer on this computer: the print becomes a PDF file, so the window still works.
    pdfOnly_ = !ReceiptPrinterListFill(Combo1);
    if (SettingGet(QStringLiteral("ApodPrintDirect")).toBool()) {
        Combo1->hide();
        Label1->setText(QStringLiteral("Εκτυπωτής: ") + SettingGet(QStringLiteral("ApodPrinterPort")).toString());
    }
    layOut();
}

void frmG_InvShow::Form_Activate()
{
    opening_ = Text1Text();
    opened_ = true;
    if (!PrpWarning.isEmpty())
        messageBox(PrpWarning, Buttons::Ok, Icon::Exclamation);
    if (State().AutoReceiptsRunning) {
        cmdPrint_Click();
        cmdEnd_Click();
    }
}

void frmG_InvShow::Text1_Change()
{
    // The caller's own filling comes before the activation and keeps the undo off.
    if (!opened_)
        return;
    cmdUndo->setEnabled(Text1Text() != opening_);
}

void frmG_InvShow::Combo1_Click()
{
    if (!pdfOnly_ && Combo1->currentIndex() >= 0)
        TerminalField(QStringLiteral("PrinterApod"), Variant(Combo1->currentText()));
}

void frmG_InvShow::cmdUndo_Click()
{
    setDocumentText(opening_);
}

void frmG_InvShow::ReceiptPrintOut()
{
    if (printCount_ > 0 &&
        messageBox(GetMessage(153), Buttons::YesNo, Icon::Question, QString(), 2) != Answer::Yes)
        return;
    ++printCount_;
    QString explanation = GetMessage(kMsgPrintRetry);
    InvoicePrint(*this, explanation);
}

void frmG_InvShow::cmdPrint_Click()
{
    ReceiptPrintOut();
    // Every print of a logged text is stamped, a declined repeat too.
    const qint32 row = lblApodPrintedID->text().toInt();
    if (row > 0)
        InvoicePrintedLog(Text1Text(), 0, 0, row, QString(), QString());
    cmdEnd->setEnabled(true);
}

void frmG_InvShow::cmdEnd_Click()
{
    close();
}

void frmG_InvShow::done(int result)
{
    // Every way out (cmdEnd, the close box, Esc) keeps the window's place once.
    if (!closing_) {
        closing_ = true;
        runHandler(this, "Form_Unload", [this] { FormPositionKeep(this, true); });
    }
    QDialog::done(result);
}

void frmG_InvShow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void frmG_InvShow::layOut()
{
    // The frame keeps the bottom right corner; the text fills the rest above it.
    if (!frameMain || !Text1)
        return;
    const QSize f = frameMain->size();
    frameMain->move(width() - f.width(), height() - f.height());
    Text1->setGeometry(0, 0, width(), height() - f.height());
}

void DocumentPreviewShow(const QString &text, qint32 logRowId, const QString &warning)
{
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    frmG_InvShow preview(owner);
    preview.lblApodPrintedID->setText(QString::number(logRowId));
    preview.setDocumentText(text);
    preview.PrpWarning = warning;
    preview.exec();
}

}  // namespace varto
