// The student dialog's photo menu (copy, cut, paste through the clipboard, a new photo from the
// scanner) and its web access code.
#include "students/StudNewForm.h"

#include "core/operators.h"
#include "core/scanner_handoff.h"
#include "students/web_code.h"
#include "platform/ui/events.h"
#include "platform/ui/handlers.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>

namespace varto {

using namespace platform::ui;

namespace {

// Operation of the photo menu and of the web access code.
constexpr long kOperationPhotoAndWebCode = 74;

// The clipboard can have no data at all, and data announced as an image may still not convert, so
// the picture itself is tested for null. The menu asks this to enable pasting, and the paste asks
// again.
bool clipboardHasPicture()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage() && !qvariant_cast<QImage>(data->imageData()).isNull();
}

}  // namespace

// Wires the password button and the photo as well as the menu, so both widgets must exist before
// it runs. The cancel item has no handler: choosing it just closes the menu.
void StudNewForm::photoMenuBuild()
{
    mnuPhoto = new QMenu(QStringLiteral("Φωτογραφία"), this);
    mnuPhoto->setObjectName(QStringLiteral("mnuPhoto"));
    const auto item = [this](const char *name, const char *caption) {
        QAction *a = mnuPhoto->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuPhotoCancel = item("mnuPhotoCancel", "« Άκυρο »");
    mnuPhoto->addSeparator();
    mnuPhotoCopy = item("mnuPhotoCopy", "Αντιγραφή");
    mnuPhotoCut = item("mnuPhotoCut", "Αποκοπή");
    mnuPhotoPaste = item("mnuPhotoPaste", "Επικόλληση");
    mnuPhoto->addSeparator();
    mnuScan = item("mnuScan", "Σάρωση");

    connectHandler(mnuPhotoCopy, &QAction::triggered, this, "mnuPhotoCopy_Click", [this] { mnuPhotoCopy_Click(); });
    connectHandler(mnuPhotoCut, &QAction::triggered, this, "mnuPhotoCut_Click", [this] { mnuPhotoCut_Click(); });
    connectHandler(mnuPhotoPaste, &QAction::triggered, this, "mnuPhotoPaste_Click", [this] { mnuPhotoPaste_Click(); });
    connectHandler(mnuScan, &QAction::triggered, this, "mnuScan_Click", [this] { mnuScan_Click(); });
    connectHandler(cmdPassword, &QPushButton::clicked, this, "cmdPassword_Click", [this] { cmdPassword_Click(); });
    onMouseUp(StudentPhoto, [this](int button, int shift, QPointF pos) {
        runHandler(this, QStringLiteral("StudentPhoto_MouseUp"),
                   [&] { StudentPhoto_MouseUp(button, shift, pos.x(), pos.y()); });
    });
}

// Decodes the stored bytes anew on each call. Missing or undecodable bytes give a null image.
QImage StudNewForm::photoPicture() const
{
    QImage picture;
    if (!photo_.isEmpty())
        picture.loadFromData(photo_);
    return picture;
}

// Blocks until the menu closes, so the chosen item's handler runs before this returns.
void StudNewForm::PopupMenu(QMenu *menu)
{
    menu->exec(QCursor::pos());
}

void StudNewForm::StudentPhoto_MouseUp(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    if (!OperationAllowed(kOperationPhotoAndWebCode, true))
        return;
    // Qt sends the release to the widget that took the press, so the pointer may have left the
    // photo by then; such a release opens nothing.
    if (Button != 1 || X < 0 || Y < 0 || X > StudentPhoto->width() || Y > StudentPhoto->height())
        return;
    const QImage picture = photoPicture();
    // A null image is 0 by 0, so a sum above 0 means there is a picture to cut or copy.
    const bool hasPicture = picture.width() + picture.height() > 0;
    mnuPhotoPaste->setEnabled(clipboardHasPicture());
    mnuPhotoCut->setEnabled(hasPicture);
    mnuPhotoCopy->setEnabled(hasPicture);
    mnuScan->setEnabled(!ScannerProgramPath().isEmpty());
    PopupMenu(mnuPhoto);
}

void StudNewForm::mnuPhotoCopy_Click()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(photoPicture());
}

void StudNewForm::mnuPhotoCut_Click()
{
    // The copy must come first, because it reads the photo that the next step empties.
    mnuPhotoCopy_Click();
    StudentPhotoSet(QImage());
}

void StudNewForm::mnuPhotoPaste_Click()
{
    // The clipboard may have changed since the menu enabled this item. The check also guarantees
    // that the mime data below is not null.
    if (!clipboardHasPicture())
        return;
    StudentPhotoSet(qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData()));
}

void StudNewForm::mnuScan_Click()
{
    const PhotoScan scan = PhotoScanRun();
    // With any other result the current photo stays as it is.
    if (scan.result == PhotoScanResult::Taken)
        StudentPhotoSet(scan.picture);
}

void StudNewForm::cmdPassword_Click()
{
    WebCodeIssueFor(asRead_.value(QStringLiteral("AGM")).toDouble());
}

void StudNewForm::WebCodeIssueFor(double agm)
{
    // The permission is tested here rather than in the click handler, so a direct call is held to
    // it too.
    if (!OperationAllowed(kOperationPhotoAndWebCode, true))
        return;
    // The address is the text now in the box, whether saved or not.
    WebCodeIssue(Text1[kBoxEmail]->text(), agm);
}

}  // namespace varto
