// The history of printed registry books driven offscreen: an empty history, the two modes and the
// hand-off of a supplementary book to the book window, the lock, the deletion, the reprint and the
// rights of each action.
#include "book_fixture.h"

#include "books/books.h"
#include "books/frmR_Book1.h"
#include "books/frmR_Book1Hist.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/text_utils.h"
#include "platform/db/data_source.h"
#include "support/modal_window.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/viewer_capture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace varto;
using booktest::BookTest;
using booktest::Enrolment;
using platform::Variant;
using platform::ui::Answer;

namespace {

// Fixture that owns the book window and the history opened over it. The history is built from a
// reference to the book window, so bookForm() makes that window on demand and the history must be
// gone before it is.
class BookHistory : public BookTest {
protected:
    void TearDown() override
    {
        // The print procedure is set through a free function and not on a form, and a test may
        // install a lambda that captures its own locals by reference. Emptying it here keeps a
        // later call from reaching variables that no longer exist.
        BookPrintProcedureSet({});
        hist_.reset();
        book_.reset();
        BookTest::TearDown();
    }
    frmR_Book1 &bookForm()
    {
        // Made once and then reused, so options a test sets on the book window are still there
        // when the history is opened over it.
        if (!book_) {
            book_ = std::make_unique<frmR_Book1>();
            book_->show();
        }
        return *book_;
    }
    // The history shown without its modal loop, activated as it shows.
    frmR_Book1Hist &open()
    {
        // The new history is built and only then does the assignment destroy the former one, so a
        // reference kept from an earlier open() is dead after this line.
        hist_ = std::make_unique<frmR_Book1Hist>(bookForm());
        hist_->show();
        return *hist_;
    }
    // Delivers the events already queued. Tests call it before they check that the history has
    // closed by itself, since such a close may still be waiting in the queue when show() returns.
    static void settle() { QCoreApplication::processEvents(); }
    static QStringList listTexts(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    static QString reg() { return State().RegistryBookDBPath; }
    // Every row of every table of the registry-book database, as text.
    static QStringList registryDump()
    {
        QStringList out;
        // Each table adds its name and then its rows, so a table added, dropped or changed alters
        // the dump. Names are sorted to make two dumps comparable, and bracketed because an
        // archived table has slashes, colons and dashes in its name.
        for (const QString &t : shellRows(reg(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")))
            out << t << shellRows(reg(), QStringLiteral("SELECT * FROM [%1]").arg(t));
        return out;
    }
    // Declared before hist_, so the default order of destruction also removes the history first.
    std::unique_ptr<frmR_Book1> book_;
    std::unique_ptr<frmR_Book1Hist> hist_;
};

}  // namespace

// Runs the same check in both modes over a registry with no books: one message, then the window
// closes and the mode value is left as it was.
TEST_F(BookHistory, AnEmptyHistorySaysSoAndCloses)
{
    for (const QString &pick : {QString(), QStringLiteral("Supplementary")}) {
        // The mode is not an argument of the window but is read from PickListResult, so it has to
        // be set before open(). An empty text gives the history mode.
        State().PickListResult = Variant(pick);
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        frmR_Book1Hist &h = open();
        // Checked before settle(): the message has already been answered when show() returns,
        // while the closing is looked for only after the events have run.
        EXPECT_EQ(prompts.texts(), QStringList{GetMessage(252)});
        settle();
        EXPECT_FALSE(h.isVisible());
        EXPECT_EQ(State().PickListResult.toString(), pick);  // "Supplementary" stays: no book is made
    }
}

// Three books should be listed (a main one, a locked one of all schools and a supplementary one)
// and two further rows left out. The test then moves through the list and follows the labels.
TEST_F(BookHistory, TheHistoryModeListsTheBooksAndShowsTheChosenOne)
{
    // A row left at its defaults is book 1, a main book named 001A-2025/02/01-10:00:00, as the
    // expectations below read it back.
    addBook({});
    ArchivedBookRow all;
    all.id = 2;
    all.table = QStringLiteral("001B-2025/06/01-10:00:00");
    all.semester = QStringLiteral("B");
    // School 0 together with schoolsAll marks a book of all schools; its school label reads "Όλες"
    // below and not the name of a school.
    all.school = 0;
    all.schoolsAll = true;
    all.locked = true;
    addBook(all);
    ArchivedBookRow child;
    child.id = 3;
    child.table = QStringLiteral("001A-2025/02/10-10:00:00S");
    child.child = true;
    child.parent = 1;
    addBook(child);
    // Two blanks go before the stored name and one after it. The list and SelectedBookTableName
    // are expected without them, so the window has to trim what it reads.
    exec(reg(), QStringLiteral("UPDATE REGIST SET TableName = '  ' || TableName || ' ' WHERE ID = 1"));
    // The DEL prefix is what a deletion puts before the name, so this row counts as deleted and
    // must not be listed.
    exec(reg(), QStringLiteral("INSERT INTO REGIST (ID, TableName, BranchID, SchoolID) VALUES (4, 'DEL001A-2025/01/01-10:00:00', 1, 1)"));
    // An ordinary name, but under BranchID 2. Its absence from the list shows that the books are
    // filtered by branch.
    exec(reg(), QStringLiteral("INSERT INTO REGIST (ID, TableName, BranchID, SchoolID) VALUES (5, '001A-2025/01/01-10:00:00', 2, 1)"));
    // Set before open(), because that call builds both windows; with it on, HistorySchoolID is
    // expected to be 0.
    SettingPut(QStringLiteral("BookIncludeAllSchools"), Variant(true));

    testsupport::ScriptedPrompts prompts;
    frmR_Book1Hist &h = open();
    EXPECT_EQ(h.windowTitle(), QStringLiteral("Ιστορικό Μαθητολογίων"));
    EXPECT_EQ(h.HistorySchoolID, 0);
    // history mode: the window ends at the supplementary frame
    EXPECT_EQ(h.width(), h.Frame1->x());
    // An entry is the trimmed name followed by # and the ID. The order here is that of the IDs:
    // sorted by name, 001A-2025/02/10 would come before 001B-2025/06/01.
    EXPECT_EQ(listTexts(h.List1), (QStringList{QStringLiteral("001A-2025/02/01-10:00:00 #1"), QStringLiteral("001B-2025/06/01-10:00:00 #2"),
                                               QStringLiteral("001A-2025/02/10-10:00:00S #3")}));
    // isHidden() reports the state of the widget itself, whereas isVisible() would also depend on
    // its parents being shown.
    for (QPushButton *p : {h.imgPrint, h.ImgLock, h.imgReset, h.ImgDelete})
        EXPECT_FALSE(p->isHidden()) << p->objectName().toStdString();
    // Nobody has chosen a row yet: opening selects the first book, and the selection fields and
    // labels are filled from it.
    EXPECT_EQ(h.SelectedBookID, 1);
    EXPECT_EQ(h.SelectedBookTableName, QStringLiteral("001A-2025/02/01-10:00:00"));
    EXPECT_EQ(h.Label1[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(h.Label1[5]->text(), QStringLiteral("31/01/2025"));
    EXPECT_EQ(h.Label1[22]->text(), QStringLiteral("Σχολή 1"));
    EXPECT_FALSE(h.Label1[19]->isHidden());  // a main book
    EXPECT_TRUE(h.Label1[20]->isHidden());   // not locked
    testsupport::saveTestPicture(&h, QStringLiteral("frmR_Book1Hist"));

    // Changing the current row by code is enough to refresh the labels; no mouse click is needed.
    h.List1->setCurrentRow(1);
    EXPECT_EQ(h.Label1[22]->text(), QStringLiteral("Όλες"));
    EXPECT_FALSE(h.Label1[20]->isHidden());  // locked
    EXPECT_EQ(h.Label1[20]->text(), QStringLiteral("✓"));
    // For a supplementary book the mark of a main book goes, and Label1[18] gives the ID of the
    // main book it completes, here 1.
    h.List1->setCurrentRow(2);
    EXPECT_TRUE(h.SelectedBookIsChild);
    EXPECT_TRUE(h.Label1[19]->isHidden());
    EXPECT_TRUE(h.Frame1->isHidden());
    EXPECT_FALSE(h.Label1[15]->isHidden());
    EXPECT_EQ(h.Label1[18]->text(), QStringLiteral("1"));
    EXPECT_EQ(prompts.count(), 0) << prompts.lastText().toStdString();
}

// Follows one pass through both windows: the print command opens the history modally, the students
// are ticked there, and the print procedure then sees what was handed back.
TEST_F(BookHistory, TheSupplementaryModeHandsTheChosenEnrolmentsAndTheMainBookToTheBookWindow)
{
    // Adds an enrolment, moves it to an ID picked by the test and fills the surname index with the
    // upper-case form. The index is updated by surname, so the surnames must differ from one
    // another.
    const auto student = [](const char *surname, qint32 ethsiaId) {
        Enrolment e;
        e.surname = QString::fromUtf8(surname);
        const qint32 id = addEnrolment(e);
        exec(branch(), QStringLiteral("UPDATE M_ETHSIA SET ETHSIA_ID = ? WHERE ETHSIA_ID = ?"), {ethsiaId, id});
        exec(branch(), QStringLiteral("UPDATE M_MASTER SET EPVNYMO_INDEX = ? WHERE EPVNYMO = ?"), {TextGreekUpper(e.surname), e.surname});
    };
    // By surname the IDs run 12, 7, 30, while by ID they would run 7, 12, 30. The result expected
    // below can therefore only come from a list ordered by name.
    student("Αλεξίου", 12);
    student("Βλάχου", 7);
    student("Γεωργίου", 30);
    ArchivedBookRow main;
    // ID 40 and semester B both differ from what a fresh book window holds (-1 and semester A), so
    // the hand-off shows up in the checks.
    main.id = 40;
    main.semester = QStringLiteral("B");
    main.table = QStringLiteral("001B-2025/02/01-10:00:00");
    addBook(main);

    frmR_Book1 &book = bookForm();
    QString chosen, parent;
    bool semesterB = false;
    // Takes the place of the printing and notes the values as they stand during the command, not
    // after it has returned.
    BookPrintProcedureSet([&](frmR_Book1 &form, const QString &) {
        chosen = State().PickListResult.toString();
        parent = form.lblParentTableID->text();
        semesterB = form.Option1[1]->isChecked();
        return true;
    });
    book.Option1[6]->setChecked(true);
    // Has to be arranged before cmdPrint_Click(), because that call does not return while the
    // history is modal.
    testsupport::whileModal<frmR_Book1Hist>(
        [](frmR_Book1Hist &h) {
            EXPECT_EQ(h.windowTitle(), GetMessage(255));
            EXPECT_EQ(h.Label1[14]->text(), GetMessage(251));
            // Unlike the history mode, where the window ends at this frame, here it is wide enough
            // to show it.
            EXPECT_GT(h.width(), h.Frame1->x());
            // ASSERT leaves only this lambda and not the whole test. It comes before the rows are
            // used because item() returns null for a row that does not exist.
            ASSERT_EQ(h.ListStudents->count(), 3);
            // The create button is there only while at least one student is ticked. Ticking and
            // unticking row 0 takes it through both changes.
            EXPECT_TRUE(h.cmdCreate->isHidden());
            h.ListStudents->item(0)->setCheckState(Qt::Checked);
            EXPECT_FALSE(h.cmdCreate->isHidden());
            h.ListStudents->item(0)->setCheckState(Qt::Unchecked);
            EXPECT_TRUE(h.cmdCreate->isHidden());
            for (int i = 0; i < 3; ++i)
                h.ListStudents->item(i)->setCheckState(Qt::Checked);
            testsupport::saveTestPicture(&h, QStringLiteral("frmR_Book1Hist_supplementary"));
            QTest::mouseClick(h.cmdCreate, Qt::LeftButton);
        },
        [](frmR_Book1Hist &h) { h.reject(); });
    testsupport::ScriptedPrompts prompts;
    book.cmdPrint_Click();
    // The chosen IDs arrive as one text, joined by commas in list order.
    EXPECT_EQ(chosen, QStringLiteral("12,7,30"));
    EXPECT_EQ(parent, QStringLiteral("40"));
    // The book window was on semester A; the semester of the chosen main book has moved it to B.
    EXPECT_TRUE(semesterB);
    EXPECT_FALSE(book.Option1[0]->isChecked());

    // closing with the end button makes no book and leaves the values
    chosen.clear();
    // Known values go into both places first, so that any write by the closing history would be
    // noticed.
    book.lblParentTableID->setText(QStringLiteral("-1"));
    State().PickListResult = Variant(QStringLiteral("Supplementary"));
    hist_ = std::make_unique<frmR_Book1Hist>(book);
    hist_->show();
    QTest::mouseClick(hist_->cmdEnd, Qt::LeftButton);
    EXPECT_FALSE(hist_->isVisible());
    EXPECT_EQ(State().PickListResult.toString(), QStringLiteral("Supplementary"));
    EXPECT_EQ(book.lblParentTableID->text(), QStringLiteral("-1"));
}

// Tries the lock in the wrong order, then with the second warning refused, then in the right order
// for both books, and at the end tries to lock and delete a book that is locked.
TEST_F(BookHistory, ASupplementaryBookLocksAfterItsMainBookAndALockedBookIsNotDeleted)
{
    addBook({});
    ArchivedBookRow child;
    child.id = 2;
    child.table = QStringLiteral("001A-2025/02/10-10:00:00S");
    child.child = true;
    child.parent = 1;
    addBook(child);
    frmR_Book1Hist &h = open();
    // Row 1 is the supplementary book 2, whose main book 1 is not locked yet. The refusal names
    // the main book in its text and book 2 in its title.
    h.List1->setCurrentRow(1);
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        h.ImgLock_Click();
        EXPECT_EQ(prompts.texts(), QStringList{GetMessage(262, {Variant(QStringLiteral("1"))})});
        EXPECT_EQ(prompts.messages().front().request.title, GetMessage(260, {Variant(QStringLiteral("2"))}));
    }
    h.List1->setCurrentRow(0);
    {
        // No to the second warning: nothing
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Yes).answer(Answer::No);
        h.ImgLock_Click();
        EXPECT_EQ(prompts.count(), 2);
        EXPECT_EQ(prompts.messages().back().request.title, GetMessage(219));
    }
    // The first Yes alone must not have written anything.
    EXPECT_EQ(scalar(reg(), QStringLiteral("SELECT CertifiedLocked FROM REGIST WHERE ID = 1")), Variant(0));
    {
        testsupport::ScriptedPrompts prompts;
        // Two answers for the two warnings and a third for the closing message 263.
        prompts.answer(Answer::Yes).answer(Answer::Yes).answer(Answer::Ok);
        h.ImgLock_Click();
        EXPECT_EQ(prompts.lastText(), GetMessage(263));
    }
    EXPECT_FALSE(h.Label1[20]->isHidden());  // the list is filled again, its first book chosen
    // The refill moved the selection back to row 0, so the supplementary book has to be chosen
    // again.
    h.List1->setCurrentRow(1);
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Yes).answer(Answer::Yes).answer(Answer::Ok);
        h.ImgLock_Click();
        EXPECT_EQ(prompts.lastText(), GetMessage(263));
    }
    EXPECT_EQ(shellRows(reg(), QStringLiteral("SELECT CertifiedLocked FROM REGIST ORDER BY ID")), (QStringList{"1", "1"}));
    // The filter keeps the entries of the registry books and drops other actions the log may hold.
    // Each lock leaves one entry with the table name, the final S telling the supplementary book
    // apart.
    EXPECT_EQ(shellRows(State().UserActionsDBPath, QStringLiteral("SELECT ActionTitle FROM Actions")).filter(QStringLiteral("YPPO")),
              (QStringList{QStringLiteral("YPPO Book Locked AM: 001A-2025/02/01-10:00:00"),
                           QStringLiteral("YPPO Book Locked AM: 001A-2025/02/10-10:00:00S")}));
    {
        // The second lock filled the list again too, so the selected book is now book 1, as the
        // title with "1" confirms. Locking it again gives message 261 and deleting it gives 264,
        // each without a question.
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok).answer(Answer::Ok);
        h.ImgLock_Click();
        EXPECT_EQ(prompts.texts(), QStringList{GetMessage(261)});
        h.ImgDelete_Click();
        EXPECT_EQ(prompts.lastText(), GetMessage(264));
        EXPECT_EQ(prompts.messages().back().request.title, GetMessage(225, {Variant(QStringLiteral("1"))}));
    }
    EXPECT_EQ(scalar(reg(), QStringLiteral("SELECT count(*) FROM REGIST WHERE TableName LIKE 'DEL%'")), Variant(0));
}

// A deletion is a change of name: DEL goes before TableName in the row of the main book and in
// those of its supplementary ones, while the tables with their lines keep their names.
TEST_F(BookHistory, DeletingMarksTheMainBookWithItsSupplementaryOnesAndKeepsTheirLines)
{
    addBook({});
    ArchivedBookRow child;
    child.id = 2;
    child.table = QStringLiteral("001A-2025/02/10-10:00:00S");
    child.child = true;
    child.parent = 1;
    addBook(child);
    frmR_Book1Hist &h = open();
    testsupport::ScriptedPrompts prompts;
    // Two answers confirm the deletion. The third is for message 252, which comes when the
    // refilled list turns out to be empty.
    prompts.answer(Answer::Yes).answer(Answer::Yes).answer(Answer::Ok);
    h.ImgDelete_Click();
    EXPECT_EQ(prompts.texts(), (QStringList{GetMessage(224), GetMessage(254), GetMessage(252)}));
    EXPECT_EQ(shellRows(reg(), QStringLiteral("SELECT TableName FROM REGIST ORDER BY ID")),
              (QStringList{QStringLiteral("DEL001A-2025/02/01-10:00:00"), QStringLiteral("DEL001A-2025/02/10-10:00:00S")}));
    // Counts the archived tables themselves, not their REGIST rows: both are still there under the
    // old names.
    EXPECT_EQ(shellRows(reg(), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE '001A%'")), QStringList{"2"});
    settle();
    EXPECT_FALSE(h.isVisible());  // the only book went: the history closes
}

TEST_F(BookHistory, AReprintShowsTheArchivedBookAndWritesNothing)
{
    // A name given to school 2 alone, so that finding it in the printout proves which school was
    // used.
    exec(branch(), QStringLiteral("UPDATE SCHOOLS SET NAME1 = 'Ωδείο Πειραιά' WHERE SCHOOL_ID = 2"));
    ArchivedBookRow main;
    main.id = 40;
    main.table = QStringLiteral("001A-2025/01/07-10:15:30");
    addBook(main);
    ArchivedBookRow child;
    child.id = 57;
    child.table = QStringLiteral("001A-2025/02/10-10:00:00S");
    child.child = true;
    child.parent = 40;
    child.school = 2;
    child.locked = true;
    // The lines go in with number 2 before number 1, the reverse of the order expected on paper,
    // so the printout has to sort them.
    child.lines = {{Variant(1), 2, 1, QStringLiteral("Δεύτερου Άννα")}, {Variant(2), 1, 1, QStringLiteral("Πρώτου Νίκος")}};
    addBook(child);
    SettingPut(QStringLiteral("BookIncludeAllSchools"), Variant(true));
    frmR_Book1Hist &h = open();
    h.List1->setCurrentRow(1);
    // Taken after the book is selected and just before the reprint, so a difference could come
    // only from the printing.
    const QStringList before = registryDump();
    const QString pdf = path(QStringLiteral("reprint.pdf"));
    QString caption;
    testsupport::ScriptedPrompts prompts;
    // Runs the reprint and keeps what the viewer received as a PDF, along with the caption. The
    // rest of the test reads that file, hence the ASSERT.
    ASSERT_TRUE(testsupport::viewerCapture([&] { h.imgPrint_Click(); }, pdf, &caption));
    EXPECT_EQ(prompts.count(), 0) << prompts.lastText().toStdString();
    EXPECT_EQ(caption, QStringLiteral("Ιστορικό Εκτυπώσεων Μαθητολογίου"));
    QProcess p;
    // Needs the pdftotext program on the machine. The final "-" sends the text to standard output;
    // if the program cannot start, the text is empty and the checks for content fail.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The heading of a supplementary book carries its own ID and that of its main book, 57 and 40.
    EXPECT_TRUE(text.contains(QStringLiteral("57 συμ/κό του: 40"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ωδείο Πειραιά")));  // the book's school, not the current one
    EXPECT_LT(text.indexOf(QStringLiteral("Πρώτου Νίκος")), text.indexOf(QStringLiteral("Δεύτερου Άννα")));  // in AM order
    EXPECT_EQ(registryDump(), before);
}

TEST_F(BookHistory, EachActionAsksForItsRight)
{
    addBook({});
    frmR_Book1Hist &h = open();
    // Set after the window is open, so only the actions are affected. The reprint goes by 98, the
    // lock and the restore share 97, and the deletion has 96.
    State().CurrentUserOperationsExcluded = QStringLiteral("96,97,98");
    const std::pair<QPushButton *, int> actions[] = {{h.imgPrint, 98}, {h.ImgLock, 97}, {h.imgReset, 97}, {h.ImgDelete, 96}};
    for (const auto &[button, operation] : actions) {
        testsupport::ScriptedPrompts prompts;
        // One answer for one message: a refused action must stop there and not reach its own
        // questions.
        prompts.answer(Answer::Ok);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(prompts.count(), 1) << operation;
        EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Δεν έχετε δικαίωμα για την εργασία %1").arg(operation)))
            << prompts.lastText().toStdString();
    }
    State().CurrentUserOperationsExcluded.clear();
}

// A restore writes the numbers kept in an archived book back to the enrolments. It is first
// refused at the second question and then carried through in the same window.
TEST_F(BookHistory, TheRestoreAsksTwiceAndReportsItsEnd)
{
    Enrolment e;
    const qint32 id = addEnrolment(e);
    // INSTANCE is what ties an archived line to its enrolment, so the line below has to carry the
    // real value.
    const Variant instance = scalar(branch(), QStringLiteral("SELECT INSTANCE FROM M_ETHSIA WHERE ETHSIA_ID = %1").arg(id));
    ArchivedBookRow b;
    b.locked = true;  // a locked book is restored all the same
    // The line holds 5 and 3, which should come back as ARIU_MAUHT 5 and AA 3, read below as
    // "5/3".
    b.lines = {{instance, 5, 3}};
    addBook(b);
    frmR_Book1Hist &h = open();
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Yes).answer(Answer::No);
        h.imgReset_Click();
        EXPECT_EQ(prompts.count(), 2);
        EXPECT_EQ(prompts.messages().front().request.title, GetMessage(218));
    }
    // IFNULL lets an enrolment that never had a number count as 0, the same as one holding zero.
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT IFNULL(ARIU_MAUHT, 0) FROM M_ETHSIA WHERE ETHSIA_ID = %1").arg(id)).toInt(), 0);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Yes).answer(Answer::Yes).answer(Answer::Ok);
    h.imgReset_Click();
    EXPECT_EQ(prompts.lastText(), GetMessage(220));
    // The casts give whole numbers whatever type the columns store, so the joined text can be
    // compared exactly.
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT CAST(ARIU_MAUHT AS INTEGER) || '/' || CAST(AA AS INTEGER) FROM M_ETHSIA WHERE ETHSIA_ID = %1").arg(id)).toString(),
              QStringLiteral("5/3"));
    EXPECT_EQ(shellRows(State().UserActionsDBPath, QStringLiteral("SELECT ActionTitle FROM Actions")).filter(QStringLiteral("YPPO")),
              QStringList{QStringLiteral("YPPO Book Reset AM: 001A-2025/02/01-10:00:00")});
}
