// Tabscope, the database viewer: started by hand, without a command line.

#include "tools/dbtools/tabscope/Form1.h"
#include "tools/dbtools/tabscope/start.h"

#include "lib/fatal_error.h"
#include "platform/os/program_folder.h"
#include "platform/ui/application.h"
#include "platform/ui/prompts.h"

int main(int argc, char *argv[])
{
    platform::ui::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tabscope"));
    platform::os::setProgramName(QStringLiteral("Tabscope"));
    platform::ui::setProgramTitle(QStringLiteral("Tabscope"));
    platform::ui::Application::setLastResort([](const QString &detail) { varto::FatalError(detail); });
    std::unique_ptr<tabscope::Form1> window;
    const int code = tabscope::TabscopeStart(window);
    if (code >= 0)
        return code;
    return app.exec();
}
