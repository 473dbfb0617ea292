/*
 * Runs MoneyWrite, which carries out a callback as one write over the branch database and, when a
 * setting keeps the receipt counter there, over the attached common one. The usual work is
 * payTwoCharges, whose numbered steps a hook can interrupt, by an exception here or by the killing
 * of a child process. Tests take moneyState before an attempt and compare it afterwards, so rows
 * and counters must both be back where they were. The DISABLED_ tests are started by name in a
 * child process, which finds the data folder through an environment variable.
 */
#include "money_fixture.h"

#include "core/messages_counters.h"
#include "core/two_programs.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"

#include <gtest/gtest.h>
#include <iostream>

using namespace varto;
using platform::Money;
using platform::Variant;

namespace {

class MoneyWrites : public testsupport::MoneyTest {
protected:
    void SetUp() override
    {
        MoneyTest::SetUp();
        receiptsBySchool();
    }
    void TearDown() override
    {
        // The hook is set apart from any one MoneyWrite and outlives it, so it is cleared here
        // even when a test stops halfway; a hook left behind would fail the writes of the next
        // test.
        SetMoneyWriteStepHook({});
        MoneyTest::TearDown();
    }
    // What a file holds of the money rows and counters, to compare before and after.
    QString moneyState() const
    {
        // Two row counts, then "paid:number" for each charge, then the counters. In SQLite a NULL
        // joined with || gives NULL and group_concat skips it, so without coalesce a charge with
        // no receipt number would vanish from the text; with both fields NULL it reads "0:".
        return fields(branch_, QStringLiteral("SELECT (SELECT count(*) FROM O_APOD), (SELECT count(*) FROM O_TAMEIO), "
                                              "(SELECT group_concat(coalesce(PISTVSH, 0) || ':' || coalesce(AR_APOD, ''), ' ') "
                                              "FROM M_DEBTS)")) +
               QLatin1Char('|') + counters();
    }
};

// A receipt printed by the program, numbered by the school's counter.
NumberingRequest printedReceipt()
{
    NumberingRequest r;
    r.typeCode = QStringLiteral("11.2");
    r.typeHasCounter = true;
    return r;
}

// A receipt of two charges numbered by the school's counter, in six steps: the counter, the
// document, two lines and two charges.
qint64 payTwoCharges(MoneyWrite &w, qint64 a, qint64 b)
{
    // The number is taken first because the document and both charges carry it, and inside the
    // write so that a rollback gives it back.
    const DocumentNumber n = DocumentNumberTake(w, printedReceipt());
    MoneyDocument d;
    d.number = n;
    d.date = QDate(2025, 10, 1);
    d.savedAt = QDateTime(d.date, QTime(9, 0));
    d.schoolId = 1;
    CashLine la, lb;
    la.chargeId = a;
    la.amount = Money::fromUnits(30);
    lb.chargeId = b;
    lb.amount = Money::fromUnits(20);
    const qint64 id = DocumentWrite(w, d, {la, lb});
    // The charges receive the same 30 and 20 as the cash lines, so what was collected and what the
    // charges show as paid agree.
    ChargePay(w, a, la.amount, n.full(), d.date, QStringLiteral("Δ"), false);
    ChargePay(w, b, lb.amount, n.full(), d.date, QStringLiteral("Δ"), false);
    return id;
}
// One counter, one document, two lines and two charges make 6. The loops below stop the write at
// each step up to this number; if payTwoCharges gets more or fewer steps, this must change with
// it.
constexpr int kStepsOfTwoCharges = 6;

bool sound(const QString &path)
{
    return platform::db::Database::isSound(path);
}

TEST_F(MoneyWrites, QueuedStepsRunOnlyAfterTheCommitInOrder)
{
    const qint64 a = addCharge(QStringLiteral("30")), b = addCharge(QStringLiteral("20"));
    QStringList seen;
    MoneyWrite w;
    qint64 id = 0;
    EXPECT_EQ(w.run([&](MoneyWrite &mw) {
        id = payTwoCharges(mw, a, b);
        // The queued steps hold id and seen by reference. They run inside run(), after the commit,
        // so locals of the test live long enough and id is already set.
        mw.afterCommit([&] {
            // another program sees the document by now
            seen << QStringLiteral("print ") +
                        scalar(branch_, QStringLiteral("SELECT AR_APOD FROM O_APOD WHERE ID = ") + QString::number(id)).toString();
        });
        mw.afterCommit([&] { seen << QStringLiteral("hand-off"); });
        EXPECT_TRUE(seen.isEmpty());
    }),
              MoneyWriteStatus::Committed);
    EXPECT_TRUE(w.committed());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("print Β1"), QStringLiteral("hand-off")}));
    EXPECT_TRUE(testsupport::MoneyInvariantsHold(branch_));
    // the common database is not left attached to the branch connection
    EXPECT_FALSE(OpenDB(branch_, false, false).isAttached(QString::fromLatin1(kCommonSchema)));

    // a queued step that fails reaches the caller; what was written stays
    MoneyWrite w2;
    // An exception out of run() does not prove that nothing was written: here it comes from a
    // queued step, after the commit, so committed() is what tells the two cases apart. The steps
    // queued behind the failing one are dropped.
    EXPECT_THROW(w2.run([&](MoneyWrite &mw) {
        payTwoCharges(mw, a, b);
        mw.afterCommit([] { throw platform::Error(482, QStringLiteral("Printer error")); });
        mw.afterCommit([&] { seen << QStringLiteral("never"); });
    }),
                 platform::Error);
    EXPECT_TRUE(w2.committed());
    EXPECT_FALSE(seen.contains(QStringLiteral("never")));
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM O_APOD")), Variant(2));
}

TEST_F(MoneyWrites, ALockThatDoesNotComeShowsFileBusyAndWritesNothing)
{
    const qint64 a = addCharge(QStringLiteral("30")), b = addCharge(QStringLiteral("20"));
    DbAccessTimings quick;
    quick.busyTimeoutMs = 100;
    // The timings hold for the whole process, so the old ones are kept and put back at the end.
    // The short wait keeps both busy attempts quick.
    const DbAccessTimings saved = SetDbAccessTimings(quick);
    for (const QString &held : {branch_, common_}) {
        SCOPED_TRACE(held.toStdString());
        // the common database takes part when the receipt counter is kept for all branches
        setting(QStringLiteral("AR_APOD"), held == common_ ? QStringLiteral("Global") : QStringLiteral("Branch"));
        const QString before = moneyState();
        platform::db::Database other = platform::db::Database::openOwn(held);
        platform::db::Transaction lock(other);
        // The update changes no value but takes the write lock, so the file is held while its
        // contents stay comparable with the state read before.
        other.execute(QStringLiteral("UPDATE SYSTEM_COUNTERS SET AGM = AGM"));
        testsupport::ScriptedPrompts prompts;
        prompts.answer(platform::ui::Answer::Ok);
        MoneyWrite w;
        bool ran = false;
        EXPECT_EQ(w.run([&](MoneyWrite &mw) {
            ran = true;
            payTwoCharges(mw, a, b);
        }),
                  MoneyWriteStatus::Busy);
        // The locks are taken before the callback starts, so a busy file means that none of its
        // code has run.
        EXPECT_FALSE(ran);
        EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Το αρχείο είναι κατειλημμένο.")));
        lock.rollback();
        EXPECT_EQ(moneyState(), before);
    }
    SetDbAccessTimings(saved);
}

TEST_F(MoneyWrites, AWriteFailedAtAnyStepLeavesNothingAndUsesNoNumber)
{
    setting(QStringLiteral("AR_APOD"), QStringLiteral("Global"));  // the counter in the attached file
    const qint64 a = addCharge(QStringLiteral("30")), b = addCharge(QStringLiteral("20"));
    const QString before = moneyState();
    // With k = 4, for example, the counter, the document and the first line are already behind the
    // failure and must all be undone, in both files.
    for (int k = 1; k <= kStepsOfTwoCharges; ++k) {
        SCOPED_TRACE(k);
        SetMoneyWriteStepHook([k](int step, const QString &) {
            if (step == k)
                throw platform::Error(3000, QStringLiteral("failed on purpose"));
        });
        MoneyWrite w;
        EXPECT_THROW(w.run([&](MoneyWrite &mw) { payTwoCharges(mw, a, b); }), platform::Error);
        EXPECT_FALSE(w.committed());
        EXPECT_EQ(moneyState(), before);
        EXPECT_TRUE(sound(branch_));
        EXPECT_TRUE(sound(common_));
    }
    SetMoneyWriteStepHook([](int step, const QString &) { EXPECT_LE(step, kStepsOfTwoCharges); });
    MoneyWrite w;
    EXPECT_EQ(w.run([&](MoneyWrite &mw) { payTwoCharges(mw, a, b); }), MoneyWriteStatus::Committed);
    // The only counter that moved stands at 1: six failed attempts used up no number.
    EXPECT_EQ(counters(), QStringLiteral("0/0/1/0/0/-"));
    EXPECT_TRUE(testsupport::MoneyInvariantsHold(branch_));
}

// Run only in the child process of the next test: pays two charges and, at the step it is told,
// says so and waits to be killed.
TEST(MoneyWritesChild, DISABLED_PayAndWaitInsideTheWrite)
{
    testsupport::CoreStateTest::PointStateAt(qEnvironmentVariable("VARTO_CHILD_DATA"));
    const int k = qEnvironmentVariableIntValue("VARTO_CHILD_STEP");
    SetMoneyWriteStepHook([k](int step, const QString &) {
        if (step != k)
            return;
        // std::endl flushes the line. Left in the buffer, it would never reach the parent, which
        // waits for it before killing this process.
        std::cout << "inside " << step << std::endl;
        std::string line;
        // Holds the process inside the open transaction. An answer or a closed input would let the
        // write go on to its commit.
        std::getline(std::cin, line);
    });
    MoneyWrite w;
    w.run([](MoneyWrite &mw) { payTwoCharges(mw, 1, 2); });
}

TEST_F(MoneyWrites, AProgramKilledInsideTheWriteLeavesNothing)
{
    setting(QStringLiteral("AR_APOD"), QStringLiteral("Global"));
    // The child pays charges 1 and 2 by their literal ids, so the test cannot go on with others.
    ASSERT_EQ(addCharge(QStringLiteral("30")), 1);
    ASSERT_EQ(addCharge(QStringLiteral("20")), 2);
    const QString before = moneyState();
    for (int k = 1; k <= kStepsOfTwoCharges; ++k) {
        SCOPED_TRACE(k);
        testsupport::ChildTest child(QStringLiteral("MoneyWritesChild.DISABLED_PayAndWaitInsideTheWrite"),
                                     {{QStringLiteral("VARTO_CHILD_DATA"), State().DataFolderPath},
                                      {QStringLiteral("VARTO_CHILD_STEP"), QString::number(k)}});
        ASSERT_TRUE(child.waitForLine(QStringLiteral("inside "))) << child.output().toStdString();
        // A killed process runs no destructor and no rollback, so undoing the half-done write is
        // left to the database when the files are opened again.
        child.kill();
        EXPECT_EQ(moneyState(), before);
        EXPECT_TRUE(sound(branch_));
        EXPECT_TRUE(sound(common_));
    }
}

// Run only in the child process of the next test: takes 500 receipt numbers through money writes.
qint64 receiptNumberThroughAMoneyWrite()
{
    MoneyWrite w;
    QString number;
    w.run([&](MoneyWrite &mw) {
        const DocumentNumber n = DocumentNumberTake(mw, printedReceipt());
        MoneyDocument d;
        d.number = n;
        d.schoolId = 1;
        d.typeId = Variant(1);
        DocumentWrite(mw, d, {});
        // Takes the bare number, which converts to an integer. If the write never starts, the text
        // stays empty and the result is 0.
        number = n.number;
    });
    return number.toLongLong();
}

TEST(MoneyWritesChild, DISABLED_TakeFiveHundredNumbers)
{
    // keeps the branch connection open, as a program with its windows open does
    testsupport::CoreStateTest::PointStateAt(qEnvironmentVariable("VARTO_CHILD_DATA"));
    platform::db::Database keep = OpenDB(State().BranchDBPath, false, false);
    testsupport::TakeNumbersInChild(receiptNumberThroughAMoneyWrite);
}

TEST_F(MoneyWrites, TwoProgramsNumberEachDocumentOnceInEveryScope)
{
    exec(branch_, QStringLiteral("UPDATE SCHOOLS SET APOD_PREFIX = ''"));
    for (const QString &scope : {QStringLiteral("Branch"), QStringLiteral("Global"), QStringLiteral("School")}) {
        SCOPED_TRACE(scope.toStdString());
        // Documents left from the previous scope would count towards the 1000 checked below.
        exec(branch_, QStringLiteral("DELETE FROM O_APOD"));
        setting(QStringLiteral("AR_APOD"), scope);
        platform::db::Database keep = OpenDB(branch_, false, false);
        EXPECT_TRUE(testsupport::EachNumberOnce(testsupport::NumbersOfTwoPrograms(
            QStringLiteral("MoneyWritesChild.DISABLED_TakeFiveHundredNumbers"), receiptNumberThroughAMoneyWrite)));
        const QString db = scope == QLatin1String("Global") ? common_ : branch_;
        const QString table = scope == QLatin1String("School") ? QStringLiteral("SCHOOLS") : QStringLiteral("SYSTEM_COUNTERS");
        // Two programs with 500 numbers each must bring the counter to 1000. A lost update would
        // leave it lower, and a number given twice would lower the distinct count.
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT AR_APOD FROM ") + table), Variant(1000));
        EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(DISTINCT AR_APOD) FROM O_APOD")), Variant(1000));
    }
}

TEST_F(MoneyWrites, AMoneyWriteNeverNests)
{
    platform::db::Database db = OpenDB(branch_, false, false);
    platform::db::Transaction t(db);
    MoneyWrite w;
    // The branch connection already has an open transaction, and run() refuses it instead of
    // joining, so a caller has to end its own transaction first.
    EXPECT_EQ(testsupport::errorOf([&] { w.run([](MoneyWrite &) {}); }), platform::db::err::InvalidArgument);
}

}  // namespace
