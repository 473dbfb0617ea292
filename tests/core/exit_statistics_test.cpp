/*
 * Checks the statistics text built from the enrolments in M_ETHSIA and the row per day in SINFO
 * that StatisticsWriteOnExit() keeps it in. The tests insert enrolments under a fixed clock,
 * compare StatisticsText() with a literal text, then call the exit function and read SINFO back
 * through days(). Since the text opens with date and time, the clock has to be moved on purpose:
 * within a day the row is replaced, on the next day one is added.
 */
#include "core/exit_statistics.h"

#include "core/working_state.h"
#include "core_state_fixture.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "support/scripted_prompts.h"

#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace varto;
using platform::Variant;

namespace {

// Both strings are 40 characters wide, the width of the lesson column: the total's word has 6
// letters and is filled up with 34 underscores.
const QString kRule(40, QLatin1Char('-'));
const QString kTotal = QStringLiteral("ΣΥΝΟΛΟ") + QString(34, QLatin1Char('_'));

class ExitStatistics : public testsupport::CoreStateTest {
protected:
    // Inserts one row per enrolment, so a lesson's count in the text is the number of its rows.
    // The defaults give rows that are counted; a state of "-" or a deleted mark gives rows that
    // must be left out.
    void enrol(const Variant &lesson, int times, const char *state = "+", bool deleted = false)
    {
        for (int i = 0; i < times; ++i)
            exec(branch_, QStringLiteral("INSERT INTO M_ETHSIA (AGM, MAUHMA, ANEGGR, DELETED) VALUES (-5, ?, ?, ?)"),
                 {lesson, Variant(QString::fromUtf8(state)), Variant(deleted)});
    }
    // Opens the branch database anew on every call and reads in rowid order, so the day that was
    // added first comes first.
    QList<QStringList> days()
    {
        QList<QStringList> out;
        platform::db::Database db = platform::db::Database::open(branch_);
        platform::db::Recordset rs = db.openRecordset(QStringLiteral("SELECT Date, text FROM SINFO ORDER BY rowid"),
                                                      platform::db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            out.append(QStringList{rs.value(QStringLiteral("Date")).toDate().toString(Qt::ISODate),
                                   rs.value(QStringLiteral("text")).toString()});
        return out;
    }
    platform::os::ScopedFixedClock clock_{QDateTime(QDate(2026, 6, 10), QTime(21, 5, 7))};
};

TEST_F(ExitStatistics, TheDaysTextListsTheEnrolmentsPerLessonAndTheirTotal)
{
    enrol(QStringLiteral("Πιάνο"), 5);
    enrol(QStringLiteral("Ανώτερα Θεωρητικά - Αρμονία και Αντίστιξη (Β)"), 1);  // 45 characters
    enrol(QStringLiteral("Βιολί"), 2, "-");  // deregistered
    enrol(QStringLiteral("Βιολί"), 1, "+", true);  // deleted
    enrol(QStringLiteral("Κιθάρα"), 12);

    // The long lesson is cut to 40 characters and short ones are filled with dots to 40, followed
    // by the count right-aligned in 4 places. Lessons come sorted by name, not in order of
    // insertion. The total is 5 + 1 + 12 = 18, without the three rows for the violin, and no line
    // break follows it.
    const QString expected = QStringLiteral("10/06/2026 - 21:05:07\r\n") + kRule + QStringLiteral("\r\n") +
                             QStringLiteral("Ανώτερα Θεωρητικά - Αρμονία και Αντίστιξ   1\r\n") +
                             QStringLiteral("Κιθάρα..................................  12\r\n") +
                             QStringLiteral("Πιάνο...................................   5\r\n") +
                             QStringLiteral("\r\n") + kTotal + QStringLiteral("  18");
    EXPECT_EQ(StatisticsText(), expected);

    // the first exit of the day adds the day's row, a second one replaces its text
    StatisticsWriteOnExit();
    ASSERT_EQ(days(), (QList<QStringList>{{QStringLiteral("2026-06-10"), expected}}));
    // An hour takes 21:05:07 to 22:05:07 on the same date, so the row must be found again by its
    // day alone.
    clock_.clock().advanceSecs(3600);
    enrol(QStringLiteral("Πιάνο"), 1);
    StatisticsWriteOnExit();
    const QList<QStringList> after = days();
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0][0], QStringLiteral("2026-06-10"));
    EXPECT_TRUE(after[0][1].startsWith(QStringLiteral("10/06/2026 - 22:05:07\r\n")));
    EXPECT_TRUE(after[0][1].contains(QStringLiteral("Πιάνο...................................   6\r\n")));
    EXPECT_TRUE(after[0][1].endsWith(kTotal + QStringLiteral("  19")));

    // the next day has a row of its own
    clock_.clock().advanceDays(1);
    StatisticsWriteOnExit();
    EXPECT_EQ(days().size(), 2);
    EXPECT_EQ(days()[1][0], QStringLiteral("2026-06-11"));
}

TEST_F(ExitStatistics, WithoutEnrolmentsOnlyTheHeadingsAndTheTotalRemain)
{
    EXPECT_EQ(StatisticsText(), QStringLiteral("10/06/2026 - 21:05:07\r\n") + kRule + QStringLiteral("\r\n\r\n") +
                                    kTotal + QStringLiteral("   0"));

    // values without a value: an empty lesson and counts of 0; no total row leaves the total out
    exec(common_,
         QStringLiteral("UPDATE PHRASES SET PHRASE = 'SELECT NULL AS MAUHMA, NULL AS BOOKINGS' WHERE ID = 121"));
    // The text takes its queries from PHRASES, 121 for the lessons and 125 for the total, which
    // lets the test feed it nulls.
    exec(common_, QStringLiteral("UPDATE PHRASES SET PHRASE = 'SELECT NULL AS SYNOLO' WHERE ID = 125"));
    EXPECT_EQ(StatisticsText(), QStringLiteral("10/06/2026 - 21:05:07\r\n") + kRule + QStringLiteral("\r\n") +
                                    QString(40, QLatin1Char('.')) + QStringLiteral("   0\r\n\r\n") + kTotal +
                                    QStringLiteral("   0"));
    // A total query that returns no row drops the blank line before the total as well, unlike a
    // row holding null, which prints 0.
    exec(common_, QStringLiteral("UPDATE PHRASES SET PHRASE = 'SELECT 1 AS SYNOLO WHERE 0' WHERE ID = 125"));
    EXPECT_EQ(StatisticsText(), QStringLiteral("10/06/2026 - 21:05:07\r\n") + kRule + QStringLiteral("\r\n") +
                                    QString(40, QLatin1Char('.')) + QStringLiteral("   0\r\n"));
}

TEST_F(ExitStatistics, ALockedDayIsLeftAsItWas)
{
    enrol(QStringLiteral("Πιάνο"), 2);
    StatisticsWriteOnExit();
    const QList<QStringList> before = days();

    // another program holds the branch database's write lock
    std::promise<void> holding, release;
    // The lock is held on a second connection until the main thread sets release; holding tells
    // the main thread that the transaction has begun, so the exit function cannot run too early.
    std::thread other([&] {
        platform::db::Database db = platform::db::Database::open(branch_);
        platform::db::Transaction lock(db);
        holding.set_value();
        release.get_future().wait();
    });
    holding.get_future().wait();
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::Ok);
    // A minute later the text would differ in its first line, so an overwritten row would show up
    // in the comparison with before.
    clock_.clock().advanceSecs(60);
    StatisticsWriteOnExit();
    release.set_value();
    // The thread is joined before the assertions: a failing ASSERT returns at once, and destroying
    // a thread that is still joinable ends the program.
    other.join();

    ASSERT_EQ(prompts.count(), 1);
    EXPECT_TRUE(prompts.texts()[0].startsWith(QStringLiteral("Message number 3260\r")));
    EXPECT_EQ(days(), before);
}

}  // namespace
