/*
 * Lets the user pick a word processor, open the certificate template in it and issue a certificate
 * for one student and enrolment. The read-only path box is the state the handlers share: picking a
 * program writes it, the edit and issue buttons are enabled by it, and both pass it on to the
 * certificate functions. It is filled on the first show, after the constructor has built and
 * connected the controls.
 */
#include "exams/frmS_Pistop.h"

#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/settings.h"
#include "lib/files.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "students/students.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace varto {

using namespace platform::ui;

frmS_Pistop::frmS_Pistop(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    FormBuilder b(this, "frmS_Pistop", QStringLiteral("Πιστοποιητικά"), 6300, 2460);
    auto *frame = new QFrame(this);  // the window has no border of its own: a line shows its edge
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(rect());
    frame->lower();
    lblHeading = b.add<QLabel>("lblHeading", QStringLiteral("Διαμόρφωση και έκδοση πιστοποιητικών"), {120, 120, 6060, 315});
    QFont bold = lblHeading->font();
    bold.setBold(true);
    lblHeading->setFont(bold);
    lblHeading->setAlignment(Qt::AlignCenter);
    cmdWordProcessor = b.add<QPushButton>("cmdWordProcessor", QStringLiteral("Θέσεως κειμενογράφου"), {120, 600, 2160, 400});
    txtPath = b.add<QPlainTextEdit>("txtPath", QString::fromLatin1(kCertificateDesignEditor), {2400, 600, 3780, 780});
    txtPath->setReadOnly(true);
    txtPath->setFrameShape(QFrame::NoFrame);
    txtPath->setTabChangesFocus(true);
    txtPath->setFocusPolicy(Qt::NoFocus);
    // Each entry carries the address of the member to fill, so one loop makes the three buttons
    // 840 twips apart, at 3660, 4500 and 5340. The members are null until the loop has run, so
    // enterEsc and the connections must come after it.
    const struct {
        QPushButton **button;
        const char *name;
        QStyle::StandardPixmap picture;
        const char *tip;
    } pictures[] = {{&cmdEdit, "cmdEdit", QStyle::SP_FileDialogDetailedView, "Διόρθωση του προτύπου"},
                    {&cmdCreate, "cmdCreate", QStyle::SP_FileIcon, "Έκδοση βεβαίωσης σπουδών"},
                    {&cmdExit, "cmdExit", QStyle::SP_DialogCloseButton, "Έξοδος"}};
    for (int i = 0; i < 3; ++i) {
        auto *button = b.add<QPushButton>(pictures[i].name, QString(), {3660 + i * 840, 1620, 720, 720});
        button->setIcon(style()->standardIcon(pictures[i].picture));
        button->setIconSize(QSize(32, 32));
        button->setToolTip(QString::fromUtf8(pictures[i].tip));
        button->setAccessibleName(QString::fromUtf8(pictures[i].tip));
        *pictures[i].button = button;
    }
    b.enterEsc(nullptr, cmdExit);

    connectHandler(cmdWordProcessor, &QPushButton::clicked, this, "cmdWordProcessor_Click", [this] { cmdWordProcessor_Click(); });
    connectHandler(cmdEdit, &QPushButton::clicked, this, "cmdEdit_Click", [this] { cmdEdit_Click(); });
    connectHandler(cmdCreate, &QPushButton::clicked, this, "cmdCreate_Click", [this] { cmdCreate_Click(); });
    connectHandler(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", [this] { cmdExit_Click(); });
}

// Nothing here clears rowsGiven_ again, so one call settles the rows for the rest of the window's
// life; a second call replaces them.
void frmS_Pistop::setRows(const CertificateRow &student, const CertificateRow &enrolment)
{
    student_ = student;
    enrolment_ = enrolment;
    rowsGiven_ = true;
}

void frmS_Pistop::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setScreenPointer(kPointerDefault);
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
}

void frmS_Pistop::Form_Load()
{
    txtPath->setPlainText(CertificateEditorInitial());
    buttonsSet();
}

// Nothing listens to txtPath's changes, so whoever sets its text must call this afterwards.
void frmS_Pistop::buttonsSet()
{
    const bool usable = CertificateEditorUsable(txtPath->toPlainText());
    cmdEdit->setEnabled(usable);
    cmdCreate->setEnabled(usable);
}

void frmS_Pistop::cmdWordProcessor_Click()
{
    if (!OperationAllowed(88, true))
        return;
    const QString current = txtPath->toPlainText().trimmed();
    const QString chosen = openFileName(GetMessage(74), CertificateEditorUsable(current) ? FolderOfPath(current) : QString(),
                                        GetMessage(73));
    if (!chosen.isEmpty())
        txtPath->setPlainText(chosen);
    // Runs after a cancelled choice too, which leaves the old path in the box. An unusable choice
    // stays on display but is not stored, and buttonsSet then turns both buttons off.
    if (CertificateEditorUsable(txtPath->toPlainText()))
        TerminalField(QStringLiteral("RTFEditor"), Variant(txtPath->toPlainText()));
    buttonsSet();
}

void frmS_Pistop::cmdEdit_Click()
{
    if (!OperationAllowed(89, true))
        return;
    const QString program = txtPath->toPlainText();
    if (!CertificateEditorUsable(program))
        return;
    if (!CertificateEditorStart(program, CertificateTemplatePath()))
        messageBox(GetMessage(1143, {Variant(program.trimmed()), Variant(CertificateTemplatePath())}), Buttons::Ok,
                   Icon::Exclamation);
}

void frmS_Pistop::cmdCreate_Click()
{
    // Declared outside the block so that the hourglass ends before a message box waits for an
    // answer.
    CertificateOutcome outcome;
    {
        const PointerScope hourglass;
        // Without given rows the current ones are read afresh at each click, so a change of
        // student between two clicks is followed.
        if (!rowsGiven_) {
            student_ = StudentsFormCurrentStudent();
            enrolment_ = StudentsFormCurrentEnrolment();
        }
        outcome = CertificateCreate(student_, enrolment_, txtPath->toPlainText());
    }
    setScreenPointer(kPointerDefault);
    // A failed run keeps the path of the certificate before it. The message is tested on its own,
    // so a made certificate can still bring one.
    if (outcome.made)
        lastCertificate_ = outcome.path;
    if (!outcome.message.isEmpty())
        messageBox(outcome.message, Buttons::Ok, Icon::Exclamation);
}

void frmS_Pistop::cmdExit_Click()
{
    close();
}

// With a parent, Qt deletes the window; without one the caller owns it.
QWidget *CertificateFormCreate(QWidget *parent)
{
    return new frmS_Pistop(parent);
}

}  // namespace varto
