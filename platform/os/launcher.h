#pragma once
// Every outside program, and every document or address handed to the desktop, starts here: from
// a program and a list of arguments, never through a shell, so no text that reaches an argument
// can change what runs. Tests replace the launcher by a recorder.

#include <QString>
#include <QStringList>

namespace platform::os {

struct LaunchRequest {
    QString program;
    QStringList arguments;
    QString workingFolder;  // "" keeps the current folder
};

struct LaunchOutcome {
    enum class Status { FailedToStart, Started, Finished, TimedOut };
    Status status = Status::FailedToStart;
    int exitCode = 0;  // when Finished; a crashed program gives -1
    qint64 pid = 0;

    bool started() const { return status != Status::FailedToStart; }
};

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts the program and returns at once; the program runs on after this one ends.
    virtual LaunchOutcome start(const LaunchRequest &request) = 0;
    // Starts the program and waits for its end, at most `timeoutMs` (0 or less: no limit), while
    // the window messages and timers of this program go on. A program still running at the limit
    // goes on running.
    virtual LaunchOutcome run(const LaunchRequest &request, int timeoutMs) = 0;
};

// Replaces the launcher (nullptr restores the one that starts processes); returns the previous.
Launcher *setLauncher(Launcher *launcher);
Launcher &launcher();

// The desktop's opener for documents, folders and addresses.
inline constexpr const char *kDesktopOpener = "xdg-open";
// Hands a document, folder or address to the desktop, which opens it with its program.
LaunchOutcome openWithDesktop(const QString &pathOrUrl);
// The same, waiting for the opener's answer at most `timeoutMs`.
LaunchOutcome openWithDesktopAndWait(const QString &pathOrUrl, int timeoutMs);

// Splits a Windows command line into its arguments: blanks separate, double quotes group ("" in a
// quoted part is one quote); backslashes are kept as they are.
QStringList splitCommandLine(const QString &commandLine);

}  // namespace platform::os
