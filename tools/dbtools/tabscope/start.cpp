/*
 * Runs the start as a chain of gates: settings, then password, then window. A result of 0 or more
 * is an exit code for the caller; -1 tells it to enter the event loop. The prompts and the delay
 * are passed to DatabasePasswordAsk as callbacks.
 */
#include "tools/dbtools/tabscope/start.h"

#include "tools/dbtools/tabscope/Form1.h"
#include "tools/dbtools/tabscope/access.h"
#include "tools/dbtools/tabscope/saved_statements.h"

#include "platform/os/clock.h"
#include "platform/ui/prompts.h"

namespace tabscope {

using namespace platform::ui;

int TabscopeStart(std::unique_ptr<Form1> &window, const StartOptions &options)
{
    if (const std::optional<platform::Error> problem = InstallationSettingsProblem()) {
        messageBox(problem->description(), Buttons::Ok, Icon::Critical);
        return 1;
    }
    const bool right = DatabasePasswordAsk(
        [] () -> std::optional<QString> {
            bool accepted = false;
            const QString typed = passwordBox(text::PasswordPrompt, QString(), &accepted);
            // A cancelled prompt gives nullopt, which keeps it apart from an empty password that
            // was confirmed.
            if (!accepted)
                return std::nullopt;
            return typed;
        },
        [] { messageBox(text::PasswordWrong, Buttons::Ok, Icon::Exclamation); },
        [&](int seconds) {
            if (options.wait)
                options.wait(seconds);
            else
                platform::os::waitMsWithoutInput(seconds * 1000);
        });
    if (!right)
        return 0;
    // Reached only after both gates; the early returns leave the caller's pointer untouched.
    window = std::make_unique<Form1>(options.savedStatementsPath.isEmpty() ? SavedStatementsPath()
                                                                          : options.savedStatementsPath);
    window->show();
    return -1;
}

}  // namespace tabscope
