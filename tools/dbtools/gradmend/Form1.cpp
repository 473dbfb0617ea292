/*
 * Shows a small window that does its whole job without input and then closes itself. The first
 * show queues one pass through the event loop, which runs the load step, then the activation step.
 * The load step leaves its result in the data folder member, and an empty value there ends the
 * pass early. The wait function is shared by the whole program, so it has to be set before that
 * pass begins.
 */
#include "tools/dbtools/gradmend/Form1.h"

#include "tools/dbtools/addulo/addulo.h"
#include "tools/dbtools/gradmend/gradmend.h"

#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"

#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace gradmend {

namespace {

constexpr int kFileWaitMs = 1000;

// Empty until setWait is called, and then the real clock wait is used. A local static is built on
// first use, so setting it before a window exists works.
Form1::Wait &g_wait()
{
    static Form1::Wait wait;
    return wait;
}

}  // namespace

void Form1::setWait(Wait wait)
{
    g_wait() = std::move(wait);
}

Form1::Form1(QString programFolder, QWidget *parent) : QWidget(parent), programFolder_(std::move(programFolder))
{
    platform::ui::FormBuilder b(this, "Form1", QString::fromUtf8(kCaption), 6750, 1260);
    // A fixed tool window without control box, not in the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    // A tool window does not end the program when it closes unless told to; this one is the
    // program's only window.
    setAttribute(Qt::WA_QuitOnClose, true);
    // The grey shadow first, so the label lies over it.
    Label2 = b.add<QLabel>("Label2", QString(), {315, 420, 6315, 540});
    // A plain label does not paint its palette's background unless told to; without this the
    // shadow would not show.
    Label2->setAutoFillBackground(true);
    QPalette shadow = Label2->palette();
    shadow.setColor(QPalette::Window, QColor(128, 128, 128));
    Label2->setPalette(shadow);
    // Same size as the shadow but 105 units further left and up (315 - 210, 420 - 315), so a grey
    // strip stays visible at the right and bottom.
    Label1 = b.add<QLabel>("Label1", QString(), {210, 315, 6315, 540});
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::Window, QColor(41, 120, 179));
    pal.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(pal);
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(12);
    f.setBold(true);
    Label1->setFont(f);
    Label1->raise();
}

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again when a hidden window reappears; the work must not run twice.
    if (activated_)
        return;
    activated_ = true;
    if (const QScreen *s = screen())
        move(s->geometry().center() - rect().center());
    QTimer::singleShot(0, this, [this] {
        platform::ui::runHandler(this, QStringLiteral("Form_Load"), [this] { Form_Load(); });
        if (dataFolder_.isEmpty()) {
            close();
            return;
        }
        platform::ui::runHandler(this, QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
        close();
    });
}

void Form1::Form_Load()
{
    dataFolder_ = addulo::DatabasesPathsFind(programFolder_).dataFolder;
    if (dataFolder_.isEmpty())
        platform::ui::messageBox(QString::fromUtf8(addulo::kDatabaseNotFound), platform::ui::Buttons::Ok);
}

void Form1::Form_Activate()
{
    for (const QString &name : addulo::DatabaseFilesList(dataFolder_)) {
        Label1->setText(name);
        // The name joins the list only after the rename has returned. An error leaves the loop
        // here: earlier databases stay renamed and later ones are untouched.
        LevelsRename(platform::os::joinPath(dataFolder_, name));
        renamed_ << name;
        if (g_wait())
            g_wait()(kFileWaitMs);
        else
            platform::os::waitMs(kFileWaitMs);
    }
}

}  // namespace gradmend
