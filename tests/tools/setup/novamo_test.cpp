/*
 * Runs the update program's form against a made-up installation and medium, with a launcher that
 * records starts and prompts answered from a queue. Opening the form already does the early work:
 * it reads options and settings, tells running main programs to quit, and may end at once with a
 * code. The start then makes its checks, logs, shows the final message and starts the main
 * program. A refused run is recognised by its end code together with empty logs and no recorded
 * start. Child processes stand in where a second program is needed.
 */
#include "setup_fixture.h"

#include "platform/os/installation.h"
#include "platform/os/instance_registry.h"
#include "platform/os/window_directory.h"
#include "platform/ui/script_file.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>

using namespace novamo;
using testsupport::FakeInstallation;
using testsupport::FakeMedium;
using platform::ui::Answer;
using testsupport::RecordingLauncher;
using testsupport::ScriptedPrompts;

namespace {

const QString kFinalMessage = QStringLiteral(
    "Το πρόγραμμα εγκατάστασης αντέγραψε τα απαιτούμενα αρχεία και θα\r\nξεκινήσει τη διαδικασία εγκατάστασης αφού "
    "πατήσετε το κουμπί ΟΚ\r\n\r\nΑν η διαδικασία δεν ξεκινήσει εντός 30 δευτερολέπτων\r\nαπό το πάτημα του ΟΚ "
    "εκκινήστε μόνοι σας το Varto");

class Novamo : public setuptest::SetupTest {
protected:
    // Nothing of the run happened: no log, nothing started.
    void expectNothingDone(const RecordingLauncher &launcher) const
    {
        // The log is looked for in two places, the default one and the medium's folder, since a
        // line in either would mean that the run had begun.
        EXPECT_EQ(logLines(), QStringList());
        EXPECT_EQ(logLines(medium_->folder), QStringList());
        EXPECT_EQ(launcher.count(), 0);
    }
};

TEST_F(Novamo, AWholeRunLogsInOrderShowsTheFinalMessageAndStartsTheMainProgram)
{
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    auto form = open();
    // No end code means that the form is waiting for the operator; it is filled in when the run
    // ends or is refused.
    ASSERT_FALSE(form->endCode());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Varto 2000 Update"));
    EXPECT_EQ(form->Label1->text(), FakeMedium::defaultOptions().at(0));
    EXPECT_EQ(form->chkToNovamo->text(), FakeMedium::defaultOptions().at(1));
    EXPECT_TRUE(form->opt1.at(0)->isChecked());
    EXPECT_FALSE(form->txtProches->isVisible());
    EXPECT_FALSE(form->lblMessage->isVisible());
    EXPECT_EQ(form->sVartoDBPathFolder, inst_->dataFolder);
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    testsupport::saveTestPicture(form.get(), QStringLiteral("Novamo_Form1"));

    prompts.answer(Answer::Ok);
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_EQ(form->endCode(), std::optional<int>(0));
    EXPECT_EQ(prompts.texts(), QStringList{kFinalMessage});
    EXPECT_EQ(prompts.messages().at(0).request.title, QStringLiteral("Νέα έκδοση Varto 2000"));
    ASSERT_EQ(launcher.count(), 1);
    EXPECT_EQ(launcher.records().at(0).program, mainProgram());
    EXPECT_EQ(launcher.records().at(0).workingFolder, inst_->programFolder);
    // The process itself has moved to the program folder as well, apart from the working folder
    // handed to the launcher.
    EXPECT_EQ(QDir::currentPath(), inst_->programFolder);
    const QStringList log = logLines();
    ASSERT_GE(log.size(), 4);
    EXPECT_EQ(log.mid(0, 4), (QStringList{QStringLiteral("------------------"), QStringLiteral("Ξεκινάει το update"),
                                         QStringLiteral("------------------"),
                                         QStringLiteral("Εκτελείται αντίγραφο ασφαλείας τρέχουσας έκδοσης")}));
    // The box on the form shows the same lines as the log file, in the same order. It may hold
    // more after them, hence startsWith.
    EXPECT_TRUE(form->txtProches->toPlainText().startsWith(log.join(QLatin1Char('\n'))));
}

TEST_F(Novamo, AVersionNotAboveTheInstalledIsConfirmedTwiceOrNothingIsDone)
{
    // The parts are compared as numbers: 10 is more than 5, so 21.5 is older than 21.10, although
    // as a decimal fraction it would be larger and no question would come. The answers are Yes and
    // then No, which shows that a single consent does not start the run.
    setInstalled(QStringLiteral("21.10"));
    medium_->setNewVersion(QStringLiteral("21.5"));
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    auto form = open();
    prompts.answer(Answer::Yes).answer(Answer::No);
    form->imgGo_Click(0);
    EXPECT_EQ(form->endCode(), std::optional<int>(1));
    EXPECT_EQ(prompts.count(), 2);
    expectNothingDone(launcher);
}

TEST_F(Novamo, OpenReceiptsOnCreditOfOlderDataStopTheRun)
{
    const QString p3 = inst_->data(QStringLiteral("P003.MDB"));
    // A copy of P001.MDB gives a database with the right tables, and one row with ONCREDIT 1 is
    // enough to stop the run. The row stays for the second half, where the installed version
    // changes from 20.9 to 21.0 and the same data passes.
    ASSERT_TRUE(QFile::copy(inst_->data(QStringLiteral("P001.MDB")), p3));
    exec(p3, QStringLiteral("INSERT INTO O_APOD (AR_APOD, ONCREDIT) VALUES ('1', 1)"));
    RecordingLauncher launcher;
    {
        setInstalled(QStringLiteral("20.9"));
        ScriptedPrompts prompts;
        auto form = open();
        prompts.answer(Answer::Ok);
        form->imgGo_Click(0);
        EXPECT_EQ(form->endCode(), std::optional<int>(1));
        EXPECT_EQ(prompts.texts(), QStringList{text::CreditReceipts});
        expectNothingDone(launcher);
    }
    // Data of 21.0 and later are not checked.
    setInstalled(QStringLiteral("21.0"));
    ScriptedPrompts prompts;
    auto form = open();
    prompts.answer(Answer::Ok);
    form->imgGo_Click(0);
    EXPECT_EQ(form->endCode(), std::optional<int>(0));
    EXPECT_EQ(prompts.texts(), QStringList{kFinalMessage});
}

TEST_F(Novamo, TheOptionsFollowTheOptionsFileAndTheRecordVersion)
{
    ScriptedPrompts none;
    const struct {
        const char *record;
        bool dataOptions;
    } cases[] = {{"6.9.1", true}, {"7.0.0", false}, {"21.5.3", false}, {"", true}};
    // The limit lies at 7: 6.9.1 still offers the two data options and 7.0.0 does not. chkToNovamo
    // does not depend on the record and stays checked in each case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record);
        setRecordVersion(QString::fromLatin1(c.record));
        auto form = open();
        EXPECT_EQ(form->bPastVersion6, !c.dataOptions);
        for (QCheckBox *box : {form->chkAdd, form->chkClassChange}) {
            EXPECT_EQ(box->isEnabled(), c.dataOptions);
            EXPECT_EQ(box->isChecked(), c.dataOptions);
        }
        EXPECT_TRUE(form->chkToNovamo->isChecked());
    }
    // A dash as the second line switches its option off, unchecked and disabled; chkAdd goes on
    // following the record version.
    medium_->setOptions({QStringLiteral("Τίτλος"), QStringLiteral("-"), QStringLiteral("Α"), QStringLiteral("Β")});
    setRecordVersion(QStringLiteral("6.0.0"));
    auto form = open();
    EXPECT_FALSE(form->chkToNovamo->isChecked());
    EXPECT_FALSE(form->chkToNovamo->isEnabled());
    EXPECT_TRUE(form->chkAdd->isEnabled());
    EXPECT_TRUE(form->chkAdd->isChecked());
}

TEST_F(Novamo, AShortOrMissingOptionsFileEndsTheProgramWritingNothing)
{
    RecordingLauncher launcher;
    for (const bool missing : {false, true}) {
        if (missing)
            QFile::remove(medium_->path(QStringLiteral("Operations.txt")));
        else
            medium_->setOptions({QStringLiteral("α"), QStringLiteral("β"), QStringLiteral("γ")});
        ScriptedPrompts prompts;
        // Queued before open(), because the message comes while the form is being opened and there
        // is no later point at which to answer it.
        prompts.answer(Answer::Ok);
        auto form = open();
        EXPECT_EQ(form->endCode(), std::optional<int>(1));
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("Operations.txt")));
        expectNothingDone(launcher);
    }
}

TEST_F(Novamo, ADataFolderElsewhereMeansATerminalAndAMissingOneNoStart)
{
    ScriptedPrompts none;
    QDir().mkpath(path(QStringLiteral("shared/data")));
    // DBPATH.TXT names the data folder. One that exists outside the installation makes this
    // computer a terminal, and the data options disappear; one that does not exist takes away the
    // start picture and leaves the close picture.
    writeFile(QStringLiteral("inst/PROGRAM FILES/VARTO 2000/DBPATH.TXT"), QFile::encodeName(path(QStringLiteral("shared/data"))) + "\r\n");
    {
        auto form = open();
        EXPECT_TRUE(form->opt1.at(1)->isChecked());
        EXPECT_TRUE(form->bVartoDBIsElseWhere);
        EXPECT_EQ(form->sVartoDBPathFolder, path(QStringLiteral("shared/data")));
        EXPECT_FALSE(form->chkAdd->isVisible());
        EXPECT_FALSE(form->chkClassChange->isVisible());
        EXPECT_TRUE(form->chkToNovamo->isVisible());
        // The operator may choose the central computer again.
        form->opt1.at(0)->click();
        EXPECT_TRUE(form->chkAdd->isVisible());
    }
    writeFile(QStringLiteral("inst/PROGRAM FILES/VARTO 2000/DBPATH.TXT"), QFile::encodeName(path(QStringLiteral("gone"))) + "\r\n");
    auto form = open();
    EXPECT_TRUE(form->lblMessage->isVisible());
    EXPECT_TRUE(form->lblMessage->text().startsWith(
        QStringLiteral("Το πρόγραμμα εγκατάστασης δεν μπορεί να εντοπίσει το Varto 2000 ή τη βάση δεδομένων.")));
    EXPECT_FALSE(form->imgGo.at(0)->isVisible());
    EXPECT_TRUE(form->imgGo.at(1)->isVisible());
    EXPECT_FALSE(form->opt1.at(0)->isEnabled());
    EXPECT_FALSE(form->chkToNovamo->isEnabled());
    QTest::keyClick(form.get(), Qt::Key_Return);  // no start picture, no start
    // The Return key does the same as the start picture, so hiding the picture has to block the
    // key too; the form is still waiting.
    EXPECT_FALSE(form->endCode());
}

TEST_F(Novamo, TheClosePictureEndsWithoutWritingAnything)
{
    RecordingLauncher launcher;
    ScriptedPrompts none;
    auto form = open();
    QTest::mouseClick(form->imgGo.at(1), Qt::LeftButton);
    EXPECT_EQ(form->endCode(), std::optional<int>(0));
    EXPECT_FALSE(form->isVisible());
    expectNothingDone(launcher);
}

TEST_F(Novamo, AMainProgramThatCannotStartIsLoggedAndShown)
{
    RecordingLauncher launcher;
    launcher.failToStart();
    ScriptedPrompts prompts;
    auto form = open();
    // Two messages come in this run, the final one before the launch and the failure after it. The
    // failure is logged too and has to be the last line.
    prompts.answer(Answer::Ok).answer(Answer::Ok);
    form->imgGo_Click(0);
    EXPECT_EQ(form->endCode(), std::optional<int>(1));
    EXPECT_EQ(prompts.texts().last(), text::MainProgramNotStarted.arg(mainProgram()));
    EXPECT_EQ(logLines(inst_->programFolder).last(), text::MainProgramNotStarted.arg(mainProgram()));
}

TEST_F(Novamo, SettingsOpenedWiderAreNarrowedAtTheStartAndMissingOnesEndIt)
{
    const QByteArray settings = QFile::encodeName(platform::os::installationSettingsPath());
    // Widened on purpose, so that the 0640 found after opening shows that the form itself narrowed
    // the file.
    ASSERT_EQ(::chmod(settings.constData(), 0644), 0);
    {
        ScriptedPrompts none;
        auto form = open();
        EXPECT_FALSE(form->endCode());
    }
    struct stat st {};
    ASSERT_EQ(::stat(settings.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // From here the settings are looked for in a folder that does not hold them. The form must
    // name the path and end, and must not create the file while trying to read it.
    qputenv("VARTO_REGISTRY_ROOT", QFile::encodeName(path(QStringLiteral("elsewhere"))));
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    auto form = open();
    EXPECT_EQ(form->endCode(), std::optional<int>(1));
    EXPECT_TRUE(prompts.lastText().contains(platform::os::installationSettingsPath()));
    EXPECT_FALSE(QFileInfo::exists(platform::os::installationSettingsPath()));
    expectNothingDone(launcher);
}

// Run only in the child process of the next test: a main program on the parent's data folder,
// its window published; it ends on the quit unless told to ignore it.
TEST(NovamoChild, DISABLED_MainProgramWindow)
{
    const QString data = qEnvironmentVariable("VARTO_CHILD_DATA");
    const bool ignore = qEnvironmentVariableIsSet("VARTO_CHILD_IGNORE_QUIT");
    // Registered first, then shown and published, and reported as ready last: the parent opens its
    // form on that line and has to find both the registration and the window.
    platform::os::RegistryLock me = platform::os::registerInstance(data, QStringLiteral("main-program"));
    ASSERT_TRUE(me.isHeld());
    QWidget window;
    window.setWindowTitle(QStringLiteral("Varto 2000 - Σχολή - Κεντρικό"));
    window.show();
    ASSERT_TRUE(platform::os::publishWindows(data));
    // endl flushes; through a pipe the line could otherwise stay in the buffer and the parent
    // would wait for it in vain.
    std::cout << "ready" << std::endl;
    QCoreApplication::exec();
    std::cout << "quit" << std::endl;
    // Starting the loop again after each quit keeps the process alive and registered, so the
    // parent has to kill it.
    while (ignore)
        QCoreApplication::exec();
    platform::os::unpublishWindows();
}

TEST_F(Novamo, RunningMainProgramsAreToldToQuitAndOneThatStaysStopsTheRun)
{
    {
        testsupport::ChildTest child(QStringLiteral("NovamoChild.DISABLED_MainProgramWindow"),
                                     {{QStringLiteral("VARTO_CHILD_DATA"), inst_->dataFolder}});
        ASSERT_TRUE(child.waitForLine(QStringLiteral("ready"))) << child.output().toStdString();
        ScriptedPrompts prompts;
        // Opening the form is enough to send the quit; the start picture is not clicked in this
        // half.
        auto form = open();
        EXPECT_TRUE(child.finish(20000)) << child.output().toStdString();
        EXPECT_TRUE(child.output().contains(QStringLiteral("quit")));
        EXPECT_EQ(MainProgramsRegistered(inst_->dataFolder), 0);
    }
    testsupport::ChildTest child(QStringLiteral("NovamoChild.DISABLED_MainProgramWindow"),
                                 {{QStringLiteral("VARTO_CHILD_DATA"), inst_->dataFolder},
                                  {QStringLiteral("VARTO_CHILD_IGNORE_QUIT"), QStringLiteral("1")}});
    ASSERT_TRUE(child.waitForLine(QStringLiteral("ready"))) << child.output().toStdString();
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    auto form = open();
    prompts.answer(Answer::Ok);
    form->imgGo_Click(0);
    EXPECT_EQ(form->endCode(), std::optional<int>(1));
    EXPECT_EQ(prompts.texts(), QStringList{text::MainProgramsRunning.arg(1).arg(inst_->dataFolder)});
    expectNothingDone(launcher);
    child.kill();
}

// The program itself, started from the medium: what ends it before its window shows.
TEST_F(Novamo, TheProgramEndsBeforeItsWindowWithoutSettingsOrOptions)
{
    const auto run = [&](const QProcessEnvironment &env) {
        const QString script = writeFile(QStringLiteral("script.txt"), "answer 1\n");
        // Both runs write to the same transcript name; removing it keeps the first run's message
        // from satisfying the second check.
        QFile::remove(platform::ui::scriptTranscriptPath(script));
        QProcessEnvironment e = env;
        e.insert(QString::fromLatin1(platform::ui::kTestScriptVariable), script);
        QProcess p;
        p.setProcessEnvironment(e);
        p.setWorkingDirectory(path(QStringLiteral("cwd")));
        p.start(QDir(FakeInstallation::binFolder()).filePath(QStringLiteral("Novamo")), {});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 1);
        return QString::fromUtf8(readFile(platform::ui::scriptTranscriptPath(script)));
    };
    QProcessEnvironment env = testsupport::SideProgramEnvironment(medium_->folder);
    env.insert(QStringLiteral("VARTO_MOUNT_TABLE"), path(QStringLiteral("mounts")));

    medium_->setOptions({QStringLiteral("α"), QStringLiteral("β")});
    EXPECT_TRUE(run(env).contains(QStringLiteral("Operations.txt")));

    // The options file is still too short here, yet the message names the settings, so a problem
    // with them is reported first.
    env.insert(QStringLiteral("VARTO_REGISTRY_ROOT"), path(QStringLiteral("elsewhere")));
    EXPECT_TRUE(run(env).contains(QStringLiteral("elsewhere"))) << "the settings' message names them";
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("elsewhere/machine/Installation.ini"))));
    EXPECT_EQ(logLines(), QStringList());
}

}  // namespace
