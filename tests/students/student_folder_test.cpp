// The tools beside the student's name on the students' form: the folder's menu and mark, the
// comments' write switch, the SMS recipients and dialling from the phone label.
#include "core/core_state_fixture.h"
#include "core/messages_counters.h"
#include "core/person_folders.h"
#include "core/working_state.h"
#include "lib/text_utils.h"
#include "platform/db/data_source.h"
#include "settings/frmT_MemoEdit.h"
#include "settings/frmT_MessageShow.h"
#include "students/StudentsForm.h"
#include "core/scanner_handoff.h"
#include "students/students.h"
#include "support/modal_window.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/typing.h"
#include "students/students_state.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

using testsupport::popupOf;
using testsupport::tipTexts;

// Drives the students' form by calling its handlers with a button and a shift state, as a mouse
// would. Two students are enough: the first has an SMS phone, the second has none, and going to
// the next one shows what is saved or asked on the change.
class StudentToolsTest : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        WorkingState &s = State();
        // The state is made ready before the form opens, and the students are added before it too,
        // so that the card stands on the first of them.
        testsupport::StudentsCardStatePrepare(s);
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = '0' WHERE LINE_NAME = 'SearchTimerInterval'"));
        first_ = addStudent(57, QStringLiteral("Αλεξίου"), QStringLiteral("6971234567"));
        second_ = addStudent(58, QStringLiteral("Βλάχου"), QString());
    }
    void TearDown() override
    {
        // The tips are windows of their own, so deleting main_ does not take them along, and one
        // left over would be counted by tipTexts() in a later test. The list is a copy, so
        // deleting while going through it does not disturb the loop.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<frmT_MessageShow *>(w))
                delete w;
        delete main_;
        if (StudentsForm *f = StudentsFormInstance(false))
            delete f;
        CoreStateTest::TearDown();
    }

    // Both students get the same phones, written with a comma, a slash and blanks between the
    // numbers, which the dialling test needs to tell where a run ends. The student also gets an
    // enrolment row tied by number and ID.
    qint64 addStudent(double agm, const QString &surname, const QString &smsPhone)
    {
        exec(branch_,
             QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX, ADV_SMSPHONE, THLEFVNA) "
                            "VALUES (?, ?, 'Μαρία', 'Κώστας', ?, ?, '2101234567,6971234567 / 2105555555, 2109999999')"),
             {agm, surname, TextGreekUpper(surname), smsPhone});
        const qint64 id = scalar(branch_, QStringLiteral("SELECT MAX(ID) FROM M_MASTER")).toInt();
        exec(branch_, QStringLiteral("INSERT INTO M_ETHSIA (AGM, MASTER_ID, SCHOOL_ID, MAUHMA, XARAKTHRAS, ANEGGR) "
                                     "VALUES (?, ?, 1, 'Πιάνο', 'Ε', '+')"),
             {agm, id});
        return id;
    }

    StudentsForm *open()
    {
        main_ = new QMainWindow;
        testsupport::StudentsFormOpen(main_);
        QApplication::processEvents();
        return StudentsFormInstance(false);
    }

    // The x of the middle of the character at that place of the label's caption.
    static double xOf(QLabel *label, int at)
    {
        // The width of the text before the character plus half of its own, measured in the label's
        // font. For place 4 that is the width of "Τηλ:" and half the blank. The place must lie
        // inside the caption.
        const QFontMetricsF fm(label->font());
        const QString text = label->text();
        return label->contentsRect().left() + fm.horizontalAdvance(text.left(at)) +
               fm.horizontalAdvance(text.at(at)) / 2;
    }

    qint64 first_ = 0, second_ = 0;
    QMainWindow *main_ = nullptr;
};

TEST_F(StudentToolsTest, TheFolderMarkIsRenewedWhenTheFolderMenuCloses)
{
    StudentsForm *f = open();
    ASSERT_EQ(f->Dt_M_Master->value(0, QStringLiteral("ID")).toInt(), first_);
    EXPECT_FALSE(f->ShpStudentFolderHasDocs->isVisible());
    QString name;
    const QString folder = PersonFolderOpen(Variant(57.0), name, false);
    // An empty file is enough, as the mark tells that the folder has something in it. The file is
    // made behind the form's back, so the mark cannot know of it until it is renewed.
    QFile file(QDir(folder).filePath(QStringLiteral("βεβαίωση.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Button 1 with no key held opens the menu, and popupOf gives its name. The mark, hidden a
    // moment ago, is shown after the menu has closed again.
    EXPECT_EQ(popupOf([&] { f->imgFolder_MouseUp(1, 0, 2, 2); }), QStringLiteral("mnuPopScanOpen"));
    EXPECT_TRUE(f->ShpStudentFolderHasDocs->isVisible());
    // with Shift or Ctrl held a left release does nothing
    EXPECT_EQ(popupOf([&] { f->imgFolder_MouseUp(1, 1, 2, 2); }), QString());
    EXPECT_EQ(popupOf([&] { f->imgFolder_MouseUp(1, 2, 2, 2); }), QString());
}

TEST_F(StudentToolsTest, FolderCommandsAndTheConfigurationTextAskTheirRights)
{
    StudentsForm *f = open();
    testsupport::RecordingLauncher launcher;
    // Three operations are refused and three things are tried, so exactly three messages are
    // expected and nothing may be launched.
    State().CurrentUserOperationsExcluded = QStringLiteral("27,61,62");
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(Answer::Ok);
    // State 3 is Shift and Ctrl together, 1 + 2; with button 2 it asks for the configuration text
    // instead of the folder's menu.
    f->imgFolder_MouseUp(2, 3, 2, 2);
    f->mnuStudFolderOpen_Click();
    f->mnuStudFolderScan_Click();
    EXPECT_EQ(prompts.count(), 3);
    for (const QString &t : prompts.texts())
        EXPECT_TRUE(t.startsWith(QStringLiteral("Δεν έχετε δικαίωμα"))) << t.toStdString();
    EXPECT_EQ(launcher.count(), 0);

    // The form is not opened again, so the rights must be looked up at each click and not
    // remembered from when it was opened.
    State().CurrentUserOperationsExcluded.clear();
    f->mnuStudFolderOpen_Click();
    ASSERT_EQ(launcher.openedWithDesktop().size(), 1);
    // The folder's name carries the student's number, 57, and it exists by the time it is handed
    // to the desktop, although no test step made it.
    EXPECT_TRUE(launcher.openedWithDesktop().first().endsWith(QStringLiteral(".57.{VartoFS}")))
        << launcher.openedWithDesktop().first().toStdString();
    EXPECT_TRUE(QDir(launcher.openedWithDesktop().first()).exists());

    // the configuration text: written scrambled, and its mark shown
    EXPECT_FALSE(f->shpConfig->isVisible());
    // Prepared before the click for the same reason as other modal windows: the click returns only
    // when the text window has closed.
    testsupport::whileModal<frmT_MemoEdit>(
        [](frmT_MemoEdit &memo) {
            memo.Text1->setPlainText(QStringLiteral("ρύθμιση"));
            memo.cmdSave->click();
        },
        [](frmT_MemoEdit &memo) { memo.cmdExit->click(); });
    f->imgFolder_MouseUp(2, 3, 2, 2);
    EXPECT_TRUE(f->shpConfig->isVisible());
    const QString stored = scalar(branch_, QStringLiteral("SELECT CONFIG FROM M_MASTER WHERE ID = %1").arg(first_)).toString();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored, QStringLiteral("ρύθμιση"));
}

TEST_F(StudentToolsTest, ScanningIntoTheFolderOpensItAndHandsItToTheScanner)
{
    StudentsForm *f = open();
    // An empty file under the scanner's name, with the right to run, stands in for the program.
    // The launcher records the call and starts nothing.
    QFile scanner(QDir(programFolder()).filePath(QString::fromLatin1(kScannerProgram)));
    ASSERT_TRUE(scanner.open(QIODevice::WriteOnly));
    scanner.close();
    scanner.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const ScanWaits saved = ScanWaitsGet();
    ScanWaitsSet({1, 180});
    testsupport::RecordingLauncher launcher;
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);  // the recorder shows no window
    f->mnuStudFolderScan_Click();
    // The waits outlive the test, so the earlier ones are put back right after the click, before
    // an assertion can end the test early.
    ScanWaitsSet(saved);
    // The order matters: first the folder is opened on the desktop, then the scanner is started
    // with the same folder in its single argument.
    ASSERT_EQ(launcher.count(), 2);
    const QString folder = launcher.openedWithDesktop().value(0);
    EXPECT_TRUE(folder.endsWith(QStringLiteral(".57.{VartoFS}"))) << folder.toStdString();
    EXPECT_EQ(launcher.records()[1].program, scanner.fileName());
    EXPECT_EQ(launcher.records()[1].arguments,
              QStringList{QStringLiteral("SAVEFILE;") + folder + QStringLiteral("/;JPG;;;;")});
    // The program is not waited for, so the form notices a scanner that fails to appear by its
    // missing window, and says so.
    EXPECT_FALSE(launcher.records()[1].waited);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Το πρόγραμμα σάρωσης δεν εμφανίστηκε εντός 5΄΄"));
}

TEST_F(StudentToolsTest, CommentsAreWrittenWhenTheStudentChangesOnlyWithRight71)
{
    StudentsForm *f = open();
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    // With right 71 taken away the click is undone: one message, the switch off again and the box
    // still read-only.
    State().CurrentUserOperationsExcluded = QStringLiteral("71");
    f->chkWriteComments->click();
    EXPECT_FALSE(f->chkWriteComments->isChecked()) << "a refused right puts the switch back";
    EXPECT_TRUE(f->StudRichTextBox->isReadOnly());
    EXPECT_EQ(prompts.count(), 1);

    State().CurrentUserOperationsExcluded.clear();
    f->chkWriteComments->click();
    EXPECT_TRUE(f->chkWriteComments->isChecked());
    EXPECT_FALSE(f->StudRichTextBox->isReadOnly());
    EXPECT_EQ(f->StudRichTextBox->palette().color(QPalette::Base), QColor(255, 255, 0));
    f->StudRichTextBox->setFocus();
    testsupport::typeText(f->StudRichTextBox, QStringLiteral("Πληρώνει ο παππούς"));
    // Going to the next student is what saves the comments; no save button is pressed. The text
    // must land on the student being left, and the next one's COMMENTS must stay NULL, as it was
    // shown and not typed in.
    f->Bt_Next->click();
    QApplication::processEvents();
    ASSERT_EQ(f->Dt_M_Master->value(0, QStringLiteral("ID")).toInt(), second_);
    EXPECT_TRUE(scalar(branch_, QStringLiteral("SELECT COMMENTS FROM M_MASTER WHERE ID = %1").arg(first_))
                    .toString()
                    .contains(QStringLiteral("Πληρώνει ο παππούς")));
    EXPECT_TRUE(scalar(branch_, QStringLiteral("SELECT COMMENTS IS NULL FROM M_MASTER WHERE ID = %1").arg(second_))
                    .toBool())
        << "the next student is only shown";

    f->chkWriteComments->click();
    EXPECT_TRUE(f->StudRichTextBox->isReadOnly());
}

TEST_F(StudentToolsTest, AnSmsPhoneIsQueuedOncePerOperator)
{
    StudentsForm *f = open();
    f->imgSMS_Click();
    f->imgSMS_Click();
    QStringList tips = tipTexts();
    // The order in which the tips are listed is not fixed, so both lists are sorted before they
    // are compared.
    tips.sort();
    QStringList expected{GetMessage(228), GetMessage(229)};
    expected.sort();
    EXPECT_EQ(tips, expected);
    // The number is barred once per operator, not once for all. Two clicks by the first and one by
    // the second therefore leave two rows, not one or three.
    State().CurrentUserID = 2;
    f->imgSMS_Click();
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT COUNT(*) FROM SMS WHERE PhoneNumber = '6971234567'")).toInt(), 2);
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT Name || '|' || Role || '|' || Query FROM SMS WHERE UserID = 1"))
                  .toString(),
              QStringLiteral("Αλεξίου Μαρία|Σπουδαστής|SELECT ADV_SMSPHONE FROM M_MASTER WHERE ID=%1").arg(first_));

    f->Bt_Next->click();
    QApplication::processEvents();
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    f->imgSMS_Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Το πεδίο 'Τηλέφωνο για SMS' είναι κενό"));
    // The second student has no SMS phone: the message is shown and the count stays at 2, so no
    // row with an empty number is queued.
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT COUNT(*) FROM SMS")).toInt(), 2);
}

TEST_F(StudentToolsTest, ThePhonePointerShowsOverANumberAndTheWholeRunIsProposedWithThePrefix)
{
    exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = '0' WHERE LINE_NAME = 'DialPrefix'"));
    StudentsForm *f = open();
    QLabel *label = f->LblStudentPhone;
    const QString caption = label->text();
    ASSERT_TRUE(caption.startsWith(QStringLiteral("Τηλ: 2101234567,6971234567 / 2105555555, 2109999999"))) << caption.toStdString();
    // Moves the mouse and reads the pointer the handler chose: 99 over a number, 0 elsewhere. The
    // handler for the button goes by this pointer, so a test must move before it releases.
    const auto pointerAt = [&](double x) {
        f->LblStudentPhone_MouseMove(0, 0, x, 3);
        return label->property("MousePointer").toInt();
    };
    EXPECT_EQ(pointerAt(xOf(label, 1)), 0) << "a letter";
    EXPECT_EQ(pointerAt(xOf(label, 4)), 0) << "a blank";
    // In "Τηλ: 2101234567,6971234567" the first number takes places 5 to 14 and the comma is at
    // 15. It counts as part of the run, while a blank ends one.
    EXPECT_EQ(pointerAt(xOf(label, 15)), 99) << "the comma between two numbers";
    EXPECT_EQ(pointerAt(label->width() + 50), 0) << "beyond the text";

    testsupport::RecordingLauncher launcher;
    testsupport::ScriptedPrompts prompts;
    // The answers are used in this order: the first two proposals are cancelled, and the third is
    // answered with a number without the prefix.
    prompts.cancelInput().cancelInput().input(QStringLiteral("2109999999"));
    const int firstRun = caption.indexOf(QLatin1Char('2')) + 2;
    const int third = caption.indexOf(QStringLiteral("2109999999")) + 3;
    pointerAt(xOf(label, firstRun));
    f->LblStudentPhone_MouseUp(1, 0, xOf(label, firstRun), 3);
    pointerAt(xOf(label, third));
    f->LblStudentPhone_MouseUp(1, 0, xOf(label, third), 3);
    // The place clicked is the third digit, yet the whole run is proposed, both numbers with their
    // comma, because no blank parts them. The prefix 0 goes in front once.
    EXPECT_EQ(prompts.inputDefaults(),
              (QStringList{QStringLiteral("02101234567,6971234567"), QStringLiteral("02109999999")}));
    EXPECT_EQ(prompts.texts().first(), GetMessage(156));
    EXPECT_EQ(launcher.count(), 0) << "a cancelled answer dials nothing";

    f->LblStudentPhone_MouseUp(1, 0, xOf(label, third), 3);
    // What the operator answered is dialled as it stands; the prefix was just part of the proposal
    // and is not added again.
    ASSERT_EQ(launcher.openedWithDesktop(), QStringList{QStringLiteral("tel:2109999999")});

    pointerAt(xOf(label, 1));
    f->LblStudentPhone_MouseUp(1, 0, xOf(label, 1), 3);
    EXPECT_EQ(prompts.count(), 3) << "no pointer over a number: nothing asked";
}

}  // namespace
