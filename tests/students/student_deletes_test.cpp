// The card's delete, end and undo commands and the schedule rows: the writes and their refusals
// on a small card (student 7 in Πιάνο, enrolment 10, with the related Θεωρία and Αρμονία).
#include "students/schedule_rows.h"
#include "students/student_deletes.h"

#include "core/user_actions.h"
#include "core/working_state.h"
#include "enrolment/enrolment_fixture.h"
#include "platform/db/database.h"

using namespace varto;
using platform::Variant;

namespace {

// These tests call the delete, end, undo and schedule functions directly, without a form, and
// compare table contents before and after. SetUp gives student 7 rows in each table the commands
// may touch, and gives student 8 a few rows that must never change. It empties the action log
// last, so actions() shows only what a test's own commands logged. Most tests follow one pattern:
// change a row or two, run one command, then compare the outcome, the rows and the log.
class StudentDeletes : public testsupport::EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        UserActionsDBEnsure();
        setSetting("AllowDeleteStudent", "True");
        // The two charges differ on purpose: student 7 has paid nothing of 50, student 8 has paid
        // it in full. Schedule row 2 and charge 2 name enrolment 20 of student 8 and act as
        // controls.
        for (const char *sql : {
                 "INSERT INTO M_MASTER (ID, AGM, EPVNYMO) VALUES (70, 7, 'Αλεξίου')",
                 "INSERT INTO M_MASTER (ID, AGM, EPVNYMO) VALUES (80, 8, 'Βλάχου')",
                 "INSERT INTO M_DEBTS (M_DEBT_ID, AGM, ETHSIA_ID, AITIA, XREVSH, PISTVSH) VALUES (1, 7, 10, 'Δόση', 50, 0)",
                 "INSERT INTO M_DEBTS (M_DEBT_ID, AGM, ETHSIA_ID, AITIA, XREVSH, PISTVSH) VALUES (2, 8, 20, 'Δόση', 50, 50)",
                 "INSERT INTO M_HMERES (ID, ETHSIA_ID, AGM, Active, Day, SortOrder) VALUES (1, 10, 7, 1, 'ΔΕ', 1)",
                 "INSERT INTO M_HMERES (ID, ETHSIA_ID, AGM, Active, Day, SortOrder) VALUES (2, 20, 8, 1, 'ΤΡ', 4)",
                 "INSERT INTO M_DOCUMENTS (ID, AGM) VALUES (1, 7)",
                 "INSERT INTO M_GROUPLink (ID, GROUP_ID, AGM) VALUES (5, 1, 7)",
                 "INSERT INTO ABSENCES (AGM, LESSON_ID) VALUES (7, 1)",
                 "INSERT INTO DCardDetect (PersonAGM, M_ETHSIA_ID) VALUES (7, 10)",
             })
            exec(branch_, QString::fromUtf8(sql));
        StudentHistoryAdd(10, QString::fromUtf8(kWrittenFromEnrolment), kHistoryNew);
        // Linking the related lessons gives student 7 the enrolments 11 (lesson 2) and 12 (lesson
        // 3) beside 10.
        RelativesLessonLinksAdd(Variant(qint64(1)), 7);
        // Must stay the last step, so that nothing logged while seeding shows up in actions().
        exec(State().UserActionsDBPath, QStringLiteral("DELETE FROM Actions"));
    }

    void setSetting(const char *name, const char *value)
    {
        // Only updates a line that exists. After a test deletes the line, this cannot bring it
        // back.
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"),
             {QString::fromUtf8(value), QString::fromLatin1(name)});
    }

    // Gives one 'title|query' text per log line, oldest first, with 'SELECT * FROM ' cut out, for
    // example 'Lesson Deleted|M_ETHSIA WHERE ETHSIA_ID=11'. It opens its own connection to the
    // log, which is a separate database from the branch.
    QStringList actions() const
    {
        QStringList titles;
        platform::db::Database d = platform::db::Database::openOwn(State().UserActionsDBPath);
        platform::db::Recordset rs = d.openRecordset(QStringLiteral("SELECT ActionTitle, ActionQuery FROM Actions ORDER BY ID"),
                                                     platform::db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            titles << rs.value(QStringLiteral("ActionTitle")).toString() + QLatin1Char('|') +
                          rs.value(QStringLiteral("ActionQuery")).toString().remove(QStringLiteral("SELECT * FROM "));
        return titles;
    }

    // Every row of the tables the commands touch, to compare a state before and after.
    QStringList everything() const
    {
        QStringList all;
        // Whole rows are read, so a single changed column shows up as well as a missing row. Cash
        // lines, money orders and the action log are not in this list; the log is checked through
        // actions().
        for (const char *table : {"M_MASTER", "M_ETHSIA", "M_DEBTS", "M_IST", "M_HMERES", "M_GROUPLink", "M_DOCUMENTS",
                                  "ABSENCES", "DCardDetect"})
            all << rows(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table));
        return all;
    }

    // Gives texts of the form 'enrolment|lesson|ANEGGR|DELETED'. A related lesson that goes along
    // with a command ends as '11|2|X|1', and an untouched one reads '12|3|-|0'.
    QStringList enrolments() const
    {
        return rows(QStringLiteral("SELECT ETHSIA_ID, LESSON_ID, ANEGGR, DELETED FROM M_ETHSIA ORDER BY ETHSIA_ID"));
    }
};

TEST_F(StudentDeletes, TheStudentIsRefusedWithoutTheSettingOrWithMoneyOnACharge)
{
    struct Case {
        const char *name;
        const char *setting;  // nullptr: the setting's line removed
        const char *sql;
        long refusal;
    };
    // A refusal of 0 means the student may be destroyed. Money counts as a paid amount, a receipt
    // number, a live cash line or a money order; a cancelled cash line or a charge already deleted
    // does not count. Student 8's charge is fully paid throughout, so the clean case also shows
    // that only the student's own charges matter. The missing setting must stay last, because
    // setSetting cannot restore a deleted line.
    const Case cases[] = {
        {"setting false", "False", "", 20},
        {"clean", "True", "", 0},
        {"paid", "True", "UPDATE M_DEBTS SET PISTVSH = 10 WHERE M_DEBT_ID = 1", kMsgStudentHasPaidCharges},
        {"receipt number", "True", "UPDATE M_DEBTS SET AR_APOD = 'Α12' WHERE M_DEBT_ID = 1", kMsgStudentHasPaidCharges},
        {"cash line", "True", "INSERT INTO O_TAMEIO (M_DEBT_ID, CANCELED) VALUES (1, 0)", kMsgStudentHasPaidCharges},
        {"cancelled cash line", "True", "INSERT INTO O_TAMEIO (M_DEBT_ID, CANCELED) VALUES (1, 1)", 0},
        {"money order", "True", "INSERT INTO MoneyOrders (M_DEBT_ID, AGM) VALUES (1, 7)", kMsgStudentHasPaidCharges},
        {"paid but deleted", "True", "UPDATE M_DEBTS SET PISTVSH = 10, DELETED = 1 WHERE M_DEBT_ID = 1", 0},
        {"setting missing", nullptr, "", 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same unpaid, undeleted charge, so that money left by one case
        // cannot cause the refusal of the next.
        exec(branch_, QStringLiteral("UPDATE M_DEBTS SET PISTVSH = 0, AR_APOD = NULL, DELETED = 0 WHERE M_DEBT_ID = 1"));
        exec(branch_, QStringLiteral("DELETE FROM O_TAMEIO"));
        exec(branch_, QStringLiteral("DELETE FROM MoneyOrders"));
        if (c.setting)
            setSetting("AllowDeleteStudent", c.setting);
        else
            exec(common_, QStringLiteral("DELETE FROM SYSTEM_ZQ WHERE LINE_NAME = 'AllowDeleteStudent'"));
        if (*c.sql)
            exec(branch_, QString::fromUtf8(c.sql));
        EXPECT_EQ(StudentDestroyRefusal(7), c.refusal);
    }
    // The write checks again: a payment that came after the question stops it.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET PISTVSH = 10, DELETED = 0 WHERE M_DEBT_ID = 1"));
    exec(State().UserActionsDBPath, QStringLiteral("DELETE FROM Actions"));
    const QStringList before = everything();
    // The setting's line is gone by now, yet the refusal expected is the one about paid charges.
    // The outcome carries the message number, and neither the rows nor the log may change.
    const DeleteOutcome o = StudentDestroy(70, 7);
    EXPECT_EQ(o.kind, DeleteOutcome::Refused);
    EXPECT_EQ(o.refusal, kMsgStudentHasPaidCharges);
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(actions().isEmpty());
}

TEST_F(StudentDeletes, ADestroyedStudentKeepsItsRowsMarkedAndEverythingElse)
{
    // Taken before the command, because these four tables have to come out identical, group
    // memberships and documents included.
    const QStringList untouched = rows(QStringLiteral("SELECT * FROM M_GROUPLink")) +
                                  rows(QStringLiteral("SELECT * FROM M_DOCUMENTS")) +
                                  rows(QStringLiteral("SELECT * FROM ABSENCES")) + rows(QStringLiteral("SELECT * FROM DCardDetect"));
    ASSERT_TRUE(StudentDestroy(70, 7).written());
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, DELETED FROM M_MASTER ORDER BY ID")), QStringList({"70|1", "80|0"}));
    // The unmarked rows must equal the rows that are not student 7's. That one comparison fails
    // both when a row of student 7 was missed and when a row of student 8 was marked.
    for (const char *table : {"M_DEBTS", "M_IST", "M_ETHSIA", "M_HMERES"})
        EXPECT_EQ(rows(QStringLiteral("SELECT AGM, DELETED FROM ") + QString::fromLatin1(table) +
                       QStringLiteral(" WHERE NOT DELETED")),
                  rows(QStringLiteral("SELECT AGM, DELETED FROM ") + QString::fromLatin1(table) +
                       QStringLiteral(" WHERE AGM <> 7")))
            << table << " keeps only the other student's rows";
    // M_ETHSIA holds no row of student 8, so both sides of the comparison above are empty for it.
    // This count shows that enrolments 10, 11 and 12 are still there and marked, not removed.
    EXPECT_EQ(count(QStringLiteral("M_ETHSIA WHERE AGM = 7 AND DELETED")), 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM M_GROUPLink")) + rows(QStringLiteral("SELECT * FROM M_DOCUMENTS")) +
                  rows(QStringLiteral("SELECT * FROM ABSENCES")) + rows(QStringLiteral("SELECT * FROM DCardDetect")),
              untouched);
    // The log has one line per table, the student's own row first, each with a query that finds
    // the marked rows again. The student's line names ID 70 but searches by AGM 7.
    EXPECT_EQ(actions(), QStringList({"Student Deleted. ID:70|M_MASTER WHERE AGM=7",
                                      "Deleted Associated M_DEBTS|M_DEBTS WHERE AGM=7",
                                      "Deleted Associated M_IST|M_IST WHERE AGM=7",
                                      "Deleted Associated M_ETHSIA|M_ETHSIA WHERE AGM=7",
                                      "Deleted Associated M_HMERES|M_HMERES WHERE AGM=7"}));
}

// A failure between the main row and the dependent rows (a trigger refuses the history lines'
// update) and a database held by another computer both leave every row as it was, unlogged.
TEST_F(StudentDeletes, AFailedOrBusyWriteLeavesEverythingAsBefore)
{
    const QStringList before = everything();
    // In SQLite, RAISE(ABORT) undoes only the failing statement and leaves earlier ones of the
    // same transaction in place. The commands must therefore roll back the rows they had already
    // marked.
    exec(branch_, QStringLiteral("CREATE TRIGGER no_ist BEFORE UPDATE ON M_IST BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    EXPECT_THROW(StudentDestroy(70, 7), platform::Error);
    EXPECT_THROW(LessonDestroy(10, 7), platform::Error);
    // Ending the attendance switches off the schedule rows, so its failure is forced there, on
    // M_HMERES.
    exec(branch_, QStringLiteral("CREATE TRIGGER no_hmeres BEFORE UPDATE ON M_HMERES BEGIN SELECT RAISE(ABORT, 'x'); END"));
    EXPECT_THROW(LessonBookOff(10, 7, QDate(2024, 10, 5)), platform::Error);
    EXPECT_EQ(everything(), before);
    // The triggers go before the lock is taken. Otherwise a failure below could come from them and
    // not from the held database.
    exec(branch_, QStringLiteral("DROP TRIGGER no_ist"));
    exec(branch_, QStringLiteral("DROP TRIGGER no_hmeres"));

    // A second connection to the same file plays the other computer.
    platform::db::Database other = platform::db::Database::openOwn(branch_);
    {
        platform::db::Transaction hold(other);
        // Setting TAJH to itself changes no value but takes the write lock, which is held while
        // the transaction is open. The comparison with the earlier rows therefore still works
        // afterwards.
        other.execute(QStringLiteral("UPDATE M_ETHSIA SET TAJH = TAJH"));
        // A held database is an ordinary outcome here, not an exception: the delete commands
        // return Busy, ScheduleRowAdd returns no id and ScheduleRowDelete returns false. A caller
        // has to check the result to notice it.
        EXPECT_EQ(StudentDestroy(70, 7).kind, DeleteOutcome::Busy);
        EXPECT_EQ(LessonDestroy(10, 7).kind, DeleteOutcome::Busy);
        EXPECT_EQ(LessonBookOff(10, 7, QDate(2024, 10, 5)).kind, DeleteOutcome::Busy);
        EXPECT_EQ(GeneralLessonActiveSwitch(11).kind, DeleteOutcome::Busy);
        EXPECT_EQ(GroupMembershipRemove(5, QStringLiteral("Χορωδία")).kind, DeleteOutcome::Busy);
        EXPECT_EQ(ExamCancel(10).kind, DeleteOutcome::Busy);
        EXPECT_FALSE(ScheduleRowAdd({10, QStringLiteral("Πιάνο"), 7, 1, QStringLiteral("ΔΕ"), QStringLiteral("9:00"), QStringLiteral("10:00")}));
        EXPECT_FALSE(ScheduleRowDelete(1));
    }
    other.close();
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(actions().isEmpty());
}

TEST_F(StudentDeletes, ASpecialLessonIsRefusedWhileChargedOrRegistered)
{
    struct Case {
        const char *name;
        const char *sql;
        long refusal;
    };
    // An unpaid charge is enough to refuse a lesson (19), although it does not stop the
    // destruction of the whole student. Once the charge is deleted, register number 5 refuses with
    // 129 and Null lets the lesson go. Nothing is reset between cases, so the one that needs a
    // live charge has to come first.
    const Case cases[] = {
        {"unpaid charge, no register number", "UPDATE M_ETHSIA SET AR_MHT_EF = 0", 19},
        {"register number 5", "UPDATE M_DEBTS SET DELETED = 1; UPDATE M_ETHSIA SET AR_MHT_EF = 5", 129},
        {"register number Null", "UPDATE M_DEBTS SET DELETED = 1; UPDATE M_ETHSIA SET AR_MHT_EF = NULL", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The statements are passed to exec one by one. Splitting on the semicolon works because
        // none of these texts has one inside a value.
        for (const QString &sql : QString::fromUtf8(c.sql).split(QLatin1Char(';')))
            exec(branch_, sql);
        EXPECT_EQ(LessonDestroyRefusal(10), c.refusal);
    }
}

TEST_F(StudentDeletes, ADestroyedSpecialLessonTakesItsRowsAndUntouchedRelatedLessons)
{
    // A teacher marks a related lesson as in use. Enrolment 11 has none and goes along with 10,
    // while 12 now has one and must stay.
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET KAUHGHTHS = 3 WHERE LESSON_ID = 3"));  // Αρμονία has a teacher
    // Charge 1 is still live, which LessonDestroyRefusal would answer with 19, but LessonDestroy
    // writes all the same and marks the charge too. A caller that wants the refusal has to ask for
    // it first.
    ASSERT_TRUE(LessonDestroy(10, 7).written());
    EXPECT_EQ(enrolments(), QStringList({"10|1|X|1", "11|2|X|1", "12|3|-|0"}));
    EXPECT_EQ(count(QStringLiteral("M_DEBTS WHERE ETHSIA_ID = 10 AND NOT DELETED")), 0);
    EXPECT_EQ(count(QStringLiteral("M_IST WHERE ETHSIA_ID = 10 AND NOT DELETED")), 0);
    EXPECT_EQ(count(QStringLiteral("M_HMERES WHERE ETHSIA_ID = 10 AND NOT DELETED")), 0);
    EXPECT_EQ(count(QStringLiteral("M_DEBTS WHERE NOT DELETED")), 1) << "the other student's charge";
    EXPECT_EQ(actions().first(), QStringLiteral("Students Lesson Deleted |M_ETHSIA WHERE ETHSIA_ID=10"));
    EXPECT_EQ(actions().size(), 4);
}

TEST_F(StudentDeletes, EndingTheAttendanceKeepsTheEnrolmentAndWritesTheDeregistration)
{
    // The class moves from Α1 to Β1 after the registration line was written. The two history lines
    // can then show where each got its class: 110 keeps Α1, and 310 takes Β1 from the enrolment as
    // it stands now.
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET TAJH = 'Β1' WHERE ETHSIA_ID = 10"));
    ASSERT_TRUE(LessonBookOff(10, 7, QDate(2024, 11, 2)).written());
    // The enrolment is ended, not deleted: ANEGGR turns to '-' and DELETED stays 0. The date
    // given, 2 November, reads back day first.
    EXPECT_EQ(rows(QStringLiteral("SELECT ANEGGR, DELETED, DMARK FROM M_ETHSIA WHERE ETHSIA_ID = 10")),
              QStringList({"-|0|02/11/2024"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT LINE_TYPE, WRITEN_FROM, TAJH, DELETED FROM M_IST WHERE ETHSIA_ID = 10 "
                                  "ORDER BY M_IST_ID")),
              QStringList({"110|Εγγραφή|Α1|0", "310|Διαγραφή|Β1|0"}))
        << "the registration line keeps its class";
    // The schedule row of enrolment 10 is only made inactive, not marked deleted, and student 8's
    // row stays active.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, Active, DELETED FROM M_HMERES ORDER BY ID")),
              QStringList({"1|0|0", "2|1|0"}));
    // Both charges stay live, since ending the attendance does not cancel what is owed.
    EXPECT_EQ(count(QStringLiteral("M_DEBTS WHERE NOT DELETED")), 2);
    // Neither related lesson has a teacher here, so 11 and 12 are both marked, unlike in the
    // destroy test where 12 had one.
    EXPECT_EQ(enrolments(), QStringList({"10|1|-|0", "11|2|X|1", "12|3|X|1"})) << "nothing brings Θεωρία back";
    EXPECT_EQ(actions(), QStringList({"Student Lesson Book_off. |M_ETHSIA WHERE ETHSIA_ID=10"}));
}

TEST_F(StudentDeletes, GeneralLessonsAreDestroyedOrSwitchedAlone)
{
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET INDEBT = 1, ANEGGR = '+' WHERE ETHSIA_ID = 12"));
    // Enrolment 12 has no row in M_DEBTS; with INDEBT set on the enrolment itself it is still
    // refused.
    EXPECT_EQ(GeneralLessonDestroyRefusal(12), 19);
    EXPECT_EQ(GeneralLessonDestroyRefusal(11), 0);
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET ANEGGR = '+' WHERE ETHSIA_ID = 11"));
    exec(branch_, QStringLiteral("INSERT INTO M_HMERES (ID, ETHSIA_ID, AGM, Active) VALUES (3, 11, 7, 1)"));
    // A live charge on enrolment 11, there to show below that destroying a general lesson leaves
    // charges alone.
    exec(branch_, QStringLiteral("INSERT INTO M_DEBTS (M_DEBT_ID, AGM, ETHSIA_ID, XREVSH) VALUES (3, 7, 11, 20)"));

    const QStringList before = everything();
    // The switch flips ACTIVE and nothing else: the first call gives 1, and the second restores
    // the rows exactly. Neither call is logged.
    ASSERT_TRUE(GeneralLessonActiveSwitch(11).written());
    EXPECT_EQ(rows(QStringLiteral("SELECT ACTIVE FROM M_ETHSIA WHERE ETHSIA_ID = 11")), QStringList({"1"}));
    ASSERT_TRUE(GeneralLessonActiveSwitch(11).written());
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(actions().isEmpty());

    ASSERT_TRUE(GeneralLessonDestroy(11).written());
    // Index 1 is enrolment 11, as the list is sorted by id. A general lesson keeps its '+', where
    // LessonDestroy would have written X.
    EXPECT_EQ(enrolments().value(1), QStringLiteral("11|2|+|1")) << "ANEGGR unchanged";
    // Only row 3 belongs to enrolment 11, so it is the only schedule row marked.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, DELETED FROM M_HMERES ORDER BY ID")), QStringList({"1|0", "2|0", "3|1"}));
    EXPECT_EQ(count(QStringLiteral("M_DEBTS WHERE ETHSIA_ID = 11 AND NOT DELETED")), 1);
    EXPECT_EQ(actions(), QStringList({"Lesson Deleted|M_ETHSIA WHERE ETHSIA_ID=11",
                                      "Deleted Associated M_HMERES|M_HMERES WHERE ETHSIA_ID=11"}));
    // A row already marked deleted counts as gone, so repeating the command does not report a
    // second deletion.
    EXPECT_EQ(GeneralLessonDestroy(11).kind, DeleteOutcome::Gone);
}

TEST_F(StudentDeletes, AGroupMembershipIsMarkedByItsIdAndLoggedAsItStood)
{
    // An id that matches no row gives Gone and must not leave a log line.
    EXPECT_EQ(GroupMembershipRemove(99, QStringLiteral("Χορωδία")).kind, DeleteOutcome::Gone);
    EXPECT_TRUE(actions().isEmpty());
    ASSERT_TRUE(GroupMembershipRemove(5, QStringLiteral("Χορωδία")).written());
    EXPECT_EQ(rows(QStringLiteral("SELECT DELETED FROM M_GROUPLink WHERE ID = 5")), QStringList({"1"}));
    EXPECT_EQ(actions(), QStringList({"Student Removed from Group Χορωδία|M_GROUPLink WHERE ID=5"}));
    // ActionData holds the row's values in column order: id 5, group 1, student 7, and DELETED as
    // No. The No shows that the values were read before the row was marked.
    EXPECT_EQ(scalar(State().UserActionsDBPath, QStringLiteral("SELECT ActionData FROM Actions")).toString(),
              QStringLiteral("5;1;7;No"));
    EXPECT_EQ(GroupMembershipRemove(5, QStringLiteral("Χορωδία")).kind, DeleteOutcome::Gone);
}

TEST_F(StudentDeletes, CancellingTheLastExamGivesBackTheClassOfItsLine)
{
    // This exam line took the student from Α1 to Α2. Its TAJH is the class that cancelling has to
    // restore.
    exec(branch_, QStringLiteral("INSERT INTO M_IST (M_IST_ID, ETHSIA_ID, AGM, LINE_TYPE, TAJH, NEA_TAJH) "
                                 "VALUES (50, 10, 7, 210, 'Α1', 'Α2')"));
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET TAJH = 'Α2', HMEJ = '2024-06-10', LASTISTID = 77, "
                                 "LASTEXAMTYPE = 2 WHERE ETHSIA_ID = 10"));
    const QStringList before = everything();
    // LASTISTID is 77, for which there is no history line, so the earlier class cannot be known.
    // The command refuses with its own message and leaves the enrolment as it was.
    const DeleteOutcome dangling = ExamCancel(10);
    EXPECT_EQ(dangling.kind, DeleteOutcome::Refused);
    EXPECT_EQ(dangling.refusal, kMsgExamLineMissing);
    EXPECT_EQ(everything(), before);

    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET LASTISTID = 50 WHERE ETHSIA_ID = 10"));
    ASSERT_TRUE(ExamCancel(10).written());
    EXPECT_EQ(rows(QStringLiteral("SELECT TAJH, HMEJ, LASTISTID, LASTEXAMTYPE FROM M_ETHSIA WHERE ETHSIA_ID = 10")),
              QStringList({"Α1|-|0|0"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DELETED FROM M_IST WHERE M_IST_ID = 50")), QStringList({"1"}));
    EXPECT_EQ(actions(), QStringList({"Student Exam Cancelled |M_ETHSIA WHERE ETHSIA_ID=10"}));
}

// ---------------------------------------------------------------------------------------------
// The schedule rows

TEST(ScheduleEntryCheck, DayLettersMustBeOneWholeNameOfTheSetting)
{
    // The sort order is the 1-based position of the day's letters in this text, commas included.
    // Each name takes two letters and a comma, so the days get 1, 4, 7 and so on up to 19 for the
    // last.
    const QString week = QStringLiteral("ΔΕ,ΤΡ,ΤΕ,ΠΕ,ΠΑ,ΣΑ,ΚΥ");
    EXPECT_EQ(WeekDaySortOrder(QStringLiteral("ΔΕ"), week), 1);
    EXPECT_EQ(WeekDaySortOrder(QStringLiteral("ΤΡ"), week), 4);
    EXPECT_EQ(WeekDaySortOrder(QStringLiteral("ΚΥ"), week), 19);
    // Spaces around a name are ignored when matching but still count in the position, which moves
    // ΤΡ from 4 to 5.
    EXPECT_EQ(WeekDaySortOrder(QStringLiteral("ΤΡ"), QStringLiteral("ΔΕ, ΤΡ ,ΤΕ")), 5);
    // The letters ΕΤ do occur inside 'ΔΕΤΡ' but are not a whole name between commas, so the result
    // is 0, meaning no such day.
    EXPECT_EQ(WeekDaySortOrder(QStringLiteral("ΕΤ"), QStringLiteral("ΔΕΤΡ")), 0);

    const Variant lesson(qint64(10));
    struct Case {
        const char *name;
        Variant enrolment;
        const char *day, *from, *to;
        long refusal;
    };
    // The checks run in a fixed order: the enrolment (34), the day (14), then the times (15). That
    // is why the case with no enrolment gives 34 although its day and times are bad too. Hours
    // stop at 23 and minutes at 59, both parts and the colon are required, but single digits as in
    // '7:5' are accepted. An end before its start is not refused.
    const Case cases[] = {
        {"lower case day", lesson, "δε", "7:5", "07:30", 0},
        {"end before start", lesson, "ΚΥ", "18:00", "09:00", 0},
        {"no enrolment comes first", Variant(), "x", "", "", 34},
        {"one letter", lesson, "Δ", "9:00", "10:00", 14},
        {"letter and comma", lesson, "Ε,", "9:00", "10:00", 14},
        {"letters across two names", lesson, "ΕΤ", "9:00", "10:00", 14},
        {"24:00", lesson, "ΔΕ", "24:00", "10:00", 15},
        {"10:60", lesson, "ΔΕ", "9:00", "10:60", 15},
        {":30", lesson, "ΔΕ", ":30", "10:00", 15},
        {"1030", lesson, "ΔΕ", "9:00", "1030", 15},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScheduleEntryRefusal(c.enrolment, QString::fromUtf8(c.day), QString::fromUtf8(c.from),
                                       QString::fromUtf8(c.to), week),
                  c.refusal)
            << c.name;
}

TEST_F(StudentDeletes, AScheduleRowIsStoredAsTypedWithItsDayUpperCased)
{
    // The day is typed in lower case and becomes 'ΤΡ' with sort order 4. The times are not padded
    // or otherwise changed, so '7:5' is stored just so.
    const std::optional<qint64> id = ScheduleRowAdd({10, QStringLiteral("Πιάνο"), 7, 1, QStringLiteral("τρ"), QStringLiteral("7:5"),
                                                            QStringLiteral("07:30")});
    ASSERT_TRUE(id);
    EXPECT_EQ(rows(QStringLiteral("SELECT ETHSIA_ID, MAUHMA, AGM, Active, SCHOOL_ID, Day, \"From\", \"To\", SortOrder, "
                                  "DELETED FROM M_HMERES WHERE ID = ") +
                   QString::number(*id)),
              QStringList({"10|Πιάνο|7|1|1|ΤΡ|7:5|07:30|4|0"}));
    EXPECT_TRUE(ScheduleRowDelete(*id));
    // Exactly one marked row means that the two seeded schedule rows were left alone.
    EXPECT_EQ(count(QStringLiteral("M_HMERES WHERE DELETED")), 1);
}

}  // namespace
