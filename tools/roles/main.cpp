// VartoUserRoles: the roles of the main program's operators and the operations each role may not
// use. Started by hand, without a command line; it finds the installation itself.

#include "tools/roles/roles.h"
#include "tools/roles/roles_windows.h"

#include "lib/side_program.h"
#include "platform/ui/application.h"

int main(int argc, char *argv[])
{
    platform::ui::Application app(argc, argv);
    varto::SideProgramStart(QLatin1String(roles::kProgramTitle), QLatin1String(roles::kProgramTitle));
    return roles::RolesMain();
}
