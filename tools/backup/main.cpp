// Pakfold: copies a data folder into a dated folder of a target chosen once per back-up set.
//
// Usage: Pakfold <title>|<source folder>
// The main program starts it at its end with "Varto|<data folder>" (or "Varto_<operator>|...").

#include "tools/backup/backup.h"
#include "tools/backup/frm_T_BackUp.h"

#include "lib/side_program.h"
#include "platform/ui/application.h"

int main(int argc, char **argv)
{
    platform::ui::Application app(argc, argv);
    varto::SideProgramStart(QLatin1String(pakfold::kProgramTitle), QLatin1String(pakfold::kProgramTitle));
    // The whole command line, as one text: the arguments joined by blanks.
    const std::optional<pakfold::BackUpVars> vars = pakfold::PakfoldStart(app.arguments().mid(1).join(QLatin1Char(' ')));
    if (!vars)
        return 0;
    pakfold::frm_T_BackUp form(*vars);
    form.show();
    return app.exec();
}
