// The settlement of documents on credit: the amount spread over the lines in list order to the
// cent, one pay-off row per line touched under one group id, the charges raised, the document
// lowered by what its lines took and closed at 0; the refusals before any write, one transaction
// at every step, and the cash book's command with the pay-off choice, the question and the log.
#include "accounting/accounting.h"

#include "../payments/receipt_fixture.h"
#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "payments/frmG_InvShow.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "platform/os/codepage.h"
#include "support/modal_window.h"
#include "support/scripted_prompts.h"
#include "support/typing.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace varto;
using platform::Money;
using platform::Variant;
using platform::ui::Answer;

namespace {

class CreditSettleTest : public testsupport::ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        State().CurrentUserName = QStringLiteral("Δοκιμαστής Ταμείου");
    }
    void TearDown() override
    {
        SetMoneyWriteStepHook({});
        ReceiptTest::TearDown();
    }
    // A document on credit with lines of these charges and amounts, as the payment save issues it.
    qint64 onCredit(const QList<std::pair<qint64, const char *>> &lines)
    {
        qint64 id = 0;
        MoneyWrite w;
        EXPECT_EQ(w.run([&](MoneyWrite &mw) {
            NumberingRequest r;
            r.typeCode = QStringLiteral("11.2");
            r.typeHasCounter = true;
            const MoneyDocument d = MoneyTest::receipt(DocumentNumberTake(mw, r), true);
            QList<CashLine> cash;
            for (const auto &[charge, amount] : lines)
                cash.append(lineFor(charge, amount));
            id = DocumentWrite(mw, d, cash);
            for (const CashLine &c : cash)
                if (c.chargeId > 0)
                    ChargePay(mw, c.chargeId, c.amount, d.number.full(), d.date, QStringLiteral("Δ"), true);
        }),
                  MoneyWriteStatus::Committed);
        return id;
    }
    PayOffRequest request(qint64 document, const char *amount, const QString &group = QStringLiteral("g1"))
    {
        PayOffRequest r;
        r.documentId = document;
        r.amount = *Money::fromText(QString::fromLatin1(amount));
        r.sourceId = Variant(qint64(2));
        r.sourceText = QStringLiteral("Κάρτα");
        r.paymentDate = QDateTime(QDate(2025, 11, 3), QTime(9, 15));
        r.recordedAt = QDateTime(QDate(2025, 11, 4), QTime(18, 0, 5));
        r.groupId = group;
        r.userName = QStringLiteral("Δοκιμαστής Ταμείου");
        return r;
    }
    MoneyWriteStatus settle(const PayOffRequest &r, PayOffOutcome *out = nullptr)
    {
        MoneyWrite w;
        return w.run([&](MoneyWrite &mw) {
            const PayOffOutcome o = PayOffApply(mw, r);
            if (out)
                *out = o;
        });
    }
    QString document(qint64 id) const
    {
        return fields(branch_, QStringLiteral("SELECT C_AMMOUNT, ONCREDIT, coalesce(Comments, '') FROM O_APOD WHERE ID = ") +
                                   QString::number(id));
    }
    // AMMOUNT:C_AMMOUNT:ONCREDIT of each line, in order.
    QString lines(qint64 id) const
    {
        return fields(branch_, QStringLiteral("SELECT group_concat(printf('%g:%g:%d', AMMOUNT, C_AMMOUNT, ONCREDIT), ' ') "
                                              "FROM (SELECT * FROM O_TAMEIO WHERE O_APOD_ID = %1 ORDER BY O_TAMEIO_ID)")
                                   .arg(id));
    }
    // Line index (from 1), amount and group of each pay-off row, in order.
    QString payoffs(qint64 id) const
    {
        return fields(branch_, QStringLiteral("SELECT group_concat(printf('%d:%g:%s', n, AMMOUNT, PayOffGroupID), ' ') FROM "
                                              "(SELECT p.*, (SELECT count(*) FROM O_TAMEIO t WHERE t.O_APOD_ID = p.O_APOD_ID "
                                              "AND t.O_TAMEIO_ID <= p.O_TAMEIO_ID) AS n FROM O_TAMEIO_Payoffs p "
                                              "WHERE p.O_APOD_ID = %1 ORDER BY p.ID)")
                                   .arg(id));
    }
    QString charge(qint64 id) const
    {
        return fields(branch_, QStringLiteral("SELECT PISTVSH, HMER_PLHR, coalesce(UserPayOff, '-') FROM M_DEBTS WHERE M_DEBT_ID = ") +
                                   QString::number(id));
    }
    // Everything a settlement may change, to compare before and after.
    QString moneyState() const
    {
        return fields(branch_, QStringLiteral(
                                   "SELECT (SELECT group_concat(C_AMMOUNT || ONCREDIT || coalesce(Comments, ''), ',') FROM O_APOD), "
                                   "(SELECT group_concat(AMMOUNT || ':' || C_AMMOUNT || ':' || ONCREDIT, ',') FROM O_TAMEIO), "
                                   "(SELECT count(*) FROM O_TAMEIO_Payoffs), "
                                   "(SELECT group_concat(PISTVSH || ':' || coalesce(HMER_PLHR, '') || coalesce(UserPayOff, ''), ',') "
                                   "FROM M_DEBTS)"));
    }
    // The money invariants, and for each line with settlements: its settlements in force sum to
    // its AMMOUNT.
    ::testing::AssertionResult holds() const
    {
        const ::testing::AssertionResult money = testsupport::MoneyInvariantsHold(branch_);
        if (!money)
            return money;
        const QString wrong = fields(
            branch_, QStringLiteral("SELECT coalesce(group_concat(t.O_TAMEIO_ID), '') FROM O_TAMEIO t WHERE NOT t.CANCELED AND "
                                    "EXISTS (SELECT 1 FROM O_TAMEIO_Payoffs p WHERE p.O_TAMEIO_ID = t.O_TAMEIO_ID) AND "
                                    "(SELECT sum(AMMOUNT) FROM O_TAMEIO_Payoffs p WHERE p.O_TAMEIO_ID = t.O_TAMEIO_ID AND "
                                    "NOT p.CANCELED) <> t.AMMOUNT"));
        if (!wrong.isEmpty())
            return ::testing::AssertionFailure() << "settlements do not sum to AMMOUNT on lines " << wrong.toStdString();
        return ::testing::AssertionSuccess();
    }
};

TEST_F(CreditSettleTest, TheAmountGoesOverTheLinesInOrderToTheCent)
{
    struct Case {
        const char *what;
        QList<const char *> lines;  // charges of these amounts, one line each; "0" a line of no charge
        QList<const char *> amounts;  // the settlements, one after the other
        const char *document, *lines_, *payoffs;
    };
    const Case cases[] = {
        {"full payment of a one-line document", {"45.50"}, {"45.50"},
         "0/0/Εκδόθηκε επί πιστώσει", "45.5:0:0", "1:45.5:s1"},
        {"less than the first line owes", {"30", "20"}, {"12.50"}, "37.5/1/", "12.5:17.5:1 0:20:1", "1:12.5:s1"},
        {"the first line and part of the second: one group", {"30", "20", "10"}, {"40.01"}, "19.99/1/",
         "30:0:0 10.01:9.99:1 0:10:1", "1:30:s1 2:10.01:s1"},
        {"two settlements: the closed line passed over, two groups", {"0.10", "0.20"}, {"0.10", "0.20"},
         "0/0/Εκδόθηκε επί πιστώσει", "0.1:0:0 0.2:0:0", "1:0.1:s1 2:0.2:s2"},
        {"amounts a double would not close", {"0.10", "0.20"}, {"0.15", "0.15"}, "0/0/Εκδόθηκε επί πιστώσει",
         "0.1:0:0 0.2:0:0", "1:0.1:s1 2:0.05:s1 2:0.15:s2"},
        {"a line of no charge is paid, no charge touched", {"0", "25"}, {"30"}, "0/0/Εκδόθηκε επί πιστώσει",
         "5:0:0 25:0:0", "1:5:s1 2:25:s1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<std::pair<qint64, const char *>> spec;
        QList<qint64> charges;
        for (const char *amount : c.lines) {
            const bool none = QByteArray(amount) == "0";
            const qint64 ch = none ? 0 : addCharge(QString::fromLatin1(amount));
            charges << ch;
            spec.append({ch, none ? "5" : amount});
        }
        const qint64 doc = onCredit(spec);
        int n = 0;
        for (const char *amount : c.amounts)
            ASSERT_EQ(settle(request(doc, amount, QStringLiteral("s%1").arg(++n))), MoneyWriteStatus::Committed);
        EXPECT_EQ(document(doc), QString::fromUtf8(c.document));
        EXPECT_EQ(lines(doc), QString::fromLatin1(c.lines_));
        EXPECT_EQ(payoffs(doc), QString::fromLatin1(c.payoffs));
        for (int i = 0; i < charges.size(); ++i) {
            if (charges[i] == 0)
                continue;
            EXPECT_EQ(charge(charges[i]).section(QLatin1Char('/'), 1),
                          lines(doc).section(QLatin1Char(' '), i, i).startsWith(QLatin1String("0:"))
                              ? QStringLiteral("-/-")
                              : QStringLiteral("2025-11-03/Δοκιμαστής Τ"));
        }
        EXPECT_TRUE(holds());
    }
}

TEST_F(CreditSettleTest, ThePayOffRowRecordsTheSettlement)
{
    const qint64 a = addCharge(QStringLiteral("80"));
    const qint64 doc = onCredit({{a, "80"}});
    PayOffOutcome out;
    ASSERT_EQ(settle(request(doc, "50", QStringLiteral("0f8e2b3c-aaaa-bbbb-cccc-0123456789ab")), &out), MoneyWriteStatus::Committed);
    EXPECT_EQ(out.applied, Money::fromUnits(50));
    EXPECT_EQ(out.remaining, Money::fromUnits(30));
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT O_APOD_ID = %1, M_DEBT_ID, AMMOUNT, PayOffGroupID, DatePayoff, "
                                             "time(DatePayoff), PayOffUserDate, PayOffTypeID, PayOffType, CANCELED "
                                             "FROM O_TAMEIO_Payoffs")
                                  .arg(doc)),
              QStringLiteral("1/%1/50/0f8e2b3c-aaaa-bbbb-cccc-0123456789ab/2025-11-04/18:00:05/2025-11-03/2/Κάρτα/0").arg(a));
    EXPECT_EQ(charge(a), QStringLiteral("50/2025-11-03/Δοκιμαστής Τ"));
    EXPECT_TRUE(holds());
}

TEST_F(CreditSettleTest, RefusalsComeBeforeAnyWrite)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(Answer::Ok);
    const qint64 a = addCharge(QStringLiteral("30"));
    const qint64 b = addCharge(QStringLiteral("20"));
    const qint64 doc = onCredit({{a, "30"}, {b, "20"}});
    const QString number = scalar(branch_, QStringLiteral("SELECT AR_APOD FROM O_APOD WHERE ID = %1").arg(doc)).toString();
    const QString before = moneyState();

    // More than is owed now (another computer took part of it meanwhile).
    EXPECT_EQ(settle(request(doc, "50.01")), MoneyWriteStatus::Refused);
    EXPECT_EQ(prompts.lastText(), GetMessage(kMsgSettleExceedsOwed, {Variant(number), Variant("50,01"), Variant("50,00")}));
    // The second line's charge is gone: nothing of the first line is written either.
    exec(branch_, QStringLiteral("DELETE FROM M_DEBTS WHERE M_DEBT_ID = ?"), {Variant(b)});
    EXPECT_EQ(settle(request(doc, "35")), MoneyWriteStatus::Refused);
    EXPECT_EQ(prompts.lastText(), GetMessage(kMsgSettleChargeMissing, {Variant(b)}));
    EXPECT_EQ(moneyState().section(QLatin1Char('/'), 0, 2), before.section(QLatin1Char('/'), 0, 2));
    // A part that reaches only the first line goes.
    ASSERT_EQ(settle(request(doc, "30")), MoneyWriteStatus::Committed);
    exec(branch_, QStringLiteral("INSERT INTO M_DEBTS (M_DEBT_ID, AGM, XREVSH, PISTVSH) VALUES (?, 7, 20, 0)"), {Variant(b)});

    // A cancelled document, still flagged on credit: refused, its charges not raised again.
    const qint64 c = addCharge(QStringLiteral("40"));
    const qint64 cancelled = onCredit({{c, "40"}});
    exec(branch_, QStringLiteral("UPDATE O_APOD SET CANCELED = 1 WHERE ID = ?"), {Variant(cancelled)});
    exec(branch_, QStringLiteral("UPDATE O_TAMEIO SET CANCELED = 1 WHERE O_APOD_ID = ?"), {Variant(cancelled)});
    const QString withCancelled = moneyState();
    EXPECT_EQ(settle(request(cancelled, "40")), MoneyWriteStatus::Refused);
    EXPECT_EQ(prompts.lastText(), GetMessage(kMsgSettleCancelled, {scalar(branch_, QStringLiteral("SELECT AR_APOD FROM O_APOD "
                                                                                                   "WHERE ID = %1")
                                                                                        .arg(cancelled))}));
    EXPECT_EQ(moneyState(), withCancelled);

    // Settled meanwhile.
    ASSERT_EQ(settle(request(doc, "20")), MoneyWriteStatus::Committed);
    const QString settled = moneyState();
    EXPECT_EQ(settle(request(doc, "1")), MoneyWriteStatus::Refused);
    EXPECT_EQ(prompts.lastText(), GetMessage(kMsgSettleNotOnCredit, {Variant(number)}));
    EXPECT_EQ(moneyState(), settled);
    EXPECT_TRUE(holds());
}

TEST_F(CreditSettleTest, AFailureAtAnyStepLeavesEverythingAndACancellationMarksTheSettlements)
{
    const qint64 a = addCharge(QStringLiteral("30"));
    const qint64 doc = onCredit({{a, "30"}, {0, "20"}});
    const QString before = moneyState();
    const std::optional<int> steps = testsupport::EachMoneyWriteStepFailing(
        [&] { return settle(request(doc, "50")); },
        [&](int failAt) { EXPECT_EQ(moneyState(), before) << failAt; });
    ASSERT_TRUE(steps.has_value());
    const int failAt = *steps;
    EXPECT_GE(failAt, 6) << "two lines, two pay-off rows, a charge and the document are steps";
    EXPECT_EQ(document(doc), QStringLiteral("0/0/Εκδόθηκε επί πιστώσει"));
    EXPECT_TRUE(holds());

    // The settled document cancelled: its settlements with it, its charge given back.
    MoneyWrite w;
    ASSERT_EQ(w.run([&](MoneyWrite &mw) { DocumentCancelWrite(mw, doc, QDateTime(QDate(2025, 11, 5), QTime(8, 0)), QStringLiteral("Δ")); }),
              MoneyWriteStatus::Committed);
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT group_concat(CANCELED, '') FROM O_TAMEIO_Payoffs WHERE O_APOD_ID = %1").arg(doc)),
              QStringLiteral("11"));
    EXPECT_EQ(charge(a).section(QLatin1Char('/'), 0, 0), QStringLiteral("0"));
    EXPECT_TRUE(holds());
}

// ---- the cash book's command ----

class SettleCommand : public CreditSettleTest {
protected:
    void SetUp() override
    {
        CreditSettleTest::SetUp();
        CreditSettleInstall();
        clock_ = std::make_unique<platform::os::ScopedFixedClock>(QDateTime(QDate(2025, 11, 3), QTime(9, 15)));
    }
    void TearDown() override
    {
        form_.reset();
        clock_.reset();
        CashBookEntrySet(QStringLiteral("cmdCredit"), {});
        CreditSettleTest::TearDown();
    }
    frmO_Tameio &open(qint64 document)
    {
        form_ = std::make_unique<frmO_Tameio>();
        form_->resize(1000, 700);
        form_->show();
        for (int r = 0; r < form_->Data1[0]->rowCount(); ++r)
            if (form_->Data1[0]->value(r, QStringLiteral("ID")).toInt() == document)
                form_->Data1[0]->setCurrentRow(r);
        EXPECT_EQ(current(), document);
        return *form_;
    }
    qint64 current() const { return form_->currentDocumentField(QStringLiteral("ID")).toInt(); }
    qint64 actions(const QString &title) const
    {
        return scalar(State().UserActionsDBPath, QStringLiteral("SELECT count(*) FROM Actions WHERE ActionTitle = '%1'").arg(title))
            .toInt();
    }
    // The pay-off choice answered with the option and the amount typed (option 1); the heading
    // and the owed amount it showed are kept.
    void choose(int option, const QString &typed = QString())
    {
        testsupport::whileModal<frmO_PayoffSelect>(
            [this, option, typed](frmO_PayoffSelect &d) {
                shownHeading_ = d.lblInfo->text();
                shownOwed_ = d.lblPoson->text();
                if (option >= 0)
                    d.Option1[option]->click();
                if (!typed.isEmpty())
                    testsupport::typeText(d.txtPoson, typed);
                d.cmdExit->click();
            },
            [](frmO_PayoffSelect &d) { d.hide(); });
    }

    std::unique_ptr<platform::os::ScopedFixedClock> clock_;
    std::unique_ptr<frmO_Tameio> form_;
    QString shownHeading_, shownOwed_;
};

TEST_F(SettleCommand, APartIsConfirmedRecordedLoggedAndTheListShowsIt)
{
    const qint64 a = addCharge(QStringLiteral("100"));
    const qint64 doc = onCredit({{a, "100"}});
    testsupport::ScriptedPrompts prompts;
    frmO_Tameio &f = open(doc);
    ASSERT_TRUE(f.cmdCredit->isEnabled());
    const QString number = f.currentDocumentField(QStringLiteral("AR_APOD")).toString();

    // Answered No: nothing.
    const QString before = moneyState();
    prompts.answer(Answer::No);
    choose(1, QStringLiteral("12,50"));
    f.cmdCredit->click();
    EXPECT_EQ(shownHeading_, number + QStringLiteral(" - Παπαδόπουλος Γιώργος"));
    EXPECT_EQ(shownOwed_, QStringLiteral("100"));
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.messages()[0].request.text, GetMessage(140, {Variant(number)}));
    EXPECT_EQ(prompts.messages()[0].request.title, GetMessage(141, {Variant(number)}));
    EXPECT_EQ(prompts.messages()[0].request.defaultButton, 2);
    EXPECT_EQ(moneyState(), before);
    EXPECT_TRUE(f.Tag.isEmpty());

    // Yes: recorded, logged with the amount, the list on the document with its new owed amount.
    prompts.answer(Answer::Yes);
    choose(1, QStringLiteral("12,50"));
    f.cmdCredit->click();
    EXPECT_EQ(document(doc), QStringLiteral("87.5/1/"));
    EXPECT_EQ(charge(a), QStringLiteral("12.5/2025-11-03/Δοκιμαστής Τ"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^1:12.5:[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(payoffs(doc))
                    .hasMatch())
        << payoffs(doc).toStdString();
    EXPECT_EQ(current(), doc);
    EXPECT_EQ(MoneyOf(f.currentDocumentField(QStringLiteral("C_AMMOUNT"))), Money::fromCents(8750));
    EXPECT_EQ(actions(QStringLiteral("Εξόφληση πίστωσης")), 1);
    // The document's row as the settlement left it (owed 87,5), the amount given last.
    const QString data = scalar(State().UserActionsDBPath, QStringLiteral("SELECT ActionData FROM Actions WHERE ActionTitle = "
                                                                          "'Εξόφληση πίστωσης'"))
                             .toString()
                             .trimmed();
    EXPECT_TRUE(data.contains(QStringLiteral(";87,5;")) && data.endsWith(QStringLiteral(";12,5"))) << data.toStdString();
    EXPECT_TRUE(f.Tag.isEmpty());

    // The rest in full: the credit closes, the button goes off.
    prompts.answer(Answer::Yes);
    choose(0);
    f.cmdCredit->click();
    EXPECT_EQ(document(doc), QStringLiteral("0/0/Εκδόθηκε επί πιστώσει"));
    EXPECT_FALSE(f.cmdCredit->isEnabled());
    EXPECT_EQ(actions(QStringLiteral("Εξόφληση πίστωσης")), 2);
    EXPECT_TRUE(holds());
}

TEST_F(SettleCommand, NothingChosenRightsAndASettlementMadeMeanwhileRecordNothing)
{
    const qint64 a = addCharge(QStringLiteral("100"));
    const qint64 doc = onCredit({{a, "100"}});
    testsupport::ScriptedPrompts prompts;
    frmO_Tameio &f = open(doc);
    const QString before = moneyState();

    // The third option, and no option: no question, nothing written.
    choose(2);
    f.cmdCredit->click();
    choose(-1);
    f.cmdCredit->click();
    EXPECT_EQ(prompts.count(), 0);
    EXPECT_EQ(moneyState(), before);

    // No right: the rights message only.
    State().CurrentUserOperationsExcluded = QStringLiteral("101");
    prompts.answer(Answer::Ok);
    f.cmdCredit->click();
    EXPECT_EQ(prompts.count(), 1);
    State().CurrentUserOperationsExcluded.clear();

    // Settled from elsewhere after the list was loaded: the list refreshed on it, no dialog.
    exec(branch_, QStringLiteral("UPDATE O_APOD SET ONCREDIT = 0 WHERE ID = ?"), {Variant(doc)});
    ASSERT_TRUE(f.cmdCredit->isEnabled());
    bool dialog = false;
    QTimer::singleShot(0, [&dialog] {
        if (auto *d = dynamic_cast<frmO_PayoffSelect *>(QApplication::activeModalWidget())) {
            dialog = true;
            d->hide();
        }
    });
    f.cmdCredit->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(current(), doc);
    EXPECT_FALSE(f.cmdCredit->isEnabled());
    EXPECT_EQ(prompts.count(), 1);
    EXPECT_EQ(actions(QStringLiteral("Εξόφληση πίστωσης")), 0);
}

}  // namespace

namespace {

TEST_F(SettleCommand, ThePayOffDocumentFollowsWhenTheSettingAsksForIt)
{
    setting(QStringLiteral("InvoicePayOffPrint"), QStringLiteral("True"));
    QFile t(State().InvTemplatesFolderPath + QStringLiteral("/PayOff.txt"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(platform::os::toCodePage(QStringLiteral("ΕΞΟΦΛΗΣΗ για @APYNUM: ποσό @AMMOUNT, υπόλοιπο @REMAINAMMOUNT, @FULLPAYOFF\r\n"),
                                     platform::os::CodePage::Windows1253));
    t.close();
    const qint64 a = addCharge(QStringLiteral("100"));
    const qint64 doc = onCredit({{a, "100"}});
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(Answer::Yes);
    frmO_Tameio &f = open(doc);
    const QString number = f.currentDocumentField(QStringLiteral("AR_APOD")).toString();

    // The preview, once it shows, is read and closed.
    QString previewed;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *d = dynamic_cast<frmG_InvShow *>(QApplication::activeModalWidget())) {
            QCoreApplication::processEvents();
            previewed = d->Text1Text();
            d->close();
        }
    });
    poll.start(20);
    choose(1, QStringLiteral("40"));
    f.cmdCredit->click();
    poll.stop();
    EXPECT_EQ(previewed.trimmed(), QStringLiteral("ΕΞΟΦΛΗΣΗ για ") + number + QStringLiteral(": ποσό 40, υπόλοιπο 60, Έναντι"));
    EXPECT_EQ(document(doc), QStringLiteral("60/1/"));
    EXPECT_TRUE(holds());
}

}  // namespace
