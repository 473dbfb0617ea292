#pragma once
// The main window: a frame with the MDI area in which the work windows open as child windows,
// its menu bar (the commands of shell/main_commands.h), the side menu and the panel of picture
// buttons along one edge, the background picture, the two timers it runs while it lives, and the
// exit.
//
// The exit runs in two steps, whatever asked for it (the close command, the window's close
// button, the side menu): the question step (Form_QueryUnload), which may cancel, and the unload
// step (Form_Unload), after which the program always ends. Their duties apart from the windows
// are in shell/exit_duties.h.

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QMap>
#include <QPixmap>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;

namespace platform::db {
class Database;
}

namespace varto {

struct MainCommand;

class MDIMain : public QMainWindow {
public:
    explicit MDIMain(QWidget *parent = nullptr);
    ~MDIMain() override;

    QMdiArea *MDIArea = nullptr;
    // Every 100 ms: the stop signal.
    QTimer *TmrVartoOn = nullptr;
    // Every minute: the duty reminders every DutiesShowEveryNMinutes minutes.
    QTimer *TmrShowDuties = nullptr;
    QAction *mnuClose = nullptr;

    // The side menu: the tool buttons, headings with their plates, the commands' labels.
    QWidget *picMenu = nullptr;
    QList<QLabel *> lblMenu;  // 0..27
    QList<QLabel *> lblMenuHead;  // 0..4
    QList<QFrame *> shpLabel;  // 0..4, the plate behind the heading of the same index
    QLabel *lblVersion = nullptr;
    QLabel *imgInfo = nullptr;
    QLabel *imgSMSFolder = nullptr;
    // The panel of picture buttons beside the side menu.
    QWidget *PicMenuImage = nullptr;
    QLabel *imgImageBarHeader = nullptr;
    QMap<int, QLabel *> imgMainMenu;  // 0, 1, 2, 4, 8, 9, 16

    // True when no other instance of the program runs on the data folder.
    bool AmIAlone();
    // The copies of the branch database and COMMON.MDB made at exit.
    void BackUpMDB();

    // True when a child window is open in the MDI area.
    bool ChildFormsOpen();
    // Closes the child windows, last opened first; with the flag and none open, the exit starts.
    void ChildFormsClose(bool closeProgramWhenNone);

    // Load, activation and resizing.
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    // The question step: Cancel becomes non-zero when the operator keeps the program running.
    void Form_QueryUnload(int &Cancel);
    // The unload step; ends the program and does not return.
    [[noreturn]] void Form_Unload();

    // Runs the command of a menu item by its name ("mnuMainStudents"): the menu bar, the side
    // menu and the picture buttons all come here.
    void MenuCommand(const QString &name);
    // The close command: the question step, then (unless cancelled) the unload step.
    void mnuClose_Click();
    void TmrVartoOn_Timer();
    void TmrShowDuties_Timer();

    void lblMenu_Click(int Index);
    void lblMenu_MouseMove(int Index);
    void lblMenuHead_Click(int Index);
    void imgMainMenu_Click(int Index);
    void imgInfo_Click();
    void imgImageBarHeader_Click();
    void imgSMSFolder_Click();
    // The mouse over the window's inner area or over the side menu.
    void Form_MouseMove();

    void FitToScreen();
    void SideMenuSync();
    void SideMenuColorsReset();
    void FadeIn();

    // The edge the side panels stand on now (kAlignLeft, kAlignRight).
    int SidePanelsAlignNow() const { return menuAlign_; }
    // The background picture stretched over the inner area; null when there is none.
    QPixmap BackgroundPicture() const;

    // The duty timer's minute counter.
    int DutyMinutes = 0;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void menusBuild();
    void sideMenuBuild();
    void pictureButtonsBuild();
    void sidePanelsPlace(int align);
    void backgroundStretch();
    void childOpen(const QString &windowName);
    void modalOpen(const QString &windowName, int pointerRule);
    void notBuilt(const QString &name);
    void dutiesRun();
    void headColorsShow();
    void formsUnload();
    void windowPlaceStore();
    void placeTwips(const QRect &twips);
    QSize screenTwips() const;

    bool loaded_ = false;
    bool activatedOnce_ = false;
    bool colorsClean_ = false;
    bool preventPicture_ = false;
    bool dimOnStart_ = true;
    int menuAlign_ = 3;
    QList<QColor> headColors_;
    QPixmap picOriginal_;
    std::unique_ptr<platform::db::Database> dt_Common;
    std::unique_ptr<platform::db::Database> dt_UserActions;
    QPointer<QWidget> webMessages_;  // it deletes itself when it closes or has nothing to show
};

// The program's main window; nullptr before it is made and once its exit has begun.
MDIMain *MainWindow();

// What the duty reminders run (by default the duty dates rolled forward and the due reminders
// shown), at load and from the duty timer. Tests put a hook; returns the previous one.
using DutiesHook = std::function<void()>;
DutiesHook SetDutiesHook(DutiesHook hook);

}  // namespace varto
