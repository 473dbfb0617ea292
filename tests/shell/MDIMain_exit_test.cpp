// The main window's exit: the question, the duties of the last instance, the copies, the stored
// place, the folder back-up program and the end; the two timers.
#include "shell/MDIMain.h"

#include "../core/core_state_fixture.h"
#include "core/enrolment_links.h"
#include "core/instances.h"
#include "core/working_state.h"
#include "platform/db/database.h"
#include "platform/os/files.h"
#include "platform/os/installation.h"
#include "platform/os/instance_registry.h"
#include "platform/os/program_folder.h"
#include "platform/ui/form_window.h"
#include "platform/ui/twips.h"
#include "shell/exit_duties.h"
#include "support/fatal.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "lib/windows_processes.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

// Converted once and compared in two places: as the detail of the fatal end and as the last line
// of the log.
const QString kTerminated = QString::fromLatin1(kExitTerminatedLine);

// Each test gets a main window of its own over the base fixture's databases. Questions are
// answered from a script and started programs are recorded, so a test can check what the exit
// asked and what it started.
class MainExit : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        State().TerminalName = QStringLiteral("ΓΡΑΦΕΙΟ");
        State().CurrentUserName = QStringLiteral("Μαρία");
        State().InstanceGUID = QStringLiteral("3f2a1b0c-9d8e-4f7a-8b6c-5d4e3f2a1b0c");
        // 777 is a marker for the stored place. If MAINFORMTOP still reads 777 after an exit, the
        // exit wrote no place; MainFormX is left NULL here for the same check.
        exec(common_, QStringLiteral("INSERT INTO TERMINALS (COMPUTERNAME, MAINFORMTOP) VALUES ('ΓΡΑΦΕΙΟ', 777)"));
        // The link starts positive, because scrambled() tells a scrambled table by a negative AGM.
        exec(branch_, QStringLiteral("INSERT INTO M_ETHSIA (AGM, MASTER_ID, MAUHMA) VALUES (15, 1015, 'Πιάνο')"));
        backup_ = path(QStringLiteral("home/backup"));
        // The environment belongs to the whole process, so the former value is kept here for
        // TearDown to put back.
        oldBackup_ = qgetenv("VARTO_EXIT_BACKUP_FOLDER");
        qputenv("VARTO_EXIT_BACKUP_FOLDER", QFile::encodeName(backup_));
        QFile::setPermissions(writeFile(QStringLiteral("program/Pakfold"), "#!/bin/sh\n"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        main_ = std::make_unique<MDIMain>();
        // The test of the stored place expects this 900 by 600 size again, converted to twips.
        main_->resize(900, 600);
        main_->move(40, 30);
        main_->show();
    }
    void TearDown() override
    {
        // The window goes first, while the databases and the working state of the base fixture are
        // still there.
        main_.reset();
        qputenv("VARTO_EXIT_BACKUP_FOLDER", oldBackup_);
        // Drops a registration that may be left when a test does not run the exit to its end, so
        // that it does not reach the next test.
        InstanceUnregister();
        CoreStateTest::TearDown();
    }
    // An UPDATE only: the setting must already have its row in SYSTEM_ZQ, otherwise nothing
    // changes and the test runs with the old state.
    void setting(const QString &name, const QString &value)
    {
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"), {value, name});
    }
    // The close command, expected to end the program.
    void closeExpectingEnd()
    {
        QString detail;
        // EXPECT_FATAL takes the end of the program as the expected result and hands over its
        // detail, so the test can go on to look at what the exit left behind.
        EXPECT_FATAL(main_->mnuClose_Click(), detail);
        EXPECT_EQ(detail, kTerminated);
        // Guards last(), which must not be called on an empty list. A failed ASSERT leaves only
        // this helper; the calling test carries on.
        ASSERT_FALSE(logLines_.isEmpty());
        EXPECT_EQ(logLines_.last(), kTerminated);
    }
    // Compares whole lines, not parts of them, so a test must give the line exactly as it was
    // logged.
    bool logged(const QString &line) const { return logLines_.contains(line); }
    // MIN finds a single negative link among positive ones, so one scrambled row is enough for
    // true.
    bool scrambled() const { return scalar(branch_, QStringLiteral("SELECT MIN(AGM) FROM M_ETHSIA")).toDouble() < 0; }
    QString pakfold() const { return platform::os::joinPath(programFolder(), QStringLiteral("Pakfold")); }
    // Sorting by name puts the COMMON copies before those of P001. A folder that does not exist
    // gives an empty list, so "no copies" also holds when the folder was not made.
    QStringList copies() const
    {
        return QDir(backup_).entryList(QDir::Files, QDir::Name);
    }

    // Built in SetUp and destroyed in TearDown, so the prompts and the launcher below, which are
    // made with the fixture, are there for its whole life.
    std::unique_ptr<MDIMain> main_;
    testsupport::ScriptedPrompts prompts_;
    testsupport::RecordingLauncher launcher_;
    QString backup_;
    QByteArray oldBackup_;
};

// No must stop the exit before its first step: no log line, no started program, and the window
// still shown and still registered as the main window.
TEST_F(MainExit, AnsweringNoKeepsTheProgramRunningWithNothingLogged)
{
    prompts_.answer(Answer::No);
    main_->mnuClose_Click();
    ASSERT_EQ(prompts_.count(), 1);
    EXPECT_EQ(prompts_.messages()[0].request.text, QString::fromUtf8(kExitQuestion));
    EXPECT_EQ(prompts_.messages()[0].request.buttons, platform::ui::Buttons::YesNo);
    EXPECT_EQ(prompts_.messages()[0].request.icon, platform::ui::Icon::Question);
    EXPECT_TRUE(logLines_.isEmpty());
    EXPECT_EQ(launcher_.count(), 0);
    EXPECT_TRUE(main_->isVisible());
    EXPECT_EQ(MainWindow(), main_.get());
}

TEST_F(MainExit, YesAloneScramblesWritesTheStatisticsAndStartsTheFolderBackUp)
{
    setting(QStringLiteral("StatWriteOnExit"), QStringLiteral("True"));
    prompts_.answer(Answer::Yes);
    // Taken before the close, since the window is no longer visible afterwards.
    testsupport::saveTestPicture(main_.get(), QStringLiteral("MDIMain_frame"));
    closeExpectingEnd();

    // These are the lines in the order the exit must write them: the answer, the check for other
    // instances, the scrambling, the call of the back-up program and the end.
    const QStringList expected{QString::fromLatin1(kExitProceedLine), QStringLiteral("I am Alone"),
                               QStringLiteral("QueryUnload Encr Start"), QStringLiteral("QueryUnload Encr End"),
                               QStringLiteral("Call ->") + pakfold() + QStringLiteral(" Varto|") + State().DataFolderPath,
                               kTerminated};
    // Other lines may stand in the log, so only the expected ones are kept. The comparison then
    // fails on a missing line, a wrong order or a line logged twice.
    QStringList ours;
    for (const QString &l : logLines_)
        if (expected.contains(l))
            ours.append(l);
    EXPECT_EQ(ours, expected) << logLines_.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(scrambled());
    // One row of statistics, written because StatWriteOnExit was turned on above.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM SINFO")), Variant(1));
    ASSERT_EQ(launcher_.count(), 1);
    // Title and data folder travel as one argument joined by "|", not as two.
    EXPECT_TRUE(launcher_.launched(pakfold(), {QStringLiteral("Varto|") + State().DataFolderPath}));
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_FALSE(main_->isVisible());
    EXPECT_FALSE(InstanceIsRegistered());
    EXPECT_TRUE(copies().isEmpty()) << "BackUpAtTermination is off";
}

// The argument is asked for directly, without an exit. The second call sees the changed setting at
// once: "Varto" becomes "Varto_" followed by the name of the current operator.
TEST_F(MainExit, TheBackUpTitleNamesTheOperatorWhenEachOperatorKeepsHisOwnSet)
{
    EXPECT_EQ(BackUpArgument(), QStringLiteral("Varto|") + State().DataFolderPath);
    setting(QStringLiteral("BackUpCallByUser"), QStringLiteral("True"));
    EXPECT_EQ(BackUpArgument(), QStringLiteral("Varto_Μαρία|") + State().DataFolderPath);
}

// Run only in the child process of the next test: an instance of the program on the parent's data
// folder, which stays until it is killed.
TEST(MainExitChild, DISABLED_RunAsAnotherInstance)
{
    // The data folder comes through the environment, because this test runs in a process of its
    // own and cannot see the parent's working state.
    const QString folder = qEnvironmentVariable("VARTO_CHILD_DATA");
    platform::os::RegistryLock me = platform::os::registerInstance(folder, QStringLiteral("helper-instance"));
    ASSERT_TRUE(me.isHeld());
    // endl also flushes. With output going to a pipe, a plain newline could stay in the buffer and
    // the parent would wait in vain.
    std::cout << "ready" << std::endl;
    // The minute is an upper limit: if the parent fails before it kills this process, the child
    // still ends by itself.
    QTest::qWait(60000);
}

TEST_F(MainExit, WhileAnotherInstanceRunsNothingButTheFolderBackUpIsDone)
{
    // Both settings are on, so missing statistics and copies can only come from the other instance
    // and not from a duty that was turned off.
    setting(QStringLiteral("StatWriteOnExit"), QStringLiteral("True"));
    setting(QStringLiteral("BackUpAtTermination"), QStringLiteral("True"));
    testsupport::ChildTest helper(QStringLiteral("MainExitChild.DISABLED_RunAsAnotherInstance"),
                                  {{QStringLiteral("VARTO_CHILD_DATA"), State().DataFolderPath}});
    // Without this wait the child might not be registered yet, and AmIAlone() could still answer
    // true.
    ASSERT_TRUE(helper.waitForLine(QStringLiteral("ready"))) << helper.output().toStdString();
    EXPECT_FALSE(AmIAlone());

    prompts_.answer(Answer::Yes);
    closeExpectingEnd();
    EXPECT_FALSE(logged(QStringLiteral("I am Alone")));
    EXPECT_FALSE(logged(QStringLiteral("I am Alone. Calling BackUp.")));
    EXPECT_FALSE(scrambled());
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM SINFO")), Variant(0));
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_TRUE(launcher_.launched(pakfold(), {QStringLiteral("Varto|") + State().DataFolderPath}));

    // A killed instance does not count.
    helper.kill();
    EXPECT_TRUE(AmIAlone());
}

// Statistics are turned on too, yet none are written: with this file present they fall away
// together with the question and the scrambling, while the place, the copies, the back-up program
// and the clearing of temporary files remain.
TEST_F(MainExit, WithSkipQueryUnloadNothingIsAskedOrScrambledButTheRestIsDone)
{
    setting(QStringLiteral("BackUpAtTermination"), QStringLiteral("True"));
    setting(QStringLiteral("StatWriteOnExit"), QStringLiteral("True"));
    writeFile(QStringLiteral("program/SKIP_QUNLOAD.TXT"), "");
    // Three files mark the limits of the clearing: a .tmp in the program folder goes, another kind
    // of file there stays, and a .tmp outside that folder stays.
    writeFile(QStringLiteral("program/work1.tmp"), "x");
    writeFile(QStringLiteral("program/keep.txt"), "x");
    writeFile(QStringLiteral("elsewhere.tmp"), "x");
    closeExpectingEnd();  // no prompt scripted: none may come

    EXPECT_FALSE(logged(QString::fromLatin1(kExitProceedLine)));
    EXPECT_FALSE(scrambled());
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM SINFO")), Variant(0));
    // The window was moved to 30 pixels from the top, far from the marker 777, so any other value
    // shows that the place was written.
    EXPECT_NE(scalar(common_, QStringLiteral("SELECT MAINFORMTOP FROM TERMINALS")), Variant(777.0));
    EXPECT_FALSE(scalar(common_, QStringLiteral("SELECT MainFormX FROM TERMINALS")).isNull());
    EXPECT_TRUE(logged(QStringLiteral("I am Alone. Calling BackUp.")));
    // One copy of the common database and one of the current branch, both numbered from 000001 in
    // an empty folder.
    EXPECT_EQ(copies(), (QStringList{QStringLiteral("COMMON_000001.BDB"), QStringLiteral("P001_000001.BDB")}));
    EXPECT_TRUE(launcher_.launched(pakfold(), {QStringLiteral("Varto|") + State().DataFolderPath}));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("program/work1.tmp"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("program/keep.txt"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("elsewhere.tmp"))));
}

TEST_F(MainExit, AnInstanceThatScramblesKeepsTheOthersFromTheDutiesAndTheCopies)
{
    setting(QStringLiteral("BackUpAtTermination"), QStringLiteral("True"));
    // An empty file in the data folder is enough as the sign. It is met twice, once before the
    // duties and once before the copies, and each time leaves a log line of its own.
    writeFile(QStringLiteral("data/QuitOnProgress.SGN"), "");
    prompts_.answer(Answer::Yes);
    closeExpectingEnd();
    EXPECT_TRUE(logged(QStringLiteral("QuitOnProgress.SGN Encountered")));
    EXPECT_TRUE(logged(QStringLiteral("QuitOnProgress.SGN Encountered. BackUp canceled")));
    EXPECT_FALSE(logged(QStringLiteral("I am Alone")));
    EXPECT_FALSE(scrambled());
    EXPECT_TRUE(copies().isEmpty());
}

TEST_F(MainExit, NoEncryptLogLeavesTheLinksPlainAndIsLogged)
{
    // This sign lies in the program folder, unlike QuitOnProgress.SGN, which lies in the data
    // folder.
    writeFile(QStringLiteral("program/NOENCRYPT.LOG"), "");
    prompts_.answer(Answer::Yes);
    closeExpectingEnd();
    EXPECT_TRUE(logged(QStringLiteral("NOENCRYPT.LOG file encountered")));
    EXPECT_FALSE(logged(QStringLiteral("QueryUnload Encr Start")));
    EXPECT_FALSE(scrambled());
}

TEST(ExitWindowPlace, TopAndLeftFarOffTheScreenBecomeZero)
{
    const QSize screen(19200, 14400);
    // The cases fix a margin of 500. Top -400 stays but -800 becomes 0; left -501 becomes 0. On
    // the far side the limits are 19200 - 500 = 18700 and 14400 - 500 = 13900: these values stay,
    // one more becomes 0. Left and top are judged separately, and the size is left alone.
    struct Case {
        QRect in;
        QRect out;
    } cases[] = {
        {{300, -800, 9000, 6000}, {300, 0, 9000, 6000}},
        {{300, -400, 9000, 6000}, {300, -400, 9000, 6000}},
        {{-501, 200, 9000, 6000}, {0, 200, 9000, 6000}},
        {{18701, 13901, 9000, 6000}, {0, 0, 9000, 6000}},
        {{18700, 13900, 9000, 6000}, {18700, 13900, 9000, 6000}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExitWindowPlaceCorrected(c.in, screen), c.out) << c.in.left() << "," << c.in.top();
}

TEST_F(MainExit, AMinimisedWindowLeavesTheStoredPlaceAsItWas)
{
    // Must come before the close, because the exit looks at the state of the window at that
    // moment. Both the marker and the NULL in MainFormX then have to survive.
    platform::ui::setFormWindowState(main_.get(), platform::ui::kWindowMinimized);
    prompts_.answer(Answer::Yes);
    closeExpectingEnd();
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT MAINFORMTOP FROM TERMINALS")), Variant(777.0));
    EXPECT_TRUE(scalar(common_, QStringLiteral("SELECT MainFormX FROM TERMINALS")).isNull());
}

TEST_F(MainExit, ANormalWindowStoresItsPlaceInTwips)
{
    prompts_.answer(Answer::Yes);
    // Read before the close, while the window is still on the screen.
    const QPoint corner = main_->frameGeometry().topLeft();
    closeExpectingEnd();
    // At 96 dots per inch a pixel is 1440 / 96 = 15 twips, so the tolerance allows a rounding
    // difference of one pixel.
    EXPECT_NEAR(scalar(common_, QStringLiteral("SELECT MAINFORMLEFT FROM TERMINALS")).toDouble(),
                platform::ui::pixelsToTwipsX(corner.x()), 15);
    // Despite its name, MainFormX holds the width: 900 pixels are 13500 twips at 15 twips to the
    // pixel. MainFormY holds the height in the same way.
    EXPECT_NEAR(scalar(common_, QStringLiteral("SELECT MainFormX FROM TERMINALS")).toDouble(),
                platform::ui::pixelsToTwipsX(900), 15);
    EXPECT_NEAR(scalar(common_, QStringLiteral("SELECT MainFormY FROM TERMINALS")).toDouble(),
                platform::ui::pixelsToTwipsY(600), 15);
}

TEST_F(MainExit, CopiesOfTwoExitsAreNumberedOnPrivateAndOpenWithTheKey)
{
    // Called directly, without an exit, so the links are not scrambled and two rounds fit in one
    // test. The second round must take the next number for each database and keep the first
    // copies.
    BackUpMDB();
    BackUpMDB();
    EXPECT_EQ(copies(), (QStringList{QStringLiteral("COMMON_000001.BDB"), QStringLiteral("COMMON_000002.BDB"),
                                     QStringLiteral("P001_000001.BDB"), QStringLiteral("P001_000002.BDB")}));
    // All rights of group and others in one mask; combined with the rights of the folder it must
    // leave nothing.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(backup_) & others, QFileDevice::Permissions());
    for (const QString &name : copies()) {
        const QString copy = QDir(backup_).filePath(name);
        // A plain SQLite file begins with this text, so its absence shows encryption. The next
        // check opens the copy and reads its tables, which proves it is not just damaged.
        EXPECT_FALSE(readFile(copy).startsWith("SQLite format 3")) << name.toStdString() << " is not encrypted";
        EXPECT_GT(scalar(copy, QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toInt(), 0) << name.toStdString();
    }
    // The content is checked as well: the second copy still holds the link 15 from SetUp.
    EXPECT_EQ(scalar(QDir(backup_).filePath(QStringLiteral("P001_000002.BDB")),
                     QStringLiteral("SELECT AGM FROM M_ETHSIA")),
              Variant(15));
    EXPECT_TRUE(logged(QStringLiteral("BackUp Started at ") + backup_));
    EXPECT_TRUE(logged(QStringLiteral("BackUp File P001_000002.BDB Copied Success")));
    EXPECT_TRUE(logged(QStringLiteral("BackUp File COMMON_000002.BDB Copied Success")));
}

TEST_F(MainExit, ACopyThatFailsIsLoggedAndShownAndTheExitGoesOn)
{
    setting(QStringLiteral("BackUpAtTermination"), QStringLiteral("True"));
    // A file under the folder's name keeps the folder from being made, so the copying must fail.
    writeFile(QStringLiteral("home/backup"), "a file where the folder should be");
    // The script holds two answers in the order they are needed: Yes to the exit question, Ok to
    // the message about the failed copy.
    prompts_.answer(Answer::Yes).answer(Answer::Ok);
    closeExpectingEnd();
    EXPECT_TRUE(logged(QStringLiteral("BackUp Error P001_")));
    ASSERT_EQ(prompts_.count(), 2);
    EXPECT_EQ(prompts_.texts().at(1), QStringLiteral("Απέτυχε η αντιγραφή ασφαλείας των βάσεων δεδομένων κατά τον τερματισμό."));
    EXPECT_TRUE(launcher_.launched(pakfold(), {QStringLiteral("Varto|") + State().DataFolderPath}));
}

TEST_F(MainExit, AReportViewInstanceAsksNothingStoresNoPlaceAndLogsNobodyOff)
{
    State().StartedFromView = true;
    ASSERT_TRUE(platform::os::setInstallationSetting(QStringLiteral("Commands/LogOff"), QStringLiteral("logoff-now")));
    // The list names the current account on purpose. Only the start from a report view can then be
    // the reason that no log-off is launched.
    setting(QStringLiteral("Sys_LogOffUserIfAccountName"), QStringLiteral("nobody-else , ") +
                                                               ComputerUserName());
    closeExpectingEnd();
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT MAINFORMTOP FROM TERMINALS")), Variant(777.0));
    ASSERT_EQ(launcher_.count(), 1);
    EXPECT_EQ(launcher_.records()[0].program, pakfold());
}

TEST_F(MainExit, AListedAccountIsLoggedOffAndAMissingBackUpProgramIsLogged)
{
    ASSERT_TRUE(platform::os::setInstallationSetting(QStringLiteral("Commands/LogOff"), QStringLiteral("logoff-now")));
    // The entry is in lower case and has a blank before it, so the match must ignore both case and
    // the blanks around the comma.
    setting(QStringLiteral("Sys_LogOffUserIfAccountName"), QStringLiteral("nobody-else , ") + ComputerUserName().toLower());
    // With the back-up program gone, the log-off command is the only launch left to record.
    QFile::remove(pakfold());
    prompts_.answer(Answer::Yes);
    closeExpectingEnd();
    ASSERT_EQ(launcher_.count(), 1);
    EXPECT_EQ(launcher_.records()[0].program, QStringLiteral("logoff-now"));
    EXPECT_TRUE(logged(programFolder() + QStringLiteral("\\Pakfold.exe Not found")));
}

TEST_F(MainExit, ChildWindowsCloseAndWithNoneTheCloseFlagStartsTheExit)
{
    auto *child = new QWidget;
    child->setObjectName(QStringLiteral("frmChild"));
    child->setAttribute(Qt::WA_DeleteOnClose);
    main_->MDIArea->addSubWindow(child)->show();
    EXPECT_TRUE(main_->ChildFormsOpen());
    // With a child open the flag only closes the children; no exit question may come yet.
    main_->ChildFormsClose(true);
    // Lets events still pending from the close run before the count of open windows is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(main_->ChildFormsOpen());
    EXPECT_EQ(prompts_.count(), 0);

    prompts_.answer(Answer::No);
    // The same call with no child left goes on to the exit. The scripted No keeps the program
    // running so that the test can finish.
    main_->ChildFormsClose(true);
    EXPECT_EQ(prompts_.count(), 1);
    EXPECT_EQ(prompts_.lastText(), QString::fromUtf8(kExitQuestion));
    EXPECT_TRUE(main_->isVisible());
}

TEST_F(MainExit, TheDutyRemindersComeEveryNMinutesWithTheTimerStopped)
{
    QList<int> shownAt;
    bool timerRan = false;
    // The hook does not know the minute, so it appends -1 and the loop below puts the minute in
    // its place. It also notes whether the timer was active during the call.
    const DutiesHook previous = SetDutiesHook([&] {
        shownAt.append(-1);
        timerRan |= main_->TmrShowDuties->isActive();
    });
    // Started here so that the test can see it stopped inside the hook and active again
    // afterwards.
    main_->TmrShowDuties->start();
    // Calls the handler once per simulated minute instead of waiting. 95 goes past the third
    // reminder at 90 without reaching a fourth at 120.
    for (int minute = 1; minute <= 95; ++minute) {
        const int before = shownAt.size();
        main_->TmrShowDuties_Timer();
        if (shownAt.size() > before)
            shownAt.last() = minute;
    }
    EXPECT_EQ(shownAt, (QList<int>{30, 60, 90}));
    EXPECT_FALSE(timerRan);
    EXPECT_TRUE(main_->TmrShowDuties->isActive());
    // The hook refers to local variables of this test, so it must not stay in place after the test
    // ends.
    SetDutiesHook(previous);
}

TEST(DutyMinutes, ASettingThatIsNoPositiveNumberIsNeverMet)
{
    // Zero, a negative number, text, no value and a fraction. A count of whole minutes cannot
    // equal 2.5, so that one is not met either.
    for (const Variant &setting : {Variant(0), Variant(-5), Variant(QStringLiteral("abc")), Variant(), Variant(2.5)}) {
        int minutes = 0;
        int shown = 0;
        for (int i = 0; i < 200; ++i)
            shown += DutyMinuteTick(minutes, setting) ? 1 : 0;
        EXPECT_EQ(shown, 0) << setting.toString().toStdString();
    }
    // With the setting 2 the first tick counts to 1 and answers false; the second reaches 2,
    // answers true and sets the counter back to 0 for the next round.
    int minutes = 0;
    EXPECT_FALSE(DutyMinuteTick(minutes, Variant(2)));
    EXPECT_TRUE(DutyMinuteTick(minutes, Variant(2)));
    EXPECT_EQ(minutes, 0);
}

}  // namespace
