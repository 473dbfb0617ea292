#pragma once
// The main window: a frame with the MDI area in which the work windows open as child windows,
// its menus and side menu, the two timers it runs while it lives, and the exit.
//
// The exit runs in two steps, whatever asked for it (the close command, the window's close
// button, the side menu): the question step (Form_QueryUnload), which may cancel, and the unload
// step (Form_Unload), after which the program always ends. Their duties apart from the windows
// are in shell/exit_duties.h.

#include <QMainWindow>
#include <functional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QTimer;

namespace varto {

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

    // True when no other instance of the program runs on the data folder.
    bool AmIAlone();
    // The copies of the branch database and COMMON.MDB made at exit.
    void BackUpMDB();

    // True when a child window is open in the MDI area.
    bool ChildFormsOpen();
    // Closes the child windows, last opened first; with the flag and none open, the exit starts.
    void ChildFormsClose(bool closeProgramWhenNone);

    // The question step: Cancel becomes non-zero when the operator keeps the program running.
    void Form_QueryUnload(int &Cancel);
    // The unload step; ends the program and does not return.
    [[noreturn]] void Form_Unload();

    // The close command: the question step, then (unless cancelled) the unload step.
    void mnuClose_Click();
    void TmrVartoOn_Timer();
    void TmrShowDuties_Timer();

    // The duty timer's minute counter.
    int DutyMinutes = 0;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void formsUnload();
    void windowPlaceStore();
};

// The program's main window; nullptr before it is made and once its exit has begun.
MDIMain *MainWindow();

// What the duty timer runs when the reminders are due (by default the duty dates rolled forward
// and the due reminders shown). Tests put a hook; returns the previous one.
using DutiesHook = std::function<void()>;
DutiesHook SetDutiesHook(DutiesHook hook);

}  // namespace varto
