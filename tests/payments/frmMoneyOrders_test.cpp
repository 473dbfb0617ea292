// The money-order window driven offscreen: how it opens, the runs grid and its re-export button,
// the two questions, a whole run with what it reports, a run held by another computer, and the
// cash book's menu that opens it.
#include "money_orders_fixture.h"

#include "accounting/accounting.h"
#include "core/messages_counters.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "support/modal_window.h"
#include "support/recording_launcher.h"
#include "support/test_pictures.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;
using testsupport::kAfmA;

namespace {

// Keeps the window as a member and shows it without a modal loop, so a test can click its buttons
// in line and then look at what stayed behind: the signal file, the MoneyOrderActions rows and the
// operator's log. Answers must be queued in prompts_ before the click that asks for them.
class MoneyOrdersWindow : public testsupport::MoneyOrdersTest {
protected:
    // The window goes first, while the base fixture's data still stands. The cash book's entry is
    // set outside this fixture's members, so it is emptied here, or an entry set in one test could
    // reach the next.
    void TearDown() override
    {
        form_.reset();
        CashBookEntrySet(QStringLiteral("frmMoneyOrders"), {});
        MoneyOrdersTest::TearDown();
    }
    // A second call destroys the earlier window, so the reference holds until the next open() or
    // TearDown.
    frmMoneyOrders &open()
    {
        form_ = std::make_unique<frmMoneyOrders>();
        form_->show();
        return *form_;
    }
    // A day of the month before this one, the month the window opens on.
    static QString lastMonth(int day)
    {
        // Year and month alone are taken from the shifted date, since addMonths cuts the day to
        // the month's length (31 March gives the end of February). The day passed must exist in
        // whatever month comes out: keep it within 1 to 28, or the date is invalid and the text
        // empty.
        const QDate d = platform::os::today().addMonths(-1);
        return QDate(d.year(), d.month(), day).toString(Qt::ISODate);
    }
    bool signalThere() const { return QFileInfo::exists(MoneyOrderSignalPath()); }
    qint64 runs() const { return count(QStringLiteral("SELECT count(*) FROM MoneyOrderActions")); }
    // The log is a database of its own, reached by its path. The title goes into the SQL as it is,
    // so it must hold no single quote.
    qint64 actions(const QString &title) const
    {
        return scalar(State().UserActionsDBPath, QStringLiteral("SELECT count(*) FROM Actions WHERE ActionTitle = '%1'").arg(title))
            .toInt();
    }

    // By member order launcher_ would be destroyed before the window; the reset in TearDown makes
    // the window go first.
    std::unique_ptr<frmMoneyOrders> form_;
    testsupport::RecordingLauncher launcher_;
};

TEST_F(MoneyOrdersWindow, OpensOnLastMonthWithTheCommentHintSelectedAndTheRunsListed)
{
    // September has a count of 14 and October is stored without one. That difference decides below
    // whether the selected run can be exported again.
    exec(branch_, QStringLiteral("INSERT INTO MoneyOrderActions (ActionName, PeriodStartDate, PeriodEndDate, SumOfRecords, "
                                 "UserName) VALUES ('Σεπτέμβριος 2025', '2025-09-01', '2025-09-30', 14, 'Δοκιμαστής')"));
    exec(branch_, QStringLiteral("INSERT INTO MoneyOrderActions (ActionName, PeriodStartDate, PeriodEndDate) "
                                 "VALUES ('Οκτώβριος 2025', '2025-10-01', '2025-10-31')"));
    frmMoneyOrders &f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Χρηματικοί κατάλογοι (έκδοση)"));
    const QDate today = platform::os::today();
    EXPECT_EQ(f.DTPicker->date(), today.addMonths(-1));
    EXPECT_EQ(f.DTPicker->maximumDate(), today);
    const MoneyOrderPeriod p = MoneyOrderPeriodOf(today.addMonths(-1));
    EXPECT_EQ(f.Label1[0]->text(), p.start.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") +
                                       p.end.toString(QStringLiteral("dd/MM/yyyy")));
    // A day inside the month stands for the whole month: 10 February 2024 gives the 1st to the
    // 29th, a leap year.
    f.DTPicker->setDate(QDate(2024, 2, 10));
    EXPECT_EQ(f.Label1[0]->text(), QStringLiteral("01/02/2024 - 29/02/2024"));
    // A date past the maximum is cut to it, not ignored: the picker moves from 10 February 2024 to
    // today.
    f.DTPicker->setDate(today.addMonths(1));
    EXPECT_EQ(f.DTPicker->date(), today) << "never past today";

    EXPECT_EQ(f.txtUserComment->selectedText(), QStringLiteral("Γράψτε εδώ το σχολιό σας για τον συγκεκριμένο κατάλογο"));
    EXPECT_FALSE(f.PBar1->isVisible());
    EXPECT_EQ(f.signalFilePath(), State().DataFolderPath + QStringLiteral("/MoneyOrderIsRunning.Sgn"));

    // Of the 14 columns 9 are shown, so five are hidden: the four unwritten fields and one more.
    QStringList shown;
    QAbstractItemModel *m = f.dbGridMoneyOrderActions->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (!f.dbGridMoneyOrderActions->isColumnHidden(c))
            shown << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shown.size(), 9);
    EXPECT_EQ(m->columnCount(), 14) << "the four unwritten fields are there, hidden";
    EXPECT_EQ(f.dtMoneyOrderActions->value(0, QStringLiteral("ActionName")).toString(), QStringLiteral("Οκτώβριος 2025"))
        << "newest first";
    EXPECT_FALSE(f.cmdReExport->isEnabled()) << "a run without a count";
    // Row 1 is September, the run with a count; going back to row 0 must disable the button again,
    // so its state follows the selection both ways.
    f.dbGridMoneyOrderActions->selectRow(1);
    EXPECT_TRUE(f.cmdReExport->isEnabled());
    testsupport::saveTestPicture(&f, QStringLiteral("frmMoneyOrders"));
    f.dbGridMoneyOrderActions->selectRow(0);
    EXPECT_FALSE(f.cmdReExport->isEnabled());
}

TEST_F(MoneyOrdersWindow, NoToEitherQuestionLeavesNoSignalAndNoRun)
{
    // There is a charge in the period, so finding no run afterwards comes from the answers and not
    // from a lack of charges.
    student(1, kAfmA, "Αλεξίου", "Νίκος");
    charge(1, lastMonth(5).toLatin1().constData(), 100);
    frmMoneyOrders &f = open();
    prompts_.answer(Answer::No);
    f.cmdCreateMoneyOrder->click();
    // The first click spent one answer on the first question. This click asks it again and goes on
    // to the second, so texts 1 and 2 are both from this click, three prompts in all.
    prompts_.answer(Answer::Yes).answer(Answer::No);
    f.cmdCreateMoneyOrder->click();
    ASSERT_EQ(prompts_.count(), 3);
    EXPECT_EQ(prompts_.texts()[1], GetMessage(293));
    EXPECT_EQ(prompts_.texts()[2], GetMessage(294));
    EXPECT_EQ(prompts_.messages()[2].request.defaultButton, 2) << "No is the default";
    EXPECT_FALSE(signalThere());
    EXPECT_EQ(runs(), 0);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(MoneyOrdersWindow, ARunStoresTellsWritesAndRemovesItsSignal)
{
    // Both students have a charge in the period, but student 2 has an empty value where student 1
    // has kAfmA. The run counts one record, and message 297 carries the 2.
    student(1, kAfmA, "Αλεξίου", "Νίκος");
    student(2, "", "Βλάχου", "Άννα");
    charge(1, lastMonth(5).toLatin1().constData(), 100);
    charge(2, lastMonth(6).toLatin1().constData(), 30);
    frmMoneyOrders &f = open();
    // In order: the two questions, the notice about student 2 and the closing message. The count
    // is asserted before texts 2 and 3 are read, as a shorter list would make those indexes
    // invalid.
    prompts_.answer(Answer::Yes).answer(Answer::Yes).answer(Answer::Ok).answer(Answer::Ok);
    f.cmdCreateMoneyOrder->click();
    ASSERT_EQ(prompts_.count(), 4) << prompts_.texts().join('\n').toStdString();
    EXPECT_EQ(prompts_.texts()[2], GetMessage(297, {Variant(QStringLiteral("2"))}));
    EXPECT_EQ(prompts_.texts()[3], GetMessage(295));
    EXPECT_FALSE(signalThere());
    EXPECT_EQ(runs(), 1);
    // With one row in the table this reads the run's number, which then names the errors file, the
    // export file and the logged re-export.
    const qint64 n = count(QStringLiteral("SELECT ActionNo FROM MoneyOrderActions"));
    // The hint was never typed over, so it is stored as the comment; the 1 after the slash is
    // SumOfRecords.
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT Comments, SumOfRecords FROM MoneyOrderActions")),
              QStringLiteral("Γράψτε εδώ το σχολιό σας για τον συγκεκριμένο κατάλογο/1"));
    EXPECT_EQ(fileText(MoneyOrderErrorsFilePath(n)), GetMessage(297, {Variant(QStringLiteral("2"))}) + QStringLiteral("\r\n\r\n"));
    EXPECT_TRUE(QFileInfo::exists(State().DataFolderPath + QStringLiteral("/XK/%1_xk.txt").arg(n)));
    EXPECT_EQ(actions(QStringLiteral("Δημιουργία χρηματικού καταλόγου")), 1);
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT count(*) FROM UndoFiles")).toInt(), 1);
    EXPECT_FALSE(f.PBar1->isVisible());
    EXPECT_TRUE(f.Label1[1]->text().isEmpty());
    EXPECT_EQ(f.dtMoneyOrderActions->rowCount(), 1) << "the grid lists the new run";

    // Its re-export.
    prompts_.answer(Answer::Ok);
    // The stored count of 1 is what lets this row be exported again, as the first test shows for a
    // run with a count.
    f.dbGridMoneyOrderActions->selectRow(0);
    f.cmdReExport->click();
    EXPECT_EQ(prompts_.lastText(), GetMessage(292));
    EXPECT_EQ(actions(QStringLiteral("Επανεξαγωγή χρηματικού καταλόγου: %1").arg(n)), 1);
}

TEST_F(MoneyOrdersWindow, ARunHeldElsewhereIsRefusedWithItsHolderAndTheWindowCloses)
{
    const QString text = QStringLiteral("10.0.0.7 ΓΡΑΦΕΙΟ\r\nmaria\r\nΜαρία\r\n");
    QString holder;
    // Plays the other computer: the signal is on disk before the window opens. Opening queues no
    // answer, so the refusal belongs to the click.
    ASSERT_TRUE(MoneyOrderSignalCreate(MoneyOrderSignalPath(), text, &holder));
    frmMoneyOrders &f = open();
    prompts_.answer(Answer::Ok);
    f.cmdCreateMoneyOrder->click();
    // The whole list is compared: the refusal is the one prompt, neither question is asked, and
    // the holder's text comes back unchanged inside it.
    EXPECT_EQ(prompts_.texts(), QStringList{GetMessage(290, {Variant(text)})});
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(runs(), 0);
    EXPECT_TRUE(signalThere()) << "another's signal stays";
}

TEST_F(MoneyOrdersWindow, TheCashBookMenuOpensItAfterTheRightsCheck)
{
    // The setting and the install come before the cash book is built, so that its menu item is
    // there and enabled when the window is made.
    setting(QStringLiteral("MOEnableMenu"), QStringLiteral("True"));
    MoneyOrdersInstall();
    frmO_Tameio cashBook;
    cashBook.show();
    ASSERT_TRUE(cashBook.mnuMoneyOrders->isEnabled());
    State().CurrentUserOperationsExcluded = QStringLiteral("139");
    prompts_.answer(Answer::Ok);
    cashBook.mnuMoneyOrders->trigger();
    EXPECT_EQ(prompts_.count(), 1) << "operation 139 refused";
    State().CurrentUserOperationsExcluded.clear();
    // The handler is set up before the trigger, because a modal window holds trigger() until it
    // closes. The flag proves that the window came up; without it a menu that opened nothing would
    // pass.
    bool shown = false;
    testsupport::whileModal<frmMoneyOrders>(
        [&](frmMoneyOrders &m) {
            shown = true;
            m.cmdEnd->click();
        },
        [](frmMoneyOrders &m) { m.reject(); });
    cashBook.mnuMoneyOrders->trigger();
    EXPECT_TRUE(shown);
}

}  // namespace
