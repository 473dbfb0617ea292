/*
 * Assembles the program's frame window and carries it from construction through load to exit. The
 * constructor makes the controls; Form_Load must follow, and until it sets loaded_ the resize and
 * activation events do nothing. Commands meet in MenuCommand, which checks the permission and
 * passes on to childOpen, modalOpen, a registered procedure or a special case. The close paths
 * meet in mnuClose_Click, which runs Form_QueryUnload and, if that did not cancel, Form_Unload.
 */
#include "shell/MDIMain.h"

#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/stop_all.h"
#include "core/wait_box.h"
#include "core/working_state.h"
#include "lib/db_maintenance.h"
#include "lib/fatal_error.h"
#include "lib/form_helpers.h"
#include "lib/network.h"
#include "lib/numbers_dates.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/ui/form_window.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "shell/branch_current.h"
#include "shell/exit_duties.h"
#include "shell/main_commands.h"
#include "shell/main_layout.h"
#include "teachers/teachers.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace varto {

using platform::ui::connectHandler;

namespace {

// The one pointer behind MainWindow(). It is a QPointer, so it cannot dangle if the window is
// destroyed by its owner.
QPointer<MDIMain> &mainWindow()
{
    static QPointer<MDIMain> w;
    return w;
}

// Empty until SetDutiesHook fills it; dutiesRun takes an empty hook as the sign to run the default
// duties.
DutiesHook &dutiesHook()
{
    static DutiesHook h;
    return h;
}

// Once the unload step has begun the program ends whatever a step meets: a failing step is
// written to the text log and the next one runs.
void exitStep(const char *step, const std::function<void()> &fn)
{
    // Only platform::Error is held back here, so a step has to report its failure as that type for
    // the next step to run.
    try {
        fn();
    } catch (const platform::Error &e) {
        ExitLog(QStringLiteral("MDIMain.Form_Unload %1 Error %2 %3")
                    .arg(QString::fromLatin1(step))
                    .arg(e.number())
                    .arg(e.description()));
    }
}

bool settingTrue(const char *name)
{
    return SettingGet(QString::fromLatin1(name)).toBool();
}

// The picture that the window shows behind its child windows unless the settings name another.
QPixmap builtInBackground()
{
    QPixmap p(960, 640);
    QPainter painter(&p);
    QLinearGradient g(0, 0, 0, p.height());
    g.setColorAt(0, QColor(58, 84, 120));
    g.setColorAt(1, QColor(18, 30, 52));
    painter.fillRect(p.rect(), g);
    // Alpha 40 of 255 is about 16 % opacity, which makes the lettering a faint watermark on the
    // gradient.
    painter.setPen(QColor(255, 255, 255, 40));
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(120);
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("Varto 2000"));
    return p;
}

}  // namespace

MDIMain *MainWindow()
{
    return mainWindow().data();
}

DutiesHook SetDutiesHook(DutiesHook hook)
{
    // Installs the new hook and hands back the old one in one move, so a caller can restore it
    // later by passing the returned value in again. An empty hook brings the default duties back.
    return std::exchange(dutiesHook(), std::move(hook));
}

MDIMain::MDIMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIMain"));
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("MDIClient"));
    auto *row = new QHBoxLayout(client);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    MDIArea = new QMdiArea(client);
    MDIArea->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(client);

    TmrVartoOn = new QTimer(this);
    TmrVartoOn->setObjectName(QStringLiteral("TmrVartoOn"));
    TmrShowDuties = new QTimer(this);
    TmrShowDuties->setObjectName(QStringLiteral("TmrShowDuties"));
    TmrShowDuties->setInterval(60000);
    connectHandler(TmrVartoOn, &QTimer::timeout, this, "TmrVartoOn_Timer", [this] { TmrVartoOn_Timer(); });
    connectHandler(TmrShowDuties, &QTimer::timeout, this, "TmrShowDuties_Timer", [this] { TmrShowDuties_Timer(); });

    // Made before menusBuild, which puts this same action into the menu bar instead of creating
    // one for that command.
    mnuClose = new QAction(QStringLiteral("[<]"), this);
    mnuClose->setObjectName(QStringLiteral("mnuClose"));
    connectHandler(mnuClose, &QAction::triggered, this, "mnuClose_Click", [this] { mnuClose_Click(); });

    MainWindowsRegisterAll();
    menusBuild();
    sideMenuBuild();
    pictureButtonsBuild();
    // One colour for each heading, index 0 to 4 as in lblMenuHead; headColorsShow comes after the
    // list is filled.
    for (int k = 0; k < 5; ++k)
        headColors_.append(QColor(Qt::black));
    headColorsShow();
    picOriginal_ = builtInBackground();
    // The viewport, not the QMdiArea, receives the mouse events of the inner area, so the filter
    // sits there. Without tracking, moves would arrive only while a button is held down.
    MDIArea->viewport()->setMouseTracking(true);
    MDIArea->viewport()->installEventFilter(this);
    sidePanelsPlace(kAlignLeft);
    setWindowTitle(MainWindowCaption());

    mainWindow() = this;
}

MDIMain::~MDIMain()
{
    // Cleared at the start of destruction so that MainWindow() does not hand out a half-destroyed
    // window. The test leaves the pointer alone when Form_Unload has already cleared it or another
    // window has taken its place.
    if (mainWindow() == this)
        mainWindow() = nullptr;
}

void MDIMain::menusBuild()
{
    // Two passes over the commands: the first collects the names used as a parent, the second
    // makes the entries. A parent must stand before its children in the list, because a child
    // looks its drop-down up in dropDowns and calls through the pointer found.
    QMap<QString, QMenu *> dropDowns;
    QSet<QString> parents;
    for (const MainCommand &c : MainCommands())
        if (!c.parent.isEmpty())
            parents.insert(c.parent);
    for (const MainCommand &c : MainCommands()) {
        if (c.name == QLatin1String("mnuClose")) {
            menuBar()->addAction(mnuClose);
            continue;
        }
        // A command that others name as parent becomes a drop-down of the menu bar, whatever its
        // own parent says, so the menus are one level deep. Its own click runs no command.
        if (parents.contains(c.name)) {
            QMenu *m = menuBar()->addMenu(c.caption);
            m->setObjectName(c.name);
            m->menuAction()->setObjectName(c.name);
            dropDowns.insert(c.name, m);
            continue;
        }
        QAction *a = nullptr;
        if (c.caption == QLatin1String("-")) {
            a = dropDowns.value(c.parent)->addSeparator();
        } else if (c.parent.isEmpty()) {
            a = menuBar()->addAction(c.caption);
        } else {
            a = dropDowns.value(c.parent)->addAction(c.caption);
        }
        a->setObjectName(c.name);
        if (c.caption != QLatin1String("-")) {
            // Copied for the lambda, which outlives this loop and the reference c.
            const QString name = c.name;
            connectHandler(a, &QAction::triggered, this, "mnu_Click", [this, name] { MenuCommand(name); });
        }
    }
}

bool MDIMain::AmIAlone()
{
    // The namespace prefix is needed: a plain AmIAlone() would find this method and call itself
    // without end. BackUpMDB below is written so for the same reason.
    return varto::AmIAlone();
}

void MDIMain::BackUpMDB()
{
    varto::BackUpMDB();
}

bool MDIMain::ChildFormsOpen()
{
    const QList<QMdiSubWindow *> children = MDIArea->subWindowList(QMdiArea::CreationOrder);
    // A child whose widget bears the main window's own object name does not count as open.
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if ((*it)->widget() && (*it)->widget()->objectName() != objectName())
            return true;
    return false;
}

void MDIMain::ChildFormsClose(bool closeProgramWhenNone)
{
    // The exit starts only if nothing was open on entry. With two children open, the call closes
    // those two and the program stays; a second call then starts the exit.
    if (closeProgramWhenNone && !ChildFormsOpen()) {
        mnuClose_Click();
        return;
    }
    const QList<QMdiSubWindow *> children = MDIArea->subWindowList(QMdiArea::CreationOrder);
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        (*it)->close();
}

// ---- load, activation, resizing

void MDIMain::Form_Load()
{
    const WorkingState &s = State();
    // The data controls keep their databases open while the window lives.
    if (settingTrue("DBLeaveOpenCommon"))
        dt_Common = std::make_unique<platform::db::Database>(platform::db::Database::open(s.CommonDBPath));
    if (settingTrue("DBLeaveOpenUserActions"))
        dt_UserActions = std::make_unique<platform::db::Database>(platform::db::Database::open(s.UserActionsDBPath));
    dimOnStart_ = settingTrue("Sys_DimMainScreenOnStart");
    // Fully transparent until FadeIn runs on the first activation. Form_Activate tests the same
    // two conditions, and the tests must stay alike, or the window would remain invisible. Note
    // the sense: the setting being true skips the fade.
    if (!dimOnStart_ && !s.StartedFromView)
        setWindowOpacity(0.0);
    preventPicture_ = settingTrue("Sys_PreventDrowingMDIPicture");
    if (!preventPicture_) {
        const QString name = SettingGet(QStringLiteral("Sys_MDIPictureName")).toString();
        QPixmap own;
        // Only a file of the pictures folder: the stored name cannot lead elsewhere.
        const QString file = name.isEmpty() ? QString() : platform::os::pathInFolder(s.PicturesFolderPath, name);
        if (!file.isEmpty() && own.load(file))
            picOriginal_ = own;
    } else {
        // A null picture makes backgroundStretch return at once, so the built-in picture from the
        // constructor is not shown either.
        picOriginal_ = QPixmap();
    }
    // The stored fields are in twips. When they give no usable place, the window is fitted to the
    // screen instead.
    const std::optional<QRect> place =
        StoredMainPlace(TerminalField(QStringLiteral("MAINFORMTOP")), TerminalField(QStringLiteral("MAINFORMLEFT")),
                        TerminalField(QStringLiteral("MAINFORMX")), TerminalField(QStringLiteral("MAINFORMY")),
                        screenTwips());
    if (place)
        placeTwips(*place);
    else
        FitToScreen();
    TmrVartoOn->setInterval(100);
    TmrVartoOn->start();
    SideMenuSync();
    dutiesRun();
    TmrShowDuties->start();
    // Set only now, so the resize events caused by placing the window above were ignored; the
    // direct call of Form_Resize makes up for them with the settings already read.
    loaded_ = true;
    Form_Resize();
}

void MDIMain::Form_Activate()
{
    const WorkingState &s = State();
    if (!dimOnStart_ && !activatedOnce_ && !s.StartedFromView)
        FadeIn();
    // The connection is tested last, so it is not looked for when this is a later activation, a
    // start from the view or the setting is off.
    if (!activatedOnce_ && !s.StartedFromView && settingTrue("WebMessageShow") && InternetIsConnected()) {
        const WindowMaker maker = MainWindowMaker(QStringLiteral("frmT_WebMessages"));
        if (maker && !webMessages_)
            webMessages_ = maker(this);  // loaded, not shown: it shows itself when it has news
    }
    // Not limited to the first activation: a start from the view hides both panels and runs the
    // command each time the window becomes active.
    if (s.StartedFromView) {
        picMenu->hide();
        PicMenuImage->hide();
        MenuCommand(QStringLiteral("mnuMainStudents"));
    }
    activatedOnce_ = true;
}

void MDIMain::Form_Resize()
{
    if (!loaded_ || preventPicture_)
        return;
    sidePanelsPlace(SidePanelsAlign(UserField(QStringLiteral("picMenuPosition"))));
    backgroundStretch();
}

void MDIMain::backgroundStretch()
{
    // The inner area changes size also when the panels move; the picture always fills it.
    if (!loaded_ || preventPicture_ || picOriginal_.isNull())
        return;
    const QSize inner = MDIArea->viewport()->size();
    // Scaled from the original each time, not from the last result, so repeated resizing does not
    // blur it. The proportions give way to the area: a 960 × 640 picture in a 1200 × 640 area is
    // stretched 1.25 times in width only.
    if (!inner.isEmpty())
        MDIArea->setBackground(QBrush(picOriginal_.scaled(inner, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

QPixmap MDIMain::BackgroundPicture() const
{
    // A brush without a texture gives a null pixmap, which is the answer before a picture has been
    // set.
    return MDIArea->background().texture();
}

void MDIMain::FitToScreen()
{
    // Back to the normal state first, since a maximized or minimized window would not take the
    // place given next.
    platform::ui::setFormWindowState(this, platform::ui::kWindowNormal);
    placeTwips(FitToScreenPlace(screenTwips()));
}

void MDIMain::FadeIn()
{
    // Alpha goes from 0 to 255 in steps of 5, which is 52 steps. No delay is set between them;
    // events are processed at each so that the change gets painted.
    for (int alpha = 0; alpha <= 255; alpha += 5) {
        setWindowOpacity(alpha / 255.0);
        QCoreApplication::processEvents();
    }
    setWindowOpacity(1.0);
}

QSize MDIMain::screenTwips() const
{
    const QScreen *screen = platform::ui::screenOf(this);
    // The whole screen's geometry, including the parts a task bar covers. Without a screen an
    // empty rectangle is converted.
    return platform::ui::pixelsToTwips(screen ? screen->geometry() : QRect(), this).size();
}

void MDIMain::placeTwips(const QRect &twips)
{
    // move() places the window's frame while resize() sets the size inside it. windowPlaceStore
    // measures the same pair, so a stored place comes back without growing by the frame.
    const QRect px = platform::ui::twipsToPixels(twips, this);
    move(px.topLeft());
    resize(px.size());
}

void MDIMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // This event also comes when the window loses the activation, hence the test of
    // isActiveWindow().
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && loaded_)
        platform::ui::runHandler(this, QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
}

void MDIMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (loaded_)
        platform::ui::runHandler(this, QStringLiteral("Form_Resize"), [this] { Form_Resize(); });
}

// ---- commands

void MDIMain::MenuCommand(const QString &name)
{
    const MainCommand *c = MainCommandFind(name);
    if (!c)
        return;
    // Handled before the permission test, so leaving the program depends on no operator right.
    if (c->name == QLatin1String("mnuClose")) {
        mnuClose_Click();
        return;
    }
    // Operation 0 marks a command that needs no permission.
    if (c->operation != 0 && !OperationAllowed(c->operation, true))
        return;
    switch (c->kind) {
    case CommandKind::Child: childOpen(c->target); return;
    case CommandKind::Modal: modalOpen(c->target, int(c->pointer)); return;
    case CommandKind::Procedure:
        if (const auto procedure = MainProcedure(c->target))
            procedure();
        else
            notBuilt(c->target);
        return;
    case CommandKind::Special: break;
    }
    // Only commands of the Special kind get here, told apart by name; a name without a branch does
    // nothing.
    if (c->name == QLatin1String("mnuSets")) {
        if (SetsExist())
            modalOpen(c->target, int(CommandPointer::Unchanged));
        else
            platform::ui::messageBox(GetMessage(210), platform::ui::Buttons::Ok, platform::ui::Icon::Information);
    } else if (c->name == QLatin1String("mnuStatStart")) {
        StatisticsProgramStart();
    } else if (c->name == QLatin1String("mnuParlino")) {
        // Goes through the picture's handler, which makes its own permission test for operation
        // 25, so the menu and the picture obey the same rule.
        imgSMSFolder_Click();
    } else if (c->name == QLatin1String("mnuMyPage")) {
        MakerPageOpen();
    }
}

void MDIMain::childOpen(const QString &windowName)
{
    // One child window for each name: an open one is brought forward instead of making a second.
    for (QMdiSubWindow *sub : MDIArea->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == windowName) {
            sub->showMaximized();
            MDIArea->setActiveSubWindow(sub);
            sub->raise();
            return;
        }
    }
    const WindowMaker maker = MainWindowMaker(windowName);
    if (!maker) {
        notBuilt(windowName);
        return;
    }
    MousePointerSet(platform::ui::kPointerHourglass);
    QWidget *w = maker(MDIArea);
    // The search above goes by this name. A maker that names its widget itself must use
    // windowName, or the next call would not find the window and would open another.
    if (w->objectName().isEmpty())
        w->setObjectName(windowName);
    // Closing destroys both the widget and its frame, so the next opening starts with a fresh
    // window.
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = MDIArea->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    MDIArea->setActiveSubWindow(sub);
    MousePointerSet(platform::ui::kPointerDefault);
}

void MDIMain::modalOpen(const QString &windowName, int pointerRule)
{
    const WindowMaker maker = MainWindowMaker(windowName);
    if (!maker) {
        notBuilt(windowName);
        return;
    }
    const auto rule = CommandPointer(pointerRule);
    // Read before the hourglass is set, for the rule that restores the earlier pointer afterwards.
    const int before = MousePointerSet();
    if (rule != CommandPointer::Unchanged)
        MousePointerSet(platform::ui::kPointerHourglass);
    std::unique_ptr<QWidget> w(maker(this));
    if (w->objectName().isEmpty())
        w->setObjectName(windowName);
    // The unique_ptr owns the window; if closing deleted it too, it would be freed twice.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (auto *dialog = qobject_cast<QDialog *>(w.get())) {
        dialog->exec();
    } else {
        // A modal window that is no dialog: shown over the main window, waited for until hidden.
        w->setWindowModality(Qt::ApplicationModal);
        // The window has the main window as parent, so without this flag it would appear as a
        // control inside it.
        w->setWindowFlag(Qt::Window);
        w->show();
        while (w->isVisible())
            platform::os::waitMs(20);
    }
    switch (rule) {
    case CommandPointer::HourglassThenNormal: MousePointerSet(platform::ui::kPointerDefault); break;
    case CommandPointer::HourglassThenRestore: MousePointerSet(before); break;
    case CommandPointer::HourglassKept:
    case CommandPointer::Unchanged: break;
    }
}

void MDIMain::notBuilt(const QString &name)
{
    platform::ui::messageBox(GetMessage(kMsgWindowNotBuilt, {platform::Variant(name)}), platform::ui::Buttons::Ok,
                             platform::ui::Icon::Information);
}

void MDIMain::imgSMSFolder_Click()
{
    if (!OperationAllowed(25, true))
        return;
    modalOpen(QStringLiteral("frmT_SMSFolder"), int(CommandPointer::Unchanged));
}

void MDIMain::imgInfo_Click()
{
    MenuCommand(QStringLiteral("mnuInfo"));
}

void MDIMain::imgImageBarHeader_Click()
{
    MenuCommand(QStringLiteral("mnuInfo"));
}

// ---- exit

void MDIMain::Form_QueryUnload(int &Cancel)
{
    // Cancel stays as the caller set it, so the unload step follows without the question, the
    // thanks or ExitQuestionDuties.
    if (ExitQuestionSkipped())
        return;
    const platform::ui::Answer a =
        platform::ui::messageBox(QString::fromUtf8(kExitQuestion), platform::ui::Buttons::YesNo,
                                 platform::ui::Icon::Question, QString(), 1);
    // Anything but a clear Yes keeps the program running.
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
    // Both timers stop first, so that neither a stop check nor a reminder can break in if a later
    // step processes events.
    TmrVartoOn->stop();
    TmrShowDuties->stop();
    QString argument;
    // Worked out before the windows and databases are closed and used by the Pakfold step near the
    // end. If this step fails, that one still runs, with the argument left empty.
    exitStep("BackUpArgument", [&] { argument = BackUpArgument(); });
    const bool fromView = State().StartedFromView;
    if (!fromView) {
        exitStep("FormPosition", [this] { windowPlaceStore(); });
        exitStep("ReportViewInstancesEnd", [] { ReportViewInstancesEnd(); });
    }
    // From here MainWindow() answers nullptr, so code that runs while the child windows close no
    // longer finds a main window.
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

// The event is refused in both outcomes: after a No the window must stay, and after a Yes
// Form_Unload ends the program itself.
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
    // Stopped while the duties run, so a reminder left open for more than a minute does not bring
    // a second round on top of it.
    TmrShowDuties->stop();
    // The destructor restarts the timer even if dutiesRun throws; the next full minute counts from
    // then.
    struct Restart {
        QTimer *timer;
        ~Restart() { timer->start(); }
    } restart{TmrShowDuties};
    dutiesRun();
}

void MDIMain::dutiesRun()
{
    if (dutiesHook()) {
        dutiesHook()();
        return;
    }
    // The dates are rolled forward first, so that the reminders shown next go by the new dates.
    DutiesRefreshDates();
    DutiesShowDue();
}

void MDIMain::windowPlaceStore()
{
    // A maximized or minimized window stores nothing, and the place kept from an earlier exit
    // stays.
    if (platform::ui::formWindowState(this) != platform::ui::kWindowNormal)
        return;
    const QRect pixels(frameGeometry().topLeft(), size());
    ExitWindowPlaceStore(ExitWindowPlaceCorrected(platform::ui::pixelsToTwips(pixels, this), screenTwips()));
}

void MDIMain::formsUnload()
{
    const QList<QMdiSubWindow *> children = MDIArea->subWindowList(QMdiArea::CreationOrder);
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        (*it)->close();
    // Windows outside the MDI area, again from the end of the list. Menus, unnamed widgets and
    // this window are passed over; this one is hidden last.
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget *w = *it;
        if (w == this || qobject_cast<QMenu *>(w) || w->objectName().isEmpty())
            continue;
        w->close();
    }
    // Deleted directly, because it may be loaded but never shown. The QPointer is null if it has
    // already deleted itself, and deleting null does nothing.
    delete webMessages_;
    webMessages_ = nullptr;
    // Released after the windows have been told to close and before the later exit steps, which
    // thus find these two handles closed.
    dt_Common.reset();
    dt_UserActions.reset();
    hide();
}

}  // namespace varto
