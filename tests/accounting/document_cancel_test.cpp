// The cancellation of money documents: the charges given back to the cent, the lists of numbers
// rebuilt from the documents that still pay, the refusals before any write, one transaction at
// every step, and the cash book's command with its questions, e-invoice hand-off and logging.
#include "accounting/accounting.h"

#include "../payments/money_fixture.h"
#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "payments/frmG_InvShow.h"
#include "platform/db/data_source.h"
#include "support/modal_window.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

using namespace varto;
using platform::Money;
using platform::Variant;
using platform::ui::Answer;

namespace {

// One line of a document to be issued. The amount is text so that cents reach the money type
// exactly, and a charge of 0 means a line that pays no charge.
struct Line {
    qint64 charge;
    const char *amount;
    bool refund = false;
};

// The tests issue documents with pay(), cancel them with cancel() and compare the database before
// and after as text. Both helpers work through a MoneyWrite, so each issue or cancellation is one
// transaction. The text from charge(), cancelled() and moneyState() has its fields parted by a
// slash, with a dash for NULL, and the expected values are written in that form.
class DocumentCancelTest : public testsupport::MoneyTest {
protected:
    void SetUp() override
    {
        MoneyTest::SetUp();
        // The cancel command logs to this separate database, and its tests count the entries
        // there.
        UserActionsDBEnsure();
        WorkingState &s = State();
        s.setPreparedFolders();
        s.CurrentUserID = 1;
        // The name is longer than what is kept on a charge: the expected texts show its first 12
        // characters, "Δοκιμαστής Τ".
        s.CurrentUserName = QStringLiteral("Δοκιμαστής Ταμείου");
        s.CurrentUserCode = QStringLiteral("*NOCODE*");
        s.TerminalName = QStringLiteral("ΤΑΜΕΙΟ");
    }
    void TearDown() override
    {
        // The hook is not part of the fixture, so one left in place could make the money writes of
        // a later test fail.
        SetMoneyWriteStepHook({});
        MoneyTest::TearDown();
    }
    // A document of the lines as the issuing saves write it (student 7, or agm), paying its
    // charges; its ID.
    qint64 pay(const QList<Line> &lines, const QDate &date = QDate(2025, 10, 1), qint64 agm = 7, bool expense = false,
               qint64 refunded = 0)
    {
        qint64 id = 0;
        MoneyWrite w;
        // The number, the document, its lines and the payments belong to one run, so a failure
        // leaves none of them behind. The check is an EXPECT because an ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_EQ(w.run([&](MoneyWrite &mw) {
            NumberingRequest r;
            r.typeCode = QStringLiteral("11.2");
            r.typeHasCounter = true;
            MoneyDocument d = receipt(DocumentNumberTake(mw, r));
            d.date = date;
            d.agm = agm;
            d.expense = expense;
            QList<CashLine> cash;
            for (const Line &l : lines) {
                CashLine c = lineFor(l.charge, l.amount);
                c.moneyRefund = l.refund;
                // Only a credit note has this. It holds the ID of the cash line being refunded,
                // not of its document, and every line of the call gets the same one.
                if (refunded)
                    c.refundedId = Variant(refunded);
                cash.append(c);
            }
            id = DocumentWrite(mw, d, cash);
            // Lines without a charge are passed over. For the others the charge receives the
            // amount, the document's full number and its date, which are the values a cancellation
            // must later take back.
            for (const CashLine &c : cash)
                if (c.chargeId > 0)
                    ChargePay(mw, c.chargeId, c.amount, d.number.full(), date, QStringLiteral("Δ"), false);
        }),
                  MoneyWriteStatus::Committed);
        return id;
    }
    // The moment is fixed at 5 October 2025, 12:00, so that the stored cancellation date can be
    // compared as text. The status is returned unchecked, because several tests expect a refusal.
    MoneyWriteStatus cancel(qint64 id)
    {
        MoneyWrite w;
        return w.run([&](MoneyWrite &mw) {
            DocumentCancelWrite(mw, id, QDateTime(QDate(2025, 10, 5), QTime(12, 0)), State().CurrentUserName);
        });
    }
    // PISTVSH/XREVSH/AR_APOD/HMER_PLHR/USER/DELETED of a charge.
    QString charge(qint64 id) const
    {
        return fields(branch_, QStringLiteral("SELECT PISTVSH, XREVSH, AR_APOD, HMER_PLHR, USER, DELETED FROM M_DEBTS "
                                              "WHERE M_DEBT_ID = ") +
                                   QString::number(id));
    }
    QString number(qint64 document) const
    {
        return scalar(branch_, QStringLiteral("SELECT AR_APOD FROM O_APOD WHERE ID = ") + QString::number(document)).toString();
    }
    // Everything a cancellation may change, to compare before and after.
    QString moneyState() const
    {
        // Joining a NULL with || gives NULL, and group_concat skips NULLs, so without coalesce a
        // row with an empty date or comment would vanish from the comparison and a change in it
        // would go unseen.
        return fields(branch_, QStringLiteral(
                                   "SELECT (SELECT group_concat(CANCELED || coalesce(CancelationDate, '') || MDToBeSent || "
                                   "MDCancelationToBeSent || coalesce(Comments, ''), ',') FROM O_APOD), "
                                   "(SELECT group_concat(CANCELED, '') FROM O_TAMEIO), "
                                   "(SELECT group_concat(CANCELED, '') FROM O_TAMEIO_Payoffs), "
                                   "(SELECT group_concat(PISTVSH || ':' || XREVSH || ':' || coalesce(AR_APOD, '') || ':' || "
                                   "coalesce(HMER_PLHR, '') || ':' || DELETED, ',') FROM M_DEBTS)"));
    }
    // The last two fields hold one digit per cash line and per settlement, so 11 means that both
    // are cancelled and a dash that there are none. The date contains slashes of its own, so this
    // text cannot be cut up by field.
    QString cancelled(qint64 document) const
    {
        return fields(branch_, QStringLiteral("SELECT a.CANCELED, a.CancelationDate, (SELECT group_concat(CANCELED, '') FROM "
                                              "O_TAMEIO WHERE O_APOD_ID = a.ID), (SELECT group_concat(CANCELED, '') FROM "
                                              "O_TAMEIO_Payoffs WHERE O_APOD_ID = a.ID) FROM O_APOD AS a WHERE a.ID = ") +
                                   QString::number(document));
    }
    // The amount plays no part in the comparisons; only the cancelled flag of a settlement is read
    // back.
    void settlement(qint64 document)
    {
        exec(branch_, QStringLiteral("INSERT INTO O_TAMEIO_Payoffs (O_APOD_ID, AMMOUNT) VALUES (?, 5)"), {Variant(document)});
    }
};

TEST_F(DocumentCancelTest, ChargesGetBackTheirLinesToTheCentAndKeepTheOtherPayers)
{
    // The cases are functions so that they can share the fixture. An ASSERT that fails inside one
    // leaves only that function, and the remaining cases still run.
    struct Case {
        const char *what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a receipt paying two charges in full: both back to their earlier payment, no number, no date",
         [&] {
             const qint64 a = addCharge(QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("0"));
             const qint64 b = addCharge(QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("0"));
             const qint64 r = pay({{a, "30"}, {b, "20"}});
             settlement(r);
             settlement(r);
             ASSERT_EQ(cancel(r), MoneyWriteStatus::Committed);
             // Document cancelled, its date, two lines and two settlements.
             EXPECT_EQ(cancelled(r), QStringLiteral("1/05/10/2025 12:00:00/11/11"));
             // Paid 0 of 30, an empty number and a NULL date: no other document pays this charge
             // any more.
             EXPECT_EQ(charge(a), QStringLiteral("0/30//-/Δοκιμαστής Τ/0"));
             EXPECT_EQ(charge(b), QStringLiteral("0/20//-/Δοκιμαστής Τ/0"));
         }},
        {"a charge paid by two receipts keeps the other's number and date",
         [&] {
             const qint64 a = addCharge(QStringLiteral("50"));
             const qint64 first = pay({{a, "20"}}, QDate(2025, 9, 1));
             const qint64 second = pay({{a, "30"}}, QDate(2025, 10, 1));
             const qint64 third = pay({{a, "0.50"}}, QDate(2025, 10, 2));
             ASSERT_EQ(cancel(second), MoneyWriteStatus::Committed);
             // What remains is 20 + 0.50 = 20.5, with the numbers of the first and third receipts
             // parted by a blank. The date is the later of their two, 2 October.
             EXPECT_EQ(charge(a), QStringLiteral("20.5/50/") + number(first) + QLatin1Char(' ') + number(third) +
                                      QStringLiteral("/2025-10-02/Δοκιμαστής Τ/0"));
             ASSERT_EQ(cancel(third), MoneyWriteStatus::Committed);
             // With only the first receipt left, its date of 1 September returns, although it is
             // earlier than the one the charge had.
             EXPECT_EQ(charge(a), QStringLiteral("20/50/") + number(first) + QStringLiteral("/2025-09-01/Δοκιμαστής Τ/0"));
         }},
        {"a line of 45.50 lowers its charge by exactly 45.50",
         [&] {
             const qint64 a = addCharge(QStringLiteral("100.10"), QStringLiteral("0"), QStringLiteral("0.10"));
             // The charge starts with 0.10 already paid, so a document and a line for that amount
             // are entered by hand. Otherwise the charge would show a payment that no document
             // explains when the invariants are checked.
             exec(branch_, QStringLiteral("INSERT INTO O_APOD (AR_APOD, AMMOUNT, NetAmount, AGM, CANCELED) VALUES ('Π1', 0.1, 0.1, 7, 0)"));
             exec(branch_, QStringLiteral("INSERT INTO O_TAMEIO (O_APOD_ID, M_DEBT_ID, AMMOUNT, StartAmount, NetAmount) "
                                          "SELECT max(ID), ?, 0.1, 0.1, 0.1 FROM O_APOD"),
                  {Variant(a)});
             const qint64 r = pay({{a, "45.50"}});
             ASSERT_EQ(cancel(r), MoneyWriteStatus::Committed);
             // The charge goes from 0.10 to 45.60 and back. Plain doubles would give 45.6 - 45.5 =
             // 0.10000000000000142, so the exact 0.1 shows that the sum is done in cents.
             EXPECT_EQ(charge(a).section(QLatin1Char('/'), 0, 0), QStringLiteral("0.1"));
         }},
        {"an expense document and one of no student touch no charge",
         [&] {
             const qint64 a = addCharge(QStringLiteral("40"), QStringLiteral("0"), QStringLiteral("0"));
             const qint64 paid = pay({{a, "40"}});
             const QString before = charge(a);
             // Neither document has a student or a charge: this one is an expense with two lines,
             // the next an income with one.
             const qint64 expense = pay({{0, "12"}, {0, "3"}}, QDate(2025, 10, 1), 0, true);
             const qint64 other = pay({{0, "8"}}, QDate(2025, 10, 1), 0);
             EXPECT_TRUE(DocumentCancelAllowed(expense));
             EXPECT_TRUE(DocumentCancelAllowed(other));
             ASSERT_EQ(cancel(expense), MoneyWriteStatus::Committed);
             ASSERT_EQ(cancel(other), MoneyWriteStatus::Committed);
             // Both lines are cancelled, and the dash says there were no settlements.
             EXPECT_EQ(cancelled(expense), QStringLiteral("1/05/10/2025 12:00:00/11/-"));
             EXPECT_EQ(charge(a), before);
             EXPECT_EQ(number(paid), scalar(branch_, QStringLiteral("SELECT AR_APOD FROM M_DEBTS WHERE M_DEBT_ID = ") +
                                                         QString::number(a))
                                         .toString());
         }},
        {"a money-refund line: the charge follows its paid amount and goes at 0",
         [&] {
             const qint64 refund = addCharge(QStringLiteral("-20"));
             const qint64 partial = addCharge(QStringLiteral("-20"));
             // The first charge is refunded in full, the second by 15 of its 20; the next document
             // refunds the other 5.
             const qint64 r = pay({{refund, "-20", true}, {partial, "-15", true}});
             const qint64 rest = pay({{partial, "-5", true}}, QDate(2025, 9, 20));
             ASSERT_EQ(cancel(r), MoneyWriteStatus::Committed);
             // For a refund line the charged amount moves together with the paid one. Here both
             // rise from -20 to 0, and a charge left at 0 is marked deleted.
             EXPECT_EQ(charge(refund), QStringLiteral("0/0//-/Δοκιμαστής Τ/1"));
             // -20 + 15 = -5 for both amounts, so the charge stays alive with the number and date
             // of the document that still refunds it.
             EXPECT_EQ(charge(partial), QStringLiteral("-5/-5/") + number(rest) + QStringLiteral("/2025-09-20/Δοκιμαστής Τ/0"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        // The cases share one database, so this check also covers the charges and documents left
        // by the earlier ones.
        EXPECT_TRUE(testsupport::MoneyInvariantsHold(branch_));
    }
}

TEST_F(DocumentCancelTest, RefusalsComeBeforeAnyWrite)
{
    testsupport::ScriptedPrompts prompts;
    // Each refusal shows a message, and this closes all of them without an answer being queued for
    // each.
    prompts.answerAllWith(Answer::Ok);
    const qint64 a = addCharge(QStringLiteral("30"));
    const qint64 b = addCharge(QStringLiteral("20"));

    // A student's document with a line of no charge is not allowed; one without lines neither.
    const qint64 noCharge = pay({{a, "10"}, {0, "5"}});
    EXPECT_FALSE(DocumentCancelAllowed(noCharge));
    // The document is entered directly, because it must belong to a student and have no lines at
    // all.
    exec(branch_, QStringLiteral("INSERT INTO O_APOD (AR_APOD, AGM) VALUES ('Κενό', 7)"));
    EXPECT_FALSE(DocumentCancelAllowed(scalar(branch_, QStringLiteral("SELECT max(ID) FROM O_APOD")).toInt()));
    // A charge of another student does not answer either.
    const qint64 r = pay({{b, "20"}});
    EXPECT_TRUE(DocumentCancelAllowed(r));
    // The charge is lent to student 8 for one check and then given back to the document's own
    // student.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET AGM = 8 WHERE M_DEBT_ID = ?"), {Variant(b)});
    EXPECT_FALSE(DocumentCancelAllowed(r));
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET AGM = 7 WHERE M_DEBT_ID = ?"), {Variant(b)});

    // A line whose charge is gone refuses the write with 182, whatever the document.
    exec(branch_, QStringLiteral("DELETE FROM M_DEBTS WHERE M_DEBT_ID = ?"), {Variant(b)});
    // Even as an expense of no student the document is refused. Such a document may have lines
    // without a charge, but not a line that points to a charge no longer there.
    exec(branch_, QStringLiteral("UPDATE O_APOD SET AGM = 0, EXPENSE = 1 WHERE ID = ?"), {Variant(r)});
    const QString before = moneyState();
    EXPECT_EQ(cancel(r), MoneyWriteStatus::Refused);
    EXPECT_EQ(prompts.lastText(), GetMessage(182));
    EXPECT_EQ(moneyState(), before);

    // A credit note in force on the document's lines refuses it; once it is cancelled, it goes.
    const qint64 c = addCharge(QStringLiteral("40"));
    const qint64 paid = pay({{c, "40"}});
    // The credit note refers to the cash line, so the line's ID is needed here and not the
    // document's.
    const qint64 paidLine = scalar(branch_, QStringLiteral("SELECT O_TAMEIO_ID FROM O_TAMEIO WHERE O_APOD_ID = ") +
                                                QString::number(paid))
                                .toInt();
    const qint64 credit = pay({{c, "-40"}}, QDate(2025, 10, 3), 7, false, paidLine);
    const QString withCredit = moneyState();
    EXPECT_EQ(cancel(paid), MoneyWriteStatus::Refused);
    EXPECT_EQ(prompts.lastText(), GetMessage(kMsgCancelCreditNoteInForce, {Variant(number(paid))}));
    EXPECT_EQ(moneyState(), withCredit);
    // The order matters: cancelling the credit note brings the paid amount from 0 back to 40, and
    // only then can the receipt be cancelled and take it to 0.
    ASSERT_EQ(cancel(credit), MoneyWriteStatus::Committed);
    ASSERT_EQ(cancel(paid), MoneyWriteStatus::Committed);
    // The section takes the first three fields: paid 0, charged 40 and an empty number.
    EXPECT_EQ(charge(c).section(QLatin1Char('/'), 0, 2), QStringLiteral("0/40/"));

    // Cancelled meanwhile: 311 and nothing else.
    const QString done = moneyState();
    EXPECT_EQ(cancel(paid), MoneyWriteStatus::Refused);
    EXPECT_EQ(prompts.lastText(), GetMessage(311));
    EXPECT_EQ(moneyState(), done);
    EXPECT_TRUE(testsupport::MoneyInvariantsHold(branch_));
}

TEST_F(DocumentCancelTest, EInvoiceFlagsAndAFailureAtAnyStepLeavesEverything)
{
    const qint64 a = addCharge(QStringLiteral("30"));
    const qint64 b = addCharge(QStringLiteral("20"));
    const qint64 registered = pay({{a, "30"}, {b, "20"}});
    settlement(registered);
    // A mark number means the document is already registered, so its cancellation has to be sent
    // too. The waiting document below has the same flag but no mark number.
    exec(branch_, QStringLiteral("UPDATE O_APOD SET MDToBeSent = 1, myDataMarkNumber = '4000123' WHERE ID = ?"),
         {Variant(registered)});
    const qint64 waiting = pay({{0, "5"}}, QDate(2025, 10, 1), 0);
    // A comment of 250 characters leaves room for only 5 more, so the note added by the
    // cancellation has to be cut.
    exec(branch_, QStringLiteral("UPDATE O_APOD SET MDToBeSent = 1, Comments = ? WHERE ID = ?"),
         {Variant(QString(250, QLatin1Char('x'))), Variant(waiting)});

    // Each step of the write fails in turn, until there is none left to fail: nothing of a failed
    // one stays.
    const QString before = moneyState();
    // The helper repeats the cancellation with a failure one step further each time and calls the
    // second function after every failure. Its result is the first step number that no longer
    // fails, so by then the document has been cancelled.
    const std::optional<int> steps = testsupport::EachMoneyWriteStepFailing(
        [&] { return cancel(registered); },
        [&](int failAt) { EXPECT_EQ(moneyState(), before) << failAt; });
    ASSERT_TRUE(steps.has_value());
    const int failAt = *steps;
    // 1 document + 2 lines + 2 charges + 1 settlement = 6, so the first number without a failure
    // must be above 6.
    EXPECT_GT(failAt, 6) << "the document, two lines, two charges and the settlements are steps";
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT MDToBeSent, MDCancelationToBeSent FROM O_APOD WHERE ID = ") +
                                  QString::number(registered)),
              QStringLiteral("1/1"));

    // Waiting for the platform: withdrawn from sending, the note within 255 characters.
    ASSERT_EQ(cancel(waiting), MoneyWriteStatus::Committed);
    // substr counts from 1, so position 251 is where the added note begins, and the 5 characters
    // up to 255 are the start of its text.
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT MDToBeSent, MDCancelationToBeSent, length(Comments), substr(Comments, 251) "
                                             "FROM O_APOD WHERE ID = ") +
                                  QString::number(waiting)),
              QStringLiteral("0/0/255/") + kNotSentNote.left(5));
    EXPECT_TRUE(testsupport::MoneyInvariantsHold(branch_));
}

// ---- the cash book's command ----

class CancelCommand : public DocumentCancelTest {
protected:
    void SetUp() override
    {
        DocumentCancelTest::SetUp();
        DocumentCancelInstall();
    }
    // The window goes first, while its command and the database are still there. The entry is then
    // emptied because it is kept outside the fixture and would otherwise reach other tests.
    void TearDown() override
    {
        form_.reset();
        CashBookEntrySet(QStringLiteral("cmdDelete"), {});
        DocumentCancelTest::TearDown();
    }
    // The row is chosen after the window is shown; the command works on the document that is
    // current in this list.
    frmO_Tameio &open(int row)
    {
        form_ = std::make_unique<frmO_Tameio>();
        form_->resize(1000, 700);
        form_->show();
        form_->Data1[0]->setCurrentRow(row);
        return *form_;
    }
    qint64 current() const { return form_->currentDocumentField(QStringLiteral("ID")).toInt(); }
    // Counts the log entries with exactly this title. The title passes through fromLatin1, so it
    // must be plain ASCII.
    qint64 actions(const char *title) const
    {
        return scalar(State().UserActionsDBPath,
                      QStringLiteral("SELECT count(*) FROM Actions WHERE ActionTitle = '%1'").arg(QString::fromLatin1(title)))
            .toInt();
    }
    // An existing file as the e-invoice sender, and the institution's identity.
    void senderReady()
    {
        const QString program = path(QStringLiteral("bin/Parvolo"));
        QDir().mkpath(path(QStringLiteral("bin")));
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        setting(QStringLiteral("MyDataEXEPath"), program);
        exec(branch_, QStringLiteral("UPDATE FIRMA SET myDataBranch = 0, AADEUserID = 'u', AADESubscriptionKey = 'k', "
                                     "AFM = '099999999'"));
    }

    std::unique_ptr<frmO_Tameio> form_;
};

TEST_F(CancelCommand, ARegisteredDocumentIsCancelledHandedToTheSenderAndTheListMovesOn)
{
    senderReady();
    const qint64 a = addCharge(QStringLiteral("30"));
    const qint64 first = pay({{a, "30"}});
    // A second document is needed for the list to have somewhere to move once the first is
    // cancelled.
    const qint64 next = pay({{0, "5"}}, QDate(2025, 10, 2), 0);
    exec(branch_, QStringLiteral("UPDATE O_APOD SET MDToBeSent = 1, myDataMarkNumber = '4000123' WHERE ID = ?"), {Variant(first)});
    testsupport::RecordingLauncher launcher;
    testsupport::ScriptedPrompts prompts;
    // A registered document is asked about once; only one still waiting to be sent has the extra
    // question before it.
    prompts.answer(Answer::Yes);
    frmO_Tameio &f = open(0);
    ASSERT_EQ(current(), first);
    testsupport::saveTestPicture(&f, QStringLiteral("frmO_Tameio_cancel"));
    f.cmdDelete->click();
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.messages()[0].request.title, GetMessage(41, {Variant(number(first))}));
    // Button 2 is No, so pressing Enter by habit does not cancel the document.
    EXPECT_EQ(prompts.messages()[0].request.defaultButton, 2);
    EXPECT_EQ(charge(a).section(QLatin1Char('/'), 0, 0), QStringLiteral("0"));
    ASSERT_EQ(launcher.count(), 1);
    // The sender receives the mode, 1 for this income document, and the document's ID.
    EXPECT_EQ(launcher.records().front().arguments,
              (QStringList{QStringLiteral("P001"), QStringLiteral("1"), QString::number(first)}));
    EXPECT_EQ(actions("Invoice canceled"), 1);
    EXPECT_EQ(actions("Invoice canceled attempt MyData"), 1);
    EXPECT_EQ(current(), next);

    // A cancelled document of an expense kind goes as mode 2.
    const qint64 expense = pay({{0, "9"}}, QDate(2025, 10, 3), 0, true);
    exec(branch_, QStringLiteral("UPDATE O_APOD SET MDToBeSent = 1, myDataMarkNumber = '4000124' WHERE ID = ?"), {Variant(expense)});
    // The second option switches the list to the expenses; the check on current() below confirms
    // that the last row is the new document.
    f.Option1[1]->click();
    f.Data1[0]->moveLast();
    ASSERT_EQ(current(), expense);
    prompts.answer(Answer::Yes);
    f.cmdDelete->click();
    ASSERT_EQ(launcher.count(), 2);
    EXPECT_EQ(launcher.records().back().arguments,
              (QStringList{QStringLiteral("P001"), QStringLiteral("2"), QString::number(expense)}));
    EXPECT_TRUE(testsupport::MoneyInvariantsHold(branch_));
}

TEST_F(CancelCommand, QuestionsRightsAndRefusalsStopBeforeAnything)
{
    senderReady();
    testsupport::RecordingLauncher launcher;
    testsupport::ScriptedPrompts prompts;
    const qint64 a = addCharge(QStringLiteral("30"));
    const qint64 waiting = pay({{a, "30"}});
    exec(branch_, QStringLiteral("UPDATE O_APOD SET MDToBeSent = 1 WHERE ID = ?"), {Variant(waiting)});
    frmO_Tameio &f = open(0);
    const QString before = moneyState();

    // No right: the rights message only.
    State().CurrentUserOperationsExcluded = QStringLiteral("100");
    prompts.answer(Answer::Ok);
    f.cmdDelete->click();
    EXPECT_EQ(prompts.count(), 1);
    // The right is given back; otherwise every click below would stop at the same message.
    State().CurrentUserOperationsExcluded.clear();
    // Waiting for the platform: 310 first (No as default); No stops.
    prompts.clear();
    prompts.answer(Answer::No);
    f.cmdDelete->click();
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.lastText(), GetMessage(310));
    EXPECT_EQ(prompts.messages()[0].request.defaultButton, 2);
    // The confirmation answered No: nothing, not even a log line.
    prompts.clear();
    // The first answer passes the question about the waiting document, the second refuses the
    // cancellation itself.
    prompts.answer(Answer::Yes).answer(Answer::No);
    f.cmdDelete->click();
    EXPECT_EQ(prompts.count(), 2);
    EXPECT_EQ(moneyState(), before);
    EXPECT_EQ(actions("Invoice canceled"), 0);

    // Yes to both: withdrawn from sending, no sender.
    prompts.clear();
    prompts.answer(Answer::Yes).answer(Answer::Yes);
    f.cmdDelete->click();
    // Unlike a registered document, this one loses its sending flag, because the platform never
    // received it.
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT CANCELED, MDToBeSent FROM O_APOD WHERE ID = ") + QString::number(waiting)),
              QStringLiteral("1/0"));
    // A sender is set up, so the zero shows that it is left out by choice. The attempt is logged
    // all the same.
    EXPECT_EQ(launcher.count(), 0);
    EXPECT_EQ(actions("Invoice canceled attempt MyData"), 1);

    // A list loaded before another computer cancelled its document: 311 and nothing else.
    const qint64 other = pay({{0, "5"}}, QDate(2025, 10, 2), 0);
    f.documentsReload();
    f.Data1[0]->moveLast();
    ASSERT_EQ(current(), other);
    // The change is made behind the window's back, after the reload, so the list still shows the
    // document as valid and the command has to read the database again.
    exec(branch_, QStringLiteral("UPDATE O_APOD SET CANCELED = 1 WHERE ID = ?"), {Variant(other)});
    prompts.clear();
    prompts.answer(Answer::Ok);
    f.cmdDelete->click();
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.lastText(), GetMessage(311));
    // The one entry comes from the cancellation above; a refused one adds none.
    EXPECT_EQ(actions("Invoice canceled"), 1);

    // A student's document with a line of no charge: 182.
    const qint64 noCharge = pay({{0, "5"}}, QDate(2025, 10, 3));
    f.documentsReload();
    f.Data1[0]->moveLast();
    ASSERT_EQ(current(), noCharge);
    prompts.clear();
    prompts.answer(Answer::Ok);
    f.cmdDelete->click();
    EXPECT_EQ(prompts.lastText(), GetMessage(182));
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT CANCELED FROM O_APOD WHERE ID = ") + QString::number(noCharge)).toInt(), 0);
}

TEST_F(CancelCommand, AnIncomeDocumentGetsItsCancellationDocumentWhenTheSettingAsks)
{
    QDir().mkpath(State().InvTemplatesFolderPath);
    QFile t(State().InvTemplatesFolderPath + QStringLiteral("/Cancellation.txt"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // The template holds the fields that the cancellation document fills in, and it is closed
    // before the command reads it.
    t.write("@SERIES@NUM @APYNUM @CREASON\r\n");
    t.close();
    setting(QStringLiteral("InvoiceCancelPrint"), QStringLiteral("True"));
    const qint64 a = addCharge(QStringLiteral("30"));
    const qint64 r = pay({{a, "30"}});
    testsupport::ScriptedPrompts prompts;
    // The confirmation comes first and the reason is asked afterwards, so the answers are queued
    // in that order.
    prompts.answer(Answer::Yes).input(QStringLiteral("διπλή, λάθος"));
    frmO_Tameio &f = open(0);
    QString shown;
    // This is set up before the click, because the window is modal and click() does not return
    // until it is closed. The text is copied out before closing.
    testsupport::whileModal<frmG_InvShow>([&](frmG_InvShow &d) { shown = d.Text1Text(); d.close(); },
                                          [](frmG_InvShow &d) { d.close(); });
    f.cmdDelete->click();
    // The comma in the typed reason comes out as a full stop: "διπλή, λάθος" is printed as "διπλή.
    // λάθος".
    EXPECT_EQ(shown, QStringLiteral("ΑΚ1 ") + number(r) + QStringLiteral(" διπλή. λάθος\r\n"));
    EXPECT_EQ(actions("Invoice canceled"), 1);
}

}  // namespace
