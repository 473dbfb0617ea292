// Addulo, the record-adding program: started by hand from the main program's folder, where the
// set-up has put it with its additions file _ADD.MDB; it takes no command line, runs once and
// ends by itself.

#include "tools/dbtools/addulo/Form1.h"
#include "tools/dbtools/addulo/addulo.h"

#include "lib/side_program.h"
#include "platform/os/clock.h"
#include "platform/os/program_folder.h"
#include "platform/ui/application.h"

int main(int argc, char *argv[])
{
    platform::ui::Application app(argc, argv);
    varto::SideProgramStart(QLatin1String(addulo::kProgramTitle), QLatin1String(addulo::kProgramTitle));
    // Tests shorten the waits of the log lines and of the reading pause.
    bool ok = false;
    const int wait = qEnvironmentVariableIntValue("VARTO_ADDULO_WAIT_MS", &ok);
    if (ok)
        addulo::Form1::setWait([wait](int) { platform::os::waitMs(wait); });
    addulo::Form1 form(platform::os::programFolder());
    form.show();
    return app.exec();
}
