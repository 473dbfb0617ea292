#pragma once
// Start-up command files: an update medium may place small text files "*.DRC" beside the
// program; every normal start runs them before any data folder or database is known. Each line
// is "KEY = VALUE" and starts a program, waits, deletes or copies a file:
//
//     EXECUTE    = a command line          start it, do not wait
//     WAITTIME   = seconds                 wait (fractions allowed)
//     WAITFOR    = a window title          wait while a window of that title is open
//     DELETEFILE = a file                  delete it
//     DELETEME                             delete this command file (its later lines still run)
//     COPYFILE   = source | target         copy, replacing the target
//
// Keys are case-blind; "$(WinSysPath)", "$(WinPath)" and "$(WinTempPath)" in a value (any case)
// become the system's folders. Lines end with CR LF; blank lines and unknown keys do nothing.
//
// Command files run before anyone logs in, so only files that the installation's owner could
// have placed run: a file runs only when it and the program folder belong to root or to the
// owner of the program file and neither is writable by group or others. Programs start from an
// argument list (the value split by the Windows quoting rules), never through a shell. A command
// that fails is logged and the next line runs.
//
// Every line and its outcome are logged. The text log lives in the data folder, which is not
// known yet, so the lines are kept until CommandFilesLogFlush writes them.

#include <QString>
#include <QStringList>

namespace varto {

// How long WAITFOR waits for its window at most, in seconds; then it logs and goes on.
inline constexpr double kCommandWaitForLimitSeconds = 120;

// Runs every command file of the program folder, file after file (by name), line after line.
void CommandFilesRun();
// Carries out one line of the command file of that name (the name serves DELETEME).
void CommandLineRun(const QString &line, const QString &commandFileName);

// The log lines kept so far, oldest first.
QStringList CommandFilesLogKept();
// Writes the kept lines to the text log of the working state's data folder and forgets them;
// without a data folder they stay kept.
void CommandFilesLogFlush();

}  // namespace varto
