/*
 * Drives the window, process, shell, phone, log-off and keyboard helpers with real widgets and
 * processes where that is practical, and with recorded launches and scripted answers elsewhere.
 * For windows of another program the test executable starts itself again in a child mode, which
 * runs during static initialisation and never reaches the tests. Windows are found through a
 * folder named by an environment variable, which parent and child must share. Environment
 * variables, published windows and program identity are process-wide, so fixtures or the tests
 * themselves undo them.
 */
#include "lib/windows_processes.h"

#include "platform/os/installation.h"
#include "platform/os/program_folder.h"
#include "platform/os/window_directory.h"

#include "support/fatal.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>
#include <utility>
#include <gtest/gtest.h>

using namespace varto;
using platform::ui::Answer;

namespace {

// Child mode of this test program: another program of the system showing one window until it
// is closed (or 30 s have passed).
bool runWindowChild()
{
    // In a normal test run the variable is missing, so this returns at once and the program goes
    // on to its tests.
    if (qgetenv("VARTO_TEST_CHILD") != "window")
        return false;
    // QApplication keeps referring to argc and argv for as long as it lives, so they are static
    // and not temporaries.
    static int argc = 1;
    static char name[] = "Scanvelo";
    static char *argv[] = {name, nullptr};
    int code = 0;
    {
        // The inner block destroys the window and the application before _Exit, which runs no
        // destructors.
        QApplication app(argc, argv);
        platform::os::setProgramName(QStringLiteral("Scanvelo"));
        QWidget w;
        w.setWindowTitle(qEnvironmentVariable("VARTO_TEST_TITLE"));
        w.show();
        // Without publishing, the parent could not see this window. Exit code 3 marks that
        // failure, as against 2 for the time limit below and 0 for a window closed normally.
        if (!platform::os::publishWindows(QStringLiteral("/srv/data")))
            std::_Exit(3);
        QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(2); });
        // Returns when the last window closes, which is how the parent's WM_CLOSE ends this
        // process.
        code = app.exec();
    }
    // Returning from here would go on to start the test runner in the child; _Exit ends the
    // process without running exit handlers or static destructors.
    std::_Exit(code);
}
// Initialising this global is what calls the child mode, so the variable is decided on before any
// test starts.
const bool g_windowChild = runWindowChild();

class WindowsTest : public testsupport::TempDirTest {
protected:
    // A folder inside the test's own directory keeps windows of programs outside the test from
    // being found.
    void SetUp() override { qputenv("VARTO_WINDOW_FOLDER", path(QStringLiteral("w")).toUtf8()); }
    void TearDown() override
    {
        platform::os::unpublishWindows();
        qunsetenv("VARTO_WINDOW_FOLDER");
    }
    static void settle()
    {
        // Handling one event may post others, so a few rounds are made instead of a single one.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(WindowsTest, SearchFindsVisibleTopLevelWindowsByPattern)
{
    QWidget folder;
    folder.setWindowTitle(QStringLiteral("Παπαδόπουλος Γιώργος.{VartoFS}"));
    folder.show();
    // Never shown on purpose: its title fits the same pattern as the visible window, so a search
    // that forgot to check visibility would find it.
    QWidget hidden;
    hidden.setWindowTitle(QStringLiteral("Κρυφό.{VartoFS}"));
    QWidget parent;
    parent.setWindowTitle(QStringLiteral("Varto 2000 - Κεντρικό"));
    // Owned and deleted by its parent. It becomes visible together with the parent but is not a
    // top-level window.
    auto *child = new QWidget(&parent);
    child->setWindowTitle(QStringLiteral("Παιδί.{VartoFS}"));
    parent.show();
    settle();

    const long found = WindowFindByTitlePart(QStringLiteral("*.{VartoFS}"), false);
    ASSERT_NE(found, 0);
    // With false the pattern and the title are both put in capitals; with true, below, the small
    // letters of the pattern no longer fit the title.
    EXPECT_EQ(WindowFindByTitlePart(QStringLiteral("*.{vartofs}"), false), found) << "both sides upper-cased";
    EXPECT_EQ(WindowFindByTitlePart(QStringLiteral("*.{vartofs}"), true), 0) << "case as is";
    EXPECT_EQ(WindowFindByTitlePart(QStringLiteral("Κρυφό*"), false), 0) << "hidden windows are never found";
    EXPECT_EQ(WindowFindByTitlePart(QStringLiteral("Παιδί*"), false), 0) << "child windows are never found";
    EXPECT_NE(WindowFindByTitlePart(QStringLiteral("Varto 2000 *"), true), 0);
    EXPECT_EQ(WindowFindByTitlePart(QStringLiteral("{.Varto 2000 *"), true), 0);
    // In patterns # stands for one digit, ? for one character, * for any run, and brackets for a
    // set, with ! excluding it. Four # therefore fit 2000, and [!V] rejects the V that the title
    // starts with.
    EXPECT_NE(WindowFindByTitlePart(QStringLiteral("Varto ####*"), true), 0);
    EXPECT_NE(WindowFindByTitlePart(QStringLiteral("[UV]arto?2000*"), true), 0);
    EXPECT_EQ(WindowFindByTitlePart(QStringLiteral("[!V]arto*"), true), 0);

    EXPECT_EQ(WindowMessagePost(0, WM_CLOSE), 0);
    // The result tells that the message was posted. The window closes later, when settle lets the
    // events run.
    EXPECT_EQ(WindowMessagePost(found, WM_CLOSE), 1);
    settle();
    EXPECT_FALSE(folder.isVisible());
    EXPECT_EQ(WindowFindByTitlePart(QStringLiteral("*.{VartoFS}"), false), 0);
    EXPECT_EQ(WindowMessagePost(found, WM_CLOSE), 0) << "the window is gone";
}

TEST_F(WindowsTest, WaitsForWindowsToOpenAndClose)
{
    // The waits pause through a test clock: each pause moves it on and does what is due by then.
    int clockMs = 0;
    // With no action set, dueAt has no effect; the pause looks at due first.
    int dueAt = -1;
    std::function<void()> due;
    struct Restore {
        WaitPause previous;
        // Puts the previous pause back even if the test ends early. The lambda refers to local
        // variables of this test, so leaving it installed would let later waits use variables that
        // no longer exist.
        ~Restore() { SetWindowWaitPause(previous); }
    } restore{SetWindowWaitPause([&](int ms) {
        clockMs += ms;
        // The action is taken out of due before it runs, so it happens once even though later
        // pauses are also past its time.
        if (due && clockMs >= dueAt)
            std::exchange(due, nullptr)();
        // Lets the showing or closing done by the action take effect before the waiting code looks
        // again.
        QCoreApplication::processEvents();
    })};
    // Sets the clock back to 0, so each clockMs checked below is the time since the last call of
    // at.
    auto at = [&](int ms, std::function<void()> action) {
        clockMs = 0;
        dueAt = ms;
        due = std::move(action);
    };

    const QString title = QStringLiteral("Skanitor Pane");
    at(0, nullptr);
    EXPECT_TRUE(WindowWaitClosed(title, 5)) << "no such window: true at once";
    EXPECT_EQ(clockMs, 0);

    QWidget w;
    w.setWindowTitle(title);
    // Three pauses of 100 ms bring the clock to 300, where the window is shown; the next look
    // finds it.
    at(300, [&w] { w.show(); });
    EXPECT_TRUE(WindowWaitOpened(title, 0)) << "no limit: returns once the window exists";
    EXPECT_EQ(clockMs, 300) << "looks every 0.1 s";
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(WindowWaitOpened(QStringLiteral("SKANITOR PANE"), 1));
    at(0, nullptr);
    // The window stays open, so the wait runs through its full second and reports failure.
    EXPECT_FALSE(WindowWaitClosed(title, 1));
    EXPECT_EQ(clockMs, 1000);

    // Due at 300 ms, but the first pause takes the clock from 0 straight to 1000. The window
    // closes then, and the following look sees it gone.
    at(300, [&w] { w.close(); });
    EXPECT_TRUE(WindowWaitClosed(title, 5));
    EXPECT_EQ(clockMs, 1000) << "looks once a second";

    at(0, nullptr);
    EXPECT_FALSE(WindowWaitOpened(QStringLiteral("Never"), 2));
    EXPECT_EQ(clockMs, 2000) << "gives up after the limit";
}

TEST_F(WindowsTest, AnotherProgramsWindowIsFoundAndClosed)
{
    QProcess child;
    // Starts from this process's environment, so the child inherits the window folder set in
    // SetUp; in a different folder neither would see the other.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VARTO_TEST_CHILD"), QStringLiteral("window"));
    env.insert(QStringLiteral("VARTO_TEST_TITLE"), QStringLiteral("Skanitor Pane"));
    // The offscreen platform lets the child show its window on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    // The same executable is started again; the variables above turn it into the window child.
    child.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(child.waitForStarted());

    // this program publishes too; its own windows come first and its socket is not asked
    ASSERT_TRUE(platform::os::publishWindows(path()));
    // No test clock is installed here, so this is a real limit of 20 seconds for the child to
    // start and show its window.
    ASSERT_TRUE(WindowWaitOpened(QStringLiteral("Skanitor Pane"), 20));
    const long h = WindowFindByTitlePart(QStringLiteral("SKANITOR*"), false);
    ASSERT_NE(h, 0);
    EXPECT_EQ(WindowMessagePost(h, WM_CLOSE), 1);
    EXPECT_TRUE(WindowWaitClosed(QStringLiteral("Skanitor Pane"), 20));
    // The state is checked first, because waitForFinished returns false for a process that has
    // already ended.
    ASSERT_TRUE(child.state() == QProcess::NotRunning || child.waitForFinished(20000));
    EXPECT_EQ(child.exitCode(), 0) << "the window closed, so the program ended";

    // the socket of a program that has gone is passed over and cleared away
    EXPECT_EQ(WindowFindByTitlePart(QStringLiteral("*"), true), 0);
    // Sockets are listed under QDir::System, so ordinary files in the folder do not affect the
    // count.
    EXPECT_EQ(QDir(path(QStringLiteral("w"))).entryList(QDir::System).size(), 1) << "only this program's socket stays";
}

class ProcessTest : public testsupport::TempDirTest {};

TEST_F(ProcessTest, RunningProcessIsSeenUntilItEnds)
{
    // a copy of sleep under a name that no other program has
    const QString name = QStringLiteral("vartoprobe%1").arg(QCoreApplication::applicationPid());
    // The process id in the name keeps parallel test runs apart, so the checks cannot mistake
    // another run's copy for this one.
    const QString program = path(name);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    // The owner must be allowed to execute the copy, or the start below fails.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    // The .exe ending is ignored, as no file of that name exists. Checking before the start proves
    // that a later hit comes from this process.
    EXPECT_FALSE(ProcessIsRunning(name + QStringLiteral(".exe")));

    QProcess p;
    p.start(program, {QStringLiteral("2")});
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_TRUE(ProcessIsRunning(name.toUpper() + QStringLiteral(".EXE")));
    QElapsedTimer t;
    t.start();
    // Must return after the two-second sleep is over. The limit of ten seconds below leaves room
    // for a slow machine and still catches a wait that hangs.
    ProcessWaitEnd(name + QStringLiteral(".exe"), 0);
    EXPECT_FALSE(ProcessIsRunning(name));
    EXPECT_LT(t.elapsed(), 10000);
    // Lets QProcess take note of the end, so it is not destroyed while it still counts the process
    // as running.
    p.waitForFinished();
}

class ShellTest : public testsupport::TempDirTest {
protected:
    void TearDown() override
    {
        platform::os::setProgramFolder(QString());
        qunsetenv("VARTO_REGISTRY_ROOT");
    }
    // Records launches so the tests can inspect program, arguments and waiting. gtest builds a new
    // fixture for each test, so records do not carry over.
    testsupport::RecordingLauncher launcher;
};

TEST_F(ShellTest, ShellOpenStartsProgramsAndHandsDocumentsToTheDesktop)
{
    const QString doc = writeFile(QStringLiteral("out/Λίστα μαθητών.xlsx"), "x");
    const QString scanner = writeFile(QStringLiteral("prog/Scanvelo"), "#!/bin/sh\n");
    QFile::setPermissions(scanner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    platform::os::setProgramFolder(path(QStringLiteral("prog")));

    // As with the Windows call of this kind, a result above 32 means success and smaller numbers
    // are error codes.
    EXPECT_GT(ShellOpen(0, QStringLiteral("Open"), doc, QString(), QString(), 1), 32);
    EXPECT_GT(ShellOpen(0, QStringLiteral("Open"), path(QStringLiteral("out")), QString(), QString(), 1), 32);
    EXPECT_GT(
        ShellOpen(0, QStringLiteral("Open"), QStringLiteral("https://example.org/intro"), QString(), QString(), 3), 32);
    // Naming Excel with a quoted document does not start a program called Excel: the document goes
    // to the desktop with its quotes removed.
    EXPECT_GT(ShellOpen(0, QStringLiteral("Open"), QStringLiteral("Excel"), QLatin1Char('"') + doc + QLatin1Char('"'),
                        QString(), 1),
              32);
    // Selecting a file in the explorer becomes opening the folder that contains it, which is the
    // fifth entry expected below.
    EXPECT_GT(ShellOpen(0, QStringLiteral("Open"), QStringLiteral("explorer.exe"),
                        QStringLiteral("/select, \"") + doc + QLatin1Char('"'), QString(), 1),
              32);
    EXPECT_EQ(launcher.openedWithDesktop(),
              (QStringList{doc, path(QStringLiteral("out")), QStringLiteral("https://example.org/intro"), doc,
                           path(QStringLiteral("out"))}));

    launcher.clear();
    const QString folder = QStringLiteral("/srv/data/Φωτογραφίες μαθητών");
    // The name is looked up in the program folder without its .exe. The parameters are split at
    // blanks that are not quoted, so the blank in the folder name yields two arguments, while
    // semicolons do not split.
    EXPECT_GT(ShellOpen(0, QStringLiteral("Open"), QStringLiteral("Scanvelo.exe"),
                        QStringLiteral("SAVEFILE;") + folder + QStringLiteral(";JPG;;;;"), QString(), 1),
              32);
    ASSERT_EQ(launcher.count(), 1);
    EXPECT_EQ(launcher.records().front().program, scanner);
    EXPECT_EQ(launcher.records().front().arguments,
              (QStringList{QStringLiteral("SAVEFILE;/srv/data/Φωτογραφίες"), QStringLiteral("μαθητών;JPG;;;;")}));
    EXPECT_FALSE(launcher.records().front().waited);

    launcher.clear();
    // A missing document or program gives 2, a verb other than open gives 31, and none of these
    // reaches the launcher.
    EXPECT_EQ(ShellOpen(0, QStringLiteral("Open"), path(QStringLiteral("missing.pdf")), QString(), QString(), 1), 2);
    EXPECT_EQ(ShellOpen(0, QStringLiteral("Open"), QStringLiteral("NoSuchProgram.exe"), QString(), QString(), 1), 2);
    EXPECT_EQ(ShellOpen(0, QStringLiteral("print"), doc, QString(), QString(), 1), 31);
    EXPECT_EQ(launcher.count(), 0);

    launcher.failToStart();
    EXPECT_EQ(ShellOpen(0, QStringLiteral("Open"), doc, QString(), QString(), 1), 31) << "the desktop has no opener";
}

TEST_F(ShellTest, PhoneDialUsesTheDesktopOrTheConfiguredCommand)
{
    qputenv("VARTO_REGISTRY_ROOT", path(QStringLiteral("registry")).toUtf8());
    testsupport::ScriptedPrompts prompts;
    platform::ui::setProgramTitle(QStringLiteral("Varto 2000"));

    QString app;
    // The empty application name is filled with the program's title and handed back through the
    // reference. The blank in the number is removed for the tel: address.
    PhoneDial(QStringLiteral("210 1234567"), QStringLiteral("Παπαδόπουλος"), app);
    EXPECT_EQ(app, QStringLiteral("Varto 2000"));
    ASSERT_EQ(launcher.count(), 1);
    // Dialling waits for the opener to finish, unlike ShellOpen, since its exit code decides
    // whether an error is shown.
    EXPECT_TRUE(launcher.records().front().waited);
    EXPECT_EQ(launcher.openedWithDesktop(), QStringList{QStringLiteral("tel:2101234567")});
    EXPECT_EQ(prompts.count(), 0);

    const QString prefix = QStringLiteral("Λάθος κατά την κλήση του αριθμού : ");
    launcher.clear();
    // One answer for each of the three failing calls below: an invalid number, an opener that ends
    // with 3, and one that cannot start.
    prompts.answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok);
    QString named = QStringLiteral("Γραμματεία");
    PhoneDial(QStringLiteral("αβγ; rm -rf /"), QString(), named);
    EXPECT_EQ(launcher.count(), 0) << "an invalid number is never handed on";
    EXPECT_EQ(named, QStringLiteral("Γραμματεία"));

    // An opener that ends with a non-zero code leads to the same message as one that cannot be
    // started.
    launcher.finishWith(3);
    PhoneDial(QStringLiteral("2101234567"), QString(), named);
    launcher.failToStart();
    PhoneDial(QStringLiteral("2101234567"), QString(), named);
    EXPECT_EQ(prompts.texts(),
              (QStringList{prefix + QStringLiteral("Ο αριθμός τηλεφώνου είναι άκυρος"),
                           prefix + QStringLiteral("Δεν υπάρχει στο υπολογιστή σας εφαρμογή τηλεφωνικών κλήσεων"),
                           prefix + QStringLiteral("Δεν υπάρχει στο υπολογιστή σας εφαρμογή τηλεφωνικών κλήσεων")}));
    EXPECT_EQ(prompts.messages().front().request.title, QStringLiteral("Varto 2000"));

    launcher.clear();
    // A configured command replaces the desktop. Its placeholders are filled in, and a quoted part
    // stays one argument without its quotes.
    ASSERT_TRUE(platform::os::setInstallationSetting(
        QStringLiteral("Commands/Dial"), QStringLiteral("/usr/bin/softphone --call %NUMBER% \"--as=%APP%\"")));
    // The plus sign and the hyphen are kept and just the blank goes, so +30 210-1234567 is passed
    // as +30210-1234567. The application name still comes from named.
    PhoneDial(QStringLiteral("+30 210-1234567"), QStringLiteral("x"), named);
    EXPECT_TRUE(launcher.launched(
        QStringLiteral("/usr/bin/softphone"),
        {QStringLiteral("--call"), QStringLiteral("+30210-1234567"), QStringLiteral("--as=Γραμματεία")}));
    // The fixture's TearDown does not reset the title, so this test does it itself.
    platform::ui::setProgramTitle(QString());
}

TEST_F(ShellTest, LogOffRunsOnlyAConfiguredCommand)
{
    qputenv("VARTO_REGISTRY_ROOT", path(QStringLiteral("registry")).toUtf8());
    // Without a configured command nothing is started and the result is 0.
    EXPECT_EQ(WindowsLogOff(), 0);
    EXPECT_EQ(launcher.count(), 0);
    ASSERT_TRUE(platform::os::setInstallationSetting(QStringLiteral("Commands/LogOff"),
                                                     QStringLiteral("loginctl terminate-user varto")));
    EXPECT_EQ(WindowsLogOff(), 1);
    EXPECT_TRUE(
        launcher.launched(QStringLiteral("loginctl"), {QStringLiteral("terminate-user"), QStringLiteral("varto")}));
    // Being configured is not enough: 0 is also returned when the command cannot be started.
    launcher.failToStart();
    EXPECT_EQ(WindowsLogOff(), 0);
}

TEST(SystemFacts, NamesVersionFoldersAndGuids)
{
    EXPECT_FALSE(ComputerName().isEmpty());
    EXPECT_FALSE(ComputerUserName().isEmpty());
    // Expects digits, a comma and exactly two more digits, as in 10,00.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+,\\d\\d$")).match(WindowsVersionText()).hasMatch())
        << WindowsVersionText().toStdString();

    qputenv("VARTO_COMMON_APPDATA", "/var/lib/varto-common/");
    // The flag decides about the trailing slash: true gives the path with it, false without,
    // although the variable has one.
    EXPECT_EQ(SpecialFolderPath(35, true), QStringLiteral("/var/lib/varto-common/"));
    EXPECT_EQ(SpecialFolderPath(35, false), QStringLiteral("/var/lib/varto-common"));
    qunsetenv("VARTO_COMMON_APPDATA");
    EXPECT_FALSE(SpecialFolderPath(37, false).isEmpty());
    EXPECT_EQ(SpecialFolderPath(0x3F, true), QString()) << "a number without a counterpart";

    const QString lower = GuidCreate(true), upper = GuidCreate(false);
    for (const QString &g : {lower, upper}) {
        ASSERT_EQ(g.size(), 36);
        // Dashes at these places split the 36 characters into groups of 8, 4, 4, 4 and 12.
        for (int dash : {8, 13, 18, 23})
            EXPECT_EQ(g.at(dash), QLatin1Char('-'));
    }
    EXPECT_EQ(lower, lower.toLower());
    EXPECT_EQ(upper, upper.toUpper());
    // Compared in the same case, so the two must differ in their digits and not merely in how they
    // are written.
    EXPECT_NE(lower, upper.toLower());
    EXPECT_EQ(TextPadLeftZeros(QStringLiteral("A"), 4), QStringLiteral("000A"));
    // Text longer than the width is returned whole and not cut.
    EXPECT_EQ(TextPadLeftZeros(QStringLiteral("ABCDE"), 4), QStringLiteral("ABCDE"));
}

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The form owns the layout and both fields and deletes them with itself, so the plain
        // pointers need no cleanup.
        auto *layout = new QVBoxLayout(&form);
        first = new QLineEdit(&form);
        second = new QLineEdit(&form);
        layout->addWidget(first);
        layout->addWidget(second);
        form.show();
        // A field gets the keyboard focus only while its window is the active one, so the form is
        // activated before setFocus.
        QApplication::setActiveWindow(&form);
        first->setFocus();
        QCoreApplication::processEvents();
    }
    QWidget form;
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
};

TEST_F(KeyboardTest, KeysSendTypesAndMovesTheFocus)
{
    ASSERT_TRUE(first->hasFocus());
    // With true the keys are handled before the call returns. The tab moves the focus halfway
    // through, so the text after it lands in the second field.
    KeysSend(QStringLiteral("ab{tab}γδ"), true);
    EXPECT_EQ(first->text(), QStringLiteral("ab"));
    EXPECT_EQ(second->text(), QStringLiteral("γδ"));
    EXPECT_TRUE(second->hasFocus());
    // The plus sign means Shift for the key after it, so this tab goes backwards.
    KeysSend(QStringLiteral("+{tab}"), false);
    EXPECT_TRUE(second->hasFocus()) << "without waiting the keys are only queued";
    QCoreApplication::processEvents();
    EXPECT_TRUE(first->hasFocus());
}

TEST_F(KeyboardTest, EscPressedConfirmTakesTheFirstWaitingKey)
{
    testsupport::ScriptedPrompts prompts;
    auto press = [this](int key, const QString &text = QString()) {
        // Posted, not sent: the event has to wait in the queue, where EscPressedConfirm looks for
        // it. The queue takes ownership of the event.
        QCoreApplication::postEvent(first, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    };
    EXPECT_FALSE(EscPressedConfirm(QString())) << "nothing waiting";
    press(Qt::Key_Escape);
    EXPECT_TRUE(EscPressedConfirm(QString()));
    EXPECT_EQ(prompts.count(), 0) << "no question, no asking";

    // The first waiting key is the letter, so the answer is false although Escape follows right
    // behind it.
    press(Qt::Key_A, QStringLiteral("a"));
    press(Qt::Key_Escape);
    EXPECT_FALSE(EscPressedConfirm(QStringLiteral("Να διακόψω τη διαδικασία;")));
    EXPECT_EQ(first->text(), QString()) << "the key taken reaches no window";

    // The same key press gives false or true depending on the reply, so Escape alone does not
    // confirm when a question is given.
    prompts.answer(Answer::No).answer(Answer::Yes);
    press(Qt::Key_Escape);
    EXPECT_FALSE(EscPressedConfirm(QStringLiteral("Να διακόψω τη διαδικασία;")));
    press(Qt::Key_Escape);
    EXPECT_TRUE(EscPressedConfirm(QStringLiteral("Να διακόψω τη διαδικασία;")));
    // Two questions for the two scripted answers: the earlier call that met the letter first asked
    // none.
    ASSERT_EQ(prompts.count(), 2);
    EXPECT_EQ(prompts.messages().back().request.buttons, platform::ui::Buttons::YesNo);
    EXPECT_EQ(prompts.messages().back().request.icon, platform::ui::Icon::Question);
}

}  // namespace
