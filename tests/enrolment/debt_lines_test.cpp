// The debt lines editor: integrity marks added at opening, X and P with their totals, the carry to
// later regular fees, the deletion mark, the rules on fixed charges, and the one write at closing.

#include "enrolment/frmS_DebtEditHidden.h"

#include "enrolment_fixture.h"
#include "grid_typing.h"

#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "lib/db_access.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using namespace varto;
using platform::Money;
using platform::Variant;
using platform::ui::Answer;

// Holds the one session_ that loaded() fills, and the helpers that put charges and marks straight
// into the branch database. Rows are expected in the order of insertion, so a row number in the
// tests is the position of its charge() call.
class DebtLinesTest : public testsupport::EnrolmentTest {
protected:
    // A charge of student 7's piano enrolment; its M_DEBT_ID.
    qint64 charge(const QString &reason, const char *amount, bool regular = true, const char *paid = "0",
                  const char *receipt = nullptr)
    {
        // Student, enrolment, lesson, due date and DEBTORDER are the same for all charges made
        // here, so the rows differ in reason, amounts, ORDIN_FEE and receipt alone. AR_APOD is
        // null unless a receipt is passed.
        exec(branch_,
             QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, LESSON_ID, MAUHMA, SCHOOL_ID, AITIA, XREVSH, DISCOUNT, "
                            "PISTVSH, HMER_XRE, ORDIN_FEE, USER, AR_APOD, DEBTORDER) VALUES (7, 10, 1, 'Πιάνο', 1, ?, ?, "
                            "0, ?, '2024-10-20', ?, 'op', ?, 1)"),
             {Variant(reason), Variant(*Money::fromText(QString::fromLatin1(amount))),
              Variant(*Money::fromText(QString::fromLatin1(paid))), Variant(regular),
              receipt ? Variant(QString::fromLatin1(receipt)) : Variant::null()});
        // The highest id is the row just inserted, as long as ids rise and nothing else inserts
        // between the two calls.
        return scalar(branch_, QStringLiteral("SELECT max(M_DEBT_ID) FROM M_DEBTS")).toInt();
    }
    // Call it before loaded(): a mark that is already there keeps its X and P, while a charge
    // without one gets zeros from marksAdd.
    void mark(qint64 id, const char *x, const char *p)
    {
        exec(branch_, QStringLiteral("INSERT INTO IntegrityCheck (R, X, P) VALUES (?, ?, ?)"),
             {Variant(id), Variant(*Money::fromText(QString::fromLatin1(x))),
              Variant(*Money::fromText(QString::fromLatin1(p)))});
    }
    platform::db::Database branch() { return OpenDB(State().BranchDBPath, false, false); }
    DebtLinesSession &loaded()
    {
        // This handle ends with the function while the session keeps its rows, so a test opens its
        // own with branch() for the calls that follow.
        platform::db::Database db = branch();
        session_.load(db, DebtLinesSql(Variant(7.0), QStringLiteral("Πιάνο")));
        session_.marksAdd(db);
        return session_;
    }
    QStringList column(const QString &field) const
    {
        QStringList out;
        for (int r = 0; r < session_.rowCount(); ++r) {
            const Variant v = session_.value(r, field);
            // An empty cell becomes a dash, so a missing mark can't pass for 0,00.
            out << (v.isNull() || v.isEmpty() ? QStringLiteral("-") : v.toMoney().toGreekText());
        }
        return out;
    }
    DebtLinesSession session_;
};

TEST_F(DebtLinesTest, XOnARegularFeeGoesToTheLaterOnesAndPStaysOnItsRow)
{
    // The byte comparison makes the first of the four non-regular. With the books added below,
    // rows 1 to 3 are regular and rows 0 and 4 are not.
    for (const char *r : {"Εγγραφή", "Δόση 1", "Δόση 2", "Δόση 3"})
        charge(QString::fromUtf8(r), "60", QByteArray(r) != "Εγγραφή");
    charge(QStringLiteral("Βιβλία"), "15", false);
    DebtLinesSession &s = loaded();
    platform::db::Database db = branch();
    testsupport::ScriptedPrompts quiet;
    quiet.answerAllWith(Answer::Ok);

    // X typed on row 2 reaches row 3 and leaves the earlier row 1 and the non-regular row 4 alone,
    // so the charged total is 30 + 30 = 60.
    ASSERT_TRUE(s.cellChange(db, 2, QStringLiteral("X"), QStringLiteral("30")));
    EXPECT_EQ(column(QStringLiteral("X")), QStringList({"0,00", "0,00", "30,00", "30,00", "0,00"}));
    EXPECT_EQ(DebtLinesTotalsTexts(s.totals()), QStringList({"60", "- 0", "60"}));

    // The third total is X less P: 60 - 12,5 = 47,5. The total texts drop trailing zeros, unlike
    // the cells, which show 12,50.
    ASSERT_TRUE(s.cellChange(db, 1, QStringLiteral("P"), QStringLiteral("12,5")));
    EXPECT_EQ(column(QStringLiteral("P")), QStringList({"0,00", "12,50", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(DebtLinesTotalsTexts(s.totals()), QStringList({"60", "- 12,5", "47,5"}));

    // The charge's own fields carry as well; the non-regular row keeps its own.
    ASSERT_TRUE(s.cellChange(db, 1, QStringLiteral("XREVSH"), QStringLiteral("1234,5")));
    EXPECT_EQ(column(QStringLiteral("XREVSH")), QStringList({"60,00", "1.234,50", "1.234,50", "1.234,50", "15,00"}));
    // A percentage is worked out on XREVSH as it stands after the step above: 10% of 1.234,50 is
    // 123,45. Reading it on row 3 shows that it reaches the later fees too.
    ASSERT_TRUE(s.cellChange(db, 1, QStringLiteral("TEACHER_CREDIT"), QStringLiteral("10%")));
    EXPECT_EQ(s.value(3, QStringLiteral("TEACHER_CREDIT")).toString(), QStringLiteral("123,45"));

    // Text that is no amount is refused with one prompt and the old value stays. The count covers
    // the whole test, so the accepted changes before this one raised no prompt.
    EXPECT_FALSE(s.cellChange(db, 1, QStringLiteral("P"), QStringLiteral("abc")));
    EXPECT_EQ(quiet.count(), 1);
    EXPECT_EQ(column(QStringLiteral("P")).at(1), QStringLiteral("12,50"));
}

TEST_F(DebtLinesTest, AMarkedRowLeavesTheTotalsAndOnlyChargesWithNothingPaidMayBeMarked)
{
    // Rows 0 and 1 are free to be marked. The other three each break the rule in a different way:
    // PISTVSH is filled, there is a receipt, or the charge itself is unpaid but its mark holds P
    // 5.
    const qint64 a = charge(QStringLiteral("Α"), "60");
    const qint64 b = charge(QStringLiteral("Β"), "60");
    mark(a, "10", "0");
    mark(b, "20", "0");
    charge(QStringLiteral("Πληρωμένη"), "60", true, "60");
    charge(QStringLiteral("Με απόδειξη"), "60", true, "0", "15");
    const qint64 extra = charge(QStringLiteral("Με +πληρωμή"), "60");
    mark(extra, "0", "5");
    DebtLinesSession &s = loaded();
    platform::db::Database db = branch();
    // 10 + 20 from the two marks put in by hand, and zero from the other three rows.
    EXPECT_EQ(s.totals().charged, Money::fromUnits(30));
    EXPECT_EQ(QList<bool>({s.deleteEnabled(0), s.deleteEnabled(1), s.deleteEnabled(2), s.deleteEnabled(3),
                           s.deleteEnabled(4)}),
              QList<bool>({true, true, false, false, false}));
    ASSERT_TRUE(s.toggleMark(db, 1));
    // The marked row's X of 20 drops out at once, 30 - 20 = 10, before anything is saved.
    EXPECT_EQ(s.totals().charged, Money::fromUnits(10));
    // toggleMark applies the rule itself, so a caller that doesn't ask deleteEnabled first is
    // still refused.
    EXPECT_FALSE(s.toggleMark(db, 2));
    EXPECT_FALSE(s.isMarked(2));
}

TEST_F(DebtLinesTest, AChargeSentInMoneyOrdersKeepsItsFieldsButItsXMayChange)
{
    const qint64 sent = charge(QStringLiteral("Σταλμένη"), "60");
    charge(QStringLiteral("Επόμενη"), "60");
    // A MoneyOrders row with the charge's id is what fixes it. XREVSH and the deletion mark are
    // then refused, while X, which is stored in IntegrityCheck and not in the charge, stays open.
    exec(branch_, QStringLiteral("INSERT INTO MoneyOrders (M_DEBT_ID) VALUES (%1)").arg(sent));
    DebtLinesSession &s = loaded();
    platform::db::Database db = branch();
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(Answer::Ok);
    EXPECT_FALSE(s.cellChange(db, 0, QStringLiteral("XREVSH"), QStringLiteral("10")));
    EXPECT_EQ(prompts.texts(), QStringList{GetMessage(298, {Variant(QStringLiteral("Σταλμένη"))})});
    EXPECT_EQ(column(QStringLiteral("XREVSH")).at(0), QStringLiteral("60,00"));
    EXPECT_FALSE(s.toggleMark(db, 0));
    // The next fee takes the 5 as well, so a fixed charge can still be the start of a carry.
    EXPECT_TRUE(s.cellChange(db, 0, QStringLiteral("X"), QStringLiteral("5")));
    EXPECT_EQ(column(QStringLiteral("X")), QStringList({"5,00", "5,00"}));

    // A later fee that is sent keeps its value when an earlier one carries a change.
    exec(branch_, QStringLiteral("DELETE FROM MoneyOrders"));
    const qint64 first = charge(QStringLiteral("Πρώτη"), "60");
    const qint64 later = charge(QStringLiteral("Ύστερη"), "60");
    exec(branch_, QStringLiteral("INSERT INTO MoneyOrders (M_DEBT_ID) VALUES (%1)").arg(later));
    // This loads the same session_ again, so s and again name one object that now holds the two
    // new charges.
    DebtLinesSession &again = loaded();
    prompts.clear();
    // Ids are consecutive, so the distance from the first charge is the row. Here first comes two
    // after sent, which gives row 2, and mid(2) leaves just the two new charges.
    const int row = int(first - sent);
    // The change itself succeeds. The sent fee is passed over at 60,00 and named in a single
    // message, so the operator learns which values did not follow.
    ASSERT_TRUE(again.cellChange(db, row, QStringLiteral("XREVSH"), QStringLiteral("70")));
    EXPECT_EQ(column(QStringLiteral("XREVSH")).mid(row), QStringList({"70,00", "60,00"}));
    EXPECT_EQ(prompts.texts(), QStringList{GetMessage(kMsgDebtsKeptTheirValue, {Variant(QStringLiteral("Ύστερη"))})});
}

TEST_F(DebtLinesTest, TheSaveWritesEverythingTogetherOrNothing)
{
    const qint64 a = charge(QStringLiteral("Α"), "60");
    const qint64 b = charge(QStringLiteral("Β"), "60");
    DebtLinesSession &s = loaded();
    platform::db::Database db = branch();
    testsupport::ScriptedPrompts quiet;
    // Three kinds of change are now pending: an X carried from row 0 to row 1, a new reason on the
    // last row, which has nothing later to carry to, and a deletion mark on row 0.
    ASSERT_TRUE(s.cellChange(db, 0, QStringLiteral("X"), QStringLiteral("7")));
    ASSERT_TRUE(s.cellChange(db, 1, QStringLiteral("AITIA"), QStringLiteral("Νέα")));
    ASSERT_TRUE(s.toggleMark(db, 0));

    // Paid by another computer meanwhile: nothing at all is written, the changes stay.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET PISTVSH = 10 WHERE M_DEBT_ID = %1").arg(a));
    // Taken just before the save, so the comparison after it catches a mark that was written ahead
    // of the refusal.
    const QStringList before = rows(QStringLiteral("SELECT R, X, P FROM IntegrityCheck ORDER BY R"));
    QString refused;
    // The save goes by the stored payment and not by the loaded one. Charge Α is marked for
    // deletion but has 10 paid by now, so its reason comes back in refused, and even the unrelated
    // new reason of Β is held back.
    EXPECT_EQ(s.save(db, 100, &refused), DebtLinesSession::SaveResult::Refused);
    EXPECT_EQ(refused, QStringLiteral("Α"));
    EXPECT_EQ(rows(QStringLiteral("SELECT R, X, P FROM IntegrityCheck ORDER BY R")), before);
    EXPECT_EQ(rows(QStringLiteral("SELECT AITIA FROM M_DEBTS ORDER BY M_DEBT_ID")), QStringList({"Α", "Β"}));
    EXPECT_TRUE(s.isModified());

    // With the payment gone the same session saves without a reload or any retyping, which shows
    // that the refusal lost none of the pending changes.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET PISTVSH = 0 WHERE M_DEBT_ID = %1").arg(a));
    EXPECT_EQ(s.save(db, 100), DebtLinesSession::SaveResult::Saved);
    EXPECT_EQ(rows(QStringLiteral("SELECT R, X, P FROM IntegrityCheck ORDER BY R")),
              QStringList({QStringLiteral("%1|7,00|0,00").arg(a), QStringLiteral("%1|7,00|0,00").arg(b)}));
    EXPECT_EQ(rows(QStringLiteral("SELECT AITIA, DELETED FROM M_DEBTS ORDER BY M_DEBT_ID")),
              QStringList({"Α|1", "Νέα|0"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT INDEBT FROM M_ETHSIA WHERE ETHSIA_ID = 10")), QStringList{"1"});
    EXPECT_FALSE(s.isModified());
    // The session reports a refusal through its result and the refused text, and leaves any prompt
    // to its caller.
    EXPECT_EQ(quiet.count(), 0);
}

// ---------------------------------------------------------------------------------------------
// The window

class DebtLinesWindowTest : public DebtLinesTest {
protected:
    void SetUp() override
    {
        DebtLinesTest::SetUp();
        // The action database has to exist before actions() counts in it.
        UserActionsDBEnsure();
    }
    void TearDown() override
    {
        // The window goes first, so that nothing of it is left while the base fixture is torn
        // down.
        form_.reset();
        DebtLinesTest::TearDown();
    }
    frmS_DebtEditHidden *open()
    {
        // form_ owns the window, so the returned pointer stays valid after close() and until
        // TearDown. The action and the query are set before show(), because opening is what loads
        // the charges.
        form_ = std::make_unique<frmS_DebtEditHidden>();
        form_->setPrpAction(QStringLiteral("EDIT"));
        form_->setPrpSQL(DebtLinesSql(Variant(7.0), QStringLiteral("Πιάνο")));
        form_->show();
        QApplication::processEvents();
        return form_.get();
    }
    bool typeInto(QTableView *pane, int row, const char *field, const QString &text)
    {
        // One ColumnOf index serves both panes, since a pane hides columns and doesn't renumber
        // them. A false result means that the cell took no text.
        return testsupport::typeIntoCell(
            pane, pane->model()->index(row, frmS_DebtEditHidden::ColumnOf(QString::fromLatin1(field))), text);
    }
    QStringList totals() const
    {
        return {form_->Label2[0]->text(), form_->Label2[1]->text(), form_->Label2[2]->text()};
    }
    int actions() const
    {
        return scalar(State().UserActionsDBPath,
                      QStringLiteral("SELECT COUNT(*) FROM Actions WHERE ActionTitle = 'Debts changed'"))
            .toInt();
    }
    std::unique_ptr<frmS_DebtEditHidden> form_;
};

TEST_F(DebtLinesWindowTest, OpeningMarksTheChargesAndTheRightPaneEditsXWithItsTotals)
{
    const qint64 a = charge(QStringLiteral("Δόση 1"), "60");
    const qint64 b = charge(QStringLiteral("Δόση 2"), "60");
    frmS_DebtEditHidden *f = open();
    // Opening alone already writes: both charges have their zero mark before anything is typed.
    EXPECT_EQ(rows(QStringLiteral("SELECT R, X, P FROM IntegrityCheck ORDER BY R")),
              QStringList({QStringLiteral("%1|0,00|0,00").arg(a), QStringLiteral("%1|0,00|0,00").arg(b)}));
    EXPECT_EQ(totals(), QStringList({"0", "- 0", "0"}));
    EXPECT_FALSE(f->DBGrid1->isColumnHidden(frmS_DebtEditHidden::ColumnOf(QStringLiteral("AITIA"))));
    EXPECT_TRUE(f->DBGrid1->isColumnHidden(frmS_DebtEditHidden::ColumnOf(QStringLiteral("X"))));
    EXPECT_FALSE(f->DBGrid1Right->isColumnHidden(frmS_DebtEditHidden::ColumnOf(QStringLiteral("X"))));
    EXPECT_FALSE(typeInto(f->DBGrid1Right, 0, "AITIA", QStringLiteral("Χ"))) << "locked in the right pane";
    EXPECT_FALSE(typeInto(f->DBGrid1, 0, "PISTVSH", QStringLiteral("1"))) << "a locked column";

    // The carry works through the grid too: row 1 takes the 30 without being touched, and the
    // totals follow at once.
    ASSERT_TRUE(typeInto(f->DBGrid1Right, 0, "X", QStringLiteral("30")));
    EXPECT_EQ(f->CellText(1, QStringLiteral("X")), QStringLiteral("30,00"));
    EXPECT_EQ(totals(), QStringList({"60", "- 0", "60"}));
    testsupport::saveTestPicture(f, QStringLiteral("frmS_DebtEditHidden"));

    // Nothing is written before the window closes; the close box keeps the changes.
    EXPECT_EQ(rows(QStringLiteral("SELECT X FROM IntegrityCheck ORDER BY R")), QStringList({"0,00", "0,00"}));
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(rows(QStringLiteral("SELECT X FROM IntegrityCheck ORDER BY R")), QStringList({"30,00", "30,00"}));
    // Both X values went out in one save, and that save is logged as one action.
    EXPECT_EQ(actions(), 1);
}

TEST_F(DebtLinesWindowTest, MarkingAsksUnmarkingDoesNot)
{
    charge(QStringLiteral("Α"), "60");
    charge(QStringLiteral("Β"), "60");
    charge(QStringLiteral("Πληρωμένη"), "60", true, "60");
    frmS_DebtEditHidden *f = open();
    testsupport::ScriptedPrompts prompts;
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    prompts.answer(Answer::No);
    f->cmdDelete->click();
    EXPECT_EQ(prompts.texts(), QStringList{GetMessage(157, {Variant(QStringLiteral("Α"))})});
    EXPECT_EQ(prompts.messages().at(0).request.defaultButton, 2);
    EXPECT_FALSE(f->Session().isMarked(0));

    prompts.answer(Answer::Yes);
    f->cmdDelete->click();
    EXPECT_TRUE(f->Session().isMarked(0));
    EXPECT_EQ(f->CellText(0, QStringLiteral("DELETED")), QStringLiteral("-X-"));
    // After a yes the window moves on to the next row, which is why the test has to go back to row
    // 0 further down.
    EXPECT_EQ(f->CurrentRow(), 1);
    // Row 2 is the paid charge, so the button is off there.
    f->MoveTo(2);
    EXPECT_FALSE(f->cmdDelete->isEnabled());
    f->MoveTo(0);
    EXPECT_EQ(f->Label1->text(), QStringLiteral("Για σβήσιμο"));
    // Clearing the earlier prompts makes the count below stand for this click alone. The same
    // button now takes the mark off, and the label empties with it.
    prompts.clear();
    f->cmdDelete->click();
    EXPECT_EQ(prompts.count(), 0);
    EXPECT_FALSE(f->Session().isMarked(0));
    EXPECT_TRUE(f->Label1->text().isEmpty());
}

}  // namespace
