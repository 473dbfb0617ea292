// The choice of the data folder at start: the list file read line by line (Windows Greek, blanks
// around "=" ignored, folders without COMMON.MDB and lines without "=" named and skipped), and
// the window driven offscreen: a double click chooses, Enter does not, Esc and an empty list end
// the program.
#include "core/data_folder_state.h"

#include "lib/model_databases.h"
#include "platform/os/codepage.h"
#include "platform/ui/pointer.h"
#include "shell/data_folder_list.h"
#include "shell/frmT_DBPath.h"
#include "support/fatal.h"
#include "support/modal_window.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using varto::DataFolderLine;
using varto::frmT_DBPath;
using varto::State;

namespace {

// The fixture sets up a program folder holding a list file and then runs the real choice against
// it. Message boxes are answered and recorded by prompts_, so a test queues its answers before it
// starts the choice.
class DataFolderChoiceTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        // Set after the base set-up, so this value is the one that stands when a test begins.
        // writeList puts the list file below the same folder, under program/.
        State().setProgramFolder(programFolder());
    }
    // A folder holding COMMON.MDB (only its presence counts here).
    QString dataFolder(const QString &name)
    {
        // A test that wants a folder without the database takes path(name) and skips this helper;
        // the two results differ in nothing but this file.
        writeFile(name + QLatin1Char('/') + varto::ModelDatabasePlace(QStringLiteral("COMMON")), "x");
        return path(name);
    }
    void writeList(const QString &text)
    {
        // The bytes on disk are Windows-1253, not UTF-8, so the Greek names in the expectations
        // come out right only if the reader decodes that code page.
        writeFile(QStringLiteral("program/VartoDBs.txt"),
                  platform::os::toCodePage(text, platform::os::CodePage::Windows1253));
    }
    // Runs the choice while `drive` works the window inside its modal loop.
    QString choose(const std::function<void(frmT_DBPath &)> &drive)
    {
        // The driver has to be registered before the choice starts, because DataFolderChoose
        // returns only once its window has closed. The second callback gives the helper a way to
        // close the window through the cancel handler.
        testsupport::whileModal<frmT_DBPath>(drive, [](frmT_DBPath &form) { form.cmdCancel_Click(); });
        return varto::DataFolderChoose();
    }
    // A double click as the window system delivers it: press, release, then the second press
    // as a double click, and its release.
    static void doubleClick(QListWidget *list, int row)
    {
        // visualItemRect answers in viewport coordinates, which is why the global point is mapped
        // from the viewport and the events are sent there and not to the list itself.
        const QPointF at = list->visualItemRect(list->item(row)).center();
        const QPointF global = list->viewport()->mapToGlobal(at);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // Qt reports the buttons held after the event: a release still names the left button
            // as its cause but no longer counts it as held.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &e);
        }
    }
    testsupport::ScriptedPrompts prompts_;
};

TEST_F(DataFolderChoiceTest, TheListFileIsReadLineByLine)
{
    const QString live = dataFolder(QStringLiteral("live"));
    const QString old = dataFolder(QStringLiteral("old"));
    const QString missing = path(QStringLiteral("practice"));
    // The text mixes the three line ends \r\n, \n and a lone \r. It splits into six lines, of
    // which the empty one and the one of two blanks are dropped, leaving four entries. In the
    // "Παλιά" line whatever follows the second "=" is no part of the folder.
    writeList(QStringLiteral("   Ζωντανά δεδομένα   =   ") + live + QStringLiteral("   \r\n\r\n  \r\n") +
              QStringLiteral("Εξάσκηση=") + missing + QStringLiteral("\n") + QStringLiteral("Παλιά = ") + old +
              QStringLiteral(" = σχόλιο\r") + QStringLiteral("χωρίς φάκελο\r\n"));

    const QList<DataFolderLine> lines = varto::DataFoldersListRead(State().DataFoldersListPath);
    // An assertion that stops the test, since the loop below reads the entries 0 to 3 by index.
    ASSERT_EQ(lines.size(), 4);
    // The entries keep the order of the file. A line without "=" yields neither name nor folder,
    // so its kind is what tells it apart.
    const struct {
        DataFolderLine::Kind kind;
        QString name, folder;
    } expected[] = {
        {DataFolderLine::Kind::Usable, QStringLiteral("Ζωντανά δεδομένα"), live},
        {DataFolderLine::Kind::NoCommonDatabase, QStringLiteral("Εξάσκηση"), missing},
        {DataFolderLine::Kind::Usable, QStringLiteral("Παλιά"), old},
        {DataFolderLine::Kind::NoFolderPart, QString(), QString()},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines.at(i).kind, expected[i].kind) << i;
        EXPECT_EQ(lines.at(i).name, expected[i].name) << i;
        EXPECT_EQ(lines.at(i).folder, expected[i].folder) << i;
    }
    EXPECT_EQ(varto::DataFolderLineMessage(lines.at(1)),
              QStringLiteral("Έχει υποδειχθεί βάση δεδομένων η οποία δεν υπάρχει.\r\n") + missing);
    // With name and folder empty, the message has to quote the line's own text, here as its last
    // line.
    EXPECT_TRUE(varto::DataFolderLineMessage(lines.at(3)).endsWith(QStringLiteral("\r\nχωρίς φάκελο")));
    // A usable line has nothing to report, so its message is empty.
    EXPECT_EQ(varto::DataFolderLineMessage(lines.at(0)), QString());

    // A list file that is absent or cannot be read gives an empty list and no failure; the caller
    // then treats it like a file without entries.
    EXPECT_TRUE(varto::DataFoldersListRead(path(QStringLiteral("nothing.txt"))).isEmpty());
    EXPECT_TRUE(varto::DataFoldersListRead(path(QStringLiteral("live"))).isEmpty()) << "a folder reads as no file";
}

TEST_F(DataFolderChoiceTest, ADoubleClickChoosesAndEnterDoesNot)
{
    const QString live = dataFolder(QStringLiteral("live"));
    const QString practice = dataFolder(QStringLiteral("practice"));
    const QString gone = path(QStringLiteral("gone"));
    // The missing folder stands in the middle on purpose: after it is skipped, the third line of
    // the file becomes row 1 of the window's list.
    writeList(QStringLiteral("Ζωντανά = ") + live + QStringLiteral("\r\nΠαλιά = ") + gone + QStringLiteral("\r\n") +
              QStringLiteral("Εξάσκηση=") + practice + QStringLiteral("\r\n"));
    prompts_.answer(platform::ui::Answer::Ok);
    // Set to something other than the default beforehand, so the last check can tell a restored
    // pointer from one that was merely reset.
    platform::ui::setScreenPointer(platform::ui::kPointerHourglass);

    const QString chosen = choose([&](frmT_DBPath &f) {
        EXPECT_EQ(f.objectName(), QStringLiteral("frmT_DBPath"));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Επιλογή Βάσης δεδομένων"));
        EXPECT_TRUE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(f.Label1->text(), QStringLiteral("Παρακαλώ επιλέξτε περιοχή εργασίας (διπλό \"κλικ\")"));
        EXPECT_EQ(platform::ui::screenPointer(), platform::ui::kPointerDefault) << "the operator chooses with the mouse";
        // This leaves just the lambda, not the test, and does so before item(1) is read from a
        // list that may be too short.
        ASSERT_EQ(f.List1->count(), 2);
        EXPECT_EQ(f.List1->item(0)->text(), QStringLiteral("Ζωντανά"));
        EXPECT_EQ(f.List1->item(1)->text(), QStringLiteral("Εξάσκηση"));
        EXPECT_EQ(f.List1->currentRow(), 0);
        EXPECT_FALSE(f.List2->isVisible());
        // The hidden List2 holds the folders in step with the names in List1, so the same row
        // number must lead to the same entry in both.
        EXPECT_EQ(f.List2->item(1)->text(), practice);
        testsupport::saveTestPicture(&f, QStringLiteral("frmT_DBPath"));

        // Row 1 is made current first, so that Enter would have a valid entry to choose if the
        // window reacted to it. Return and Enter are separate keys in Qt, hence the two clicks.
        f.List1->setFocus();
        f.List1->setCurrentRow(1);
        QTest::keyClick(f.List1, Qt::Key_Return);
        QTest::keyClick(f.List1, Qt::Key_Enter);
        EXPECT_TRUE(f.isVisible()) << "Enter chooses nothing";
        EXPECT_EQ(State().DataFolderPath, QString());
        // The double click on row 1 ends the modal loop, and choose() then returns the folder of
        // that row.
        doubleClick(f.List1, 1);
    });

    EXPECT_EQ(chosen, practice);
    EXPECT_EQ(State().DataFolderPath, practice);
    // Comparing the whole list also shows that the two usable lines raised no message.
    EXPECT_EQ(prompts_.texts(), QStringList{QStringLiteral("Έχει υποδειχθεί βάση δεδομένων η οποία δεν υπάρχει.\r\n") + gone});
    EXPECT_EQ(platform::ui::screenPointer(), platform::ui::kPointerHourglass) << "the pointer found comes back";
    // The pointer is state shared across the process, so the hourglass is taken off again for the
    // tests that follow.
    platform::ui::setScreenPointer(platform::ui::kPointerDefault);
}

TEST_F(DataFolderChoiceTest, EscEndsTheProgram)
{
    writeList(QStringLiteral("Ζωντανά=") + dataFolder(QStringLiteral("live")));
    QString detail;
    // Esc does not come back as an empty folder name; the choice itself ends in the fatal path, so
    // the whole call sits inside EXPECT_FATAL.
    EXPECT_FATAL(choose([](frmT_DBPath &f) { QTest::keyClick(f.List1, Qt::Key_Escape); }), detail);
    EXPECT_EQ(State().DataFolderPath, QString());
    EXPECT_EQ(prompts_.count(), 0) << "cancelling ends the program without a word";
}

TEST_F(DataFolderChoiceTest, WithoutAUsableLineTheProgramEndsAfterTheClosingMessage)
{
    const QString closing = QStringLiteral("Δεν έχουν δηλωθεί έγκυρες Βάσεις Δεδομένων. Το πρόγραμμα θα τερματιστεί");
    // The expected messages are in order: first the one about the bad line, then the closing one.
    // The first three cases have no line to complain about and show the closing message alone.
    const struct {
        const char *what;
        QString list;  // "-": the list file is a folder, which cannot be read as a file
        QStringList messages;
    } cases[] = {
        {"empty file", QString(), {closing}},
        {"blank lines", QStringLiteral("  \r\n\r\n"), {closing}},
        {"unreadable file", QStringLiteral("-"), {closing}},
        {"a line without \"=\"",
         QStringLiteral("Ζωντανά δεδομένα"),
         {QString::fromUtf8(varto::kDataFolderLineWithoutFolderMessage) + QStringLiteral("\r\nΖωντανά δεδομένα"),
          closing}},
    };
    for (const auto &c : cases) {
        // The "-" case leaves a folder where the next case needs a file. QFile::remove takes away
        // a file and removeRecursively a folder, so both are needed to start each round from
        // nothing.
        QFile::remove(State().DataFoldersListPath);
        QDir(State().DataFoldersListPath).removeRecursively();
        if (c.list == QLatin1String("-"))
            QDir().mkpath(State().DataFoldersListPath);
        else
            writeList(c.list);
        prompts_.clear();
        // The number of messages differs by case, one or two, so a standing answer is used and not
        // a counted one.
        prompts_.answerAllWith(platform::ui::Answer::Ok);
        QString detail;
        // Called directly and not through choose(): no window should open here, so there is
        // nothing to drive.
        EXPECT_FATAL(varto::DataFolderChoose(), detail);
        EXPECT_EQ(prompts_.texts(), c.messages) << c.what;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.what << ": the window was never shown";
    }
}

}  // namespace
