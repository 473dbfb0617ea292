// The student lists' outputs that keep the selection: a category, a set, the SMS recipients and
// the user lists, run through ListOutputRun on the operator's LISTLINKS rows.
#include "books/frmUserReports.h"
#include "core/data_folder_state.h"
#include "core/working_state.h"
#include "lists/list_keep.h"
#include "lists/list_output.h"
#include "platform/db/database.h"
#include "platform/os/clock.h"
#include "support/scripted_prompts.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

// The apostrophe would end a quoted SQL literal early, so an output that pastes this code
// unescaped into a statement fails in these tests. The same value goes into the working state and
// into the LISTLINKS rows, which is what makes those rows the operator's own.
const QString kUser = QStringLiteral("op'one");

// A test seeds students and listed enrolments, queues its answers on ScriptedPrompts, calls
// runOutput and then checks the shown texts and the tables. The answers have to be queued first,
// because the run asks its questions before it returns.
class ListKeepTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        // The fixed date reappears in the expected results, as 15/03/2025 in a category's comments
        // and as 2025-03-15 in a set's creation date.
        clock_.emplace(QDateTime(QDate(2025, 3, 15), QTime(10, 0)));
        useNewDataFolder();
        WorkingState &s = State();
        s.CurrentBranchID = 1;
        // School 2 differs from the 0 that stands for all schools, so the set test can tell the
        // two cases apart.
        s.CurrentSchoolID = 2;
        s.CurrentUserID = 1;
        s.CurrentUserCode = kUser;
        // A set records this name as its creator, not the user code.
        s.CurrentUserName = QStringLiteral("Γραμματεία");
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the clock goes before the base fixture's
        // state.
        clock_.reset();
        WorkingStateTest::TearDown();
    }
    static QString branch() { return State().BranchDBPath; }
    static int count(const QString &db, const QString &sql) { return scalar(db, sql).toInt(); }
    static int count(const QString &sql) { return count(branch(), sql); }

    static void student(qint64 agm, const QString &surname, const Variant &phone = Variant::null())
    {
        // All students share one first name, so the surname alone tells them apart. Without a
        // phone argument ADV_SMSPHONE is stored as NULL.
        exec(branch(), QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, EPVNYMO_INDEX, ADV_SMSPHONE) VALUES (?, ?, 'Άννα', ?, ?)"),
             {agm, surname, surname.toUpper(), phone});
    }
    // An enrolment of the student, listed for the operator.
    static void listed(qint64 enrolment, qint64 agm)
    {
        exec(branch(), QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA) VALUES (?, ?, 'Πιάνο')"), {enrolment, agm});
        // LISTLINKS holds a row per enrolment, not per student, so a student with two enrolments
        // is listed twice.
        exec(branch(), QStringLiteral("INSERT INTO LISTLINKS (USER_CODE, AGM, ETHSIA_ID) VALUES (?, ?, ?)"), {kUser, agm, enrolment});
    }
    // Students 1, 2, 3 listed; student 2 with two enrolments.
    static void threeListed()
    {
        // Four rows for three students: outputs that count students must give 3, and those that
        // count enrolments 4. Students 1 and 3 share a phone and student 2 has none, which the SMS
        // test relies on.
        student(1, QStringLiteral("Αλεξίου"), Variant(QStringLiteral("6900000001")));
        student(2, QStringLiteral("Βασιλείου"));
        student(3, QStringLiteral("Γεωργίου"), Variant(QStringLiteral("6900000001")));
        listed(11, 1);
        listed(21, 2);
        listed(22, 2);
        listed(31, 3);
    }
    static void runOutput(int output, bool allSchools = false, const QString &criteria = QStringLiteral("Κριτήρια"))
    {
        ListCriteria c;
        c.output = output;
        c.allSchools = allSchools;
        ListOutputRun(c, criteria);
    }

    // It is optional so that the clock can start after the base SetUp and end before the base
    // TearDown.
    std::optional<platform::os::ScopedFixedClock> clock_;
};

// ---------------------------------------------------------------------------------------------
// Categories

TEST_F(ListKeepTest, ANewCategoryHoldsEachListedStudentOnce)
{
    threeListed();
    testsupport::ScriptedPrompts prompts;
    prompts.input(QStringLiteral("Χορωδία Ά'")).answer(Answer::Ok);
    // The heading with its line break takes 53 characters, so with 300 more the comment would be
    // 353 long. It is cut at 250, which leaves 197 of the kappas.
    runOutput(kOutCategory, false, QString(300, QChar(0x03BA)));
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Δημιουργήθηκε η κατηγορία «Χορωδία Ά'» με 3 μαθητές."));
    // The index name is in capitals without accents, and the school is 0 although the current
    // school is 2. Joining the columns with || also catches a NULL in one of them, since the whole
    // result would then be NULL.
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT NAME || '|' || INDEX_NAME || '|' || Category || '|' || SCHOOL_ID || '|' || "
                                              "length(GCOMMENTS) FROM GROUPS"))
                  .toString(),
              QStringLiteral("Χορωδία Ά'|ΧΟΡΩΔΙΑ Α'|Κατηγορία|0|250"));
    EXPECT_TRUE(scalar(branch(), QStringLiteral("SELECT GCOMMENTS FROM GROUPS")).toString().startsWith(
        QStringLiteral("Από κατάλογο μαθητών της 15/03/2025 με τα κριτήρια:\r\nκκκ")));
    // Student 2 comes from two listed rows but becomes one member.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM M_GROUPLink WHERE GROUP_ID = (SELECT GROUP_ID FROM GROUPS) AND NOT DELETED")), 3);
}

// Names are compared by their index form: both spellings typed below reduce to ΧΟΡΩΔΙΑ ΑΛΦΑ, the
// INDEX_NAME of group 5.
TEST_F(ListKeepTest, AnExistingNameInAnyLetterCaseAsksWhetherToAddToIt)
{
    threeListed();
    exec(branch(), QStringLiteral("INSERT INTO GROUPS (GROUP_ID, NAME, INDEX_NAME, Category) VALUES (5, 'Χορωδία Άλφα', 'ΧΟΡΩΔΙΑ ΑΛΦΑ', 'Κατηγορία')"));
    exec(branch(), QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (5, 1)"));
    exec(branch(), QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM, DELETED) VALUES (5, 2, 1)"));  // a deleted membership does not count

    testsupport::ScriptedPrompts prompts;
    // After No the name box returns within the same run, so one runOutput call uses both inputs.
    prompts.input(QStringLiteral("ΧΟΡΩΔΊΑ άλφα")).answer(Answer::No);  // No: another name
    prompts.input(QStringLiteral("χορωδία ΆΛΦΑ")).answer(Answer::Yes).answer(Answer::Ok);
    runOutput(kOutCategory);
    // The three messages are the question for the first name, the question for the second and the
    // closing result.
    ASSERT_EQ(prompts.messages().size(), 3u);
    EXPECT_EQ(prompts.messages()[0].request.title, QStringLiteral("Κατηγορία «ΧΟΡΩΔΊΑ άλφα»"));
    EXPECT_EQ(prompts.messages()[0].request.defaultButton, 2);
    // Student 1 is already a member, so students 2 and 3 are added. The message repeats the name
    // as typed, not as stored.
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Προστέθηκαν 2 μαθητές στην κατηγορία «χορωδία ΆΛΦΑ»."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GROUPS")), 1);
    // Only live memberships are counted, so the check holds whether student 2's deleted row is
    // revived or a new one is written.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM M_GROUPLink WHERE GROUP_ID = 5 AND NOT DELETED")), 3);

    // Again: nothing is missing any more.
    prompts.input(QStringLiteral("Χορωδία Άλφα")).answer(Answer::Yes).answer(Answer::Ok);
    runOutput(kOutCategory);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Προστέθηκαν 0 μαθητές στην κατηγορία «Χορωδία Άλφα»."));

    // A group that is not a category is taken too; Cancel changes nothing.
    exec(branch(), QStringLiteral("INSERT INTO GROUPS (GROUP_ID, NAME, INDEX_NAME) VALUES (6, 'Τμήμα Β', 'ΤΜΗΜΑ Β')"));
    // Group 6 has no Category value, yet its name still leads to the question.
    prompts.input(QStringLiteral("τμήμα β")).answer(Answer::Cancel);
    runOutput(kOutCategory);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM M_GROUPLink WHERE GROUP_ID = 6")), 0);
    prompts.input(QStringLiteral("τμήμα β")).answer(Answer::Yes).answer(Answer::Ok);
    runOutput(kOutCategory);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM M_GROUPLink WHERE GROUP_ID = 6")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GROUPS")), 2);
}

TEST_F(ListKeepTest, ABlankNameOrAnEmptyListEndsWithoutChange)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    runOutput(kOutCategory);  // nobody listed: message 69, no question
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Δεν βρέθηκαν μαθητές")));
    threeListed();
    // Clearing resets the count as well, so the check below sees only the prompts of the next two
    // runs.
    prompts.clear();
    prompts.input(QStringLiteral("   "));
    runOutput(kOutCategory);
    prompts.cancelInput();
    runOutput(kOutSet);
    EXPECT_EQ(prompts.count(), 2);  // the two input boxes only
    // Adding the two counts checks both tables at once, since the sum is 0 only when both are
    // empty.
    EXPECT_EQ(count(QStringLiteral("SELECT (SELECT COUNT(*) FROM GROUPS) + (SELECT COUNT(*) FROM M_SET)")), 0);
}

TEST_F(ListKeepTest, AFailureAmongTheMembersLeavesNothing)
{
    threeListed();
    student(4, QStringLiteral("Δημητρίου"));
    listed(41, 4);
    // The fourth member cannot be written.
    exec(branch(), QStringLiteral("CREATE TRIGGER fail_fourth BEFORE INSERT ON M_GROUPLink WHEN (SELECT COUNT(*) FROM M_GROUPLink) >= 3 "
                                  "BEGIN SELECT RAISE(ABORT, 'δίσκος γεμάτος'); END"));
    testsupport::ScriptedPrompts prompts;
    prompts.input(QStringLiteral("Νέα")).answer(Answer::Ok);
    runOutput(kOutCategory);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Η καταχώρηση δεν έγινε"))) << prompts.lastText().toStdString();
    // The database's own error text must reach the operator within the message.
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("δίσκος γεμάτος")));
    EXPECT_EQ(count(QStringLiteral("SELECT (SELECT COUNT(*) FROM GROUPS) + (SELECT COUNT(*) FROM M_GROUPLink)")), 0);
}

// ---------------------------------------------------------------------------------------------
// Sets

TEST_F(ListKeepTest, ASetHoldsEachListedEnrolmentAndItsSchool)
{
    threeListed();
    testsupport::ScriptedPrompts prompts;
    prompts.input(QStringLiteral("Σύνολο Ά")).answer(Answer::Ok);
    // A lone \r becomes \r\n in the stored comments, while the existing \r\n is not doubled.
    runOutput(kOutSet, false, QStringLiteral("Σχολή\rΜαθήματα\r\nΤάξεις"));
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Δημιουργήθηκε το σύνολο «Σύνολο Ά» με 4 εγγραφές."));
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT SET_NAME || '|' || SET_INDEX_NAME || '|' || SET_SCHOOL_ID || '|' || "
                                              "SET_CREATION_PROGUSER || '|' || date(SET_CREATIONDATE) || '|' || SET_COMMENTS FROM M_SET"))
                  .toString(),
              QStringLiteral("Σύνολο Ά|ΣΥΝΟΛΟ Α|2|Γραμματεία|2025-03-15|Σχολή\r\nΜαθήματα\r\nΤάξεις"));
    // The subquery sorts the rows because group_concat joins them in the order they arrive. The
    // cast makes the student number print as a plain integer.
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT group_concat(M_ET_ID || ':' || CAST(M_ET_AGM AS INTEGER), ',') FROM "
                                              "(SELECT * FROM M_SETLink ORDER BY M_ET_ID)"))
                  .toString(),
              QStringLiteral("11:1,21:2,22:2,31:3"));

    // "Όλες": school 0; the same name again adds nothing.
    prompts.input(QStringLiteral("Σύνολο Β")).answer(Answer::Ok);
    runOutput(kOutSet, true);
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT SET_SCHOOL_ID FROM M_SET WHERE SET_NAME = 'Σύνολο Β'")).toInt(), 0);
    prompts.input(QStringLiteral("σύνολο ά")).answer(Answer::Yes).answer(Answer::Ok);
    runOutput(kOutSet);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Προστέθηκαν 0 εγγραφές στο σύνολο «σύνολο ά»."));
    // Four links for each of the two sets. The repeated name matched the first set by its index
    // form and added none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM M_SETLink")), 8);
}

// ---------------------------------------------------------------------------------------------
// SMS recipients and user lists

TEST_F(ListKeepTest, SmsRecipientsAreQueuedByNameWithEachPhoneOnce)
{
    threeListed();
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    runOutput(kOutSms);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Προστέθηκε στους παραλήπτες SMS."));
    // The SMS queue is in the common database, while the students are in the branch one.
    const QString common = State().CommonDBPath;
    // Student 3 has the phone of student 1; student 2 has none and is queued all the same.
    EXPECT_EQ(scalar(common, QStringLiteral("SELECT group_concat(Name || '=' || IFNULL(PhoneNumber, ''), ',') FROM SMS")).toString(),
              QStringLiteral("Αλεξίου Άννα=6900000001,Βασιλείου Άννα="));
    // The stored query finds the student by M_MASTER.ID, not by AGM, so the expected text looks
    // that ID up first.
    EXPECT_EQ(scalar(common, QStringLiteral("SELECT Role || '|' || Query FROM SMS WHERE Name LIKE 'Β%'")).toString(),
              QStringLiteral("Σπουδαστής|SELECT ADV_SMSPHONE FROM M_MASTER WHERE ID=%1")
                  .arg(scalar(branch(), QStringLiteral("SELECT ID FROM M_MASTER WHERE AGM = 2")).toInt()));
}

TEST_F(ListKeepTest, TheUserListsWindowOpensOnTheOperatorsSelection)
{
    threeListed();
    QString code;
    // The timer is set before the run because the window holds runOutput until it is closed. The
    // callback fires from the window's event loop, reads the label and closes the form. If no such
    // form is visible, code stays empty and the last check fails.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = dynamic_cast<frmUserReports *>(w); form && form->isVisible()) {
                code = form->lblParam1->text();
                form->close();
            }
    });
    runOutput(kOutUserLists);
    EXPECT_EQ(code, kUser);
}

}  // namespace
