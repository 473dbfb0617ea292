#pragma once
// The commands of the main window's menu bar, registered by name. Each command has its menu item
// name ("mnuMainStudents"), the operation whose right it checks first (0: none), and what it
// runs: a window (a child window in the MDI area or a modal dialog, by the window's name, with the
// command's pointer rule) or a procedure. The menu bar, the side menu and the picture buttons all
// run a command through RunMainCommand, so each rule holds for all of them.
//
// The areas plug in their windows and procedures here, under the window's or the procedure's
// name as the command table names it, in one place: MainWindowsRegisterAll (shell/main_windows.cpp).
// A command whose window or procedure is not plugged in yet runs its rights check and then says
// so (catalogue message kMsgWindowNotBuilt); once plugged in, the command opens it with nothing
// else changed.
//
//     // shell/main_windows.cpp, inside MainWindowsRegisterAll():
//     MainWindowRegister(QStringLiteral("StudentsForm"), [](QWidget *parent) { return StudentsFormCreate(parent); });
//     MainProcedureRegister(QStringLiteral("ExamListSpecialPrint"), [] { ExamListSpecialPrint(); });

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace varto {

// Catalogue messages of the commands that no numbered text covers.
inline constexpr long kMsgWindowNotBuilt = 1010;  // "/&0/" is the window's or procedure's name

// How a command shows its window.
enum class CommandKind {
    Child,  // a child window of the main window, maximised, one instance brought to the front
    Modal,  // a modal dialog over the main window; the command waits until it closes
    Procedure,  // a procedure (a report) plugged in under the target's name
    Special,  // the command's own code (close, sets, statistics, SMS, the maker's page)
};

// What a modal command does with the mouse pointer.
enum class CommandPointer {
    Unchanged,
    HourglassThenNormal,  // hourglass before the window shows, the normal pointer after it closes
    HourglassThenRestore,  // hourglass before, the pointer of before the click afterwards
    HourglassKept,  // hourglass before, left as it is afterwards
};

struct MainCommand {
    QString name;  // the menu item: "mnuMainStudents"
    QString caption;  // its caption on the menu bar; "-" is a separator
    QString parent;  // the drop-down it belongs to; "" for the menu bar itself
    long operation = 0;  // the guarded operation checked first; 0 none
    CommandKind kind = CommandKind::Special;
    QString target;  // the window's or procedure's name
    CommandPointer pointer = CommandPointer::Unchanged;
};

// The menu tree in display order: menu-bar items, each drop-down followed by its items.
const QList<MainCommand> &MainCommands();
// The command of the menu item; nullptr for a name that is no command.
const MainCommand *MainCommandFind(const QString &name);

// Makes a new window of a registered name; its parent is the main window (or its MDI area).
using WindowMaker = std::function<QWidget *(QWidget *parent)>;
void MainWindowRegister(const QString &windowName, WindowMaker maker);
void MainProcedureRegister(const QString &procedureName, std::function<void()> procedure);
// Removes a registration (tests).
void MainTargetUnregister(const QString &name);
bool MainTargetRegistered(const QString &name);
// The maker or procedure registered under the name; empty when nothing is plugged in.
WindowMaker MainWindowMaker(const QString &windowName);
std::function<void()> MainProcedure(const QString &procedureName);
// Every window and procedure that the program has, registered once at start.
void MainWindowsRegisterAll();

// The address of the maker's introduction page: the installation setting "MakerService/IntroPage".
inline constexpr char kMakerIntroPageSetting[] = "MakerService/IntroPage";

}  // namespace varto
