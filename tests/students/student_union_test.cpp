// The duplicate search over two branch databases and the union rows of the common database.

#include "core/core_state_fixture.h"
#include "core/messages_counters.h"
#include "core/two_programs.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "students/student_union.h"
#include "support/scripted_prompts.h"

#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <gtest/gtest.h>

namespace {

using namespace varto;
using platform::Variant;
using platform::ui::Answer;
using testsupport::ScriptedPrompts;

// The key of a student stored with branch code 3, ID 1523 and AGM 412: the three numbers padded to
// 5, 10 and 10 digits and joined by dashes.
const QString kKey1523 = QStringLiteral("00003-0000001523-0000000412");

// Each test gets a common database whose BRANCHES table lists two active branches, each with its
// own database file. DuplicateStudentSearch reads the branch files and asks through the scripted
// prompts; UnionStudentAdd and UnionStudentUpdate write UNION_STUDENTS in the common database.
// SetUp must finish before a test stores rows, since it makes the second file.
class StudentUnion : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        // The file name has to agree with MDBNAME in the BRANCHES row inserted below, because the
        // search finds a branch's file through that row.
        branch2_ = makeModelDb(QStringLiteral("P001"), QStringLiteral("data/P002.MDB"));
        exec(common_, QStringLiteral("UPDATE BRANCHES SET BRANCHNAME = 'Κέντρο' WHERE BRANCH_ID = 1"));
        exec(common_, QStringLiteral("INSERT INTO BRANCHES (BRANCH_ID, BRANCHNAME, MDBNAME, ACTIVE) "
                                     "VALUES (2, 'Βόρειο', 'P002.MDB', 1)"));
    }

    // The defaults describe the same person as entry(), but in mixed case with accents, so a
    // stored row matches unless a test changes one of its fields.
    struct Stored {
        qint64 id;
        qint64 agm;
        // Becomes the first part of the key that the search returns. It may differ from the branch
        // whose file holds the row: code 3 stored in branch 2's file gives a key starting with
        // 00003.
        qint64 branchCode;
        QString surname = QStringLiteral("Παπαδόπουλος");
        QString name = QStringLiteral("Γιώργος");
        QString father = QStringLiteral("Νίκος");
        // A Variant and not a date, so that tests can also store null or a date with a time.
        Variant birth = Variant(QDate(2012, 3, 5));
        bool deleted = false;
    };
    // The values are bound in column order. The mother's name and the identity number are the same
    // for every row, and the question's expected text relies on both.
    static void store(const QString &db, const Stored &s)
    {
        exec(db,
             QStringLiteral("INSERT INTO M_MASTER (ID, AGM, BRANCH_CODE, EPVNYMO, ONOMA, PATRVNYMO, MHTRVNYMO, "
                            "BIRTHDATE, AT, DELETED) VALUES (?, ?, ?, ?, ?, ?, 'Μαρία', ?, 'ΑΒ 123456', ?)"),
             {s.id, s.agm, s.branchCode, s.surname, s.name, s.father, s.birth, s.deleted});
    }

    // The entry being saved in branch 1 with ID 1 unless told.
    static DuplicateSearchEntry entry(const QString &surname = QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"), qint64 id = 1)
    {
        // The last two values are the ID and the branch of the entry itself; together they tell
        // the search which stored row to skip.
        return {surname, QStringLiteral("ΓΙΩΡΓΟΣ"), QStringLiteral("ΝΙΚΟΣ"), QDate(2012, 3, 5), id, 1};
    }

    // The union row's chain and SERIAL.
    QString chainOf(const QString &key) const
    {
        // The key can be put straight into the SQL text because the keys used here hold digits and
        // dashes, with no quote to escape.
        return scalar(common_, QStringLiteral("SELECT UNION_ID_CHAIN FROM UNION_STUDENTS WHERE UNIONID = '") + key +
                                   QLatin1Char('\''))
            .toString();
    }
    int unionRows() const { return int(scalar(common_, QStringLiteral("SELECT COUNT(*) FROM UNION_STUDENTS")).toInt()); }

    QString branch2_;
};

// Short numbers are padded with zeros on the left. Long ones keep their leading digits, so 1234567
// becomes 12345 and 12345678901 becomes 1234567890; numbers that differ only in the digits cut off
// would share a key.
TEST(UnionKey, BranchIdAndAgmArePaddedAndCut)
{
    EXPECT_EQ(UnionKeyBuild({3, 1523, 412}), QStringLiteral("00003-0000001523-0000000412"));
    EXPECT_EQ(UnionKeyBuild({0, 0, 0}), QStringLiteral("00000-0000000000-0000000000"));
    EXPECT_EQ(UnionKeyBuild({1234567, 12345678901, 1}), QStringLiteral("12345-1234567890-0000000001"));
}

// The parts are joined without a separator. The space before ΖΩΗ is the trailing one of the first
// argument, and the double space inside it shrinks to one.
TEST(PersonKey, JoinsSqueezesAndTakesTheSearchForm)
{
    EXPECT_EQ(StudentPersonKey(QStringLiteral("Άννα  Μαρία "), QStringLiteral("Ζωή"), QString(), QDate(2001, 2, 3)),
              QStringLiteral("ΑΝΝΑ ΜΑΡΙΑ ΖΩΗ2001/02/03"));
    // Latin a and b become the Greek capitals of the same shape, while c and d have no Greek twin
    // and stay Latin. A null date adds nothing to the key.
    EXPECT_EQ(StudentPersonKey(QStringLiteral("ab"), QStringLiteral("c"), QStringLiteral("d"), QDate()),
              QStringLiteral("ΑΒCD"));
}

TEST_F(StudentUnion, NamesMatchAcrossCaseAccentsAndLatinLookAlikesButNotAcrossASpace)
{
    const struct {
        QString stored;
        bool matches;
    } cases[] = {
        {QStringLiteral("Παπαδόπουλος"), true},
        {QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"), true},
        {QStringLiteral("ΠAΠAΔOΠOYΛOΣ"), true},  // A, O and Y are Latin
        {QStringLiteral("ΠΑΠΑ ΔΟΠΟΥΛΟΣ"), false},
        {QStringLiteral("Παπαδοπούλου"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // Leaves the case's own row as the one candidate, so the number of questions depends on
        // that spelling alone.
        exec(branch_, QStringLiteral("DELETE FROM M_MASTER"));
        store(branch_, {5, 41, 1, c.stored});
        ScriptedPrompts prompts;
        // An answer is queued just for the matching spellings; a question raised by one of the
        // others would find no answer and fail the test.
        if (c.matches)
            prompts.answer(Answer::Yes);
        // The expected key is built from the stored row: code 1, ID 5, AGM 41.
        EXPECT_EQ(DuplicateStudentSearch(entry()),
                  c.matches ? QStringLiteral("00001-0000000005-0000000041") : QStringLiteral("NO"));
        EXPECT_EQ(prompts.count(), c.matches ? 1 : 0);
    }
}

TEST_F(StudentUnion, TheStudentBeingSavedIsSkippedButItsIdInAnotherBranchIsCompared)
{
    store(branch_, {7, 70, 1});  // the entry itself
    // Same ID as the entry but in the other branch, so it is another record. Skipping by ID alone
    // would lose this match.
    store(branch2_, {7, 700, 2});
    ScriptedPrompts prompts;
    prompts.answer(Answer::Yes);
    EXPECT_EQ(DuplicateStudentSearch(entry(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"), 7)), QStringLiteral("00002-0000000007-0000000700"));
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("Βόρειο")));
}

TEST_F(StudentUnion, DeletedRowsRowsWithoutBirthDateAndInactiveBranchesAreNeverOffered)
{
    // Each of the three rows in branch 1 differs from the entry's person in one respect: the
    // deleted mark, a null birth date, or a birth date one day later.
    Stored deleted{5, 50, 1};
    deleted.deleted = true;
    store(branch_, deleted);
    Stored noBirth{6, 60, 1};
    noBirth.birth = Variant::null();
    store(branch_, noBirth);
    Stored otherDay{8, 80, 1};
    otherDay.birth = Variant(QDate(2012, 3, 6));
    store(branch_, otherDay);
    {
        ScriptedPrompts prompts;  // any question fails the test
        EXPECT_EQ(DuplicateStudentSearch(entry()), QStringLiteral("NO"));
    }
    // This row matches in full, so after the update below the inactive mark is all that keeps it
    // from being offered.
    store(branch2_, {9, 90, 2});
    exec(common_, QStringLiteral("UPDATE BRANCHES SET ACTIVE = 0"));
    ScriptedPrompts prompts;
    EXPECT_EQ(DuplicateStudentSearch(entry()), QStringLiteral("NO"));
}

TEST_F(StudentUnion, BranchesAskInTheirOrderNoGoesOnAndCancelStopsAtOnce)
{
    store(branch_, {5, 412, 1});
    Stored withTime{11, 413, 1};
    // The time of day must not spoil the match: 5 March 2012 at 10:30 still counts as the entry's
    // birth date.
    withTime.birth = Variant(QDateTime(QDate(2012, 3, 5), QTime(10, 30)));
    store(branch_, withTime);
    store(branch2_, {1523, 412, 3});
    {
        ScriptedPrompts prompts;
        // One answer for each expected question: AGM 412 and then 413 in branch 1, then the row in
        // branch 2. The Yes belongs to the last, so its key is the result.
        prompts.answer(Answer::No).answer(Answer::No).answer(Answer::Yes);
        EXPECT_EQ(DuplicateStudentSearch(entry()), kKey1523);
        const QStringList texts = prompts.texts();
        ASSERT_EQ(texts.size(), 3);
        EXPECT_TRUE(texts.at(0).contains(QStringLiteral("Κέντρο")));
        EXPECT_TRUE(texts.at(1).contains(QStringLiteral("Α.Γ.Μ.: 413")));
        EXPECT_TRUE(texts.at(2).contains(QStringLiteral("Βόρειο")));
        EXPECT_EQ(prompts.messages().at(0).request.title, QStringLiteral("Πιθανή διπλοεγγραφή"));
        EXPECT_EQ(prompts.messages().at(0).request.buttons, platform::ui::Buttons::YesNoCancel);
    }
    {
        ScriptedPrompts prompts;
        // When every match is refused the result is NO, the same as when nothing matched, and the
        // caller can't tell the two apart.
        prompts.answer(Answer::No).answer(Answer::No).answer(Answer::No);
        EXPECT_EQ(DuplicateStudentSearch(entry()), QStringLiteral("NO"));
        EXPECT_EQ(prompts.count(), 3);
    }
    ScriptedPrompts prompts;
    // A single answer is queued although three rows match; a second question after Cancel would
    // fail the test.
    prompts.answer(Answer::Cancel);
    EXPECT_EQ(DuplicateStudentSearch(entry()), QStringLiteral("CANCEL"));
    EXPECT_EQ(prompts.count(), 1);
}

TEST_F(StudentUnion, TheQuestionShowsTheStoredStudentLineByLine)
{
    store(branch2_, {1523, 412, 3});
    ScriptedPrompts prompts;
    prompts.answer(Answer::No);
    DuplicateStudentSearch(entry());
    // Names appear as stored, with accents and small letters, not in the search form. Lines end in
    // CR LF, and the identity number follows its colon without a space.
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Βρέθηκε μαθητής με τα παρακάτω στοιχεία στο παράρτημα: Βόρειο\r\n"
                                                 "Α.Γ.Μ.: 412\r\n"
                                                 "Ονοματεπώνυμο: Παπαδόπουλος Γιώργος\r\n"
                                                 "Γονείς: Νίκος, Μαρία\r\n"
                                                 "Ημ. γέννησης: 05/03/2012\r\n"
                                                 "Αρ. ταυτότητας:ΑΒ 123456\r\n"
                                                 "\r\n"
                                                 "YES=Είναι ο ίδιος, NO=Είναι άλλος, CANCEL=Ακύρωσε την καταχώρηση"));
}

TEST_F(StudentUnion, ABranchThatCannotBeOpenedIsNamedAndTheSearchGoesOn)
{
    // Frees the numbers 2 and 3 for two branches that can't be opened, so that both come before
    // the good one, now 4, in BRANCH_ID order.
    exec(common_, QStringLiteral("UPDATE BRANCHES SET BRANCH_ID = 4 WHERE BRANCH_ID = 2"));
    exec(common_, QStringLiteral("INSERT INTO BRANCHES (BRANCH_ID, BRANCHNAME, MDBNAME, ACTIVE) VALUES "
                                 "(2, 'Νότιο', 'P009.MDB', 1), (3, 'Δυτικό', '../P002.MDB', 1)"));
    store(branch2_, {1523, 412, 3});
    ScriptedPrompts prompts;
    // Two Ok answers close the notices about the unreadable branches, and Yes accepts the match in
    // the third.
    prompts.answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Yes);
    EXPECT_EQ(DuplicateStudentSearch(entry()), kKey1523);
    const QStringList texts = prompts.texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts.at(0), GetMessage(kMsgBranchDatabaseUnreadable, {QStringLiteral("Νότιο"), QStringLiteral("P009.MDB")}));
    EXPECT_TRUE(texts.at(1).contains(QStringLiteral("Δυτικό")));
    // One log line for each branch that failed to open; the good branch adds none.
    ASSERT_EQ(logLines_.size(), 2);
    EXPECT_TRUE(logLines_.at(0).contains(QStringLiteral("P009.MDB")));
    EXPECT_TRUE(texts.at(2).contains(QStringLiteral("Βόρειο")));
}

TEST_F(StudentUnion, ANewStudentKeepsItsSerialWhenSavedAgainAsAnEdit)
{
    const StudentUnionRecord record{3, 1523, 412};
    // The result reads key, link, SERIAL. With no link given the middle part is empty, although
    // the stored chain is the row's own key.
    EXPECT_EQ(UnionStudentAdd(record, QString()), kKey1523 + QStringLiteral(",,1"));
    EXPECT_EQ(chainOf(kKey1523), kKey1523);
    QString link;
    // The link goes in and comes out: passed empty, it returns holding the row's own key. SERIAL
    // stays 1 because the existing row is updated.
    EXPECT_EQ(UnionStudentUpdate(record, link), kKey1523 + QLatin1Char(',') + kKey1523 + QStringLiteral(",1"));
    EXPECT_EQ(link, kKey1523);
    EXPECT_EQ(unionRows(), 1);
    // BRANCH holds 1 here while the key starts with 00003, so the column is not a copy of the
    // record's branch number.
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT BRANCH || ',' || MASTERID || ',' || MASTERAGM || ',' || CARGO "
                                             "|| ',' || ISDELETED FROM UNION_STUDENTS")),
              Variant(QStringLiteral("1,1523,412,-,0")));

    // an edit confirming another record points the chain there; an edit without a row adds one
    const QString other = QStringLiteral("00002-0000000007-0000000700");
    link = other;
    EXPECT_EQ(UnionStudentUpdate(record, link), kKey1523 + QLatin1Char(',') + other + QStringLiteral(",1"));
    EXPECT_EQ(chainOf(kKey1523), other);
    link.clear();
    const QString key = UnionKeyBuild({1, 5, 50});
    // No row has this key yet, so the update inserts one. It takes the next SERIAL, 2, and chains
    // to itself because the link was cleared.
    EXPECT_EQ(UnionStudentUpdate({1, 5, 50}, link), key + QLatin1Char(',') + key + QStringLiteral(",2"));
}

TEST_F(StudentUnion, AConfirmedMatchPointsTheNewRowAndLeavesTheOtherAlone)
{
    const QString other = UnionKeyBuild({2, 7, 700});
    ASSERT_FALSE(UnionStudentAdd({2, 7, 700}, QString()).isEmpty());
    // The new row's chain takes the confirmed key, while the other row keeps pointing to itself.
    // SERIAL is 2 because the other row took 1.
    EXPECT_EQ(UnionStudentAdd({3, 1523, 412}, other), kKey1523 + QLatin1Char(',') + other + QStringLiteral(",2"));
    EXPECT_EQ(chainOf(kKey1523), other);
    EXPECT_EQ(chainOf(other), other);
}

TEST_F(StudentUnion, RowsJoinTheCallersTransactionOnTheCommonOrAnAttachedDatabase)
{
    {
        platform::db::Database db = OpenDB(common_, false, false);
        platform::db::Transaction t(db);
        // With a database passed in, the row is written through the caller's connection, so the
        // rollback below removes it together with the caller's other work.
        EXPECT_EQ(UnionStudentAdd({3, 1523, 412}, QString(), &db), kKey1523 + QStringLiteral(",,1"));
        t.rollback();
    }
    EXPECT_EQ(unionRows(), 0);

    platform::db::Database branch = OpenDB(branch_, false, false);
    // The second way in: the caller's connection is on the branch file and reaches the common
    // tables through the attached schema. The student and the union row then commit together.
    branch.attach(common_, QString::fromLatin1(kCommonSchema));
    {
        platform::db::Transaction t(branch);
        branch.execute(QStringLiteral("INSERT INTO M_MASTER (ID, AGM, BRANCH_CODE) VALUES (1523, 412, 3)"));
        // SERIAL is 1 again, since the rollback above also gave back the number.
        EXPECT_EQ(UnionStudentAdd({3, 1523, 412}, QString(), &branch), kKey1523 + QStringLiteral(",,1"));
        t.commit();
    }
    branch.detach(QString::fromLatin1(kCommonSchema));
    branch.close();
    EXPECT_EQ(unionRows(), 1);
}

TEST_F(StudentUnion, ABusyCommonDatabaseFailsTheWriteWithTheFileBusyMessage)
{
    const QString record = UnionKeyBuild({3, 1523, 412});
    ASSERT_FALSE(UnionStudentAdd({3, 1523, 412}, QString()).isEmpty());
    DbAccessTimings quick;
    // Skips the pauses between tries; with the short busy timeout the two failing writes end
    // quickly.
    quick.wait = [](int) {};
    quick.busyTimeoutMs = 50;
    // The timings are shared by later database calls, so the earlier ones are kept and put back at
    // the end.
    const DbAccessTimings saved = SetDbAccessTimings(quick);
    platform::db::Database other = platform::db::Database::openOwn(common_);
    {
        // A second connection holds its transaction open while both writes are tried, which makes
        // the common database busy for them.
        platform::db::Transaction hold(other);
        ScriptedPrompts prompts;
        prompts.answer(Answer::Ok).answer(Answer::Ok);
        QString link = UnionKeyBuild({2, 7, 700});
        // An empty result is the sign of failure; a successful write returns the key, link and
        // SERIAL text.
        EXPECT_EQ(UnionStudentUpdate({3, 1523, 412}, link), QString());
        EXPECT_EQ(UnionStudentAdd({1, 5, 50}, QString()), QString());
        ASSERT_EQ(prompts.count(), 2);
        EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Το αρχείο είναι κατειλημμένο")));
    }
    other.close();
    SetDbAccessTimings(saved);
    // The failed update wanted to point the chain at student 7 of branch 2. The chain still names
    // the row itself, so nothing was half written.
    EXPECT_EQ(chainOf(record), record);
    EXPECT_EQ(unionRows(), 1);
}

TEST_F(StudentUnion, TheModelGuardsSerialAgainstASecondRow)
{
    // The two rows have different UNIONID values, so SERIAL is what makes the second insert fail.
    exec(common_, QStringLiteral("INSERT INTO UNION_STUDENTS (UNIONID, SERIAL) VALUES ('a', 1)"));
    EXPECT_THROW(exec(common_, QStringLiteral("INSERT INTO UNION_STUDENTS (UNIONID, SERIAL) VALUES ('b', 1)")),
                 platform::Error);
}

// Each program adds rows of its own branch; the SERIAL of each row is its number.
qint64 unionRowOfBranch(qint64 branch)
{
    // Counts within one program. Both programs run through 1 to 200, but each passes its own
    // branch number, so their keys do not collide.
    static qint64 id = 0;
    // Braces evaluate from left to right, so the AGM sees the raised id: the first call passes
    // branch, 1, 1.
    const QString text = UnionStudentAdd({branch, ++id, id}, QString());
    // Takes the third part of key, link, SERIAL. An empty result from a failed add would read as
    // 0.
    return text.section(QLatin1Char(','), 2).toLongLong();
}

// Disabled so that an ordinary run passes over it; the second program runs it by name. The name
// must stay the same as the text in the test below.
TEST(StudentUnionChild, DISABLED_AddTwoHundredRows)
{
    testsupport::TakeNumbersInChild([] { return unionRowOfBranch(2); }, 200);
}

TEST_F(StudentUnion, TwoProgramsAddingRowsGetEachSerialOnce)
{
    const QList<qint64> serials = testsupport::NumbersOfTwoPrograms(
        QStringLiteral("StudentUnionChild.DISABLED_AddTwoHundredRows"), [] { return unionRowOfBranch(1); }, 200);
    EXPECT_TRUE(testsupport::EachNumberOnce(serials, 200));
    // 200 rows from each program: no add was lost while the two competed for the next SERIAL.
    EXPECT_EQ(unionRows(), 400);
}

}  // namespace
