/*
 * Saves income and expense documents from prepared input and reads back what reached the branch
 * database, the counters, the prompts and the sender program. Cash lines and withholdings go into
 * a separate work database, while input() holds the rest of the window's values and names that
 * database. The tests then call IncomeExpenseCheck for the messages alone, or
 * IncomeExpenseDocumentSave, directly or through save(), which also closes the print preview.
 * Counters, typed numbers and work lines carry over from one case to the next inside a test, so
 * the expected values depend on the order of the cases.
 */
#include "../payments/receipt_fixture.h"

#include "accounting/income_expense.h"
#include "accounting/income_expense_save.h"

#include "core/messages_counters.h"
#include "payments/frmG_InvShow.h"
#include "support/modal_window.h"
#include "support/recording_launcher.h"

#include <gtest/gtest.h>

using namespace varto;
using platform::Money;
using platform::Variant;

namespace testsupport {

namespace {
// Types of the model data: 8 an income invoice with its own series and counter, 6 an expense
// without a counter.
constexpr int kIncomeType = 8;
constexpr int kExpenseType = 6;
}  // namespace

// work_ is the path of the work database, made anew for each test and deleted with it. nextRuns_
// counts the calls of the function handed to a save, which runs once after a stored document and
// not at all after a failed one.
class IncomeExpenseSaves : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        QDir().mkpath(State().ScrapFolderPath);
        work_ = WorkDatabaseCreate(State().ScrapFolderPath);
        // The counter holds the last number used, so the first printed document of the type
        // becomes A15.
        exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET InvoiceSeries = 'A', InvoiceNumber = 14, "
                                     "MustSendToMyData = 1 WHERE InvoiceTypeID = ?"),
             {Variant(kIncomeType)});
        QFile t(QDir(State().InvTemplatesFolderPath).filePath(QStringLiteral("ServicesInvoice.txt")));
        EXPECT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("ΤΙΜΟΛΟΓΙΟ @NUM\r\n@REASON             |@AMMOUNT\r\n@REASON             |@AMMOUNT\r\n");
    }
    void TearDown() override
    {
        // The step hook outlives the fixture, so one left by a test that stopped early must not
        // reach the next test.
        SetMoneyWriteStepHook({});
        WorkDatabaseDelete(work_);
        ReceiptTest::TearDown();
    }
    // A work cash line of the account (its list text) with the net amount at the rate.
    void cashLine(const QString &listText, const char *net, double rate = 24, int vatType = 1)
    {
        // net has to be a valid amount. 100 at 24% gives VAT 24 and total 124.
        const Money n = *Money::fromText(QString::fromLatin1(net));
        const CashLineAmounts a = CashLineCompute(n, rate);
        // AITIA keeps the whole list text while ACCOUNT_NO gets the code before §: 000.100.001
        // from "000.100.001§ Δίδακτρα". An empty text gives the line without a reason that the
        // checks refuse.
        exec(work_, QStringLiteral("INSERT INTO O_TAMEIO (AITIA, ACCOUNT_NO, NetAmount, VatTypeID, VATRate, VATAmount, "
                                   "AMMOUNT) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {Variant(listText), Variant(PickEntryCode(listText)), Variant(n.toDouble()), Variant(vatType), Variant(rate),
              Variant(a.vat.toDouble()), Variant(a.total.toDouble())});
    }
    void withholding(const QString &kind, const char *underlying, const char *amount)
    {
        // An empty kind is stored with a null TaxTypeID, the state the check answers with message
        // 308.
        exec(work_, QStringLiteral("INSERT INTO O_KRATHS (TaxTypeDescr, TaxTypeID, UnderLyingValue, TaxAmount) "
                                   "VALUES (?, ?, ?, ?)"),
             {Variant(kind), kind.isEmpty() ? Variant::null() : Variant(PickEntryCode(kind).toInt()),
              Variant(QString::fromLatin1(underlying).toDouble()), Variant(QString::fromLatin1(amount).toDouble())});
    }
    // The window's values: boxes 0 tax office, 1 name, 2 series, 3 number, 4 tax number, 5 address.
    IncomeExpenseSave input(bool expense, bool printBox, int type) const
    {
        IncomeExpenseSave in;
        in.workDatabase = work_;
        in.expense = expense;
        in.printBox = printBox;
        in.typeId = Variant(type);
        // Read when input() runs, so a test has to change the type's row before it calls input().
        in.typeHasCounter = InvoiceTypeHasCounter(Variant(type));
        in.paymentSource = Variant(1);
        in.paymentSourceText = QStringLiteral("Μετρητά");
        in.date = QDate(2025, 10, 2);
        // The blanks around the name are there to be trimmed. 099999999 has a valid Greek check
        // digit: 9 × (128+64+32+16+8+4+2) = 2286, which leaves 9 on division by 11, the last
        // digit.
        const char *texts[] = {"Α' Αθηνών", " Ήχος Α.Ε. ", "Ζ", "77", "099999999", "Σταδίου 10"};
        // After the text come enabled and required. A printed document takes its series and number
        // from a counter, so boxes 2 and 3 are disabled; the address in box 5 may stay empty.
        for (int i = 0; i < 6; ++i)
            in.boxes.append({QString::fromUtf8(texts[i]), !(printBox && (i == 2 || i == 3)), i <= 4});
        in.totalText = QStringLiteral("166");
        return in;
    }
    // Saves with the preview of a printed text closed at once; the id, and whether it was shown.
    qint64 save(const IncomeExpenseSave &in, bool *previewed = nullptr)
    {
        bool shown = false;
        // The preview is modal inside the save, so its closer is set up first. Only income with
        // the print box on shows one.
        if (in.printBox && !in.expense)
            whileModal<frmG_InvShow>([&](frmG_InvShow &d) {
                shown = true;
                d.close();
            },
            [](frmG_InvShow &d) { d.close(); });
        nextRuns_ = 0;
        const qint64 id = IncomeExpenseDocumentSave(in, [this] { ++nextRuns_; });
        if (previewed)
            *previewed = shown;
        return id;
    }
    // The inner query must name its column r. The rows come back as one string, separated by " |
    // ".
    QString rows(const QString &sql) const
    {
        return fields(branch_, QStringLiteral("SELECT group_concat(r, ' | ') FROM (") + sql + QLatin1Char(')'));
    }
    // A snapshot of what a save changes: the number of documents, lines and withholdings, the
    // branch's counters and the counter of type 8. Equal strings before and after mean that none
    // of these was kept.
    QString stored() const
    {
        return rows(QStringLiteral("SELECT (SELECT count(*) FROM O_APOD) || ':' || (SELECT count(*) FROM O_TAMEIO) "
                                   "|| ':' || (SELECT count(*) FROM O_KRATHS) AS r")) +
               QLatin1Char(' ') + counters() + QLatin1Char('/') +
               scalar(branch_, QStringLiteral("SELECT InvoiceNumber FROM MDInvoiseTypes WHERE InvoiceTypeID = 8")).toString();
    }

    QString work_;
    int nextRuns_ = 0;
};

TEST_F(IncomeExpenseSaves, NumberingFollowsTheTypeItsCounterAndThePrintBox)
{
    // One work line serves all six saves, since a save does not empty the work database.
    cashLine(QStringLiteral("000.100.001§ Δίδακτρα"), "100");
    struct Case {
        const char *name;
        bool ownCounter;  // of type 8
        bool expenseWithCounter;  // type 6 given a counter (not its own)
        bool expense, printBox;
        QString number;  // AR_APOD/Seira/Arithmos/SCRIPT/EXPENSE
        bool previewed;
        QString counters;  // the branch's AR_APOD and type 8's counter
    } cases[] = {
        {"no counter: 00 whatever the boxes hold", true, false, true, false, "00/0/0/1/1", false, "0/14"},
        {"own counter, printed", true, false, false, true, "A15/A/15/0/0", true, "0/15"},
        {"own counter, handwritten", true, false, false, false, "Ζ77/Ζ/77/1/0", false, "0/15"},
        {"school counter, printed", false, false, false, true, "Β1/Β/1/0/0", true, "1/15"},
        {"school counter, handwritten", false, false, false, false, "Ζ77/Ζ/77/1/0", false, "1/15"},
        {"expense of a type with a counter", false, true, true, false, "Ζ77/Ζ/77/1/1", false, "1/15"},
    };
    // The documents are deleted between cases but the counters are not, so the last column adds
    // up: type 8 goes from 14 to 15 with the first printed document, and the branch's counter goes
    // from 0 to 1 when the type no longer uses its own. Handwritten numbers move neither.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(branch_, QStringLiteral("DELETE FROM O_APOD"));
        exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET InvoiceCounterUseMine = ? WHERE InvoiceTypeID = 8"),
             {Variant(c.ownCounter)});
        // Both rows are set before input() reads whether the type has a counter. An expense of a
        // type with a counter still keeps the typed Ζ77 and draws no number.
        exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET InvoiceHasCounter = ? WHERE InvoiceTypeID = 6"),
             {Variant(c.expenseWithCounter)});
        bool previewed = false;
        const qint64 id = save(input(c.expense, c.printBox, c.expense ? kExpenseType : kIncomeType), &previewed);
        ASSERT_GT(id, 0);
        EXPECT_EQ(fields(branch_, QStringLiteral("SELECT AR_APOD, Seira, Arithmos, SCRIPT, EXPENSE FROM O_APOD")), c.number);
        EXPECT_EQ(fields(branch_, QStringLiteral("SELECT myDataSeries FROM O_APOD")),
                  fields(branch_, QStringLiteral("SELECT Seira FROM O_APOD")));
        EXPECT_EQ(previewed, c.previewed);
        EXPECT_EQ(fields(branch_, QStringLiteral("SELECT AR_APOD, (SELECT InvoiceNumber FROM MDInvoiseTypes "
                                                 "WHERE InvoiceTypeID = 8) FROM SYSTEM_COUNTERS")),
                  c.counters);
        EXPECT_EQ(nextRuns_, 1);
    }
    // the printed text took the type's template and is recorded against the document
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM O_APODPRINTED")).toInt(), 2);
}

TEST_F(IncomeExpenseSaves, DocumentLinesAndWithholdingsKeepTheMoneyInvariants)
{
    // 250 characters, of which AITIA keeps the first 60.
    const QString longName = QStringLiteral("Πώληση ειδών ") + QString(237, QLatin1Char('x'));
    exec(branch_, QStringLiteral("INSERT INTO ACCPLAN (KVDIKOS, ANALYSH) VALUES ('000.100.009', ?)"), {Variant(longName)});
    cashLine(QStringLiteral("000.100.001§ Δίδακτρα  "), "100");
    cashLine(QStringLiteral("000.100.009§ ") + longName, "50");
    withholding(QStringLiteral("1§ Φόρος"), "150", "20");
    // The sums in the expected text: VAT 24 + 12 = 36, net 100 + 50 = 150, total 186 less 20
    // withheld = 166. On credit, each line's total moves from AMMOUNT to C_AMMOUNT and COMMENT
    // gets it with a minus, padded to ten characters; the document keeps 166 in both fields.
    struct Case {
        bool onCredit;
        QString document;  // AMMOUNT/VATAmount/NetAmount/TaxAmmount/ONCREDIT/C_AMMOUNT/CREDITCARD/Comments/NAME/AFM/PaymentSource
        QString lines;  // AMMOUNT/C_AMMOUNT/VATAmount/NetAmount/VATRate/VatTypeID/ONCREDIT/[COMMENT]/ACCOUNT_NO/AITIA
    } cases[] = {
        {false, "166/36/150/20/0/0/-/Μετρητά/Ήχος Α.Ε./099999999/1",
         "124.00/0.00/24.00/100.00/24/1/0/[]/000.100.001/Δίδακτρα | "
         "62.00/0.00/12.00/50.00/24/1/0/[]/000.100.009/" + longName.left(60)},
        {true, "166/36/150/20/1/166/123/Μετρητά/Ήχος Α.Ε./099999999/1",
         "0.00/124.00/24.00/100.00/24/1/1/[-124      ]/000.100.001/Δίδακτρα | "
         "0.00/62.00/12.00/50.00/24/1/1/[-62       ]/000.100.009/" + longName.left(60)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.onCredit ? "on credit" : "paid");
        IncomeExpenseSave in = input(false, false, kIncomeType);
        in.onCredit = c.onCredit;
        // Given in both cases, but stored only on credit; the paid document carries "-" instead.
        in.creditNumber = QStringLiteral("123");
        // The first document stays in the table, so the second needs a number of its own within
        // series Ζ.
        in.boxes[3].text = c.onCredit ? QStringLiteral("2") : QStringLiteral("1");
        const qint64 id = save(in);
        ASSERT_GT(id, 0);
        EXPECT_EQ(fields(branch_, QStringLiteral("SELECT AMMOUNT, VATAmount, NetAmount, TaxAmmount, ONCREDIT, C_AMMOUNT, "
                                                 "CREDITCARD, Comments, NAME, AFM, PaymentSource FROM O_APOD WHERE ID = %1")
                                      .arg(id)),
                  c.document);
        EXPECT_EQ(rows(QStringLiteral("SELECT printf('%.2f/%.2f/%.2f/%.2f/%g/%d/%d/[%s]/%s/%s', AMMOUNT, C_AMMOUNT, "
                                      "VATAmount, NetAmount, VATRate, VatTypeID, ONCREDIT, COMMENT, ACCOUNT_NO, AITIA) AS r "
                                      "FROM O_TAMEIO WHERE O_APOD_ID = %1 ORDER BY O_TAMEIO_ID")
                           .arg(id)),
                  c.lines);
        EXPECT_EQ(rows(QStringLiteral("SELECT printf('%s/%d/%.2f/%.2f', TaxTypeDescr, TaxTypeID, UnderLyingValue, "
                                      "TaxAmount) AS r FROM O_KRATHS WHERE O_APOD_ID = %1")
                           .arg(id)),
                  QStringLiteral("1§ Φόρος/1/150.00/20.00"));
        EXPECT_EQ(fields(State().UserActionsDBPath,
                         QStringLiteral("SELECT ActionTitle, ActionQuery FROM Actions ORDER BY ID DESC LIMIT 1")),
                  QStringLiteral("Income-Expence registered/SELECT * FROM O_APOD WHERE ID=") + QString::number(id));
        EXPECT_TRUE(MoneyInvariantsHold(branch_));
    }
}

TEST_F(IncomeExpenseSaves, ChecksStopInTheirOrderBeforeAnythingIsWritten)
{
    // Built while the work database is still empty, which is what the first case needs. Changes to
    // the copied input end with each case, whereas rows written to the work database remain.
    const IncomeExpenseSave good = input(true, false, kExpenseType);
    struct Case {
        const char *name;
        std::function<void(IncomeExpenseSave &)> change;
        QList<long> messages;
        QList<int> red;
    } cases[] = {
        {"no cash line", [](IncomeExpenseSave &) {}, {305, 307}, {}},
        {"a cash line without reason", [this](IncomeExpenseSave &) { cashLine(QString(), "10"); }, {306}, {}},
        {"empty required boxes, a disabled one aside",
         [](IncomeExpenseSave &in) {
             // Box 1 alone turns red: box 3 is disabled and box 5 is not required. The short tax
             // number in box 4 goes unreported, as does the line without a reason left by the case
             // before, because empty boxes stop the check first.
             in.boxes[1].text.clear();
             in.boxes[3].text.clear();
             in.boxes[3].enabled = false;
             in.boxes[5].text.clear();
             in.boxes[4].text = QStringLiteral("12");
         },
         {302}, {1}},
        {"a letter in the number", [](IncomeExpenseSave &in) { in.boxes[3].text = QStringLiteral("7Α"); }, {303}, {}},
        {"an invalid tax number", [](IncomeExpenseSave &in) { in.boxes[4].text = QStringLiteral("123456789"); }, {304}, {4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IncomeExpenseSave in = good;
        c.change(in);
        const EntryCheck check = IncomeExpenseCheck(in.boxes, in.workDatabase, in.typeId, in.paymentSource);
        EXPECT_EQ(check.messages, c.messages);
        EXPECT_EQ(check.redBoxes, c.red);
    }
    // Swaps the line without a reason for a good one; otherwise 306 would be reported as well or
    // instead.
    exec(work_, QStringLiteral("DELETE FROM O_TAMEIO"));
    cashLine(QStringLiteral("620.000.001§ Ενοίκια"), "10");
    const struct {
        const char *name;
        std::function<void(IncomeExpenseSave &)> change;
        long message;
    } later[] = {
        {"a withholding without its kind", [this](IncomeExpenseSave &) { withholding(QString(), "10", "1"); }, 308},
        {"no document type", [this](IncomeExpenseSave &in) { exec(work_, QStringLiteral("DELETE FROM O_KRATHS")), in.typeId = Variant(); }, 1345},
        {"no payment source", [](IncomeExpenseSave &in) { in.paymentSource = Variant(); }, 1346},
    };
    for (const auto &c : later) {
        SCOPED_TRACE(c.name);
        IncomeExpenseSave in = good;
        c.change(in);
        EXPECT_EQ(IncomeExpenseCheck(in.boxes, in.workDatabase, in.typeId, in.paymentSource).messages, QList<long>{c.message});
    }
    EXPECT_TRUE(IncomeExpenseCheck(good.boxes, good.workDatabase, good.typeId, good.paymentSource).passed());
}

TEST_F(IncomeExpenseSaves, AFailureAtAnyStepOrATakenNumberLeavesNothingAndUsesNoNumber)
{
    cashLine(QStringLiteral("000.100.001§ Δίδακτρα"), "100");
    cashLine(QStringLiteral("000.100.001§ Δίδακτρα"), "50");
    withholding(QStringLiteral("1§ Φόρος"), "150", "20");
    const IncomeExpenseSave printed = input(false, true, kIncomeType);
    const QString before = stored();
    ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::Ok);
    // counter, document, two lines, one withholding
    for (int failing = 1; failing <= 5; ++failing) {
        SCOPED_TRACE(failing);
        // Throws when the save reports the chosen step, so the failure falls after the earlier
        // steps have already run.
        SetMoneyWriteStepHook([failing](int step, const QString &) {
            if (step == failing)
                throw platform::Error(3021, QStringLiteral("Δοκιμαστική βλάβη"));
        });
        nextRuns_ = 0;
        EXPECT_EQ(IncomeExpenseDocumentSave(printed, [this] { ++nextRuns_; }), 0);
        EXPECT_EQ(prompts.lastText(), GetMessage(kMsgEntryNotSaved, {Variant(QStringLiteral("3021 Δοκιμαστική βλάβη"))}));
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(nextRuns_, 0);
        // The entered lines stay in the work database, and the same input can be saved again.
        EXPECT_EQ(scalar(work_, QStringLiteral("SELECT count(*) FROM O_TAMEIO")).toInt(), 2);
    }
    SetMoneyWriteStepHook({});
    // After five undone saves the document still gets id 1 and number A15, so neither a row nor a
    // number was used up.
    ASSERT_EQ(save(printed), 1);
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT AR_APOD FROM O_APOD")), QStringLiteral("A15"));

    // a typed income number that a valid income document of the series carries is refused;
    // an expense of the supplier's same number is not
    exec(branch_, QStringLiteral("UPDATE O_APOD SET Seira = 'Ζ', Arithmos = '77'"));
    const QString taken = stored();
    EXPECT_EQ(save(input(false, false, kIncomeType)), 0);
    EXPECT_EQ(prompts.lastText(), GetMessage(1301, {Variant(QStringLiteral("77")), Variant(QStringLiteral("Ζ"))}));
    EXPECT_EQ(stored(), taken);
    EXPECT_GT(save(input(true, false, kExpenseType)), 0);
    EXPECT_TRUE(MoneyInvariantsHold(branch_));
}

TEST_F(IncomeExpenseSaves, TheSenderGetsItsModeOnlyWhenTheDocumentMustBeSent)
{
    RecordingLauncher launcher;
    const QString program = path(QStringLiteral("bin/Parvolo"));
    QDir().mkpath(path(QStringLiteral("bin")));
    // An empty file stands in for the program; what would be started is read from the launcher's
    // records.
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    setting(QStringLiteral("MyDataEXEPath"), program);
    exec(branch_, QStringLiteral("UPDATE FIRMA SET myDataBranch = 0, AADEUserID = 'u', AADESubscriptionKey = 'k', "
                                 "AFM = '099999999'"));
    exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET MustSendToMyData = 1 WHERE InvoiceTypeID = ?"),
         {Variant(kExpenseType)});
    cashLine(QStringLiteral("620.000.001§ Ενοίκια"), "10");
    // The document is marked only when sender, type and expense sending are all on. Sending by
    // hand keeps the mark and only stops the start.
    const struct {
        const char *name;
        bool senderPresent, typeToBeSent, expensesActive, manually;
        QString flag;
        QStringList arguments;
    } cases[] = {
        {"sent, mode 2", true, true, true, false, "1", {"P001", "2", "1"}},
        {"sent by hand: marked, not started", true, true, true, true, "1", {}},
        {"expenses not sent", true, true, false, false, "0", {}},
        {"a type not sent", true, false, true, false, "0", {}},
        {"no sender program", false, true, true, false, "0", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(branch_, QStringLiteral("DELETE FROM O_APOD"));
        // Without this the ids would go on counting after the delete, and the ASSERT on id 1 would
        // fail in the second case.
        exec(branch_, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'O_APOD'"));
        setting(QStringLiteral("MyDataSendManually"), c.manually ? QStringLiteral("True") : QStringLiteral("False"));
        launcher.clear();
        IncomeExpenseSave in = input(true, false, kExpenseType);
        in.senderPresent = c.senderPresent;
        in.typeToBeSent = c.typeToBeSent;
        in.expensesSendingActive = c.expensesActive;
        // Income sending stays on throughout, so the case with expenses off shows that an expense
        // obeys its own switch.
        in.incomeSendingActive = true;
        ASSERT_EQ(save(in), 1);
        EXPECT_EQ(fields(branch_, QStringLiteral("SELECT MDToBeSent FROM O_APOD")), c.flag);
        EXPECT_EQ(launcher.count(), c.arguments.isEmpty() ? 0 : 1);
        if (!c.arguments.isEmpty()) {
            EXPECT_EQ(launcher.records().front().arguments, c.arguments);
        }
    }
}

TEST_F(IncomeExpenseSaves, APrintFailureSaysTheDocumentIsSavedAndCanBeReprinted)
{
    cashLine(QStringLiteral("000.100.001§ Δίδακτρα"), "100");
    // a template that cannot be read
    QFile::remove(QDir(State().InvTemplatesFolderPath).filePath(QStringLiteral("ServicesInvoice.txt")));
    // A directory takes the template's name, so the path exists but cannot be opened as a file.
    QDir().mkpath(QDir(State().InvTemplatesFolderPath).filePath(QStringLiteral("ServicesInvoice.txt")));
    ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::Ok);
    nextRuns_ = 0;
    // A failed print does not undo the save: the id comes back, the following step runs and the
    // line stays stored.
    const qint64 id = IncomeExpenseDocumentSave(input(false, true, kIncomeType), [this] { ++nextRuns_; });
    ASSERT_EQ(id, 1);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Το παραστατικό A15 καταχωρήθηκε, αλλά η εκτύπωσή του απέτυχε")))
        << prompts.lastText().toStdString();
    EXPECT_EQ(nextRuns_, 1);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM O_TAMEIO")).toInt(), 1);
}

}  // namespace testsupport
