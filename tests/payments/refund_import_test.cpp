// Import of write-off files: the conversion of a line, its checks, the amount that leaves a charge
// owing the reported balance, the run (header, lines without eleven items, rows, the charge's
// change, a repeated file), the window driven offscreen from the cash book, and a seeded fuzz of
// malformed lines.
#include "payments/refund_import.h"

#include "accounting/accounting.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/numbers_dates.h"
#include "import_fixture.h"
#include "payments/frmO_Refund.h"
#include "platform/os/codepage.h"
#include "support/modal_window.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace varto;
using platform::Money;
using platform::Variant;

namespace {

// Eleven names with ten TABs between them. The layout check goes by the number of fields, so tests
// make a wrong header by cutting or adding some.
const QString kHeader = QStringLiteral("A\tB\tC\tD\tINITIAL\tEXPIRY\tG\tWRITTENOFF\tBALANCE\tCODE\tKEY");

// A write-off line: the service's eleven fields with the charge, balance and key given.
QString writeOff(const QString &charge, const QString &balance, const QString &key,
                 const QString &initial = QStringLiteral("100,00"))
{
    // The order of the items is that of the file, not of the parameters: the initial amount is
    // item 5, the balance item 9, the charge item 10 and the key item 11. The written-off amount,
    // item 8, is fixed at 60,00.
    return QStringList{QStringLiteral("123456789"), QStringLiteral("Παπαδόπουλος"), QStringLiteral("Γ"),
                       QStringLiteral("Δίδακτρα"), initial, QStringLiteral("31/03/2026"), QStringLiteral("Ρ1"),
                       QStringLiteral("60,00"), balance, charge, key}
        .join(QLatin1Char('\t'));
}

// Conversion makes ";" the separator. A ";" inside an item first has to become a blank, or "b;c"
// would count as two items; TABs then turn into ";". One TAB at the end is dropped, while a second
// one stands for an empty last item. An empty line still counts as one item.
TEST(RefundLine, IsMadeReadyAndNeedsElevenItems)
{
    struct Case {
        const char *line;
        const char *converted;
        int items;
    } cases[] = {
        {"  a\tb;c\tc  ", "a;b c;c", 3},
        {"a\tb\t", "a;b", 2},
        {"a\tb\t\t", "a;b;", 3},
        {"", "", 1},
    };
    for (const Case &c : cases) {
        QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(DataLIneFixFormat(line), QString::fromUtf8(c.converted)) << c.line;
        // The conversion changes its argument as well as returning it, and callers rely on both.
        EXPECT_EQ(line, QString::fromUtf8(c.converted));
        EXPECT_EQ(ImportLineItems(line).size(), c.items);
    }
    // The TAB at the end would make a twelfth item if the conversion did not drop it.
    QString sound = writeOff(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2")) + QLatin1Char('\t');
    // An empty refusal means the line is taken; otherwise the text ends with the line number
    // passed in.
    EXPECT_EQ(RefundLineRefusal(DataLIneFixFormat(sound), 4), QString());
    EXPECT_EQ(RefundLineRefusal(QString(), 4), QStringLiteral("Η γραμμή δεν έχει 11 πεδία και δεν θα περιληφθεί: 4"));
}

// The new amount is what was paid plus the balance, divided by the share left after the discount:
// (0 + 40) / 0.80 = 50, (30 + 40) / 1 = 70 and (0 + 10) / 0.70 = 14.29 after rounding.
TEST(RefundAmount, LeavesTheChargeOwingTheBalance)
{
    struct Case {
        const char *paid, *balance, *discount, *amount;
    } cases[] = {
        {"0", "40", "20", "50"},  {"30", "40", "0", "70"},  {"0", "10", "30", "14.29"},
        {"12,5", "0", "50", "25"}, {"0", "0,01", "0", "0.01"}, {"0", "0,005", "50", "0.01"},
    };
    for (const Case &c : cases) {
        const Money paid = *Money::fromText(QString::fromLatin1(c.paid));
        const Money balance = *Money::fromText(QString::fromLatin1(c.balance));
        const Money discount = *Money::fromText(QString::fromLatin1(c.discount));
        const Money amount = WriteOffChargeAmount(paid, balance, discount);
        // Rounding the amount may move the result by a fraction of a cent: 14.29 less 30 % is
        // 10.003, which must still count as a balance of 10.
        EXPECT_EQ(amount.toSqlText(), QString::fromLatin1(c.amount)) << c.paid << " " << c.balance << " " << c.discount;
        // What the charge owes after its discount, less what was paid, is the balance (to the cent).
        EXPECT_EQ(DebtBalance(amount, discount, paid), balance.rounded(2)) << c.paid << " " << c.balance;
    }
    // At 100 % nothing of an amount is left to owe, and above that the share turns negative, so no
    // amount can give a balance of 1. Both end in error 11 instead of a figure.
    for (const char *discount : {"100", "120"})
        EXPECT_EQ(testsupport::errorOf([&] {
                      WriteOffChargeAmount(Money(), Money::fromUnits(1), *Money::fromText(QString::fromLatin1(discount)));
                  }),
                  11);
}

// Adds to the shared import fixture what write-offs need: charges that pass the lookups, the
// errors of a single line and a run with the refund settings.
class RefundImportTest : public testsupport::ImportTest {
protected:
    // A charge sent in a roll; its id.
    qint64 sentCharge(const QString &amount, const QString &discount = QStringLiteral("0"))
    {
        const qint64 id = addCharge(amount, discount);
        // The MoneyOrders row is what makes the charge count as sent; without it the checker
        // refuses a line that names the charge.
        exec(branch_, QStringLiteral("INSERT INTO MoneyOrders (M_DEBT_ID, AGM, FNL_AMOUNT) VALUES (?, 7, ?)"),
             {Variant(id), Variant(amount.toDouble())});
        return id;
    }
    // Returns the checker's errors for one line as a single text, empty for a good line. The
    // checker gets the line both as read and as converted, and a new one is made for each call, so
    // no result depends on the line before.
    QString errorsOf(const QString &line)
    {
        platform::db::Database db = platform::db::Database::open(branch_);
        QString converted = line;
        DataLIneFixFormat(converted);
        return RefundLineCheckerCreate(db)->errors(line, converted);
    }
    QString fileOf(const QStringList &lines, const QString &header = kHeader) { return importFile(header, lines); }
    void import(const QStringList &lines, const QString &header = kHeader)
    {
        // The qualified name is needed because this method hides the fixture's own import;
        // unqualified, the call would look for a match in this class.
        ImportTest::import(RefundImportKind(), header, lines);
    }
};

TEST_F(RefundImportTest, LinesGiveTheirErrorsInOrder)
{
    const QString charge = QString::number(sentCharge(QStringLiteral("100")));
    // A charge with a 100 % discount cannot be brought to any balance, so it has to be refused by
    // the checks before an amount is worked out.
    const QString whole = QString::number(sentCharge(QStringLiteral("100"), QStringLiteral("100")));
    // Added without a MoneyOrders row, so that it exists as a charge but was not sent.
    const QString unsent = QString::number(addCharge(QStringLiteral("100")));
    // A key recorded earlier, for the two cases that repeat it.
    exec(branch_, QStringLiteral("INSERT INTO MORefundsImports (GenesisID) VALUES (777)"));
    // Builds a good line and replaces one item, counted from one as in the error texts, so that an
    // error can come only from that item.
    auto with = [&](int item, const QString &value) {
        QStringList items = writeOff(charge, QStringLiteral("40,00"), QStringLiteral("4567")).split(QLatin1Char('\t'));
        items[item - 1] = value;
        return items.join(QLatin1Char('\t'));
    };
    // The cases show several rules of the checker. Amounts take a decimal comma, so "1.5" is no
    // number, and a balance below zero is reported the same way. An initial amount under 0.001 is
    // refused, hence 0,0009. A charge that does not exist fails both lookups and gives two errors
    // in one text. Keys are compared as numbers, so "0777" repeats 777.
    struct Case {
        QString line;
        const char *errors;
    } cases[] = {
        {with(11, QStringLiteral("4567")), ""},
        {with(3, QStringLiteral("  ")), "3ο πεδίο κενό"},
        {with(5, QStringLiteral("0")), "-Αρχικό ποσό Χρέωσης < 0.001"},
        {with(5, QStringLiteral("0,0009")), "-Αρχικό ποσό Χρέωσης < 0.001"},
        {with(5, QStringLiteral("1.5")), "-Αρχικό ποσό Χρέωσης δεν είναιαριθμός"},
        {with(6, QStringLiteral("31/02/2026")), "-Ημερομηνία Λήξης όχι ημ/νία"},
        {with(8, QStringLiteral("x")), "-Ποσό Διαγραφής δεν είναι αριθμός"},
        {with(9, QStringLiteral("-4")), "-Υπόλοιπο δεν είναι αριθμός"},
        {with(10, QStringLiteral("12.7")), "-Αρχικός κωδικός Varto δεν είναι αριθμός"},
        {with(10, QStringLiteral("-3")), "-Αρχικός κωδικός Varto δεν είναι αριθμός"},
        {with(10, unsent), "-Αρχικός κωδικός Varto δεν υπάρχει σε ΧΚ"},
        {with(10, QStringLiteral("99999")), "-Αρχικός κωδικός Varto δεν υπάρχει σε ΧΚ-Αρχικός κωδικός Varto δεν υπάρχει στο M_DEBTS"},
        {with(11, QStringLiteral("12.7")), "-Κωδικός Genesis δεν είναι αριθμός"},
        {with(11, QStringLiteral("777")), " - Η Εγγραφή αυτή έχει ήδη καταχωρηθεί ή απορριφθεί: 777"},
        {with(11, QStringLiteral("0777")), " - Η Εγγραφή αυτή έχει ήδη καταχωρηθεί ή απορριφθεί: 777"},
        // The lookups of item 10 wait for a line without other errors.
        {with(8, QStringLiteral("x")).replace(QLatin1Char('\t') + charge + QLatin1Char('\t'), QStringLiteral("\t99999\t")),
         "-Ποσό Διαγραφής δεν είναι αριθμός"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorsOf(c.line), QString::fromUtf8(c.errors)) << c.line.toStdString();
    // Checked apart from the table because the expected text is a stored message filled with the
    // charge's id and its discount of 100.
    EXPECT_EQ(errorsOf(with(10, whole)), QLatin1Char('-') + GetMessage(1152, {Variant(whole.toInt()), Variant(100.0)}));
}

TEST_F(RefundImportTest, TheRunRecordsTheLinesAndSetsEachChargeToTheBalance)
{
    // A header with a TAB after its eleventh field is taken; 10 or 12 fields are not.
    const QString layout = QStringLiteral("Το αρχείο που υποδείξατε έχει λάθος γραμμογράφηση");
    // The same line goes into all four files, so the header alone decides whether a file is taken.
    const QString sound = writeOff(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(ImportFileRefusal(fileOf({sound}, kHeader + QLatin1Char('\t')), 11, true), QString());
    // Sections 0 to 9 are the first ten fields, one short of the eleven needed.
    EXPECT_EQ(ImportFileRefusal(fileOf({sound}, kHeader.section(QLatin1Char('\t'), 0, 9)), 11, true), layout);
    EXPECT_EQ(ImportFileRefusal(fileOf({sound}, kHeader + QStringLiteral("\tEXTRA")), 11, true), layout);
    // Only one TAB at the end is forgiven; two are refused like an extra field.
    EXPECT_EQ(ImportFileRefusal(fileOf({sound}, kHeader + QStringLiteral("\t\t")), 11, true), layout);

    const qint64 listed = sentCharge(QStringLiteral("100"));
    // The reference already present must survive, with the new one put before it.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET AR_APOD = '123' WHERE M_DEBT_ID = ?"), {Variant(listed)});
    const qint64 longKey = sentCharge(QStringLiteral("100"));
    // This charge gets the key 123456789, which itself contains 123. The old reference must still
    // be kept behind it and not be taken for part of the key.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET AR_APOD = '123' WHERE M_DEBT_ID = ?"), {Variant(longKey)});
    const qint64 discounted = sentCharge(QStringLiteral("100"), QStringLiteral("20"));
    const qint64 paid = sentCharge(QStringLiteral("100"));
    MoneyWrite w;
    // The document and the payment of 30 are written in one transaction, so the charge cannot be
    // paid without its document. The commit is asserted because the 70 expected below rests on
    // that payment.
    ASSERT_EQ(w.run([&](MoneyWrite &m) {
        DocumentWrite(m, receipt({QStringLiteral("Β"), QStringLiteral("1")}), {lineFor(paid, "30")});
        ChargePay(m, paid, Money::fromUnits(30), QStringLiteral("Β1"), QDate(2026, 3, 1), QStringLiteral("Δοκιμαστής"), false);
    }),
              MoneyWriteStatus::Committed);

    // Balances of 10 and 10 on plain charges, 40 with a 20 % discount, 40 with 30 already paid,
    // and a blank line. The first line ends with a TAB, which must do no harm.
    const QStringList lines{writeOff(QString::number(listed), QStringLiteral("10,00"), QStringLiteral("4567")) + QLatin1Char('\t'),
                            writeOff(QString::number(longKey), QStringLiteral("10,00"), QStringLiteral("123456789")),
                            writeOff(QString::number(discounted), QStringLiteral("40"), QStringLiteral("5000")),
                            writeOff(QString::number(paid), QStringLiteral("40"), QStringLiteral("5001")),
                            QString()};
    import(lines, kHeader + QLatin1Char('\t'));

    // XREVSH becomes 10, 10, 40 / 0.80 = 50 and 40 + 30 = 70. The 60 written off in the lines
    // plays no part: the balance decides. The paid amounts in PISTVSH stay as they were.
    // "%SYSTEM%" passes through arg() untouched, since no digit follows its percent signs.
    EXPECT_EQ(query(QStringLiteral("SELECT group_concat(M_DEBT_ID || ':' || XREVSH || ':' || PISTVSH || ':' || AR_APOD "
                                   "|| ':' || USER, '|') FROM (SELECT * FROM M_DEBTS ORDER BY M_DEBT_ID)")),
              QStringLiteral("%1:10:0:Δγ4567 123:%SYSTEM%|%2:10:0:Δγ123456789 123:%SYSTEM%|%3:50:0:Δγ5000:%SYSTEM%|"
                             "%4:70:30:Δγ5001 Β1:%SYSTEM%")
                  .arg(listed)
                  .arg(longKey)
                  .arg(discounted)
                  .arg(paid));
    // Converted as the run does it, because the row keeps the converted text and not the one with
    // TABs.
    QString third = writeOff(QString::number(discounted), QStringLiteral("40"), QStringLiteral("5000"));
    DataLIneFixFormat(third);
    // The row keeps the items with their types, such as 31/03/2026 as a date, with the id of the
    // import, line number 3 and no error.
    EXPECT_EQ(query(QStringLiteral("SELECT Item01, Item02, InitialAmount, date(ExpiryDate), WriteOffAmount, Balance, "
                                   "InitialCode, GenesisID, MORefundFilesImportID, SourceFileLineNUmber, LineError, "
                                   "SourceFileLineText FROM MORefundsImports WHERE GenesisID = 5000")),
              QStringLiteral("123456789/Παπαδόπουλος/100/2026-03-31/60/40/%1/5000/%2/3/0/")
                      .arg(discounted)
                      .arg(state_.importId) +
                  third);
    // The blank last line is only reported; nothing else is written there, and no success file.
    EXPECT_EQ(text(state_.errorsFilePath), QStringLiteral("Η γραμμή δεν έχει 11 πεδία και δεν θα περιληφθεί: 5\r\n"));
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM MORefundImportErrors")).toInt(), 0);
    EXPECT_TRUE(QDir(State().RefundImportsFolderPath).entryList({QStringLiteral("*_Success.txt")}).isEmpty());
    EXPECT_TRUE(testsupport::MoneyInvariantsHold(branch_));

    // The same file again: every line is refused as recorded already and every amount stays.
    const QString amounts = QStringLiteral("SELECT group_concat(XREVSH || ':' || AR_APOD, '|') FROM M_DEBTS");
    // Taken before the second run, so the comparison covers both the amounts and the references of
    // all charges.
    const QString before = query(amounts);
    import(lines, kHeader + QLatin1Char('\t'));
    EXPECT_EQ(query(amounts), before);
    // Line numbers go on from the first file's five lines, so the four repeats are 6 to 9. The
    // blank line would be the tenth and gets no row here either.
    EXPECT_EQ(query(QStringLiteral("SELECT group_concat(SourceFileLineNUmber || ':' || reason || ':' || GenesisID || ':' "
                                   "|| MORefundFilesImportID, '|') FROM MORefundImportErrors")),
              QStringLiteral("6: - Η Εγγραφή αυτή έχει ήδη καταχωρηθεί ή απορριφθεί: 4567:4567:%1|"
                             "7: - Η Εγγραφή αυτή έχει ήδη καταχωρηθεί ή απορριφθεί: 123456789:123456789:%1|"
                             "8: - Η Εγγραφή αυτή έχει ήδη καταχωρηθεί ή απορριφθεί: 5000:5000:%1|"
                             "9: - Η Εγγραφή αυτή έχει ήδη καταχωρηθεί ή απορριφθεί: 5001:5001:%1")
                  .arg(state_.importId));
}

TEST_F(RefundImportTest, AnItemThatCannotBeStoredRejectsTheLineAndChangesNoCharge)
{
    // 40,125 passes the line checks but has a third decimal, so it fails at the point where the
    // balance is stored.
    const qint64 charge = sentCharge(QStringLiteral("100"));
    import({writeOff(QString::number(charge), QStringLiteral("40,125"), QStringLiteral("31"))});
    // The row is still written, marked as an error and as rejected, with the balance left out and
    // the key 31 kept.
    EXPECT_EQ(query(QStringLiteral("SELECT LineError, Rejected, LineErrorDescr, Balance, GenesisID FROM MORefundsImports")),
              QStringLiteral("1/1/Balance 13 Type mismatch/-/31"));
    // The charge keeps its 100 and gets no reference, so a rejected row has no effect on what is
    // owed.
    EXPECT_EQ(query(QStringLiteral("SELECT XREVSH, coalesce(AR_APOD, '') FROM M_DEBTS")), QStringLiteral("100/"));
    const QString id = scalar(branch_, QStringLiteral("SELECT ID FROM MORefundsImports")).toString();
    QString converted = writeOff(QString::number(charge), QStringLiteral("40,125"), QStringLiteral("31"));
    DataLIneFixFormat(converted);
    // The id in the expected entry is read from the table and padded with dots to 30 characters:
    // "MORefundsImports ID: 1" has 22, so eight dots would follow.
    EXPECT_EQ(text(state_.errorsFilePath),
              QStringLiteral("Line 1....") + converted + QStringLiteral("\r\nBalance 13 Type mismatch\r\n7 ") +
                  (QStringLiteral("MORefundsImports ID: ") + id).leftJustified(30, QLatin1Char('.')) + converted +
                  QStringLiteral("Απορρίπτεται η καταχώρηση\r\n"));
}

TEST_F(RefundImportTest, TheWindowImportsFromTheCashBook)
{
    const qint64 charge = sentCharge(QStringLiteral("100"), QStringLiteral("20"));
    // Installing registers the window as a cash book entry. Once that is seen the entry is
    // cleared, so that it does not stay for later tests; the window is opened directly further
    // down.
    RefundImportInstall();
    ASSERT_TRUE(CashBookEntryGet(QStringLiteral("frmO_Refund")));
    CashBookEntrySet(QStringLiteral("frmO_Refund"), {});
    const QString source = fileOf({writeOff(QString::number(charge), QStringLiteral("40"), QStringLiteral("9"))});
    // Registered before RefundsImportShow, which blocks until the window closes. The second
    // function closes the window with reject().
    testsupport::whileModal<frmO_Refund>(
        [&](frmO_Refund &w) {
            EXPECT_EQ(w.objectName(), QStringLiteral("frmO_Refund"));
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Διαγραφές χρεώσεων"));
            EXPECT_EQ(w.lblOleDrop->text(), QStringLiteral("Σύρετε και αφήστε το αρχείο διαγραφών εδώ"));
            // The file choice is queued before the click that asks for it.
            prompts_.file(source);
            w.cmdFindFile->click();
            // The click only starts a timer, and the import itself runs in the timer's handler.
            // Calling the handler directly keeps the test from waiting for the interval.
            ASSERT_TRUE(w.TimerStart->isActive());
            w.TimerStart_Timer();
            ASSERT_EQ(w.lstImport->count(), 1);
            EXPECT_TRUE(w.lstImport->item(0)->text().startsWith(QStringLiteral("Γραμμή 1    123456789  Π Γ       Δίδακτρα")));
            EXPECT_EQ(prompts_.lastText(), RefundImportKind().finishedText);
            // The label is back to its invitation, so the window is ready for another file.
            EXPECT_EQ(w.lblOleDrop->text(), QStringLiteral("Σύρετε και αφήστε το αρχείο διαγραφών εδώ"));
            testsupport::saveTestPicture(&w, QStringLiteral("frmO_Refund"));
            // Escape has to close the window, or RefundsImportShow below would not return.
            QTest::keyClick(&w, Qt::Key_Escape);
        },
        [](frmO_Refund &w) { w.reject(); });
    QWidget parent;
    RefundsImportShow(&parent);
    // 40 / 0.80 = 50: the window leads to the same amount as a run without it.
    EXPECT_EQ(query(QStringLiteral("SELECT XREVSH FROM M_DEBTS")), QStringLiteral("50"));
    // The run leaves one entry in the separate user actions database and one row in UndoFiles.
    EXPECT_EQ(scalar(State().UserActionsDBPath,
                     QStringLiteral("SELECT COUNT(*) FROM Actions WHERE ActionTitle = 'Εισαγωγή αρχείου διαγραφών'"))
                  .toInt(),
              1);
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT COUNT(*) FROM UndoFiles")).toInt(), 1);
}

// Malformed write-off lines never stop the run: each is left out with its entry, refused with its
// error row, or recorded; the charges keep the money invariants.
TEST_F(RefundImportTest, MalformedLinesAreReportedOneByOne)
{
    QList<qint64> charges;
    // Discounts of 0, 25, 50 and 75 %: all below 100, so an amount can be worked out for any of
    // these charges.
    for (int i = 0; i < 4; ++i)
        charges << sentCharge(QStringLiteral("100"), QString::number(i * 25));
    // The fixed seed gives the same files on each run, so a failure can be repeated.
    QRandomGenerator random(20261218);
    // Goes up with each line made, so that lines are not refused merely for repeating a key.
    qint64 key = 1;
    // Works on its own copy of the line. One of the eight outcomes leaves the line as it is.
    const auto mangled = [&](QString l) -> QString {
        switch (random.bounded(8)) {
        // The length kept runs from nothing to one character short of the whole.
        case 0: return l.left(random.bounded(l.size()));
        // The extra TAB makes twelve items and shifts those behind it.
        case 1: return l.insert(random.bounded(l.size()), QLatin1Char('\t'));
        // One character becomes any from 0x20 to 0x3BF, which takes in Greek letters but neither
        // the TAB nor a line feed.
        case 2: l[random.bounded(l.size())] = QChar(0x20 + random.bounded(0x3A0)); return l;
        // A first item of 3000 digits tries the handling of very long text and also makes the line
        // twelve items long.
        case 3: return QString(3000, QLatin1Char('7')) + QLatin1Char('\t') + l;
        case 4: return QString();
        // Since the conversion turns ";" into a blank, this line ends up as a single item.
        case 5: return l.replace(QLatin1Char('\t'), QLatin1Char(';'));
        // Gives the initial amount, the written-off amount and the balance a third decimal, the
        // kind of value that fails when it is stored.
        case 6: return l.replace(QStringLiteral(",00"), QStringLiteral(",001"));
        default: return l;
        }
    };
    for (int f = 0; f < 25; ++f) {
        QStringList lines;
        const int n = 1 + random.bounded(6);
        for (int i = 0; i < n; ++i) {
            // Balances run from 0 to 79 whole units, on one of the four charges chosen at random,
            // so a charge is usually changed several times.
            const QString sound = writeOff(QString::number(charges.at(random.bounded(charges.size()))),
                                           QStringLiteral("%1,00").arg(random.bounded(80)), QString::number(key++));
            // About a third of the lines stay sound, so good and bad ones meet in the same file.
            lines << (random.bounded(3) == 0 ? sound : mangled(sound));
        }
        SCOPED_TRACE(f);
        const QString p = fileOf(lines);
        // A new copy for each file, so that the path and import id set here do not reach the next
        // round; the line number alone is carried over.
        ImportRunState state = state_;
        state.filePath = ImportFileAccept(RefundImportKind(), p, state.importId);
        // An empty path means the file was refused as a whole, so there is no run to check.
        if (state.filePath.isEmpty())
            continue;
        const long before = state.lineNumber;
        ImportRun(RefundImportKind(), state, {});
        state_.lineNumber = state.lineNumber;
        // The counter moves on by the number of lines in the file, blank and refused ones
        // included, which proves that the run reached the end.
        EXPECT_EQ(state.lineNumber - before, n);
        EXPECT_TRUE(testsupport::MoneyInvariantsHold(branch_));
    }
    // Both tables must hold rows: otherwise the random lines would have tried only recording or
    // only refusal.
    EXPECT_GT(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM MORefundsImports")).toInt(), 0);
    EXPECT_GT(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM MORefundImportErrors")).toInt(), 0);
}

}  // namespace
