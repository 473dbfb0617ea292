// The one place where the work areas plug their windows and procedures into the main window's
// commands. An area that builds a window of the command table (shell/main_commands.cpp) adds one
// line here, with the maker from its public header:
//
//     MainWindowRegister(QStringLiteral("frmK_Main"), [](QWidget *parent) { return TeachersMainCreate(parent); });
//
// A command whose window is not registered says that the window is not in the program yet.
#include "shell/main_commands.h"
#include "students/students.h"

#include <QWidget>

namespace varto {

void MainWindowsRegisterAll()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    MainWindowRegister(QStringLiteral("StudentsForm"),
                       [](QWidget *parent) { return StudentsFormCreate(parent); });
}

}  // namespace varto
