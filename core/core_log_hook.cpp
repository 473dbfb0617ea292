/*
 * Sends a log line to a replaceable hook or, when none is set, to LogWrite.
 */
#include "core/core_log_hook.h"

#include "core/text_log.h"

namespace varto {

namespace {
CoreLogHook &hook()
{
    static CoreLogHook h;
    return h;
}
}  // namespace

CoreLogHook SetCoreLogHook(CoreLogHook h)
{
    CoreLogHook old = std::move(hook());
    hook() = std::move(h);
    return old;
}

bool CoreLogWrite(const QString &line)
{
    if (hook()) {
        try {
            return hook()(line);
        } catch (...) {
            // A hook that throws counts as a line not written; LogWrite is not tried.
            return false;
        }
    }
    return LogWrite(line);
}

}  // namespace varto
