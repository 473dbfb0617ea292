/*
 * Checks that access codes are kept as hashes made with a key of the installation, and that
 * neither this key nor the settings holding it are replaced when something is amiss. The first
 * test makes an installation in a temporary folder. The other two start from the fixture's
 * installation and spoil it, by emptying the key or by shutting the settings file, then compare
 * the file's bytes before and after, since a call that fails may still have written.
 */
#include "lib/access_code.h"
#include "lib/new_data_folder.h"

#include "platform/base/error.h"
#include "platform/db/errors.h"
#include "platform/db/key.h"
#include "platform/os/installation.h"

#include "support/db_fixture.h"
#include "support/ordinary_user.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using testsupport::errorOf;
namespace err = platform::db::err;

TEST(AccessCode, HashIsKeyedStableAndNeverTheCode)
{
    QTemporaryDir root;
    qputenv("VARTO_REGISTRY_ROOT", root.path().toUtf8());
    varto::InstallationSecretsEnsure();  // a new installation: its password and its key
    EXPECT_EQ(platform::os::installationSetting(QString::fromLatin1(varto::kAccessCodeKeySetting)).size(), 64);
    const QString h = varto::AccessCodeHash(QStringLiteral("1234"));
    EXPECT_TRUE(varto::AccessCodeIsHashed(h));
    EXPECT_FALSE(h.contains(QStringLiteral("1234")));
    EXPECT_EQ(varto::AccessCodeHash(QStringLiteral(" 1234 ")), h) << "trimmed as typed codes are";
    // Lower and upper case Greek letters give one hash, so letter case does not matter when a code
    // is typed.
    EXPECT_EQ(varto::AccessCodeHash(QStringLiteral("αβγ")), varto::AccessCodeHash(QStringLiteral("ΑΒΓ")));
    EXPECT_NE(varto::AccessCodeHash(QStringLiteral("1235")), h);
    EXPECT_TRUE(varto::AccessCodeMatches(QStringLiteral("1234"), h));
    EXPECT_FALSE(varto::AccessCodeMatches(QStringLiteral("1235"), h));
    EXPECT_FALSE(varto::AccessCodeMatches(QStringLiteral("1234"), QStringLiteral("1234")))
        << "a code kept in the clear never matches";
    // A plain TEST has no fixture to clean up: without these two lines later tests would still be
    // pointed at the deleted temporary folder.
    qunsetenv("VARTO_REGISTRY_ROOT");
    platform::db::resetPassword();
}

class InstallationSecrets : public testsupport::DbTest {};

TEST_F(InstallationSecrets, APasswordWithoutItsAccessCodeKeyStopsAndMakesNoKey)
{
    // A new computer that was given the password but not the key.
    ASSERT_TRUE(platform::os::setInstallationSetting(QString::fromLatin1(varto::kAccessCodeKeySetting), QString()));
    // Taken after the key is emptied, so the comparison at the end shows that neither call below
    // filled it in.
    const QByteArray settings = readFile(platform::os::installationSettingsPath());
    try {
        varto::AccessCodeHash(QStringLiteral("1234"));
        ADD_FAILURE() << "hashed with a key of its own";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.number(), err::SettingsUnreadable);
        EXPECT_TRUE(e.description().contains(platform::os::installationSettingsPath()));
    }
    EXPECT_EQ(errorOf([] { varto::InstallationSecretsEnsure(); }), err::SettingsUnreadable);
    EXPECT_EQ(readFile(platform::os::installationSettingsPath()), settings) << "no key was made";
}

TEST_F(InstallationSecrets, SettingsThatCannotBeReadAreNeverWrittenOver)
{
    const QString settings = platform::os::installationSettingsPath();
    const QByteArray before = readFile(settings);
    testsupport::letOthersReach(QFileInfo(settings).path());
    // The folder is writable to the operator: only the settings' own mode keeps them.
    QFile::setPermissions(QFileInfo(settings).path(), QFileDevice::Permissions(0x7777));
    // With no mode bits left even the owner cannot read the file. Root is not held back by mode
    // bits, so a root run leaves them alone.
    if (geteuid() != 0)
        QFile::setPermissions(settings, QFileDevice::Permissions());
    {
        testsupport::OrdinaryUser user;
        EXPECT_EQ(errorOf([] { varto::InstallationSecretsEnsure(); }), err::SettingsUnreadable);
        EXPECT_FALSE(platform::os::setInstallationSetting(QStringLiteral("Database/Password"), QStringLiteral("new")));
    }
    // Readable again first, or a run without root could not make the comparison.
    QFile::setPermissions(settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(readFile(settings), before);
}

}  // namespace
