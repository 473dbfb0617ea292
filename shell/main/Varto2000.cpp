// Varto2000: the main program. Its splash carries the start-up (shell/LogoForm.h) up to the main
// window; the main window's exit ends the program.
//
// Usage: Varto2000
// A report view starts it with "FROMVIEW=<student number>" and a one-time token
// (shell/view_start.h); without a valid token such a start is refused.

#include "core/application.h"
#include "lib/side_program.h"
#include "shell/LogoForm.h"
#include "shell/MDIMain.h"

int main(int argc, char **argv)
{
    varto::VartoApplication app(argc, argv);
    // The build's version: shown in the information window, handed to the add-on programs.
    QCoreApplication::setApplicationVersion(QStringLiteral(VARTO_VERSION));
    varto::SideProgramStart(QStringLiteral("Varto2000"), QStringLiteral("Varto 2000"));
    // The text log and the fatal end take the handlers' errors (the side-program start set only
    // the last resort).
    varto::ApplicationHooksInstall();
    varto::LogoForm splash;
    splash.Form_Load(app.arguments().mid(1));
    return app.exec();
}
