#include "shell/command_files.h"

#include "core/core_log_hook.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "platform/base/conversions.h"
#include "platform/base/error.h"
#include "platform/os/clock.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/os/launcher.h"
#include "platform/os/program_folder.h"
#include "shell/startup_wait.h"

#include <QCoreApplication>
#include <QFile>
#include <sys/stat.h>

namespace varto {

namespace os = platform::os;

namespace {

QStringList g_kept;

void keep(const QString &text)
{
    // The line reaches the text log later, so it carries the time it ran.
    g_kept.append(QStringLiteral("Command file ") + text + QStringLiteral(" (at ") +
                  os::now().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(')'));
}

// The owner of the program file: besides root, the only one whose command files run.
uid_t programOwner()
{
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                         : QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    struct stat st {};
    if (program.isEmpty() || ::stat(QFile::encodeName(program).constData(), &st) != 0)
        return 0;
    return st.st_uid;
}

// Why a file or folder of this owner and mode must not be trusted; "" when it may.
QString trustProblem(const struct stat &st, const QString &what)
{
    const uid_t owner = programOwner();
    if (st.st_uid != 0 && st.st_uid != owner)
        return what + QStringLiteral(" belongs to user %1, neither root nor the owner of the program").arg(st.st_uid);
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return what + QStringLiteral(" may be written by others (mode %1)").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return QString();
}

// Reads a command file that may run; "" when it was read, else why it does not run. The checks
// are made on the file as opened, so it cannot be swapped between the check and the reading.
QString readCommandFile(const QString &folder, const QString &name, QString &text)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return QStringLiteral("the program folder cannot be examined");
    QString problem = trustProblem(st, QStringLiteral("the program folder"));
    if (!problem.isEmpty())
        return problem;
    QFile f(os::joinPath(folder, name));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read: ") + f.errorString();
    if (::fstat(f.handle(), &st) != 0 || !S_ISREG(st.st_mode))
        return QStringLiteral("it is not an ordinary file");
    problem = trustProblem(st, QStringLiteral("the file"));
    if (!problem.isEmpty())
        return problem;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return QStringLiteral("it cannot be read: ") + f.errorString();
    text = os::fromCodePage(bytes, os::CodePage::Windows1253);
    return QString();
}

// A Windows command line of the arguments, which splitCommandLine splits back into them.
QString quotedArguments(const QStringList &arguments)
{
    QStringList quoted;
    for (QString a : arguments)
        quoted << QLatin1Char('"') + a.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return quoted.join(QLatin1Char(' '));
}

QString execute(const QString &commandLine)
{
    QStringList words = os::splitCommandLine(commandLine);
    if (words.isEmpty())
        return QStringLiteral("no program named");
    const QString program = words.takeFirst();
    constexpr long kNormalFocus = 1;
    const long rc = ShellOpen(0, QStringLiteral("open"), program, quotedArguments(words), QString(), kNormalFocus);
    return rc > 32 ? QStringLiteral("started") : QStringLiteral("could not be started (%1)").arg(rc);
}

QString deleteFile(const QString &path)
{
    // A pattern names no single file, and the file's own read-only mark does not keep a file
    // from being deleted here (the folder's permissions decide).
    if (os::hasWildcards(os::namePart(path)))
        return QStringLiteral("a name with wildcards names no single file; nothing deleted");
    if (!FileExists(path))
        return QStringLiteral("no such file");
    return QFile::remove(os::nativePath(path)) ? QStringLiteral("deleted") : QStringLiteral("could not be deleted");
}

QString copyFile(const QString &value)
{
    const qsizetype bar = value.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return QStringLiteral("no target after \"|\"; nothing copied");
    const QString source = TextTrim(value.left(bar));
    const QString target = TextTrim(value.mid(bar + 1).section(QLatin1Char('|'), 0, 0));
    if (!FileExists(source))
        return QStringLiteral("no such source; nothing copied");
    // The target is replaced only by a complete copy, read-only or not.
    return FileCopyReplace(source, target) == QLatin1String(kErrorValue) ? QStringLiteral("copy failed")
                                                                        : QStringLiteral("copied");
}

QString run(const QString &key, const QString &value, const QString &commandFileName)
{
    if (key == QLatin1String("EXECUTE"))
        return execute(value);
    if (key == QLatin1String("WAITTIME")) {
        const double seconds = platform::val(value);
        StartupWaitSeconds(seconds);
        return QStringLiteral("waited %1 s").arg(seconds);
    }
    if (key == QLatin1String("WAITFOR"))
        return WindowWaitClosed(value, kCommandWaitForLimitSeconds)
                   ? QStringLiteral("no such window open")
                   : QStringLiteral("the window is still open after %1 s; going on").arg(kCommandWaitForLimitSeconds);
    if (key == QLatin1String("DELETEFILE"))
        return deleteFile(value);
    if (key == QLatin1String("DELETEME"))
        return deleteFile(os::joinPath(os::programFolder(), commandFileName));
    if (key == QLatin1String("COPYFILE"))
        return copyFile(value);
    return QStringLiteral("no such command");
}

}  // namespace

void CommandLineRun(const QString &line, const QString &commandFileName)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    const QString key = TextUpper(TextTrim(eq < 0 ? line : line.left(eq)));
    QString value = eq < 0 ? QString() : TextTrim(line.mid(eq + 1));
    value.replace(QStringLiteral("$(WinSysPath)"), FsoSpecialFolderPath(1), Qt::CaseInsensitive);
    value.replace(QStringLiteral("$(WinPath)"), FsoSpecialFolderPath(0), Qt::CaseInsensitive);
    value.replace(QStringLiteral("$(WinTempPath)"), FsoSpecialFolderPath(2), Qt::CaseInsensitive);
    QString outcome;
    try {
        outcome = run(key, value, commandFileName);
    } catch (const platform::Error &e) {
        outcome = QStringLiteral("failed: Error %1 %2").arg(e.number()).arg(e.description());
    }
    keep(commandFileName + QStringLiteral(": ") + TextTrim(line) + QStringLiteral(" -> ") + outcome);
}

void CommandFilesRun()
{
    const QString folder = os::programFolder();
    for (const QString &name : DirListFiles(os::joinPath(folder, QStringLiteral("*.DRC")), 0)) {
        if (name.isEmpty())
            continue;  // no command file
        QString text;
        const QString problem = readCommandFile(folder, name, text);
        if (!problem.isEmpty()) {
            keep(name + QStringLiteral(" not run: ") + problem);
            continue;
        }
        keep(name + QStringLiteral(" runs"));
        // Only CR LF ends a line; a lone CR or LF stays inside its line.
        text.replace(QStringLiteral("\r\n"), QString(QChar(1)));
        for (const QString &line : TextTrim(text).split(QChar(1)))
            if (!line.isEmpty())
                CommandLineRun(line, name);
    }
}

QStringList CommandFilesLogKept()
{
    return g_kept;
}

void CommandFilesLogFlush()
{
    if (State().DataFolderPath.isEmpty())
        return;
    for (const QString &line : std::exchange(g_kept, {}))
        CoreLogWrite(line);
}

}  // namespace varto
