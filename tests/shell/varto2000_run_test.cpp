// The main program itself, started as a separate process on a new installation (program folder
// and registry root of the test): the script logs in, the main window shows, it is closed as the
// operator would and the question answered Yes; the program ends with 0, the enrolment links
// scrambled and the text log's last line the end line.
#include "support/data_folder_fixture.h"
#include "support/fake_installation.h"

#include "lib/windows_processes.h"
#include "platform/os/codepage.h"
#include "platform/os/window_directory.h"
#include "platform/ui/script_file.h"
#include "shell/exit_duties.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// VARTO_WINDOW_FOLDER points into the test's own data folder while a test runs and is put back
// afterwards. The test drives a second process from two sides: a script file works its dialogs,
// while this process looks for the main window by its title and posts the close message to it.
// Once the process has ended, the checks read what it left behind: exit code, script transcript,
// branch database and text log.
class Varto2000Run : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // Read before it is overwritten. qgetenv gives a null array for a variable that is not
        // set, and TearDown relies on that.
        savedWindows_ = qgetenv("VARTO_WINDOW_FOLDER");
        qputenv("VARTO_WINDOW_FOLDER", QFile::encodeName(path(QStringLiteral("windows"))));
    }
    void TearDown() override
    {
        // isNull, not isEmpty: only a variable that did not exist before is removed.
        savedWindows_.isNull() ? qunsetenv("VARTO_WINDOW_FOLDER") : qputenv("VARTO_WINDOW_FOLDER", savedWindows_);
        DataFolderTest::TearDown();
    }
    QByteArray savedWindows_;
};

TEST_F(Varto2000Run, TheProgramLogsInShowsItsMainWindowAndEndsWhenClosedWithYes)
{
    const QString program = QDir(testsupport::FakeInstallation::binFolder()).filePath(QStringLiteral("Varto2000"));
    ASSERT_TRUE(QFile::exists(program));
    testsupport::FakeInstallation inst(path(QStringLiteral("root")));
    const QString common = inst.data(QStringLiteral("COMMON.MDB"));
    const QString branch = inst.data(QStringLiteral("P001.MDB"));
    // A school year begun a month ago, its start date already asked; one enrolment to scramble.
    exec(common, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = 'True' WHERE LINE_NAME = '_USED'"));
    // Reckoned from today, so the year has begun whenever the test runs. addMonths falls back to
    // the month's last day where needed: the 31st of March gives the end of February.
    exec(common, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = 'SchoolYearStartDate'"),
         {QDate::currentDate().addMonths(-1).toString(QStringLiteral("dd/MM/yyyy"))});
    exec(branch, QStringLiteral("INSERT INTO M_ETHSIA (AGM, MASTER_ID, MAUHMA) VALUES (15, 1015, 'Πιάνο')"));

    // 6 is the Yes of a Windows message box and the number the transcript check below expects
    // beside the exit question; 1 is OK.
    const QString script = writeFile(QStringLiteral("script.txt"),
                                     QStringLiteral("# a wrong code first, then the right one\n"
                                                    "type Text1 λάθος\n"
                                                    "click cmdOK\n"
                                                    "type Text1 %1\n"
                                                    "click cmdOK\n"
                                                    "answer 1\n"
                                                    "answer 6\n")
                                         .arg(QString::fromUtf8(testsupport::kTestOperatorCode))
                                         .toUtf8());
    QProcessEnvironment env = testsupport::SideProgramEnvironment(inst.programFolder, script);
    // Each variable gets a folder named after itself, so the three never share one.
    for (const char *name : {"VARTO_VIEW_TOKEN_FOLDER", "VARTO_COMMON_APPDATA", "VARTO_EXIT_BACKUP_FOLDER"})
        env.insert(QString::fromLatin1(name), path(QString::fromLatin1(name)));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(inst.programFolder);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(program, {});
    ASSERT_TRUE(run.waitForStarted(10000));

    long window = 0;
    QElapsedTimer waited;
    waited.start();
    // Waiting ends early if the process dies. qWait keeps events running here, which also keeps
    // run.state() up to date.
    while (window == 0 && run.state() == QProcess::Running && waited.elapsed() < 60000) {
        QTest::qWait(100);
        window = varto::WindowFindByTitlePart(QStringLiteral("Varto 2000 - Σχολή 1 - Κεντρικό"), true);
    }
    ASSERT_NE(window, 0) << run.readAll().toStdString();
    // Posted rather than killed, so the program goes through its own closing and asks the exit
    // question.
    EXPECT_EQ(varto::WindowMessagePost(window, platform::os::kMessageClose), 1);
    ASSERT_TRUE(run.waitForFinished(60000));
    // An exit code means something only after a normal exit.
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();

    QFile transcript(platform::ui::scriptTranscriptPath(script));
    ASSERT_TRUE(transcript.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(transcript.readAll());
    EXPECT_TRUE(lines.contains(QStringLiteral("type\tText1\t(masked)\n"))) << lines.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("λάθος")));
    EXPECT_TRUE(lines.contains(QStringLiteral("message\t6\t") + QString::fromUtf8(varto::kExitQuestion)))
        << lines.toStdString();

    // The link went in as 15; a link left untouched would still be positive.
    EXPECT_LT(scalar(branch, QStringLiteral("SELECT MIN(AGM) FROM M_ETHSIA")).toDouble(), 0);
    QFile log(inst.data(QStringLiteral("VartoLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log ends its lines with CR LF; without SkipEmptyParts the last element would be the
    // empty piece after the final one.
    QStringList logLines = platform::os::fromCodePage(log.readAll(), platform::os::CodePage::Windows1253)
                               .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(logLines.isEmpty());
    EXPECT_TRUE(logLines.last().endsWith(QString::fromLatin1(varto::kExitTerminatedLine))) << logLines.last().toStdString();
    // Two attempts at the code still leave a single line for the login form.
    EXPECT_TRUE(logLines.filter(QStringLiteral(";LogoForm")).size() == 1);
}

}  // namespace
