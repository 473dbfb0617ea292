// Tabscope, the database viewer: started by hand, without a command line.

#include "tools/dbtools/tabscope/Form1.h"
#include "tools/dbtools/tabscope/start.h"

#include "lib/side_program.h"
#include "platform/ui/application.h"

int main(int argc, char *argv[])
{
    platform::ui::Application app(argc, argv);
    varto::SideProgramStart(QStringLiteral("Tabscope"), QStringLiteral("Tabscope"));
    std::unique_ptr<tabscope::Form1> window;
    const int code = tabscope::TabscopeStart(window);
    if (code >= 0)
        return code;
    return app.exec();
}
