// The yearly duties: the roll of their dates, the reminder window and its answers, also when two
// programs work on one data folder.
#include "../core/core_state_fixture.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/frmT_rtfShow.h"
#include "platform/db/database.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "teachers/duties.h"
#include "teachers/frmH_DutyShow.h"
#include "teachers/teachers.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

// The same day as a Variant, the form in which database fields and DutyDates hold it; d() serves
// the clock and plain date comparisons.
Variant date(int y, int m, int day)
{
    return Variant(QDate(y, m, day));
}

// Answers every reminder window that comes up, by `answer` (which may leave it open: it is then
// closed unanswered, as with its close box); the keys of the duties shown, in order.
class ReminderAnswerer {
public:
    // Polls for the active modal window every 10 ms. The reminders are shown modally from within
    // the pass, so the answer has to come from the timer while that call is still waiting. The
    // object must therefore exist before the pass starts.
    explicit ReminderAnswerer(std::function<void(frmH_DutyShow &)> answer = {}) : answer_(std::move(answer))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto *form = dynamic_cast<frmH_DutyShow *>(QApplication::activeModalWidget());
            if (!form || busy_)
                return;
            // Keeps one answer from starting inside another when the answer itself runs an event
            // loop, for instance through a further dialog.
            busy_ = true;
            // Noted before the answer runs, so a reminder counts as shown whether or not it is
            // answered.
            shown.append(form->PrpRecID);
            if (onShow)
                onShow(*form);
            if (answer_)
                answer_(*form);
            // A window left open would keep its modal loop, and with it the pass, waiting forever.
            if (form->isVisible())
                form->reject();
            busy_ = false;
        });
        timer_.start();
    }
    QList<qint64> shown;
    std::function<void(frmH_DutyShow &)> onShow;

private:
    std::function<void(frmH_DutyShow &)> answer_;
    QTimer timer_;
    bool busy_ = false;
};

// Duties in the common database of a test data folder, under a clock that stands still until on()
// moves it and with scripted prompts. The usual warning time is 10080 minutes, which is 7 days of
// 1440 minutes; the expected reminder dates, such as 8 March for a duty on 15 March, follow from
// it.
class DutiesTest : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        // Tests put the text files of duties into this folder.
        QDir().mkpath(State().ReportsFolderPath);
        warnMinutes(QStringLiteral("10080"));
    }

    // Changes a line that must already be there: an UPDATE that matches no row does nothing and
    // reports no error.
    void warnMinutes(const QString &value)
    {
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = 'DutiesDefaultWarnBeforeMinutes'"),
             {value});
    }
    // The time of day stays 9:30, which the check of LASTSHOWN depends on.
    void on(const QDate &day) { clock_.clock().set(QDateTime(day, QTime(9, 30))); }

    // Adds a duty with a fixed title and description and returns its key. The key is read back as
    // the highest one, which holds as long as new keys grow and no other program inserts at the
    // same moment.
    qint64 addDuty(const Variant &duty, const Variant &warn, bool delayed = false,
                   const Variant &textFile = Variant::null(), const Variant &caption = Variant::null())
    {
        exec(common_,
             QStringLiteral("INSERT INTO DUTIES (TITLE, DESCRIPTION, NEXTDUTYDATE, NEXTWARNDATE, DELAYED, "
                            "RELATIVETEXTFILE, TEXTFORMCAPTION) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {QStringLiteral("Δήλωση μισθωτών"), QStringLiteral("Υποβολή της ετήσιας δήλωσης στην εφορία."), duty,
              warn, delayed, textFile, caption});
        return scalar(common_, QStringLiteral("SELECT MAX(DUTY_ID) FROM DUTIES")).toInt();
    }
    // Column names cannot be bound as parameters, so the name goes into the statement as text;
    // callers pass literals.
    Variant field(qint64 id, const char *name) const
    {
        return scalar(common_, QStringLiteral("SELECT %1 FROM DUTIES WHERE DUTY_ID = %2")
                                   .arg(QString::fromLatin1(name))
                                   .arg(id));
    }
    QDate dutyDate(qint64 id) const { return field(id, "NEXTDUTYDATE").toDate(); }
    Variant warnDate(qint64 id) const { return field(id, "NEXTWARNDATE"); }
    bool delayed(qint64 id) const { return field(id, "DELAYED").toBool(); }
    // Takes the row's present dates, as a window showing it would hold them. Handed to DutyDone()
    // or DutyPostpone() later, it stands for what the user saw, and the answer is refused if the
    // row has changed since.
    DutyDates shownDates(qint64 id) const
    {
        DutyDates s;
        s.nextDuty = field(id, "NEXTDUTYDATE");
        s.nextWarn = field(id, "NEXTWARNDATE");
        s.delayed = delayed(id);
        s.lastShown = field(id, "LASTSHOWN");
        return s;
    }
    // One round of the program: dates roll first, then due reminders show. With the order
    // reversed, a duty whose day has passed unanswered would be offered once more before moving to
    // the next year.
    void pass()
    {
        DutiesRefreshDates();
        DutiesShowDue();
    }
    // Uses show() rather than a modal call, so the test itself can work the window. The key is set
    // before showing, and the tests read the filled fields right afterwards.
    std::unique_ptr<frmH_DutyShow> window(qint64 id)
    {
        auto w = std::make_unique<frmH_DutyShow>();
        w->PrpRecID = id;
        w->show();
        return w;
    }

    // Every test starts on 1 March 2027 unless it calls on().
    platform::os::ScopedFixedClock clock_{QDateTime(QDate(2027, 3, 1), QTime(9, 30))};
    testsupport::ScriptedPrompts prompts_;
};

// Minutes are cut down to whole days: 10080 / 1440 is 7, 1500 gives 1 and 1439 gives 0. An empty
// value, text that is no number and a negative count (-2880, not minus two days) all give 0.
TEST(DutyRules, OnlyWholeDaysOfTheWarningCount)
{
    const struct {
        Variant minutes;
        int days;
    } cases[] = {{Variant(10080), 7}, {Variant(1500), 1},          {Variant(1439), 0},
                 {Variant(), 0},      {Variant(QStringLiteral("x")), 0}, {Variant(-2880), 0}};
    for (const auto &c : cases)
        EXPECT_EQ(DutyWarnLeadDays(c.minutes), c.days) << c.minutes.toString().toStdString();
}

// Each case gives a row, a today and the dates expected after the roll; nullopt means the row
// needs no change. Year by year, a duty of 15 March 2025 moves to 2027 while that day is still to
// come or is today, and to 2028 once it has passed. A reminder set later than the duty's day (20
// March for the 15th) keeps the dates and raises the delayed flag instead. 29 February becomes the
// 28th in a common year and the 29th again in a leap year.
TEST(DutyRules, TheRollMovesARowByItsDayAndMonthOnly)
{
    const Variant null = Variant::null();
    const struct {
        const char *what;
        Variant duty, warn;
        bool delayed;
        QDate today;
        std::optional<std::pair<Variant, Variant>> expected;
        bool delayedAfter;
    } cases[] = {
        {"earlier year, day to come", date(2025, 3, 15), date(2025, 3, 8), false, d(2027, 3, 1),
         std::pair{date(2027, 3, 15), date(2027, 3, 8)}, false},
        {"earlier year, day is today", date(2025, 3, 15), date(2025, 3, 8), false, d(2027, 3, 15),
         std::pair{date(2027, 3, 15), date(2027, 3, 15)}, false},
        {"earlier year, day passed", date(2025, 3, 15), date(2025, 3, 8), false, d(2027, 3, 16),
         std::pair{date(2028, 3, 15), date(2028, 3, 8)}, false},
        {"this year, unanswered, day after", date(2027, 3, 15), date(2027, 3, 8), false, d(2027, 3, 16),
         std::pair{date(2028, 3, 15), date(2028, 3, 8)}, false},
        {"this year, day to come", date(2027, 3, 15), date(2027, 3, 8), false, d(2027, 3, 10), std::nullopt, false},
        {"later year", date(2028, 3, 15), date(2028, 3, 8), false, d(2027, 3, 10), std::nullopt, false},
        {"put off past its day", date(2027, 3, 15), date(2027, 3, 20), false, d(2027, 3, 16),
         std::pair{date(2027, 3, 15), date(2027, 3, 20)}, true},
        {"already delayed", date(2027, 3, 15), date(2027, 3, 20), true, d(2027, 3, 18), std::nullopt, true},
        {"no reminder date, day to come", date(2027, 3, 15), null, false, d(2027, 3, 10), std::nullopt, false},
        {"no reminder date, day passed", date(2027, 3, 15), null, false, d(2027, 3, 16),
         std::pair{date(2028, 3, 15), date(2028, 3, 8)}, false},
        {"no duty date", null, date(2027, 3, 8), false, d(2027, 3, 16), std::nullopt, false},
        {"29 February in a common year", date(2024, 2, 29), date(2024, 2, 22), false, d(2027, 2, 10),
         std::pair{date(2027, 2, 28), date(2027, 2, 21)}, false},
        {"29 February, leap year next", date(2024, 2, 29), date(2024, 2, 22), false, d(2027, 3, 1),
         std::pair{date(2028, 2, 29), date(2028, 2, 22)}, false},
    };
    for (const auto &c : cases) {
        DutyDates row{c.duty, c.warn, c.delayed, Variant::null()};
        const std::optional<DutyDates> out = DutyRoll(row, c.today, 7);
        // A result is expected when either the dates or the delayed flag change. A case that
        // changes only the flag must still list its dates, since expected is read below.
        ASSERT_EQ(out.has_value(), c.expected.has_value() || c.delayedAfter != c.delayed) << c.what;
        if (!out)
            continue;
        EXPECT_EQ(out->nextDuty, c.expected->first) << c.what;
        EXPECT_EQ(out->nextWarn, c.expected->second) << c.what;
        EXPECT_EQ(out->delayed, c.delayedAfter) << c.what;
    }
}

// A name with a parent step, a subfolder, a backslash, a drive or a root gives an empty path, and
// so do an empty name and a null. The last name of the list, y.rtf, is plain but has no file.
TEST_F(DutiesTest, TheTextFileIsAPlainNameOfTheReportsFolderThatExists)
{
    const QString reports = State().ReportsFolderPath;
    QFile f(platform::os::joinPath(reports, QStringLiteral("x.rtf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1 x}");
    f.close();
    EXPECT_EQ(DutyTextFilePath(Variant(QStringLiteral("x.rtf")), reports), f.fileName());
    for (const char *bad : {"../x.rtf", "REPORTS/x.rtf", "..\\x.rtf", "C:x.rtf", "/tmp/x.rtf", "", "y.rtf"})
        EXPECT_EQ(DutyTextFilePath(Variant(QString::fromLatin1(bad)), reports), QString()) << bad;
    EXPECT_EQ(DutyTextFilePath(Variant::null(), reports), QString());
}

// A year of two duties on 15 March with a week's warning: one answered with a later reminder and
// then done, one never answered, and one without a reminder date.
TEST_F(DutiesTest, AYearOfDutiesRemindedPostponedAndDone)
{
    const qint64 answered = addDuty(date(2025, 3, 15), date(2025, 3, 8));
    const qint64 ignored = addDuty(date(2025, 3, 15), date(2025, 3, 8));
    const qint64 noWarn = addDuty(date(2027, 3, 15), Variant::null());
    QDate postponeTo;
    // The answerer holds these two by reference, so each stage of the year changes how the first
    // duty is answered by setting them. The other duties get no answer, and their windows are
    // closed as they are.
    bool markDone = false;
    ReminderAnswerer answerer([&](frmH_DutyShow &w) {
        if (w.PrpRecID != answered)
            return;
        if (markDone) {
            w.cmdDone->click();
        } else if (postponeTo.isValid()) {
            // Moving the picker past the duty's day brings up a message at once, before the
            // postpone button is pressed, so its answer has to be scripted first.
            prompts_.answer(Answer::Ok);
            w.DTPicker1->setDate(postponeTo);
            EXPECT_EQ(prompts_.lastText(), GetMessage(167));
            w.cmdPostpone->click();
        }
    });

    // The roll brings 2025 to 2027 without a reminder, since 8 March is still a week away.
    on(d(2027, 3, 1));
    pass();
    EXPECT_EQ(dutyDate(answered), d(2027, 3, 15));
    EXPECT_EQ(warnDate(answered), date(2027, 3, 8));
    EXPECT_TRUE(answerer.shown.isEmpty());

    // An unanswered reminder returns on every pass from its date on: two duties on two days make
    // four windows.
    on(d(2027, 3, 8));
    pass();
    on(d(2027, 3, 9));
    pass();
    EXPECT_EQ(answerer.shown, (QList<qint64>{answered, ignored, answered, ignored}));

    answerer.shown.clear();
    // Only the first duty is put off, from the 14th to the 20th, which lies after its own day, the
    // 15th.
    on(d(2027, 3, 14));
    postponeTo = d(2027, 3, 20);
    pass();
    // Cleared so that a later reminder would not be postponed again.
    postponeTo = QDate();
    EXPECT_EQ(warnDate(answered), date(2027, 3, 20));
    EXPECT_TRUE(field(answered, "SHOWN").toBool());
    // The clock's wall time, 9:30, comes back from the database marked as UTC, so the expected
    // value carries the same mark.
    EXPECT_EQ(field(answered, "LASTSHOWN").toDateTime(), QDateTime(d(2027, 3, 14), QTime(9, 30), Qt::UTC));

    // The day after the duty, the three part ways: the postponed one keeps its date and becomes
    // delayed, the ignored one moves to 2028, and the one without a reminder moves as well and now
    // receives a reminder date, 7 days before 15 March 2028.
    on(d(2027, 3, 16));
    pass();
    EXPECT_EQ(dutyDate(answered), d(2027, 3, 15));
    EXPECT_TRUE(delayed(answered));
    EXPECT_EQ(dutyDate(ignored), d(2028, 3, 15));
    EXPECT_EQ(warnDate(ignored), date(2028, 3, 8));
    EXPECT_EQ(dutyDate(noWarn), d(2028, 3, 15));
    EXPECT_EQ(warnDate(noWarn), date(2028, 3, 8));
    EXPECT_FALSE(delayed(noWarn));

    // One day before the postponed reminder nothing shows. The list was cleared before the 14th,
    // so the passes of the 16th and 19th have added nothing to it.
    on(d(2027, 3, 19));
    pass();
    EXPECT_EQ(answerer.shown, (QList<qint64>{answered, ignored}));  // the 14th only
    // The postponed reminder comes up on its day. Done moves the duty a year on from its own date,
    // to 15 March 2028, sets the usual reminder a week earlier and takes the delayed flag away.
    on(d(2027, 3, 20));
    markDone = true;
    pass();
    EXPECT_EQ(answerer.shown.last(), answered);
    EXPECT_EQ(dutyDate(answered), d(2028, 3, 15));
    EXPECT_EQ(warnDate(answered), date(2028, 3, 8));
    EXPECT_FALSE(delayed(answered));
    // Its reminder date was empty until the roll set one in 2028, so it never fell due here.
    EXPECT_FALSE(answerer.shown.contains(noWarn));
}

// Done counts from the duty's own date, not from today: 29 February 2012 becomes 28 February 2013
// although the clock says 2027. With 1439 minutes the lead is 0 days, so the reminder falls on the
// same day as the duty.
TEST_F(DutiesTest, DoneMovesOneCalendarYearAndAnAnswerOnAStaleRowIsNotAppliedAgain)
{
    warnMinutes(QStringLiteral("1439"));
    const qint64 id = addDuty(date(2012, 2, 29), date(2012, 2, 29));
    // Taken once and used for every answer below; after the first Done it no longer matches the
    // row, and that mismatch is what gets the later answers turned down.
    const DutyDates shown = shownDates(id);
    EXPECT_EQ(DutyDone(State().CommonDBPath, id, shown, DutyWarnLeadDays()), DutyAnswerResult::Saved);
    EXPECT_EQ(dutyDate(id), d(2013, 2, 28));
    EXPECT_EQ(warnDate(id), date(2013, 2, 28));
    // The same window's answer once more (a second computer showed the same row).
    EXPECT_EQ(DutyDone(State().CommonDBPath, id, shown, 0), DutyAnswerResult::AnsweredElsewhere);
    EXPECT_EQ(DutyPostpone(State().CommonDBPath, id, shown, d(2027, 3, 5)), DutyAnswerResult::AnsweredElsewhere);
    EXPECT_EQ(dutyDate(id), d(2013, 2, 28));
    EXPECT_EQ(warnDate(id), date(2013, 2, 28));
    // No duty has the next key, which is told apart from a row that was answered elsewhere.
    EXPECT_EQ(DutyDone(State().CommonDBPath, id + 1, shown, 0), DutyAnswerResult::Gone);
}

// Three duties seen from 10 March: one 5 days ahead, one due that day and one 5 days past and
// already delayed. They differ in the status text, its bold and underlined font, and the day
// proposed for the next reminder.
TEST_F(DutiesTest, TheWindowShowsTheStatusAndCaptionsByTheDaysLeft)
{
    on(d(2027, 3, 10));
    const qint64 future = addDuty(date(2027, 3, 15), date(2027, 3, 8));
    const qint64 today = addDuty(date(2027, 3, 10), date(2027, 3, 3));
    const qint64 passed = addDuty(date(2027, 3, 5), date(2027, 3, 20), true);

    auto w = window(future);
    EXPECT_TRUE(w->windowTitle().isEmpty());
    EXPECT_EQ(w->Label1->text(), QStringLiteral("15/03/2027"));
    EXPECT_EQ(w->Label1->x(), 0);
    EXPECT_EQ(w->Label1->width(), w->width());
    EXPECT_EQ(w->Label3->text(), QStringLiteral("Δήλωση μισθωτών"));
    EXPECT_EQ(w->Text2->toPlainText(), QStringLiteral("Υποβολή της ετήσιας δήλωσης στην εφορία."));
    EXPECT_TRUE(w->Label2->text().isEmpty());
    // With the duty still ahead the picker proposes tomorrow; for one due today or already past it
    // proposes today.
    EXPECT_EQ(w->DTPicker1->date(), d(2027, 3, 11));
    EXPECT_EQ(w->cmdPostpone->text(), GetMessage(163));
    EXPECT_FALSE(w->cmdRelFIle->isVisible());
    testsupport::saveTestPicture(w.get(), QStringLiteral("frmH_DutyShow"));
    // Days from today to the message used as the button's caption. Five days ahead is 15 March,
    // the duty's own day, which still brings up no prompt.
    const struct {
        int days, message;
    } captions[] = {{0, 162}, {1, 163}, {2, 164}, {5, 165}};
    for (const auto &c : captions) {
        w->DTPicker1->setDate(d(2027, 3, 10).addDays(c.days));
        EXPECT_EQ(w->cmdPostpone->text(), GetMessage(c.message)) << c.days;
    }
    EXPECT_EQ(prompts_.count(), 0);
    // A day before today is refused with a critical message, and the picker goes back to today, so
    // the caption returns to that of 0 days.
    prompts_.answer(Answer::Ok);
    w->DTPicker1->setDate(d(2027, 3, 7));
    EXPECT_EQ(w->DTPicker1->date(), d(2027, 3, 10));
    EXPECT_EQ(w->cmdPostpone->text(), GetMessage(162));
    ASSERT_EQ(prompts_.count(), 1);
    EXPECT_EQ(prompts_.lastText(), GetMessage(166));
    EXPECT_EQ(prompts_.messages()[0].request.icon, platform::ui::Icon::Critical);
    // The first day after the duty's own is only pointed out, with an information message.
    prompts_.answer(Answer::Ok);
    w->DTPicker1->setDate(d(2027, 3, 16));
    EXPECT_EQ(prompts_.lastText(), GetMessage(167));
    EXPECT_EQ(prompts_.messages()[1].request.icon, platform::ui::Icon::Information);
    w->reject();

    // The old window was rejected first, because the assignment builds and shows the new window
    // before it destroys the old one.
    w = window(today);
    EXPECT_EQ(w->Label2->text(), GetMessage(168));
    EXPECT_FALSE(w->Label2->font().bold());
    EXPECT_EQ(w->DTPicker1->date(), d(2027, 3, 10));
    EXPECT_EQ(w->cmdPostpone->text(), GetMessage(162));
    w->reject();

    w = window(passed);
    EXPECT_EQ(w->Label2->text(), GetMessage(169));
    EXPECT_TRUE(w->Label2->font().bold());
    EXPECT_TRUE(w->Label2->font().underline());
    EXPECT_EQ(w->DTPicker1->date(), d(2027, 3, 10));
    // Already delayed: a later date says nothing more.
    w->DTPicker1->setDate(d(2027, 3, 25));
    // Still the two prompts of the first window.
    EXPECT_EQ(prompts_.count(), 2);
    w->reject();
    // Once the last window is closed, no duty window is registered as the current one.
    EXPECT_EQ(DutyShowInstance(), nullptr);
}

// A file name that climbs out of the reports folder leaves the button hidden; a plain one shows
// it. Returning from the text viewer sets the window up afresh: the picker, moved to the 15th, is
// back on the 11th with the caption for tomorrow.
TEST_F(DutiesTest, TheTextButtonOpensTheViewerAndTheWindowComesBackAsOnOpening)
{
    on(d(2027, 3, 10));
    QFile f(platform::os::joinPath(State().ReportsFolderPath, QStringLiteral("x.rtf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi Οδηγίες για τη δήλωση.}");
    f.close();
    const qint64 climbing = addDuty(date(2027, 3, 15), date(2027, 3, 8), false, Variant(QStringLiteral("../x.rtf")));
    const qint64 plain = addDuty(date(2027, 3, 15), date(2027, 3, 8), false, Variant(QStringLiteral("x.rtf")),
                                 Variant(QStringLiteral("Οδηγίες")));

    auto w = window(climbing);
    EXPECT_FALSE(w->cmdRelFIle->isVisible());
    w->reject();

    w = window(plain);
    ASSERT_TRUE(w->cmdRelFIle->isVisible());
    w->DTPicker1->setDate(d(2027, 3, 15));
    EXPECT_EQ(w->cmdPostpone->text(), GetMessage(165));
    QString caption;
    bool maximised = false;
    // Queued before the click, because the click does not return while the modal viewer is open.
    // The call runs in the viewer's event loop, reads its state and closes it.
    QTimer::singleShot(0, [&] {
        auto *viewer = dynamic_cast<frmT_rtfShow *>(QApplication::activeModalWidget());
        if (!viewer) {
            ADD_FAILURE() << "no viewer";
            return;
        }
        caption = viewer->windowTitle();
        maximised = viewer->windowState() & Qt::WindowMaximized;
        viewer->reject();
    });
    w->cmdRelFIle->click();
    EXPECT_EQ(caption, QStringLiteral("Οδηγίες"));
    EXPECT_TRUE(maximised);
    EXPECT_EQ(w->DTPicker1->date(), d(2027, 3, 11));
    EXPECT_EQ(w->cmdPostpone->text(), GetMessage(163));
}

// Run only in the child process of the tests below.
TEST(DutyChild, DISABLED_HoldCommonWriteLock)
{
    // Runs in a second process, started by its full test name; the DISABLED_ prefix keeps it out
    // of ordinary runs.
    platform::db::Database db = platform::db::Database::open(qEnvironmentVariable("VARTO_CHILD_DB"));
    platform::db::Transaction t(db);
    // Changes no value but takes the write lock, which the open transaction keeps until the parent
    // sends a line and the test ends.
    db.execute(QStringLiteral("UPDATE DUTIES SET TITLE = TITLE"));
    // The parent waits for this word before it goes on, so it must be flushed at once.
    std::cout << "held" << std::endl;
    std::string line;
    std::getline(std::cin, line);
}

TEST(DutyChild, DISABLED_AnswerDone)
{
    // Works on the parent's data folder. The parent's fixed clock does not reach this process, so
    // it sets its own to the same day.
    testsupport::CoreStateTest::PointStateAt(qEnvironmentVariable("VARTO_CHILD_DATA"));
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2027, 3, 10), QTime(10, 0)));
    testsupport::ScriptedPrompts prompts;
    frmH_DutyShow w;
    w.PrpRecID = qEnvironmentVariable("VARTO_CHILD_DUTY").toLongLong();
    w.show();
    // Tells the parent that this window has read the duty. The answer waits for a line, which
    // gives the parent time to answer first and leave this window with old dates.
    std::cout << "shown " << w.Label1->text().toStdString() << std::endl;
    std::string line;
    std::getline(std::cin, line);
    prompts.answer(Answer::Ok);
    w.cmdDone->click();
    // Reports whether the window closed and what the user was told, for the parent to compare.
    std::cout << "answered " << (w.isVisible() ? "open " : "closed ") << prompts.lastText().toStdString() << std::endl;
}

// The duty's day has passed, so the roll wants to move it while another process holds the write
// lock. Both the roll and the Done button must then tell the user and leave the row as it was, and
// the window must stay open for another try.
TEST_F(DutiesTest, ALockedRowWaitsForTheNextPassAndAnAnswerUnderTheLockLeavesTheWindowOpen)
{
    on(d(2027, 3, 16));
    const qint64 id = addDuty(date(2027, 3, 15), date(2027, 3, 8));
    auto w = window(id);
    {
        testsupport::ChildTest child(QStringLiteral("DutyChild.DISABLED_HoldCommonWriteLock"),
                                     {{QStringLiteral("VARTO_CHILD_DB"), common_}});
        ASSERT_TRUE(child.waitForLine(QStringLiteral("held"))) << child.output().toStdString();
        // One prompt is expected for the failed roll, and the date stays for the next pass to
        // move.
        prompts_.answer(Answer::Ok);
        DutiesRefreshDates();
        ASSERT_EQ(prompts_.count(), 1);
        EXPECT_TRUE(prompts_.lastText().startsWith(QStringLiteral("Message number "))) << prompts_.lastText().toStdString();
        EXPECT_EQ(dutyDate(id), d(2027, 3, 15));

        prompts_.answer(Answer::Ok);
        w->cmdDone->click();
        EXPECT_TRUE(prompts_.lastText().startsWith(QStringLiteral("Το αρχείο είναι κατειλημμένο.")));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(dutyDate(id), d(2027, 3, 15));
        // Ends the child's wait and with it the lock; finish() is checked before the next try.
        child.writeLine(QStringLiteral("release"));
        EXPECT_TRUE(child.finish()) << child.output().toStdString();
    }
    // The same window succeeds now: nothing changed the row in between, so the dates it read still
    // match.
    w->cmdDone->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(dutyDate(id), d(2028, 3, 15));
}

// The child shows the duty first, but the parent presses Done first. The child's later Done meets
// a changed row: it is told so, its window closes, and the duty stays in 2028 instead of moving on
// to 2029.
TEST_F(DutiesTest, TwoProgramsShowOneDueDutyAndOnlyTheFirstDoneMovesIt)
{
    on(d(2027, 3, 10));
    const qint64 id = addDuty(date(2027, 3, 15), date(2027, 3, 8));
    testsupport::ChildTest child(QStringLiteral("DutyChild.DISABLED_AnswerDone"),
                                 {{QStringLiteral("VARTO_CHILD_DATA"), State().DataFolderPath},
                                  {QStringLiteral("VARTO_CHILD_DUTY"), QString::number(id)}});
    // Without this wait the child might read the duty after it had moved, and its answer would
    // then be a valid one.
    ASSERT_TRUE(child.waitForLine(QStringLiteral("shown 15/03/2027"))) << child.output().toStdString();
    auto w = window(id);
    w->cmdDone->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(dutyDate(id), d(2028, 3, 15));
    child.writeLine(QStringLiteral("go"));
    const QString told = QStringLiteral("answered closed ") + GetMessage(1047);
    // Looks for the first 40 characters only: the 16 of the prefix and the first 24 of the
    // message.
    EXPECT_TRUE(child.waitForLine(told.left(40))) << child.output().toStdString();
    EXPECT_TRUE(child.finish()) << child.output().toStdString();
    EXPECT_EQ(dutyDate(id), d(2028, 3, 15));
    EXPECT_EQ(warnDate(id), date(2028, 3, 8));
}

}  // namespace
