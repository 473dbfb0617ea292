// Credit notes: what one issue writes (the note, its lines, the new charges) and leaves alone, the
// VAT and taxes of the note, the hand-off to the e-invoice sender, the payment codes, a line given
// back only once, the issue that writes nothing when declined, refused or failed, the cancellation
// of a credit note, and the dialog driven offscreen.
#include "receipt_fixture.h"

#include "accounting/accounting.h"
#include "core/messages_counters.h"
#include "accounting/document_cancel.h"
#include "lib/identity_codes.h"
#include "payments/credit_note.h"
#include "payments/frmG_InvShow.h"
#include "payments/frmS_Pistvtiko.h"
#include "platform/db/data_source.h"
#include "platform/os/codepage.h"
#include "support/modal_window.h"
#include "support/recording_launcher.h"
#include "students/StudentsForm.h"
#include "students/students.h"
#include "support/test_pictures.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

using namespace varto;
using platform::Money;
using platform::Variant;
using platform::ui::Answer;

namespace testsupport {

namespace {

// The texts are turned into money by paidDocument, so they use a decimal point and must be valid
// amounts. The line may pay less than the charge asks for.
struct Paid {
    const char *charge;  // XREVSH of the charge the line pays
    const char *discount;
    const char *amount;  // the line
    const char *vat;  // its VAT
};

// The usual course is paidDocument, then linesOf to get the ids of its lines, then issue with the
// ones to credit. After each issue, shown_ holds the prompts and preview_ the text of the last
// preview that was read.
class CreditNotes : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        // An issue is refused without this template. The placeholders let a test see the note's
        // series and number and the number of the credited document in the printed text, and the
        // file is written in Windows-1253 because it holds Greek.
        QFile t(State().InvTemplatesFolderPath + QStringLiteral("/CreditNote.txt"));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write(platform::os::toCodePage(
            QStringLiteral("ΠΙΣΤΩΤΙΚΟ @SERIES@NUM για @APYNUM\r\n@DETAILS\r\nΣύνολο @TOTAL\r\n"),
            platform::os::CodePage::Windows1253));
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion may leave its failing step set, and the hook
        // would then break the writes of the tests after it.
        SetMoneyWriteStepHook({});
        ReceiptTest::TearDown();
    }
    // A receipt of the student 7 paying its charges with its lines, as a payment writes it; its ID.
    qint64 paidDocument(const QList<Paid> &lines, bool toBeSent = false, const char *tax = "0",
                        const QDate &date = QDate(2025, 9, 15))
    {
        QList<CashLine> cash;
        for (const Paid &p : lines) {
            // Charges are added one by one in the order of the list, so in a fresh database the
            // ids 1, 2, 3 belong to its entries, which several queries below count on.
            const qint64 charge = addCharge(QString::fromLatin1(p.charge), QString::fromLatin1(p.discount));
            CashLine l = lineFor(charge, p.amount, 24);
            // The VAT given by the test replaces the one lineFor sets, so a line's VAT need not
            // follow from the rate of 24.
            l.vat = *Money::fromText(QString::fromLatin1(p.vat));
            cash.append(l);
        }
        qint64 id = 0;
        MoneyWrite w;
        // The check is an EXPECT because the function returns a value, and a fatal assertion would
        // need a void function.
        EXPECT_EQ(w.run([&](MoneyWrite &mw) {
            NumberingRequest n;
            n.typeCode = QStringLiteral("11.2");
            n.typeHasCounter = true;
            // The number is taken inside the same write as the document, so successive calls give
            // Α1, Α2 and so on with no gap.
            MoneyDocument d = MoneyTest::receipt(DocumentNumberTake(mw, n));
            // The date is independent of the number, which lets a test make a document that lies
            // outside the year the dialog offers.
            d.date = date;
            d.toBeSent = toBeSent;
            d.tax = *Money::fromText(QString::fromLatin1(tax));
            id = DocumentWrite(mw, d, cash);
            // Each charge is paid by its line's amount under the document's full number. Without
            // this step the cash lines and the charges would disagree and the invariants would
            // fail.
            for (const CashLine &l : cash)
                ChargePay(mw, l.chargeId, l.amount, d.number.full(), d.date, d.userName, false);
        }),
                  MoneyWriteStatus::Committed);
        return id;
    }
    QList<qint64> linesOf(qint64 document) const
    {
        // Ids come in ascending order, so position n is the line of the n-th entry given to
        // paidDocument. A document without lines gives an empty list, since empty parts are
        // skipped.
        QList<qint64> ids;
        for (const QString &id :
             rows(QStringLiteral("SELECT O_TAMEIO_ID FROM O_TAMEIO WHERE O_APOD_ID = %1 ORDER BY 1").arg(document))
                 .split(QLatin1Char('|'), Qt::SkipEmptyParts))
            ids << id.toLongLong();
        return ids;
    }
    // The rows of the query, each row's first field, joined by "|".
    QString rows(const QString &sql) const
    {
        platform::db::Database d = platform::db::Database::openOwn(branch_);
        platform::db::Recordset rs = d.openRecordset(sql, platform::db::RecordsetType::Snapshot);
        QStringList out;
        // Only the first field of each row is read, so queries that need more columns join them
        // with || in the SQL.
        for (; !rs.eof(); rs.moveNext())
            out << rs.field(0).value().toString();
        return out.join(QLatin1Char('|'));
    }
    // Every row of the money tables and the credit note type's counter and state.
    QString moneyState() const
    {
        // The string is meant to be compared before and after, not read. Joining a null gives null
        // in SQL, and group_concat drops nulls, so the columns that may be empty go through
        // coalesce; otherwise a row could be absent from the comparison.
        return rows(QStringLiteral("SELECT group_concat(ID || AR_APOD || AMMOUNT || CANCELED, ',') FROM O_APOD")) +
               rows(QStringLiteral(
                   "SELECT group_concat(O_TAMEIO_ID || ':' || AMMOUNT || ':' || CANCELED, ',') FROM O_TAMEIO")) +
               rows(QStringLiteral(
                   "SELECT group_concat(M_DEBT_ID || ':' || XREVSH || ':' || PISTVSH || ':' || DELETED || ':' || "
                   "coalesce(AR_APOD, ''), ',') FROM M_DEBTS")) +
               rows(QStringLiteral(
                   "SELECT group_concat(coalesce(InvoiceNumber, '-') || Active, ',') FROM MDInvoiseTypes "
                   "WHERE InvoiceCode = '11.4'"));
    }
    // The issue, answered Yes; the preview (when one opens) is closed and its text kept.
    qint64 issue(qint64 document, const QList<qint64> &lines, bool previewExpected = true)
    {
        // The first prompt is the question and gets Yes; messages that follow get OK. They are
        // kept in shown_, so a test can check why an issue was refused.
        ScriptedPrompts prompts;
        prompts.answer(Answer::Yes).answerAllWith(Answer::Ok);
        // The issue blocks while a preview is open, so whatever closes it has to be scheduled
        // before the call. The cast leaves other windows alone.
        if (!previewExpected)  // none is, but one that opens all the same is closed
            QTimer::singleShot(0, [] {
                if (auto *d = dynamic_cast<frmG_InvShow *>(QApplication::activeModalWidget()))
                    d->close();
            });
        else
            whileModal<frmG_InvShow>(
                [this](frmG_InvShow &d) {
                    // Pending events are handled first so that the preview has its text before it
                    // is read and closed.
                    QCoreApplication::processEvents();
                    preview_ = d.Text1Text();
                    d.close();
                },
                [](frmG_InvShow &d) { d.close(); });
        // The note's date and the refund way, 2, are fixed and differ from those of the document,
        // so a note that copied the document's date would be noticed. The result is 0 when nothing
        // was issued.
        const qint64 id = CreditNoteIssue({document, lines, QDate(2025, 10, 2), Variant(2)});
        shown_ = prompts.texts();
        return id;
    }
    QString preview_;
    QStringList shown_;
};

TEST_F(CreditNotes, TwoOfThreeLinesGiveANoteTwoRefundLinesAndTwoChargesThatOweNothing)
{
    // the first charge is of 100 with 10 % discount, paid 30 by the document
    const qint64 doc =
        paidDocument({{"100", "10", "30", "5.81"}, {"20", "0", "20", "3.87"}, {"10", "0", "10", "1.94"}});
    const QList<qint64> lines = linesOf(doc);
    // The charges and lines are captured before the issue and compared again below. The later
    // queries are limited to charges up to 3 and to the lines of the credited document, because
    // the note adds rows of its own to both tables.
    const QString untouched =
        rows(QStringLiteral("SELECT group_concat(M_DEBT_ID || XREVSH || DISCOUNT || PISTVSH || AR_APOD, ',') "
                            "FROM M_DEBTS")) +
        rows(QStringLiteral("SELECT group_concat(O_TAMEIO_ID || AMMOUNT || M_DEBT_ID, ',') FROM O_TAMEIO"));
    EXPECT_EQ(CreditLinesSum(lines.mid(0, 2)).toSqlText(), QStringLiteral("50"));

    // The lines are handed over in reverse to show that the note orders them by id and does not
    // depend on the order of selection.
    const qint64 note = issue(doc, {lines[1], lines[0]});
    ASSERT_EQ(note, doc + 1);
    // The VAT is -(5.81 + 3.87) = -9.68 and the net amount -50 + 9.68 = -40.32. The note starts
    // its own series at ΠΣ1 and takes the refund way and date of the request. It is not to be
    // sent, as the credited document was not.
    EXPECT_EQ(
        fields(branch_,
               QStringLiteral("SELECT AR_APOD, Seira, Arithmos, DATE, NAME, AGM, SCHOOL_ID, AMMOUNT, VATAmount, "
                              "NetAmount, TaxAmmount, ONCREDIT, C_AMMOUNT, PaymentSource, Comments, USER_NAME, "
                              "myDataInvoiceTypeID, myDataSeries, IsMoneyRefund, MDToBeSent FROM O_APOD WHERE ID = ") +
                   QString::number(note)),
        QStringLiteral(
            "ΠΣ1/ΠΣ/1/2025-10-02/Παπαδόπουλος Γιώργος/7/1/-50/-9.68/-40.32/0/0/0/2/Πιστωτικό/Δοκιμαστής/9/ΠΣ/1/0"));
    // one line per credited line, ascending, each naming its line and its new charge
    EXPECT_EQ(
        rows(QStringLiteral(
                 "SELECT RefundedIDs || '/' || AMMOUNT || '/' || StartAmount || '/' || VATAmount || '/' || "
                 "NetAmount || '/' || C_AMMOUNT || '/' || ONCREDIT || '/' || IsMoneyRefund || '/' || AITIA || '/' || "
                 "(M_DEBT_ID > 3) FROM O_TAMEIO WHERE O_APOD_ID = %1 ORDER BY O_TAMEIO_ID")
                 .arg(note)),
        QStringLiteral("%1/-30/-30/-5.81/-24.19/0/0/1/Πιάνο Δόση/1|%2/-20/-20/-3.87/-16.13/0/0/1/Πιάνο Δόση/1")
            .arg(lines[0])
            .arg(lines[1]));
    // the new charges: charged and paid the line's minus, no discount, owing nothing
    EXPECT_EQ(
        rows(QStringLiteral(
                 "SELECT c.XREVSH || '/' || c.PISTVSH || '/' || c.DISCOUNT || '/' || DebtBalance(c.XREVSH, "
                 "c.DISCOUNT, c.PISTVSH) || '/' || c.AR_APOD || '/' || date(c.HMER_PLHR) || '/' || c.UserPayOff || "
                 "'/' || c.AITIA "
                 "FROM M_DEBTS c JOIN O_TAMEIO t ON t.M_DEBT_ID = c.M_DEBT_ID WHERE t.O_APOD_ID = %1 "
                 "ORDER BY t.O_TAMEIO_ID")
                 .arg(note)),
        QStringLiteral(
            "-30/-30/0.0/0.0/ΠΣ1/2025-10-02/Δοκιμαστής/Δόση|-20/-20/0.0/0.0/ΠΣ1/2025-10-02/Δοκιμαστής/Δόση"));
    // The id and the code travel in one field separated by ";", because rows already uses "|"
    // between rows. Each new charge must have the code of its own id, not the one of the charge it
    // reverses.
    for (const QString &pair :
         rows(QStringLiteral("SELECT M_DEBT_ID || ';' || Identification FROM M_DEBTS WHERE M_DEBT_ID > 3"))
             .split(QLatin1Char('|')))
        EXPECT_EQ(pair.section(QLatin1Char(';'), 1),
                  ChargePaymentCode(pair.section(QLatin1Char(';'), 0, 0).toLongLong()));
    // the credited document, its lines and the charges they paid stay as they were
    EXPECT_EQ(
        rows(QStringLiteral(
            "SELECT group_concat(M_DEBT_ID || XREVSH || DISCOUNT || PISTVSH || AR_APOD, ',') FROM M_DEBTS "
            "WHERE M_DEBT_ID <= 3")) +
            rows(QStringLiteral(
                     "SELECT group_concat(O_TAMEIO_ID || AMMOUNT || M_DEBT_ID, ',') FROM O_TAMEIO WHERE O_APOD_ID = %1")
                     .arg(doc)),
        untouched);
    // The two new charges have -30 and -20 both as charged and as paid, so the student's balance
    // does not change and the checks still hold.
    EXPECT_TRUE(MoneyInvariantsHold(branch_));

    // printed with the credited number and the details; logged as a user action with its rows
    EXPECT_TRUE(preview_.startsWith(QStringLiteral("ΠΙΣΤΩΤΙΚΟ ΠΣ1 για Α1\r\n"))) << preview_.toStdString();
    // Amounts are printed without the minus. The tab counts as a character, which is why the
    // amount column is padded to 31 while the reason column is padded to 30.
    EXPECT_EQ(CreditNoteDetailsText(note),
              QStringLiteral("Αιτία").leftJustified(30) + QStringLiteral("\tΠοσόν").leftJustified(31) +
                  QStringLiteral("\r\n") + QStringLiteral("   Πιάνο Δόση").leftJustified(30) +
                  QStringLiteral("\t30").leftJustified(31) + QStringLiteral("\r\n") +
                  QStringLiteral("   Πιάνο Δόση").leftJustified(30) + QStringLiteral("\t20").leftJustified(31));
    // User actions are kept in a database apart from the branch's, so the log has to be read from
    // there.
    const QString action = scalar(State().UserActionsDBPath,
                                  QStringLiteral("SELECT ActionData FROM Actions WHERE ActionTitle = 'Πιστωτικό'"))
                               .toString();
    EXPECT_TRUE(action.contains(QStringLiteral("ΠΣ1")) && action.contains(QStringLiteral("RefundedIDs")))
        << action.toStdString();

    // the checker sees a line given back twice
    exec(branch_,
         QStringLiteral("INSERT INTO O_TAMEIO (O_APOD_ID, AMMOUNT, StartAmount, RefundedIDs) VALUES (?, -1, -1, ?)"),
         {Variant(note), Variant(lines[0])});
    // The row inserted by hand names a line that the note has credited already. Only breaches with
    // these words are counted, because a bare row of -1 under a note of -50 can break other rules
    // as well.
    EXPECT_TRUE(MoneyInvariantBreaches(branch_).filter(QStringLiteral("given back")).size() == 1)
        << MoneyInvariantBreaches(branch_).join('\n').toStdString();
}

TEST_F(CreditNotes, TheNoteCarriesItsLinesVatAndNoWithheldTaxes)
{
    // 124 at 24 % and 10 without VAT, on a document with 2 withheld: the school's rate over 134
    // would give 25.94
    const qint64 doc = paidDocument({{"124", "0", "124", "24"}, {"10", "0", "10", "0"}}, false, "2");
    const qint64 note = issue(doc, linesOf(doc));
    // The VAT is the sum of the lines' own, 24 + 0, and the net is -134 + 24 = -110. The 2
    // withheld on the document are not carried over, so the tax is 0.
    EXPECT_EQ(
        fields(branch_, QStringLiteral("SELECT AMMOUNT, VATAmount, NetAmount, TaxAmmount FROM O_APOD WHERE ID = ") +
                            QString::number(note)),
        QStringLiteral("-134/-24/-110/0"));
    EXPECT_TRUE(MoneyInvariantsHold(branch_));
}

TEST_F(CreditNotes, OnlyANoteOfASentDocumentAndASentTypeGoesToTheSender)
{
    RecordingLauncher launcher;
    const QString program = path(QStringLiteral("bin/Parvolo"));
    QDir().mkpath(path(QStringLiteral("bin")));
    QFile f(program);
    // Opening the file for writing creates it empty, which is enough for a path that exists: the
    // launcher records the call with its arguments.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    setting(QStringLiteral("MyDataEXEPath"), program);
    exec(branch_,
         QStringLiteral(
             "UPDATE FIRMA SET myDataBranch = 0, AADEUserID = 'u', AADESubscriptionKey = 'k', AFM = '099999999'"));
    // The two mixed cases show that neither flag is enough alone: the document must have been one
    // to send and the note's type must be sent too.
    const struct {
        bool documentSent, typeSent;
    } cases[] = {{true, true}, {false, true}, {true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.documentSent) + std::to_string(c.typeSent));
        exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET MustSendToMyData = ? WHERE InvoiceCode = '11.4'"),
             {Variant(c.typeSent)});
        // Clearing the records makes the count below that of this case alone; without it the
        // launch of the first case would be counted again.
        launcher.clear();
        const qint64 doc = paidDocument({{"30", "0", "30", "0"}}, c.documentSent);
        const qint64 note = issue(doc, linesOf(doc));
        ASSERT_GT(note, 0);
        const bool sent = c.documentSent && c.typeSent;
        // The flag on the note and the launch must agree, or a note would wait for a sender that
        // was not started, or be handed over without being marked.
        EXPECT_EQ(fields(branch_, QStringLiteral("SELECT MDToBeSent FROM O_APOD WHERE ID = ") + QString::number(note)),
                  sent ? QStringLiteral("1") : QStringLiteral("0"));
        ASSERT_EQ(launcher.count(), sent ? 1 : 0);
        if (sent) {
            // The note's own ID is the last argument, not that of the credited document.
            EXPECT_EQ(launcher.records().front().arguments,
                      (QStringList{QStringLiteral("P001"), QStringLiteral("1"), QString::number(note)}));
        }
    }
}

TEST_F(CreditNotes, APaymentCodeKeepsTheWholeIdAndEndsInItsLuhnDigit)
{
    // The ids cover one shorter than six digits, one of exactly six, and longer ones up to the
    // largest 32-bit number. Padding applies only below six digits, and longer ids must not be
    // cut.
    for (const qint64 id : {qint64(42), qint64(123456), qint64(1234567), qint64(1234568), qint64(2147483647)}) {
        const QString code = ChargePaymentCode(id);
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(code.chopped(1), QString::number(id).rightJustified(6, QLatin1Char('0')));
        EXPECT_TRUE(LuhnDigitsOk(code));
    }
    // For 42 the padded digits are 000042. Doubling from the right gives 2 → 4, and with the 4 the
    // sum is 8, so the check digit that completes 10 is 2.
    EXPECT_EQ(ChargePaymentCode(42), QStringLiteral("0000422"));
    // Both ids begin with 123456, so a code cut to its first six digits would be the same for the
    // two charges.
    EXPECT_NE(ChargePaymentCode(1234567), ChargePaymentCode(1234568));
}

TEST_F(CreditNotes, ALineIsGivenBackOnceUntilItsNoteIsCancelled)
{
    const qint64 doc = paidDocument({{"30", "0", "30", "0"}, {"20", "0", "20", "0"}});
    const QList<qint64> lines = linesOf(doc);
    const qint64 note = issue(doc, {lines[0]});
    ASSERT_GT(note, 0);
    EXPECT_EQ(CreditedLineIds(doc), QSet<qint64>{lines[0]});

    // again, as a second desk that still showed it would: refused, nothing written
    const QString before = moneyState();
    // One line was credited already and the other was not. The whole request is refused, so the
    // line that could still be credited is not written either.
    EXPECT_EQ(issue(doc, {lines[0], lines[1]}, false), 0);
    EXPECT_TRUE(shown_.last().startsWith(QStringLiteral("Το ποσό «Πιάνο Δόση» έχει ήδη πιστωθεί")))
        << shown_.join('\n').toStdString();
    EXPECT_EQ(moneyState(), before);

    // the credited document cannot be cancelled while the note is in force; cancelling the note
    // deletes its charges and frees the line, and then the document can be cancelled
    MoneyWrite w;
    ScriptedPrompts prompts;
    prompts.answerAllWith(Answer::Ok);
    // The order matters: the document is refused first, the note is cancelled next, and the same
    // cancellation of the document then commits. The OK answers are for the message that comes
    // with the refusal.
    EXPECT_EQ(w.run([&](MoneyWrite &mw) { DocumentCancelWrite(mw, doc, QDateTime(), QStringLiteral("Δοκιμαστής")); }),
              MoneyWriteStatus::Refused);
    EXPECT_EQ(w.run([&](MoneyWrite &mw) { DocumentCancelWrite(mw, note, QDateTime(), QStringLiteral("Δοκιμαστής")); }),
              MoneyWriteStatus::Committed);
    // Charges 1 and 2 belong to the document, so the one above them is the note's. Cancelling
    // marks it deleted and sets its -30 to 0.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT group_concat(DELETED || ':' || XREVSH, ',') FROM M_DEBTS WHERE M_DEBT_ID > 2")),
        QStringLiteral("1:0"));
    // A line counts as credited only while the note naming it is in force, so nothing has to be
    // reset on the line itself.
    EXPECT_TRUE(CreditedLineIds(doc).isEmpty());
    EXPECT_EQ(w.run([&](MoneyWrite &mw) { DocumentCancelWrite(mw, doc, QDateTime(), QStringLiteral("Δοκιμαστής")); }),
              MoneyWriteStatus::Committed);
    EXPECT_TRUE(MoneyInvariantsHold(branch_));
}

TEST_F(CreditNotes, NoAMissingTemplateOrAFailureAtAnyStepWritesNothingAndKeepsTheCounter)
{
    const qint64 doc = paidDocument({{"30", "0", "30", "0"}, {"20", "0", "20", "0"}});
    const QList<qint64> lines = linesOf(doc);
    // the type for all schools is missing: the issue would add it
    exec(branch_, QStringLiteral("DELETE FROM MDInvoiseTypes WHERE InvoiceCode = '11.4'"));
    // The state includes the counter and activity of type 11.4, so a type row left behind by a
    // failed issue would show up as a difference.
    const QString before = moneyState();

    {
        // The block ends these prompts before issue sets up its own. No is the only answer given,
        // so a second prompt would show in the list compared below.
        ScriptedPrompts prompts;
        prompts.answer(Answer::No);
        EXPECT_EQ(CreditNoteIssue({doc, lines, QDate(2025, 10, 2), Variant(1)}), 0);
        EXPECT_EQ(prompts.texts(), QStringList{GetMessage(313)});
    }
    EXPECT_EQ(moneyState(), before);

    // Renaming the template makes the issue stop with message 312. It must get its name back
    // before the loop, which otherwise would not see a single issue succeed.
    QFile::rename(State().InvTemplatesFolderPath + QStringLiteral("/CreditNote.txt"),
                  State().InvTemplatesFolderPath + QStringLiteral("/Other.txt"));
    EXPECT_EQ(issue(doc, lines, false), 0);
    EXPECT_EQ(shown_.last(), GetMessage(312));
    EXPECT_EQ(moneyState(), before);
    QFile::rename(State().InvTemplatesFolderPath + QStringLiteral("/Other.txt"),
                  State().InvTemplatesFolderPath + QStringLiteral("/CreditNote.txt"));

    // each step fails in turn until the issue gets through them all
    int failAt = 1;
    // The limit of 40 keeps the loop from running on if the issue fails for another reason; the
    // check of failAt after it then fails.
    for (; failAt <= 40; ++failAt) {
        SCOPED_TRACE("failing step " + std::to_string(failAt));
        SetMoneyWriteStepHook([failAt](int step, const QString &) {
            if (step == failAt)
                throw platform::Error(3021, QStringLiteral("Δοκιμαστική βλάβη"));
        });
        if (issue(doc, lines, false) != 0)
            break;
        EXPECT_TRUE(shown_.last().contains(QStringLiteral("Δοκιμαστική βλάβη"))) << shown_.join('\n').toStdString();
        // The comparison runs after every failing step, so the type row, the counter, the charges
        // and the note are all shown to be undone together, whichever step broke.
        EXPECT_EQ(moneyState(), before);
    }
    SetMoneyWriteStepHook({});
    // the type and its activation, the counter, two charges with their codes, the note and two lines
    EXPECT_EQ(failAt, 11);
    EXPECT_TRUE(MoneyInvariantsHold(branch_));
}

TEST_F(CreditNotes, ALineWhoseChargeIsGoneIsGivenBackWithoutANewCharge)
{
    const qint64 doc = paidDocument({{"30", "0", "30", "0"}});
    // The cash line keeps the id of a charge that no longer exists, so there is nothing to copy a
    // new charge from.
    exec(branch_, QStringLiteral("DELETE FROM M_DEBTS"));
    const qint64 note = issue(doc, linesOf(doc));
    ASSERT_GT(note, 0);
    // The note's line is still written with -30, and the charge id 0 marks that it has no charge.
    EXPECT_EQ(rows(QStringLiteral("SELECT M_DEBT_ID || '/' || AMMOUNT FROM O_TAMEIO WHERE O_APOD_ID = %1").arg(note)),
              QStringLiteral("0/-30"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM M_DEBTS")), QStringLiteral("0"));
}

TEST_F(CreditNotes, TheDialogOffersTheYearsDocumentsTicksTheirLinesAndIssuesTheNote)
{
    // Exactly one payment source is left as default, number 3, so the check that it comes first in
    // the list does not depend on the initial data.
    exec(branch_, QStringLiteral("UPDATE AS_PaymentSources SET Isdefault = (ID = 3)"));
    // The dialog's day is 1 October 2025, as its date box shows, and the year goes back to 1
    // October 2024, so this document misses it by one day.
    const qint64 old = paidDocument({{"40", "0", "40", "0"}}, false, "0", QDate(2024, 9, 30));  // beyond twelve months
    const qint64 doc = paidDocument({{"30", "0", "30", "0"}, {"20", "0", "20", "0"}, {"10", "0", "10", "0"}});
    const qint64 cancelled = paidDocument({{"5", "0", "5", "0"}});
    exec(branch_, QStringLiteral("UPDATE O_APOD SET CANCELED = 1 WHERE ID = ?"), {Variant(cancelled)});
    // The document is cancelled by a plain update, which leaves its charge as paid. Setting the
    // paid amount to 0 as well keeps the invariants checked at the end intact.
    exec(branch_,
         QStringLiteral(
             "UPDATE M_DEBTS SET PISTVSH = 0 WHERE M_DEBT_ID = (SELECT M_DEBT_ID FROM O_TAMEIO WHERE O_APOD_ID = ?)"),
         {Variant(cancelled)});
    const qint64 credited = paidDocument({{"15", "0", "15", "0"}, {"25", "0", "25", "0"}});
    // One of the two lines is credited beforehand, which leaves a document that still belongs in
    // the list but has a line that can no longer be ticked.
    ASSERT_GT(issue(credited, {linesOf(credited)[0]}), 0);
    Q_UNUSED(old);

    frmS_Pistvtiko d;
    d.PrpAGM = 7;
    d.show();
    QCoreApplication::processEvents();
    // the documents of the year, the note (negative) and the cancelled one left out
    ASSERT_EQ(d.Dt_APOD->rowCount(), 2);
    EXPECT_EQ(d.Dt_APOD->value(0, QStringLiteral("ID")).toInt(), doc);
    QStringList captions;
    // The loop follows the visual order and skips hidden columns, so the captions are compared as
    // the user sees them even if columns were moved.
    for (int v = 0; v < d.DBGrid_APOD->horizontalHeader()->count(); ++v) {
        const int c = d.DBGrid_APOD->horizontalHeader()->logicalIndex(v);
        if (!d.DBGrid_APOD->isColumnHidden(c))
            captions << d.DBGrid_APOD->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(captions.join(','), QStringLiteral("Χειρ,Αρ. Αποδ.,Ημερομηνία,Ποσόν,Σειρά,Αριθμός,Σχόλια"));
    EXPECT_EQ(d.lblName->text(), QStringLiteral("Παπαδόπουλος Γιώργος - αρ. παραστατικού: Α2"));
    ASSERT_EQ(d.List_TAMEIO->count(), 3);
    EXPECT_EQ(d.List_TAMEIO->item(0)->text(), QStringLiteral("Πιάνο Δόση - 30,00"));
    const QList<qint64> lines = linesOf(doc);
    // All lines are ticked when a document is shown, so the sum starts at 30 + 20 + 10 = 60 and OK
    // is enabled.
    EXPECT_EQ(d.SelectedLineIDs(), QStringLiteral("%1,%2,%3").arg(lines[0]).arg(lines[1]).arg(lines[2]));
    EXPECT_EQ(d.lblSUM->text(), QStringLiteral("60"));
    EXPECT_TRUE(d.cmdOK->isEnabled());
    EXPECT_EQ(d.DTPicker1->date(), QDate(2025, 10, 1));
    QStringList sources;
    // The source's ID is kept as the item's data. The default one is expected first, and source 6
    // must not be offered for a refund.
    for (int i = 0; i < d.DBComboPaymentSources->count(); ++i)
        sources << d.DBComboPaymentSources->itemData(i).toString();
    EXPECT_EQ(sources.first(), QStringLiteral("3"));
    EXPECT_FALSE(sources.contains(QStringLiteral("6")));
    saveTestPicture(&d, QStringLiteral("frmS_Pistvtiko"));

    d.List_TAMEIO->item(2)->setSelected(false);
    EXPECT_EQ(d.lblSUM->text(), QStringLiteral("50"));
    // With nothing ticked there is nothing to credit, so the sum drops to 0 and OK has to be
    // disabled.
    d.List_TAMEIO->clearSelection();
    EXPECT_EQ(d.lblSUM->text(), QStringLiteral("0"));
    EXPECT_FALSE(d.cmdOK->isEnabled());

    // the document with a line given back already: shown greyed, not ticked, not tickable
    d.Dt_APOD->setCurrentRow(1);
    ASSERT_EQ(d.List_TAMEIO->count(), 2);
    // The credited line stays visible but loses its selectable flag, so selectAll passes over it
    // and the sum is 25, not 40.
    EXPECT_FALSE(d.List_TAMEIO->item(0)->flags() & Qt::ItemIsSelectable);
    d.List_TAMEIO->selectAll();
    EXPECT_EQ(d.SelectedLineIDs(), QString::number(linesOf(credited)[1]));
    EXPECT_EQ(d.lblSUM->text(), QStringLiteral("25"));

    // back to the first document, two lines, the second refund way; OK and Yes issue and close
    d.Dt_APOD->setCurrentRow(0);
    // Returning to the first document ticks all three of its lines afresh. Leaving out the 10
    // gives the 50 that the note must carry.
    d.List_TAMEIO->item(2)->setSelected(false);
    d.DBComboPaymentSources->setCurrentIndex(1);
    // The refund way is read before the click because the dialog closes on success, and reading it
    // from the list keeps the test independent of the order of the other sources.
    const QString way = d.DBComboPaymentSources->currentData().toString();
    ScriptedPrompts prompts;
    prompts.answer(Answer::Yes);
    // The click does not return while the preview is open, so the closing has to be arranged
    // before it.
    whileModal<frmG_InvShow>([](frmG_InvShow &p) { p.close(); }, [](frmG_InvShow &p) { p.close(); });
    d.cmdOK->click();
    EXPECT_FALSE(d.isVisible());
    // The dialog keeps the id of the issued note after closing, so its opener can still ask for
    // it.
    ASSERT_GT(d.issuedId(), 0);
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT AMMOUNT, PaymentSource FROM O_APOD WHERE ID = ") +
                                  QString::number(d.issuedId())),
              QStringLiteral("-50/") + way);
    EXPECT_TRUE(MoneyInvariantsHold(branch_));
}

TEST_F(CreditNotes, TheStudentsWindowSaysWhenThereIsNothingToCreditAndElseOpensTheDialog)
{
    QDir().mkpath(State().StudentFoldersPath);
    QDir().mkpath(State().PicturesFolderPath);
    exec(branch_, QStringLiteral("DELETE FROM M_MASTER"));  // the student 7 alone is shown
    // The student is inserted anew with the fields the window needs, among them the surname in
    // capitals without accents.
    exec(branch_, QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX) "
                                 "VALUES (7, 'Παπαδόπουλος', 'Γιώργος', 'Νικόλαος', 'ΠΑΠΑΔΟΠΟΥΛΟΣ')"));
    // The only document is a day too old, so the window has to answer with a message that names
    // the first day of the year it looked at, 01/10/2024.
    paidDocument({{"30", "0", "30", "0"}}, false, "0", QDate(2024, 9, 30));  // beyond twelve months
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.show();
    StudentsFormShow(area);
    StudentsForm *f = StudentsFormInstance(false);
    ASSERT_NE(f, nullptr);
    {
        ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        f->MenuItem(QStringLiteral("mnuRefundInvoice"))->trigger();
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral(
                                       "Δεν έχουν εκδοθεί παραστατικά για αυτόν τον σπουδαστή μετά από 01/10/2024")});
    }
    paidDocument({{"20", "0", "20", "0"}});
    // The -1 tells a dialog that did not open from one that opened with no documents.
    int offered = -1;
    whileModal<frmS_Pistvtiko>(
        [&](frmS_Pistvtiko &d) {
            offered = d.Dt_APOD->rowCount();
            // Cancel ends the modal dialog, and only then does the trigger of the menu item
            // return. The reject below is the other way out if the first function fails to close
            // it.
            d.Cancel->click();
        },
        [](frmS_Pistvtiko &d) { d.reject(); });
    f->MenuItem(QStringLiteral("mnuRefundInvoice"))->trigger();
    EXPECT_EQ(offered, 1);
    // The count for the same student and start day must agree with the rows the dialog offered,
    // since one decides between the message and the dialog and the other fills it.
    EXPECT_EQ(CreditableDocumentsCount(7, QDate(2024, 10, 1)), 1);
    // The window is deleted while the main window and its area still exist, so it does not carry
    // over into another test.
    delete f;
}

}  // namespace

}  // namespace testsupport
