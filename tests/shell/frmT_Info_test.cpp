// The information window: its rows, the installation's document, the sender program and the
// system-information program.
#include "shell/frmT_Info.h"
#include "shell/info_facts.h"

#include "../core/core_state_fixture.h"
#include "core/text_log.h"
#include "core/working_state.h"
#include "lib/registry.h"
#include "platform/os/system_info.h"
#include "platform/ui/rich_text_box.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;

namespace {

// The fixture fixes whatever the window would otherwise take from the machine: terminal name,
// operator and network state. Message boxes and started programs are recorded and not carried out.
class InfoWindow : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        State().setPreparedFolders();
        State().TerminalName = QStringLiteral("ΓΡΑΦΕΙΟ-2");
        State().CurrentUserName = QStringLiteral("Μαρία");
        platform::os::setNetworkConnectedOverride(false);
    }
    void TearDown() override
    {
        // The override is global to the process; left in place it would make later tests see no
        // network.
        platform::os::setNetworkConnectedOverride(std::nullopt);
        CoreStateTest::TearDown();
    }
    void setting(const char *name, const QString &value)
    {
        // An UPDATE changes a line that already exists, so the name must be present in SYSTEM_ZQ;
        // for an unknown one nothing is stored.
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"),
             {Variant(value), Variant(QLatin1String(name))});
    }
    std::unique_ptr<frmT_Info> open()
    {
        auto w = std::make_unique<frmT_Info>();
        w->show();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    static QByteArray logText()
    {
        QFile f(TextLogPath());
        // A log that does not exist yet reads as empty, so the checks on its text simply fail and
        // do not stop the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void click(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    }

    testsupport::ScriptedPrompts prompts_;
    testsupport::RecordingLauncher launcher_;
};

TEST_F(InfoWindow, TheRowsInTheirOrder)
{
    auto w = open();
    // Read a second time, apart from the window, so the labels are compared with the source of the
    // rows and not just with themselves.
    const QList<InfoRow> rows = InfoRowsRead();
    const QStringList captions{"Όνομα εφαρμογής", "Χαρακτήρας εφαρμογής", "Έκδοση εφαρμογής", "Έκδοση Βάσης δεδομένων",
                               "Διαδρομή εφαρμογής", "Διαδρομή Βάσης Δεδομένων", "Όνομα Η/Υ", "Χρήστης Η/Υ",
                               "Χειριστής λογισμικού", "Σύνδεση διαδικτύου", "Λειτουργικό σύστημα"};
    // Stops the test before the labels are reached by index.
    ASSERT_EQ(w->lblLabels.size(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(w->lblLabels[i]->text(), captions[i]);
        EXPECT_EQ(w->lblInfo[i]->text(), rows[i].value);
    }
    EXPECT_EQ(w->lblInfo[0]->text(), QStringLiteral("Varto 2000"));
    EXPECT_EQ(w->lblInfo[2]->text(), ProgramVersionText());
    EXPECT_EQ(w->lblInfo[3]->text(), QStringLiteral("21.5"));
    EXPECT_EQ(w->lblInfo[5]->text(), State().BranchDBPath);
    EXPECT_EQ(w->lblInfo[6]->text(), QStringLiteral("ΓΡΑΦΕΙΟ-2"));
    EXPECT_EQ(w->lblInfo[8]->text(), QStringLiteral("Μαρία"));
    EXPECT_EQ(w->lblInfo[9]->text(), QStringLiteral("Ανενεργή"));
    EXPECT_EQ(w->lblInfo[10]->text().count(QLatin1Char(' ')) >= 2, true);
    // The text ends in the major version, a comma and the minor version padded to two digits: 22
    // and 4 give "22,04".
    EXPECT_TRUE(w->lblInfo[10]->text().endsWith(QString::number(platform::os::systemVersion().major) + QLatin1Char(',')
                                               + QStringLiteral("%1").arg(platform::os::systemVersion().minor, 2, 10, QLatin1Char('0'))));
    platform::os::setNetworkConnectedOverride(true);
    // The rows are read at activation, so a changed network state reaches an open window without
    // building a new one.
    w->Form_Activate();
    EXPECT_EQ(w->lblInfo[9]->text(), QStringLiteral("Ενεργή"));
    testsupport::saveTestPicture(w.get(), QStringLiteral("frmT_Info"));
}

TEST_F(InfoWindow, TheDocumentShowsAndHidesOnTheNoticeLine)
{
    // The document is written before the window opens, since opening is what loads it. Its text is
    // already in the box while the box is still hidden.
    QDir().mkpath(State().ReportsFolderPath);
    QFile f(State().ReportsFolderPath + QStringLiteral("/cv.rtf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi Installed by the office\\par}");
    f.close();
    auto w = open();
    EXPECT_TRUE(w->RTB1->isHidden());
    EXPECT_TRUE(w->RTB1->toPlainText().contains(QStringLiteral("Installed by the office")));
    click(w->Label2);
    EXPECT_FALSE(w->RTB1->isHidden());
    click(w->Label2);
    EXPECT_TRUE(w->RTB1->isHidden());

    // Without the file the box is empty.
    QFile::remove(f.fileName());
    w->Form_Activate();
    EXPECT_TRUE(w->RTB1->toPlainText().isEmpty());
}

TEST_F(InfoWindow, TheSenderProgramIsShownOnlyWhenItExists)
{
    // The setting names a file that is not there yet, so the first check meets a filled-in path
    // without a program behind it.
    setting("MyDataEXEPath", path(QStringLiteral("program/Parvolo")));
    auto w = open();
    EXPECT_TRUE(w->imgMyDataSend->isHidden());
    EXPECT_EQ(w->lblMyDataVersion->text(), QString());

    writeFile(QStringLiteral("program/Parvolo"), "#!/bin/sh\n");
    w->Form_Activate();
    EXPECT_FALSE(w->imgMyDataSend->isHidden());
    EXPECT_EQ(w->lblMyDataVersion->text(), QString());  // a Linux program carries no version resource
    // The answer is queued before the click handler runs, because the handler waits for the
    // message box to be closed.
    prompts_.answer(platform::ui::Answer::Ok);
    w->imgMyDataSend_Click();
    ASSERT_EQ(prompts_.messages().size(), 1u);
    EXPECT_EQ(prompts_.messages()[0].request.title, QStringLiteral("Parvolo version"));
    EXPECT_EQ(prompts_.messages()[0].request.icon, platform::ui::Icon::Information);
}

TEST_F(InfoWindow, TheSystemInformationProgramStartsOnlyFromAnAbsolutePath)
{
    auto w = open();
    click(w->Image1);  // empty setting: nothing
    EXPECT_EQ(launcher_.count(), 0);
    // The same window sees the new value, so the setting is read at each click. A bare name is not
    // started; it leaves a line in the log instead.
    setting("Sys_ExternalSysInfoProgram", QStringLiteral("hardinfo"));
    click(w->Image1);
    EXPECT_EQ(launcher_.count(), 0);
    EXPECT_TRUE(logText().contains("not an absolute path): hardinfo"));
    setting("Sys_ExternalSysInfoProgram", QStringLiteral("/usr/bin/hardinfo"));
    click(w->Image1);
    // The program is started with an empty argument list.
    EXPECT_TRUE(launcher_.launched(QStringLiteral("/usr/bin/hardinfo"), {}));
    EXPECT_TRUE(logText().contains("started: /usr/bin/hardinfo"));
    // Neither the refused name nor the empty setting troubles the operator with a message.
    EXPECT_EQ(prompts_.count(), 0);
}

TEST_F(InfoWindow, AClickOnTheBackgroundOrEscCloses)
{
    auto w = open();
    // The point lies at mid-width, 4 pixels above the lower edge, to meet the window's own
    // background and not one of its labels.
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() - 4));
    EXPECT_FALSE(w->isVisible());
    // A second window is opened because the click has already closed the first.
    auto again = open();
    QTest::keyClick(again.get(), Qt::Key_Escape);
    EXPECT_FALSE(again->isVisible());
}

}  // namespace
