#pragma once
// The launcher in tests: records every program that the code under test starts (documents and
// addresses handed to the desktop show as the desktop opener with the document as argument) and
// answers with scripted outcomes; nothing is started.

#include "platform/os/launcher.h"

#include <deque>
#include <vector>

namespace testsupport {

struct LaunchRecord {
    QString program;
    QStringList arguments;
    QString workingFolder;
    bool waited = false;  // run() rather than start()
    int timeoutMs = 0;
};

class RecordingLauncher final : public platform::os::Launcher {
public:
    // Installs itself for the lifetime of the object.
    RecordingLauncher();
    ~RecordingLauncher() override;

    // Outcomes taken in order by the next launches; when none is left, start() answers Started
    // and run() Finished with exit code 0.
    RecordingLauncher &answer(platform::os::LaunchOutcome outcome);
    RecordingLauncher &failToStart();
    RecordingLauncher &finishWith(int exitCode);

    const std::vector<LaunchRecord> &records() const { return records_; }
    int count() const { return int(records_.size()); }
    // True when some launch had exactly this program and these arguments.
    bool launched(const QString &program, const QStringList &arguments) const;
    // The documents and addresses handed to the desktop, in order.
    QStringList openedWithDesktop() const;
    void clear() { records_.clear(); }

    platform::os::LaunchOutcome start(const platform::os::LaunchRequest &request) override;
    platform::os::LaunchOutcome run(const platform::os::LaunchRequest &request, int timeoutMs) override;

private:
    platform::os::LaunchOutcome next(bool waited);
    std::deque<platform::os::LaunchOutcome> answers_;
    std::vector<LaunchRecord> records_;
    platform::os::Launcher *previous_ = nullptr;
};

}  // namespace testsupport
