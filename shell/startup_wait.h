#pragma once
// The timed waits of the start-up before the login: the pauses that command files ask for and the
// pause between the tries of a locked common database. They let the window messages through
// (WaitSeconds); tests replace the wait so that seconds pass in no time.

#include <functional>

namespace varto {

using StartupWait = std::function<void(double seconds)>;
// Replaces the wait (empty: WaitSeconds); returns the previous one.
StartupWait SetStartupWait(StartupWait wait);
void StartupWaitSeconds(double seconds);

}  // namespace varto
