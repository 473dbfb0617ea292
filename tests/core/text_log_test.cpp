/*
 * Tests the text log: LogWrite adds one line of eight fields with ; between them to VartoLog.txt
 * in the data folder, in Windows Greek and ended by CR LF. The fixture puts folder and instance
 * GUID into the shared State(), which LogWrite uses, and logLines reads the file back. The tests
 * take the log through a missing folder, a disk that fills up, two processes writing at once, and
 * a failing form handler whose error must reach both the operator and the log.
 */
#include "core/application.h"
#include "core/data_folder_state.h"
#include "core/text_log.h"
#include "support/scripted_prompts.h"

#include "platform/base/error.h"
#include "platform/ui/handlers.h"

#include "platform/os/clock.h"
#include "platform/os/codepage.h"
#include "platform/os/system_info.h"

#include "support/full_disk.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>
#include <iostream>
#include <string>

using namespace varto;

namespace {

class TextLog : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        QDir().mkpath(path(QStringLiteral("data")));
        State().setDataFolder(path(QStringLiteral("data")));
        State().InstanceGUID = QStringLiteral("6f1c2d3e-4a5b-4c6d-8e7f-0a1b2c3d4e5f");
    }
    // The lines of the log, read as Windows Greek; the file must end with CR LF.
    QStringList logLines() const
    {
        const QByteArray bytes = readFile(path(QStringLiteral("data/VartoLog.txt")));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines =
            platform::os::fromCodePage(bytes, platform::os::CodePage::Windows1253).split(QStringLiteral("\r\n"));
        // The text ends with a separator, so split gives an empty piece after the last line: two
        // lines give three pieces.
        lines.removeLast();
        return lines;
    }
};

TEST_F(TextLog, ALineHasItsEightFieldsInWindowsGreek)
{
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
    // no form active (start-up, the end of the program): the line is written all the same
    ASSERT_TRUE(LogWrite(QStringLiteral("Έναρξη; με ερωτηματικό")));
    {
        QWidget form;
        form.setWindowTitle(QStringLiteral("Μαθητές"));
        form.show();
        // The seventh field is the title of the active window. show() alone leaves it to the
        // window system when a form becomes active, so the test sets it.
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(LogWrite(QStringLiteral("Λήξη")));
    }
    const QByteArray bytes = readFile(path(QStringLiteral("data/VartoLog.txt")));
    EXPECT_TRUE(
        bytes.contains(platform::os::toCodePage(QStringLiteral("Έναρξη"), platform::os::CodePage::Windows1253)));

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    const QStringList first = lines.at(0).split(QLatin1Char(';'));
    ASSERT_EQ(first.size(), 9);  // the caller's ";" stays in its text
    EXPECT_EQ(first.mid(0, 7),
              (QStringList{State().InstanceGUID, QStringLiteral("05/03/2024 07:08:09"),
                           platform::os::computerHostName(), platform::os::sessionUserName(), QString(),
                           QString::number(QCoreApplication::applicationPid()), QString()}));
    // The text is the last field and its ; is not escaped, so a reader must join everything from
    // index 7 on.
    EXPECT_EQ(first.mid(7).join(QLatin1Char(';')), QStringLiteral("Έναρξη; με ερωτηματικό"));
    const QStringList second = lines.at(1).split(QLatin1Char(';'));
    ASSERT_EQ(second.size(), 8);
    EXPECT_EQ(second.at(6), QStringLiteral("Μαθητές"));
    EXPECT_EQ(second.at(7), QStringLiteral("Λήξη"));
}

TEST_F(TextLog, ALogThatCannotBeWrittenLosesTheLineQuietly)
{
    State().setDataFolder(path(QStringLiteral("missing")));
    EXPECT_FALSE(LogWrite(QStringLiteral("x")));
    // without a data folder the line goes nowhere, certainly not to the root of the file system
    const bool atRoot = QFileInfo::exists(QStringLiteral("/VartoLog.txt"));
    // A fresh WorkingState has no data folder. The last check compares with the situation before,
    // since a /VartoLog.txt may already be on the machine.
    State() = WorkingState();
    EXPECT_TRUE(TextLogPath().isEmpty());
    EXPECT_FALSE(LogWrite(QStringLiteral("x")));
    EXPECT_EQ(QFileInfo::exists(QStringLiteral("/VartoLog.txt")), atRoot);
}

TEST_F(TextLog, ALineThatDoesNotFitOnAFullDiskLeavesNoPartBehind)
{
    ASSERT_TRUE(LogWrite(QStringLiteral("Πρώτη")));
    const QString log = path(QStringLiteral("data/VartoLog.txt"));
    {
        // The GUID and its ; take 37 bytes, so a cut after 40 falls three characters into the
        // date.
        testsupport::FileSizeLimit full(QFileInfo(log).size() + 40);  // room for part of a line only
        EXPECT_FALSE(LogWrite(QStringLiteral("Δεύτερη, που δεν χωράει ολόκληρη στο δίσκο")));
    }
    ASSERT_TRUE(LogWrite(QStringLiteral("Τρίτη")));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral(";Πρώτη")));
    // A left-over piece such as GUID;05/ would join the front of the third line and add a ninth
    // field. The line would still begin with the GUID, so it is this count that finds it.
    EXPECT_EQ(lines.at(1).split(QLatin1Char(';')).size(), 8) << "no part of the line that did not fit";
    EXPECT_TRUE(lines.at(1).startsWith(State().InstanceGUID + QLatin1Char(';')));
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral(";Τρίτη")));
}

// Run only in the child process of the next test: 500 lines once the parent says "go".
TEST(TextLogChild, DISABLED_WriteFiveHundredLines)
{
    State().setDataFolder(qEnvironmentVariable("VARTO_CHILD_FOLDER"));
    State().InstanceGUID = QStringLiteral("child");
    // endl flushes, so the waiting parent gets the word at once; getline then holds the child back
    // until the parent is about to write too.
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(LogWrite(QStringLiteral("child %1 ").arg(i) + QString(300, QChar(0x03A7))));
}

TEST_F(TextLog, TwoProgramsWritingAtOnceLeaveEveryLineWhole)
{
    testsupport::ChildTest child(QStringLiteral("TextLogChild.DISABLED_WriteFiveHundredLines"),
                                 {{QStringLiteral("VARTO_CHILD_FOLDER"), path(QStringLiteral("data"))}});
    ASSERT_TRUE(child.waitForLine(QStringLiteral("ready"))) << child.output().toStdString();
    child.writeLine(QStringLiteral("go"));
    State().InstanceGUID = QStringLiteral("parent");
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(LogWrite(QStringLiteral("parent %1 ").arg(i) + QString(300, QChar(0x03A8))));
    ASSERT_TRUE(child.finish()) << child.output().toStdString();

    // The text may hold one kind of letter only, Χ from the child or Ψ from the parent, so bytes
    // of one writer inside a line of the other break the match. The ;; is the empty fifth field.
    const QRegularExpression whole(QStringLiteral("^(child|parent);[^;]*;[^;]*;[^;]*;;\\d+;[^;]*;(child|parent) (\\d+) "
                                                  "(Χ{300}|Ψ{300})$"));
    // Sets drop repeated numbers: 1000 lines with 500 different numbers for each program mean that
    // none was lost or written twice.
    QMap<QString, QSet<int>> seen;
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1000);
    for (const QString &line : lines) {
        const auto m = whole.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.left(120).toStdString();
        EXPECT_EQ(m.captured(1), m.captured(2));
        seen[m.captured(2)].insert(m.captured(3).toInt());
    }
    EXPECT_EQ(seen.value(QStringLiteral("child")).size(), 500);
    EXPECT_EQ(seen.value(QStringLiteral("parent")).size(), 500);
}

// A handler of a form that fails with a lock error: the operator reads the number and the
// description, the text log gets the form and the handler, and the form stays open.
TEST_F(TextLog, AFailingHandlerIsLoggedAndShownAndTheFormStaysOpen)
{
    ApplicationHooksInstall();
    // Both hooks are global and would act on later tests. The destructor also runs when an ASSERT
    // leaves the test early, and, declared before prompts and form, it runs after theirs.
    struct Uninstall {
        ~Uninstall()
        {
            platform::ui::setHandlerLogWriter(nullptr);
            platform::ui::Application::setLastResort(nullptr);
        }
    } uninstall;
    testsupport::ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok);
    QWidget form;
    form.setObjectName(QStringLiteral("frmS_Test"));
    auto *cmdSave = new QPushButton(QStringLiteral("Αποθήκευση"), &form);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    // The logged name frmS_Test.cmdSave_Click is the form's object name plus the string given
    // here.
    platform::ui::connectHandler(cmdSave, &QPushButton::clicked, &form, "cmdSave_Click", [] {
        throw platform::Error(3260, QStringLiteral("Η εγγραφή είναι κλειδωμένη από άλλο χρήστη."));
    });
    form.show();
    // mouseClick returns after the handler has run, so prompt and log can be read at once; the
    // answer to the prompt had to be queued before the click.
    QTest::mouseClick(cmdSave, Qt::LeftButton);

    EXPECT_EQ(prompts.lastText(),
              QStringLiteral("Παρουσιάστηκε σφάλμα 3260 : Η εγγραφή είναι κλειδωμένη από άλλο χρήστη."));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.at(0).endsWith(
        QStringLiteral(";frmS_Test.cmdSave_Click Error 3260 Η εγγραφή είναι κλειδωμένη από άλλο χρήστη.")))
        << lines.at(0).toStdString();
    EXPECT_TRUE(form.isVisible());
}

}  // namespace
