// Gradmend1, the levels renaming program: started by hand from the main program's folder; it
// takes no command line, renames the levels of every branch database and ends by itself.

#include "tools/dbtools/gradmend/Form1.h"
#include "tools/dbtools/gradmend/gradmend.h"

#include "lib/side_program.h"
#include "platform/os/clock.h"
#include "platform/os/program_folder.h"
#include "platform/ui/application.h"

int main(int argc, char *argv[])
{
    platform::ui::Application app(argc, argv);
    varto::SideProgramStart(QLatin1String(gradmend::kProgramTitle), QLatin1String(gradmend::kProgramTitle));
    // Tests shorten the wait after each database.
    bool ok = false;
    const int wait = qEnvironmentVariableIntValue("VARTO_GRADMEND_WAIT_MS", &ok);
    if (ok)
        gradmend::Form1::setWait([wait](int) { platform::os::waitMs(wait); });
    gradmend::Form1 form(platform::os::programFolder());
    form.show();
    return app.exec();
}
