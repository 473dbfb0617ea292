/*
 * Takes the place of the current launcher while the object lives and puts the earlier one back at
 * the end. Both start() and run() first record the request and then take their outcome from
 * next(), so a launch scripted to fail is recorded too.
 */
#include "support/recording_launcher.h"

namespace testsupport {

using platform::os::LaunchOutcome;

RecordingLauncher::RecordingLauncher() : previous_(platform::os::setLauncher(this)) {}

RecordingLauncher::~RecordingLauncher()
{
    platform::os::setLauncher(previous_);
}

RecordingLauncher &RecordingLauncher::answer(LaunchOutcome outcome)
{
    answers_.push_back(outcome);
    return *this;
}

RecordingLauncher &RecordingLauncher::failToStart()
{
    // An outcome left at its defaults stands for a program that did not start.
    return answer(LaunchOutcome{});
}

RecordingLauncher &RecordingLauncher::finishWith(int exitCode)
{
    LaunchOutcome o;
    o.status = LaunchOutcome::Status::Finished;
    o.exitCode = exitCode;
    return answer(o);
}

bool RecordingLauncher::launched(const QString &program, const QStringList &arguments) const
{
    for (const LaunchRecord &r : records_)
        if (r.program == program && r.arguments == arguments)
            return true;
    return false;
}

QStringList RecordingLauncher::openedWithDesktop() const
{
    QStringList out;
    // Only launches of the desktop opener count; one without arguments gives an empty text.
    for (const LaunchRecord &r : records_)
        if (r.program == QLatin1String(platform::os::kDesktopOpener))
            out << r.arguments.value(0);
    return out;
}

LaunchOutcome RecordingLauncher::next(bool waited)
{
    // One queue serves start() and run() alike, so outcomes must be scripted in the order of the
    // launches, whichever kind they are.
    if (!answers_.empty()) {
        const LaunchOutcome o = answers_.front();
        answers_.pop_front();
        return o;
    }
    LaunchOutcome o;
    o.status = waited ? LaunchOutcome::Status::Finished : LaunchOutcome::Status::Started;
    return o;
}

LaunchOutcome RecordingLauncher::start(const platform::os::LaunchRequest &r)
{
    records_.push_back({r.program, r.arguments, r.workingFolder, false, 0});
    return next(false);
}

LaunchOutcome RecordingLauncher::run(const platform::os::LaunchRequest &r, int timeoutMs)
{
    records_.push_back({r.program, r.arguments, r.workingFolder, true, timeoutMs});
    return next(true);
}

}  // namespace testsupport
