// The automatic issue of receipts: its period, the walk over a list (with a list that stands for
// the students window's), and the window run over the students window with the payment dialog.
#include "money_fixture.h"

#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "payments/auto_receipts.h"
#include "payments/frmO_AutoAPY.h"
#include "payments/frmStudPayment.h"
#include "platform/os/clock.h"
#include "students/StudentsForm.h"
#include "students/students.h"
#include "students/students_state.h"
#include "support/recording_launcher.h"
#include "support/test_pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace varto;
using platform::Money;
using platform::Variant;

namespace testsupport {

namespace {

// The result is taken without a check, so the text must be a valid amount. A decimal comma is read
// too, as in "12,5".
Money money(const char *text)
{
    return *Money::fromText(QString::fromLatin1(text));
}

// A list of students with their amounts, and what the run did with them.
struct FakeWalk : AutoReceiptsWalk {
    // This list and the next go together by position; add() keeps them in step.
    QList<AutoReceiptStudent> students;
    QList<Money> amounts;
    // The current row, counted from 0. A test sets it before the run to say where the user stood.
    int position = 0;
    // `log` holds the lines meant for the user and `calls` the order of the steps that the tests
    // compare.
    QStringList log, calls;
    // By default each issue succeeds and gives the student's ID as the document's. A test replaces
    // this to make one fail with a result of 0 and a reason.
    std::function<AutoReceiptResult(const AutoReceiptStudent &)> issue = [](const AutoReceiptStudent &s) {
        return AutoReceiptResult{s.id, QString()};
    };
    // Runs inside the pause between students, the place where a real stop would arrive.
    std::function<void()> onPause;

    int listCount() override { return int(students.size()); }
    void listMoveTo(int p) override { position = p; }
    // Moves to the student when found and notes it as "back N", which shows the return to the row
    // of the start. When not found, the position stays and nothing is noted.
    bool listFindAgm(qint64 agm) override
    {
        for (int i = 0; i < students.size(); ++i)
            if (students[i].agm == agm) {
                position = i;
                calls << QStringLiteral("back %1").arg(agm);
                return true;
            }
        return false;
    }
    // The position must be inside the list, so the run may not ask for a student of an empty list.
    AutoReceiptStudent listCurrent() override { return students.at(position); }
    // The amount is that of the current row and the student passed in is not looked at, so the run
    // must ask before it moves on.
    Money amountOf(const AutoReceiptStudent &) override { return amounts.at(position); }
    void studentShow(const QString &) override {}
    void logLine(const QString &line) override { log << line; }
    AutoReceiptResult documentIssue(const AutoReceiptStudent &s, Money amount) override
    {
        // The last number is the running flag at the moment of issue. "issue 21 50,00 1" shows
        // that the flag was already set while the document was made.
        calls << QStringLiteral("issue %1 %2 %3").arg(s.agm).arg(amount.toGreekText()).arg(int(State().AutoReceiptsRunning));
        return issue(s);
    }
    void pause() override
    {
        if (onPause)
            onPause();
    }
    void runningShow(bool running) override { calls << (running ? QStringLiteral("running") : QStringLiteral("idle")); }

    void add(qint64 agm, const char *surname, const char *amount)
    {
        AutoReceiptStudent s;
        // The ID differs from the student number, so that taking one for the other would show.
        s.id = agm * 10;
        s.agm = agm;
        s.surname = QString::fromUtf8(surname);
        s.name = QStringLiteral("Ν.");
        students << s;
        amounts << money(amount);
    }
};

}  // namespace

// Prepares what a run needs before it may start, and offers the students window with known debts
// for the tests that go through the real windows.
class AutoReceipts : public MoneyTest {
protected:
    void SetUp() override
    {
        MoneyTest::SetUp();
        StudentsCardStatePrepare(State());
        State().CurrentSchoolID = 1;
        State().CurrentUserName = QStringLiteral("Δοκιμαστής");
        // A run keeps an undo copy here first, and does not start when it cannot.
        QDir().mkpath(State().UndoFolderPath);
        // runActions() reads this database, so it must exist even where no run writes to it.
        UserActionsDBEnsure();
    }
    void TearDown() override
    {
        // The state outlives the test, so a run that broke off must not leave the next test with
        // the flag set.
        State().AutoReceiptsRunning = false;
        // The main window goes first and takes its child windows with it. The students window is
        // looked up only after that, so it is not deleted twice.
        delete main_;
        if (StudentsForm *f = StudentsFormInstance(false))
            delete f;
        MoneyTest::TearDown();
    }
    QStringList runActions() const
    {
        // group_concat gives null when there are no rows; coalesce makes that an empty text, and
        // skipping empty parts makes it an empty list.
        return scalar(State().UserActionsDBPath,
                      QStringLiteral("SELECT coalesce(group_concat(ActionData, ','), '') FROM Actions "
                                     "WHERE ActionTitle = 'Αυτόματα παραστατικά'"))
            .toString()
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    // The e-invoice sender present, income documents sent, and receipts to be sent.
    void senderReady()
    {
        const QString program = path(QStringLiteral("bin/Parvolo"));
        QDir().mkpath(path(QStringLiteral("bin")));
        QFile f(program);
        // An empty file is enough for this setup: the tests record the launches and do not run the
        // program.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        setting(QStringLiteral("MyDataEXEPath"), program);
        setting(QStringLiteral("MyDataIncomeActive"), QStringLiteral("True"));
        setting(QStringLiteral("MyDataSendManually"), QStringLiteral("False"));
        exec(branch_, QStringLiteral("UPDATE FIRMA SET myDataBranch = 0, AADEUserID = 'u', AADESubscriptionKey = 'k', "
                                     "AFM = '099999999'"));
        exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET MustSendToMyData = 1"));
    }
    // Three students in the list's order (by surname): Άλφα owes 50 in March (and 40 in April),
    // Βήτα 0, Γάμμα has paid 10 more than charged; the students window open on Βήτα.
    StudentsForm *studentsOpen()
    {
        // The IDs differ from the student numbers, and the index column holds the surname in
        // capitals without accents, which gives the order of the list.
        exec(branch_, QStringLiteral("INSERT INTO M_MASTER (ID, AGM, EPVNYMO, ONOMA, EPVNYMO_INDEX) VALUES "
                                     "(1, 21, 'Άλφα', 'Άννα', 'ΑΛΦΑ'), (2, 22, 'Βήτα', 'Βάσω', 'ΒΗΤΑ'), "
                                     "(3, 23, 'Γάμμα', 'Γιώργος', 'ΓΑΜΜΑ')"));
        // Up to the end of March Άλφα owes 50, Βήτα 30 - 30 = 0 and Γάμμα 20 - 30 = -10. The April
        // charge of Άλφα lies outside the period, and the charge of Γάμμα on 31 March tests that
        // its last day belongs to it.
        exec(branch_, QStringLiteral("INSERT INTO M_DEBTS (AGM, SCHOOL_ID, MAUHMA, AITIA, XREVSH, DISCOUNT, PISTVSH, HMER_XRE, "
                                     "ACCOUNT_NO) VALUES (21, 1, 'Πιάνο', 'Μάρτιος', 50, 0, 0, '2026-03-10', '73.00'), "
                                     "(21, 1, 'Πιάνο', 'Απρίλιος', 40, 0, 0, '2026-04-10', '73.00'), "
                                     "(22, 1, 'Βιολί', 'Μάρτιος', 30, 0, 30, '2026-03-10', '73.00'), "
                                     "(23, 1, 'Κιθάρα', 'Μάρτιος', 20, 0, 30, '2026-03-31', '73.00')"));
        // This value comes back as the last field of documents().
        setting(QStringLiteral("ApodAutoPaymentSource"), QStringLiteral("6"));
        main_ = new QMainWindow;
        StudentsFormOpen(main_);
        // Positions count from 0, so this is Βήτα. Starting away from the first row shows both
        // that the run begins at the top and that it returns.
        StudentsListMoveTo(1);
        return StudentsFormInstance(false);
    }
    QString documents() const
    {
        // One document per part, its fields in the order of the columns named here, so a single
        // comparison checks all that matters in it.
        return fields(branch_, QStringLiteral("SELECT group_concat(printf('%d/%s/%.2f/%.2f/%d/%d/%d/%d', AGM, DATE, AMMOUNT, "
                                              "C_AMMOUNT, ONCREDIT, AutoCreated, MDToBeSent, PaymentSource), ' | ') FROM O_APOD"));
    }

    QMainWindow *main_ = nullptr;
    // Fixes today at 15 March 2026, on which the default period and the dates expected below rest.
    // As a member it holds from before SetUp() until after TearDown().
    platform::os::ScopedFixedClock clock_{QDateTime(QDate(2026, 3, 15), QTime(9, 0))};
};

TEST(AutoReceiptsPeriod, TheMonthOfTheDay)
{
    // Covers a month of 31 days, February with and without a leap day, and December, where the
    // next month falls in another year. The document date is the last day of the period each time.
    struct Case {
        QDate day, from, to;
    } cases[] = {
        {QDate(2026, 3, 15), QDate(2026, 3, 1), QDate(2026, 3, 31)},
        {QDate(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2025, 2, 28), QDate(2025, 2, 1), QDate(2025, 2, 28)},
        {QDate(2025, 12, 31), QDate(2025, 12, 1), QDate(2025, 12, 31)},
    };
    for (const Case &c : cases) {
        const AutoReceiptsPeriod p = AutoReceiptsPeriodOf(c.day);
        EXPECT_EQ(p.from, c.from);
        EXPECT_EQ(p.to, c.to);
        EXPECT_EQ(p.documentDate, c.to);
    }
}

TEST_F(AutoReceipts, TheWalkIssuesForWhatIsOwedAndListsWhatItPassesBy)
{
    FakeWalk w;
    w.add(21, "Άλφα", "50");
    w.add(22, "Βήτα", "0");
    w.add(23, "Γάμμα", "-10");
    w.add(24, "Δέλτα", "12,5");
    // The user stands on Γάμμα. The run must still begin with Άλφα and go back to 23 at the end.
    w.position = 2;
    // The last student's issue fails, which must be counted and logged without upsetting the end
    // steps.
    w.issue = [](const AutoReceiptStudent &s) {
        return s.agm == 24 ? AutoReceiptResult{0, QStringLiteral("Η χρέωση Πιάνο οφείλει πλέον 0,00")} : AutoReceiptResult{5, {}};
    };
    const AutoReceiptsSummary r = AutoReceiptsRun(w);
    EXPECT_TRUE(r.started);
    // Of the four, Άλφα gets a document, Βήτα with 0 and Γάμμα with -10 are passed by, and Δέλτα
    // fails.
    EXPECT_EQ(r.documents, 1);
    EXPECT_EQ(r.skipped, 2);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(w.calls, (QStringList{QStringLiteral("running"), QStringLiteral("issue 21 50,00 1"),
                                    QStringLiteral("issue 24 12,50 1"), QStringLiteral("back 23"), QStringLiteral("idle")}));
    // A student who owes gets a line with the name before the issue, and a failure adds a second
    // line with its reason. One passed by gets the single line with the amount.
    EXPECT_EQ(w.log, (QStringList{QStringLiteral("21 - Άλφα Ν."), GetMessage(1155, {Variant("22 - Βήτα Ν."), Variant("0,00")}),
                                  GetMessage(1155, {Variant("23 - Γάμμα Ν."), Variant("-10,00")}), QStringLiteral("24 - Δέλτα Ν."),
                                  GetMessage(1156, {Variant("24 - Δέλτα Ν."),
                                                    Variant("Η χρέωση Πιάνο οφείλει πλέον 0,00")})}));
    EXPECT_FALSE(State().AutoReceiptsRunning);
    EXPECT_EQ(runActions(), QStringList{QStringLiteral("Εκκίνηση")});
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT Procedure FROM UndoFiles")), Variant("frmO_AutoAPY-Start_Click"));
}

TEST_F(AutoReceipts, StopEmptyListAndWhatStopsARunBeforeItStarts)
{
    // a stop in the pause ends the walk after the student in hand; the end steps still run
    {
        // Must exist before the run, so that the hand-off at the end is recorded and nothing is
        // really launched.
        RecordingLauncher launcher;
        senderReady();
        FakeWalk w;
        w.add(21, "Άλφα", "50");
        w.add(22, "Βήτα", "30");
        // The pause after Άλφα sets the stop, so Βήτα is never issued although 30 is owed.
        w.onPause = [] { AutoReceiptsStop(); };
        const AutoReceiptsSummary r = AutoReceiptsRun(w);
        EXPECT_TRUE(r.stopped);
        EXPECT_EQ(w.calls, (QStringList{QStringLiteral("running"), QStringLiteral("issue 21 50,00 1"), QStringLiteral("back 21"),
                                        QStringLiteral("idle")}));
        // What was issued before the stop is still handed to the sender.
        EXPECT_EQ(launcher.count(), 1);
        EXPECT_EQ(runActions(), (QStringList{QStringLiteral("Εκκίνηση"), QStringLiteral("Διακοπή")}));
    }
    // a list of one ends after it; an empty list runs only the end steps
    {
        FakeWalk w;
        w.add(21, "Άλφα", "50");
        AutoReceiptsRun(w);
        EXPECT_EQ(w.calls, (QStringList{QStringLiteral("running"), QStringLiteral("issue 21 50,00 1"), QStringLiteral("back 21"),
                                        QStringLiteral("idle")}));
    }
    {
        FakeWalk w;
        // The run counts as started, but with no student to return to there is no "back" among the
        // calls.
        const AutoReceiptsSummary r = AutoReceiptsRun(w);
        EXPECT_TRUE(r.started);
        EXPECT_EQ(w.calls, (QStringList{QStringLiteral("running"), QStringLiteral("idle")}));
    }
    // without the right to take payments, or without the undo copy, nothing starts
    ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::Ok);
    // The runs above have already written actions, so the refused ones are measured against this
    // count and not against zero.
    const int actionsBefore = int(runActions().size());
    // The refusal comes first because the second case deletes the undo folder, which stays gone
    // for the rest of the test.
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "operation 51 refused" : "no undo copy");
        if (refused) {
            State().CurrentUserOperationsExcluded = QStringLiteral("51");
        } else {
            State().CurrentUserOperationsExcluded.clear();
            QDir(State().UndoFolderPath).removeRecursively();
        }
        FakeWalk w;
        w.add(21, "Άλφα", "50");
        const AutoReceiptsSummary r = AutoReceiptsRun(w);
        EXPECT_FALSE(r.started);
        // Not even "running" is shown: both checks come before the window is told of a run.
        EXPECT_TRUE(w.calls.isEmpty());
        EXPECT_FALSE(State().AutoReceiptsRunning);
        EXPECT_EQ(runActions().size(), actionsBefore);
    }
    // One message for each of the two cases.
    EXPECT_EQ(prompts.count(), 2);
}

TEST_F(AutoReceipts, TheWindowRunsOverTheStudentsWindowWithThePaymentDialog)
{
    RecordingLauncher launcher;
    senderReady();
    studentsOpen();
    frmO_AutoAPY w;
    // The defaults come from the fixed clock: the month of 15 March 2026.
    EXPECT_EQ(w.DTPickerFrom->date(), QDate(2026, 3, 1));
    EXPECT_EQ(w.DTPickerTo->date(), QDate(2026, 3, 31));
    EXPECT_EQ(w.DTPDateOnAPY->date(), QDate(2026, 3, 31));
    EXPECT_TRUE(w.cmdStop->isHidden());
    w.show();
    // Lets the window be shown and placed before its position is read, to be compared after the
    // run.
    QApplication::processEvents();
    const QPoint where = w.pos();
    bool runningSeen = false;
    // The click on start does not return until the run is over. The timer looks at the window from
    // the events that the run lets through, and notes whether it was seen locked with its stop
    // button showing.
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (w.running() && !w.Frame1->isEnabled() && w.cmdStop->isVisible())
            runningSeen = true;
    });
    look.start();
    QTest::mouseClick(w.cmdStart, Qt::LeftButton);
    look.stop();
    EXPECT_TRUE(runningSeen);
    saveTestPicture(&w, QStringLiteral("frmO_AutoAPY"));

    // one document on credit for Άλφα's March charge, dated the period's last day
    EXPECT_EQ(documents(), QStringLiteral("21/2026-03-31/50.00/50.00/1/1/1/6"));
    EXPECT_EQ(w.Text1->toPlainText().split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("21 - Άλφα Άννα"), GetMessage(1155, {Variant("22 - Βήτα Βάσω"), Variant("0,00")}),
                           GetMessage(1155, {Variant("23 - Γάμμα Γιώργος"), Variant("-10,00")})}));
    EXPECT_EQ(w.lblCurName->text(), QStringLiteral("23 - Γάμμα Γιώργος"));
    // one hand-off of what waits, at the end
    ASSERT_EQ(launcher.count(), 1);
    EXPECT_EQ(launcher.records().front().arguments, (QStringList{QStringLiteral("P001"), QStringLiteral("99"), QStringLiteral("0")}));
    // the list back on the student of the start, the window back in its place and idle
    EXPECT_EQ(StudentsListPosition(), 1);
    EXPECT_EQ(w.pos(), where);
    EXPECT_TRUE(w.Frame1->isEnabled());
    EXPECT_TRUE(w.cmdStop->isHidden());
    EXPECT_FALSE(State().AutoReceiptsRunning);
    QTest::mouseClick(w.cmdExit, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(AutoReceipts, TheStopButtonAndTheOperatorsConfirmation)
{
    studentsOpen();
    // With the payments taken away the amounts are 50, 30 and 20, so a run left alone would open
    // three dialogs.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET PISTVSH = 0"));  // all three owe
    // With this setting the dialog waits for the operator to save and does not save by itself.
    setting(QStringLiteral("ApodAutoCheckEveryOne"), QStringLiteral("True"));
    frmO_AutoAPY w;
    w.show();
    // each dialog waits for the operator: it cannot be left but by saving; the first save is
    // followed by the stop
    int dialogs = 0;
    // The run blocks inside each dialog, so the operator's clicks have to come from a timer.
    QTimer operatorAtDesk;
    operatorAtDesk.setInterval(10);
    QObject::connect(&operatorAtDesk, &QTimer::timeout, [&] {
        // The cast gives null for no modal window or for another kind. The save button is disabled
        // until the dialog is ready, and until then the next tick tries again.
        auto *d = dynamic_cast<frmStudPayment *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible() || !d->Command1->isEnabled())
            return;
        ++dialogs;
        EXPECT_FALSE(d->Command2->isEnabled());
        EXPECT_TRUE(d->chkCredit->isChecked());
        d->Command1->click();
        // Pressed while the first student is still in hand: that document is kept and no second
        // dialog opens.
        w.cmdStop->click();
    });
    operatorAtDesk.start();
    QTest::mouseClick(w.cmdStart, Qt::LeftButton);
    operatorAtDesk.stop();
    EXPECT_EQ(dialogs, 1);
    // The one document belongs to Άλφα, though all three owe.
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT group_concat(AGM) FROM O_APOD")), QStringLiteral("21"));
    EXPECT_EQ(w.Text1->toPlainText(), QStringLiteral("21 - Άλφα Άννα"));
    // After a stop the list also returns to Βήτα, where it stood at the start.
    EXPECT_EQ(StudentsListPosition(), 1);
    EXPECT_TRUE(w.cmdStop->isHidden());
    EXPECT_TRUE(w.Frame1->isEnabled());
}

}  // namespace testsupport
