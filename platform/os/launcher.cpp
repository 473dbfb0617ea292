/*
 * Starts outside programs through a replaceable launcher, either detached or watched until they
 * end or a time limit passes. The desktop calls build a request with a single argument and pass it
 * to the current launcher: the one set from outside, or else the built-in one based on QProcess.
 * Splitting a command line stands apart and starts nothing.
 */
#include "platform/os/launcher.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace platform::os {

namespace {

class ProcessLauncher final : public Launcher {
public:
    LaunchOutcome start(const LaunchRequest &r) override
    {
        LaunchOutcome o;
        qint64 pid = 0;
        // The outcome begins as FailedToStart, so a failed start needs no branch of its own.
        if (QProcess::startDetached(r.program, r.arguments, r.workingFolder, &pid)) {
            o.status = LaunchOutcome::Status::Started;
            o.pid = pid;
        }
        return o;
    }

    LaunchOutcome run(const LaunchRequest &r, int timeoutMs) override
    {
        LaunchOutcome o;
        // On the heap because the object must outlive this call when the limit passes first; the
        // other ways out delete it here.
        auto *p = new QProcess;
        p->setProgram(r.program);
        p->setArguments(r.arguments);
        if (!r.workingFolder.isEmpty())
            p->setWorkingDirectory(r.workingFolder);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(QProcess::nullDevice());
        p->start();
        if (!p->waitForStarted(-1)) {
            delete p;
            return o;
        }
        o.pid = p->processId();
        bool finished = false;
        if (QCoreApplication::instance()) {
            QEventLoop loop;
            QObject::connect(p, &QProcess::finished, &loop, &QEventLoop::quit);
            // With the loop as its context object, a shot still pending when the loop goes out of
            // scope is dropped.
            if (timeoutMs > 0)
                QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
            // A process that has already ended sends no further finished signal, and exec() would
            // then wait for the limit, or forever without one.
            if (p->state() != QProcess::NotRunning)
                loop.exec();
            finished = p->state() == QProcess::NotRunning;
        } else {
            finished = p->waitForFinished(timeoutMs > 0 ? timeoutMs : -1);
        }
        if (!finished) {
            // The program goes on; the watcher goes once it ends (a QProcess kills at deletion).
            o.status = LaunchOutcome::Status::TimedOut;
            QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
            return o;
        }
        o.status = LaunchOutcome::Status::Finished;
        o.exitCode = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
        delete p;
        return o;
    }
};

ProcessLauncher g_processLauncher;
// Null stands for the built-in launcher. The pointer is not owned, so whoever sets one keeps it
// alive until it is replaced.
Launcher *g_launcher = nullptr;

LaunchRequest desktopRequest(const QString &pathOrUrl)
{
    return LaunchRequest{QString::fromLatin1(kDesktopOpener), {pathOrUrl}, QString()};
}

}  // namespace

Launcher *setLauncher(Launcher *l)
{
    Launcher *old = g_launcher;
    g_launcher = l;
    return old;
}

Launcher &launcher()
{
    return g_launcher ? *g_launcher : g_processLauncher;
}

LaunchOutcome openWithDesktop(const QString &pathOrUrl)
{
    return launcher().start(desktopRequest(pathOrUrl));
}

LaunchOutcome openWithDesktopAndWait(const QString &pathOrUrl, int timeoutMs)
{
    return launcher().run(desktopRequest(pathOrUrl), timeoutMs);
}

QStringList splitCommandLine(const QString &commandLine)
{
    QStringList out;
    QString current;
    bool inQuotes = false;
    // Tells an empty argument from none: a "" b gives three arguments with an empty one in the
    // middle, while a run of blanks adds nothing.
    bool haveToken = false;
    for (qsizetype i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine.at(i);
        if (c == QLatin1Char('"')) {
            // "say ""hi""" becomes say "hi". Elsewhere a quote just switches the state without
            // ending the argument, so a"b c"d is the one argument ab cd.
            if (inQuotes && i + 1 < commandLine.size() && commandLine.at(i + 1) == QLatin1Char('"')) {
                current += c;
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
            haveToken = true;
        } else if (!inQuotes && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (haveToken)
                out << current;
            current.clear();
            haveToken = false;
        } else {
            current += c;
            haveToken = true;
        }
    }
    // A quote left open runs to the end of the text, and what was gathered still counts as the
    // last argument.
    if (haveToken)
        out << current;
    return out;
}

}  // namespace platform::os
