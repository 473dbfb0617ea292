// The registry book window driven offscreen: its load, the options that put the periods back and
// show or hide the frames, the line-height link, and the print command with its checks, its build
// and what it leaves behind.
#include "book_fixture.h"

#include "books/books.h"
#include "books/frmR_Book1.h"
#include "books/frmR_Book1Hist.h"
#include "support/modal_window.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "shell/main_commands.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace varto;
using booktest::BookTest;
using booktest::Enrolment;
using platform::Variant;
using platform::ui::Answer;

namespace {

// A click where the operator clicks an option: on its round mark.
void clickOption(QRadioButton *option)
{
    // QTest clicks the centre of a widget by default, and a radio button answers only to clicks on
    // its mark and text. In a wide option with a short text the centre would miss both.
    QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(6, option->height() / 2));
}

// Fixture for the book window alone. It registers the program's windows as well, because the
// line-height link opens its target by name.
class BookWindow : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        MainWindowsRegisterAll();
    }
    void TearDown() override
    {
        // Tests install lambdas that refer to their own locals, so the procedure is emptied before
        // the next test can call it.
        BookPrintProcedureSet({});
        // The window goes while the databases and the working state set up by the base fixture are
        // still there.
        form_.reset();
        BookTest::TearDown();
    }
    frmR_Book1 &open()
    {
        form_ = std::make_unique<frmR_Book1>();
        form_->show();
        return *form_;
    }
    // A setting that was never written reads back as an empty text, which the tests take as
    // "nothing recorded".
    static QString setting(const char *name) { return SettingGet(QString::fromLatin1(name)).toString(); }
    std::unique_ptr<frmR_Book1> form_;
};

}  // namespace

TEST_F(BookWindow, LoadsWithTheControlsAndTheDefaultPeriods)
{
    frmR_Book1 &f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Σύνταξη μαθητολογίου Υπ.Πο."));
    for (const char *name : {"cmdPrint", "cmdEnd", "lblParentTableID", "PBar1", "Label3", "imgHistory", "Label2"})
        EXPECT_NE(f.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    // The controls of one array share an object name, so the number found under that name is the
    // size of the array.
    EXPECT_EQ(f.findChildren<QRadioButton *>(QStringLiteral("Option1")).size(), 7);
    EXPECT_EQ(f.findChildren<QDateEdit *>(QStringLiteral("DTPicker1")).size(), 5);
    EXPECT_EQ(f.findChildren<QGroupBox *>(QStringLiteral("Frame1")).size(), 5);
    // Three options are checked at the same time, so they belong to separate groups. Option 0
    // stands for semester A and option 5 for a main book.
    EXPECT_TRUE(f.Option1[0]->isChecked());
    EXPECT_TRUE(f.Option1[2]->isChecked());
    EXPECT_TRUE(f.Option1[5]->isChecked());
    // -1 means that no main book has been chosen as parent.
    EXPECT_EQ(f.lblParentTableID->text(), QStringLiteral("-1"));
    EXPECT_EQ(f.BookSemester, QStringLiteral("A"));
    EXPECT_EQ(f.BookSemesterNo, 1);
    EXPECT_EQ(f.BookSchoolYear, QStringLiteral("2024-2025"));
    EXPECT_EQ(f.BookSchoolID, 1);
    EXPECT_TRUE(f.Check1[0]->isHidden());
    EXPECT_FALSE(f.Check1[0]->isEnabled());
    // In the school year 2024-2025 semester A begins on 01/09/2024 and ends on 31/01/2025. The
    // second date is the test's current day, 15/03/2025, the same one recorded later as the print
    // date.
    EXPECT_EQ(f.DTPicker1[0]->date(), QDate(2024, 9, 1));
    EXPECT_EQ(f.DTPicker1[1]->date(), QDate(2025, 3, 15));
    EXPECT_EQ(f.DTPicker1[4]->date(), QDate(2025, 1, 31));
    EXPECT_FALSE(f.imgHistory->isHidden());  // the registry-book database exists
    EXPECT_TRUE(f.Frame1[1]->isHidden());
    EXPECT_EQ(f.imgHistory->toolTip(), QStringLiteral("Ιστορικό εκτυπώσεων"));
    // Code outside the window finds the open one through this function.
    EXPECT_EQ(BookFormInstance(), &f);
    testsupport::saveTestPicture(&f, QStringLiteral("frmR_Book1"));
}

TEST_F(BookWindow, AnOptionClickPutsThePeriodsBack)
{
    frmR_Book1 &f = open();
    // Three dates are moved away from their defaults first; otherwise the reset could not be told
    // from doing nothing.
    f.DTPicker1[0]->setDate(QDate(2024, 12, 1));
    f.DTPicker1[3]->setDate(QDate(2024, 12, 2));
    f.DTPicker1[4]->setDate(QDate(2024, 12, 3));
    // Option 3 does not change the semester, yet clicking it is enough to put the dates back.
    clickOption(f.Option1[3]);
    EXPECT_TRUE(f.Option1[3]->isChecked());
    EXPECT_EQ(f.DTPicker1[0]->date(), QDate(2024, 9, 1));
    EXPECT_EQ(f.DTPicker1[3]->date(), QDate(2025, 3, 15));
    EXPECT_EQ(f.DTPicker1[4]->date(), QDate(2025, 1, 31));

    // semester B after a main book that ended on 31/01/2025; chosen by code, as the history does
    addArchivedBook(QStringLiteral("A"), QDate(2025, 1, 31));
    // setChecked() raises toggled but not clicked, so this passes only if the window follows the
    // change of state as well as the mouse.
    f.Option1[1]->setChecked(true);
    EXPECT_EQ(f.BookSemester, QStringLiteral("B"));
    EXPECT_EQ(f.BookSemesterNo, 2);
    // The last main book ended on 31/01/2025, so the new period starts the day after, 01/02/2025,
    // in both start dates. Semester B ends on 30/06/2025.
    EXPECT_EQ(f.DTPicker1[0]->date(), QDate(2025, 2, 1));
    EXPECT_EQ(f.DTPicker1[2]->date(), QDate(2025, 2, 1));
    EXPECT_EQ(f.DTPicker1[4]->date(), QDate(2025, 6, 30));
    EXPECT_FALSE(f.Frame1[1]->isHidden());
}

TEST_F(BookWindow, ASupplementaryBookHidesTheSemesterAndThePeriods)
{
    frmR_Book1 &f = open();
    clickOption(f.Option1[6]);
    // The casts bring frames, image and label to one pointer type, which a braced list in a range
    // loop needs.
    for (QWidget *w : {static_cast<QWidget *>(f.Frame1[2]), static_cast<QWidget *>(f.Frame1[0]),
                       static_cast<QWidget *>(f.Frame1[1]), static_cast<QWidget *>(f.imgHistory), static_cast<QWidget *>(f.Label2)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    clickOption(f.Option1[5]);
    EXPECT_FALSE(f.Frame1[2]->isHidden());
    EXPECT_FALSE(f.Frame1[0]->isHidden());
    EXPECT_FALSE(f.imgHistory->isHidden());
    EXPECT_TRUE(f.Frame1[1]->isHidden());  // semester A
    // The same round trip in semester B: Frame1[1] returns this time, so coming back to a main
    // book goes by the semester and does not simply undo the hiding.
    f.Option1[1]->setChecked(true);
    clickOption(f.Option1[6]);
    clickOption(f.Option1[5]);
    EXPECT_FALSE(f.Frame1[1]->isHidden());

    // without a registry-book database there is no history to open
    ASSERT_TRUE(QFile::remove(State().RegistryBookDBPath));
    // The database is looked for again at an option click, not only when the window loads.
    clickOption(f.Option1[2]);
    EXPECT_TRUE(f.imgHistory->isHidden());
    EXPECT_TRUE(f.Label2->isHidden());
}

// Two enrolments in different schools must both reach the lines of the book when the setting asks
// for all schools.
TEST_F(BookWindow, BooksOfAllSchoolsShowTheBoxTickedAndTakeEverySchool)
{
    // Written before the window is built, since the box and the school are settled at load.
    SettingPut(QStringLiteral("BookIncludeAllSchools"), Variant(QStringLiteral("True")));
    Enrolment e;
    addEnrolment(e);
    // The same structure is changed and added again, giving a second enrolment with another school
    // and lesson.
    e.school = 2;
    e.lesson = 3;
    addEnrolment(e);
    frmR_Book1 &f = open();
    EXPECT_FALSE(f.Check1[0]->isHidden());
    EXPECT_TRUE(f.Check1[0]->isChecked());
    EXPECT_FALSE(f.Check1[0]->isEnabled());
    // 0 stands for all schools, against the 1 of a window limited to the current school.
    EXPECT_EQ(f.BookSchoolID, 0);
    // Called directly, without the print command, so the test receives the name of the work table
    // and has to drop it itself at the end.
    const QString table = f.MainBookLinesBuild();
    EXPECT_EQ(shellRows(State().WorkDBPath, QStringLiteral("SELECT COUNT(*) FROM ") + table), QStringList{QStringLiteral("2")});
    // The bar counts enrolments: its maximum is the 2 lines found, and it ends full.
    EXPECT_EQ(f.PBar1->maximum(), 2);
    EXPECT_EQ(f.PBar1->value(), 2);
    EXPECT_TRUE(f.Label1[4]->text().endsWith(QStringLiteral("-Παπαδοπούλου")));
    BookWorkTableDrop(table);
}

TEST_F(BookWindow, TheLineHeightLinkAsksForTheSettingsRight)
{
    frmR_Book1 &f = open();
    {
        // The link checks operation 24 before anything else, so the refusal is the only message.
        State().CurrentUserOperationsExcluded = QStringLiteral("24");
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        f.Label3_Click();
        ASSERT_EQ(prompts.count(), 1);
        EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Δεν έχετε δικαίωμα για την εργασία 24"))) << prompts.lastText().toStdString();
    }
    State().CurrentUserOperationsExcluded.clear();
    // the settings window not in the program: the notice of a window to come
    const QString various = QStringLiteral("frmT_Various");
    // The maker is kept so that the registration can be put back; the table of windows is shared
    // and not part of this form.
    const WindowMaker maker = MainWindowMaker(various);
    MainTargetUnregister(various);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    QTest::mouseClick(f.Label3, Qt::LeftButton);
    // Put back before the checks, because a failed ASSERT would leave the test at once and later
    // tests would miss the window.
    if (maker)
        MainWindowRegister(various, maker);
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_TRUE(prompts.lastText().contains(various)) << prompts.lastText().toStdString();
}

// One window goes through every outcome of the print command in turn: no right, no main book,
// nothing chosen in the history, a book printed already, and finally a book that is printed.
TEST_F(BookWindow, ThePrintCommandChecksTheRightAndTheBooksPrinted)
{
    Enrolment e;
    addEnrolment(e);
    int printed = 0;
    // Counts the calls only, so the checks can tell a refused command from one that reached the
    // printing.
    BookPrintProcedureSet([&](frmR_Book1 &, const QString &) {
        ++printed;
        return true;
    });
    frmR_Book1 &f = open();
    {
        State().CurrentUserOperationsExcluded = QStringLiteral("99");
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        f.cmdPrint_Click();
        EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Δεν έχετε δικαίωμα για την εργασία 99")));
        State().CurrentUserOperationsExcluded.clear();
    }
    {
        // a supplementary book needs a main book to complete
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        clickOption(f.Option1[6]);
        f.cmdPrint_Click();
        EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Δεν υπάρχει κύριο μαθητολόγιο"))) << prompts.lastText().toStdString();
    }
    // This one book serves two steps: it is the main book a supplementary one can complete, and
    // next the reason why semester A cannot be printed again.
    addArchivedBook(QStringLiteral("A"), QDate(2025, 1, 31));
    {
        // with one, the history is asked; choosing nothing there makes no book
        testsupport::ScriptedPrompts prompts;
        // Arranged before the command, which blocks while the history is open. The end button
        // closes it with no student chosen.
        testsupport::whileModal<frmR_Book1Hist>([](frmR_Book1Hist &h) { h.cmdEnd_Click(); }, [](frmR_Book1Hist &h) { h.reject(); });
        f.cmdPrint_Click();
        EXPECT_EQ(prompts.count(), 0);
        // The history itself leaves "Supplementary" in place when it is closed this way, so by the
        // time the command returns it must have emptied the value.
        EXPECT_EQ(State().PickListResult.toString(), QString());
        EXPECT_EQ(printed, 0);
    }
    {
        // the main book of semester A is printed already
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        clickOption(f.Option1[5]);
        f.cmdPrint_Click();
        ASSERT_EQ(prompts.count(), 1);
        EXPECT_EQ(prompts.lastText(), QStringLiteral("Το κύριο μαθητολόγιο του εξαμήνου A του σχολικού έτους 2024-2025 (σχολή: Σχολή 1) "
                                                     "έχει ήδη εκτυπωθεί.\r\nΓια επανεκτύπωση ανοίξτε τα δημιουργημένα μαθητολόγια."));
    }
    EXPECT_EQ(printed, 0);
    // None of the refused commands may leave a trace in the settings.
    EXPECT_EQ(setting("LastPrintedSemester"), QString());
    {
        // the semester-B book is not printed yet
        Enrolment late;
        // Enrolled on 10/02/2025, after the archived book ended on 31/01/2025, so it falls in the
        // period of semester B that starts on 01/02/2025.
        late.enrolled = Variant(QDate(2025, 2, 10));
        addEnrolment(late);
        testsupport::ScriptedPrompts prompts;
        clickOption(f.Option1[1]);
        f.cmdPrint_Click();
        EXPECT_EQ(prompts.count(), 0) << prompts.lastText().toStdString();
    }
    EXPECT_EQ(printed, 1);
    // The setting holds the Greek capital beta, while BookSemester holds the Latin letter.
    EXPECT_EQ(setting("LastPrintedSemester"), QStringLiteral("Β"));
}

TEST_F(BookWindow, AMainBookIsBuiltPrintedRecordedAndItsTableDropped)
{
    Enrolment e;
    const qint32 id = addEnrolment(e);
    QString printedTable;
    int lines = 0;
    // The procedure runs while the work table still exists, the only moment to count its lines. It
    // also checks that the window is disabled during the printing.
    BookPrintProcedureSet([&](frmR_Book1 &form, const QString &table) {
        printedTable = table;
        EXPECT_FALSE(form.isEnabled());
        lines = shellRows(State().WorkDBPath, QStringLiteral("SELECT M_ETHSIA_ETHSIA_ID FROM ") + table).size();
        return true;
    });
    frmR_Book1 &f = open();
    // The end date is set apart from the current day, so that the two settings checked below
    // cannot be mistaken for each other: 31/01/2025 and 15/03/2025.
    f.DTPicker1[1]->setDate(QDate(2025, 1, 31));
    {
        testsupport::ScriptedPrompts prompts;
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
        EXPECT_EQ(prompts.count(), 0) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    }
    // The work table is recognised by its ZQ prefix, and by now it must be gone from the work
    // database.
    EXPECT_TRUE(printedTable.startsWith(QLatin1String("ZQ")));
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(f.isEnabled());
    EXPECT_TRUE(workTables().isEmpty());
    EXPECT_EQ(setting("LastBookPrintEndPeriodDate"), QStringLiteral("31/01/2025"));
    EXPECT_EQ(setting("LastBookPrintDate"), QStringLiteral("15/03/2025"));
    EXPECT_EQ(setting("LastPrintedSemester"), QStringLiteral("Α"));  // Greek capital alpha
    // The two letters look the same on screen, so the Latin one is ruled out explicitly.
    EXPECT_NE(setting("LastPrintedSemester"), QStringLiteral("A"));

    // a book that printed nothing records nothing; the table still goes
    SettingPut(QStringLiteral("LastPrintedSemester"), Variant(QString()));
    BookPrintProcedureSet([](frmR_Book1 &, const QString &) { return false; });
    f.cmdPrint_Click();
    EXPECT_EQ(setting("LastPrintedSemester"), QString());
    EXPECT_TRUE(workTables().isEmpty());
    Q_UNUSED(id);
}

// Two ways for a build to yield no book: no enrolments at all, and an enrolment without a class.
// Either way the print procedure is not called and no work table remains.
TEST_F(BookWindow, ABuildWithoutLinesOrStoppedByAClasslessEnrolmentPrintsNothing)
{
    int printed = 0;
    BookPrintProcedureSet([&](frmR_Book1 &, const QString &) { return ++printed > 0; });
    frmR_Book1 &f = open();
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        // The database has no enrolments yet, so the build ends without lines.
        f.cmdPrint_Click();
        ASSERT_EQ(prompts.count(), 1);
        EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Δεν βρέθηκαν μαθητές"))) << prompts.lastText().toStdString();
    }
    Enrolment e;
    // The first enrolment is complete and only the second lacks a class; one good line must not be
    // enough to print the book.
    addEnrolment(e);
    e.classCode = Variant();
    e.surname = QStringLiteral("Χωρίςτάξη");
    const qint32 classless = addEnrolment(e);
    {
        testsupport::ScriptedPrompts prompts;
        // A single answer is enough, since the stopped build must not go on to report that no
        // students were found.
        prompts.answer(Answer::Ok);
        f.cmdPrint_Click();
        ASSERT_EQ(prompts.count(), 1);  // 147 alone
        // The message lets the operator find the enrolment: its ID and surname, and the lesson
        // after them.
        EXPECT_TRUE(prompts.lastText().contains(QString::number(classless) + QStringLiteral("-Χωρίςτάξη")))
            << prompts.lastText().toStdString();
        EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("«Πιάνο»")));
        EXPECT_EQ(prompts.messages().back().request.icon, platform::ui::Icon::Critical);
    }
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(workTables().isEmpty());
    // Both failures must leave the window enabled for another try.
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(setting("LastPrintedSemester"), QString());
}
