// Money-order runs and their files: which charges a run sends and with what, the debtor list,
// what it leaves out, all or nothing, the signal file between programs, and the roll and debtor
// files with their copies.
#include "money_orders_fixture.h"

#include "payments/money_write.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>
#include <iostream>

using namespace varto;
using platform::Variant;
using testsupport::kAfmA;
using testsupport::kAfmB;

namespace {

// Checks how a money-order run picks charges, what it stores and how two programs are kept from
// starting one together. The first two tests call plain functions for the month and the amount
// owed; the others work on the fixture's databases, where MoneyOrdersCreate turns students and
// charges into a run row, roll rows and debtors that are read back by SQL. The step hook of the
// money write is shared by the whole process and is used to count steps and to fail at a chosen
// one. The signal tests race this process against a child running a disabled test of the same
// class.
TEST(MoneyOrderPeriod, MonthBoundsAndGreekName)
{
    struct Case {
        QDate picked;
        QDate start, end;
        const char *name;
    } cases[] = {
        {QDate(2025, 10, 15), QDate(2025, 10, 1), QDate(2025, 10, 31), "Οκτώβριος 2025"},
        {QDate(2024, 2, 29), QDate(2024, 2, 1), QDate(2024, 2, 29), "Φεβρουάριος 2024"},
        {QDate(2025, 2, 1), QDate(2025, 2, 1), QDate(2025, 2, 28), "Φεβρουάριος 2025"},
        {QDate(2025, 12, 31), QDate(2025, 12, 1), QDate(2025, 12, 31), "Δεκέμβριος 2025"},
    };
    for (const Case &c : cases) {
        const MoneyOrderPeriod p = MoneyOrderPeriodOf(c.picked);
        EXPECT_EQ(p.start, c.start) << c.name;
        EXPECT_EQ(p.end, c.end) << c.name;
        EXPECT_EQ(MoneyOrderActionName(p.start), QString::fromUtf8(c.name));
    }
}

TEST(MoneyOrderCharge, OwesSomethingOnlyAboveZeroWithTheDiscountRoundedOnItsOwn)
{
    struct Case {
        double xrevsh, discount, pistvsh;
        bool positive;
    } cases[] = {
        {10, 0, 9.99, true},   {10, 0, 10, false},     {10, 100, 0, false}, {-5, 0, 0, false},
        {50, 10, 44.99, true}, {50, 10, 45, false},     {10, 0, 10.01, false},
        // The discount 0.015 rounds to 0.02 on its own: 0.15 - 0.02 - 0.13 owes nothing, although
        // the amount rounded once (0.135 to 0.14) would still owe a cent.
        {0.15, 10, 0.13, false},
    };
    // The three inputs are printed with a failure, since the cases have no names of their own.
    for (const Case &c : cases)
        EXPECT_EQ(ChargeIsPositive(c.xrevsh, c.discount, c.pistvsh), c.positive)
            << c.xrevsh << " " << c.discount << " " << c.pistvsh;
}

// Adds the service settings and the clearing of the step hook to the money-order fixture.
class MoneyOrderRun : public testsupport::MoneyOrdersTest {
protected:
    void TearDown() override
    {
        // The hook outlives a test and may refer to that test's local variables, so it is cleared
        // here, which also covers a test that left early through a failed ASSERT.
        SetMoneyWriteStepHook({});
        MoneyOrdersTest::TearDown();
    }
    // Not part of SetUp: just the test that reads the service fields back from a roll row needs
    // these values.
    void serviceSettings()
    {
        setting(QStringLiteral("MO_FNT_DESCR"), QStringLiteral("ΩΔΕΙΟ"));
        setting(QStringLiteral("MO_INC_CODE"), QStringLiteral("3520"));
        setting(QStringLiteral("MO_ACC_DESCR"), QStringLiteral("Δίδακτρα"));
        setting(QStringLiteral("MO_FIN_DESCR"), QStringLiteral("Ταμείο"));
        setting(QStringLiteral("MO_FNC_GENREASON"), QStringLiteral("Οφειλές"));
    }
};

TEST_F(MoneyOrderRun, SendsTheOwingChargesOfThePeriodWithTheirServiceFields)
{
    serviceSettings();
    student(1, kAfmA, "Αλεξίου", "Νίκος");
    // The tax names differ from the student's own, so the debtor for this tax number must come out
    // as Πέτρος and not as Μαρία or Νίκος.
    student(2, kAfmA, "Αλεξίου", "Μαρία", "Αλεξίου", "Πέτρος");  // same payer, visited last
    student(3, kAfmB, "Βλάχου", "Άννα");
    const qint64 owed = charge(1, "2025-10-05", 100);
    // Due on the last day of the month, which still belongs to the period. It owes 50 - 5 - 20 =
    // 25, the FNL_AMOUNT expected below.
    const qint64 part = charge(1, "2025-10-31", 50, 10, 20, "Δόση 2");
    charge(1, "2025-11-01", 70);  // after the period
    charge(1, "2025-09-30", 70);  // before it
    charge(1, "2025-10-10", 80, 0, 80);  // paid
    const qint64 sister = charge(2, "2025-10-20", 60);
    const qint64 sent = charge(3, "2025-10-20", 40);
    const qint64 again = charge(3, "2025-10-21", 30);
    // The inner call adds the charge and hands its key to the update, so this charge is within the
    // period and owing but marked deleted.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET DELETED = 1 WHERE M_DEBT_ID = ?"), {Variant(charge(3, "2025-10-22", 9))});
    // Sent in an earlier roll that is still in force; the other one's row was deactivated.
    exec(branch_, QStringLiteral("INSERT INTO MoneyOrders (ActionNo, M_DEBT_ID) VALUES (90, ?)"), {Variant(sent)});
    exec(branch_, QStringLiteral("INSERT INTO MoneyOrders (ActionNo, M_DEBT_ID, ACTIVE) VALUES (90, ?, 0)"),
         {Variant(again)});

    QStringList shown;
    // The callback gets the position among the students, not the charges: three students give
    // "1/3", although four charges are sent.
    const MoneyOrderRunResult r = MoneyOrdersCreate(october(), [&](int position, int total, const QString &text) {
        shown << QStringLiteral("%1/%2 %3").arg(position).arg(total).arg(text);
    });
    // Everything below reads rows of this run by its number, so there is no point in going on
    // without a stored one.
    ASSERT_EQ(r.status, MoneyOrderRunResult::Stored) << r.error.toStdString();
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join(QLatin1Char('\n')).toStdString();
    // The four are owed, part, sister and again. The charge with an active row in roll 90 stays
    // out; the one whose row there is inactive goes out once more.
    EXPECT_EQ(r.rows, 4);
    EXPECT_TRUE(shown.contains(QStringLiteral("1/3 1 - Αλεξίου Νίκος, Πιάνο Δόση"))) << shown.join('\n').toStdString();

    // The comment was given as "  Οκτώβριος  " and is stored without the outer spaces.
    // SumOfRecords is the number of roll rows, 4, not an amount.
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT ActionName, PeriodStartDate, PeriodEndDate, Comments, UserID, UserName, "
                                             "SumOfRecords, ActionEnd IS NOT NULL FROM MoneyOrderActions WHERE ActionNo = %1")
                                  .arg(r.actionNo)),
              QStringLiteral("Οκτώβριος 2025/2025-10-01/2025-10-31/Οκτώβριος/1/Δοκιμαστής/4/1"));
    // fields() reads just the first row of a query, so group_concat folds the rows into one. The
    // inner ORDER BY ID gives the order in which they were written: by student, then the charges
    // of each.
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT group_concat(M_DEBT_ID) FROM (SELECT M_DEBT_ID FROM MoneyOrders "
                                             "WHERE ActionNo = %1 ORDER BY ID)")
                                  .arg(r.actionNo)),
              QStringLiteral("%1,%2,%3,%4").arg(owed).arg(part).arg(sister).arg(again));
    // The charge's key serves as both FNL_CODE and FNL_AA. The general reason gets the period's
    // dates added, and its slashes are text, not field separators. The special reason is joined
    // from subject, reason and year. Two slashes in a row mean an empty text, as a Null would show
    // as "-".
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT ActionNo, FNL_CODE, AGM, EPVNYMO, XREVSH, DISCOUNT, PISTVSH, FIYID, "
                                             "FNT_DESCR, INC_CODE, ACC_DESCR, FIN_DESCR, FNC_GENREASON, AFM, FNL_EXPDATE, "
                                             "FNL_SPECREASON, FNL_PARAT, FNL_AMOUNT, FNL_AA, MyComments, ACTIVE, DELETED, "
                                             "AmountAccumulator FROM MoneyOrders WHERE M_DEBT_ID = %1")
                                  .arg(part)),
              QStringLiteral("%1/%2/1/Αλεξίου/50/10/20/2025/ΩΔΕΙΟ/3520/Δίδακτρα/Ταμείο/Οφειλές 01/10/2025-31/10/2025/%3/"
                             "2025-12-31/Πιάνο Δόση 2 2025//25/%2//1/0/0")
                  .arg(r.actionNo)
                  .arg(part)
                  .arg(QString::fromLatin1(kAfmA)));
    // One debtor per tax number, named after the last student of that payer.
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT group_concat(AFM || ':' || Name || ' ' || fName, '|') FROM "
                                             "(SELECT * FROM MoneyOrderDebtors WHERE ActionNo = %1 ORDER BY ID)")
                                  .arg(r.actionNo)),
              QStringLiteral("%1:Αλεξίου Πέτρος|%2:Βλάχου Άννα").arg(QString::fromLatin1(kAfmA), QString::fromLatin1(kAfmB)));

    // A second run of the same month finds nothing more to send (student 1 still owes outside it).
    const MoneyOrderRunResult second = MoneyOrdersCreate(october());
    // Stored with no rows is a different outcome from NoStudents: students were found, but none of
    // their charges was left to send.
    EXPECT_EQ(second.status, MoneyOrderRunResult::Stored);
    EXPECT_EQ(second.rows, 0);
}

TEST_F(MoneyOrderRun, LeftOutChargesAreReportedInTheOrderMet)
{
    student(4, "", "Γεωργίου", "Ελένη");
    // The first eight digits weighted 256 down to 2 add up to 1004, and 1004 mod 11 is 3. The last
    // digit would have to be 3, as in kAfmA, and not 9.
    student(5, "123456789", "Δήμου", "Κώστας");  // wrong check digit
    student(6, kAfmB, "Ευαγγέλου", "Ιωάννα");
    charge(4, "2025-10-01", 10);
    charge(5, "2025-10-01", 10);
    // A discount of 100% leaves 10 - 10 = 0, and a charge that owes nothing is reported like a
    // negative one. The same student's next charge is sent, so one bad charge does not shut out
    // its payer.
    const qint64 zero = charge(6, "2025-10-01", 10, 100, 0, "Δόση Α");
    const qint64 fine = charge(6, "2025-10-02", 12.5);

    const MoneyOrderRunResult r = MoneyOrdersCreate(october());
    ASSERT_EQ(r.status, MoneyOrderRunResult::Stored);
    // Students 4 and 5 are reported by their number for the tax number, missing or wrong; student
    // 6 by number, charge key and reason, as there the charge is at fault.
    EXPECT_EQ(r.problems, (QStringList{GetMessage(297, {Variant(QStringLiteral("4"))}),
                                       GetMessage(297, {Variant(QStringLiteral("5"))}),
                                       QStringLiteral("6-%1-Δόση Α - Η χρέωση είναι αρνητική. Δεν θα περιληφθεί στον ΧΚ")
                                           .arg(zero)}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MoneyOrders")), 1);
    // Reads the key of the single row that the count above has established.
    EXPECT_EQ(count(QStringLiteral("SELECT M_DEBT_ID FROM MoneyOrders")), fine);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MoneyOrderDebtors")), 1) << "no debtor for a payer left out";
}

// With nobody to visit, the run row is still committed and uses up its number, but end and count
// stay Null, shown as "-". That sets it apart from a finished run with 0 rows.
TEST_F(MoneyOrderRun, APeriodWithoutStudentsKeepsItsRunRowWithoutEnd)
{
    const MoneyOrderRunResult r = MoneyOrdersCreate(october());
    ASSERT_EQ(r.status, MoneyOrderRunResult::NoStudents);
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT ActionNo, ActionEnd, SumOfRecords FROM MoneyOrderActions")),
              QStringLiteral("%1/-/-").arg(r.actionNo));
}

TEST_F(MoneyOrderRun, AFailureAnywhereLeavesNoRunRollOrDebtor)
{
    student(1, kAfmA, "Αλεξίου", "Νίκος");
    student(3, kAfmB, "Βλάχου", "Άννα");
    charge(1, "2025-10-05", 100);
    charge(3, "2025-10-06", 40);
    int steps = 0;
    // A first run without failures: the hook keeps the latest step number, so steps ends up as the
    // number of the last step.
    SetMoneyWriteStepHook([&](int step, const QString &) { steps = step; });
    ASSERT_EQ(MoneyOrdersCreate(october()).status, MoneyOrderRunResult::Stored);
    // The good run is wiped so that its charges can be sent again and so that any row found after
    // a failed run must come from that run.
    exec(branch_, QStringLiteral("DELETE FROM MoneyOrders"));
    exec(branch_, QStringLiteral("DELETE FROM MoneyOrderDebtors"));
    exec(branch_, QStringLiteral("DELETE FROM MoneyOrderActions"));
    ASSERT_GE(steps, 6);  // the run row, two debtors, two roll rows, the end

    // The first step, one in the middle and the last. Failing at the last shows that even a run
    // with all its rows written is taken back.
    for (int failing : {1, 3, steps}) {
        SetMoneyWriteStepHook([failing](int step, const QString &) {
            if (step == failing)
                throw platform::Error(3021, QStringLiteral("injected"));
        });
        // The thrown error does not reach the test: the run catches it, reports Failed and puts
        // the error's text in the log, which is looked for below.
        const MoneyOrderRunResult r = MoneyOrdersCreate(october());
        EXPECT_EQ(r.status, MoneyOrderRunResult::Failed) << failing;
        EXPECT_TRUE(r.problems.isEmpty());
        for (const char *table : {"MoneyOrderActions", "MoneyOrders", "MoneyOrderDebtors"})
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table))), 0)
                << table << " after a failure at step " << failing;
        EXPECT_TRUE(fileText(State().DataFolderPath + QStringLiteral("/VartoLog.txt")).contains(QStringLiteral("injected")));
    }
}

// ---- the signal file ----

constexpr int kSignalRounds = 150;

// Tries to make each round's signal file, as one computer; prints the rounds it won.
QStringList signalRounds(const QString &folder, const QString &who)
{
    QStringList won;
    // Both programs go through the same names in the same order, so they meet over the same file
    // again and again.
    for (int i = 0; i < kSignalRounds; ++i) {
        QString holder;
        const QString path = folder + QStringLiteral("/sig%1.Sgn").arg(i);
        // The winner gets true. The loser gets the winner's text in holder, which must be one of
        // the two whole texts; an empty or partial one is recorded as torn and fails the test in
        // the parent.
        if (MoneyOrderSignalCreate(path, who + QStringLiteral("\r\n"), &holder))
            won << QString::number(i);
        else if (holder != QStringLiteral("parent\r\n") && holder != QStringLiteral("child\r\n"))
            won << QStringLiteral("torn:") + holder;  // the loser saw a signal that is not whole
    }
    return won;
}

TEST_F(MoneyOrderRun, OfTwoProgramsStartingAtOnceOneMakesTheSignal)
{
    const QString folder = path(QStringLiteral("signals"));
    QDir().mkpath(folder);
    // A second process is needed for a real race. It runs the disabled test below and learns the
    // shared folder through the environment.
    testsupport::ChildTest child(QStringLiteral("MoneyOrderRun.DISABLED_SignalRoundsInChild"),
                                 {{QStringLiteral("VARTO_CHILD_SIGNALS"), folder}});
    // Waiting for "ready" keeps the child's start-up time out of the race; otherwise the parent
    // could win every round before the child began.
    ASSERT_TRUE(child.waitForLine(QStringLiteral("ready"))) << child.output().toStdString();
    child.writeLine(QStringLiteral("go"));
    const QStringList mine = signalRounds(folder, QStringLiteral("parent"));
    ASSERT_TRUE(child.waitForLine(QStringLiteral("won:"), 60000)) << child.output().toStdString();
    // Takes the text after the last "won:" up to the line end, so "won:0,3" gives "0" and "3".
    // Skipping empty parts makes a child without wins an empty list and not one empty entry.
    const QStringList theirs =
        child.output().section(QStringLiteral("won:"), -1).section(QLatin1Char('\n'), 0, 0).split(',', Qt::SkipEmptyParts);
    EXPECT_TRUE(child.finish());
    for (int i = 0; i < kSignalRounds; ++i) {
        const bool a = mine.contains(QString::number(i)), b = theirs.contains(QString::number(i));
        // Exactly one of the two must have won: both true means two makers of one signal, both
        // false means a round nobody won.
        EXPECT_NE(a, b) << "round " << i;
        EXPECT_EQ(bytes(folder + QStringLiteral("/sig%1.Sgn").arg(i)), a ? QByteArray("parent\r\n") : QByteArray("child\r\n"));
    }
    EXPECT_EQ(mine.filter(QStringLiteral("torn")), QStringList());
    EXPECT_EQ(theirs.filter(QStringLiteral("torn")), QStringList());
    // Hidden files are counted too, so a temporary file left under a hidden name would also show.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), kSignalRounds) << "no temporary file left";
}

// The child's half of the race. The DISABLED_ prefix keeps it out of an ordinary test run, where
// it would wait for input that nobody sends.
TEST_F(MoneyOrderRun, DISABLED_SignalRoundsInChild)
{
    // std::endl flushes, which the parent depends on: a line left in the buffer would keep it
    // waiting while this side waits for "go".
    std::cout << "ready" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    // The result goes out as one line, because the parent reads from "won:" to the next line end.
    std::cout << "won:" << signalRounds(qEnvironmentVariable("VARTO_CHILD_SIGNALS"), QStringLiteral("child"))
                               .join(QLatin1Char(','))
                               .toStdString()
              << std::endl;
}

TEST_F(MoneyOrderRun, TheSignalHoldsAddressesComputerUserAndOperator)
{
    const QString text = MoneyOrderSignalText(QStringLiteral("Δοκιμαστής"));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Three lines, each closed by CR LF, split into four pieces with the last one empty.
    ASSERT_EQ(lines.size(), 4);
    // Just the end of the first line is compared, since the addresses before the computer's name
    // depend on the machine.
    EXPECT_TRUE(lines[0].endsWith(QLatin1Char(' ') + ComputerName()));
    EXPECT_EQ(lines[1], ComputerUserName());
    EXPECT_EQ(lines[2], QStringLiteral("Δοκιμαστής"));
    EXPECT_EQ(lines[3], QString());
    QString holder;
    ASSERT_TRUE(MoneyOrderSignalCreate(MoneyOrderSignalPath(), text, &holder));
    // The second attempt must fail, leave the first text in place and hand it back in holder, so
    // the operator can be told who holds the signal.
    EXPECT_FALSE(MoneyOrderSignalCreate(MoneyOrderSignalPath(), QStringLiteral("άλλος"), &holder));
    EXPECT_EQ(holder, text) << "Greek text read back whole";
}

}  // namespace
