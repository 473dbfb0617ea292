/*
 * Holds the replaceable wait in one global; while that is empty, the pause falls through to
 * WaitSeconds.
 */
#include "shell/startup_wait.h"

#include "lib/numbers_dates.h"

#include <utility>

namespace varto {

namespace {
StartupWait g_wait;
}

StartupWait SetStartupWait(StartupWait wait)
{
    return std::exchange(g_wait, std::move(wait));
}

void StartupWaitSeconds(double seconds)
{
    if (g_wait)
        g_wait(seconds);
    else
        WaitSeconds(seconds);
}

}  // namespace varto
