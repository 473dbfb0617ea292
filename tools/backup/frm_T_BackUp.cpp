/*
 * Shows the source folder, lets the operator choose a target and runs one back-up, after which the
 * window closes. On the first show Form_Load() takes over a remembered target; otherwise
 * lblTargetFolder_Click() asks for one, and both hand it to targetSet(), which keeps target_ and
 * the controls in step. lblDoBackUp_Click() passes vars_ and target_ to BackUpMake() and stores
 * the target when a copy was made. Both ways out go through close(), so closeEvent() and
 * Form_Unload() write the closing log lines.
 */
#include "tools/backup/frm_T_BackUp.h"

#include "lib/files.h"
#include "lib/form_helpers.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"

#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace pakfold {

using platform::ui::connectHandler;

namespace {

// A command that reads as a line of text and is pressed with a click, or with Enter or the space
// bar when it has the focus.
void commandLabel(QPushButton *label)
{
    label->setFlat(true);
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 4px; }"));
}

}  // namespace

// The window flags ask for a title bar without the usual buttons, so lblQuit is the way out that
// the window offers.
frm_T_BackUp::frm_T_BackUp(BackUpVars vars, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), vars_(std::move(vars))
{
    // The parameter vars has been moved from by now, so everything here must read vars_.
    platform::ui::FormBuilder b(this, "frm_T_BackUp", WindowCaption(vars_.title), 7200, 3480);
    Image1 = b.add<QLabel>("Image1", QString(), {120, 120, 600, 600});
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(32, 32));
    Image2 = b.add<QLabel>("Image2", QString(), {120, 960, 600, 600});
    Image2->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    lblSourceFolder = b.add<QLabel>("lblSourceFolder", vars_.sourceFolder, {840, 120, 6240, 600});
    lblSourceFolder->setWordWrap(true);
    lblTargetFolder = b.add<QPushButton>("lblTargetFolder", QLatin1String(kTargetPrompt), {840, 960, 6240, 600});
    commandLabel(lblTargetFolder);
    // Holds the two commands, whose positions are relative to it, so hiding the frame hides both
    // at once.
    FrameChoose = b.add<QFrame>("FrameChoose", QString(), {840, 1800, 6240, 1440});
    FrameChoose->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    lblDoBackUp = b.add<QPushButton>("lblDoBackUp", QStringLiteral("Δημιούργησε τώρα Αντίγραφο"),
                                     {120, 150, 6000, 500}, FrameChoose);
    commandLabel(lblDoBackUp);
    QFont bold = lblDoBackUp->font();
    bold.setBold(true);
    lblDoBackUp->setFont(bold);
    lblDoBackUp->hide();
    lblQuit = b.add<QPushButton>("lblQuit", QStringLiteral("Κλείσε το πρόγραμμα"), {120, 780, 6000, 500}, FrameChoose);
    commandLabel(lblQuit);
    // Has the same rectangle as FrameChoose, so only one of the two may be visible at a time.
    lblBackUpOnAction = b.add<QLabel>(
        "lblBackUpOnAction",
        QStringLiteral("Παρακαλώ περιμένετε. Δημιουργείται αντίγραφο ασφαλείας. Μπορείτε να συνεχίσετε να "
                       "εργάζεστε στον υπολογιστή σας. Το λογισμικό αυτό θα σας ειδοποιήσει όταν τελειώσει."),
        {840, 1800, 6240, 1440});
    lblBackUpOnAction->setWordWrap(true);
    lblBackUpOnAction->setCursor(Qt::WaitCursor);
    lblBackUpOnAction->hide();
    b.enterEsc(lblDoBackUp, lblQuit);
    // Fixes the size that the builder gave the window, so the operator cannot resize it.
    setFixedSize(size());

    connectHandler(lblTargetFolder, &QPushButton::clicked, this, "lblTargetFolder_Click",
                   [this] { lblTargetFolder_Click(); });
    connectHandler(lblDoBackUp, &QPushButton::clicked, this, "lblDoBackUp_Click", [this] { lblDoBackUp_Click(); });
    connectHandler(lblQuit, &QPushButton::clicked, this, "lblQuit_Click", [this] { lblQuit_Click(); });
}

frm_T_BackUp::~frm_T_BackUp() = default;

// The window is shown a second time after the copy. The loaded_ flag is there so that Form_Load()
// runs for the first show only.
void frm_T_BackUp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    varto::FormCenterAndLoadOnce(this, loaded_, [this] { Form_Load(); });
}

void frm_T_BackUp::Form_Load()
{
    // On a title's first run there is no file: the prompt stays and nothing is logged.
    if (!varto::FileExists(vars_.iniPath))
        return;
    const QString stored = StoredTargetRead(vars_);
    BackUpLogWrite(QStringLiteral("Υπάρχει ήδη διαδρομή στο αρχείο .INI: ") + stored);
    // A remembered folder that is gone, such as one on an unplugged drive, leaves the choice to
    // the operator.
    if (!varto::FolderExistsFso(stored))
        return;
    BackUpLogWrite(QStringLiteral("Ο φάκελος υπάρχει"));
    targetSet(stored);
    // A valid stored target stays: it is not changed from here.
    lblTargetFolder->setEnabled(false);
    lblDoBackUp->setFocus();
}

// The one place that changes target_. The back-up command is visible only with a target set, so a
// click on it finds target_ filled.
void frm_T_BackUp::targetSet(const QString &folder)
{
    target_ = folder;
    lblTargetFolder->setText(folder.isEmpty() ? QLatin1String(kTargetPrompt) : folder);
    lblTargetFolder->setToolTip(folder);
    lblDoBackUp->setVisible(!folder.isEmpty());
}

void frm_T_BackUp::lblTargetFolder_Click()
{
    const QString path = FolderSelect();
    // Cancelling gives an empty path, which clears an earlier choice and hides the back-up command
    // again. The log line below gets the path as it was returned, even when it was not accepted.
    targetSet(!path.isEmpty() && varto::FolderExistsFso(path) ? path : QString());
    BackUpLogWrite(QStringLiteral("Ο χρήστης επίλεξε διαδρομή:") + path);
    if (!target_.isEmpty())
        lblDoBackUp->setFocus();
}

// Runs the whole back-up within the click: BackUpMake() returns only when the copy is finished or
// has failed. The window closes after every result, so another try needs a new start of the
// program.
void frm_T_BackUp::lblDoBackUp_Click()
{
    BackUpLogWrite(QStringLiteral("Ο χρήστης πάτησε: lblDoBackUp 'Δημιούργησε τώρα Αντίγραφο'"));
    FrameChoose->hide();
    lblBackUpOnAction->show();
    lblTargetFolder->setEnabled(false);
    platform::ui::messageBox(QStringLiteral("Θα δημιουργηθεί αντίγραφο ασφαλείας\r\n"
                                            "Μπορείτε να συνεχίσετε την εργασία σας σε αυτόν τον υπολογιστή\r\n"
                                            "Αυτό το λογισμικό θα σας ειδοποιήσει όταν τελειώσει\r\n\r\n"
                                            "Πατήστε OK για να ξεκινήσει"));
    // The window stays hidden during the copy and comes back before the result is told.
    hide();
    const int result = BackUpMake(vars_, target_);
    result_ = result;
    show();
    // The target is remembered even when sizes differ, because a copy was made there. After
    // BackUpNotMade the stored path stays as it was.
    if (result == BackUpWhole || result == BackUpSizesDiffer)
        StoredTargetWrite(vars_, target_);
    lblBackUpOnAction->hide();
    // BackUpNotMade has no branch here, because BackUpMake() has already told the operator the
    // reason.
    if (result == BackUpWhole)
        platform::ui::messageBox(QStringLiteral("Το αντίγραφο ασφαλείας δημιουργήθηκε επιτυχώς"));
    else if (result == BackUpSizesDiffer)
        platform::ui::messageBox(QStringLiteral("Προέκυψαν λάθη κατά την αντιγραφή\r\n"
                                                "Το μέγεθος του αντιγράφου δεν είναι ίδιο με αυτό του πρωτοτύπου"));
    lblTargetFolder->setEnabled(true);
    FrameChoose->show();
    close();
}

void frm_T_BackUp::lblQuit_Click()
{
    BackUpLogWrite(QStringLiteral("Ο χρήστης πάτησε: lblQuit 'Κλείσε το πρόγραμμα'"));
    close();
}

// The unload work runs before the base class handles the event, whether lblQuit or the end of a
// back-up closed the window.
void frm_T_BackUp::closeEvent(QCloseEvent *event)
{
    platform::ui::runHandler(this, QStringLiteral("Form_Unload"), [this] { Form_Unload(); });
    QWidget::closeEvent(event);
}

void frm_T_BackUp::Form_Unload()
{
    // A window can receive more than one close event; the flag keeps the closing lines from being
    // logged twice.
    if (unloaded_)
        return;
    unloaded_ = true;
    BackUpLogWrite(QStringLiteral("Το πρόγραμμα τελείωσε κανονικά"));
    BackUpLogWrite(QString());
    BackUpLogWrite(QLatin1String(kSeparatorLine));
}

}  // namespace pakfold
