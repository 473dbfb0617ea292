/*
 * Edits the text template of a document type, with a ruler above the text, a choice of font and
 * printer, and a test print. After the first show the window asks for a type, and until one is
 * chosen and its text loaded nothing can be saved. Three flags steer this: choosing_ while the
 * list is open, templateShown_ once a text is in the editor, and closing_ from the first call of
 * done. A save checks the text, keeps an undo copy of the old file, writes the new one and then
 * stores the font.
 */
#include "settings/frmT_APOD.h"

#include "core/form_positions.h"
#include "core/invoice_types.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/undo_copies.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/frmX_PickList.h"
#include "lib/printers.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/report/printer.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "settings/document_templates.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

namespace varto {

using namespace platform::ui;

namespace {

constexpr long kMsgSaved = 97;
constexpr long kMsgNoPrinter = 111;
constexpr long kMsgTemplateUnread = 1644;
constexpr long kMsgCharacterNotHeld = 1645;
constexpr long kMsgTestPrintFailed = 1651;

constexpr int kPickTwips = 6500;  // the type list's width, and its distance from the editor's left edge
constexpr int kRulerTwips = 255;
constexpr int kBottomWidthTwips = 9900;
constexpr int kBottomHeightTwips = 1140;

const QString kSaveProcedure = QStringLiteral("frmT_APOD -> cmdSave_Click");

// One chooser serves the whole program, created on first use. The function returns a reference so
// that TemplateFontChooserSet can replace it in place; an empty optional means that the dialog was
// cancelled.
TemplateFontChooser &fontChooser()
{
    static TemplateFontChooser chooser = [](const QFont &initial, QWidget *parent) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, parent, QStringLiteral("Γραμματοσειρά"));
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    return chooser;
}

}  // namespace

// Hands back the chooser that was in force, so that the caller can put it back later. The change
// holds for all editors, open ones included.
TemplateFontChooser TemplateFontChooserSet(TemplateFontChooser chooser)
{
    TemplateFontChooser previous = fontChooser();
    fontChooser() = std::move(chooser);
    return previous;
}

frmT_APOD::frmT_APOD(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    // Closing only hides the window, so whoever created it can still use the object afterwards and
    // decides when it is deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    FormBuilder b(this, "frmT_APOD", QStringLiteral("Διαμόρφωση παραστατικού"), 11400, 7800);
    setSizeGripEnabled(true);
    lblRouler = b.add<QLabel>("lblRouler", QString(), {0, 0, 11400, kRulerTwips});
    Text1 = b.add<QPlainTextEdit>("Text1", QString(), {0, kRulerTwips, 11400, 6300});
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Equal character widths are what make a column in the text stand under the same mark of the
    // ruler.
    fixed.setFamily(QStringLiteral("DejaVu Sans Mono"));
    fixed.setPointSize(10);
    Text1->setFont(fixed);
    // A wrapped line would look like two lines of the document and break the column count, so long
    // lines scroll sideways.
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The Tab key moves to the next control and so puts no tab character into the template, where
    // it would upset the columns.
    Text1->setTabChangesFocus(true);
    // Spaces are drawn as dots so that the columns can be counted; the text keeps its spaces.
    QTextOption option = Text1->document()->defaultTextOption();
    option.setFlags(option.flags() | QTextOption::ShowTabsAndSpaces);
    Text1->document()->setDefaultTextOption(option);

    picBottom = b.add<QFrame>("picBottom", QString(), {1500, 6600, kBottomWidthTwips, kBottomHeightTwips});
    picBottom->setFrameShape(QFrame::NoFrame);
    fraFont = b.add<QGroupBox>("fraFont", QStringLiteral("Γραμματοσειρά"), {60, 0, 3540, 1080}, picBottom);
    lblFontName = b.add<QLabel>("lblFontName", QString(), {120, 300, 2520, 255}, fraFont);
    lblFontSize = b.add<QLabel>("lblFontSize", QString(), {2700, 300, 720, 255}, fraFont);
    cmdFont = b.add<QPushButton>("cmdFont", QStringLiteral("Αλλαγή γραμματοσειράς..."), {120, 600, 3300, 375}, fraFont);
    fraPrinter = b.add<QGroupBox>("fraPrinter", QStringLiteral("Εκτυπωτής"), {3660, 0, 4020, 1080}, picBottom);
    Combo1 = b.add<QComboBox>("Combo1", QString(), {120, 270, 3780, 315}, fraPrinter);
    cmdPrint = b.add<QPushButton>("cmdPrint", QStringLiteral("Δοκιμαστική εκτύπωση"), {120, 630, 3780, 375}, fraPrinter);
    cmdSave = b.add<QPushButton>("cmdSave", QStringLiteral("Αποθήκευση"), {7800, 90, 2040, 450}, picBottom);
    cmdSave->setEnabled(false);
    cmdCancel = b.add<QPushButton>("cmdCancel", QStringLiteral("Άκυρο"), {7800, 600, 2040, 450}, picBottom);
    imgLogo = b.add<QLabel>("imgLogo", QString(), {0, 0, 600, 600}, picBottom);
    imgLogo->hide();
    // Enter in the text is a new line; Esc is Cancel.
    b.enterEsc(nullptr, cmdCancel);
    // The width keeps the bottom panel whole. The height adds panel, ruler and a little text: 1140
    // + 255 + 100 = 1495 twips.
    setMinimumSize(twipsToPixels(QRect(0, 0, kBottomWidthTwips, kBottomHeightTwips + kRulerTwips + 100), this).size());

    connectHandler(Text1, &QPlainTextEdit::textChanged, this, "Text1_Change", [this] { Text1_Change(); });
    connectHandler(cmdFont, &QPushButton::clicked, this, "cmdFont_Click", [this] { cmdFont_Click(); });
    // The activated signal comes from the user's own choice, so filling the list in Form_Load does
    // not store a printer.
    connectHandler(Combo1, &QComboBox::activated, this, "Combo1_Click", [this] { Combo1_Click(); });
    connectHandler(cmdPrint, &QPushButton::clicked, this, "cmdPrint_Click", [this] { cmdPrint_Click(); });
    connectHandler(cmdSave, &QPushButton::clicked, this, "cmdSave_Click", [this] { cmdSave_Click(); });
    connectHandler(cmdCancel, &QPushButton::clicked, this, "cmdCancel_Click", [this] { cmdCancel_Click(); });
}

QString frmT_APOD::Text1Text() const
{
    return TemplateTextAsPrinted(Text1->toPlainText());
}

QFont frmT_APOD::Text1Font() const
{
    return Text1->font();
}

// A null picture empties the label. The label itself stays hidden and only keeps the logo.
void frmT_APOD::imgLogoSetPicture(const QImage &picture)
{
    imgLogo->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

void frmT_APOD::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        // The load runs inside the show event, while the type list waits for the event loop, so
        // that it opens over a window already on screen.
        runHandler(this, "Form_Load", [this] { Form_Load(); });
        // The first activation comes after the show.
        QTimer::singleShot(0, this, [this] { runHandler(this, "Form_Activate", [this] { Form_Activate(); }); });
    }
}

// Handles both directions of an activation change. On leaving, it notes whether the focus went to
// a window of its own; on coming back from elsewhere, it offers the types again if none was
// chosen.
void frmT_APOD::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !loaded_)
        return;
    if (!isActiveWindow()) {
        // Where the activation went: the window's own list or messages do not count as leaving.
        leftForOwnWindow_ = false;
        // Climbs the parents of the active window. A message box of this editor leads back to it
        // and sets the flag; when another program is in front there is no active window, the loop
        // does not run and the flag stays false.
        for (const QWidget *w = QApplication::activeWindow(); w; w = w->parentWidget())
            if (w == this)
                leftForOwnWindow_ = true;
        return;
    }
    // Coming back to the window offers the types again until one is chosen.
    if (!leftForOwnWindow_ && !choosing_ && !templateShown_ && !closing_)
        QTimer::singleShot(0, this, [this] {
            // Checked again because the window may have lost the activation before the timer
            // fires. Form_Activate repeats the tests of the flags for the same reason.
            if (isActiveWindow())
                runHandler(this, "Form_Activate", [this] { Form_Activate(); });
        });
    leftForOwnWindow_ = false;
}

void frmT_APOD::Form_Load()
{
    FormPositionKeep(this, false);
    QString common;
    // The stored font has to be on the editor first, since the ruler and the font frame below copy
    // theirs from it.
    FormApplyFonts(this, common);
    RulerSet();
    FontFrameShow();

    if (!ReceiptPrinterListFill(Combo1)) {
        // No printer on this computer: the window still edits, and the test print becomes a PDF file.
        pdfOnly_ = true;
        Combo1->setEnabled(false);
        messageBox(GetMessage(kMsgNoPrinter), Buttons::Ok, Icon::Critical);
    }
    // With direct printing neither a printer nor a font is chosen here, so both choices are hidden
    // and the frame's title shows the port in use.
    if (SettingGet(QStringLiteral("ApodPrintDirect")).toBool()) {
        Combo1->hide();
        fraFont->hide();
        fraPrinter->setTitle(QStringLiteral("Εκτυπωτής: ") + SettingGet(QStringLiteral("ApodPrinterPort")).toString());
    }
    layOut();
    MousePointerSet(0);
}

void frmT_APOD::Form_Activate()
{
    if (!templateShown_ && !choosing_ && !closing_ && isVisible())
        TypeChoose();
}

void frmT_APOD::TypeChoose()
{
    // Held until the text is loaded, or until the message about a missing code is closed, so that
    // activation changes caused by the list and the messages do not open a second list.
    choosing_ = true;
    const QStringList lines = TemplateTypeLines(State().BranchDBPath, State().CurrentSchoolID);
    // Emptied first so that a line left from an earlier pick list is not taken for this choice.
    PickListResult.clear();
    {
        frmX_PickList pick(this);
        pick.List1->addItems(lines);
        const QPoint origin = mapToGlobal(QPoint(0, 0));
        const int leftTw = pixelsToTwipsX(origin.x(), this);
        // The list opens one list width to the right of the editor's left edge, at the same
        // height: an editor at 1000 twips puts it at 7500.
        pick.setGeometry(twipsToPixels(
            QRect(leftTw + kPickTwips, pixelsToTwipsY(origin.y(), this), kPickTwips, pixelsToTwipsY(height(), this)),
            this));
        pick.exec();
    }
    const QString line = PickListResult;
    const QString code = TemplateLineCode(line);
    // Leaves templateShown_ false, so the types are offered again when the user returns to the
    // window from elsewhere.
    if (code.isEmpty()) {
        messageBox(QStringLiteral("Αυτό το παραστατικό δεν έχει κωδικό!"));
        choosing_ = false;
        return;
    }
    QString text;
    try {
        text = InvoiceTemplateTextGet(code);
    } catch (const platform::Error &e) {
        // A missing or unreadable file: the editor starts empty and a save makes the file.
        const Variant path = InvoiceTypeGet(code, QStringLiteral("TemplateFileNameGet"), 0);
        const QString why = e.number() == platform::Error::FileNotFound ? QStringLiteral("το αρχείο δεν υπάρχει")
                                                                         : QStringLiteral("δεν ήταν δυνατή η ανάγνωσή του");
        messageBox(GetMessage(kMsgTemplateUnread, {path, Variant(why)}), Buttons::Ok, Icon::Exclamation);
    }
    code_ = code;
    setWindowTitle(windowTitle() + QStringLiteral(": ") + TemplateLineDescription(line));
    // setPlainText fires the change signal. The flag makes Text1_Change ignore it, so a freshly
    // loaded template does not count as edited.
    loadingText_ = true;
    Text1->setPlainText(TemplateTextForEditor(text));
    loadingText_ = false;
    templateShown_ = true;
    choosing_ = false;
}

void frmT_APOD::Text1_Change()
{
    // The loading of the template is not a change; before a type is chosen nothing can be saved.
    if (loadingText_ || !templateShown_)
        return;
    cmdSave->setEnabled(true);
}

// Copies the editor's family, size, bold and italic to the ruler, so that both have the same
// character width. It must run again after each change of the editor's font.
void frmT_APOD::RulerSet()
{
    QFont f = lblRouler->font();
    const QFont &e = Text1->font();
    f.setFamily(e.family());
    f.setPointSizeF(e.pointSizeF());
    f.setBold(e.bold());
    f.setItalic(e.italic());
    lblRouler->setFont(f);
    // The ruler's first mark stands over the text's first column.
    lblRouler->setIndent(Text1->frameWidth() + int(Text1->document()->documentMargin()));
    lblRouler->setText(TemplateRulerText());
}

// The name is shown in the editor's bold and italic, but in the label's own family and size, so
// that a large font does not outgrow the frame.
void frmT_APOD::FontFrameShow()
{
    const QFont &e = Text1->font();
    QFont f = lblFontName->font();
    f.setBold(e.bold());
    f.setItalic(e.italic());
    lblFontName->setFont(f);
    lblFontName->setText(e.family());
    lblFontSize->setText(QString::number(e.pointSizeF()));
}

void frmT_APOD::cmdFont_Click()
{
    if (templateShown_)
        cmdSave->setEnabled(true);
    const std::optional<QFont> chosen = fontChooser()(Text1->font(), this);
    if (chosen) {
        // Name, size, bold and italic only: underline and strikethrough are not for documents.
        QFont f = Text1->font();
        f.setFamily(chosen->family());
        f.setPointSizeF(chosen->pointSizeF());
        f.setBold(chosen->bold());
        f.setItalic(chosen->italic());
        f.setUnderline(false);
        f.setStrikeOut(false);
        Text1->setFont(f);
    }
    // Both copy from Text1, so they come after its font has been set.
    FontFrameShow();
    RulerSet();
}

void frmT_APOD::Combo1_Click()
{
    // Without a printer the window works with PDF files, and the printer stored for this terminal
    // is left as it was.
    if (!pdfOnly_ && Combo1->currentIndex() >= 0)
        TerminalField(QStringLiteral("PrinterApod"), Variant(Combo1->currentText()));
}

void frmT_APOD::cmdPrint_Click()
{
    QString explanation = GetMessage(kMsgTestPrintFailed);
    // The window itself is handed over, not the template file, so the test print does not need a
    // save first.
    InvoicePrint(*this, explanation);
}

// The order protects the old file: the text is checked and the undo copy made before the write.
// Each early return leaves the save button enabled, so the user can correct the cause and try
// again.
void frmT_APOD::cmdSave_Click()
{
    if (!templateShown_ || code_.isEmpty())
        return;
    const QString text = TemplateTextForFile(Text1->toPlainText());
    // Tests the text as it would go into the file. One character that cannot be held stops the
    // save, and the message names it.
    if (const std::optional<QChar> c = TemplateCharacterNotHeld(text)) {
        messageBox(GetMessage(kMsgCharacterNotHeld, {Variant(QString(*c))}), Buttons::Ok, Icon::Exclamation);
        return;
    }
    const Variant found = InvoiceTypeGet(code_, QStringLiteral("TemplateFileNameGet"), 0);
    if (!found.isString())
        return;  // the type is gone; InvoiceTypeGet said so
    const QString path = found.toString();
    // A template without a file yet has nothing to copy, so the undo step is skipped and the write
    // creates the file.
    if (QFileInfo::exists(path) && UndoCopyMake(path, kSaveProcedure).isEmpty())
        return;  // without its undo copy the old file is not replaced
    if (TemplateFileWrite(path, text) != TemplateWrite::Written) {
        messageBox(QStringLiteral("Αποτυχία κατά την εγγραφή του αρχείου ") + path);
        UserActionLog(QStringLiteral("Invoice, File Save failed: ") + path, QStringLiteral("No Query"), false);
        return;
    }
    QString common;
    // The font is stored only after a successful write, and under two names, so that frmG_InvShow
    // has the same font stored for its text as this editor.
    FontStore(QStringLiteral("frmT_APOD.Text1"), Text1, common);
    FontStore(QStringLiteral("frmG_InvShow.Text1"), Text1, common);
    messageBox(GetMessage(kMsgSaved), Buttons::Ok, Icon::Information);
    UserActionLog(QStringLiteral("Invoice, form saved"), QStringLiteral("No Query"), false);
    cmdSave->setEnabled(false);
}

void frmT_APOD::cmdCancel_Click()
{
    close();
}

// The way out for cancel, Esc and the close box, as QDialog routes them here. The position is
// stored while the window is still shown, and closing_ keeps a second call from storing it again.
void frmT_APOD::done(int result)
{
    if (!closing_) {
        closing_ = true;
        runHandler(this, "Form_Unload", [this] { FormPositionKeep(this, true); });
    }
    QDialog::done(result);
}

void frmT_APOD::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOut();
}

// At 15 twips per pixel the designed window is 760 by 520 pixels, the panel 660 by 76 and the
// ruler 17 high. The panel then goes to 100, 444 and the text gets 520 - 76 - 17 = 427 pixels.
void frmT_APOD::layOut()
{
    // The bottom panel keeps the bottom right corner, the ruler the top edge; the text fills the rest.
    if (!picBottom || !Text1 || !lblRouler)
        return;
    const QSize p = picBottom->size();
    const int ruler = twipsToPixelsY(kRulerTwips, this);
    picBottom->move(width() - p.width(), height() - p.height());
    lblRouler->setGeometry(0, 0, width(), ruler);
    // The height is held at 0 or more, since a window lower than panel and ruler together would
    // give a negative one.
    Text1->setGeometry(0, ruler, width(), std::max(0, height() - p.height() - ruler));
}

// Lets callers open the editor as a plain QDialog without knowing its class. A given parent
// deletes it in the end, as closing does not.
QDialog *TemplateEditorCreate(QWidget *parent)
{
    return new frmT_APOD(parent);
}

}  // namespace varto
