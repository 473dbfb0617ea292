// Start-up command files: the commands, the grammar (CR LF only, case-blind keys, the folder
// names), failures logged with the next line still run, files of untrusted owners or modes left
// alone, and the log kept until the data folder is known.
#include "core/core_state_fixture.h"

#include "lib/windows_processes.h"
#include "platform/os/codepage.h"
#include "shell/command_files.h"
#include "shell/startup_wait.h"
#include "support/recording_launcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>
#include <functional>
#include <unistd.h>
#include <gtest/gtest.h>

using varto::CommandFilesLogKept;
using varto::CommandFilesRun;
using varto::CommandLineRun;

namespace {

// Fixture for the command files. Program starts go to a recording launcher, and both kinds of
// waiting are replaced by functions that note the time instead of spending it, so a wait of two
// minutes costs almost nothing. The command files lie in a program folder whose rights are set
// here, because those rights decide whether a file runs.
class CommandFilesTest : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        varto::CommandFilesLogFlush();  // lines of earlier tests
        // The flush above hands earlier lines to the log that logLines_ records, so the list is
        // emptied after it, not before.
        logLines_.clear();
        // Mode 0755, whatever the umask of the tester: a program folder that the group may write
        // would keep the command files in it from running.
        QFile::setPermissions(programFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                   QFile::ExeOther);
        // WAITTIME ends here: the seconds are noted and nobody sleeps. The function replaced is
        // kept for TearDown.
        savedWait_ = varto::SetStartupWait([this](double s) { waits_.append(s); });
        // WAITFOR pauses through this function. The time is added before the hook runs, so
        // onPause_ sees the total including the current pause.
        savedPause_ = varto::SetWindowWaitPause([this](int ms) {
            pausedMs_ += ms;
            if (onPause_)
                onPause_();
            // Lets the window system handle what the hook did, such as closing a window, before
            // the next search for it.
            QCoreApplication::processEvents();
        });
        // Only this program's windows are searched.
        savedWindowFolder_ = qgetenv("VARTO_WINDOW_FOLDER");
        qputenv("VARTO_WINDOW_FOLDER", QFile::encodeName(path(QStringLiteral("windows"))));
        savedTmp_ = qgetenv("TMPDIR");
        // $(WinTempPath) leads to this folder in the tests, so deletions there cannot reach the
        // real temporary folder.
        QDir().mkpath(path(QStringLiteral("tmp")));
        qputenv("TMPDIR", QFile::encodeName(path(QStringLiteral("tmp"))));
    }
    void TearDown() override
    {
        for (const auto &[name, saved] : {std::pair{"TMPDIR", savedTmp_}, std::pair{"VARTO_WINDOW_FOLDER", savedWindowFolder_}}) {
            // A null value means that the variable was not set before. It is removed then, since a
            // variable set to nothing is not the same as none.
            if (saved.isNull())
                qunsetenv(name);
            else
                qputenv(name, saved);
        }
        // The replacement functions hold a pointer to this fixture, so they must be gone before it
        // is destroyed.
        varto::SetWindowWaitPause(savedPause_);
        varto::SetStartupWait(savedWait_);
        CoreStateTest::TearDown();
    }
    QString commandFile(const QString &name, const QByteArray &text)
    {
        const QString p = writeFile(QStringLiteral("program/") + name, text);
        // Mode 0644 is set outright, because a file that others may write is refused.
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        return p;
    }
    // The outcome that the log gives for the last line run.
    static QString lastOutcome()
    {
        // value() gives an empty string for an index out of range, so an empty log yields an empty
        // outcome and a failed comparison, not a crash.
        const QString line = CommandFilesLogKept().value(CommandFilesLogKept().size() - 1);
        // Takes the text between the arrow and the time: "Command file T.DRC: FORMAT = C: -> no
        // such command (at ..." gives "no such command". An outcome with its own bracket, such as
        // "could not be started (2)", stays whole, since the cut looks for " (at ".
        return line.section(QStringLiteral(" -> "), 1).section(QStringLiteral(" (at "), 0, 0);
    }

    testsupport::RecordingLauncher launcher_;
    QList<double> waits_;
    int pausedMs_ = 0;
    // Optional hook of a test, run at each pause; empty unless the test sets it.
    std::function<void()> onPause_;

private:
    varto::StartupWait savedWait_;
    varto::WaitPause savedPause_;
    QByteArray savedTmp_, savedWindowFolder_;
};

TEST_F(CommandFilesTest, ExecuteWaitForAndDeleteMe)
{
    // The file has no extension although the command asks for setup.exe: the name has to be
    // matched to the program as it is called here, and the file must be executable.
    const QString setup = writeFile(QStringLiteral("program/setup"), "#!/bin/sh\n");
    QFile::setPermissions(setup, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The text is stored in Windows-1253 with CR LF, so the Greek window title matches only if the
    // file is decoded from that code page.
    const QString drc = commandFile(QStringLiteral("UPDATE.DRC"),
                                    platform::os::toCodePage(QStringLiteral("EXECUTE = setup.exe /quiet \"C:\\My Folder\"\r\n"
                                                                            "WaitFor=Εγκατάσταση\r\n"
                                                                            "DELETEME\r\n"),
                                                             platform::os::CodePage::Windows1253));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Εγκατάσταση"));
    window.show();
    int launchedBeforeWait = -1;
    onPause_ = [&] {
        // The first pause alone records the number of starts; -1 means that no pause has come yet.
        if (launchedBeforeWait < 0)
            launchedBeforeWait = launcher_.count();
        // Closes the window once three seconds have been counted. The total checked below is
        // exactly 3000, so the wait must stop at the first search that no longer finds it.
        if (pausedMs_ >= 3000)
            window.close();
    };

    CommandFilesRun();

    EXPECT_EQ(launchedBeforeWait, 1) << "the program starts before the wait";
    ASSERT_EQ(launcher_.count(), 1);
    EXPECT_EQ(launcher_.records().at(0).program, setup);
    // The quotes hold the path with a space together as one argument and are themselves dropped.
    EXPECT_EQ(launcher_.records().at(0).arguments, (QStringList{QStringLiteral("/quiet"), QStringLiteral("C:\\My Folder")}));
    // EXECUTE does not wait for the program to end; waiting is left to the WAITFOR line.
    EXPECT_FALSE(launcher_.records().at(0).waited);
    EXPECT_EQ(pausedMs_, 3000) << "the start-up waits while the window is open";
    EXPECT_FALSE(QFile::exists(drc)) << "the command file deleted itself";

    const QStringList kept = CommandFilesLogKept();
    // One line for the start of the file and one for each of its three commands.
    ASSERT_EQ(kept.size(), 4);
    EXPECT_TRUE(kept.at(0).startsWith(QStringLiteral("Command file UPDATE.DRC runs (at ")));
    EXPECT_TRUE(kept.at(1).startsWith(
        QStringLiteral("Command file UPDATE.DRC: EXECUTE = setup.exe /quiet \"C:\\My Folder\" -> started (at ")));
    EXPECT_TRUE(kept.at(3).startsWith(QStringLiteral("Command file UPDATE.DRC: DELETEME -> deleted")));
}

TEST_F(CommandFilesTest, LinesAndTheirOutcomes)
{
    const QString tmp = path(QStringLiteral("tmp"));
    writeFile(QStringLiteral("tmp/old.tmp"), "old");
    // A name that begins with a dot is hidden here, and DELETEFILE reports it as no such file and
    // leaves it.
    writeFile(QStringLiteral("tmp/.hidden"), "stays");
    const QString source = writeFile(QStringLiteral("new/VARTO.INI"), "new");
    const QString target = writeFile(QStringLiteral("prog/VARTO.INI"), "old");
    // The target is read-only, and COPYFILE has to replace it all the same.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Must keep its text when the source is missing, so a failed copy may not empty or remove the
    // target first.
    const QString kept = writeFile(QStringLiteral("prog/KEPT.INI"), "kept");

    // Each case is a line, its logged outcome and a check of the effect itself. Keys are accepted
    // in any case. A number that cannot be read counts as 0, and a bare LF does not end a line:
    // "WAITTIME=1\nWAITTIME=2" waits 1 second, once.
    const struct {
        QString line;
        QString outcome;
        std::function<bool()> check;
    } cases[] = {
        {QStringLiteral("waittime = 2.5"), QStringLiteral("waited 2.5 s"), [&] { return waits_.last() == 2.5; }},
        {QStringLiteral("WAITTIME=abc"), QStringLiteral("waited 0 s"), [&] { return waits_.last() == 0; }},
        {QStringLiteral("WAITTIME=1\nWAITTIME=2"), QStringLiteral("waited 1 s"), [&] { return waits_.last() == 1; }},
        {QStringLiteral("DELETEFILE = $(wintemppath)/old.tmp"), QStringLiteral("deleted"),
         [&] { return !QFile::exists(tmp + QStringLiteral("/old.tmp")); }},
        {QStringLiteral("DeleteFile=$(WinTempPath)/.hidden"), QStringLiteral("no such file"),
         [&] { return QFile::exists(tmp + QStringLiteral("/.hidden")); }},
        {QStringLiteral("DELETEFILE=$(WinTempPath)/*.tmp"), QStringLiteral("a name with wildcards names no single file; nothing deleted"),
         [] { return true; }},
        {QStringLiteral("COPYFILE = ") + source + QStringLiteral(" | ") + target, QStringLiteral("copied"),
         [&] { return readFile(target) == "new"; }},
        {QStringLiteral("COPYFILE = ") + path(QStringLiteral("new/MISSING.INI")) + QStringLiteral(" | ") + kept,
         QStringLiteral("no such source; nothing copied"), [&] { return readFile(kept) == "kept"; }},
        {QStringLiteral("COPYFILE = ") + source, QStringLiteral("no target after \"|\"; nothing copied"),
         [&] { return readFile(kept) == "kept"; }},
        {QStringLiteral("COPYFILE = ") + source + QStringLiteral(" | ") + path(QStringLiteral("nofolder/X.INI")),
         QStringLiteral("copy failed"), [] { return true; }},
        {QStringLiteral("EXECUTE = "), QStringLiteral("no program named"), [&] { return launcher_.count() == 0; }},
        {QStringLiteral("EXECUTE=vartonoprogram.exe /x"), QStringLiteral("could not be started (2)"),
         [&] { return launcher_.count() == 0; }},
        {QStringLiteral("FORMAT = C:"), QStringLiteral("no such command"), [] { return true; }},
        {QStringLiteral("=x"), QStringLiteral("no such command"), [] { return true; }},
        {QStringLiteral("WAITFOR = Κανένα παράθυρο"), QStringLiteral("no such window open"), [&] { return pausedMs_ == 0; }},
    };
    for (const auto &c : cases) {
        // T.DRC is just a label for the log here; no such file exists. The outcome is read before
        // the next run, as lastOutcome looks at the last line alone.
        CommandLineRun(c.line, QStringLiteral("T.DRC"));
        EXPECT_EQ(lastOutcome(), c.outcome) << c.line.toStdString();
        EXPECT_TRUE(c.check()) << c.line.toStdString();
    }
    EXPECT_EQ(CommandFilesLogKept().size(), int(std::size(cases))) << "every line is logged";
}

TEST_F(CommandFilesTest, AWindowThatNeverClosesIsWaitedForUpToTheLimit)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Setup"));
    window.show();
    // The title is "Setup", so the search is blind to case. No hook closes the window, and the
    // wait has to end by its own limit of 120 s, counted in pauses.
    CommandLineRun(QStringLiteral("WAITFOR=setup"), QStringLiteral("T.DRC"));
    EXPECT_EQ(pausedMs_, 120000);
    EXPECT_EQ(lastOutcome(), QStringLiteral("the window is still open after 120 s; going on"));
}

TEST_F(CommandFilesTest, FilesRunOneAfterTheOtherAndOnlyTrustedOnes)
{
    // The first file replaces the second before the second is read.
    writeFile(QStringLiteral("flag1"), "1");
    writeFile(QStringLiteral("flag2"), "2");
    writeFile(QStringLiteral("flag3"), "3");
    // The text has no line end at all, so a last line without CR LF still counts as a command.
    const QString replacement = writeFile(QStringLiteral("B.new"), "DELETEFILE=" + path(QStringLiteral("flag2")).toUtf8());
    // The copy has to pass the same check of rights as a file written in place.
    QFile::setPermissions(replacement, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    commandFile(QStringLiteral("A.DRC"), "COPYFILE=" + replacement.toUtf8() + "|" +
                                             path(QStringLiteral("program/B.drc")).toUtf8());
    // If this text ran, flag1 would vanish. A.DRC puts the replacement in its place first, so
    // flag2 must vanish instead.
    commandFile(QStringLiteral("B.drc"), "DELETEFILE=" + path(QStringLiteral("flag1")).toUtf8());
    const QString open = commandFile(QStringLiteral("C.DRC"), "DELETEFILE=" + path(QStringLiteral("flag3")).toUtf8());
    // Adds writing by others to 0644, which gives the 0646 named in the log.
    QFile::setPermissions(open, QFile::permissions(open) | QFile::WriteOther);

    CommandFilesRun();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("flag1"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("flag2"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("flag3")))) << "a file that others may write does not run";
    // The refusal of C.DRC is the last line, as the files are taken in the order of their names.
    EXPECT_TRUE(CommandFilesLogKept().last().startsWith(
        QStringLiteral("Command file C.DRC not run: the file may be written by others (mode 0646)")));

    // A program folder that the group may write: nothing in it runs.
    QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(programFolder(), QFile::permissions(programFolder()) | QFile::WriteGroup);
    // The log goes on growing, so the second run is read from this position.
    const int before = int(CommandFilesLogKept().size());
    CommandFilesRun();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("flag3"))));
    const QStringList kept = CommandFilesLogKept().mid(before);
    // A.DRC, B.drc and C.DRC are all still there, with one refusal for each.
    ASSERT_EQ(kept.size(), 3);
    for (const QString &line : kept)
        EXPECT_TRUE(line.contains(QStringLiteral(" not run: the program folder may be written by others"))) << line.toStdString();

    // A file of another user (only root can give one away).
    if (::geteuid() != 0 || QFileInfo(QCoreApplication::applicationFilePath()).ownerId() != 0)
        return;
    // The folder is closed to the group again, or it would be the reason for the refusal instead
    // of the owner.
    QFile::setPermissions(programFolder(), QFile::permissions(programFolder()) & ~QFile::WriteGroup);
    // With the folder in order the old files would run again, and C.DRC, no longer open to others,
    // would delete flag3 and spoil the check.
    for (const QString &name : {QStringLiteral("A.DRC"), QStringLiteral("B.drc"), QStringLiteral("C.DRC")})
        QFile::remove(path(QStringLiteral("program/") + name));
    const QString foreign = commandFile(QStringLiteral("D.DRC"), "DELETEFILE=" + path(QStringLiteral("flag3")).toUtf8());
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 4242, 4242), 0);
    CommandFilesRun();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("flag3"))));
    EXPECT_TRUE(CommandFilesLogKept().last().startsWith(
        QStringLiteral("Command file D.DRC not run: the file belongs to user 4242, neither root nor the owner of the program")));
}

TEST_F(CommandFilesTest, TheLogIsKeptUntilTheDataFolderIsKnown)
{
    const QString dataFolder = varto::State().DataFolderPath;
    // Without a data folder the flush has nowhere to write, and the line must not be lost.
    varto::State().DataFolderPath.clear();
    CommandLineRun(QStringLiteral("FORMAT = C:"), QStringLiteral("T.DRC"));
    varto::CommandFilesLogFlush();
    EXPECT_EQ(CommandFilesLogKept().size(), 1) << "no data folder: the line stays kept";
    EXPECT_TRUE(logLines_.isEmpty());

    varto::State().DataFolderPath = dataFolder;
    varto::CommandFilesLogFlush();
    // A flush that succeeds hands the line over and empties the kept list, so it is not written
    // twice.
    EXPECT_TRUE(CommandFilesLogKept().isEmpty());
    ASSERT_EQ(logLines_.size(), 1);
    EXPECT_TRUE(logLines_.at(0).startsWith(QStringLiteral("Command file T.DRC: FORMAT = C: -> no such command (at ")));
}

TEST_F(CommandFilesTest, NoCommandFileNothingHappens)
{
    CommandFilesRun();
    // Not even an opening line is logged when there is no file to run.
    EXPECT_TRUE(CommandFilesLogKept().isEmpty());
    EXPECT_EQ(launcher_.count(), 0);
}

}  // namespace
