// Posting of collection lines: the roll row's accumulator and its closing, the over-payment
// rejections (against the roll and against what the charge owes now), the charge and its list of
// numbers, the shared receipt of one collection and student, the surcharge, the success file, a
// repeated file, a failing step of a line's write and items that cannot be stored.
#include "payments/collection_posting.h"

#include "core/messages_counters.h"
#include "core/working_state.h"
#include "import_fixture.h"
#include "payments/credit_note.h"
#include "platform/os/codepage.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace varto;
using platform::Money;
using platform::Variant;

namespace {

// Students 7 and 8 both get the tax number 123456789, which the rejected row in the first test
// shows. A test builds its charges with sentCharge and its input with line, then hands the lines
// to import and reads the result from the branch database and the two text files.
class CollectionPostingTest : public testsupport::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // The name is 21 characters long on purpose: the charge's UserPayOff is expected to hold
        // its first 12, "Δοκιμαστής Ε".
        State().CurrentUserName = QStringLiteral("Δοκιμαστής Εισπράξεων");
        State().CurrentUserID = 3;
        student(7, "Παπαδόπουλος", "Γιώργος");
        student(8, "Ιωάννου", "Μαρία");
    }
    void TearDown() override
    {
        // The hook is set through a free function and so outlives the test that set it. One test's
        // hook also refers to a local counter, so a hook left behind would fail later writes or
        // touch a variable that is gone.
        SetMoneyWriteStepHook({});
        ImportTest::TearDown();
    }
    void student(int agm, const char *surname, const char *name)
    {
        exec(branch_, QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, AFM) VALUES (?, ?, ?, '123456789')"),
             {Variant(agm), Variant(QString::fromUtf8(surname)), Variant(QString::fromUtf8(name))});
    }
    // A charge sent in a roll for the amount given; its id.
    qint64 sentCharge(const QString &amount, const QString &sent, int agm = 7)
    {
        const qint64 id = addCharge(amount);
        exec(branch_, QStringLiteral("UPDATE M_DEBTS SET AGM = ? WHERE M_DEBT_ID = ?"), {Variant(agm), Variant(id)});
        exec(branch_, QStringLiteral("INSERT INTO MoneyOrders (M_DEBT_ID, AGM, FNL_AMOUNT) VALUES (?, ?, ?)"),
             {Variant(id), Variant(agm), Variant(sent.toDouble())});
        return id;
    }
    // A collection line: charge, amount, date, number, series, collection id, surcharge.
    static QString line(qint64 charge, const char *amount, const char *number, const char *series = "Α",
                        const char *surcharge = "0", const char *date = "15/03/2026", const char *id = "88")
    {
        // The parts must keep the order of the header in import, which is not the order of the
        // parameters. The "x" and "y" fill the two columns X and Y. Charge 5 with "60" and "1"
        // gives 5, x, 60, y, 15/03/2026, 1, Α, 88, 0, separated by tabs.
        return QStringList{QString::number(charge), QStringLiteral("x"), QString::fromUtf8(amount), QStringLiteral("y"),
                           QString::fromUtf8(date), QString::fromUtf8(number), QString::fromUtf8(series),
                           QString::fromUtf8(id), QString::fromUtf8(surcharge)}
            .join(QLatin1Char('\t'));
    }
    void import(const QStringList &lines)
    {
        // This one-argument import hides the base's, so the base's has to be called by its class
        // name.
        ImportTest::import(CollectionImportKind(), QStringLiteral("CHARGE\tX\tAMOUNT\tY\tDATE\tNUMBER\tSERIES\tCLCID\tSURCHARGE"),
                           lines);
    }
};

TEST(CollectionSuccess, LineHasItsFourPartsAtTheirWidths)
{
    // An amount of 1250 cents is printed as 12,5: decimal comma, no trailing zero, aligned to the
    // right.
    EXPECT_EQ(CollectionSuccessLine(QStringLiteral("Παπαδόπουλος Γιώργος"), 7, QStringLiteral("Πιάνο Δόση"),
                                    Money::fromCents(1250)),
              QStringLiteral("Παπαδόπουλος Γιώργος-7                   - Πιάνο Δόση                          12,5"));
    const QString cut = CollectionSuccessLine(QString(50, QLatin1Char('N')), 7, QString(40, QLatin1Char('R')),
                                              Money::fromUnits(50));
    // The 50 N and 40 R alone make 90 characters, so a length of 83 shows that long texts are cut
    // and do not push the amount out of its column. The amount still ends the line, with its
    // blanks directly after the last R kept.
    EXPECT_EQ(cut.size(), 83);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("R        50")));
}

TEST(CollectionItems, AreStoredTypedOrGiveTheStoringError)
{
    // The whole numbers run up to 2147483647 and one beyond gives error 6. An amount with three
    // decimals, 12,345, is refused with 13 instead of being rounded. The last value of a text
    // column is its size: three letters in a size of 2 give 3163, while the blanks around " Α "
    // are kept. A blank amount becomes null, not zero.
    struct Case {
        const char *item;
        ImportColumn column;
        const char *value;  // the stored value as text, or the error's number
    } cases[] = {
        {"0042", {"CLCID", ImportItemType::Whole}, "42"},
        {"2147483647", {"CLCID", ImportItemType::Whole}, "2147483647"},
        {"99999999999", {"CLCID", ImportItemType::Whole}, "#6"},
        {"15/3/2026", {"CLCDATE", ImportItemType::Date}, "2026-03-15"},
        {"31/02/2026", {"CLCDATE", ImportItemType::Date}, "#13"},
        {"12,5", {"TOTAL_CLL", ImportItemType::Amount}, "12.5"},
        {"12,345", {"TOTAL_CLL", ImportItemType::Amount}, "#13"},
        {" Α ", {"CLCSER", ImportItemType::Text, 50}, " Α "},
        {"ΑΒΓ", {"CLCSER", ImportItemType::Text, 2}, "#3163"},
        {"  ", {"TOTAL_CLL", ImportItemType::Amount}, "null"},
    };
    for (const Case &c : cases) {
        QString got;
        try {
            const Variant v = ImportItemValue(QString::fromUtf8(c.item), c.column);
            // Null is tested first, and dates and amounts are turned into one fixed text form
            // each, so that the table can hold plain strings: 2026-03-15 for a date and 12.5, with
            // a point, for an amount.
            got = v.isNull() ? QStringLiteral("null")
                  : v.type() == Variant::Type::Date ? v.toDateTime().date().toString(Qt::ISODate)
                  : v.type() == Variant::Type::Money ? v.toMoney().toSqlText()
                                                     : v.toString();
        } catch (const platform::Error &e) {
            // The "#" keeps an error number apart from a stored value, so 13 the number and error
            // 13 cannot be taken for each other.
            got = QLatin1Char('#') + QString::number(e.number());
        }
        EXPECT_EQ(got, QString::fromUtf8(c.value)) << c.item;
    }
}

TEST_F(CollectionPostingTest, TheRollRowGathersAmountsUntilItClosesAndRefusesMore)
{
    // The roll expects 100. The line of 60 leaves it open, the line of 40 brings it to exactly 100
    // and closes it, and the cent that follows has no room left.
    const qint64 charge = sentCharge(QStringLiteral("100"), QStringLiteral("100"));
    import({line(charge, "60", "1"), line(charge, "40", "2"), line(charge, "0,01", "3")});

    // The query helper joins the fields of a row with "/". An accumulator of 100 and not 100.01
    // shows that the rejected cent was not added.
    EXPECT_EQ(query(QStringLiteral("SELECT AmountAccumulator, Closed FROM MoneyOrders")), QStringLiteral("100/1"));
    // The roll row keeps the id of each accepted line followed by a comma, also after the last,
    // hence the comma added to group_concat. Two commas therefore mean two accepted lines, and the
    // rejected row's id is not in the list.
    const QString ids = query(QStringLiteral("SELECT group_concat(ID, ',') || ',' FROM MOPaymentsImports WHERE NOT Rejected"));
    EXPECT_EQ(query(QStringLiteral("SELECT MOPaymentsImportsIDs FROM MoneyOrders")), ids);
    EXPECT_EQ(ids.count(QLatin1Char(',')), 2);
    // Both numbers are kept on the charge, separated by a blank, and the payment date is the one
    // of the lines, not the day of the import.
    EXPECT_EQ(query(QStringLiteral("SELECT PISTVSH, AR_APOD, date(HMER_PLHR), UserPayOff FROM M_DEBTS WHERE M_DEBT_ID = %1")
                        .arg(charge)),
              QStringLiteral("100/Α1 Α2/2026-03-15/Δοκιμαστής Ε"));
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM M_DEBTS")).toInt(), 1);  // no surcharge, no charge

    // The rejected line still gets its own row. Its comment is made of the charge, date, series
    // and number of the line, and the row keeps the charge's amount, 100, beside the 0.01 that was
    // refused.
    const QString rejected = query(QStringLiteral("SELECT Rejected, AmountError, Comments, MDebtsXREVSH, AFM, "
                                                  "TOTAL_CLL FROM MOPaymentsImports WHERE Rejected"));
    EXPECT_EQ(rejected, QStringLiteral("1/1/%1-15/03/2026-Α-3 Ποσόν > της Χρέωσης/100/123456789/0.01").arg(charge));
    const QString guid = scalar(branch_, QStringLiteral("SELECT UniqueImportLineKey FROM MOPaymentsImports WHERE Rejected")).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f-]{36}$")).match(guid).hasMatch()) << guid.toStdString();
    const QString rejectedId = scalar(branch_, QStringLiteral("SELECT ID FROM MOPaymentsImports WHERE Rejected")).toString();
    // The entry opens with the student's number and the rejected row's ID, filled with dots to 30
    // characters, so the row can be found from the file. What follows is the converted line with
    // semicolons, not the tab-separated line that was read.
    EXPECT_EQ(text(state_.errorsFilePath),
              QStringLiteral("7 ") + (QStringLiteral("MOPaymentsImports ID: ") + rejectedId).leftJustified(30, QLatin1Char('.')) +
                  QStringLiteral("88;%1;2026;15/03/2026;Α;3;0;0,01;0 - Πλήρωσε περισσότερα από ότι χρωστάει. "
                                 "Απορρίπτεται η καταχώρηση\r\n")
                      .arg(charge));
    // The success file has one line for each posted amount, so the rejected cent adds none.
    EXPECT_EQ(text(state_.successFilePath).count(QStringLiteral("\r\n")), 2);
    EXPECT_TRUE(testsupport::MoneyInvariantsHold(branch_));

    // The rejected line goes through the checks again (and is rejected again, not refused as a
    // repeat); the two posted lines are repeats.
    import({line(charge, "0,01", "3"), line(charge, "60", "1")});
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM MOPaymentsImports WHERE Rejected")).toInt(), 2);
    // Only the line of 60 is recorded as a repeat. Its number is 5 because counting goes on from
    // the first import: three lines there and the second one here. The reason is cut to 17
    // characters to compare just its beginning.
    EXPECT_EQ(query(QStringLiteral("SELECT group_concat(SourceFileLineNUmber || ':' || substr(reason, 1, 17), '|') "
                                   "FROM MOPaymentsImportsErrors")),
              QStringLiteral("5: - Η Εγγραφή αυτή"));
    EXPECT_EQ(query(QStringLiteral("SELECT AmountAccumulator FROM MoneyOrders")), QStringLiteral("100"));
}

TEST_F(CollectionPostingTest, ASurchargeIsANewPaidChargeOnTheSameReceipt)
{
    const qint64 charge = sentCharge(QStringLiteral("50"), QStringLiteral("50"));
    import({line(charge, "50", "12", "Α", "5")});

    // The surcharge of 5 leaves the original charge at 50 charged and 50 paid; it must not be
    // added to it.
    EXPECT_EQ(query(QStringLiteral("SELECT XREVSH, PISTVSH, AR_APOD FROM M_DEBTS WHERE M_DEBT_ID = %1").arg(charge)),
              QStringLiteral("50/50/Α12"));
    // The new charge has the highest id. The assertion stops the test if none was added, since the
    // checks below would otherwise read the original charge.
    const qint64 added = scalar(branch_, QStringLiteral("SELECT max(M_DEBT_ID) FROM M_DEBTS")).toInt();
    ASSERT_NE(added, charge);
    // The added charge is charged and paid in the same amount and dated by the collection on both
    // sides, so it owes nothing from the start. Its payment code comes from its own id, so it can
    // only be set once the id is known.
    EXPECT_EQ(query(QStringLiteral("SELECT XREVSH, PISTVSH, DISCOUNT, AITIA, USER, ORDIN_FEE, AR_APOD, date(HMER_XRE), "
                                   "date(HMER_PLHR), AGM, Identification FROM M_DEBTS WHERE M_DEBT_ID = %1")
                        .arg(added)),
              QStringLiteral("5/5/0/Δόση (Προσαύξηση)/%SYSTEM%/0/Α12/2026-03-15/2026-03-15/7/") + ChargePaymentCode(added));

    // One receipt carries 55, the 50 of the charge and the 5 of the surcharge. The user name is
    // %SYSTEM% while the user id stays that of the person importing, 3. The count must be 1 for
    // the other columns to mean anything, as an aggregate query reads them from a single row.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*), AR_APOD, Seira, Arithmos, date(DATE), NAME, AMMOUNT, NetAmount, "
                                   "Address, CHECKED, USER_NAME, USER_ID, AutoCreated, Comments FROM O_APOD")),
              QStringLiteral("1/Α12/Α/12/2026-03-15/Παπαδόπουλος Γιώργος/55/55/-/1/%SYSTEM%/3/1/88-Από εισαγωγή μέσω ΧΚ"));
    // The inner query sorts the lines first so that group_concat joins them in the order they were
    // written: the charge, then its surcharge.
    EXPECT_EQ(query(QStringLiteral("SELECT group_concat(M_DEBT_ID || ':' || AMMOUNT || ':' || AITIA || ':' || COMMENT "
                                   "|| ':' || AutoCreated, '|') FROM (SELECT * FROM O_TAMEIO ORDER BY O_TAMEIO_ID)")),
              QStringLiteral("%1:50:Πιάνο Δόση:ΑΕ88:1|%2:5:Πιάνο Δόση (Προσαύξηση):ΑΕ88:1").arg(charge).arg(added));
    // The roll was sent for 50, so the surcharge stays out of its accumulator; counting it would
    // give 55 and exceed the roll.
    EXPECT_EQ(query(QStringLiteral("SELECT AmountAccumulator FROM MoneyOrders")), QStringLiteral("50"));
    const QString success = text(state_.successFilePath);
    EXPECT_EQ(success,
              CollectionSuccessLine(QStringLiteral("Παπαδόπουλος Γιώργος"), 7, QStringLiteral("Πιάνο Δόση"), Money::fromUnits(50)) +
                  QStringLiteral("\r\n") +
                  CollectionSuccessLine(QStringLiteral("Παπαδόπουλος Γιώργος"), 7, QStringLiteral("Πιάνο Δόση (Προσαύξηση)"),
                                        Money::fromUnits(5)) +
                  QStringLiteral("\r\n"));
    // The errors file is not created at all when no line has an error.
    EXPECT_FALSE(QFile::exists(state_.errorsFilePath));
    EXPECT_TRUE(testsupport::MoneyInvariantsHold(branch_));
}

TEST_F(CollectionPostingTest, AReceiptIsSharedOnlyByTheImportsLinesOfOneCollectionAndStudent)
{
    const qint64 a = sentCharge(QStringLiteral("30"), QStringLiteral("30"));
    const qint64 b = sentCharge(QStringLiteral("20"), QStringLiteral("20"));
    const qint64 other = sentCharge(QStringLiteral("10"), QStringLiteral("10"), 8);
    const qint64 listed = sentCharge(QStringLiteral("10"), QStringLiteral("10"));
    // This charge already carries a number, so the import has to append its own after a blank
    // instead of replacing it.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET AR_APOD = '12345678' WHERE M_DEBT_ID = ?"), {Variant(listed)});
    // A desk receipt that happens to carry the service's number on the same day.
    MoneyWrite w;
    // The receipt has the same series, number and date as the import's lines, so none of these can
    // tell it apart. It has no lines and an amount of 0; if the import took it for its own, that
    // amount would grow.
    ASSERT_EQ(w.run([&](MoneyWrite &m) {
        MoneyDocument d = receipt({QStringLiteral("Α"), QStringLiteral("90")});
        d.date = QDate(2026, 3, 15);
        DocumentWrite(m, d, {});
    }),
              MoneyWriteStatus::Committed);

    import({line(a, "30", "90"), line(b, "20", "90"), line(other, "10", "90"), line(listed, "10", "90")});

    // The lines of 30, 20 and 10 of student 7 share one receipt of 60, and student 8 gets a
    // separate one of 10 despite the same number. The desk receipt comes first and stays at 0 with
    // no lines.
    EXPECT_EQ(query(QStringLiteral("SELECT group_concat(AGM || ':' || AMMOUNT || ':' || USER_NAME || ':' || "
                                   "(SELECT COUNT(*) FROM O_TAMEIO t WHERE t.O_APOD_ID = O_APOD.ID), '|') FROM "
                                   "(SELECT * FROM O_APOD ORDER BY ID) O_APOD")),
              QStringLiteral("7:0:Δοκιμαστής:0|7:60:%SYSTEM%:3|8:10:%SYSTEM%:1"));
    EXPECT_EQ(query(QStringLiteral("SELECT AR_APOD FROM M_DEBTS WHERE M_DEBT_ID = %1").arg(listed)),
              QStringLiteral("12345678 Α90"));
    // The service gives one number to a collection of several students: each has its receipt.
    EXPECT_EQ(testsupport::MoneyInvariantBreaches(branch_), QStringList{QStringLiteral("number Α90 of type  on 2 documents")});
}

TEST_F(CollectionPostingTest, AnAmountBeyondWhatTheChargeOwesNowIsAnOverPayment)
{
    const qint64 charge = sentCharge(QStringLiteral("100"), QStringLiteral("100"));
    // Paid 30 at the desk after the roll was sent.
    MoneyWrite w;
    // The desk payment writes the document with its line and pays the charge in one write, so that
    // the cash lines and the charge's paid amount agree when the invariants are checked at the
    // end.
    ASSERT_EQ(w.run([&](MoneyWrite &m) {
        DocumentWrite(m, receipt({QStringLiteral("Β"), QStringLiteral("1")}), {lineFor(charge, "30")});
        ChargePay(m, charge, Money::fromUnits(30), QStringLiteral("Β1"), QDate(2026, 3, 1), QStringLiteral("Δοκιμαστής"), false);
    }),
              MoneyWriteStatus::Committed);

    import({line(charge, "100", "5")});
    // The roll row still has room for 100, so it alone would accept the line. The charge owes 100
    // - 30 = 70, and that is the check that rejects it.
    EXPECT_EQ(query(QStringLiteral("SELECT Rejected, AmountError FROM MOPaymentsImports")), QStringLiteral("1/1"));
    EXPECT_EQ(query(QStringLiteral("SELECT PISTVSH FROM M_DEBTS")), QStringLiteral("30"));
    // A rejected line must leave the roll open and empty, or the line of 70 below would find less
    // room than it needs.
    EXPECT_EQ(query(QStringLiteral("SELECT AmountAccumulator, Closed FROM MoneyOrders")), QStringLiteral("0/0"));
    // What it still owes goes through.
    import({line(charge, "70", "6")});
    EXPECT_EQ(query(QStringLiteral("SELECT PISTVSH FROM M_DEBTS")), QStringLiteral("100"));
    EXPECT_TRUE(testsupport::MoneyInvariantsHold(branch_));
}

TEST_F(CollectionPostingTest, TheSameFileTwicePostsNothingTheSecondTime)
{
    const qint64 a = sentCharge(QStringLiteral("50"), QStringLiteral("50"));
    const qint64 b = sentCharge(QStringLiteral("40"), QStringLiteral("40"), 8);
    const QStringList lines{line(a, "50", "7", "Α", "2,5"), line(b, "15", "8")};
    import(lines);
    // The snapshot puts charges, receipts, the count of cash lines, accumulators and the count of
    // import rows in one string, so a single comparison covers them. The errors table is left out
    // because the second import does add to it.
    const QString amounts = QStringLiteral(
        "SELECT (SELECT group_concat(M_DEBT_ID || ':' || XREVSH || ':' || PISTVSH || ':' || AR_APOD, '|') FROM M_DEBTS), "
        "(SELECT group_concat(AMMOUNT, '|') FROM (SELECT AMMOUNT FROM O_APOD ORDER BY ID)), (SELECT COUNT(*) FROM O_TAMEIO), "
        "(SELECT group_concat(AmountAccumulator, '|') FROM MoneyOrders), (SELECT COUNT(*) FROM MOPaymentsImports)");
    const QString before = query(amounts);
    // Sections count from 0, so 1 and 2 are the receipts and the number of cash lines. The first
    // receipt is 50 + 2.5 = 52.5, the second 15, and the three lines are the charge and surcharge
    // of the first and the part payment of the second.
    EXPECT_EQ(before.section(QLatin1Char('/'), 1, 2), QStringLiteral("52.5|15/3"));
    import(lines);
    EXPECT_EQ(query(amounts), before);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM MOPaymentsImportsErrors WHERE reason LIKE "
                                             "' - Η Εγγραφή αυτή έχει ήδη καταχωρηθεί ή απορριφθεί%'"))
                  .toInt(),
              2);
}

// Each step of a line's write failing in turn leaves nothing of the line (it may be imported
// again) and an entry in the errors file; the other lines of the file are posted.
TEST_F(CollectionPostingTest, ALineWhoseWriteFailsLeavesNothingAndTheOthersArePosted)
{
    const qint64 charge = sentCharge(QStringLiteral("50"), QStringLiteral("50"));
    const QString everything = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM MOPaymentsImports), (SELECT group_concat(XREVSH || ':' || PISTVSH || ':' || "
        "coalesce(AR_APOD, ''), '|') FROM M_DEBTS), (SELECT COUNT(*) FROM O_APOD), (SELECT COUNT(*) FROM O_TAMEIO), "
        "(SELECT AmountAccumulator || ':' || coalesce(MOPaymentsImportsIDs, '') FROM MoneyOrders)");
    const QString untouched = query(everything);
    // CollectionLinePost is called here without an import run, so the line has to be converted and
    // the state's import id and file paths set by hand.
    const QString converted = ChangeLineToNewSchema(line(charge, "45", "12", "Α", "5"));
    state_.importId = 1;
    state_.errorsFilePath = path(QStringLiteral("errors.txt"));
    state_.successFilePath = path(QStringLiteral("success.txt"));
    int failAt = 1;
    // There is no upper bound: the loop ends when failAt passes the last step of the write and the
    // line gets through.
    for (;; ++failAt) {
        SetMoneyWriteStepHook([failAt](int step, const QString &what) {
            if (step == failAt)
                throw platform::Error(1, QStringLiteral("failed at ") + what, QStringLiteral("test"));
        });
        // Every attempt has its own line number, which makes its entry in the shared errors file
        // recognisable.
        state_.lineNumber = failAt;
        CollectionLinePost(state_, converted);
        if (scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM MOPaymentsImports")).toInt() > 0)
            break;
        // The import row has to vanish with the rest. If it stayed, its key would turn the next
        // attempt into a repeat and the following steps would not be tried.
        EXPECT_EQ(query(everything), untouched) << failAt;
        // Only the first 20 characters of message 1153 are compared, because the text after them
        // names the step that failed and changes with each attempt.
        EXPECT_TRUE(text(state_.errorsFilePath)
                        .contains(QStringLiteral("Line %1").arg(failAt).leftJustified(10, QLatin1Char('.')) + converted +
                                  QStringLiteral("\r\n") + GetMessage(1153, {1, QStringLiteral("failed at ")}).left(20)))
            << failAt;
        // A success line may be written only after the commit, otherwise the file would report
        // money that was rolled back.
        EXPECT_FALSE(QFile::exists(state_.successFilePath));
    }
    SetMoneyWriteStepHook({});
    EXPECT_GE(failAt, 10);  // every write of the line was tried
    // The 45 of the line and its surcharge of 5 make 50 over both charges, so the many failed
    // attempts added nothing.
    EXPECT_EQ(query(QStringLiteral("SELECT SUM(PISTVSH) FROM M_DEBTS")), QStringLiteral("50"));
    EXPECT_TRUE(testsupport::MoneyInvariantsHold(branch_));

    // In a run: the second line's write fails, the first and third are posted.
    QDir().remove(state_.errorsFilePath);
    const qint64 a = sentCharge(QStringLiteral("10"), QStringLiteral("10"));
    const qint64 b = sentCharge(QStringLiteral("20"), QStringLiteral("20"));
    const qint64 c = sentCharge(QStringLiteral("30"), QStringLiteral("30"));
    int lineWrites = 0;
    // Step 1 comes once at the start of each line's write, so counting it counts lines, and the
    // second count hits the line of charge b.
    SetMoneyWriteStepHook([&lineWrites](int step, const QString &) {
        if (step == 1 && ++lineWrites == 2)
            throw platform::Error(1, QStringLiteral("cut"), QStringLiteral("test"));
    });
    import({line(a, "10", "20"), line(b, "20", "21"), line(c, "30", "22")});
    SetMoneyWriteStepHook({});
    // The 0 between 10 and 30 shows that each line has its own write: the failure undoes neither
    // the line before nor the one after it.
    EXPECT_EQ(query(QStringLiteral("SELECT group_concat(PISTVSH, '|') FROM (SELECT PISTVSH FROM M_DEBTS WHERE M_DEBT_ID "
                                   "IN (%1, %2, %3) ORDER BY M_DEBT_ID)")
                        .arg(a)
                        .arg(b)
                        .arg(c)),
              QStringLiteral("10|0|30"));
    EXPECT_TRUE(text(state_.errorsFilePath).contains(GetMessage(1153, {1, QStringLiteral("cut")})));
    // Imported again, the line goes through.
    import({line(b, "20", "21")});
    EXPECT_EQ(query(QStringLiteral("SELECT PISTVSH FROM M_DEBTS WHERE M_DEBT_ID = %1").arg(b)), QStringLiteral("20"));
    EXPECT_TRUE(testsupport::MoneyInvariantsHold(branch_));
}

TEST_F(CollectionPostingTest, AnItemThatCannotBeStoredKeepsItsRowAndPostsNothing)
{
    const qint64 charge = sentCharge(QStringLiteral("50"), QStringLiteral("50"));
    import({line(charge, "12,345", "4", "Α", "0", "15/03/2026", "99999999999")});
    // Both items fail and are left null, shown as "-". The row keeps the description of the later
    // failure, the amount's. It is marked as a line error and not as rejected, which is kept for
    // over-payments.
    EXPECT_EQ(query(QStringLiteral("SELECT LineError, LineErrorDescr, CLCID, TOTAL_CLL, Rejected FROM MOPaymentsImports")),
              QStringLiteral("1/TOTAL_CLL 13 Type mismatch/-/-/0"));
    EXPECT_EQ(query(QStringLiteral("SELECT PISTVSH, (SELECT COUNT(*) FROM O_APOD) FROM M_DEBTS")), QStringLiteral("0/0"));
    // The file has an entry for each item that failed, in column order, each repeating the whole
    // converted line, whereas the row has space for one description.
    EXPECT_EQ(text(state_.errorsFilePath),
              QStringLiteral("Line 1....99999999999;%1;2026;15/03/2026;Α;4;0;12,345;0\r\nCLCID 6 Overflow\r\n"
                             "Line 1....99999999999;%1;2026;15/03/2026;Α;4;0;12,345;0\r\nTOTAL_CLL 13 Type mismatch\r\n")
                  .arg(charge));
    // Its key still blocks the line.
    import({line(charge, "12,345", "4", "Α", "0", "15/03/2026", "99999999999")});
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM MOPaymentsImportsErrors")).toInt(), 1);
}

}  // namespace
