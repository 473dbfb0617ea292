/*
 * Checks the splitting of command lines, wildcard matching, the notation for keys, the lookup of
 * running processes and the starting of programs. The first three run over tables of inputs and
 * expected results. The process tests build a small imitation of Linux's /proc in a temporary
 * folder and point the lookup at it through setProcessTableFolder, a setting shared by the whole
 * test program. The launcher test starts real programs such as sh and sleep.
 */
#include "platform/base/error.h"
#include "platform/os/files.h"
#include "platform/os/keys.h"
#include "platform/os/launcher.h"
#include "platform/os/processes.h"

#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <signal.h>

using namespace platform::os;

namespace {

TEST(CommandLine, SplitsLikeWindowsWithoutAShell)
{
    // A doubled quote inside quotes stands for one quote. An empty pair of quotes is one empty
    // word, whereas an empty line has no words. Semicolons, backquotes, "$(" and "|" are ordinary
    // characters, and backslashes stay as they are.
    const struct {
        const char *line;
        QStringList words;
    } cases[] = {
        {"", {}},
        {"a b  c", {"a", "b", "c"}},
        {"SAVEFILE;C:\\Data\\x y;JPG;;;;", {"SAVEFILE;C:\\Data\\x", "y;JPG;;;;"}},
        {"\"C:\\Program Files\\x.exe\" /select, \"a b\"", {"C:\\Program Files\\x.exe", "/select,", "a b"}},
        {"\"say \"\"hi\"\"\" $(rm -rf) `x` ; |", {"say \"hi\"", "$(rm", "-rf)", "`x`", ";", "|"}},
        {"\"\"", {""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitCommandLine(QString::fromUtf8(c.line)), c.words) << c.line;
}

TEST(Wildcards, MatchAsTheWindowsListingDoes)
{
    // Letter case does not count. "*.*" and "list.*" also match names without a dot, "?" needs
    // exactly one character, and brackets and "+" stand for themselves.
    const struct {
        const char *pattern;
        const char *name;
        bool match;
    } cases[] = {
        {"*.DRC", "start.drc", true},   {"*.DRC", "start.drc.bak", false}, {"*.*", "README", true},
        {"Q??.txt", "Q12.txt", true},   {"Q??.txt", "Q1.txt", false},      {"list.*", "list", true},
        {"a[1].txt", "a[1].txt", true}, {"a+b.txt", "a+b.txt", true},      {"*", ".hidden", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wildcardMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.name)), c.match)
            << c.pattern << " ~ " << c.name;
}

TEST(SendKeys, MalformedNotationSendsNothing)
{
    // An unknown key name, an unclosed brace or group, a stray closing mark, and a repeat count
    // that is not a number.
    for (const char *bad : {"{nosuchkey}", "{tab", "(ab", "ab)", "}", "{tab x}"})
        EXPECT_FALSE(sendKeys(QString::fromUtf8(bad), true)) << bad;
    // "{{}" and "{}}" are the braces themselves, written as keys.
    for (const char *good : {"{tab}", "+{TAB}", "^(ac)", "{{}", "{}}", "~", "{left 3}", "αβ"})
        EXPECT_TRUE(sendKeys(QString::fromUtf8(good), true)) << good;
}

class ProcessTableTest : public testsupport::TempDirTest {
protected:
    // The folder stays in force after a test, so it is set back here; otherwise later tests would
    // look in this one's folder.
    void TearDown() override { setProcessTableFolder(QString()); }
    // Writes one process as Linux shows it: the name in parentheses in stat, followed by the state
    // letter, and the command line with a NUL after each argument.
    void process(const QString &pid, const QByteArray &comm, char state, const QByteArray &cmdline)
    {
        writeFile(pid + QStringLiteral("/stat"), pid.toLatin1() + " (" + comm + ") " + state + " 1 1 1");
        writeFile(pid + QStringLiteral("/comm"), comm + "\n");
        writeFile(pid + QStringLiteral("/cmdline"), cmdline);
    }
};

TEST_F(ProcessTableTest, FindsProgramsByWindowsOrLinuxNameAndSkipsEndedOnes)
{
    // The lengths are given because the command lines contain NULs, at the first of which
    // QByteArray would otherwise stop.
    process(QStringLiteral("100"), "Parvolo.exe", 'S', QByteArray("C:\\Prog\\Parvolo.exe\0-x\0", 24));
    process(QStringLiteral("101"), "mailora", 'Z', QByteArray("/opt/mailora\0", 13));
    // Linux keeps only 15 characters of a name, so the longer name asked for below has to match by
    // its first 15.
    process(QStringLiteral("102"), "averyveryverylo", 'R', QByteArray());  // kernel-cut name, no command line
    writeFile(QStringLiteral("self/stat"), "not a process");
    setProcessTableFolder(path());

    const QList<ProcessInfo> list = runningProcesses();
    // The ended process (state Z) and the folder "self", which is not a number, are left out.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).argument0, QStringLiteral("Parvolo.exe"));
    // Folder, ".exe" and letter case are ignored in the name asked for, but a mere beginning such
    // as "Parvol" does not match.
    EXPECT_TRUE(processIsRunning(QStringLiteral("parvolo")));
    EXPECT_TRUE(processIsRunning(QStringLiteral("PARVOLO.EXE")));
    EXPECT_TRUE(processIsRunning(QStringLiteral("C:\\Other\\Parvolo.exe")));
    EXPECT_FALSE(processIsRunning(QStringLiteral("Parvol")));
    EXPECT_FALSE(processIsRunning(QStringLiteral("mailora"))) << "an ended process does not run";
    EXPECT_TRUE(processIsRunning(QStringLiteral("averyveryverylongname.exe")));
    EXPECT_FALSE(processIsRunning(QString()));

    setProcessTableFolder(path(QStringLiteral("missing")));
    // A table that cannot be read is an error, not an empty list, which would look as if nothing
    // were running.
    EXPECT_THROW(runningProcesses(), platform::Error);
}

TEST(ProcessLauncher, RunsWithArgumentsAndALimit)
{
    Launcher &l = launcher();
    // With sh -c, the first argument after the script becomes $0, so exit code 3 shows that the
    // arguments arrived separately and in order.
    LaunchOutcome done = l.run(
        {QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit \"$0\""), QStringLiteral("3")}, {}}, 5000);
    EXPECT_EQ(done.status, LaunchOutcome::Status::Finished);
    EXPECT_EQ(done.exitCode, 3);

    EXPECT_EQ(l.run({QStringLiteral("/no/such/program"), {}, {}}, 1000).status, LaunchOutcome::Status::FailedToStart);
    EXPECT_FALSE(l.start({QStringLiteral("/no/such/program"), {}, {}}).started());

    QElapsedTimer t;
    t.start();
    LaunchOutcome slow = l.run({QStringLiteral("sleep"), {QStringLiteral("30")}, {}}, 300);
    EXPECT_EQ(slow.status, LaunchOutcome::Status::TimedOut);
    // Far below the 30 seconds of sleep, yet wide enough for a slow machine.
    EXPECT_LT(t.elapsed(), 10000);
    // Has to stop the test when it fails: kill() with 0 or a negative number addresses whole
    // groups of processes.
    ASSERT_GT(slow.pid, 0);
    // Signal 0 is not delivered; it only tells whether the process exists.
    EXPECT_EQ(::kill(pid_t(slow.pid), 0), 0) << "a program past the limit goes on running";
    ::kill(pid_t(slow.pid), SIGKILL);

    LaunchOutcome started = l.start({QStringLiteral("true"), {}, {}});
    EXPECT_TRUE(started.started());
}

}  // namespace
