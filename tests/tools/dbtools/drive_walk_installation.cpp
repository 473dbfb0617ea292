/*
 * Sets up a throwaway installation whose root is listed as a mounted disk, then starts built
 * programs on it as separate processes. The mount table path is set in this process and also
 * handed to the child through its environment, so noDisks has to come before the run it should
 * affect.
 */
#include "drive_walk_installation.h"

#include "platform/os/network.h"
#include "platform/ui/script_file.h"

#include <QProcess>

namespace testsupport {

void DriveWalkInstallation::SetUp()
{
    DbTest::SetUp();
    inst_ = std::make_unique<FakeInstallation>(path(QStringLiteral("disk")), FakeInstallation::Options{false, false});
    mounts_ = writeFile(QStringLiteral("mounts"), "/dev/sdz1 " + inst_->root.toUtf8() + " ext4 rw 0 0\n");
    platform::os::setMountTablePath(mounts_);
}

void DriveWalkInstallation::TearDown()
{
    // The record-adding run moves to its program folder.
    QDir::setCurrent(cwd_);
    platform::os::setMountTablePath(QString());
    DbTest::TearDown();
}

void DriveWalkInstallation::noDisks()
{
    mounts_ = writeFile(QStringLiteral("no-disks"), QByteArray());
    platform::os::setMountTablePath(mounts_);
}

int DriveWalkInstallation::runProgram(const QString &program, const QString &waitVariable)
{
    const QString script = path(QStringLiteral("script.txt"));
    // A run without prompts may leave no transcript, and one from an earlier run in the same test
    // would then be read as its own.
    QFile::remove(platform::ui::scriptTranscriptPath(script));
    writeFile(QStringLiteral("script.txt"), "# every message takes its default button\n");
    QProcess p;
    QProcessEnvironment env = SideProgramEnvironment(inst_->programFolder, script);
    env.insert(waitVariable, QStringLiteral("0"));
    env.insert(QStringLiteral("VARTO_MOUNT_TABLE"), mounts_);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QDir(FakeInstallation::binFolder()).filePath(program), {});
    // After two minutes the child is killed and waited for, so that it is gone before p is
    // destroyed. output_ and shown_ then still hold the previous run's values.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    output_ = QString::fromLocal8Bit(p.readAll());
    const QString transcript = platform::ui::scriptTranscriptPath(script);
    shown_.clear();
    // The prompt text starts at the third tab-separated field and keeps any later tabs. A written
    // backslash and n become CR LF, since the transcript has one prompt per line.
    if (QFile::exists(transcript))
        for (const QString &line : QString::fromUtf8(readFile(transcript)).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            shown_ << line.section(QLatin1Char('\t'), 2).replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    // A crash gives -1, the same as a timeout.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace testsupport
