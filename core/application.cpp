/*
 * Routes handler error lines to LogWrite and last-resort errors to FatalError; constructing the
 * application object installs both.
 */
#include "core/application.h"

#include "core/text_log.h"
#include "lib/fatal_error.h"
#include "platform/ui/handlers.h"

namespace varto {

void ApplicationHooksInstall()
{
    platform::ui::setHandlerLogWriter([](const QString &line) { LogWrite(line); });
    platform::ui::Application::setLastResort([](const QString &detail) { FatalError(detail); });
}

VartoApplication::VartoApplication(int &argc, char **argv) : platform::ui::Application(argc, argv)
{
    // Runs after the base constructor has finished.
    ApplicationHooksInstall();
}

}  // namespace varto
