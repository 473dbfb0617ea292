/*
 * Runs documents, their lines and the payments of charges through real MoneyWrite transactions and
 * compares the stored rows and counters with worked amounts. Inside a run the number is taken
 * first, then the document is written with its lines, then each charge is paid under that
 * document's full number; a refusal leaves the run uncommitted. Numbering depends on the type's
 * own counter, the school's row, the AR_APOD setting and State().CurrentSchoolID, which tests
 * change between writes. Several tests end with the invariant checker over the branch database,
 * and the last one breaks the data by direct SQL to prove that the checker notices.
 */
#include "money_fixture.h"

#include "core/working_state.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace varto;
using platform::Money;
using platform::Variant;

namespace {

class MoneyDocuments : public testsupport::MoneyTest {
protected:
    // Numbers a document by the request and writes it (without lines); its full number, or the
    // status when the write did not commit.
    QString numberAndWrite(const NumberingRequest &r)
    {
        // The number is taken and the document written in one transaction, so a refused document
        // must leave the counters where they were. The lambda fills full, but it is returned only
        // when the status is Committed.
        MoneyWrite w;
        QString full;
        const MoneyWriteStatus status = w.run([&](MoneyWrite &mw) {
            MoneyDocument d = receipt(DocumentNumberTake(mw, r));
            d.handwritten = !r.printed;
            d.expense = r.expense;
            DocumentWrite(mw, d, {});
            full = d.number.full();
        });
        // The refusal text is cut at its first carriage return, so expected values hold the first
        // line alone.
        return status == MoneyWriteStatus::Committed ? full
                                                     : QStringLiteral("refused: ") + w.refusalText().section(QLatin1Char('\r'), 0, 0);
    }
};

// The type code must be Latin-1, while the typed number is read as UTF-8 and may be Greek. The
// typed series and the expense flag keep their defaults; a test that needs them sets them on the
// result.
NumberingRequest request(const char *code, bool hasCounter, bool printed, const char *typed = "",
                         bool second = false)
{
    NumberingRequest r;
    r.typeCode = QString::fromLatin1(code);
    r.typeHasCounter = hasCounter;
    r.printed = printed;
    r.typedNumber = QString::fromUtf8(typed);
    r.secondCounter = second;
    return r;
}

TEST_F(MoneyDocuments, NumberingFollowsTheTypeTheSchoolOrTheTypedNumber)
{
    struct Case {
        const char *name;
        QStringList setup;  // statements on the branch database
        NumberingRequest request;
        QString full;  // or "refused: " and the message's first line
        QString counters;  // branch AR_APOD/AR_APOD2, common AR_APOD, type 1, school 1, school 2
    };
    // The dash stands for school 2, which has no row in this test; the five zeros are the counters
    // as the loop resets them.
    const QString untouched = QStringLiteral("0/0/0/0/0/-");
    // With its own counter switched off, the type takes the series from the school's prefix but,
    // under the settings of this test, counts in the branch's AR_APOD: Β1 leaves 1/0/0/0/0/-, with
    // the school's own count still 0.
    const QString bySchool = QStringLiteral("UPDATE MDInvoiseTypes SET InvoiceCounterUseMine = 0 WHERE InvoiceTypeID = 1");
    const QString refusedNoCounter = QStringLiteral("refused: Ο τύπος παραστατικού «13.1» δεν έχει αρίθμηση: το "
                                                    "πρόγραμμα δεν εκδίδει παραστατικά του χωρίς αριθμό.");
    // Typed numbers are trimmed (" 55 " gives 55) and get a Χ series: ΧΑ with the type's own
    // counter, plain Χ without the Β when numbering by school. A handwritten document of a type
    // without a counter becomes 00 and its typed 77 is dropped. The second counter has its own
    // series, Γ.
    const Case cases[] = {
        {"no counter, handwritten: 00", {}, request("13.1", false, false, "77"), QStringLiteral("00"), untouched},
        {"no counter, printed: refused", {}, request("13.1", false, true), refusedNoCounter, untouched},
        {"own counter, printed", {}, request("11.2", true, true), QStringLiteral("Α1"), QStringLiteral("0/0/0/1/0/-")},
        {"own counter, handwritten moves no counter", {}, request("11.2", true, false, " 55 "), QStringLiteral("ΧΑ55"),
         untouched},
        {"school, printed", {bySchool}, request("11.2", true, true), QStringLiteral("Β1"), QStringLiteral("1/0/0/0/0/-")},
        {"school, second counter moves AR_APOD2 only", {bySchool}, request("11.2", true, true, "", true),
         QStringLiteral("Γ1"), QStringLiteral("0/1/0/0/0/-")},
        {"school, handwritten", {bySchool}, request("11.2", true, false, "12"), QStringLiteral("Χ12"), untouched},
        {"a counter without a value gives 1", {bySchool, QStringLiteral("UPDATE SYSTEM_COUNTERS SET AR_APOD = NULL")},
         request("11.2", true, true), QStringLiteral("Β1"), QStringLiteral("1/0/0/0/0/-")},
        {"an empty prefix is an empty series", {bySchool, QStringLiteral("UPDATE SCHOOLS SET APOD_PREFIX = ''")},
         request("11.2", true, true), QStringLiteral("1"), QStringLiteral("1/0/0/0/0/-")},
        {"a prefix without a value stops before any counter moves",
         {bySchool, QStringLiteral("UPDATE SCHOOLS SET APOD_PREFIX = NULL")}, request("11.2", true, true),
         QStringLiteral("refused: Η σχολή δεν έχει σειρά παραστατικών (APOD_PREFIX) και το παραστατικό δεν μπορεί να "
                        "αριθμηθεί."),
         untouched},
        {"a typed number that a valid income document carries is refused",
         {QStringLiteral("INSERT INTO O_APOD (Seira, Arithmos, AR_APOD) VALUES ('ΧΑ', '55', 'ΧΑ55')")},
         request("11.2", true, false, "55"),
         QStringLiteral("refused: Ο αριθμός 55 της σειράς «ΧΑ» υπάρχει ήδη σε παραστατικό εσόδων που δεν έχει ακυρωθεί."),
         untouched},
        {"… but not one of a cancelled document",
         {QStringLiteral("INSERT INTO O_APOD (Seira, Arithmos, AR_APOD, CANCELED) VALUES ('ΧΑ', '55', 'ΧΑ55', 1)")},
         request("11.2", true, false, "55"), QStringLiteral("ΧΑ55"), untouched},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for all the cases, so each pass first puts back whatever an earlier one
        // may have changed. Old documents must go too: ΧΑ55 is written by one case and would make
        // a later one a duplicate.
        exec(branch_, QStringLiteral("DELETE FROM O_APOD"));
        exec(branch_, QStringLiteral("UPDATE SYSTEM_COUNTERS SET AR_APOD = 0, AR_APOD2 = 0"));
        exec(common_, QStringLiteral("UPDATE SYSTEM_COUNTERS SET AR_APOD = 0, AR_APOD2 = 0"));
        exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET InvoiceNumber = 0, InvoiceCounterUseMine = 1 "
                                     "WHERE InvoiceTypeID = 1"));
        // Earlier cases leave the prefix empty or NULL; without this the next case would get the
        // wrong series or be refused.
        exec(branch_, QStringLiteral("UPDATE SCHOOLS SET APOD_PREFIX = 'Β', AR_APOD = 0"));
        for (const QString &sql : c.setup)
            exec(branch_, sql);
        // Made anew in each pass, so the count below is this case's own: one message for a
        // refusal, none for a success.
        testsupport::ScriptedPrompts prompts;
        prompts.answerAllWith(platform::ui::Answer::Ok);
        EXPECT_EQ(numberAndWrite(c.request), c.full);
        EXPECT_EQ(prompts.count(), c.full.startsWith(QLatin1String("refused")) ? 1 : 0);
        EXPECT_EQ(counters(), c.counters);
        // The INSERT statements in the setups all add to O_APOD, so they are the rows present
        // before the write. A refused duplicate leaves 1 + 0 = 1 row, the cancelled one 1 + 1 = 2,
        // a plain printed one 0 + 1 = 1.
        const int inserted = int(std::count_if(c.setup.begin(), c.setup.end(), [](const QString &sql) {
            return sql.startsWith(QLatin1String("INSERT"));
        }));
        const bool refused = c.full.startsWith(QLatin1String("refused"));
        EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM O_APOD")).toInt(), inserted + (refused ? 0 : 1));
    }
}

TEST_F(MoneyDocuments, ExpenseNumbersAndTypedSeriesAreTheOperators)
{
    // An expense with this series and number is already stored, so the first write below is a
    // repeat too. A typed series is trimmed and used as it is, with no Χ before it.
    exec(branch_, QStringLiteral("INSERT INTO O_APOD (Seira, Arithmos, AR_APOD, EXPENSE) VALUES ('ΤΔ', '9', 'ΤΔ9', 1)"));
    NumberingRequest r = request("11.2", true, false, "9");
    r.typedSeries = QStringLiteral(" ΤΔ ");
    r.expense = true;
    EXPECT_EQ(numberAndWrite(r), QStringLiteral("ΤΔ9"));
    EXPECT_EQ(numberAndWrite(r), QStringLiteral("ΤΔ9"));  // the supplier's number, twice
    // Set up only now, because the two expense writes must pass without a prompt. The one answer
    // serves the last write, where the income document stored just before makes the same number a
    // duplicate.
    testsupport::ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok);
    r.expense = false;  // an income document of that series and number: expenses do not count
    EXPECT_EQ(numberAndWrite(r), QStringLiteral("ΤΔ9"));
    EXPECT_EQ(numberAndWrite(r),
              QStringLiteral("refused: Ο αριθμός 9 της σειράς «ΤΔ» υπάρχει ήδη σε παραστατικό εσόδων που δεν έχει ακυρωθεί."));
}

TEST_F(MoneyDocuments, SchoolAndGlobalScopesNumberWhereTheirSettingsSay)
{
    receiptsBySchool();
    exec(branch_, QStringLiteral("INSERT INTO SCHOOLS (SCHOOL_ID, NAME, APOD_PREFIX, AR_APOD) VALUES (2, 'Σχολή 2', 'Δ', 40)"));
    exec(branch_, QStringLiteral("UPDATE SCHOOLS SET AR_APOD = 10 WHERE SCHOOL_ID = 1"));
    // Under School each school counts in its own SCHOOLS row and continues from its stored value:
    // 10 gives Β11, 40 gives Δ41 and then Δ42. The branch and common counters stay at 0.
    setting(QStringLiteral("AR_APOD"), QStringLiteral("School"));
    EXPECT_EQ(numberAndWrite(request("11.2", true, true)), QStringLiteral("Β11"));
    // Numbering reads the current school at each write, so changing it here is enough to move to
    // the other series and count.
    State().CurrentSchoolID = 2;
    EXPECT_EQ(numberAndWrite(request("11.2", true, true)), QStringLiteral("Δ41"));
    EXPECT_EQ(numberAndWrite(request("11.2", true, true)), QStringLiteral("Δ42"));
    EXPECT_EQ(counters(), QStringLiteral("0/0/0/0/11/42"));

    State().CurrentSchoolID = 1;
    // Global moves the count to the common database, the third place, but keeps the current
    // school's prefix: Β1. The schools' counts stay at 11 and 42, ready for a return to School.
    setting(QStringLiteral("AR_APOD"), QStringLiteral("Global"));
    EXPECT_EQ(numberAndWrite(request("11.2", true, true)), QStringLiteral("Β1"));
    EXPECT_EQ(counters(), QStringLiteral("0/0/1/0/11/42"));
    EXPECT_TRUE(testsupport::MoneyInvariantsHold(branch_));
}

TEST_F(MoneyDocuments, AChargeKeepsEveryNumberThatPaidIt)
{
    const qint64 charge = addCharge(QStringLiteral("100"));
    // Three separate transactions pay 10 each from a charge of 100, so it stays open while its
    // list of numbers grows in the order of payment.
    for (const char *number : {"A125", "A130", "A131"}) {
        MoneyWrite w;
        ASSERT_EQ(w.run([&](MoneyWrite &mw) {
            // The pointer is moved past the letter: "A125" becomes series A and number 125, and
            // full() joins them again for the charge's list.
            const DocumentNumber n{QStringLiteral("A"), QString::fromLatin1(number + 1)};
            DocumentWrite(mw, receipt(n), {lineFor(charge, "10")});
            ChargePay(mw, charge, Money::fromUnits(10), n.full(), QDate(2025, 10, 1), QStringLiteral("Δοκιμαστής"), false);
        }),
                  MoneyWriteStatus::Committed);
    }
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT AR_APOD FROM M_DEBTS")), Variant("A125 A130 A131"));
    EXPECT_TRUE(testsupport::MoneyInvariantsHold(branch_));

    // the list as the old field kept it (padded to ten), and a list that reaches the width
    struct Case {
        QString list, number, result;
    };
    // 26 numbers of nine letters with 25 spaces make 259 characters, and " B1" would make 262. The
    // expected result drops the oldest number whole: 25 × 9 + 24 + 3 = 252, which must fit the
    // width.
    const QString nine = QStringLiteral("ΑΒΓΔΕΖΗΘΙ");
    QStringList full;
    for (int i = 0; i < 26; ++i)
        full.append(nine);
    // Padding and repeated spaces shrink to single separators before the new number is added, and
    // 00 is listed like any other number.
    const Case cases[] = {
        {QString(), QStringLiteral("A125"), QStringLiteral("A125")},
        {QStringLiteral("A125      "), QStringLiteral("A130"), QStringLiteral("A125 A130")},
        {QStringLiteral("A125  A130 "), QStringLiteral("00"), QStringLiteral("A125 A130 00")},
        {full.join(QLatin1Char(' ')), QStringLiteral("B1"), full.mid(1).join(QLatin1Char(' ')) + QStringLiteral(" B1")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ChargeDocumentListAppend(c.list, c.number), c.result);
        EXPECT_LE(ChargeDocumentListAppend(c.list, c.number).size(), kChargeDocumentListWidth);
    }
}

TEST_F(MoneyDocuments, OwedAmountAndVatAreWorkedOutInCents)
{
    // The second argument is a percentage: 100 less 10 % is 90, less 30 paid leaves 60. The next
    // line settles it, as 33.33 × 0.85 = 28.3305 rounds to 28.33. Nulls count as zero.
    EXPECT_EQ(ChargeOwed(Variant(100.0), Variant(10.0), Variant(30.0)), Money::fromUnits(60));
    EXPECT_EQ(ChargeOwed(Variant(33.33), Variant(15.0), Variant::null()), Money::fromCents(2833));  // 28.3305
    EXPECT_EQ(ChargeOwed(Variant::null(), Variant::null(), Variant::null()), Money());

    // two charges owing 30 and 20 paid whole at 24 %: each line's VAT rounded by itself
    const qint64 a = addCharge(QStringLiteral("30")), b = addCharge(QStringLiteral("20"));
    // The amounts include VAT, so the tax is amount × 24 / 124: 30 gives 5.806, rounded to 5.81,
    // and 20 gives 3.871, rounded to 3.87. The document adds the rounded lines to 9.68, and the
    // net is what remains: 50 − 9.68 = 40.32.
    const QList<CashLine> lines = {lineFor(a, "30", 24), lineFor(b, "20", 24)};
    EXPECT_EQ(lines[0].vatAmount(), Money::fromCents(581));
    EXPECT_EQ(lines[1].vatAmount(), Money::fromCents(387));
    const DocumentTotals t = DocumentTotalsOf(lines);
    EXPECT_EQ(t.amount, Money::fromUnits(50));
    EXPECT_EQ(t.vat, Money::fromCents(968));
    EXPECT_EQ(t.net, Money::fromCents(4032));
    // withheld taxes come off the amount, not the net
    const DocumentTotals withTax = DocumentTotalsOf(lines, Money::fromUnits(5));
    EXPECT_EQ(withTax.amount, Money::fromUnits(45));
    EXPECT_EQ(withTax.net, Money::fromCents(4032));
}

TEST_F(MoneyDocuments, APaymentWritesTheDocumentItsLinesAndItsCharges)
{
    const qint64 a = addCharge(QStringLiteral("30")), b = addCharge(QStringLiteral("20"));
    // Both passes use the same two charges, cash first. The checks after the loop depend on that
    // order: the credit pass must add its number without paying the charges a second time.
    for (const bool onCredit : {false, true}) {
        SCOPED_TRACE(onCredit ? "on credit" : "in cash");
        MoneyWrite w;
        qint64 id = 0;
        ASSERT_EQ(w.run([&](MoneyWrite &mw) {
            const DocumentNumber n = DocumentNumberTake(mw, request("11.2", true, true));
            id = DocumentWrite(mw, receipt(n, onCredit), {lineFor(a, "30", 24), lineFor(b, "12.5", 24)});
            // The name is longer than the charge's operator fields keep; the check after the loop
            // expects its first twelve characters.
            ChargePay(mw, a, Money::fromUnits(30), n.full(), QDate(2025, 10, 1), QStringLiteral("Δοκιμαστής Πολύ Μακρύς"),
                      onCredit);
            ChargePay(mw, b, Money::fromCents(1250), n.full(), QDate(2025, 10, 1), QStringLiteral("Δοκιμαστής"), onCredit);
        }),
                  MoneyWriteStatus::Committed);
        // The VAT is 5.81 + 2.42 = 8.23 and the net 42.5 − 8.23 = 34.27. A document on credit
        // keeps 42.5 in AMMOUNT and repeats it in C_AMMOUNT.
        EXPECT_EQ(fields(branch_, QStringLiteral("SELECT AMMOUNT, VATAmount, NetAmount, C_AMMOUNT, ONCREDIT, AR_APOD, "
                                                 "SCRIPT, DATE, TIME, TaxAmmount FROM O_APOD WHERE ID = ") +
                                      QString::number(id)),
                  onCredit ? QStringLiteral("42.5/8.23/34.27/42.5/1/Α2/0/2025-10-01/1899-12-30/0")
                           : QStringLiteral("42.5/8.23/34.27/0/0/Α1/0/2025-10-01/1899-12-30/0"));
        // Lines differ from the document here: on credit the amount moves from AMMOUNT to
        // C_AMMOUNT and leaves 0 behind. In both cases the two add up to StartAmount, and VAT is
        // worked out the same way.
        EXPECT_EQ(fields(branch_, QStringLiteral("SELECT group_concat(AMMOUNT || '+' || C_AMMOUNT || '=' || StartAmount || "
                                                 "' ' || VATAmount || ' ' || ONCREDIT, ', ') FROM O_TAMEIO WHERE O_APOD_ID = ") +
                                      QString::number(id)),
                  onCredit ? QStringLiteral("0+30=30 5.81 1, 0+12.5=12.5 2.42 1")
                           : QStringLiteral("30+0=30 5.81 0, 12.5+0=12.5 2.42 0"));
        EXPECT_TRUE(testsupport::MoneyInvariantsHold(branch_));
    }
    // on credit the charges keep what they were paid; the operator and the numbers change
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT PISTVSH, HMER_PLHR, UserPayOff, USER, Version21, AR_APOD FROM M_DEBTS "
                                             "WHERE M_DEBT_ID = ") +
                                  QString::number(a)),
              QStringLiteral("30/2025-10-01/Δοκιμαστής Π/Δοκιμαστής Π/1/Α1 Α2"));
    // 20 charged less the 12.5 paid in cash leaves 7.5; had the credit pass counted as paid, 25
    // would have exceeded the charge.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT DebtBalance(XREVSH, DISCOUNT, PISTVSH) FROM M_DEBTS WHERE M_DEBT_ID = ") +
                                  QString::number(b)),
              Variant(7.5));
}

TEST_F(MoneyDocuments, TheInvariantCheckerNamesWhatIsBroken)
{
    const qint64 a = addCharge(QStringLiteral("30"));
    MoneyWrite w;
    ASSERT_EQ(w.run([&](MoneyWrite &mw) {
        DocumentWrite(mw, receipt({QStringLiteral("Α"), QStringLiteral("1")}), {lineFor(a, "30", 24)});
        ChargePay(mw, a, Money::fromUnits(30), QStringLiteral("Α1"), QDate(2025, 10, 1), QStringLiteral("Δ"), false);
    }),
              MoneyWriteStatus::Committed);
    // The data must pass before it is damaged, so that the breaches found below come from the
    // three statements alone.
    ASSERT_TRUE(testsupport::MoneyInvariantsHold(branch_));
    // Direct SQL goes around MoneyWrite. The changed VAT breaks two rules, its match with the
    // lines (5.81) and the net, since 30 − 5.80 is 24.20 and 24.19 is stored. The credit flag
    // breaks a third, as the line was paid in cash.
    exec(branch_, QStringLiteral("UPDATE O_APOD SET VATAmount = 5.80, ONCREDIT = 1"));
    // One cent-free step too far breaks two rules at once: 31 differs from the lines' 30 and
    // exceeds the 30 charged.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET PISTVSH = 31"));
    // Comes after the update of O_APOD, which has no WHERE and would change this row too. It
    // repeats Α1 for type 1 and adds just that one breach.
    exec(branch_, QStringLiteral("INSERT INTO O_APOD (Seira, Arithmos, myDataInvoiceTypeID) VALUES ('Α', '1', 1)"));
    const QStringList breaches = testsupport::MoneyInvariantBreaches(branch_);
    // Three from the document, two from the charge and one from the repeated number make six. The
    // exact count also shows that the checker reports nothing beyond the damage done; the texts
    // are then looked for as parts of the joined list, in whatever order they come.
    EXPECT_EQ(breaches.size(), 6) << breaches.join(QLatin1Char('\n')).toStdString();
    for (const char *expected : {"VATAmount 5.8 ≠ lines' VAT 5.81", "NetAmount ≠", "ONCREDIT does not match",
                                 "PISTVSH 31 ≠ its lines 30", "PISTVSH 31 outside 0 … 30", "number Α1 of type 1 on 2"})
        EXPECT_TRUE(breaches.join(QLatin1Char('\n')).contains(QString::fromUtf8(expected))) << expected;
}

}  // namespace
