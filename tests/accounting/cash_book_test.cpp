// The cash book's work without widgets: the totals against direct sums, the search, the closing
// of the cash (also while another program holds the write lock) and the in-place correction of a
// line.
#include "accounting/accounting.h"

#include "cash_book_fixture.h"
#include "payments/payments.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace varto;
using platform::Money;
using platform::Variant;
using testsupport::Doc;

namespace {

class CashBook : public testsupport::CashBookTest {
protected:
    // Puts the CHECKED flag of every document into one text in the order of entry, such as "1=1
    // 2=0", so a single comparison covers the whole table, rows that must stay untouched included.
    QString checkedFlags() const
    {
        platform::db::Database db = platform::db::Database::openOwn(branch_);
        platform::db::Recordset rs =
            db.openRecordset(QStringLiteral("SELECT AR_APOD, CHECKED FROM O_APOD ORDER BY ID"), platform::db::RecordsetType::Snapshot);
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.value(QStringLiteral("AR_APOD")).toString() + QLatin1Char('=') +
                       QString::number(rs.value(QStringLiteral("CHECKED")).toBool());
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(CashBook, TotalsEqualTheDirectSumsOfTheSchoolsLiveDocuments)
{
    const Doc docs[] = {
        {"1", "100.10"},
        {"2", "0.20"},
        {"3", "50.00", false, true},  // on credit
        {"4", "999.99", false, false, true},  // cancelled
        {"5", "888.88", false, false, false, true},  // deleted
        {"6", "777.77", false, false, false, false, 2},  // another school
        {"X1", "30.05", true},
        {"X2", "12.35", true, true},  // expense on credit
        {"X3", "5.00", true, false, true},
        {"7", "-10.10"},  // a credit note
    };
    for (const Doc &d : docs)
        add(d);
    struct Case {
        const char *include;
        Money income, expense;
    };
    // In cents. Income with credit is 100.10 + 0.20 + 50.00 - 10.10 = 140.20, and without document
    // 3 it is 90.20. Expenses are 30.05 + 12.35 = 42.40, and without X2 30.05. Cancelled, deleted
    // and other schools' documents count in neither case.
    const Case cases[] = {{"True", Money::fromCents(14020), Money::fromCents(4240)},
                          {"False", Money::fromCents(9020), Money::fromCents(3005)}};
    for (const Case &c : cases) {
        setting(QStringLiteral("IncludeOnCreditInCash"), QString::fromLatin1(c.include));
        const CashTotals t = CashTotalsRead(1);
        EXPECT_EQ(t.income, c.income) << c.include;
        EXPECT_EQ(t.expense, c.expense) << c.include;
        EXPECT_EQ(t.balance(), c.income - c.expense) << c.include;
    }
    EXPECT_EQ(AmountFormatText(Money::fromCents(123450)), QStringLiteral("1.234,50"));
    // Amounts below one unit are written without a leading zero.
    EXPECT_EQ(AmountFormatText(Money::fromCents(50)), QStringLiteral(",50"));
    EXPECT_EQ(AmountFormatText(Money()), QStringLiteral(",00"));
    EXPECT_EQ(CashTotalsRead(3).income, Money()) << "a school without documents";
}

TEST_F(CashBook, SearchGoesFromMatchToMatchThenStartsOverAndMatchesLiterally)
{
    struct Row {
        QString number, name;
        QDate date;
    };
    const QList<Row> rows{{QStringLiteral("Β12"), QStringLiteral("Άλφα"), QDate(2025, 10, 1)},
                          {QStringLiteral("Β120"), QStringLiteral("Βήτα 12"), QDate(2025, 10, 12)},
                          {QStringLiteral("Β7"), QStringLiteral("Γάμμα"), QDate(2025, 12, 10)},
                          {QStringLiteral("Β50%"), QStringLiteral("Δέλτα_Ε"), QDate(2025, 12, 10)}};
    // Stands in for the grid: the search reads its cells through this callback. Any field other
    // than the number and the name gets the row's date at midnight.
    const CashRowField field = [&](int row, const QString &f) {
        if (f == QLatin1String("AR_APOD"))
            return Variant(rows[row].number);
        if (f == QLatin1String("NAME"))
            return Variant(rows[row].name);
        return Variant(QDateTime(rows[row].date, QTime()));
    };
    // The numbers passed are the current row and the row count. The first search begins at row 0
    // although the current row is 3, because the text is new to this state.
    CashSearchState s;
    // the same text twice: first then second match, then grey and a fresh start at the first row
    EXPECT_EQ(CashSearchNext(s, QStringLiteral("12"), 3, 4, field), 0);
    EXPECT_EQ(CashSearchNext(s, QStringLiteral("12"), 0, 4, field), 1);
    // Rows 2 and 3 hold no "12", so the search ends with -1 and sets foundNothing; that flag makes
    // the same call start from the top next time.
    EXPECT_EQ(CashSearchNext(s, QStringLiteral("12"), 1, 4, field), -1) << "nothing after the second match";
    EXPECT_TRUE(s.foundNothing);
    EXPECT_EQ(CashSearchNext(s, QStringLiteral("12"), 1, 4, field), 0);
    // a date finds only that date, never a number or name holding its digits
    CashSearchState d;
    // Row 1 is dated 12 October, so a search that swapped day and month would stop there instead
    // of at row 2.
    EXPECT_EQ(CashSearchNext(d, QStringLiteral("10/12/2025"), 0, 4, field), 2);
    EXPECT_EQ(CashSearchNext(d, QStringLiteral("10/12/2025"), 2, 4, field), 3);
    // The day needs no leading zero: 1/10/2025 finds 1 October in row 0.
    EXPECT_EQ(CashSearchNext(d, QStringLiteral("1/10/2025"), 3, 4, field), 0) << "a new text starts over";
    // a name is found when no number holds the text; pattern characters are plain text
    CashSearchState n;
    // Lower-case γάμμα finds Γάμμα, so case does not matter.
    EXPECT_EQ(CashSearchNext(n, QStringLiteral("γάμμα"), 0, 4, field), 2);
    EXPECT_EQ(CashSearchNext(n, QStringLiteral("%"), 0, 4, field), 3);
    EXPECT_EQ(CashSearchNext(n, QStringLiteral("_"), 0, 4, field), 3);
    // Taken as a pattern, Β_2 would match Β12 in row 0; -1 shows that the underscore stands for
    // itself.
    EXPECT_EQ(CashSearchNext(n, QStringLiteral("Β_2"), 0, 4, field), -1);
    EXPECT_EQ(CashSearchNext(n, QStringLiteral("'"), 0, 4, field), -1);
}

TEST_F(CashBook, ClosingChecksAllButCreditAndWaitingDocumentsOrNothingWhenLocked)
{
    // This document starts out checked but still waits to be sent, having no mark; the closing
    // must clear its flag, not merely leave it alone. The next one was also to be sent but has its
    // mark, so it counts as sent and gets checked.
    Doc waiting{"3", "5.00"};
    waiting.toBeSent = true;
    waiting.checked = true;
    Doc sent{"4", "5.00"};
    sent.toBeSent = true;
    sent.mark = "400001";
    add({"1", "10.00"});
    add({"2", "20.00", false, true});  // on credit
    add(waiting);
    add(sent);
    add({"X1", "3.00", true});
    add({"9", "1.00", false, false, false, false, 2});  // another school
    const QString before = checkedFlags();

    // Another program holds the write lock all along: nothing changes.
    std::atomic<bool> holding{false}, release{false};
    const QString path = branch_;
    std::thread other([&] {
        platform::db::Database db = platform::db::Database::openOwn(path);
        platform::db::Transaction t(db);
        // Writes the counter back to itself: no value changes, but the transaction surely holds
        // the write lock before holding is set.
        db.execute(QStringLiteral("UPDATE SYSTEM_COUNTERS SET AR_APOD = AR_APOD"));
        holding = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        t.rollback();
    });
    // Without this wait the closing could run before the other thread has its lock, and would
    // succeed.
    while (!holding)
        std::this_thread::yield();
    // EXPECT and not ASSERT: leaving the test here would destroy a thread that was not joined,
    // which ends the whole program.
    EXPECT_FALSE(CashClose(1, 100));
    // Must precede join, since the thread loops until it sees this flag.
    release = true;
    other.join();
    EXPECT_EQ(checkedFlags(), before);

    // The same call now succeeds, so the lock alone caused the refusal.
    EXPECT_TRUE(CashClose(1, 100));
    // Document 2 is on credit, 3 waits to be sent and 9 belongs to school 2; the expense X1 is
    // checked like the income.
    EXPECT_EQ(checkedFlags(), QStringLiteral("1=1 2=0 3=0 4=1 X1=1 9=0"));
}

TEST_F(CashBook, OnlyCommentAndReasonAreCorrectedAndEachCorrectionIsLogged)
{
    const qint64 doc = add({"1", "10.00"});
    const qint64 line = scalar(branch_, QStringLiteral("SELECT O_TAMEIO_ID FROM O_TAMEIO WHERE O_APOD_ID = %1").arg(doc)).toInt();
    EXPECT_TRUE(CashLineTextSave(line, QStringLiteral("COMMENT"), QStringLiteral("μετρητά")));
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COMMENT FROM O_TAMEIO")).toString(), QStringLiteral("μετρητά"));
    EXPECT_EQ(actions(QStringLiteral("Tameio Διόρθωση γραμμής")), 1);
    EXPECT_TRUE(lastActionData().contains(QStringLiteral("\"σχ\" -> \"μετρητά\""))) << lastActionData().toStdString();
    // Saving the text already stored returns false, which here means nothing to do; real refusals
    // throw, as below.
    EXPECT_FALSE(CashLineTextSave(line, QStringLiteral("COMMENT"), QStringLiteral("μετρητά"))) << "no change, no log";
    EXPECT_EQ(actions(QStringLiteral("Tameio Διόρθωση γραμμής")), 1);

    // Three kinds of refusal: a field other than the two texts, a comment of 11 characters, and a
    // line that does not exist.
    EXPECT_THROW(CashLineTextSave(line, QStringLiteral("AMMOUNT"), QStringLiteral("1")), platform::Error);
    EXPECT_THROW(CashLineTextSave(line, QStringLiteral("COMMENT"), QString(11, QLatin1Char('x'))), platform::Error);
    EXPECT_THROW(CashLineTextSave(line + 100, QStringLiteral("AITIA"), QStringLiteral("x")), platform::Error);
    // One read of all three fields shows that none of the refused calls left a trace.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT AMMOUNT || '/' || COMMENT || '/' || AITIA FROM O_TAMEIO")).toString(),
              QStringLiteral("10/μετρητά/Δίδακτρα"));

    setting(QStringLiteral("TameioReasonLocked"), QStringLiteral("True"));
    // The setting locks the reason alone; the comment stays open.
    EXPECT_TRUE(CashLineFieldEditable(QStringLiteral("COMMENT")));
    EXPECT_FALSE(CashLineFieldEditable(QStringLiteral("AITIA")));
    EXPECT_FALSE(CashLineFieldEditable(QStringLiteral("AMMOUNT")));
}

}  // namespace
