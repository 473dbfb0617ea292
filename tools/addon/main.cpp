// Glimbo01: the sample add-on of the student sets. Lists the students of the set that the sets
// window started it on, in one of four display modes, and writes nothing.
//
// Usage: Glimbo01 <add-on parameter line>
// The sets window starts it with the parameter line as its one argument; the whole command line
// (its arguments joined by blanks) is the line.

#include "tools/addon/frmMain.h"

#include "lib/side_program.h"
#include "platform/ui/application.h"

int main(int argc, char **argv)
{
    platform::ui::Application app(argc, argv);
    varto::SideProgramStart(QStringLiteral("Glimbo01"), QStringLiteral("Glimbo01"));
    int exitCode = 0;
    std::unique_ptr<glimbo::frmMain> form = glimbo::Glimbo01Open(app.arguments().mid(1).join(QLatin1Char(' ')), exitCode);
    if (!form)
        return exitCode;
    form->closed = [] { QCoreApplication::quit(); };
    form->show();
    return app.exec();
}
