/*
 * Checks the texts that receipts and income documents get from their templates, without a window
 * or a printer. A test stores the settings, the template and, where needed, the document with its
 * VAT lines, then builds the text and compares it whole with a golden file or a literal, so that
 * column widths and rounding count too. Receipts with the id -1001 have no stored lines and take
 * their VAT from the school's rate. The golden cases share one database and run in order, so a
 * setting or template written by one stays in force for those after it.
 */
#include "receipt_fixture.h"

#include "platform/os/codepage.h"
#include "support/scripted_prompts.h"

using namespace varto;
using platform::Money;
using platform::Variant;

namespace testsupport {

namespace {

// A single pattern line, so one charge at most is printed. The bars make the field widths visible:
// 20 characters for the reason, 10 for the amount and 6 for each VAT figure.
const QString kOnePattern = QStringLiteral("Αρ. @NUM\r\n@REASON             |@AMMOUNT|@VATR|@WOVATR\r\nΣύνολο @TOTAL\r\n");

}  // namespace

TEST_F(ReceiptTest, TextsFromTemplatesMatchTheirGoldenFiles)
{
    // build is called in the loop below and not while the table is made, so the database changes
    // of a case come right before its own text.
    struct Case {
        const char *golden;
        std::function<QString()> build;
    } cases[] = {
        {"receipt_two_charges.txt",  // two filled lines and two blank ones; a part payment marked "*"
         [this] {
             document(21, QStringLiteral("Α21"), QStringLiteral("9.68"), QStringLiteral("40.32"), false,
                      {{"30", "5.81", "24.19"}, {"20", "3.87", "16.13"}});
             return ReceiptTextBuild(receipt(21, QStringLiteral("Α21"), QStringLiteral("50"),
                                             {charge("15/10/2023", "30", QString(), QStringLiteral("Πιάνο"),
                                                     QStringLiteral("Δίδακτρα Οκτωβρίου")),
                                              charge("15/11/2023", "20", QStringLiteral("*"),
                                                     QStringLiteral("Κιθάρα κλασική ενηλίκων"),
                                                     QStringLiteral("Δίδακτρα  Νοεμβρίου"), QStringLiteral("(10%)"))}))
                 .text;
         }},
        {"receipt_school_year.txt",  // " 23-24" after the reason, the whole cut to 20
         [this] {
             // "Δόση" becomes "Δόση 23-24", but "Δίδακτρα Οκτωβρίου" already has 18 characters, so
             // just " 2" of the school year still fits.
             exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = 'True' WHERE LINE_NAME = 'ApodIncludeSYinReason'"));
             document(22, QStringLiteral("Α22"), QStringLiteral("7.74"), QStringLiteral("32.26"), false,
                      {{"20", "3.87", "16.13"}, {"20", "3.87", "16.13"}});
             return ReceiptTextBuild(receipt(22, QStringLiteral("Α22"), QStringLiteral("40"),
                                             {charge("15/10/2023", "20", QString(), QStringLiteral("Πιάνο"),
                                                     QStringLiteral("Δόση")),
                                              charge("15/10/2023", "20", QString(), QStringLiteral("Πιάνο"),
                                                     QStringLiteral("Δίδακτρα Οκτωβρίου"))}))
                 .text;
         }},
        {"receipt_wide_amounts.txt",  // 12.345,00 with its VAT 2.389,35 whole; a total of 12 characters
         [this] {
             // The case before switched this on in the shared database; it is switched off again
             // so that the reasons here carry no school year.
             exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = 'False' WHERE LINE_NAME = 'ApodIncludeSYinReason'"));
             // 12345 × 24 / 124 = 2389.35 and 1222222 × 24 / 124 = 236559.10, together 238948.45.
             // The total prints as 1.234.567,00, two characters more than the usual width of 10,
             // and must not be cut.
             document(23, QStringLiteral("Α23"), QStringLiteral("238948.45"), QStringLiteral("995618.55"), false,
                      {{"12345", "2389.35", "9955.65"}, {"1222222", "236559.10", "985662.90"}});
             return ReceiptTextBuild(receipt(23, QStringLiteral("Α23"), QStringLiteral("1234567"),
                                             {charge("15/10/2023", "12345", QString(), QStringLiteral("Πιάνο"),
                                                     QStringLiteral("Εφάπαξ")),
                                              charge("15/10/2023", "1222222", QString(), QStringLiteral("Πιάνο"),
                                                     QStringLiteral("Δωρεά"))}))
                 .text;
         }},
        {"receipt_reason_then_amount.txt",  // no blanks after "@REASON": reason blank, amount filled
         [this] {
             // Two patterns for one charge, so the golden file also fixes what a pattern line left
             // without a charge looks like.
             exec(branch_, QStringLiteral("UPDATE SCHOOLS SET InvoiceForm = ?"),
                  {Variant(QStringLiteral("@REASON@AMMOUNT @LESSON       @DISC|\r\n@REASON@AMMOUNT|\r\n"))});
             document(24, QStringLiteral("Α24"), QStringLiteral("5.81"), QStringLiteral("24.19"), false,
                      {{"30", "5.81", "24.19"}});
             return ReceiptTextBuild(receipt(24, QStringLiteral("Α24"), QStringLiteral("30"),
                                             {charge("15/10/2023", "30", QString(), QStringLiteral("Πιάνο"),
                                                     QStringLiteral("Δόση"))}))
                 .text;
         }},
        {"income_document.txt",  // no student; the line's rate in "@VATR", the withheld taxes in "@DEDUCTSUM"
         [this] {
             // Replaces the template left by the case before, which has no place for the fields
             // checked here.
             exec(branch_, QStringLiteral("UPDATE SCHOOLS SET InvoiceForm = ?"), {Variant(kFourLineTemplate)});
             document(31, QStringLiteral("ΤΠΥ9"), QStringLiteral("24"), QStringLiteral("120"), true,
                      {{"124", "24", "100"}});
             IncomeExpenseInput in;
             in.number = QStringLiteral("ΤΠΥ9");
             // 104 is the line's 124 less the 20 withheld.
             in.total = QStringLiteral("104");
             in.documentId = 31;
             in.payerName = QStringLiteral("Ήχος Α.Ε. ");
             in.address = QStringLiteral("Σταδίου 10");
             in.afm = QStringLiteral("099999999");
             in.doy = QStringLiteral("Α' Αθηνών");
             in.date = QDate(2024, 2, 1);
             // The line's text comes in parts separated by "§", with runs of blanks inside, and
             // the golden file fixes what is left of it. The amounts are 100 net plus 24 %, 124
             // gross.
             in.lines = {{QStringLiteral("73.00§Ενοίκιο   αιθουσών  §x"), *Money::fromText(QStringLiteral("124")), 24,
                          *Money::fromText(QStringLiteral("100"))}};
             in.withheld = *Money::fromText(QStringLiteral("20"));
             return IncomeExpenseTextBuild(in).text;
         }},
    };
    for (const Case &c : cases)
        expectGolden(c.build().toUtf8(), QString::fromLatin1(c.golden));
}

TEST_F(ReceiptTest, TheEuroFigureIsLeftOutWithoutAUsableRate)
{
    exec(branch_, QStringLiteral("UPDATE SCHOOLS SET InvoiceForm = '[@EURO]'"));
    // 681,5 / 340.75 = 2,00, right-aligned in 10 characters. With a rate of zero, a word or no
    // setting at all the field is empty, so the brackets close up. The null rate stands last
    // because it deletes the row, and an update after that would find nothing to change.
    const struct {
        const char *rate;
        QString euro;
    } cases[] = {{"340.75", QStringLiteral("[      2,00]")}, {"0", QStringLiteral("[]")}, {"δέκα", QStringLiteral("[]")},
                 {nullptr, QStringLiteral("[]")}};
    for (const auto &c : cases) {
        if (c.rate)
            exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ?, LINE_TYPE = 'S' WHERE LINE_NAME = 'EuroEqDrx'"),
                 {Variant(QString::fromUtf8(c.rate))});
        else
            exec(common_, QStringLiteral("DELETE FROM SYSTEM_ZQ WHERE LINE_NAME = 'EuroEqDrx'"));
        // No charges are passed: the figure comes from the receipt's total alone.
        EXPECT_EQ(ReceiptTextBuild(receipt(-1001, QStringLiteral("Τ1"), QStringLiteral("681,5"), {})).text, c.euro)
            << (c.rate ? c.rate : "missing");
    }
}

TEST_F(ReceiptTest, LinesBeyondTheTemplatesPatternsAreCountedAndTheRestWorkedOutWithoutStoredLines)
{
    exec(branch_, QStringLiteral("UPDATE SCHOOLS SET InvoiceForm = ?"), {Variant(kOnePattern)});
    varto::ChargeRows rows = {charge("15/10/2023", "30", QString(), QStringLiteral("Πιάνο"), QStringLiteral("Δόση")),
                              charge("15/11/2023", "20", QString(), QStringLiteral("Πιάνο"), QStringLiteral("Δόση 2")),
                              charge("15/12/2023", "10", QString(), QStringLiteral("Πιάνο"), QStringLiteral("Δόση 3"))};
    rows[1].selected = false;  // only selected charges print
    // A receipt kept elsewhere has no stored lines: the VAT at the school's 24 %.
    const DocumentText built = ReceiptTextBuild(receipt(-1001, QStringLiteral("Τ7"), QStringLiteral("40"), rows));
    // Two selected charges meet one pattern, so one is dropped; the unselected charge does not
    // count as dropped.
    EXPECT_EQ(built.linesDropped, 1);
    // The total stays at the 40,00 given by the caller although only the line of 30,00 is printed.
    // Its VAT is 30 × 24 / 124 = 5,81, which leaves 24,19.
    EXPECT_EQ(built.text, QStringLiteral("Αρ. Τ7\r\nΔόση                |     30,00|  5,81| 24,19\r\nΣύνολο      40,00\r\n"));
}

}  // namespace testsupport
