/*
 * Tests the checks of setup one by one: version fields, the version question, open credit
 * receipts, the options of the medium, the settings file and the database path. The tests change
 * the fake installation or medium that the fixture holds, call the check with its folders, and
 * compare the result with the messages that ScriptedPrompts recorded. Where a check asks
 * something, the prompts object is made and its answers are queued before the call, in the order
 * of the questions.
 */
#include "setup_fixture.h"

#include "tools/setup/setup_checks.h"

#include "platform/os/installation.h"
#include "support/scripted_prompts.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace novamo;
using testsupport::FakeInstallation;
using testsupport::FakeMedium;
using platform::ui::Answer;
using testsupport::ScriptedPrompts;

namespace {

// Adds nothing to the fixture but a suite name; inst_, medium_ and the helper functions come from
// SetupTest.
class SetupChecks : public setuptest::SetupTest {};

// Fields of a record are parted by semicolons and the version stands at index 2, its numbers
// parted by points. Part 0 asks for the whole field as text, parts 1 to 3 for one number of it.
TEST_F(SetupChecks, RecordVersionPartReadsTheThirdFieldAndNeverFails)
{
    const QString record = QStringLiteral("Varto2000;/opt/VARTO 2000;21.5.3;20260101");
    EXPECT_EQ(RecordVersionPart(record, 0).toString(), QStringLiteral("21.5.3"));
    const struct {
        const char *record;
        int part;
        // What is missing or not a number gives 0: part 4 of 21.5.3, the third field of "a;b", the
        // x of x.7. One bad part does not spoil the next, so x.7 still gives 7 for part 2.
        int expected;
    } cases[] = {{"a;b;21.5.3;d", 1, 21}, {"a;b;21.5.3;d", 2, 5}, {"a;b;21.5.3;d", 3, 3}, {"a;b;21.5.3;d", 4, 0},
                 {"a;b", 1, 0},           {"a;b;x.7;d", 1, 0},    {"a;b;x.7;d", 2, 7},    {"", 1, 0},
                 {"a;b;6.9.1;d", 1, 6}};
    for (const auto &c : cases)
        EXPECT_EQ(RecordVersionPart(QString::fromLatin1(c.record), c.part).toInt(), c.expected) << c.record << " " << c.part;
    // Part 0 of a record without a third field also converts to 0, so a caller may compare it
    // without testing it first.
    EXPECT_EQ(RecordVersionPart(QStringLiteral("a;b"), 0).toInt(), 0);
}

// An equal or older new version needs two separate Yes answers before the check lets the run go
// on; a newer one passes silently.
TEST_F(SetupChecks, TheVersionQuestionComesOnlyWhenTheNewVersionIsNotAbove)
{
    const struct {
        const char *installed, *fresh;
        // Versions compare number by number, not as text or as decimals. 9.9 is below 10.0 because
        // 9 < 10, and 21.10 is above 21.5 because 10 > 5. Equal versions count as not above, so
        // they ask too.
        bool asked;
    } cases[] = {{"21.4", "21.5", false}, {"9.9", "10.0", false}, {"21.5", "21.5", true}, {"21.10", "21.5", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.installed) + " / " + c.fresh);
        setInstalled(QString::fromLatin1(c.installed));
        medium_->setNewVersion(QString::fromLatin1(c.fresh));
        ScriptedPrompts prompts;
        if (c.asked) {
            // Yes to the first question and No to the second must still refuse, which shows that
            // the second question has a say of its own.
            prompts.answer(Answer::Yes).answer(Answer::No);
            EXPECT_FALSE(VersionCheckConfirm(inst_->dataFolder, medium_->folder));
            ASSERT_EQ(prompts.count(), 2);
            const platform::ui::MessageRequest &first = prompts.messages().at(0).request;
            EXPECT_EQ(first.title, QStringLiteral("Varto Εγκατάσταση νέας έκδοσης"));
            EXPECT_EQ(first.text, QStringLiteral("Εγκατεστημένη έκδοση βάσης δεδομένων: ") + QString::fromLatin1(c.installed) +
                                      QStringLiteral("\r\nΈκδοση που προτίθεστε να εγκαταστήσετε: ") +
                                      QString::fromLatin1(c.fresh) +
                                      QStringLiteral("\r\n\r\nΗ έκδοση του Varto που υπάρχει σε αυτόν τον Η/Υ δεν είναι "
                                                     "προγενέστερη της παρούσας.\r\nΝα προχωρήσω στην εγκατάσταση;"));
            EXPECT_EQ(prompts.texts().at(1), QStringLiteral("Είσαστε απολύτως σίγουρος;"));
            prompts.clear();
            prompts.answer(Answer::Yes).answer(Answer::Yes);
            EXPECT_TRUE(VersionCheckConfirm(inst_->dataFolder, medium_->folder));
            // A single answer is queued here, because No to the first question already settles the
            // result.
            prompts.answer(Answer::No);
            EXPECT_FALSE(VersionCheckConfirm(inst_->dataFolder, medium_->folder));
        } else {
            EXPECT_TRUE(VersionCheckConfirm(inst_->dataFolder, medium_->folder));
            // No answer was queued for this case; a count of zero proves that true came without a
            // question.
            EXPECT_EQ(prompts.count(), 0);
        }
    }
}

TEST_F(SetupChecks, AVersionThatCannotBeReadOrAMissingModelIsAMessage)
{
    ScriptedPrompts prompts;
    // One prompts object serves the three failures below, so its count grows from 1 to 3, one
    // message for each.
    prompts.answerAllWith(Answer::Ok);
    setInstalled(QStringLiteral("21.x"));
    EXPECT_FALSE(VersionCheckConfirm(inst_->dataFolder, medium_->folder));
    ASSERT_EQ(prompts.count(), 1);
    // The message quotes the unreadable version and names the database it came from, so the user
    // can find the bad value.
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("'21.x'"))) << prompts.lastText().toStdString();
    EXPECT_TRUE(prompts.lastText().contains(inst_->data(QStringLiteral("COMMON.MDB"))));

    // The installed version is made readable again first, so the next failure can come from the
    // medium alone. An empty version shows as '' in the message.
    setInstalled(QStringLiteral("21.4"));
    medium_->setNewVersion(QString());
    EXPECT_FALSE(VersionCheckConfirm(inst_->dataFolder, medium_->folder));
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Η έκδοση του μέσου εγκατάστασης δεν μπορεί να διαβαστεί: ''")));

    // With the model database gone there is no version to quote, so the message names the file by
    // its path on the medium.
    QFile::remove(medium_->path(QStringLiteral("UPDFILES/Cmodel.MDB")));
    EXPECT_FALSE(VersionCheckConfirm(inst_->dataFolder, medium_->folder));
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("UPDFILES/Cmodel.MDB"))) << prompts.lastText().toStdString();
    EXPECT_EQ(prompts.count(), 3);
}

TEST_F(SetupChecks, OpenReceiptsOnCreditAreCountedInEveryBranchDatabase)
{
    // P003.MDB starts as a copy of P001.MDB, which gives it the O_APOD table that the inserts
    // need.
    const QString p3 = inst_->data(QStringLiteral("P003.MDB"));
    ASSERT_TRUE(QFile::copy(inst_->data(QStringLiteral("P001.MDB")), p3));
    const QString insert = QStringLiteral("INSERT INTO O_APOD (AR_APOD, ONCREDIT, DELETED, CANCELED, CHECKED) VALUES (?, ?, ?, ?, ?)");
    using platform::Variant;
    // The values follow the column order of the insert. Each row fails for one reason: the first
    // is deleted, the second cancelled, the third checked, and the fourth is not on credit.
    for (const auto &row : {QList<Variant>{Variant(QStringLiteral("1")), Variant(true), Variant(true), Variant(false), Variant(false)},
                            QList<Variant>{Variant(QStringLiteral("2")), Variant(true), Variant(false), Variant(true), Variant(false)},
                            QList<Variant>{Variant(QStringLiteral("3")), Variant(true), Variant(false), Variant(false), Variant(true)},
                            QList<Variant>{Variant(QStringLiteral("4")), Variant(false), Variant(false), Variant(false), Variant(false)}})
        exec(p3, insert, row);
    {
        ScriptedPrompts none;
        EXPECT_FALSE(CreditReceiptsPending(inst_->dataFolder)) << "deleted, cancelled, checked or not on credit";
    }
    // DELETED, CANCELED and CHECKED are left out here, and the receipt still counts: flags that
    // were not given do not exclude it.
    exec(p3, QStringLiteral("INSERT INTO O_APOD (AR_APOD, ONCREDIT) VALUES ('5', 1)"));
    {
        ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        EXPECT_TRUE(CreditReceiptsPending(inst_->dataFolder));
        EXPECT_EQ(prompts.texts(), QStringList{text::CreditReceipts});
    }
    // Cancels all receipts of P003.MDB, so that a true result in the loop below can come only from
    // the branch made there.
    exec(p3, QStringLiteral("UPDATE O_APOD SET CANCELED = 1"));

    // A branch beyond P009, and one of any name, count when BRANCHES names them.
    for (const QString &name : {QStringLiteral("P010.MDB"), QStringLiteral("Parartima.MDB")}) {
        SCOPED_TRACE(name.toStdString());
        const QString branch = inst_->data(name);
        ASSERT_TRUE(QFile::copy(inst_->data(QStringLiteral("P001.MDB")), branch));
        exec(branch, QStringLiteral("INSERT INTO O_APOD (AR_APOD, ONCREDIT) VALUES ('9', 1)"));
        exec(inst_->data(QStringLiteral("COMMON.MDB")), QStringLiteral("INSERT INTO BRANCHES (BRANCHNAME, MDBNAME) VALUES ('Β', ?)"),
             {Variant(name)});
        EXPECT_TRUE(BranchDatabasesOf(inst_->dataFolder).contains(branch));
        ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        EXPECT_TRUE(CreditReceiptsPending(inst_->dataFolder));
        // The file goes but its row in BRANCHES stays, so the second pass runs with a row whose
        // database no longer exists.
        QFile::remove(branch);
    }
    // Each database is counted once, however it is named.
    const QStringList branches = BranchDatabasesOf(inst_->dataFolder);
    // A set drops repeated paths, so equal sizes mean that no database is listed twice.
    EXPECT_EQ(branches.size(), QSet<QString>(branches.begin(), branches.end()).size());
}

TEST_F(SetupChecks, TheOptionsFileGivesTheCaptionsAndTheMediumTheOptions)
{
    const std::optional<SetupOptions> read = SetupOptionsRead(medium_->folder);
    ASSERT_TRUE(read);
    // Captions are taken by position: entry 0 of the options is the title and entry 3 the caption
    // for the class change.
    EXPECT_EQ(read->title, FakeMedium::defaultOptions().at(0));
    EXPECT_EQ(read->classChange, FakeMedium::defaultOptions().at(3));

    // The caption "-" switches off the new version, even with its folder present. Being past
    // version 6 takes away add and classChange but leaves newVersion, as the second case shows.
    const struct {
        bool pastVersion6;
        const char *newVersionCaption;
        bool newVersion, add, classChange;
    } cases[] = {{false, "Νέα", true, true, true}, {true, "Νέα", true, false, false}, {false, "-", false, true, true}};
    for (const auto &c : cases) {
        // Changes a copy, so *read keeps its captions for the folder tests after the loop.
        SetupOptions o = *read;
        o.newVersion = QString::fromUtf8(c.newVersionCaption);
        const OptionsAvailable a = OptionsAvailableFor(medium_->folder, o, c.pastVersion6);
        EXPECT_EQ(a.newVersion, c.newVersion);
        EXPECT_EQ(a.add, c.add);
        EXPECT_EQ(a.classChange, c.classChange);
    }
    // The captions are unchanged from here on; the missing folder alone takes the option away,
    // GRADMEND for the class change and UPDFILES for the new version.
    QDir(medium_->path(QStringLiteral("GRADMEND"))).removeRecursively();
    EXPECT_FALSE(OptionsAvailableFor(medium_->folder, *read, false).classChange);
    QDir(medium_->path(QStringLiteral("UPDFILES"))).removeRecursively();
    EXPECT_FALSE(OptionsAvailableFor(medium_->folder, *read, false).newVersion);

    // Three captions are too few, and the result is empty just as it is for a missing file, not a
    // half-filled SetupOptions.
    medium_->setOptions({QStringLiteral("α"), QStringLiteral("β"), QStringLiteral("γ")});
    EXPECT_FALSE(SetupOptionsRead(medium_->folder));
    QFile::remove(medium_->path(QStringLiteral("Operations.txt")));
    EXPECT_FALSE(SetupOptionsRead(medium_->folder));
}

TEST_F(SetupChecks, SettingsOpenedWiderAreNarrowedAndMissingOnesAreTheMessage)
{
    const QByteArray settings = QFile::encodeName(platform::os::installationSettingsPath());
    // 0644 lets other users read the settings. The check takes that right away itself, giving
    // 0640, and reports no problem.
    ASSERT_EQ(::chmod(settings.constData(), 0644), 0);
    EXPECT_EQ(InstallationSettingsCheck(), std::nullopt);
    struct stat st {};
    ASSERT_EQ(::stat(settings.constData(), &st), 0);
    // The mask drops the file type bits, which st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // From here installationSettingsPath() points below a folder without settings, so the calls
    // that follow speak of the new place.
    qputenv("VARTO_REGISTRY_ROOT", QFile::encodeName(path(QStringLiteral("elsewhere"))));
    const std::optional<QString> problem = InstallationSettingsCheck();
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->contains(platform::os::installationSettingsPath()));
    EXPECT_FALSE(QFileInfo::exists(platform::os::installationSettingsPath())) << "nothing is made";
}

TEST_F(SetupChecks, DatabaseIsElsewhereFollowsTheFirstLineOfDbPath)
{
    EXPECT_FALSE(DatabaseIsElsewhere(inst_->programFolder, false));
    // The line ends with CR LF, which must be cut off; with a stray CR the folder would not be
    // found in the last check below.
    writeFile(QStringLiteral("inst/PROGRAM FILES/VARTO 2000/DBPATH.TXT"), QFile::encodeName(path(QStringLiteral("nowhere"))) + "\r\n");
    EXPECT_TRUE(DatabaseIsElsewhere(inst_->programFolder, false));
    // With true as second argument the folder must also exist. It does not yet, so the answer is
    // false until the next line makes it.
    EXPECT_FALSE(DatabaseIsElsewhere(inst_->programFolder, true));
    QDir().mkpath(path(QStringLiteral("nowhere")));
    EXPECT_TRUE(DatabaseIsElsewhere(inst_->programFolder, true));
}

}  // namespace
