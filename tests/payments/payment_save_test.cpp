/*
 * Puts payments through SaveDebt and compares the stored document, its cash lines and the charges
 * with expected texts. The input is built as the dialog would build it: charge rows are loaded and
 * toggled with their amounts, so a PaymentSave is a picture of the charges that may be out of date
 * when it is saved. The tests cover tax and credit amounts, a failure midway, refusals, and the
 * order of commit, printing and hand-off to the sender. The last ones let a child process pay on
 * the same files at the same time.
 */
#include "money_fixture.h"
#include "payments/payment_save.h"

#include "core/invoice_types.h"
#include "core/two_programs.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "support/recording_launcher.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <iostream>

using namespace varto;
using platform::Money;
using platform::Variant;

namespace testsupport {

// Payments as the payment dialog hands them to the save.
class PaymentSaves : public MoneyTest {
protected:
    void SetUp() override
    {
        MoneyTest::SetUp();
        UserActionsDBEnsure();
        State().CurrentUserID = 1;
        // Longer than what the charges keep: the stored user is the first 12 characters,
        // "Δοκιμαστής Τ", and the expected texts show it cut like that.
        State().CurrentUserName = QStringLiteral("Δοκιμαστής Ταμίας");
    }
    void TearDown() override
    {
        // The hook and the automatic flag belong to the process and not to the fixture, so both
        // are reset for the next test.
        SetMoneyWriteStepHook({});
        State().AutoReceiptsRunning = false;
        MoneyTest::TearDown();
    }
    // The charges with the amounts given by clicks (a text with "," as the dialog's box takes it).
    static PaymentSave payment(const QList<std::pair<qint64, QString>> &given, bool onCredit = false)
    {
        QList<qint64> ids;
        for (const auto &g : given)
            ids << g.first;
        PaymentSave p;
        // Rows and amounts are paired by position, so the caller must give the charges in the
        // order in which they are loaded. The tests give them by rising id.
        p.rows = ChargeRowsLoad(State().BranchDBPath, ChargeSelection::ofCharges(ids), 0, 0);
        for (int i = 0; i < p.rows.size(); ++i) {
            // A new text for each row gives each charge its own amount, with nothing carried over
            // from the one before.
            QString box = given.at(i).second;
            ChargeRowToggle(p.rows, i, false, box);
        }
        p.typeId = 1;
        p.typeText = QStringLiteral("Απόδειξη Παροχής Υπηρεσιών");
        p.typeHasCounter = true;
        p.date = QDate(2025, 10, 1);
        p.onCredit = onCredit;
        // The source and its text go together, 6 for credit and 1 for cash. One case below sets
        // the source alone to part them.
        p.paymentSource = Variant(onCredit ? 6 : 1);
        p.paymentSourceText = onCredit ? QStringLiteral("Επί πιστώσει") : QStringLiteral("Μετρητά");
        p.nameLabel = QStringLiteral("Παπαδόπουλος Γιώργος του Νικολάου");
        p.addressLabel = QStringLiteral("Οδός Αθηνάς 5, Αθήνα");
        p.agmLabel = QStringLiteral("7");
        return p;
    }
    // Every row of the query, the fields joined by "/", the rows by " | ".
    QString rows(const QString &sql) const
    {
        // The query handed in must name its single column r, and carry its own ORDER BY where the
        // order of the rows matters.
        return fields(branch_, QStringLiteral("SELECT group_concat(r, ' | ') FROM (") + sql + QLatin1Char(')'));
    }
    QString lines() const
    {
        // printf fixes two decimals, so 30 and 30.0 read alike. The brackets make the blanks of
        // COMMENT visible, as in "[-30       ]", and a dash stands for a line without a tax
        // category.
        return rows(QStringLiteral("SELECT printf('%.2f/%.2f/%.2f/%.2f/%.2f/[%s]/%s/%s', AMMOUNT, C_AMMOUNT, StartAmount, "
                                   "VATAmount, NetAmount, COMMENT, coalesce(VatTypeID, '-'), AITIA) AS r FROM O_TAMEIO "
                                   "ORDER BY O_TAMEIO_ID"));
    }
    QString document() const
    {
        // Amounts appear here as SQLite prints them, so the same money is 12.3 in this text and
        // 12.30 in the lines.
        return fields(branch_, QStringLiteral("SELECT AR_APOD, AMMOUNT, VATAmount, NetAmount, ONCREDIT, C_AMMOUNT, "
                                              "CREDITCARD, Comments, NAME, AGM, MDToBeSent, AutoCreated FROM O_APOD"));
    }
    QString charges() const
    {
        // A dash marks a NULL. A charge taken on credit therefore shows "0.00/-/-": nothing paid,
        // no payment date and no user who paid it off, although it carries the receipt number.
        return rows(QStringLiteral("SELECT printf('%.2f/%s/%s/%s/%d/%s', coalesce(PISTVSH, 0), coalesce(HMER_PLHR, '-'), "
                                   "coalesce(UserPayOff, '-'), coalesce(USER, '-'), Version21, coalesce(AR_APOD, '-')) "
                                   "AS r FROM M_DEBTS ORDER BY M_DEBT_ID"));
    }
    QString moneyState() const
    {
        // The counters are part of the state because a number used up by a failed save would leave
        // no trace in the tables.
        return rows(QStringLiteral("SELECT (SELECT count(*) FROM O_APOD) || ':' || (SELECT count(*) FROM O_TAMEIO) AS r")) +
               charges() + counters();
    }
    // An existing file as the e-invoice sender, and the institution's identity.
    QString senderReady()
    {
        // An empty file is enough as the program, since the test's launcher records the start.
        const QString program = path(QStringLiteral("bin/Parvolo"));
        QDir().mkpath(path(QStringLiteral("bin")));
        QFile f(program);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        setting(QStringLiteral("MyDataEXEPath"), program);
        exec(branch_, QStringLiteral("UPDATE FIRMA SET myDataBranch = 0, AADEUserID = 'u', AADESubscriptionKey = 'k', "
                                     "AFM = '099999999'"));
        return program;
    }
};

TEST_F(PaymentSaves, DocumentLinesAndChargesFollowTheCasesAndKeepTheMoneyInvariants)
{
    struct Case {
        const char *name;
        std::function<void()> setUp;
        QStringList owed, given;
        bool onCredit;
        // The expected texts, in the formats of the methods with the same names. Amounts include
        // the tax: at 24 %, 30 holds 30 × 24 / 124 = 5.81 and 20 holds 3.87, and the document's
        // 9.68 is the sum of the two lines. On credit the 30 goes to C_AMMOUNT while AMMOUNT stays
        // 0, and the charge still owes it.
        QString document, lines, charges;
    } cases[] = {
        {"24 % of the type's category, both charges whole",
         [this] { exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET VatTypeID = 1 WHERE InvoiceTypeID = 1")); },
         {"30", "20"}, {"30", "20"}, false,
         "Α1/50/9.68/40.32/0/0/-/Μετρητά/Παπαδόπουλος Γιώργος του Νικολάου/7/0/0",
         "30.00/0.00/30.00/5.81/24.19/[ ]/1/Πιάνο Δόση | 20.00/0.00/20.00/3.87/16.13/[ ]/1/Πιάνο Δόση",
         "30.00/2025-10-01/Δοκιμαστής Τ/Δοκιμαστής Τ/1/Α1 | 20.00/2025-10-01/Δοκιμαστής Τ/Δοκιμαστής Τ/1/Α1"},
        {"on credit, paid whole: the charge keeps what it owes",
         [] {}, {"30"}, {"30"}, true,
         "Α1/30/0/30/1/30/Επί πιστώσει/Επί πιστώσει/Παπαδόπουλος Γιώργος του Νικολάου/7/0/0",
         "0.00/30.00/30.00/0.00/30.00/[-30       ]/7/Πιάνο Δόση",
         "0.00/-/-/Δοκιμαστής Τ/1/Α1"},
        {"in part, a school rate of 0 and no category: receipts get category 7",
         [this] { exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET VatTypeID = NULL")); },
         {"50"}, {"20"}, false, "Α1/20/0/20/0/0/-/Μετρητά/Παπαδόπουλος Γιώργος του Νικολάου/7/0/0",
         "20.00/0.00/20.00/0.00/20.00/[* Έναντι]/7/Πιάνο Δόση", "20.00/2025-10-01/Δοκιμαστής Τ/Δοκιμαστής Τ/1/Α1"},
        {"a school rate without a category row: no category",
         [this] {
             exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET VatTypeID = NULL"));
             // With no category on the type, the school's rate applies: 12.30 × 23 / 123 = 2.30
             // tax and 10.00 net. No category row has this rate, so the line stores the tax
             // without a category.
             exec(branch_, QStringLiteral("UPDATE SCHOOLS SET VATRate = 23"));
         },
         {"12.30"}, {"12,3"}, false, "Α1/12.3/2.3/10/0/0/-/Μετρητά/Παπαδόπουλος Γιώργος του Νικολάου/7/0/0",
         "12.30/0.00/12.30/2.30/10.00/[ ]/-/Πιάνο Δόση", "12.30/2025-10-01/Δοκιμαστής Τ/Δοκιμαστής Τ/1/Α1"},
        {"forced credit by a credit source although the box is clear",
         [this] { setting(QStringLiteral("ApodForceIsCretidOnNonCashe"), QStringLiteral("True")); },
         {"30"}, {"30"}, false, "Α1/30/0/30/1/30/Μετρητά/Μετρητά/Παπαδόπουλος Γιώργος του Νικολάου/7/0/0",
         "0.00/30.00/30.00/0.00/30.00/[-30       ]/7/Πιάνο Δόση", "0.00/-/-/Δοκιμαστής Τ/1/Α1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with empty tables and the type's number back at 0, which is why every
        // expected document is Α1.
        for (const char *sql : {"DELETE FROM O_APOD", "DELETE FROM O_TAMEIO", "DELETE FROM M_DEBTS",
                                "UPDATE MDInvoiseTypes SET VatTypeID = 7, InvoiceNumber = 0 WHERE InvoiceTypeID = 1",
                                "UPDATE SCHOOLS SET VATRate = NULL"})
            exec(branch_, QString::fromLatin1(sql));
        setting(QStringLiteral("ApodForceIsCretidOnNonCashe"), QStringLiteral("False"));
        // Must come after the resets, which would otherwise overwrite the rate, category or
        // setting that the case needs.
        c.setUp();
        QList<std::pair<qint64, QString>> given;
        for (int i = 0; i < c.owed.size(); ++i)
            given.append({addCharge(c.owed[i]), c.given[i]});
        PaymentSave p = payment(given, c.onCredit);
        if (QString::fromLatin1(c.name).startsWith(QLatin1String("forced")))
            p.paymentSource = Variant(6);  // a credit source with the cash text kept
        EXPECT_GT(SaveDebt(p), 0);
        EXPECT_EQ(document(), c.document);
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(charges(), c.charges);
        EXPECT_TRUE(MoneyInvariantsHold(branch_));
    }
}

TEST_F(PaymentSaves, AFailedSaveLeavesNothingUsesNoNumberAndShowsTheError)
{
    const qint64 a = addCharge(QStringLiteral("30")), b = addCharge(QStringLiteral("20"));
    const QString before = moneyState();
    // counter, document, two lines; the fifth step (the first charge) fails
    SetMoneyWriteStepHook([](int step, const QString &) {
        if (step == 5)
            throw platform::Error(3021, QStringLiteral("Δοκιμαστική βλάβη"));
    });
    ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok);
    // SaveDebt does not let the error out: it shows and logs it and returns 0, so the caller knows
    // a save only by an id above 0.
    EXPECT_EQ(SaveDebt(payment({{a, QStringLiteral("30")}, {b, QStringLiteral("20")}})), 0);
    EXPECT_EQ(prompts.lastText(),
              QStringLiteral("Παρακαλώ επικοινωνήστε με τον κατασκευαστή και δώστε το παρακάτω\r\n3021\r\nΔοκιμαστική βλάβη"));
    EXPECT_TRUE(logLines_.contains(QStringLiteral("3021Δοκιμαστική βλάβη")));
    EXPECT_EQ(moneyState(), before);
    SetMoneyWriteStepHook({});
    // The same two charges are accepted after the failure and the receipt is the first one, so the
    // failed attempt kept neither money nor number.
    EXPECT_GT(SaveDebt(payment({{a, QStringLiteral("30")}, {b, QStringLiteral("20")}})), 0);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT AR_APOD FROM O_APOD")), Variant("Α1"));
}

TEST_F(PaymentSaves, AChargeThatOwesLessNowOrAnEmptyPaymentIsRefused)
{
    const qint64 a = addCharge(QStringLiteral("50"));
    const PaymentSave first = payment({{a, QStringLiteral("50")}});
    const PaymentSave second = payment({{a, QStringLiteral("30")}});  // loaded before the first save
    EXPECT_GT(SaveDebt(first), 0);
    const QString before = moneyState();
    ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok).answer(platform::ui::Answer::Ok);
    // The check uses what the charge owes in the database, not the loaded row: the row still shows
    // 50 owed, but the first save left 0,00, which cannot take 30.
    EXPECT_EQ(SaveDebt(second), 0);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Η χρέωση «Πιάνο Δόση» οφείλει τώρα 0,00 και δεν μπορεί να δεχτεί 30,00")));
    PaymentSave none = payment({{a, QStringLiteral("30")}});
    // The row stays in the list, but unselected rows do not count, so the payment comes to
    // nothing.
    none.rows[0].selected = false;
    EXPECT_EQ(SaveDebt(none), 0);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Δεν έχει δοθεί ποσόν")));
    // The state was taken after the first save, so neither refusal may touch that payment or use a
    // number.
    EXPECT_EQ(moneyState(), before);
    EXPECT_TRUE(MoneyInvariantsHold(branch_));
}

TEST_F(PaymentSaves, TheSenderGetsTheDocumentOnlyAfterTheCommitAndNotInTheAutomaticRun)
{
    testsupport::RecordingLauncher launcher;
    const QString program = senderReady();
    const qint64 a = addCharge(QStringLiteral("500"));
    QStringList seenAtHandOff;
    // The printer notes how many times the sender had been started when it was called. "sent
    // before: 0" proves that printing comes before the hand-off.
    const ReceiptPrinter previous = SetReceiptPrinter([&](const ReceiptInput &r) {
        // printed once the document is stored (another program sees it), before the hand-off
        EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM O_APOD")).toInt(), int(r.documentId));
        seenAtHandOff << r.number + QLatin1Char(' ') + r.total + QLatin1Char(' ') + QString::number(r.documentId) +
                             QLatin1Char(' ') + r.typeCode + QStringLiteral(" sent before: ") +
                             QString::number(launcher.count());
    });
    // This payment is saved three times below. The charge owes 500, so three times 10,50 never
    // meets the refusal for owing too little.
    PaymentSave p = payment({{a, QStringLiteral("10,5")}});
    p.incomeLamp = p.typeLamp = kLampGreen;
    const qint64 id = SaveDebt(p);
    ASSERT_EQ(id, 1);
    EXPECT_EQ(seenAtHandOff, QStringList{QStringLiteral("Α1 10,5 1 11.2 sent before: 0")});
    ASSERT_EQ(launcher.count(), 1);
    EXPECT_EQ(launcher.records().front().arguments, (QStringList{QStringLiteral("P001"), QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT MDToBeSent FROM O_APOD")), QStringLiteral("1"));
    const QString diagnostic =
        scalar(State().UserActionsDBPath, QStringLiteral("SELECT ActionData FROM Actions WHERE ActionTitle = 'frmStudPayment->SaveDebt'"))
            .toString();
    // The text keeps what decided the sending. Both colours read 65280, the value of the green
    // lamp set above.
    EXPECT_TRUE(diagnostic.startsWith(QStringLiteral("O_APOD_ID=1, S1(1)Color=65280, S1(4)Color=65280, MyDataVoucherFound=True, "
                                                     "ComboInvoiceTypes=Απόδειξη Παροχής Υπηρεσιών")))
        << diagnostic.toStdString();
    EXPECT_TRUE(diagnostic.endsWith(QStringLiteral("Getfield->MDToBeSent=True")));
    EXPECT_TRUE(logLines_.contains(diagnostic));

    // the automatic run marks the rows and leaves the hand-off for its end
    State().AutoReceiptsRunning = true;
    EXPECT_EQ(SaveDebt(p), 2);
    EXPECT_EQ(launcher.count(), 1);
    // The lines are checked through their minimum, which is 1 only if no line of the document
    // carries 0.
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT MDToBeSent, AutoCreated, (SELECT min(AutoCreated) FROM O_TAMEIO "
                                             "WHERE O_APOD_ID = 2) FROM O_APOD WHERE ID = 2")),
              QStringLiteral("1/1/1"));
    // a red lamp sends nothing and marks nothing
    State().AutoReceiptsRunning = false;
    // The income lamp is still green: one red lamp is enough to stop the sending. The document
    // itself is saved as usual.
    p.typeLamp = kLampRed;
    EXPECT_EQ(SaveDebt(p), 3);
    EXPECT_EQ(launcher.count(), 1);
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT MDToBeSent FROM O_APOD WHERE ID = 3")), QStringLiteral("0"));
    EXPECT_TRUE(MoneyInvariantsHold(branch_));
    // The printer set above refers to locals of this test, so the previous one must be back before
    // they go out of scope.
    SetReceiptPrinter(previous);
}

// ---- two programs ----

PaymentSave childPayment(qint64 charge, const QString &amount)
{
    PaymentSave p;
    // Written without the fixture because a child process has none. It reads through State, which
    // must point at the data folder by then, and it needs the charge to exist, since row 0 is used
    // at once.
    p.rows = ChargeRowsLoad(State().BranchDBPath, ChargeSelection::ofCharges({charge}), 0, 0);
    QString box = amount;
    ChargeRowToggle(p.rows, 0, false, box);
    p.typeId = 1;
    p.typeHasCounter = true;
    p.date = QDate(2025, 10, 1);
    p.paymentSource = Variant(1);
    p.agmLabel = QStringLiteral("7");
    return p;
}

// Run only in the child of the next tests: pays charge 1 with 50 at the parent's word.
TEST(PaymentSavesChild, DISABLED_PayOneChargeAtTheWord)
{
    CoreStateTest::PointStateAt(qEnvironmentVariable("VARTO_CHILD_DATA"));
    // The program that comes second gets a refusal message. With nobody to answer it, the child
    // would hang.
    ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::Ok);
    // Loaded before "ready" is printed, so both programs hold a picture in which the charge owes
    // 50. Loaded after the word, the slower one might already see it paid and the race would be
    // lost to the test.
    const PaymentSave p = childPayment(1, QStringLiteral("50"));
    std::cout << "ready" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    // An id of 0 reports the refusal to the parent.
    std::cout << "id " << SaveDebt(p) << std::endl;
}

TEST_F(PaymentSaves, TwoProgramsPayingOneChargeGiveOneDocumentAndOneRefusal)
{
    ASSERT_EQ(addCharge(QStringLiteral("50")), 1);
    ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::Ok);
    const PaymentSave p = childPayment(1, QStringLiteral("50"));
    ChildTest child(QStringLiteral("PaymentSavesChild.DISABLED_PayOneChargeAtTheWord"),
                    {{QStringLiteral("VARTO_CHILD_DATA"), State().DataFolderPath}});
    ASSERT_TRUE(child.waitForLine(QStringLiteral("ready"))) << child.output().toStdString();
    // The child is released just before this process saves, so that the two saves can overlap.
    child.writeLine(QStringLiteral("go"));
    const qint64 mine = SaveDebt(p);
    ASSERT_TRUE(child.waitForLine(QStringLiteral("id "))) << child.output().toStdString();
    // Takes what follows the last "id " up to the end of its line: "id 1" gives 1 and "id 0" a
    // refusal.
    const qint64 theirs = child.output().section(QStringLiteral("id "), -1).section(QLatin1Char('\n'), 0, 0).toLongLong();
    EXPECT_TRUE(child.finish());
    // Either program may win, so the test asks only that exactly one of the two ids is above 0.
    EXPECT_EQ((mine > 0) + (theirs > 0), 1) << mine << " " << theirs;
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM O_APOD")), Variant(1));
    // Two accepted payments would show 100 here, and a lost update could hide the second one,
    // which is why the documents are counted as well.
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT PISTVSH FROM M_DEBTS")), QStringLiteral("50"));
    EXPECT_TRUE(MoneyInvariantsHold(branch_));
}

// One payment of 1 on charge 1; its receipt number.
qint64 onePayment()
{
    const qint64 id = SaveDebt(childPayment(1, QStringLiteral("1")));
    // SaveDebt returns the document's ID, not its number, so the number is read back from the
    // stored row.
    return GetField(State().BranchDBPath, QStringLiteral("O_APOD"), QStringLiteral("ID=") + QString::number(id),
                    QStringLiteral("Arithmos"), false)
        .toString()
        .toLongLong();
}

// Two programs with 200 payments of 1 take 400 together, far below the 5000 that the charge owes,
// so no payment is refused for lack of debt.
constexpr int kPaymentsEach = 200;

TEST(PaymentSavesChild, DISABLED_SavePayments)
{
    TakeNumbersInChild(onePayment, kPaymentsEach);
}

TEST_F(PaymentSaves, TwoProgramsSavingPaymentsGetConsecutiveNumbersEachOnce)
{
    ASSERT_EQ(addCharge(QStringLiteral("5000")), 1);
    EXPECT_TRUE(EachNumberOnce(
        NumbersOfTwoPrograms(QStringLiteral("PaymentSavesChild.DISABLED_SavePayments"), onePayment, kPaymentsEach),
        kPaymentsEach));
    // Each payment adds 1 to the same charge, so anything under 400 would mean that one program
    // had overwritten the other's sum.
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT PISTVSH FROM M_DEBTS")), QString::number(2 * kPaymentsEach));
    EXPECT_TRUE(MoneyInvariantsHold(branch_));
}

}  // namespace testsupport
