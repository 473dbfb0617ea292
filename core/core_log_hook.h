#pragma once
// The text-log line that the settings and counters write when something goes wrong without
// stopping the program (a setting written under a name that has no line, a counter with a scope
// that cannot be). CoreLogWrite hands the line to the hook; without a hook it goes to the text log
// (LogWrite). Tests put a hook that collects the lines.

#include <QString>
#include <functional>

namespace varto {

using CoreLogHook = std::function<bool(const QString &line)>;
CoreLogHook SetCoreLogHook(CoreLogHook hook);  // returns the previous one

// Never fails its caller: True when the line was written.
bool CoreLogWrite(const QString &line);

}  // namespace varto
