// The start-up's guards: the common database held by another program (retries, then the start
// goes on), damaged (repaired and compacted, keeping the installation key) or beyond repair (the
// program ends), and the signal files of other instances' exclusive work.
#include "core/core_state_fixture.h"

#include "core/messages_counters.h"
#include "lib/db_access.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "shell/startup_checks.h"
#include "shell/startup_wait.h"
#include "support/fatal.h"
#include "support/scripted_prompts.h"

#include <QFile>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

using platform::db::Database;
using varto::CommonMDBCheckRepair;
using varto::SignalFilesCheck;

namespace {

// The tests judge a check by three things: its return value or fatal end, the entries in
// logLines_, and the messages that reach prompts_. Both collections are compared by exact count
// where possible, so an extra log line or message fails the test too.
class StartupChecksTest : public testsupport::CoreStateTest {
protected:
    // Keeps the order of logLines_, so first() on the result is the earliest matching entry. The
    // result is empty when nothing matches.
    QStringList linesStartingWith(const QString &prefix) const
    {
        QStringList out;
        for (const QString &line : logLines_)
            if (line.startsWith(prefix))
                out << line;
        return out;
    }
    // Spoils a page of a table of notes that fills the end of COMMON.MDB (pages are 4 KiB), so
    // that the catalogue stays readable.
    void damageNotes()
    {
        exec(common_, QStringLiteral("CREATE TABLE NOTES (ID INTEGER PRIMARY KEY, NOTE LONGTEXT)"));
        {
            // The inner block ends the transaction and the connection before the file is opened
            // for the raw write below.
            auto db = Database::open(common_);
            platform::db::Transaction t(db);
            // 600 notes of 300 characters take at least 180,000 bytes, about 44 pages, so the page
            // counted back by 20 from the end lies among the notes.
            for (int i = 0; i < 600; ++i)
                db.execute(QStringLiteral("INSERT INTO NOTES (NOTE) VALUES (?)"), {platform::Variant(QString(300, QLatin1Char('n')))});
            t.commit();
        }
        QFile f(common_);
        // A failed ASSERT leaves only this helper, not the test that called it. The caller
        // therefore has to check for itself that the file is damaged.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The file size is a multiple of 4096, so this lands 1000 bytes into the twentieth page
        // from the end, past the page's header.
        ASSERT_TRUE(f.seek(f.size() - 20 * 4096 + 1000));
        f.write(QByteArray(64, '\x5a'));
    }
    testsupport::ScriptedPrompts prompts_;
};

// Run only in the child process of the next test: holds COMMON.MDB exclusively for 2 seconds.
TEST(StartupChecksChild, DISABLED_HoldCommonTwoSeconds)
{
    auto held = Database::open(qEnvironmentVariable("VARTO_CHILD_DB"), true);
    // Printed after the exclusive open and flushed by endl, so a parent that reads this line knows
    // that the lock is already in place.
    std::cout << "held" << std::endl;
    QThread::msleep(2000);
    held.close();
}

TEST_F(StartupChecksTest, ACommonDatabaseHeldForTwoSecondsIsWaitedFor)
{
    testsupport::ChildTest child(QStringLiteral("StartupChecksChild.DISABLED_HoldCommonTwoSeconds"),
                                 {{QStringLiteral("VARTO_CHILD_DB"), common_}});
    // Without this wait the check could open the database before the child has locked it, and
    // there would be no retries to count.
    ASSERT_TRUE(child.waitForLine(QStringLiteral("held"))) << child.output().toStdString();

    EXPECT_TRUE(CommonMDBCheckRepair());

    // A line before each new try, one try every 0.2 s while the lock lasts: ten, or eleven when
    // the lock ends just before a try.
    const QStringList retries = linesStartingWith(QStringLiteral("CommonMDBCheckRepair Error 3050, "));
    // 2 seconds at one try every 0.2 s give about ten lines. The lower bound of five leaves room
    // for a slow machine, where each try takes longer or the first one comes late.
    EXPECT_GE(retries.size(), 5);
    EXPECT_LE(retries.size(), 11);
    EXPECT_EQ(retries.first(), QStringLiteral("CommonMDBCheckRepair Error 3050, 1"));
    EXPECT_EQ(retries.size(), logLines_.size()) << "nothing else is logged";
    EXPECT_EQ(prompts_.count(), 0);
    EXPECT_TRUE(child.finish()) << child.output().toStdString();
}

TEST_F(StartupChecksTest, ALockThatOutlastsTheRetriesLeavesTheDecisionToTheNextOpen)
{
    QList<double> waits;
    // The waits are recorded instead of slept, so the test doesn't spend the 20 × 0.2 = 4 seconds.
    // The lambda refers to the local list, so the saved wait has to be put back before this test
    // returns.
    const varto::StartupWait saved = varto::SetStartupWait([&](double s) { waits.append(s); });
    // Stays open to the end of the test, so every retry meets the lock.
    auto held = Database::open(common_, true);

    // Running out of retries is still a success for the caller: the result is true and no message
    // is shown.
    EXPECT_TRUE(CommonMDBCheckRepair());
    varto::SetStartupWait(saved);

    ASSERT_EQ(logLines_.size(), 20);
    EXPECT_EQ(logLines_.last(), QStringLiteral("CommonMDBCheckRepair Error 3050, 20"));
    EXPECT_EQ(waits, QList<double>(20, 0.2));
    EXPECT_EQ(prompts_.count(), 0);
}

TEST_F(StartupChecksTest, ADamagedCommonDatabaseIsRepairedAndPackedAndKeepsTheKey)
{
    damageNotes();
    // Proves that the damage took effect. On a sound file the check would have nothing to repair,
    // and the expectations below would fail for the wrong reason.
    ASSERT_FALSE(Database::isSound(common_));

    EXPECT_TRUE(CommonMDBCheckRepair());

    // Comparing the whole list fixes the order, repair before pack, and shows that damage isn't
    // retried like a lock.
    EXPECT_EQ(logLines_, (QStringList{QStringLiteral("CommonMDBCheckRepair Attempting Repair"),
                                      QStringLiteral("CommonMDBCheckRepair Attempting Pack"),
                                      QStringLiteral("CommonMDBCheckRepair Repaired and Packed")}));
    EXPECT_TRUE(Database::isSound(common_));
    // An unencrypted SQLite file begins with this text, so finding it here would mean that the
    // repaired copy was written without encryption.
    EXPECT_FALSE(readFile(common_).startsWith("SQLite format 3")) << "still encrypted with the installation key";
    // Reading a stored message shows that the rows outside the damaged table survived and that the
    // file still opens in the usual way.
    EXPECT_EQ(varto::GetField(common_, QStringLiteral("SYSTEM_Messages"), QStringLiteral("SYS_MES_ID = 131"),
                              QStringLiteral("message"), false),
              platform::Variant(QStringLiteral("Το πρόγραμμα θα τερματιστεί. Δοκιμάστε ξανά σε λίγα λεπτά.")));
    EXPECT_EQ(prompts_.count(), 0);
}

TEST_F(StartupChecksTest, ACommonDatabaseBeyondRepairEndsTheProgram)
{
    // Cut off inside a page: no engine takes it, and there is nothing to save.
    const QByteArray whole = readFile(common_);
    QFile f(common_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 5000 bytes are one whole page of 4096 and 904 bytes of the second.
    f.write(whole.left(5000));
    f.close();
    prompts_.answerAllWith(platform::ui::Answer::Ok);

    QString detail;
    EXPECT_FATAL(CommonMDBCheckRepair(), detail);

    // The repair line is followed directly by the failure line: the pack is not attempted once the
    // repair has failed.
    ASSERT_EQ(logLines_.size(), 2);
    EXPECT_EQ(logLines_.at(0), QStringLiteral("CommonMDBCheckRepair Attempting Repair"));
    EXPECT_TRUE(logLines_.at(1).startsWith(QStringLiteral("CommonMDBCheckRepair Failed: 3343, "))) << logLines_.at(1).toStdString();
    // The end of the program may show further messages, so only the first is compared.
    ASSERT_GE(prompts_.count(), 1);
    EXPECT_TRUE(prompts_.texts().at(0).startsWith(QStringLiteral("CommonMDBCheckRepair failed\r\n3343\r\n")));
    EXPECT_EQ(detail, QString());
}

TEST_F(StartupChecksTest, AMissingCommonDatabaseIsLeftToTheNextOpen)
{
    QFile::remove(common_);
    // A missing file counts neither as locked nor as damaged: no retry, no repair, and the result
    // is true.
    EXPECT_TRUE(CommonMDBCheckRepair());
    EXPECT_TRUE(logLines_.isEmpty());
    EXPECT_EQ(prompts_.count(), 0);
}

// Answers every message with OK and lets the test act while a message is shown.
class ActingPrompts final : public platform::ui::Answerer {
public:
    // Installs itself on construction and remembers the answerer it replaces; the destructor puts
    // that one back. Objects of this kind must therefore end in the reverse order of their
    // creation, as the loop's scope below ensures.
    explicit ActingPrompts(std::function<void(const QString &text)> act)
        : act_(std::move(act)), previous_(platform::ui::setAnswerer(this))
    {}
    ~ActingPrompts() override { platform::ui::setAnswerer(previous_); }
    platform::ui::Answer message(const platform::ui::MessageRequest &r) override
    {
        texts << r.text;
        // Runs before the answer is returned, so the code that asked sees the effect of the action
        // as soon as its message closes.
        act_(r.text);
        return platform::ui::Answer::Ok;
    }
    platform::ui::InputAnswer input(const platform::ui::InputRequest &) override { return {}; }
    QString file(const platform::ui::FileRequest &) override { return QString(); }
    QStringList texts;

private:
    std::function<void(const QString &)> act_;
    platform::ui::Answerer *previous_;
};

TEST_F(StartupChecksTest, SignalFilesOfOtherInstancesHoldTheStartBack)
{
    const QString m130 = varto::GetMessage(130), m131 = varto::GetMessage(131), m142 = varto::GetMessage(142);
    const QString termOff = path(QStringLiteral("data/TERMOFF.SGN"));
    const QString quitting = path(QStringLiteral("data/QuitOnProgress.SGN"));
    const struct {
        const char *what;
        bool termOff, quitting;
        int removeAfter142;  // the quitting instance ends while this message 142 shows (0: never)
        bool ends;
        QStringList messages;
    } cases[] = {
        {"no signal file", false, false, 0, false, {}},
        {"roll-over running", true, false, 0, true, {m130, m131}},
        {"roll-over and scrambling", true, true, 0, true, {m130, m131}},
        {"scrambling ends during the second message", false, true, 2, false, {m142, m142}},
        {"scrambling that never ends", false, true, 0, true, {m142, m142, m142, m142, m142, m142, m130, m131}},
    };
    for (const auto &c : cases) {
        // A case can leave its signal files behind, as the one that never ends does, so both are
        // removed before each round.
        QFile::remove(termOff);
        QFile::remove(quitting);
        if (c.termOff)
            writeFile(QStringLiteral("data/TERMOFF.SGN"), "");
        if (c.quitting)
            writeFile(QStringLiteral("data/QuitOnProgress.SGN"), "");
        int shown142 = 0;
        ActingPrompts prompts([&](const QString &text) {
            // The counter moves only for message 142 and is at least 1 when compared, so a
            // removeAfter142 of 0 matches nothing. With 2, the file goes during the second showing
            // and the check then passes after two messages.
            if (text == m142 && ++shown142 == c.removeAfter142)
                QFile::remove(quitting);
        });
        bool ended = false;
        try {
            // TERMOFF.SGN takes precedence: with both files present message 142 isn't shown. With
            // QuitOnProgress.SGN alone, 142 comes up to six times, and if the file is still there
            // 130 and 131 follow and the program ends.
            SignalFilesCheck();
        } catch (const testsupport::FatalExit &) {
            // In the tests the end of the program arrives as this exception, so the loop can go on
            // to the next case.
            ended = true;
        }
        EXPECT_EQ(ended, c.ends) << c.what;
        EXPECT_EQ(prompts.texts, c.messages) << c.what;
    }
}

}  // namespace
