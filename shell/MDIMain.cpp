#include "shell/MDIMain.h"

#include "core/settings.h"
#include "core/stop_all.h"
#include "core/wait_box.h"
#include "core/working_state.h"
#include "lib/db_maintenance.h"
#include "lib/fatal_error.h"
#include "lib/numbers_dates.h"
#include "platform/base/error.h"
#include "platform/ui/form_window.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "shell/exit_duties.h"
#include "teachers/teachers.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace varto {

using platform::ui::connectHandler;

namespace {

QPointer<MDIMain> &mainWindow()
{
    static QPointer<MDIMain> w;
    return w;
}

DutiesHook &dutiesHook()
{
    static DutiesHook h;
    return h;
}

// Once the unload step has begun the program ends whatever a step meets: a failing step is
// written to the text log and the next one runs.
void exitStep(const char *step, const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const platform::Error &e) {
        ExitLog(QStringLiteral("MDIMain.Form_Unload %1 Error %2 %3")
                    .arg(QString::fromLatin1(step))
                    .arg(e.number())
                    .arg(e.description()));
    }
}

}  // namespace

MDIMain *MainWindow()
{
    return mainWindow().data();
}

DutiesHook SetDutiesHook(DutiesHook hook)
{
    return std::exchange(dutiesHook(), std::move(hook));
}

MDIMain::MDIMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIMain"));
    MDIArea = new QMdiArea(this);
    MDIArea->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(MDIArea);

    TmrVartoOn = new QTimer(this);
    TmrVartoOn->setObjectName(QStringLiteral("TmrVartoOn"));
    TmrVartoOn->setInterval(100);
    TmrShowDuties = new QTimer(this);
    TmrShowDuties->setObjectName(QStringLiteral("TmrShowDuties"));
    TmrShowDuties->setInterval(60000);
    connectHandler(TmrVartoOn, &QTimer::timeout, this, "TmrVartoOn_Timer", [this] { TmrVartoOn_Timer(); });
    connectHandler(TmrShowDuties, &QTimer::timeout, this, "TmrShowDuties_Timer", [this] { TmrShowDuties_Timer(); });

    mnuClose = new QAction(QStringLiteral("Έξοδος"), this);
    mnuClose->setObjectName(QStringLiteral("mnuClose"));
    connectHandler(mnuClose, &QAction::triggered, this, "mnuClose_Click", [this] { mnuClose_Click(); });

    mainWindow() = this;
}

MDIMain::~MDIMain()
{
    if (mainWindow() == this)
        mainWindow() = nullptr;
}

bool MDIMain::AmIAlone()
{
    return varto::AmIAlone();
}

void MDIMain::BackUpMDB()
{
    varto::BackUpMDB();
}

bool MDIMain::ChildFormsOpen()
{
    const QList<QMdiSubWindow *> children = MDIArea->subWindowList(QMdiArea::CreationOrder);
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if ((*it)->widget() && (*it)->widget()->objectName() != objectName())
            return true;
    return false;
}

void MDIMain::ChildFormsClose(bool closeProgramWhenNone)
{
    if (closeProgramWhenNone && !ChildFormsOpen()) {
        mnuClose_Click();
        return;
    }
    const QList<QMdiSubWindow *> children = MDIArea->subWindowList(QMdiArea::CreationOrder);
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        (*it)->close();
}

void MDIMain::Form_QueryUnload(int &Cancel)
{
    if (ExitQuestionSkipped())
        return;
    const platform::ui::Answer a =
        platform::ui::messageBox(QString::fromUtf8(kExitQuestion), platform::ui::Buttons::YesNo,
                                 platform::ui::Icon::Question, QString(), 1);
    if (a != platform::ui::Answer::Yes) {
        Cancel = 1;
        return;
    }
    ExitLog(QString::fromLatin1(kExitProceedLine));
    WaitBoxShow(QString::fromUtf8(kExitThanksText));
    // The operator said Yes: a duty that fails is logged and the exit goes on.
    try {
        ExitQuestionDuties();
    } catch (const platform::Error &e) {
        ExitLog(QStringLiteral("MDIMain.Form_QueryUnload Error %1 %2").arg(e.number()).arg(e.description()));
    }
    WaitSeconds(1);
    WaitBoxShow();
}

void MDIMain::Form_Unload()
{
    TmrVartoOn->stop();
    TmrShowDuties->stop();
    QString argument;
    exitStep("BackUpArgument", [&] { argument = BackUpArgument(); });
    const bool fromView = State().StartedFromView;
    if (!fromView) {
        exitStep("FormPosition", [this] { windowPlaceStore(); });
        exitStep("ReportViewInstancesEnd", [] { ReportViewInstancesEnd(); });
    }
    mainWindow() = nullptr;
    exitStep("FormsUnload", [this] { formsUnload(); });
    exitStep("DbCloseLeftRecordsets", [] { DbCloseLeftRecordsets(false); });
    exitStep("ExitUnloadDuties", [] { ExitUnloadDuties(); });
    if (!fromView)
        exitStep("LogOff", [] { ExitLogOffIfListed(); });
    exitStep("Pakfold", [&] { PakfoldStart(argument); });
    ExitLog(QString::fromLatin1(kExitTerminatedLine));
    ProgramEndNow(QString::fromLatin1(kExitTerminatedLine), 0);
}

void MDIMain::mnuClose_Click()
{
    int cancel = 0;
    Form_QueryUnload(cancel);
    if (cancel == 0)
        Form_Unload();
}

void MDIMain::closeEvent(QCloseEvent *event)
{
    // The window's own close button and the desktop's close run the same exit as the command.
    event->ignore();
    platform::ui::runHandler(this, QStringLiteral("Form_QueryUnload"), [this] { mnuClose_Click(); });
}

void MDIMain::TmrVartoOn_Timer()
{
    try {
        StopAllCheck();
    } catch (const platform::Error &) {
        // the next tick looks again
    }
}

void MDIMain::TmrShowDuties_Timer()
{
    if (!DutyMinuteTick(DutyMinutes, SettingGet(QStringLiteral("DutiesShowEveryNMinutes"))))
        return;
    TmrShowDuties->stop();
    struct Restart {
        QTimer *timer;
        ~Restart() { timer->start(); }
    } restart{TmrShowDuties};
    if (dutiesHook()) {
        dutiesHook()();
        return;
    }
    DutiesRefreshDates();
    DutiesShowDue();
}

void MDIMain::windowPlaceStore()
{
    if (platform::ui::formWindowState(this) != platform::ui::kWindowNormal)
        return;
    const QRect pixels(frameGeometry().topLeft(), size());
    const QScreen *screen = platform::ui::screenOf(this);
    const QRect screenTwips = platform::ui::pixelsToTwips(screen ? screen->geometry() : QRect(), this);
    ExitWindowPlaceStore(ExitWindowPlaceCorrected(platform::ui::pixelsToTwips(pixels, this), screenTwips.size()));
}

void MDIMain::formsUnload()
{
    const QList<QMdiSubWindow *> children = MDIArea->subWindowList(QMdiArea::CreationOrder);
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        (*it)->close();
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget *w = *it;
        if (w == this || qobject_cast<QMenu *>(w) || w->objectName().isEmpty())
            continue;
        w->close();
    }
    hide();
}

}  // namespace varto
