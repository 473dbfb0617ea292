/*
 * These tests cover message texts filled with values and counters that hand out the next number.
 * Messages and the setting that chooses a counter's scope are in the common database; the number
 * itself is kept in the common database, in the branch, or in the row of the current school. The
 * later tests draw receipt numbers from two processes at once, inside transactions and in a
 * process that gets killed. They check that no number is given twice and that a number and its
 * receipt row are kept or lost together. The child tests are started by name from the test that
 * follows them.
 */
#include "core/messages_counters.h"

#include "lib/db_access.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include "core_state_fixture.h"
#include "two_programs.h"
#include "support/fatal.h"
#include "support/scripted_prompts.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>
#include <iostream>

using namespace varto;
using platform::Variant;

namespace {

class MessagesCounters : public testsupport::CoreStateTest {
protected:
    // The number and text are bound as parameters, so a message may hold quotes or placeholder
    // signs unchanged.
    void message(int number, const QString &text)
    {
        exec(common_, QStringLiteral("INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (?, ?)"),
             {Variant(number), Variant(text)});
    }
    // This only updates, so it has no effect on a setting whose row was deleted; such a row has to
    // be inserted again, as the Global case below does.
    void scope(const QString &counter, const QString &value)
    {
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"),
             {Variant(value), Variant(counter)});
    }
    Variant counterIn(const QString &db, const QString &sql) { return scalar(db, sql); }
};

TEST_F(MessagesCounters, MessagesTakeTheirValuesAndLineBreaks)
{
    // Both /&0/ and the bare /&/ take the first value, and /&1/ the second. The signs ^ and ¶ each
    // become a CR LF pair.
    message(9001, QStringLiteral("Ο σπουδαστής /&0/ έχει /&1/ οφειλές.^Συνέχεια;¶Τέλος /&/"));
    EXPECT_EQ(GetMessage(9001, {Variant("Παπάς"), Variant(3)}),
              QStringLiteral("Ο σπουδαστής Παπάς έχει 3 οφειλές.\r\nΣυνέχεια;\r\nΤέλος Παπάς"));
    // a missing value leaves its placeholder; a "^" inside a value stays as it is
    EXPECT_EQ(GetMessage(9001, {Variant("Α^Β")}),
              QStringLiteral("Ο σπουδαστής Α^Β έχει /&1/ οφειλές.\r\nΣυνέχεια;\r\nΤέλος Α^Β"));
    // the catalogue of the model data folder
    EXPECT_EQ(GetMessage(236, {Variant(17), Variant("Γραφείο, Σύνολα {Sets}")}),
              QStringLiteral("Δεν έχετε δικαίωμα για την εργασία 17:\r\nΓραφείο, Σύνολα {Sets}"));
}

TEST_F(MessagesCounters, AMissingMessageEndsTheProgram)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok);
    QString detail;
    // A missing number is fatal rather than an empty text, and the detail carries the number that
    // was asked for.
    EXPECT_FATAL(GetMessage(99999), detail);
    EXPECT_EQ(detail, QStringLiteral("GetMessage-Seek. Missing message: 99999"));
}

TEST_F(MessagesCounters, ACounterGrowsInTheScopeThatItsSettingNames)
{
    const QString common = State().CommonDBPath, branch = State().BranchDBPath;
    // School 2 starts at 40 and the branch at 7, so a result shows by its size which row it was
    // drawn from.
    exec(branch_, QStringLiteral("INSERT INTO SCHOOLS (SCHOOL_ID, NAME, AGM) VALUES (2, 'Σχολή 2', 40)"));
    exec(branch_, QStringLiteral("UPDATE SYSTEM_COUNTERS SET AGM = 7"));

    // the model's "Branch", an empty value and a missing setting all mean the branch database
    for (const QString &value : {QStringLiteral("Branch"), QString()}) {
        scope(QStringLiteral("AGM"), value);
        // The path starts empty in each pass and is filled in by the call, so the caller learns
        // which database holds the counter.
        QString p;
        const Variant got = Increase_Counter(QStringLiteral("AGM"), p);
        EXPECT_EQ(p, branch);
        EXPECT_EQ(got, counterIn(branch_, QStringLiteral("SELECT AGM FROM SYSTEM_COUNTERS")));
    }
    exec(common_, QStringLiteral("DELETE FROM SYSTEM_ZQ WHERE LINE_NAME = 'AGM'"));
    QString p;
    // The two passes of the loop raised the counter from 7 to 8 and 9, so the third draw gives 10.
    EXPECT_EQ(Increase_Counter(QStringLiteral("AGM"), p), Variant(10));

    // Global: the common database, and the caller's path says so
    exec(common_,
         QStringLiteral("INSERT INTO SYSTEM_ZQ (LINE_NAME, LINE_VALUE, LINE_TYPE) VALUES ('AGM', 'Global', 'S')"));
    // Emptied first, so that the path checked below can only come from this call.
    p.clear();
    EXPECT_EQ(Increase_Counter(QStringLiteral("AGM"), p), Variant(1));
    EXPECT_EQ(p, common);
    // The branch still has 10: a Global draw leaves the branch counter alone.
    EXPECT_EQ(counterIn(branch_, QStringLiteral("SELECT AGM FROM SYSTEM_COUNTERS")), Variant(10));

    // School: each school numbers on its own; a Null field counts as 0
    scope(QStringLiteral("AGM"), QStringLiteral("School"));
    exec(branch_, QStringLiteral("UPDATE SCHOOLS SET AGM = NULL WHERE SCHOOL_ID = 1"));
    p.clear();
    EXPECT_EQ(Increase_Counter(QStringLiteral("AGM"), p), Variant(1));
    // The school is not an argument; the call takes it from the working state. School 2 goes from
    // 40 to 41 while school 1 keeps its 1.
    State().CurrentSchoolID = 2;
    EXPECT_EQ(Increase_Counter(QStringLiteral("AGM"), p), Variant(41));
    EXPECT_EQ(counterIn(branch_, QStringLiteral("SELECT AGM FROM SCHOOLS WHERE SCHOOL_ID = 1")), Variant(1));
    EXPECT_TRUE(logLines_.isEmpty());
}

TEST_F(MessagesCounters, AScopeThatCannotBeOrAMissingCounterRowEndsTheProgram)
{
    testsupport::ScriptedPrompts prompts;
    // Two fatal calls follow, so every prompt gets the same answer instead of a single scripted
    // one.
    prompts.answerAllWith(platform::ui::Answer::Ok);
    QString detail;
    scope(QStringLiteral("M_ET_INSTANCE"), QStringLiteral("global"));  // scope names compare exactly
    QString p;
    EXPECT_FATAL(Increase_Counter(QStringLiteral("M_ET_INSTANCE"), p), detail);
    EXPECT_EQ(detail, QStringLiteral("Increase_Counter M_ET_INSTANCE"));
    // An unknown scope is also written to the log, with the same text as the fatal detail.
    EXPECT_EQ(logLines_, QStringList{QStringLiteral("Increase_Counter M_ET_INSTANCE")});

    // Without a row there is nothing to lock, and the call ends the program instead of starting a
    // new count at 1.
    exec(branch_, QStringLiteral("DELETE FROM SYSTEM_COUNTERS"));
    p.clear();
    EXPECT_FATAL(Increase_Counter(QStringLiteral("AR_APOD"), p), detail);
    EXPECT_EQ(detail, QStringLiteral("LockEdit Error. Attempt to lock empty recordset"));
}

TEST_F(MessagesCounters, SchoolCounterReadsWithZeroAndAddsOtherwise)
{
    exec(branch_, QStringLiteral("UPDATE SCHOOLS SET TAX_AM = 12, DIPLOMA = 4 WHERE SCHOOL_ID = 1"));
    // The second argument is what gets added: 12 with 0 stays 12, and with 1 it becomes 13. The
    // new value is both returned and stored.
    EXPECT_EQ(SchoolCounter(QStringLiteral("TAX_AM"), 0), Variant(12));
    EXPECT_EQ(SchoolCounter(QStringLiteral("TAX_AM"), 1), Variant(13));
    EXPECT_EQ(SchoolCounter(QStringLiteral("DIPLOMA"), 1), Variant(5));
    EXPECT_EQ(counterIn(branch_, QStringLiteral("SELECT TAX_AM FROM SCHOOLS WHERE SCHOOL_ID = 1")), Variant(13));

    testsupport::ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok);
    // No row is added for school 9, and a counter without its school is fatal.
    State().CurrentSchoolID = 9;
    QString detail;
    EXPECT_FATAL(SchoolCounter(QStringLiteral("DIPLOMA"), 1), detail);
    EXPECT_EQ(detail, QStringLiteral("SchoolCounter Error"));
}

// Run only in the child process of the next test: takes 500 receipt numbers and reports them.
TEST(MessagesCountersChild, DISABLED_TakeFiveHundredReceiptNumbers)
{
    // The DISABLED_ prefix keeps this out of a normal run, where it would draw numbers without a
    // partner. The callback draws one number per call.
    testsupport::TakeNumbersInChild([] {
        QString p;
        return Increase_Counter(QStringLiteral("AR_APOD"), p).toInt();
    });
}

TEST_F(MessagesCounters, TwoProgramsTakingReceiptNumbersGetEachNumberOnce)
{
    // The string has to stay equal to the suite and test name above, or the child finds no test to
    // run.
    EXPECT_TRUE(testsupport::EachNumberOnce(testsupport::NumbersOfTwoPrograms(
        QStringLiteral("MessagesCountersChild.DISABLED_TakeFiveHundredReceiptNumbers"), [] {
            QString p;
            return Increase_Counter(QStringLiteral("AR_APOD"), p).toInt();
        })));
    // Two programs with 500 draws each must end at exactly 1000. If both read the same value
    // before writing, the total would come out lower.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT AR_APOD FROM SYSTEM_COUNTERS")), Variant(1000));
}

// A receipt as a payment takes it: inside the transaction on the branch database, its number
// drawn from the counter and its row added.
QString takeReceipt()
{
    QString p;
    const QString number = Increase_Counter(QStringLiteral("AR_APOD"), p).toString();
    // The branch is opened again by its path, yet the new row must still belong to the transaction
    // the caller began; the rollback pass below expects no row to remain.
    platform::db::Database db = OpenDB(State().BranchDBPath, false, false);
    // The condition 0 matches nothing, so no receipts are read; the recordset serves only to add
    // one.
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM O_APOD WHERE 0"));
    rs.addNew();
    rs.setValue(QStringLiteral("AR_APOD"), Variant(number));
    rs.update();
    return number;
}

TEST_F(MessagesCounters, ACounterDrawnInsideATransactionCommitsOrRollsBackWithIt)
{
    // The rollback comes first because it leaves the counter at 0, so the second pass can expect
    // number 1 as well. In the other order the second pass would draw 2.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        platform::db::Database db = OpenDB(branch_, false, false);
        // The transaction has to begin before the receipt is taken, or there would be nothing to
        // undo.
        platform::db::Transaction t(db);
        EXPECT_EQ(takeReceipt(), QStringLiteral("1"));
        // inside the transaction the procedures see its own work
        EXPECT_EQ(GetField(branch_, QStringLiteral("O_APOD"), QStringLiteral("AR_APOD = '1'"), QStringLiteral("count(*)"),
                           false),
                  Variant(1));
        // another program sees nothing of it yet
        EXPECT_EQ(platform::db::Database::openOwn(branch_)
                      .openRecordset(QStringLiteral("SELECT AR_APOD FROM SYSTEM_COUNTERS"),
                                     platform::db::RecordsetType::Snapshot)
                      .value(QStringLiteral("AR_APOD")),
                  Variant(0));
        if (commit)
            t.commit();
        else
            t.rollback();
        // The counter and the row are checked together: both are 1 after the commit and both 0
        // after the rollback.
        EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT AR_APOD FROM SYSTEM_COUNTERS")), Variant(commit ? 1 : 0));
        EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM O_APOD")), Variant(commit ? 1 : 0));
    }
}

// Run only in the child process of the next test: takes a receipt inside a transaction, says so,
// commits when told to ("commit") and then waits to be killed.
TEST(MessagesCountersChild, DISABLED_TakeAReceiptInATransaction)
{
    // This test has no fixture, so the working state must first be pointed at the parent's data
    // folder, whose path comes through the environment.
    testsupport::CoreStateTest::PointStateAt(qEnvironmentVariable("VARTO_CHILD_DATA"));
    platform::db::Database db = OpenDB(State().BranchDBPath, false, false);
    platform::db::Transaction t(db);
    // std::endl flushes the line; without that the parent could wait for text still held in the
    // buffer.
    std::cout << "between " << takeReceipt().toStdString() << std::endl;
    std::string line;
    // The transaction stays open while this blocks, which gives the parent a fixed moment to kill
    // the program.
    std::getline(std::cin, line);
    if (line == "commit")
        t.commit();
    std::cout << "committed" << std::endl;
    // The second wait keeps the process alive after the commit, so that it ends by being killed
    // and not by a normal exit.
    std::getline(std::cin, line);
}

TEST_F(MessagesCounters, AProgramKilledInTheMiddleLeavesTheCounterAndTheRowTogether)
{
    // The killed, uncommitted pass runs first and must leave the counter at 0, so that the second
    // pass draws 1 again.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "killed after the commit" : "killed before the commit");
        testsupport::ChildTest child(QStringLiteral("MessagesCountersChild.DISABLED_TakeAReceiptInATransaction"),
                                     {{QStringLiteral("VARTO_CHILD_DATA"), State().DataFolderPath}});
        // Waiting for this line makes sure that the number is drawn and the row added before the
        // kill. The test stops here if the child never gets that far.
        ASSERT_TRUE(child.waitForLine(QStringLiteral("between "))) << child.output().toStdString();
        if (commit) {
            child.writeLine(QStringLiteral("commit"));
            ASSERT_TRUE(child.waitForLine(QStringLiteral("committed"))) << child.output().toStdString();
        }
        child.kill();
        const qint64 counter = scalar(branch_, QStringLiteral("SELECT AR_APOD FROM SYSTEM_COUNTERS")).toInt();
        const qint64 rows = scalar(branch_, QStringLiteral("SELECT count(*) FROM O_APOD")).toInt();
        EXPECT_EQ(counter, commit ? 1 : 0);
        // Equal counts mean there is neither a number without a receipt nor a receipt without a
        // number.
        EXPECT_EQ(rows, counter);
        EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM O_APOD WHERE AR_APOD = '1'")).toInt(), rows);
    }
}

}  // namespace
