/*
 * Follows the search for an installed copy of the program through its sources: a kept record, the
 * machine's registry, a helper program that writes a text file, and a walk over mounted disks. The
 * record is a text with semicolons whose second field is the folder; it is handed back to the
 * caller so that a later search can reuse it. The fixture replaces the mount table and the waiting
 * routine, so disks are plain folders and no real time passes. The remaining tests cover the data
 * folder and the installed version.
 */
#include "lib/install_finder.h"
#include "lib/registry.h"

#include "platform/os/network.h"
#include "support/db_fixture.h"
#include "support/fake_installation.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

using namespace varto;

namespace {

class InstallFinder : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        // The base must run first, since it prepares the folder into which writeFile puts the
        // mount table.
        DbTest::SetUp();
        // The real disks hold no installation; the walk sees only the mount table of the test.
        platform::os::setMountTablePath(writeFile(QStringLiteral("mounts"), QByteArray()));
        previousWait_ = SetFinderWait([this](int ms) {
            waited_ += ms;
            if (onWait_)
                onWait_();
        });
    }
    void TearDown() override
    {
        SetFinderWait(previousWait_);
        platform::os::setMountTablePath(QString());
        DbTest::TearDown();
    }
    // A local disk mounted on a folder of the test, holding the main program under `place`.
    QString disk(const QString &name, const QString &place)
    {
        const QString root = path(name);
        QDir().mkpath(root);
        if (!place.isEmpty())
            writeFile(name + QLatin1Char('/') + place + QStringLiteral("/Varto2000"), "#!/bin/sh\n");
        // Each call adds a line and rewrites the whole table, so disks pile up within a test. The
        // number of lines so far gives the device number: vtest0, then vtest1.
        mounts_ += QStringLiteral("/dev/vtest%1 %2 ext4 rw 0 0\n").arg(mounts_.count(QLatin1Char('\n'))).arg(root);
        writeFile(QStringLiteral("mounts"), mounts_.toUtf8());
        return root;
    }
    QString mounts_;
    int waited_ = 0;
    std::function<void()> onWait_;
    FinderWait previousWait_;
};

TEST_F(InstallFinder, TakesTheMachineRecordOnlyAndHandsItBack)
{
    const QString folder = path(QStringLiteral("Varto"));
    QDir().mkpath(folder);
    const QString key = QStringLiteral("SOFTWARE\\Kelsoria\\Varto 2000\\Application");
    QString value = folder + QLatin1Char('/');
    RegStringWrite(HKEY_CURRENT_USER, key, QStringLiteral("FolderPath"), value);
    QString record;
    EXPECT_EQ(InstallFolderFind(record), QString());  // the user's record is not seen
    EXPECT_EQ(record, QString());

    // The same value as before, now under the machine's key, which is the only difference between
    // finding nothing and finding the folder.
    RegStringWrite(HKEY_LOCAL_MACHINE, key, QStringLiteral("FolderPath"), value);
    EXPECT_EQ(InstallFolderFind(record), folder);
    // The record keeps the value as written, with its final slash, while the returned folder has
    // it removed.
    EXPECT_EQ(record, QStringLiteral(";") + folder + QStringLiteral("/;;"));
    // a kept record is used as it is: a folder that is gone sends the search to the disks
    QString gone = QStringLiteral("x;") + path(QStringLiteral("gone")) + QStringLiteral(";21.5");
    const QString walked = disk(QStringLiteral("c"), QStringLiteral("Program Files/Varto 2000"));
    EXPECT_EQ(InstallFolderFind(gone), walked + QStringLiteral("/Program Files/Varto 2000"));
}

TEST_F(InstallFinder, DriveWalkPrefersProgramFilesOnAnyDiskAndSkipsOtherKinds)
{
    disk(QStringLiteral("first"), QStringLiteral("KELSORIA/VARTO 2000"));
    const QString second = disk(QStringLiteral("second"), QStringLiteral("program files/varto 2000"));
    QString record;
    // The kind of place outranks the order of the disks: the first disk has only the KELSORIA
    // folder, so the second wins. The lower-case folder matches too and comes back spelled as it
    // is on the disk.
    EXPECT_EQ(InstallFolderFind(record), second + QStringLiteral("/program files/varto 2000"));

    // only KELSORIA left, and PROGRAM FILES on a network, RAM and CD file system
    mounts_.clear();
    // An empty place mounts the folder again without writing a program; the one from the first
    // call is still in it.
    const QString kelsoria = disk(QStringLiteral("first"), QString());
    // The second disk's folder still holds the preferred place, but now it is listed only under
    // file systems that the walk has to pass over.
    for (const char *line : {"//server/share %1 cifs rw 0 0\n", "tmpfs %1 tmpfs rw 0 0\n", "/dev/sr0 %1 iso9660 ro 0 0\n"})
        mounts_ += QString::fromLatin1(line).arg(second);
    writeFile(QStringLiteral("mounts"), mounts_.toUtf8());
    EXPECT_EQ(InstallFolderFind(record), kelsoria + QStringLiteral("/KELSORIA/VARTO 2000"));

    mounts_.clear();
    writeFile(QStringLiteral("mounts"), QByteArray());
    EXPECT_EQ(InstallFolderFind(record), QString());
}

TEST_F(InstallFinder, RegistryProgramIsStartedFromThisProgramsFolderAndOnlyAFreshFileIsRead)
{
    // Catches the start requests, so the test can count them and read their program, arguments and
    // folder.
    testsupport::RecordingLauncher launcher;
    const QString folder = path(QStringLiteral("Varto"));
    QDir().mkpath(folder);
    const QString output = QDir(programFolder()).filePath(QStringLiteral("VartoReg.txt"));

    // not in the program folder: nothing started, no wait
    EXPECT_EQ(RegistryProgramRead(), QString());
    // With no helper program present the function gives up before it waits, as the next check
    // confirms.
    EXPECT_EQ(launcher.count(), 0);
    EXPECT_EQ(waited_, 0);

    writeFile(QStringLiteral("program/VartoRegistry.exe"), "MZ");
    // a file of an earlier run is not read: the whole 6 s go by
    writeFile(QStringLiteral("program/VartoReg.txt"), "a;/stale;b");
    {
        // Freshness goes by the modification time, so the file just written has to be dated an
        // hour back to pass for an old one.
        QFile stale(output);
        ASSERT_TRUE(stale.open(QIODevice::ReadWrite));
        ASSERT_TRUE(stale.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(RegistryProgramRead(), QString());
    EXPECT_EQ(waited_, 6000);
    ASSERT_EQ(launcher.count(), 1);
    EXPECT_EQ(launcher.records().at(0).program, QDir(programFolder()).filePath(QStringLiteral("VartoRegistry.exe")));
    EXPECT_TRUE(launcher.records().at(0).arguments.isEmpty());
    EXPECT_EQ(launcher.records().at(0).workingFolder, programFolder());

    // the program writes its file while the finder waits
    onWait_ = [&] { writeFile(QStringLiteral("program/VartoReg.txt"), (QStringLiteral("Varto2000;") + folder + QStringLiteral(";21.5;x")).toUtf8()); };
    QString record;
    EXPECT_EQ(InstallFolderFind(record), folder);
    EXPECT_EQ(record, QStringLiteral("Varto2000;") + folder + QStringLiteral(";21.5;x"));
    // The count runs on from the stale-file attempt above, so 2 means one more start.
    EXPECT_EQ(launcher.count(), 2);
    // the kept record does not start the program again
    EXPECT_EQ(InstallFolderFind(record), folder);
    EXPECT_EQ(launcher.count(), 2);
}

TEST_F(InstallFinder, DataFolderFromDbPathOrTheDbFolder)
{
    const QString program = path(QStringLiteral("prog"));
    const QString data = path(QStringLiteral("Δεδομένα"));
    QDir().mkpath(program);
    // With neither a DBPATH.TXT nor a DB folder there is nothing to return, even when the folder
    // need not exist.
    EXPECT_EQ(DatabaseFolderFind(program, false), QString());
    QDir().mkpath(program + QStringLiteral("/DB"));
    EXPECT_EQ(DatabaseFolderFind(program, true), program + QStringLiteral("/DB"));

    // Only the first line of DBPATH.TXT counts, without its line end. Once the file is there it
    // alone decides: the DB folder made above is not used, neither when the named folder is
    // missing nor when the text is empty. With mustExist false a folder that does not exist is
    // still returned.
    struct Case {
        QByteArray text;
        bool mustExist;
        QString expected;
    } cases[] = {
        {QFile::encodeName(data) + "\r\nsecond line\r\n", false, data},
        {QFile::encodeName(data), true, QString()},  // no such folder: no fall-back to DB
        {"", false, QString()},
    };
    for (const Case &c : cases) {
        writeFile(QStringLiteral("prog/DBPATH.TXT"), c.text);
        EXPECT_EQ(DatabaseFolderFind(program, c.mustExist), c.expected) << c.text.constData();
    }
    QDir().mkpath(data);
    writeFile(QStringLiteral("prog/DBPATH.TXT"), QFile::encodeName(data));
    // The same text gave an empty answer in the second case; only the existence of the folder has
    // changed.
    EXPECT_EQ(DatabaseFolderFind(program, true), data);
}

// Parts are compared as numbers, so 21.10 is above 21.5 because 10 is above 5. A missing part
// counts as 0, which makes 21 equal to 21.0. Texts that hold no number, such as an empty one or
// %ERROR%, fall below real versions.
TEST(VersionCompare, ComparesPartByPartAsNumbers)
{
    struct Case {
        const char *version;
        const char *than;
        bool below;
    } cases[] = {
        {"21.10", "21.5", false}, {"21.5", "21.10", true}, {"9.5", "21.0", true},  {"20.9", "21.0", true},
        {"21.0", "21.0", false},  {"21", "21.0", false},   {"21.0.1", "21.0", false}, {"%ERROR%", "21.0", true},
        {"", "1", true},          {"21.5", "21.5", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VersionIsBelow(QString::fromLatin1(c.version), QString::fromLatin1(c.than)), c.below)
            << c.version << " < " << c.than;
}

TEST_F(InstallFinder, InstalledVersionIsReadFromTheCommonDatabaseOfTheInstallation)
{
    testsupport::FakeInstallation inst(path(QStringLiteral("inst")), {true, false});
    // The version is a row of the settings table; 21.10 is chosen because a comparison as text
    // would put it below 21.5.
    exec(inst.data(QStringLiteral("COMMON.MDB")), QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE='21.10' WHERE LINE_NAME='PrVersion'"));
    EXPECT_EQ(InstalledVersionRead(), QStringLiteral("21.10"));
    EXPECT_FALSE(InstalledVersionIsBelow(QStringLiteral("21.5")));
    EXPECT_TRUE(InstalledVersionIsBelow(QStringLiteral("21.11")));
}

}  // namespace
