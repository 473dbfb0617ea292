#include "platform/os/installation.h"

#include "support/db_fixture.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>

using namespace platform::os;

namespace {

constexpr mode_t kOthers = S_IRWXO;

class InstallationSettings : public testsupport::DbTest {};

mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The settings files (the file and the temporary files it is rewritten through) under a folder
// that others could read; QSettings' empty lock files hold nothing and do not count.
QStringList readableByOthers(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, {QStringLiteral("Installation.ini*")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (!f.endsWith(QLatin1String(".lock")) && (modeOf(f) & kOthers))
            found << f;
    }
    return found;
}

TEST_F(InstallationSettings, AreTheOperatorsGroupsToReadAndNobodyElses)
{
    const QString settings = installationSettingsPath();
    EXPECT_EQ(modeOf(settings), mode_t(0640));
    EXPECT_EQ(installationSettingsAccess(), SettingsAccess::Readable);
    // A file that had been left readable by others is closed before anything more goes in.
    ASSERT_EQ(::chmod(QFile::encodeName(settings).constData(), 0644), 0);
    ASSERT_TRUE(setInstallationSetting(QStringLiteral("Database/Other"), QStringLiteral("x")));
    EXPECT_EQ(modeOf(settings), mode_t(0640));
    EXPECT_EQ(installationSetting(QStringLiteral("Database/Password")),
              QString::fromLatin1(testsupport::kTestDbPassword));

    ASSERT_TRUE(QFile::remove(settings));
    EXPECT_EQ(installationSettingsAccess(), SettingsAccess::Missing);
}

// Run only in the child process of the next test: writes new installations' settings until killed.
TEST(InstallationChild, DISABLED_WriteSettingsUntilKilled)
{
    const QString folder = qEnvironmentVariable("VARTO_CHILD_FOLDER");
    for (int i = 0; i < 100000; ++i) {
        qputenv("VARTO_REGISTRY_ROOT", QFile::encodeName(QStringLiteral("%1/%2").arg(folder).arg(i)));
        ASSERT_TRUE(setInstallationSetting(QStringLiteral("Database/Password"), QStringLiteral("secret %1").arg(i)));
        if (i == 0)
            std::cout << "ready" << std::endl;
    }
}

TEST_F(InstallationSettings, AreNeverReadableByOthersWhileWrittenOrWhenTheWriterIsKilled)
{
    const QString folder = path(QStringLiteral("installations"));
    QStringList seen;
    {
        testsupport::ChildTest writer(QStringLiteral("InstallationChild.DISABLED_WriteSettingsUntilKilled"),
                                      {{QStringLiteral("VARTO_CHILD_FOLDER"), folder}});
        ASSERT_TRUE(writer.waitForLine(QStringLiteral("ready"))) << writer.output().toStdString();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1500 && seen.isEmpty())
            seen = readableByOthers(folder);
    }  // killed (SIGKILL) wherever it stands
    EXPECT_EQ(seen, QStringList()) << "while writing";
    EXPECT_EQ(readableByOthers(folder), QStringList()) << "after the kill";
}

}  // namespace
