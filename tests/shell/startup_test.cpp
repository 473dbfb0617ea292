// The start-up in this process: the data folder from DBPATH.TXT or the folder list, the branch and
// school checks with the registry books of the branch made current, the caption, the report-view
// command line and its one-time token, and a whole report-view start up to its main window.
#include "shell/LogoForm.h"
#include "shell/MDIMain.h"
#include "shell/branch_current.h"
#include "shell/command_files.h"
#include "shell/frmT_DBPath.h"
#include "shell/startup.h"
#include "shell/view_start.h"

#include "../core/data_folder_state.h"
#include "core/instances.h"
#include "core/operators.h"
#include "core/text_log.h"
#include "core/working_state.h"
#include "lib/access_code.h"
#include "platform/os/clock.h"
#include "platform/os/codepage.h"
#include "platform/os/window_directory.h"
#include "support/fake_printers.h"
#include "support/fatal.h"
#include "support/modal_window.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace varto;

namespace {

const QString kMaria = QStringLiteral("Μαρία");

// Each test starts with a new data folder holding two branches and with one ordinary operator
// logged in, whose last branch is 1 and last school 3. The start-up functions read and change the
// shared State() and the USERS row, and the tests check both.
class StartupTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        // The old values have to be read before the lines below replace them; TearDown puts them
        // back.
        for (const char *name : {"VARTO_WINDOW_FOLDER", "VARTO_VIEW_TOKEN_FOLDER", "VARTO_COMMON_APPDATA"})
            savedEnv_.insert(name, qgetenv(name));
        // These folders lie inside the test's own directory, so window files, view tokens and
        // application data of the real user are not touched.
        qputenv("VARTO_WINDOW_FOLDER", QFile::encodeName(path(QStringLiteral("windows"))));
        qputenv("VARTO_VIEW_TOKEN_FOLDER", QFile::encodeName(path(QStringLiteral("tokens"))));
        qputenv("VARTO_COMMON_APPDATA", QFile::encodeName(path(QStringLiteral("appdata"))));
        folder_ = useNewDataFolder();
        // Taken from the state only after useNewDataFolder has pointed it at the new folder. The
        // tests keep using this copy even after startChild has cleared the state.
        common_ = State().CommonDBPath;
        // The access code is stored as a hash; logIn finds this row by hashing the same text. The
        // operator is not an administrator.
        exec(common_, QStringLiteral("INSERT INTO USERS (USER_CODE, USER_NAME, USER_ROLE, USER_ISADMIN, LAST_BRANCH_ID, "
                                     "LAST_SCHOOL_ID) VALUES (?, ?, 1, 0, 1, 3)"),
             {AccessCodeHash(QStringLiteral("ΜΑΡΙΑ-7")), kMaria});
        // A second branch with its own database and registry books.
        exec(common_, QStringLiteral("INSERT INTO BRANCHES (BRANCH_ID, BRANCHNAME, MDBNAME, YPPOBook, ACTIVE) "
                                     "VALUES (2, 'Βόρειο', 'P002.MDB', 'YPPO2.MDB', 1)"));
        // The second branch starts as a copy of the first, with the same tables and contents, so a
        // test that must tell them apart has to add different rows.
        ASSERT_TRUE(QFile::copy(folder_ + QStringLiteral("/P001.MDB"), folder_ + QStringLiteral("/P002.MDB")));
        ASSERT_TRUE(QFile::copy(State().RegistryBookDBPath, folder_ + QStringLiteral("/YPPO2.MDB")));
        // Needs the USERS row inserted above.
        logIn();
        // The program's ends say so in a message box that only has OK.
        prompts_.answerAllWith(platform::ui::Answer::Ok);
    }
    void TearDown() override
    {
        // Undoes what a start in this process may have registered and published, while the test's
        // folders and environment are still in place.
        InstanceUnregister();
        platform::os::unpublishWindows();
        // A null value means that the variable wasn't set before. It is unset again, because an
        // empty value would not be the same as none.
        for (auto it = savedEnv_.cbegin(); it != savedEnv_.cend(); ++it)
            it.value().isNull() ? qunsetenv(it.key().constData()) : qputenv(it.key().constData(), it.value());
        WorkingStateTest::TearDown();
    }
    // Loads the operator's details into the state from the access code's hash. mariaId() is
    // meaningful only after this.
    void logIn()
    {
        State().CurrentUserCode = AccessCodeHash(QStringLiteral("ΜΑΡΙΑ-7"));
        ASSERT_TRUE(VartoUserInfoGet(State().CurrentUserCode));
    }
    qint32 mariaId() const { return State().CurrentUserID; }
    // The field name is pasted into the statement, so it has to be a column of USERS. A NULL
    // column comes back as an empty string.
    QString mariaField(const QString &field) const
    {
        return scalar(common_, QStringLiteral("SELECT ") + field + QStringLiteral(" FROM USERS WHERE USER_NAME = '") +
                                   kMaria + QLatin1Char('\''))
            .toString();
    }
    // Only updates: a setting without a row in SYSTEM_ZQ stays absent, and nothing reports it.
    void setting(const QString &name, const QString &value)
    {
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"), {value, name});
    }
    // Takes operator names separated by commas. A branch whose text is empty is open to every
    // operator, which the tests use to open a branch again.
    void allow(int branch, const QString &users)
    {
        exec(common_, QStringLiteral("UPDATE BRANCHES SET USERSALLOW = ? WHERE BRANCH_ID = ") + QString::number(branch),
             {users});
    }
    // Pads with two fixed zeros, so it fits branch numbers 1 to 9 only.
    QString branchDb(int branch) const { return folder_ + QStringLiteral("/P00") + QString::number(branch) + ".MDB"; }

    QString folder_;
    QString common_;
    testsupport::ScriptedPrompts prompts_;
    testsupport::FakePrinters printers_{{QStringLiteral("Laser")}, QStringLiteral("Laser")};
    QMap<QByteArray, QByteArray> savedEnv_;
};

TEST_F(StartupTest, TheLastBranchNoLongerAllowedGivesTheFirstAllowedWithSchoolOneAndItsRegistryBooks)
{
    // Maria isn't in the list, so branch 1 is closed to her although her USERS row names it as the
    // last one.
    allow(1, QStringLiteral("Γιώργος, Ελένη"));
    StartupBranchAndSchool(std::nullopt);
    // A reference to the shared state, so the checks after the second start below see that start's
    // results through the same name.
    const WorkingState &s = State();
    EXPECT_EQ(s.CurrentBranchID, 2);
    // Her last school was 3, but that belonged to the branch she lost; a changed branch starts at
    // school 1.
    EXPECT_EQ(s.CurrentSchoolID, 1);
    EXPECT_EQ(s.BranchDBPath, branchDb(2));
    EXPECT_EQ(s.RegistryBookDBPath, folder_ + QStringLiteral("/YPPO2.MDB"));
    // The choice is also written back to the operator's row, so the next start would find branch 2
    // and school 1.
    EXPECT_EQ(mariaField(QStringLiteral("LAST_BRANCH_ID")), QStringLiteral("2"));
    EXPECT_EQ(mariaField(QStringLiteral("LAST_SCHOOL_ID")), QStringLiteral("1"));
    EXPECT_EQ(MainWindowCaption(), QStringLiteral("Varto 2000 - Σχολή 1 - Βόρειο"));

    // Back on a branch without registry books of its own: the default ones.
    allow(1, QString());
    // The first start stored branch 2 as the last one. Opening branch 1 alone would leave her on
    // branch 2.
    exec(common_, QStringLiteral("UPDATE USERS SET LAST_BRANCH_ID = 1 WHERE USER_NAME = ?"), {kMaria});
    StartupBranchAndSchool(std::nullopt);
    EXPECT_EQ(s.CurrentBranchID, 1);
    EXPECT_EQ(s.CurrentSchoolID, 1);
    EXPECT_EQ(s.RegistryBookDBPath, folder_ + QStringLiteral("/YPPOBOOK.MDB"));
}

TEST_F(StartupTest, AMissingOrNonNumericLastBranchOrSchoolCountsAsZero)
{
    // The text goes into the statement as it stands, which gives a database NULL, a word and an
    // empty string. A start writes its choice back, so each round sets both columns anew.
    for (const QString &stored : {QStringLiteral("NULL"), QStringLiteral("'abc'"), QStringLiteral("''")}) {
        exec(common_, QStringLiteral("UPDATE USERS SET LAST_BRANCH_ID = ") + stored + QStringLiteral(", LAST_SCHOOL_ID = ") +
                          stored + QStringLiteral(" WHERE USER_NAME = ?"),
             {kMaria});
        StartupBranchAndSchool(std::nullopt);
        EXPECT_EQ(State().CurrentBranchID, 1) << stored.toStdString();
        EXPECT_EQ(State().CurrentSchoolID, 1) << stored.toStdString();
    }
}

TEST_F(StartupTest, AnOperatorWithoutBranchesOrWithoutTheBranchsRegistryBooksCannotStart)
{
    allow(1, QStringLiteral("Γιώργος"));
    allow(2, QStringLiteral("Ελένη"));
    QString detail;
    EXPECT_FATAL(StartupBranchAndSchool(std::nullopt), detail);
    EXPECT_EQ(detail, QString::fromLatin1(kNoBranchDetail));

    // Branch 1 stays closed and branch 2 opens, so the start has to take branch 2 and then meets
    // its missing registry books.
    allow(2, QString());
    QFile::remove(folder_ + QStringLiteral("/YPPO2.MDB"));
    EXPECT_FATAL(StartupBranchAndSchool(std::nullopt), detail);
    EXPECT_EQ(detail, QString::fromUtf8(kRegistryBookMissing) + folder_ + QStringLiteral("/YPPO2.MDB"));

    // A name that leads out of the data folder names no file of it.
    exec(common_, QStringLiteral("UPDATE BRANCHES SET YPPOBook = '../YPPOBOOK.MDB' WHERE BRANCH_ID = 2"));
    EXPECT_FATAL(StartupBranchAndSchool(std::nullopt), detail);
    // The message joins the folder and the stored name unchanged, with the ".." still in it.
    EXPECT_EQ(detail, QString::fromUtf8(kRegistryBookMissing) + folder_ + QStringLiteral("/../YPPOBOOK.MDB"));
}

TEST_F(StartupTest, SchoolsRestrictedPerOperatorGiveHisLowestSchoolOrEndTheProgram)
{
    setting(QStringLiteral("UsersToSchoolsPermition"), QStringLiteral("True"));
    // School 5 is inserted before school 2, so the lowest number can't be confused with the first
    // row inserted.
    for (int school : {5, 2}) {
        exec(branchDb(1), QStringLiteral("INSERT INTO SCHOOLS (SCHOOL_ID, NAME) VALUES (?, ?)"),
             {school, QStringLiteral("Σχολή ") + QString::number(school)});
        exec(branchDb(1), QStringLiteral("INSERT INTO UsersToSchools (USER_ID, SCHOOL_ID) VALUES (?, ?)"),
             {mariaId(), school});
    }
    // The stored last school is 3, which isn't among her schools 2 and 5, so the lowest of them is
    // taken.
    StartupBranchAndSchool(std::nullopt);
    EXPECT_EQ(State().CurrentSchoolID, 2);
    EXPECT_EQ(mariaField(QStringLiteral("LAST_SCHOOL_ID")), QStringLiteral("2"));
    // His own school stays.
    exec(common_, QStringLiteral("UPDATE USERS SET LAST_SCHOOL_ID = 5 WHERE USER_NAME = ?"), {kMaria});
    StartupBranchAndSchool(std::nullopt);
    // 5 is kept although 2 is lower: the lowest school is only the fallback for a last school that
    // isn't hers.
    EXPECT_EQ(State().CurrentSchoolID, 5);

    exec(branchDb(1), QStringLiteral("DELETE FROM UsersToSchools"));
    // A mark that the fatal end must overwrite; otherwise the empty detail expected below could be
    // just the initial value.
    QString detail = QStringLiteral("-");
    EXPECT_FATAL(StartupBranchAndSchool(std::nullopt), detail);
    EXPECT_TRUE(detail.isEmpty());
    // The reason is given in a message, not in the detail. The list is only searched for it, as
    // closing the program may show other messages.
    EXPECT_TRUE(prompts_.texts().contains(QString::fromUtf8(kUserNotAssignedToSchool)));
}

TEST_F(StartupTest, DbPathTextNamesTheDataFolderOnlyWithoutALineEnd)
{
    // The DB folder beside the program is the fallback for every text that doesn't name an
    // existing folder.
    const QString own = QDir(programFolder()).filePath(QStringLiteral("DB"));
    struct Case {
        QByteArray text;
        QString expected;
    };
    // The path file is read in the Windows Greek code page, so the expected path has to be written
    // in it too.
    const QByteArray named = platform::os::toCodePage(folder_, platform::os::CodePage::Windows1253);
    // The text is used whole, without trimming: a line end becomes part of the name, no such
    // folder exists, and the fallback is taken. The same happens with a subfolder that doesn't
    // exist and with an empty file.
    const Case cases[] = {
        {named, folder_},
        {named + "\r\n", own},
        {named + "/nothing", own},
        {QByteArray(), own},
    };
    for (const Case &c : cases) {
        writeFile(QStringLiteral("program/DBPATH.TXT"), c.text);
        EXPECT_EQ(DataFolderFromPathFile(programFolder()), c.expected) << c.text.toStdString();
    }
    QFile::remove(QDir(programFolder()).filePath(QStringLiteral("DBPATH.TXT")));
    EXPECT_EQ(DataFolderFromPathFile(programFolder()), own);
}

TEST_F(StartupTest, WithTheFolderListTheOperatorsChoiceWinsAndDbPathTextIsNotRead)
{
    const QString other = makeDataFolder(QStringLiteral("other"));
    // Names a valid folder other than the one in the list. If it were read, the data folder below
    // would be folder_ instead of the chosen one.
    writeFile(QStringLiteral("program/DBPATH.TXT"), platform::os::toCodePage(folder_, platform::os::CodePage::Windows1253));
    writeFile(QStringLiteral("program/VartoDBs.txt"),
              platform::os::toCodePage(QStringLiteral("Άσκηση = ") + other + QStringLiteral("\r\n"),
                                       platform::os::CodePage::Windows1253));
    // A command file's line kept from before the data folder was known.
    CommandLineRun(QStringLiteral("WAITTIME = 0"), QStringLiteral("UPDATE.DRC"));
    // With no data folder chosen yet the line is held in memory. This confirms that there is
    // something to hand over to the log.
    ASSERT_EQ(CommandFilesLogKept().size(), 1);
    // Prepared before the set-up starts, because the form is modal and SetupPathsAndSettings
    // doesn't return until it closes.
    testsupport::whileModal<frmT_DBPath>(
        [](frmT_DBPath &form) {
            form.List1->setCurrentRow(0);
            form.List1_DblClick();
        },
        [](frmT_DBPath &form) { form.cmdCancel_Click(); });
    SetupPathsAndSettings(std::nullopt);
    const WorkingState &s = State();
    EXPECT_EQ(s.DataFolderPath, other);
    EXPECT_EQ(s.CommonDBPath, other + QStringLiteral("/COMMON.MDB"));
    EXPECT_FALSE(s.TerminalName.isEmpty());
    // The path is kept with its final slash.
    EXPECT_EQ(s.CommonAppDataPath, path(QStringLiteral("appdata")) + QLatin1Char('/'));
    EXPECT_FALSE(platform::os::publishedWindowSocket().isEmpty());
    // The kept line went to the chosen data folder's log.
    EXPECT_TRUE(CommandFilesLogKept().isEmpty());
    // TextLogPath is asked after the set-up, so it names the log of the chosen folder.
    QFile log(TextLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Command file UPDATE.DRC: WAITTIME = 0"));
}

TEST_F(StartupTest, TheReportViewCommandLine)
{
    struct Case {
        const char *line;
        bool fromView;
        qint32 student;
    };
    // The two functions work independently. The word FROMVIEW counts in capitals and anywhere in
    // the line; the number is what stands between the first and the second "=", so
    // "FROMVIEW=1234=9" gives 1234. "fromview=1234" is no view start yet still yields 1234, and
    // "FROMVIEW=abc" is a view start with student 0.
    const Case cases[] = {
        {"FROMVIEW=1234", true, 1234}, {"  FROMVIEW=1234=9 ", true, 1234}, {"x FROMVIEW = 7", true, 7},
        {"fromview=1234", false, 1234}, {"FROMVIEW=", true, 0},          {"FROMVIEW=abc", true, 0},
        {"FROMVIEW", true, 0},           {"", false, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(StartedFromViewText(QString::fromLatin1(c.line)), c.fromView) << c.line;
        EXPECT_EQ(ViewStudentNumber(QString::fromLatin1(c.line)), c.student) << c.line;
    }
    const StartArguments a =
        StartArgumentsSplit({QStringLiteral("FROMVIEW=12"), QStringLiteral("--view-token=abc"), QStringLiteral("x")});
    // The token's argument is taken out wherever it stands, and the others are joined with one
    // space, so the token doesn't appear in the command line.
    EXPECT_EQ(a.commandLine, QStringLiteral("FROMVIEW=12 x"));
    EXPECT_EQ(a.viewToken, QStringLiteral("abc"));
}

TEST_F(StartupTest, AViewTokenServesOneStartWithinItsLifeAndOnlyAsTheUsersOwn0600File)
{
    State().CurrentBranchID = 2;
    State().CurrentSchoolID = 4;
    // Holds the characters that separate or escape values in common text formats, besides Greek
    // letters and a quote. The folder has to come back from the token file exactly as written.
    const QString oddFolder = QStringLiteral("/δεδομένα/a & b=c+d#e%20\"");
    State().DataFolderPath = oddFolder;
    // With the clock fixed, a token's age can be set to the second without waiting.
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0), Qt::UTC));
    const QString name = ViewTokenWrite();
    ASSERT_FALSE(name.isEmpty());
    const QString file = QDir(ViewTokenFolder()).filePath(QStringLiteral("view-") + name);
    // Qt reports the rights of the current user besides those of the owner. The user's bits are
    // masked out so that the comparison is exactly owner read and write, nothing for group or
    // others.
    EXPECT_EQ(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner);
    clock.clock().advanceSecs(kViewTokenLifeSeconds);
    // At an age of exactly kViewTokenLifeSeconds the token is still accepted; one second more, as
    // tried below, is too old.
    const std::optional<ViewToken> t = ViewTokenClaim(name);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->userId, mariaId());
    EXPECT_EQ(t->dataFolder, oddFolder);
    EXPECT_EQ(t->branchId, 2);
    EXPECT_EQ(t->schoolId, 4);
    // Claiming deletes the file, which is what makes the token good for one start only.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(ViewTokenClaim(name).has_value());  // used

    const QString expired = ViewTokenWrite();
    clock.clock().advanceSecs(kViewTokenLifeSeconds + 1);
    EXPECT_FALSE(ViewTokenClaim(expired).has_value());

    // Written after the clock was moved, so its age is zero and the refusal can come only from the
    // group's right to read it.
    const QString open = ViewTokenWrite();
    const QString openFile = QDir(ViewTokenFolder()).filePath(QStringLiteral("view-") + open);
    QFile::setPermissions(openFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_FALSE(ViewTokenClaim(open).has_value());
    // A refused token is removed too, so correcting its permissions later would not revive it.
    EXPECT_FALSE(QFile::exists(openFile));

    // None of these is the name of a written token: an empty text, one that leads up a folder, and
    // one in capitals.
    for (const QString &bad : {QString(), QStringLiteral("../view-x"), QStringLiteral("ABC")})
        EXPECT_FALSE(ViewTokenClaim(bad).has_value());
}

TEST_F(StartupTest, TheSplashWritesItsProgressLinesOverTheSchoolsLogoWhenThereIsOne)
{
    LogoForm splash;
    splash.resize(640, 360);
    splash.LogoLoad();
    EXPECT_TRUE(splash.Picture.isNull());  // no logo: the splash stays plain
    QPixmap logo(320, 180);
    logo.fill(QColor(30, 90, 160));
    ASSERT_TRUE(logo.save(State().PicturesFolderPath + QStringLiteral("/Logo.PNG")));
    splash.LogoLoad();
    // The picture keeps its own size and isn't stretched to the splash's 640 × 360.
    EXPECT_EQ(splash.Picture.size(), QSize(320, 180));
    splash.show();
    splash.ProgressWrite(QString::fromLatin1(kProgressSettingUp));
    splash.ProgressWrite(QString::fromLatin1(kProgressChecking));
    testsupport::saveTestPicture(&splash, QStringLiteral("LogoForm"));
}

// Plays parent and child in one process. SetUp leaves the state of a parent working on branch 2;
// startChild wipes it and runs the start from the arguments alone, so whatever the child knows
// must come from them, the token file and the databases.
class ReportViewStart : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // The student 1234 of each branch database, under different record numbers.
        exec(branchDb(1), QStringLiteral("INSERT INTO M_MASTER (ID, AGM, EPVNYMO, ONOMA) VALUES (55, 1234, 'Άλφα', 'Α')"));
        exec(branchDb(2), QStringLiteral("INSERT INTO M_MASTER (ID, AGM, EPVNYMO, ONOMA) VALUES (77, 1234, 'Βήτα', 'Β')"));
        // The start-up duties would ask for the school year's start.
        setting(QStringLiteral("_USED"), QStringLiteral("False"));
        // A command file that would leave its name in the log if it ran; the test below looks for
        // that name.
        writeFile(QStringLiteral("program/UPDATE.DRC"), "DELETEFILE = nothing\r\n");
        // The parent works on the second branch.
        allow(1, QString());
        State().CurrentBranchID = 2;
        State().CurrentSchoolID = 1;
        State().DataFoldersListPath.clear();
    }
    void TearDown() override
    {
        // The main window goes before the base class takes down the databases, folders and
        // environment it was started with.
        main_.reset();
        StartupTest::TearDown();
    }
    // Starts in this process as the child would, with the arguments of the launch.
    void startChild(const QStringList &arguments)
    {
        // Wiped so that no value of the parent, such as the operator or the branch, can reach the
        // child by way of memory.
        State() = WorkingState();
        // A modal window would block Form_Load for good. The timer still fires inside that
        // window's own event loop, records the failure and closes the window so that the test can
        // end.
        QTimer::singleShot(10000, [] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a window waits: " << modal->objectName().toStdString();
                modal->close();
            }
        });
        LogoForm splash;
        // main_ takes ownership of the window. When the start is refused, the exception leaves
        // before reset is called, so main_ keeps what it had and the checks below are skipped.
        main_.reset(splash.Form_Load(arguments));
        EXPECT_FALSE(splash.isVisible());
        EXPECT_EQ(splash.ProgressLines, (QStringList{QString::fromLatin1(kProgressSettingUp),
                                                     QString::fromLatin1(kProgressChecking)}));
    }
    std::unique_ptr<MDIMain> main_;
};

TEST_F(ReportViewStart, AViewerClickStartsAChildAsTheParentsOperatorOnTheStudentWithoutLoginOrDuties)
{
    testsupport::RecordingLauncher launcher;
    // Writes a token for the parent's operator, data folder, branch and school, and hands the
    // launch to the recorder, whose arguments are then used for the child.
    ASSERT_TRUE(ReportViewStudentOpen(QStringLiteral("1234")));
    ASSERT_EQ(launcher.count(), 1);
    const QStringList arguments = launcher.records()[0].arguments;
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments[0], QStringLiteral("FROMVIEW=1234"));
    EXPECT_TRUE(arguments[1].startsWith(QString::fromLatin1(kViewTokenArgument)));

    startChild(arguments);
    const WorkingState &s = State();
    EXPECT_TRUE(s.StartedFromView);
    // The state was emptied, so this name can only come from the operator number in the token.
    EXPECT_EQ(s.CurrentUserName, kMaria);
    EXPECT_EQ(s.DataFolderPath, folder_);
    EXPECT_EQ(s.CurrentBranchID, 2);
    EXPECT_EQ(s.StartStudentID, 77);  // looked up in the branch database it works on
    EXPECT_EQ(main_->windowTitle(), QStringLiteral("{.Varto 2000 - Σχολή 1 - Βόρειο.}"));
    EXPECT_TRUE(main_->isVisible());
    // At its activation the main window shows the students' form alone.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get()));
    const QList<QMdiSubWindow *> children = main_->MDIArea->subWindowList();
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0]->widget()->objectName(), QStringLiteral("StudentsForm"));
    EXPECT_FALSE(main_->picMenu->isVisible());
    EXPECT_EQ(prompts_.count(), 0);  // no login, no start-up duty
    // No command file ran, and no registry record was written.
    QFile log(TextLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logText = log.readAll();
    EXPECT_FALSE(logText.contains("UPDATE.DRC"));
    // Shows that the log read here really has entries of this start; without it, the missing
    // UPDATE.DRC would prove nothing.
    EXPECT_TRUE(logText.contains(";LogoForm"));
    QDirIterator it(path(QStringLiteral("registry")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("FolderPath")) << f.fileName().toStdString();
    }
    testsupport::saveTestPicture(main_.get(), QStringLiteral("Varto2000_report_view_start"));

    // The same token again: refused.
    QString detail;
    EXPECT_FATAL(startChild(arguments), detail);
    EXPECT_EQ(detail, QStringLiteral("FROMVIEW without a valid token"));
    EXPECT_EQ(prompts_.lastText(), QString::fromUtf8(kViewStartRefusedMessage));
}

TEST_F(ReportViewStart, AStartFromAViewWithoutATokenIsRefused)
{
    QString detail;
    EXPECT_FATAL(startChild({QStringLiteral("FROMVIEW=1234")}), detail);
    EXPECT_EQ(detail, QStringLiteral("FROMVIEW without a valid token"));
    // Exactly one message: the start is refused before a login or any other question can appear.
    EXPECT_EQ(prompts_.texts(), QStringList{QString::fromUtf8(kViewStartRefusedMessage)});
}

TEST_F(ReportViewStart, ATokenOfTheBuiltInOperatorIsRefused)
{
    State().CurrentUserCode = BuiltInUserCode();
    ASSERT_TRUE(VartoUserInfoGet(State().CurrentUserCode));
    // Written directly, without a launch. The token itself is fresh and unused, so the refusal can
    // only concern its operator, and it carries a different detail from that of a missing token.
    const QString name = ViewTokenWrite();
    QString detail;
    EXPECT_FATAL(startChild({QStringLiteral("FROMVIEW=1234"), QString::fromLatin1(kViewTokenArgument) + name}), detail);
    EXPECT_EQ(detail, QStringLiteral("FROMVIEW token without an operator"));
}

}  // namespace
