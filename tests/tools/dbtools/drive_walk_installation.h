#pragma once
// An installation that only the drive walk finds (no registry record): its root folder is a disk
// of the test's mount table. The record-adding and levels renaming programs run on it as
// separate processes, their prompts answered with the default button and written down.

#include "support/db_fixture.h"
#include "support/fake_installation.h"

#include <QStringList>
#include <memory>

namespace testsupport {

class DriveWalkInstallation : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program of the build from the program folder with `waitVariable` (its waits) set
    // to 0; its exit code (-1 when it did not end in time). What it wrote goes to output_, the
    // texts of its prompts (line ends as CR LF) to shown_.
    int runProgram(const QString &program, const QString &waitVariable);
    // Makes the drive walk find nothing (the mount table empty).
    void noDisks();

    const QString cwd_ = QDir::currentPath();
    std::unique_ptr<FakeInstallation> inst_;
    QString mounts_;
    QString output_;
    QStringList shown_;
};

}  // namespace testsupport
