/*
 * Ends the process in a fixed order: the registered flushes run by ascending id, the standard
 * streams are flushed, the hook gets the detail, and _Exit stops the process without running
 * destructors or atexit functions. A hook that throws leaves before _Exit, so it has to stay the
 * last step before it.
 */
#include "lib/fatal_error.h"

#include "platform/ui/prompts.h"

#include <QMap>
#include <cstdio>
#include <cstdlib>

namespace varto {

namespace {
FatalExitHook g_hook;
QMap<int, std::function<void()>> &flushes()
{
    // Built at the first call, so a log that registers during static initialization in another
    // source file already finds a usable map.
    static QMap<int, std::function<void()>> m;
    return m;
}
int g_nextFlush = 1;
}  // namespace

FatalExitHook SetFatalExitHook(FatalExitHook hook)
{
    FatalExitHook old = std::move(g_hook);
    g_hook = std::move(hook);
    return old;
}

int FatalErrorAddFlush(std::function<void()> flush)
{
    const int id = g_nextFlush++;
    flushes().insert(id, std::move(flush));
    return id;
}

void FatalErrorRemoveFlush(int id)
{
    flushes().remove(id);
}

void FatalError(const QString &detail)
{
    platform::ui::messageBox(detail + QStringLiteral("\r\n") + QString::fromUtf8(kFatalErrorSentence),
                             platform::ui::Buttons::Ok, platform::ui::Icon::None);
    ProgramEndNow(detail, 1);
}

void ProgramEndNow(const QString &detail, int exitCode)
{
    for (const auto &f : flushes()) {
        try {
            f();
        } catch (...) {
            // a log that cannot be flushed must not keep the program from ending
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
    if (g_hook)
        g_hook(detail);
    std::_Exit(exitCode);
}

}  // namespace varto
