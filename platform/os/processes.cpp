/*
 * Lists the running processes from the numbered folders of the process table and looks for a
 * program among them by name. Each search takes a new listing, so nothing is cached between calls.
 * Processes come and go during a listing, and one whose files have vanished is skipped.
 */
#include "platform/os/processes.h"

#include "platform/os/files.h"

#include "platform/base/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform::os {

namespace {

QString g_procFolder;

QString procFolder()
{
    return g_procFolder.isEmpty() ? QStringLiteral("/proc") : g_procFolder;
}

// Gives an empty array when the file cannot be opened. The read has a fixed upper bound and does
// not rely on a file size, which /proc reports as 0.
QByteArray readSmall(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.read(64 * 1024);
}

QString withoutExe(const QString &name)
{
    return name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

// A process that has ended but that its parent has not collected yet shows state Z (or X).
bool hasEnded(const QByteArray &stat)
{
    // The line reads like "42 (name) S ...", and the name may itself contain ")". In "42 (a) b) Z"
    // the last one is at index 8, so the state is at index 10.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0 || close + 2 >= stat.size())
        return false;
    const char state = stat.at(close + 2);
    return state == 'Z' || state == 'X';
}

}  // namespace

void setProcessTableFolder(const QString &folder)
{
    g_procFolder = folder;
}

QList<ProcessInfo> runningProcesses()
{
    const QDir dir(procFolder());
    if (!dir.exists() || !dir.isReadable())
        throw Error(Error::PathNotFound, QStringLiteral("The process table cannot be read"),
                    QStringLiteral("runningProcesses"));
    QList<ProcessInfo> out;
    for (const QString &entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString base = dir.filePath(entry);
        const QByteArray stat = readSmall(base + QStringLiteral("/stat"));
        if (stat.isEmpty() || hasEnded(stat))
            continue;  // gone meanwhile, or ended
        ProcessInfo p;
        p.pid = pid;
        // The link may be unreadable, for example for another user's process; the name then stays
        // empty and the other two can still identify it.
        const QString exe = QFileInfo(base + QStringLiteral("/exe")).symLinkTarget();
        if (!exe.isEmpty())
            p.executable = namePart(exe);
        const QByteArray cmdline = readSmall(base + QStringLiteral("/cmdline"));
        // The words of the command line are separated by NUL bytes, so the first one ends at the
        // first NUL.
        const qsizetype nul = cmdline.indexOf('\0');
        p.argument0 = namePart(QString::fromLocal8Bit(nul < 0 ? cmdline : cmdline.left(nul)));
        p.command = QString::fromLocal8Bit(readSmall(base + QStringLiteral("/comm")).trimmed());
        out.append(p);
    }
    return out;
}

bool processIsRunning(const QString &programName)
{
    const QString wanted = withoutExe(namePart(programName.trimmed()));
    // A blank name matches nothing. Without this test it would be compared with the names below.
    if (wanted.isEmpty())
        return false;
    for (const ProcessInfo &p : runningProcesses()) {
        for (const QString &name : {p.executable, p.argument0})
            if (!name.isEmpty() && withoutExe(name).compare(wanted, Qt::CaseInsensitive) == 0)
                return true;
        // The kernel cuts its short name at 15 characters.
        if (!p.command.isEmpty() && withoutExe(p.command).compare(wanted.left(15), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace platform::os
