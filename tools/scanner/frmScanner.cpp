/*
 * Runs the operator's work from scan to saved file or handed-over crop. The event filter turns
 * pointer events on the hot areas, the background and the display box into handler calls. A scan
 * fills picBuffer at full size, and fit derives the displayed picture from it, both after a scan
 * and after each zoom step. Saving reads picBuffer, while cropping reads the displayed picture, so
 * zoom affects the crop but not the saved file. The scanner session is created at the first show
 * and released on close, which waits while a scan is running.
 */
#include "tools/scanner/frmScanner.h"

#include "lib/files.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/scan/scanner.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "tools/scanner/frmSource.h"
#include "tools/scanner/picture_box.h"
#include "tools/scanner/picture_files.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>

namespace scanvelo {

using namespace platform::ui;
namespace scan = platform::scan;

namespace {

// The form and panel measures are twips, unlike kBoxWidth and kBoxHeight, which are pixels. At 15
// twips a pixel the form is 798 by 499 pixels.
constexpr int kFormWidth = 11970;
constexpr int kFormHeight = 7485;
constexpr int kPanelWidth = 2775;
constexpr int kPanelGap = 200;
constexpr int kProgressDelayMs = 400;

// The order is a contract: lblBorder_Click acts by index, and paintEvent draws the first three as
// numbered steps and the fourth as the exit cross.
const QRect kHotAreas[4] = {
    {120, 2640, 4575, 975},
    {120, 4320, 4575, 975},
    {120, 6120, 4575, 975},
    {10950, 6480, 855, 855},
};

const QString kCRLF = QStringLiteral("\r\n");

QString title()
{
    return QString::fromLatin1(kProgramTitle);
}

}  // namespace

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    // Without tracking, Qt reports moves only while a button is held, and the crop frame could not
    // follow a free pointer.
    setMouseTracking(true);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, picture);
    if (frameShown && !frameSize.isEmpty()) {
        // Drawn inverted over the picture, as a frame that shows on any picture.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // White sets all colour bits, so the XOR flips each pixel under the line: 2040F0 becomes
        // DFBF0F. The drawing goes to the widget, so the picture that is cropped later stays
        // unmarked.
        p.setPen(QPen(Qt::white, 1));
        // A one-pixel outline drawn by drawRect reaches one pixel past the rectangle's width and
        // height. Taking one off each makes a 106 by 101 frame cover exactly the pixels the crop
        // will take.
        p.drawRect(QRect(framePoint, frameSize).adjusted(0, 0, -1, -1));
    }
}

frmScanner::frmScanner(const ScanOptions &options, const QString &handOffPath, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      options_(options), handOffPath_(handOffPath)
{
    FormBuilder b(this, "frmScanner", QString::fromLatin1(kWindowCaption), kFormWidth, kFormHeight);
    setFixedSize(size());
    setMouseTracking(true);
    // The window filters its own events too, so that moves over the bare background arrive in
    // eventFilter beside those of its children.
    installEventFilter(this);  // the pointer over the background leaves the hot areas
    for (int i = 0; i < 4; ++i) {
        auto *hot = b.add<QLabel>("lblBorder", i, QString(), kHotAreas[i]);
        hot->setMouseTracking(true);
        hot->setCursor(Qt::PointingHandCursor);
        hot->installEventFilter(this);
        lblBorder.append(hot);
    }
    picScan = b.add<PictureBox>("picScan", QString(), {5640, 2280, 4815, 5175});
    // Replaces the twips size given above with the pixel box that the first fit uses.
    picScan->resize(kBoxWidth, kBoxHeight);
    picScan->hide();
    picScan->installEventFilter(this);

    fraZoom = b.add<QFrame>("fraZoom", QString(), {5040, 2280, 480, 900});
    cmdZoomOut = b.add<QPushButton>("cmdZoomOut", QStringLiteral("-"), {30, 30, 420, 400}, fraZoom);
    cmdZoomIn = b.add<QPushButton>("cmdZoomIn", QStringLiteral("+"), {30, 470, 420, 400}, fraZoom);
    fraZoom->hide();

    lblSuccess = b.add<QLabel>("lblSuccess", QStringLiteral("Image acquired successfully!"), {4800, 1800, 6600, 360});
    lblSuccess->setAlignment(Qt::AlignCenter);
    lblSuccess->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold;"));
    lblSuccess->hide();

    // The panel starts to the right of the form's fixed width and so is out of sight until
    // Form_Load widens the window.
    txtOptionalMessage = b.add<QPlainTextEdit>("txtOptionalMessage", QString(),
                                               {kFormWidth + kPanelGap / 2, 120, kPanelWidth, kFormHeight - 240});
    txtOptionalMessage->setReadOnly(true);
    txtOptionalMessage->setFrameShape(QFrame::NoFrame);
    txtOptionalMessage->setStyleSheet(QStringLiteral("background-color: #FFFFE1;"));
    QFont small = txtOptionalMessage->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);  // the help's lines fit the panel's width
    txtOptionalMessage->setFont(small);
    txtOptionalMessage->setPlainText(builtInHelpLines().join(QLatin1Char('\n')));

    // Over everything, and never in the way of the pointer: the hot area under it keeps the events.
    shpPoint = b.add<QFrame>("shpPoint", QString(), kHotAreas[0]);
    shpPoint->setStyleSheet(QStringLiteral("#shpPoint { border: 2px solid #FFFF00; border-radius: 8px; "
                                           "background: transparent; }"));
    shpPoint->setAttribute(Qt::WA_TransparentForMouseEvents);
    shpPoint->hide();

    connectHandler(cmdZoomOut, &QPushButton::clicked, this, "cmdZoomOut_Click", [this] { cmdZoom_Click(false); });
    connectHandler(cmdZoomIn, &QPushButton::clicked, this, "cmdZoomIn_Click", [this] { cmdZoom_Click(true); });
}

frmScanner::~frmScanner() = default;

QStringList frmScanner::builtInHelpLines()
{
    return {QStringLiteral("Το πρόγραμμα λειτουργεί τώρα"),
            QStringLiteral("σε κατάσταση αποκοπής"),
            QStringLiteral("εικόνας."),
            QStringLiteral("----------"),
            QStringLiteral("Σαρώστε την εικόνα ή"),
            QStringLiteral("φωτογραφίστε."),
            QStringLiteral("Ακολούθως επιλέξτε το τμήμα"),
            QStringLiteral("της εικόνας που θέλετε να"),
            QStringLiteral("αντιγράψετε και πατήστε με το"),
            QStringLiteral("ποντίκι ώστε το τμήμα αυτό να"),
            QStringLiteral("αντιγραφεί στο ClipBoard"),
            QStringLiteral("-----------"),
            QStringLiteral("Μπορείτε να μικρύνετε ή να"),
            QStringLiteral("μεγαλώσετε την εικόνα με τα"),
            QStringLiteral("κουμπιά \"-\" και \"+\" αντιστοίχως"),
            QStringLiteral("Τα κουμπιά θα εμφανιστούν"),
            QStringLiteral("αφού σαρωθεί εικόνα")};
}

void frmScanner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the window is shown, but the panel must widen the window
    // once and the session be made once. The flag is set before the handler runs, so a show event
    // that arrives while its message box is open does not start it again.
    if (loaded_)
        return;
    loaded_ = true;
    runHandler(this, QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

void frmScanner::Form_Load()
{
    HotAreaCurrent = -1;
    shpPoint->hide();
    if (options_.sidePanelShown()) {
        // Adds the panel and its gap, 2975 twips, to the present width. This must come before the
        // centring below, which measures the final frame.
        setFixedSize(width() + twipsToPixelsX(kPanelWidth + kPanelGap, this), height());
        // With no message the panel keeps the crop help that the constructor put there.
        if (!options_.ScanMessage.isEmpty())
            txtOptionalMessage->setPlainText(options_.ScanMessage);
    }
    if (QScreen *screen = screenOf(this)) {
        // The frame geometry includes the title bar and borders, and move places a window by its
        // frame, so the whole window is centred and not just its contents.
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    scanner_ = std::make_unique<scan::Scanner>();
    TwainAvailable = scanner_->available();
    if (!TwainAvailable)
        messageBox(scan::missingAtLoadMessage(), Buttons::Ok, Icon::Critical, scan::missingAtLoadTitle());
}

void frmScanner::closeEvent(QCloseEvent *event)
{
    // A close that comes while the device works (the caller gave up waiting) stops the scan and
    // closes once it has ended: the session must outlive the scan.
    if (scanning_) {
        // The callback given to acquire reads this flag and asks for a stop; scan then calls close
        // again once acquire has returned.
        closeAfterScan_ = true;
        event->ignore();
        return;
    }
    // The session with the scanner library ends with the window.
    scanner_.reset();
    event->accept();
}

void frmScanner::paintEvent(QPaintEvent *)
{
    // The background: a header band, the three numbered steps and the exit mark.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(236, 240, 246));
    // The band takes the window's current width, so it also runs over the side panel when that is
    // shown.
    const QRect header(0, 0, width(), twipsToPixelsY(1560, this));
    p.fillRect(header, QColor(24, 54, 110));
    p.setPen(Qt::white);
    QFont big = font();
    big.setPointSizeF(font().pointSizeF() * 1.9);
    big.setBold(true);
    p.setFont(big);
    p.drawText(header.adjusted(twipsToPixelsX(300, this), 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Σάρωση εικόνας"));

    const QString steps[3] = {QStringLiteral("Επιλογή σαρωτή (προαιρετικά)"), QStringLiteral("Σάρωση εγγράφου"),
                              QStringLiteral("Αποθήκευση εγγράφου")};
    QFont stepFont = font();
    stepFont.setPointSizeF(font().pointSizeF() * 1.3);
    for (int i = 0; i < 3; ++i) {
        const QRect r = twipsToPixels(kHotAreas[i], this);
        // The circle is as high as its hot area less six pixels above and below. An area 65 pixels
        // high gets a circle of 53, and the text starts 20 pixels after that width.
        const int d = r.height() - 12;
        const QRect circle(r.left() + 6, r.top() + 6, d, d);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(24, 54, 110));
        p.drawEllipse(circle);
        p.setPen(Qt::white);
        p.setFont(big);
        p.drawText(circle, Qt::AlignCenter, QString::number(i + 1));
        p.setPen(QColor(24, 54, 110));
        p.setFont(stepFont);
        p.drawText(r.adjusted(d + 20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, steps[i]);
    }
    const QRect exit = twipsToPixels(kHotAreas[3], this).adjusted(8, 8, -8, -8);
    p.setPen(QPen(QColor(170, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(exit.topLeft(), exit.bottomRight());
    p.drawLine(exit.topRight(), exit.bottomLeft());
}

bool frmScanner::eventFilter(QObject *watched, QEvent *event)
{
    // For anything but a label the cast gives null, which is not in the list, so index is -1. The
    // tests on index below rely on that.
    const int index = lblBorder.indexOf(qobject_cast<QLabel *>(watched));
    if (event->type() == QEvent::MouseMove) {
        // Taken where it lands: a move that a control passes on would reach the background too.
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (index >= 0) {
            runHandler(this, QStringLiteral("lblBorder_MouseMove"), [&] { hoverOver(index); });
            return true;
        }
        if (watched == picScan) {
            runHandler(this, QStringLiteral("picScan_MouseMove"), [&] { picScan_MouseMove(pos); });
            return true;
        }
        // Unlike the two cases above, this one does not return true, so the window's own handling
        // of the move still follows.
        if (watched == this)
            runHandler(this, QStringLiteral("Form_MouseMove"), [&] { hoverOver(-1); });
    } else if (event->type() == QEvent::MouseButtonRelease && index >= 0) {
        const auto *m = static_cast<QMouseEvent *>(event);
        // Qt delivers the release to the widget that was pressed even if the pointer has left it.
        // Checking the position lets the operator cancel a click by dragging off the area before
        // letting go.
        if (m->button() == Qt::LeftButton && lblBorder.at(index)->rect().contains(m->position().toPoint()))
            runHandler(this, QStringLiteral("lblBorder_Click"), [&] { lblBorder_Click(index); });
    } else if (event->type() == QEvent::MouseButtonPress && watched == picScan) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        // The crop is taken on the press, not the release, and the button is not looked at.
        runHandler(this, QStringLiteral("picScan_MouseDown"), [&] { picScan_MouseDown(pos); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmScanner::hoverOver(int index)
{
    // A negative index means that the pointer is on no hot area. Resetting HotAreaCurrent matters,
    // or coming back to the same area would be taken for no change and leave the mark hidden.
    if (index < 0) {
        shpPoint->hide();
        HotAreaCurrent = -1;
        return;
    }
    // Moves arrive in quick succession; the mark is placed again only when the area changes.
    if (index == HotAreaCurrent)
        return;
    shpPoint->setGeometry(lblBorder.at(index)->geometry());
    shpPoint->show();
    shpPoint->raise();
    HotAreaCurrent = index;
}

void frmScanner::lblBorder_Click(int index)
{
    switch (index) {
    case 0: chooseSource(); break;
    case 1: scan(); break;
    case 2: save(); break;
    case 3: close(); break;
    default: break;
    }
}

void frmScanner::chooseSource()
{
    if (!TwainAvailable || !scanner_) {
        messageBox(scan::kitMissingMessage(), Buttons::Ok, Icon::Critical, scan::acquireMessageTitle());
        return;
    }
    frmSource dialog(scanner_->devices(), scanner_->source(), this);
    // Cancelling, or accepting with no device, leaves the source as it was.
    if (dialog.exec() == QDialog::Accepted && !dialog.chosen().isEmpty())
        scanner_->setSource(dialog.chosen());
}

void frmScanner::scan()
{
    // The progress window appears after a delay, and until then the hot areas can still be
    // clicked. A second click must not start another acquire on the same session.
    if (scanning_)
        return;
    lblSuccess->hide();
    if (!TwainAvailable || !scanner_) {
        messageBox(scan::kitMissingMessage(), Buttons::Ok, Icon::Critical, scan::acquireMessageTitle());
        return;
    }
    scanning_ = true;
    // The operator may stop a scan that takes long; a quick one shows no progress window.
    QProgressDialog progress(QStringLiteral("Σάρωση σε εξέλιξη…"), QStringLiteral("Άκυρο"), 0, 0, this);
    progress.setObjectName(QStringLiteral("frmScanProgress"));
    progress.setWindowTitle(title());
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setMinimumDuration(kProgressDelayMs);  // shows itself once the scan has taken that long
    // The callback says whether to go on. It turns false when the operator cancels or when
    // closeEvent has noted a pending close.
    const scan::Acquired got =
        scanner_->acquire([this, &progress] { return !progress.wasCanceled() && !closeAfterScan_; });
    progress.hide();
    // Must be cleared before the close below; otherwise closeEvent would take the scan as still
    // running and refuse again. A pending close also drops the scan's result without a message.
    scanning_ = false;
    if (closeAfterScan_) {
        close();
        return;
    }
    if (got.code != scan::AcquireOk) {
        messageBox(scan::acquireMessage(got.code), Buttons::Ok, Icon::Critical, scan::acquireMessageTitle());
        return;
    }
    try {
        const QImage previous = picBuffer;
        // Stored before the fit, because fit reads picBuffer and takes no picture of its own.
        picBuffer = got.image;
        try {
            // Height comes first, then width. A page of 1654 by 2339 pixels is portrait, so it
            // takes the full height of 345 and a width of 345 x 0.7071, which rounds to 244.
            fit(kBoxHeight, kBoxWidth);
        } catch (const platform::Error &) {
            messageBox(QStringLiteral("Error during resizing picture"), Buttons::Ok, Icon::None, title());
            return;
        }
        picScan->show();
        // Zoom changes how much of the page falls inside the fixed crop size, so it is offered in
        // crop mode only.
        if (options_.CropMode)
            fraZoom->show();
        lblSuccess->show();
        activateWindow();
        setFocus();
    } catch (const std::exception &) {
        // A failure after the device had done its part: the last row of the table.
        messageBox(scan::acquireMessage(scan::AcquireUnlisted), Buttons::Ok, Icon::Critical,
                   scan::acquireMessageTitle());
    }
}

void frmScanner::fit(int boxHeight, int boxWidth)
{
    // Scales from the full-size scan each time, so repeated zooming does not blur the picture step
    // by step. If the fit throws, nothing below has run and the box keeps its earlier picture and
    // size.
    picScan->picture = PictureFitToBox(picBuffer, boxHeight, boxWidth);
    picScan->resize(picScan->picture.size());
    // The frame belonged to the former zoom; the next pointer move in crop mode brings it back.
    picScan->frameShown = false;
    CropFrameShown = false;
    picScan->update();
}

void frmScanner::cmdZoom_Click(bool zoomIn)
{
    if (picBuffer.isNull())
        return;
    // Steps from the size now shown, which fit made equal to the displayed picture. From 244 by
    // 345, "+" asks for 268 by 380; the portrait fit then keeps the height of 380 and works out a
    // width of 269 from the scan's proportions.
    const QSize box = ZoomStep(picScan->size(), zoomIn);
    try {
        fit(box.height(), box.width());
    } catch (const platform::Error &) {
        messageBox(QStringLiteral("Error during resizing picture"), Buttons::Ok, Icon::None, title());
    }
}

void frmScanner::picScan_MouseMove(QPoint pos)
{
    // Moves over the picture do not reach the background's case in the filter, so the hot area
    // mark is removed here.
    hoverOver(-1);
    if (!options_.CropMode || picScan->picture.isNull())
        return;
    CropFramePoint = pos;
    CropFrameShown = true;
    // The pointer marks the frame's top-left corner, the same point the press passes to
    // CropFromDisplayed, so the frame shows what will be cut.
    picScan->framePoint = pos;
    picScan->frameSize = QSize(options_.CropWidth, options_.CropHeight);
    picScan->frameShown = true;
    picScan->update();
}

void frmScanner::picScan_MouseDown(QPoint pos)
{
    // A press crops only in crop mode: in save-file mode the operator is placing pages.
    if (!options_.CropMode || picScan->picture.isNull())
        return;
    picCropped = CropFromDisplayed(picScan->picture, pos, QSize(options_.CropWidth, options_.CropHeight));
    // The picture was checked above, so null here means a crop width or height of 0. No press
    // could succeed with such a command line, hence the window closes.
    if (picCropped.isNull()) {
        messageBox(QStringLiteral("Το μέγεθος αποκοπής είναι 0 x 0: δεν αποστάλθηκε καμμία εικόνα."), Buttons::Ok,
                   Icon::Exclamation, title());
        close();
        return;
    }
    // The file comes before the clipboard. If it cannot be written, the method returns with the
    // clipboard untouched and the window open, and the operator can press again.
    if (!handOffPath_.isEmpty()) {
        QString why;
        if (!HandOffWrite(picCropped, handOffPath_, &why)) {
            messageBox(QStringLiteral("Η εικόνα δεν γράφτηκε στο αρχείο παράδοσης:") + kCRLF + handOffPath_ + kCRLF +
                           QStringLiteral("Πρέπει να είναι υπάρχον αρχείο (όχι σύνδεσμος)."),
                       Buttons::Ok, Icon::Critical, title());
            return;
        }
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(picCropped);
    messageBox(QStringLiteral("Το τμήμα εικόνας που επιλέξατε έχει αποσταλεί στο ClipBoard") + kCRLF +
                   QStringLiteral("Μπορείτε να το επικολήσετε σε οποιοδήποτε πρόγραμμα"),
               Buttons::Ok, Icon::Information, title());
    close();
}

void frmScanner::save()
{
    // Tests the full-size scan and not the display box, since that is what gets written.
    if (picBuffer.isNull()) {
        messageBox(QStringLiteral("Δεν έχει γίνει καμμία σάρωση"), Buttons::Ok, Icon::None, title());
        return;
    }
    QString name;
    bool typed = false;
    // A name from the command line is used for each save without a question, so a second save in
    // the same run writes to the same path as the first.
    if (!options_.ScanFileName.isEmpty()) {
        name = varto::FileNameSafe(options_.ScanFileName);
    } else {
        const QString answer =
            inputBox(QStringLiteral("Δώστε ένα όνομα για το αρχείο"), QStringLiteral("Ονομασία αρχείου"));
        // An empty answer ends the save before any path is built.
        if (answer.isEmpty()) {
            messageBox(QStringLiteral("Δεν μπορεί να αποθηκευτεί εικόνα χωρίς όνομα"), Buttons::Ok, Icon::None, title());
            return;
        }
        name = varto::FileNameSafe(answer);
        typed = true;
    }
    // The path is built from the cleaned name, so the check for an existing file and the write
    // below look at the same place.
    const QString path = options_.savePath(name);
    // A typed name may meet a page saved earlier; the command line's name replaces by design.
    if (typed && varto::FileExists(path) &&
        messageBox(QStringLiteral("Υπάρχει ήδη το αρχείο:") + kCRLF + path + kCRLF +
                       QStringLiteral("Να αντικατασταθεί;"),
                   Buttons::YesNo, Icon::Question, title(), 2) != Answer::Yes)
        return;
    // The format is chosen by the same comparison with "BMP" that savePath uses for the extension,
    // so the two must change together.
    const bool saved = PictureSave(picBuffer, path, options_.ScanFileKind == QLatin1String("BMP"));
    messageBox((saved ? QStringLiteral("Το αρχείο αποθηκεύτηκε ως: ")
                      : QStringLiteral("Σφάλμα κατά την αποθήκευση του αρχείου: ")) +
                   kCRLF + path,
               Buttons::Ok, Icon::Information, title());
}

}  // namespace scanvelo
