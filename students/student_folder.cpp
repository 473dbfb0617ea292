// The tools beside the shown student's name on the students' form: the document folder (open,
// scan into it, printable comments), the comments box's write switch, the SMS recipients and
// dialling a number of the phone label.
#include "students/StudentsForm.h"

#include "core/message_tip.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/person_contact.h"
#include "core/person_folders.h"
#include "core/settings.h"
#include "core/sms_email.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/db/errors.h"
#include "platform/ui/events.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "core/scanner_handoff.h"
#include "students/student_card.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>

namespace varto {

using namespace platform::ui;

namespace {

constexpr long kOperationFolderOpen = 61, kOperationFolderScan = 62, kOperationSms = 64, kOperationComments = 71;

// Only text and numbers come through; a date, a yes/no value or bytes give an empty string.
QString textOf(const Variant &v)
{
    const Variant value = NullToDefault(v);
    return value.isString() || value.isNumeric() ? value.toString() : QString();
}

}  // namespace

// Joins the menu items, the check box, the SMS picture and the phone label to their handlers. Each
// runs under its handler's name, so those names should change together with the methods.
void StudentsForm::studentToolsConnect()
{
    connectHandler(MenuItem(QStringLiteral("mnuStudFolderOpen")), &QAction::triggered, this, "mnuStudFolderOpen_Click",
                   [this] { mnuStudFolderOpen_Click(); });
    connectHandler(MenuItem(QStringLiteral("mnuStudFolderScan")), &QAction::triggered, this, "mnuStudFolderScan_Click",
                   [this] { mnuStudFolderScan_Click(); });
    connectHandler(chkWriteComments, &QCheckBox::clicked, this, "chkWriteComments_Click",
                   [this] { chkWriteComments_Click(); });
    onMouseUp(imgSMS, [this](int button, int, QPointF pos) {
        // The release reaches the picture even when the pointer was dragged off it after the
        // press, so the position is tested: letting go outside cancels the click.
        if (button == 1 && imgSMS->rect().contains(pos.toPoint()))
            runHandler(this, QStringLiteral("imgSMS_Click"), [this] { imgSMS_Click(); });
    });
    MouseMovesWatch(LblStudentPhone, [this](int button, int shift, QPointF pos) {
        runHandler(this, QStringLiteral("LblStudentPhone_MouseMove"),
                   [&] { LblStudentPhone_MouseMove(button, shift, pos.x(), pos.y()); });
    });
    onMouseUp(LblStudentPhone, [this](int button, int shift, QPointF pos) {
        runHandler(this, QStringLiteral("LblStudentPhone_MouseUp"),
                   [&] { LblStudentPhone_MouseUp(button, shift, pos.x(), pos.y()); });
    });
}

// Must be called again when another student is shown or the folder's contents change, as the mark
// is not kept up to date here. Unlike the two menu handlers it passes an empty name and false to
// PersonFolderOpen, since it only needs the folder's path for the file test.
void StudentsForm::FolderMarkRenew()
{
    if (Dt_M_Master->rowCount() == 0) {
        ShpStudentFolderHasDocs->hide();
        return;
    }
    QString name;
    const QString folder = PersonFolderOpen(Dt_M_Master->value(0, QStringLiteral("AGM")), name, false);
    ShpStudentFolderHasDocs->setVisible(FolderHasFiles(folder));
}

void StudentsForm::mnuStudFolderOpen_Click()
{
    // The row count is tested before row 0 is read below; with no student shown there is no AGM to
    // find a folder by.
    if (!OperationAllowed(kOperationFolderOpen) || Dt_M_Master->rowCount() == 0)
        return;
    QString name = lblStudent->text().trimmed();
    PersonFolderOpen(Dt_M_Master->value(0, QStringLiteral("AGM")), name, true);
}

void StudentsForm::mnuStudFolderScan_Click()
{
    if (!OperationAllowed(kOperationFolderScan) || Dt_M_Master->rowCount() == 0)
        return;
    QString name = lblStudent->text().trimmed();
    const QString folder = PersonFolderOpen(Dt_M_Master->value(0, QStringLiteral("AGM")), name, true);
    if (folder.isEmpty())
        return;  // its message was shown
    FolderScanStart(folder);
}

// Qt has already switched the box when clicked arrives, so isChecked gives the state the operator
// asked for. A refusal therefore has to turn it back: an unticked box was ticked by the click and
// is unticked again.
void StudentsForm::chkWriteComments_Click()
{
    if (!OperationAllowed(kOperationComments)) {
        // Refused: the box stays as it was, and so does the switch.
        const QSignalBlocker hold(chkWriteComments);
        chkWriteComments->setChecked(!chkWriteComments->isChecked());
        return;
    }
    const bool writing = chkWriteComments->isChecked();
    StudRichTextBox->setReadOnly(!writing);
    QPalette p = StudRichTextBox->palette();
    // Yellow shows that the comments can be written; otherwise the application's own background
    // colour returns.
    p.setColor(QPalette::Base, writing ? QColor(255, 255, 0) : QApplication::palette().color(QPalette::Base));
    StudRichTextBox->setPalette(p);
}

// Writes to the row of commentsId_, not to the one now shown in Dt_M_Master, so the text reaches
// the student that ID names. An ID of 0 or an untouched text writes nothing. Errors are shown here
// and not passed on; a caller can tell a failure only by the document still being marked as
// modified.
void StudentsForm::CommentsWrite()
{
    if (commentsId_ == 0 || !StudRichTextBox->document()->isModified())
        return;
    const QString text = StudRichTextBox->toHtml();
    try {
        DbExecute(QStringLiteral("UPDATE M_MASTER SET COMMENTS = ? WHERE ID = ?"), State().BranchDBPath,
                  {Variant(text), Variant(commentsId_)});
        // Cleared only after the update has succeeded, so a text that could not be stored is tried
        // again at the next call.
        StudRichTextBox->document()->setModified(false);
    } catch (const platform::Error &e) {
        if (e.number() == platform::db::err::Locked)
            MsgFileBusy();
        else
            messageBox(e.description(), Buttons::Ok, Icon::Critical);
    }
}

void StudentsForm::imgSMS_Click()
{
    if (!OperationAllowed(kOperationSms) || Dt_M_Master->rowCount() == 0)
        return;
    const auto field = [this](const char *name) { return textOf(Dt_M_Master->value(0, QString::fromLatin1(name))); };
    // Besides the number and the name, the recipient is given a query that reads the same number
    // from the student's row by its ID.
    SmsRecipientAdd(field("ADV_SMSPHONE"), field("EPVNYMO") + QLatin1Char(' ') + field("ONOMA"),
                    QStringLiteral("Σπουδαστής"), QStringLiteral("SELECT ADV_SMSPHONE FROM M_MASTER WHERE ID=") + field("ID"));
}

// Only the horizontal position counts: it is handed on so that the pointer can suit the part of
// the label beneath it.
void StudentsForm::LblStudentPhone_MouseMove(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(Y);
    PhoneLabelPointerSet(this, LblStudentPhone, X);
}

// Uses the same X measure as the move handler, so the two must go on treating the label alike. The
// student's name goes along with the call as it stands in lblStudent.
void StudentsForm::LblStudentPhone_MouseUp(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(Y);
    PhoneLabelDial(this, LblStudentPhone, X, lblStudent->text());
}

}  // namespace varto
