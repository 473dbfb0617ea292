// SUMRA: shows the daily statistics texts of a branch database and prints the one shown.
//
// Usage: SUMRA <branch database>
// The main program starts it with the branch database's path as the whole command line.

#include "tools/dbtools/sumra/frmMain.h"

#include "lib/side_program.h"
#include "platform/ui/application.h"

int main(int argc, char **argv)
{
    platform::ui::Application app(argc, argv);
    varto::SideProgramStart(QStringLiteral("SUMRA"), QStringLiteral("SUMRA"));
    // The path may hold blanks: the whole command line is the path.
    sumra::frmMain form(app.arguments().mid(1).join(QLatin1Char(' ')));
    form.show();
    return app.exec();
}
