/*
 * Checks the entry of income and expense documents from the typed text to the stored rows, the
 * cash line, the receipt text and its print. The functions for the amount and the number are tried
 * on tables of inputs without the fixture. The other tests mostly start from the fixture's valid
 * entry(), change what matters, save it and read the databases, the counter and the recorded
 * prompts back. The cases of one test share one database, so a later case can depend on what an
 * earlier one stored.
 */
#include "old_entry_fixture.h"

#include "core/messages_counters.h"
#include "accounting/income_expense_save.h"

using namespace varto;
using platform::Money;
using platform::Variant;

namespace testsupport {

TEST(OldEntryRules, TheAmountBoxAndTheStoredNumber)
{
    struct Amount {
        const char *typed;
        bool allowed;
        const char *amount;  // "" for no amount
    } amounts[] = {
        {"12,50", true, "12.5"}, {"1234,5", true, "1234.5"}, {",5", true, "0.5"}, {"12,", true, "12"},
        {"12,345", true, "12.34"},  // cents, halfway to even
        {"12,5,0", false, ""},      {"12.50", false, ""},       {"12a", false, ""}, {"-5", false, ""},
        {",", true, ""},            {"0", true, ""},            {"0,00", true, ""}, {"", true, ""},
    };
    for (const Amount &a : amounts) {
        SCOPED_TRACE(a.typed);
        const QString typed = QString::fromLatin1(a.typed);
        EXPECT_EQ(OldEntryAmountTextAllowed(typed), a.allowed);
        // Being allowed in the box and making an amount are separate answers: a lone comma, zero
        // and a blank box are accepted as text but give an empty optional, which is compared here
        // as "".
        const std::optional<Money> m = OldEntryAmountOf(typed);
        EXPECT_EQ(m ? m->toSqlText() : QString(), QString::fromLatin1(a.amount));
    }

    struct Number {
        // Letters are upper-cased, the hyphen stays with the series and the slash goes to neither
        // part. The last case shows the lengths: full is cut to 20 characters, series and digits
        // to 10 each. Its digits end in a 0 that full has already lost, so the parts must be cut
        // from the typed text and not from full.
        QString typed, full, series, digits;
    } numbers[] = {
        {"α12", "Α12", "Α", "12"},
        {"Χ-12/3β", "Χ-12/3Β", "Χ-Β", "123"},
        {"", "", "", ""},
        {"ΑΒΓΔΕΖΗΘΙΚΛ12345678901", "ΑΒΓΔΕΖΗΘΙΚΛ123456789", "ΑΒΓΔΕΖΗΘΙΚ", "1234567890"},
    };
    for (const Number &n : numbers) {
        SCOPED_TRACE(n.typed.toStdString());
        const OldEntryNumber parts = OldEntryNumberParts(n.typed);
        EXPECT_EQ(parts.full, n.full);
        EXPECT_EQ(parts.series, n.series);
        EXPECT_EQ(parts.digits, n.digits);
    }
}

// The order of the cases matters. The counter stands at 41 until the printed income takes 42,
// ignoring the typed 99, and the expenses after it leave it at 42. The last case needs the
// handwritten income Χ12 of the second one in the table, to show that an expense may carry the
// same number.
TEST_F(OldEntryTest, NumbersComeFromTheCounterTheHandwrittenSeriesOrAsTyped)
{
    struct Case {
        const char *name;
        bool expense, printed;
        QString typed;
        QString stored;  // AR_APOD/Seira/Arithmos/SCRIPT/EXPENSE
        QString counter;
    } cases[] = {
        {"expense without a number", true, false, "", "///1/1", "41"},
        {"handwritten income", false, false, "12", "Χ12/Χ/12/1/0", "41"},
        {"printed income", false, true, "99", "Α42/Α/42/0/0", "42"},
        {"expense typed in lower case", true, false, "α12", "Α12/Α/12/1/1", "42"},
        {"expense with a number an income carries", true, false, "Χ12", "Χ12/Χ/12/1/1", "42"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OldEntryInput in = entry();
        in.expense = c.expense;
        in.printed = c.printed;
        in.typedNumber = c.typed;
        const qint64 id = save(in);
        ASSERT_GT(id, 0);
        // A document without a number may come back with three dashes for its number fields. They
        // are rewritten as empty fields so that the first case can be stated as "///1/1".
        EXPECT_EQ(fields(branch_, QStringLiteral("SELECT AR_APOD, Seira, Arithmos, SCRIPT, EXPENSE FROM O_APOD WHERE ID = %1")
                                      .arg(id))
                      .replace(QStringLiteral("-/-/-/"), QStringLiteral("///")),
                  c.stored);
        EXPECT_EQ(counter(), c.counter);
        // the printed receipt was shown, even though it was closed unprinted
        EXPECT_EQ(previewed_, c.printed);
        EXPECT_EQ(cleared_, 1);
    }
    EXPECT_TRUE(breaches().isEmpty()) << breaches().join(QLatin1Char('\n')).toStdString();
}

TEST_F(OldEntryTest, ARefusedOrFailedSaveLeavesNothingAndUsesNoNumber)
{
    // a handwritten income number that a valid income already carries
    OldEntryInput handwritten = entry();
    handwritten.expense = false;
    handwritten.typedNumber = QStringLiteral("12");
    ASSERT_GT(save(handwritten), 0);
    // The setup save must not leave a prompt behind, or lastText() in the loop could be answered
    // by it instead of by the case under test.
    prompts_.clear();

    struct Case {
        const char *name;
        // Applied to a fresh valid entry, so each case breaks one thing and the message can only
        // be about that.
        std::function<void(OldEntryInput &)> change;
        QString message;
    } cases[] = {
        {"no account", [](OldEntryInput &in) { in.account.clear(); }, GetMessage(45)},
        {"a comma alone", [](OldEntryInput &in) { in.amountText = QStringLiteral(","); }, GetMessage(32)},
        {"an amount of 0", [](OldEntryInput &in) { in.amountText = QStringLiteral("0"); }, GetMessage(32)},
        {"no payment source", [](OldEntryInput &in) { in.paymentSource = Variant::null(); }, GetMessage(1346)},
        {"a handwritten number given already",
         [](OldEntryInput &in) {
             // The entry has to be an income for this refusal: the same number on an expense is
             // accepted, as the test above shows.
             in.expense = false;
             in.typedNumber = QStringLiteral("12");
         },
         GetMessage(kMsgTypedNumberTaken, {Variant(QStringLiteral("12")), Variant(QStringLiteral("Χ"))})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OldEntryInput in = entry();
        c.change(in);
        EXPECT_EQ(save(in), 0);
        EXPECT_EQ(prompts_.lastText(), c.message);
        // The one document and its line come from the handwritten income saved before the loop, so
        // an unchanged "1:1" means that the refused save wrote nothing.
        EXPECT_EQ(documents(), QStringLiteral("1:1"));
        EXPECT_EQ(cleared_, 0);
    }
    // a cancelled document gives its number back
    exec(branch_, QStringLiteral("UPDATE O_APOD SET CANCELED = 1"));
    EXPECT_GT(save(handwritten), 0);

    // A printed income whose cash line fails: no row, the counter where it was, nothing shown.
    exec(branch_, QStringLiteral("DELETE FROM O_APOD"));
    exec(branch_, QStringLiteral("DELETE FROM O_TAMEIO"));
    // Throws at the write step that names O_TAMEIO, which stands for a database error in the
    // middle of the save. The steps before it have to be undone for the checks below to hold.
    SetMoneyWriteStepHook([](int, const QString &what) {
        if (what.contains(QLatin1String("O_TAMEIO")))
            throw platform::Error(1, QStringLiteral("disk full"), QStringLiteral("test"));
    });
    OldEntryInput printed = entry();
    printed.expense = false;
    printed.printed = true;
    // The save is called directly here with its own callback, so the count is set to zero by hand.
    cleared_ = 0;
    EXPECT_EQ(OldEntryDocumentSave(printed, [this] { ++cleared_; }), 0);
    EXPECT_EQ(documents(), QStringLiteral("0:0"));
    // The number 42 would have been this receipt's. The counter must be back at 41, otherwise the
    // failed save would leave a gap in the printed series.
    EXPECT_EQ(counter(), QStringLiteral("41"));
    EXPECT_EQ(cleared_, 0);
    EXPECT_EQ(prompts_.lastText(), GetMessage(kMsgOldEntryNotSaved, {Variant(QStringLiteral("1 disk full"))}));
}

TEST_F(OldEntryTest, OnCreditTheWholeAmountStaysOpenOnTheDocumentAndItsLine)
{
    struct Case {
        bool onCredit;
        // Paid, the 150 stands in AMMOUNT on both rows. On credit the document keeps 150 in
        // AMMOUNT and repeats it in C_AMMOUNT, while the cash line has 0 in AMMOUNT and carries
        // the 150 only in C_AMMOUNT.
        QString document;  // AMMOUNT/C_AMMOUNT/ONCREDIT/CREDITCARD/PaymentSource/Comments/NAME/AFM/Address/AGM/SCHOOL_ID/USER_NAME/DATE
        QString line;  // M_DEBT_ID/AMMOUNT/C_AMMOUNT/ONCREDIT/[COMMENT]/ACCOUNT_NO/AITIA
    } cases[] = {
        {false, "150/0/0/-/1/Μετρητά/Ήχος Α.Ε./099999999 Α' Αθηνών/Σταδίου 10/0/1/Δοκιμαστής/2025-10-02",
         "0/150/0/0/[]/000.100.001/Κουρδίσματα  πιάνων   Οκτωβρίου"},
        {true, "150/150/1/ΑΒ-77/6/Επί πιστώσει/Ήχος Α.Ε./099999999 Α' Αθηνών/Σταδίου 10/0/1/Δοκιμαστής/2025-10-02",
         "0/0/150/1/[-150      ]/000.100.001/Κουρδίσματα  πιάνων   Οκτωβρίου"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.onCredit ? "on credit" : "paid");
        OldEntryInput in = entry();
        in.onCredit = c.onCredit;
        // Set in both cases on purpose: the paid document must still show no CREDITCARD, so the
        // number is stored only for a document on credit.
        in.creditNumber = QStringLiteral("ΑΒ-77");
        if (c.onCredit) {
            in.paymentSource = Variant(6);
            in.paymentSourceText = QStringLiteral("Επί πιστώσει");
        }
        const qint64 id = save(in);
        ASSERT_GT(id, 0);
        EXPECT_EQ(fields(branch_, QStringLiteral("SELECT AMMOUNT, C_AMMOUNT, ONCREDIT, CREDITCARD, PaymentSource, Comments, NAME, "
                                                 "AFM, Address, AGM, SCHOOL_ID, USER_NAME, DATE FROM O_APOD WHERE ID = %1")
                                      .arg(id)),
                  c.document);
        // The brackets make trailing blanks visible: on credit the comment is the negative amount
        // filled up to 10 characters, "-150" and six blanks. AITIA keeps its repeated blanks here,
        // although the receipt text collapses them.
        EXPECT_EQ(fields(branch_, QStringLiteral("SELECT M_DEBT_ID, AMMOUNT, C_AMMOUNT, ONCREDIT, '[' || COMMENT || ']', "
                                                 "ACCOUNT_NO, AITIA FROM O_TAMEIO WHERE O_APOD_ID = %1")
                                      .arg(id)),
                  c.line);
        EXPECT_EQ(fields(State().UserActionsDBPath,
                         QStringLiteral("SELECT ActionTitle, ActionQuery FROM Actions ORDER BY ID DESC LIMIT 1")),
                  QStringLiteral("Income-Expence registered/SELECT * FROM O_APOD WHERE ID=") + QString::number(id));
    }
    EXPECT_TRUE(breaches().isEmpty()) << breaches().join(QLatin1Char('\n')).toStdString();
}

TEST_F(OldEntryTest, TheReceiptTextFillsTheTemplateAtTheSchoolsRate)
{
    // The rate setting differs from the school's: the VAT figures follow the school's alone.
    setting(QStringLiteral("VATRate"), QStringLiteral("19"));
    // A rate of 0 cannot be used to convert to euro. The text must still be built, and the log
    // must name the setting.
    setting(QStringLiteral("EuroEqDrx"), QStringLiteral("0"));
    OldEntryTextInput in{QStringLiteral("Α42"), QStringLiteral("150"), 345, QStringLiteral("Ήχος Α.Ε."),
                         QStringLiteral("Κουρδίσματα  πιάνων   Οκτωβρίου"), QStringLiteral("099999999 Α' Αθηνών"),
                         QStringLiteral("Σταδίου 10"), QDate(2025, 10, 2)};
    expectGoldenText(OldEntryTextBuild(in), QStringLiteral("old_entry_150.txt"));
    EXPECT_TRUE(logLines_.join(QLatin1Char('\n')).contains(QLatin1String("EuroEqDrx")));

    setting(QStringLiteral("EuroEqDrx"), QStringLiteral("340.75"));
    struct Case {
        const char *amount;
        const char *schoolRate;  // "" for a blank rate
        // The description has its repeated blanks collapsed and is then cut to 20 characters,
        // which is why it ends in a single "Ο". Amounts are right-aligned and have a dot for
        // thousands.
        QString firstLine;
        // The amount includes the VAT: 1234,50 / 1,24 gives 995,56 net and leaves 238,94 VAT. The
        // euro figure is the amount divided by 340,75, so 1500 gives 4,40. The VAT line has no
        // thousands separator and no padding, unlike the table line.
        QString totals;  // the total and euro line, the VAT line
    } cases[] = {
        {"1234,5", "24", "Κουρδίσματα πιάνων Ο|  1.234,50|              |     |238,94|995,56|",
         "Σύνολο:   1.234,50 [      3,62]\r\nΦΠΑ 24%: 238,94  Καθαρό: 995,56"},
        {"1500", "24", "Κουρδίσματα πιάνων Ο|  1.500,00|              |     |290,32|1.209,68|",
         "Σύνολο:   1.500,00 [      4,40]\r\nΦΠΑ 24%: 290,32  Καθαρό: 1209,68"},
        {"12,5", "", "Κουρδίσματα πιάνων Ο|     12,50|              |     |  0,00| 12,50|",
         "Σύνολο:      12,50 [      0,04]\r\nΦΠΑ 0%: 0  Καθαρό: 12,5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        // An empty rate string is written as NULL, which must count as 0 %, so that the net equals
        // the total.
        exec(branch_, QStringLiteral("UPDATE SCHOOLS SET VATRate = ?"),
             {*c.schoolRate ? Variant(QString::fromLatin1(c.schoolRate).toDouble()) : Variant::null()});
        in.amountText = QString::fromLatin1(c.amount);
        // The indexes are fixed by the receipt template. value() gives an empty string past the
        // end, so a receipt that is too short fails the comparison instead of stopping the run.
        const QStringList lines = OldEntryTextBuild(in).split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.value(4), c.firstLine);
        EXPECT_EQ(lines.value(7) + QStringLiteral("\r\n") + lines.value(9), c.totals);
    }
}

TEST_F(OldEntryTest, APrintedReceiptIsJournalledCopiedLoggedAndPreviewed)
{
    exec(branch_, QStringLiteral("UPDATE SCHOOLS SET InvoiceForm = '@NUM @LNAME @TOTAL'"));
    exec(branch_, QStringLiteral("INSERT INTO O_APOD (ID, AR_APOD) VALUES (345, 'Α42')"));
    // The preview is modal, so the reader has to be in place before the print is called. It copies
    // the text and the row number into the fixture, because the window is closed before the checks
    // run.
    whileModal<frmG_InvShow>(
        [this](frmG_InvShow &d) {
            previewText_ = d.Text1Text();
            previewRow_ = d.lblApodPrintedID->text();
            d.close();
        },
        [](frmG_InvShow &d) { d.close(); });
    OldEntryDocumentPrint({QStringLiteral("Α42"), QStringLiteral("150"), 345, QStringLiteral("Ήχος"), QString(), QString(),
                           QString(), QDate(2025, 10, 2)});
    const QString text = QStringLiteral("Α42 Ήχος     150,00");
    EXPECT_EQ(previewText_, text);
    // The stamp is the moment of printing, 01/10/2025 10:30, and not the document's own date of
    // 02/10/2025.
    EXPECT_EQ(fileBytes(State().DataFolderPath + QStringLiteral("/ApodPrinted.txt")),
              QByteArray("1;0;345;0;01/10/2025 10:30:00;Unknown\r\n"));
    EXPECT_EQ(QDir(State().InvoicesFolderPath).entryList(QDir::Files), QStringList{QStringLiteral("001_00000345#Α42#00000000.txt")});
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT ID, APOD_ID, AGM, TextCreated FROM O_APODPRINTED")),
              QStringLiteral("1/345/0/") + text);
    EXPECT_EQ(previewRow_, QStringLiteral("1"));

    // A print that fails after the commit: the document stays, the operator is told it can be
    // reprinted, and the window is emptied all the same.
    exec(branch_, QStringLiteral("DROP TABLE O_APODPRINTED"));
    OldEntryInput in = entry();
    in.expense = false;
    in.printed = true;
    cleared_ = 0;
    prompts_.clear();
    const qint64 id = OldEntryDocumentSave(in, [this] { ++cleared_; });
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT AR_APOD FROM O_APOD WHERE ID = %1").arg(id)), QStringLiteral("Α42"));
    // The rest of the message carries the error text, which the test does not fix. An empty text
    // is passed in its place and only the first line is compared.
    EXPECT_TRUE(prompts_.lastText().startsWith(
        GetMessage(kMsgEntrySavedNotPrinted, {Variant(QStringLiteral("Α42")), Variant(QString())}).section(QStringLiteral("\r\n"), 0, 0)))
        << prompts_.lastText().toStdString();
    EXPECT_GT(id, 0);
    EXPECT_EQ(cleared_, 1);
}

}  // namespace testsupport
