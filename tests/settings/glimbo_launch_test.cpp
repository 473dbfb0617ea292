// The sets window starts the sample add-on for real: the program from ACTIONS/Glimbo of the data
// folder, through the launcher that starts processes, shows the chosen set's students and ends
// when its window is closed.
#include "core/data_folder_state.h"
#include "core/working_state.h"
#include "platform/os/launcher.h"
#include "platform/ui/script_file.h"
#include "settings/frmSET_Gen.h"
#include "support/scripted_prompts.h"
#include "tools/addon/glimbo_fixture.h"

#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <csignal>

using namespace varto;
using platform::ui::Answer;

namespace {

// The launcher that starts processes, noting the number of the last one it started.
class PidNotingLauncher final : public platform::os::Launcher {
public:
    platform::os::LaunchOutcome start(const platform::os::LaunchRequest &r) override
    {
        const auto outcome = real->start(r);
        pid = outcome.pid;
        return outcome;
    }
    platform::os::LaunchOutcome run(const platform::os::LaunchRequest &r, int timeoutMs) override
    {
        return real->run(r, timeoutMs);
    }
    platform::os::Launcher *real = nullptr;
    qint64 pid = 0;
};

// Gone, or ended and waiting for its parent to collect it.
bool processEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) == "Z";
}

class GlimboLaunch : public testsupport::WorkingStateTest {};

TEST_F(GlimboLaunch, TheSetsWindowStartsTheSampleOnTheChosenSet)
{
    useNewDataFolder(QStringLiteral("my data"));
    WorkingState &s = State();
    s.CurrentBranchID = 1;
    s.CurrentSchoolID = 1;
    s.CurrentUserID = 1;
    s.CurrentUserName = QStringLiteral("Δοκιμαστής");
    s.ActionsFolderPath = s.DataFolderPath + QStringLiteral("/ACTIONS");
    // The update medium's ACTIONS that the build places beside the programs, as the set-up copies it.
    const QString medium = qEnvironmentVariable("VARTO_TEST_BIN", QCoreApplication::applicationDirPath()) + QStringLiteral("/ACTIONS");
    ASSERT_TRUE(QFileInfo::exists(medium + QStringLiteral("/Glimbo/Glimbo01"))) << medium.toStdString();
    for (QDirIterator it(medium, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString from = it.next();
        const QString to = s.ActionsFolderPath + from.mid(medium.size());
        QDir().mkpath(QFileInfo(to).path());
        ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
        QFile::setPermissions(to, QFile::permissions(from));
    }
    testsupport::GlimboSetMake(s.BranchDBPath);

    const QString script = path(QStringLiteral("glimbo script.txt"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("items List1\nclick lblClose\n");
    f.close();
    qputenv(platform::ui::kTestScriptVariable, QFile::encodeName(script));
    PidNotingLauncher launcher;
    launcher.real = &platform::os::launcher();  // the one that starts processes
    platform::os::Launcher *before = platform::os::setLauncher(&launcher);
    const auto restore = qScopeGuard([before] {
        platform::os::setLauncher(before);
        qunsetenv(platform::ui::kTestScriptVariable);
    });

    testsupport::ScriptedPrompts prompts;
    frmSET_Gen w;
    w.show();
    ASSERT_EQ(w.imgAction.size(), 1);
    EXPECT_TRUE(w.imgAction[0]->toolTip().startsWith(QStringLiteral("Glimbo01 - Δείχνει τους μαθητές")));
    prompts.answer(Answer::Yes);
    w.imgAction[0]->click();
    ASSERT_EQ(prompts.count(), 1) << prompts.lastText().toStdString();
    EXPECT_EQ(prompts.messages()[0].request.title, QStringLiteral("Glimbo01"));
    ASSERT_NE(launcher.pid, 0);

    const QString transcript = platform::ui::scriptTranscriptPath(script);
    QString shown;
    bool ended = false;
    for (int i = 0; i < 1200 && !ended; ++i) {
        QTest::qWait(50);
        ended = processEnded(launcher.pid);
    }
    QFile t(transcript);
    if (t.open(QIODevice::ReadOnly))
        shown = QString::fromUtf8(t.readAll());
    EXPECT_TRUE(ended) << "the add-on ends when its window is closed";
    if (!ended)
        ::kill(pid_t(launcher.pid), SIGKILL);
    EXPECT_EQ(shown, QStringLiteral("items\tList1\t") + testsupport::GlimboLines({QStringLiteral("EPVNYMO")}).join(QStringLiteral("\\n")) +
                         QStringLiteral("\nclick\tlblClose\t\n"));
    w.cmdExit->click();
}

}  // namespace
