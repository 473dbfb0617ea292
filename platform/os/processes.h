#pragma once
// The running processes of the computer, read from the process table (/proc).

#include <QList>
#include <QString>

namespace platform::os {

struct ProcessInfo {
    qint64 pid = 0;
    QString executable;  // file name of the program image ("" when it may not be read)
    QString argument0;  // file name of the first word of the command line ("/" or "\" separated)
    QString command;  // the kernel's short name (at most 15 characters)
};

// Every process that runs (ended processes not yet collected by their parent are left out).
// Throws platform::Error when the process table cannot be read.
QList<ProcessInfo> runningProcesses();

// True when a process of that program runs. Names are compared without regard to case, and a
// Windows ".exe" ending on either side is ignored, so "Parvolo.exe" finds "parvolo".
bool processIsRunning(const QString &programName);

// The process table's folder; tests point it elsewhere ("" restores /proc).
void setProcessTableFolder(const QString &folder);

}  // namespace platform::os
