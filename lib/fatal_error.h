#pragma once
// The one way the programs end on a condition they cannot go on from: the operator is told what
// happened, the logs are flushed, and the program stops at once, with no unload handling and no
// exit duties.

#include <QString>
#include <functional>

namespace varto {

inline constexpr const char *kFatalErrorSentence = "Λάθος χειρισμού ή εσωτερικής διάταξης, το πρόγραμμα τερματίζεται.";

[[noreturn]] void FatalError(const QString &detail);

// Ends the program at once, without a message: the registered flushes run, then the exit hook
// (with the detail) and the end of the process with the exit code. No form is asked whether it may
// close and no exit duty runs. FatalError ends through it with exit code 1.
[[noreturn]] void ProgramEndNow(const QString &detail, int exitCode);

// What ends the program (after the message of FatalError). The default flushes the standard streams and ends the
// process; tests put a hook that throws, so that the test observes the end without dying.
using FatalExitHook = std::function<void(const QString &detail)>;
FatalExitHook SetFatalExitHook(FatalExitHook hook);

// Logs register a flush here; every registered flush runs before the program ends.
int FatalErrorAddFlush(std::function<void()> flush);
void FatalErrorRemoveFlush(int id);

}  // namespace varto
